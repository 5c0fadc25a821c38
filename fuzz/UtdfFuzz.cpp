// The UTDF readers on damaged text. The first byte picks the reader (the five
// tables in both forms, or the combined file); the rest is the file. A reader
// either reads or throws its own column error, and what it read writes out
// as every table and reads back. A node set with a common plan is also built
// into arteries.

#include "edit/UtdfImport.h"
#include "files/UtdfCombined.h"
#include "files/UtdfPlans.h"
#include "files/UtdfTables.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace korva;

namespace {

std::unique_ptr<TUtdfBasicTable> MakeTable(int kind, TUtdfExchange &exchange)
{
    switch (kind) {
    case 0:
        return std::make_unique<TUtdfTimingsTable>(exchange);
    case 1:
        return std::make_unique<TUtdfLanesTable>(exchange);
    case 2:
        return std::make_unique<TUtdfVolumeTable>(exchange);
    case 3:
        return std::make_unique<TUtdfLayoutTable>(exchange);
    default:
        return std::make_unique<TUtdfPhasingsTable>(exchange);
    }
}

void WriteAndReadBack(TUtdfExchange &exchange)
{
    for (int kind = 0; kind < 5; ++kind)
        for (bool fixedWidth : {false, true}) {
            const std::string written = MakeTable(kind, exchange)->writeText(fixedWidth);
            TUtdfExchange copy;
            try {
                MakeTable(kind, copy)->readText(written, fixedWidth);
            } catch (const EColumnInvalid &) {
                // Values the tables cannot hold (cut to the column width) may
                // not read again; the reader reports them as it should.
            }
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % 11;
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    TUtdfExchange exchange;
    std::vector<TUtdfWarning> warnings;
    try {
        if (choice == 10)
            ReadCombinedUtdf(text, "fuzz.csv", "fuzz", exchange, warnings);
        else
            MakeTable(choice % 5, exchange)->readText(text, choice >= 5);
        CommonTimingPlans(exchange);
        for (const std::string &plan : exchange.CommonPlans)
            NetworkCycleFromPlans(exchange, plan);
    } catch (const EColumnInvalid &) {
        return 0;
    }
    WriteAndReadBack(exchange);
    if (!exchange.CommonPlans.empty()) {
        TNetwork network;
        BuildNetworkFromUtdf(network, exchange, exchange.CommonPlans.front(), TPreferences {});
    }
    return 0;
}
