#pragma once

// The document as JSON, under the names of its records' fields.

#include "model/Network.h"

#include <nlohmann/json.hpp>

namespace korva {

using Json = nlohmann::ordered_json;

// A single-precision value as the shortest decimal that reads back to it.
Json JsonSingle(float value);
// Stored Windows-1252 text as a JSON (UTF-8) string.
Json JsonText(const std::string &bytes);

Json DumpNetwork(const TNetwork &network, int version);

} // namespace korva
