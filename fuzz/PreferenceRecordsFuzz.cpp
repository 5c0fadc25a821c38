// The decoders of the stored preference records on any value: the first byte
// picks the record, the rest is its stored value. A value that decodes must
// encode to bytes that decode to the same record again.

#include "model/PreferenceRecords.h"

#include <cstdio>
#include <cstdlib>

using namespace korva;

namespace {

template<class Record>
void CheckRecord(const std::vector<std::uint8_t> &value,
                 bool (*decode)(const std::vector<std::uint8_t> &, Record &),
                 std::vector<std::uint8_t> (*encode)(const Record &))
{
    Record record;
    if (!decode(value, record))
        return;
    const std::vector<std::uint8_t> stored = encode(record);
    Record again;
    if (!decode(stored, again) || encode(again) != stored) {
        std::fprintf(stderr, "korva_fuzz_preference_records: a record does not read back\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::uint8_t> value(data + 1, data + size);
    switch (data[0] % 5) {
    case 0:
        CheckRecord(value, DecodeUnits, EncodeUnits);
        break;
    case 1:
        CheckRecord(value, DecodeDefaults, EncodeDefaults);
        break;
    case 2:
        CheckRecord(value, DecodeLayout, EncodeLayout);
        break;
    case 3:
        CheckRecord(value, DecodeColors, EncodeColors);
        break;
    default:
        CheckRecord(value, DecodeDesktop, EncodeDesktop);
        break;
    }
    return 0;
}
