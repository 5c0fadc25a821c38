// The decoders of the stored preference records on any value: the first byte
// picks the record, the rest is its stored value.

#include "model/PreferenceRecords.h"

#include <cstdio>
#include <cstdlib>

using namespace korva;

namespace {

// A decoded value is stored at its record's size. Reading a stored colours
// value may mend it once more (a migrated or odd-length value that looks
// written one slot early), so from its second storing on it must read back
// to the same bytes.
template<class Record>
void CheckRecord(const std::vector<std::uint8_t> &value,
                 bool (*decode)(const std::vector<std::uint8_t> &, Record &),
                 std::vector<std::uint8_t> (*encode)(const Record &))
{
    Record record;
    if (!decode(value, record))
        return;
    Record settled;
    const bool read = decode(encode(record), settled);
    const std::vector<std::uint8_t> stored = encode(settled);
    Record again;
    if (!read || !decode(stored, again) || encode(again) != stored) {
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
