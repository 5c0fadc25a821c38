#pragma once

// The combined UTDF file: one comma-separated file of sections ("[Network]",
// "[Nodes]", "[Links]", "[Lanes]", "[Timeplans]", "[Phases]") that carries a whole
// network. It is read into the same node set as the separate tables.

#include "files/UtdfExchange.h"
#include "files/UtdfFields.h"

#include <string>
#include <string_view>
#include <vector>

namespace korva {

// Whether the text looks like a combined file: its first non-empty line starts with "[".
bool IsCombinedUtdf(std::string_view bytes);

// Reads the file's sections into the exchange's nodes (the plan of each node is named
// planName). Throws EColumnInvalid with file, line and section when a section cannot be read.
void ReadCombinedUtdf(std::string_view bytes, const std::string &fileName,
                      const std::string &planName, TUtdfExchange &exchange,
                      std::vector<TUtdfWarning> &warnings);

// Whether the combined file has a section of that name (any case).
bool HasCombinedSection(std::string_view bytes, const std::string &name);

// The plan name a combined file gives its nodes: the file name without folder or
// extension, commas made semicolons.
std::string UtdfPlanNameOfFile(const std::string &path);

} // namespace korva
