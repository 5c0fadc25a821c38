#pragma once

// Where a set of UTDF data comes from: a combined file, one table file whose
// name leads to the other four, or a folder holding the tables under their
// usual names. Reads all of it into an exchange.

#include "files/UtdfExchange.h"
#include "files/UtdfFields.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace korva {

// The tables in reading order, and their words in file names.
enum TUtdfTableKind { UtdfTiming, UtdfPhasing, UtdfLanes, UtdfLayout, UtdfVolume };
inline constexpr std::array<const char *, 5> UtdfKindWords = {"Timing", "Phasing", "Lanes",
                                                              "Layout", "Volume"};

// The name with its file-name part's kind word (any case, first found) replaced by
// kindWord at the same place; empty when the name holds no kind word.
std::filesystem::path AutoSetUtdfName(const std::filesystem::path &name, const char *kindWord);

class TUtdfBasicTable;
// The table class of a kind, reading into exchange.
std::unique_ptr<TUtdfBasicTable> MakeUtdfTable(int kind, TUtdfExchange &exchange);

struct TUtdfSourceRead
{
    bool Combined = false;
    bool HasLayout = false; // a layout table or a [Nodes] section was read
    std::vector<std::string> Files; // the files read
    std::vector<TUtdfWarning> Warnings;
};

// Reads the source into a new node set that replaces exchange's only when all of it was
// read. Throws EColumnInvalid (with file and line) when a file cannot be read, and
// std::runtime_error when the source does not exist or holds no tables.
TUtdfSourceRead ReadUtdfSource(const std::filesystem::path &source, TUtdfExchange &exchange);

} // namespace korva
