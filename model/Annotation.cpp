#include "Annotation.h"

#include "ByteCodec.h"

namespace korva {

static_assert(36 + 4 == TDiagramAnnotation::HeadSize);

// The fixed part; its last field, the length of the rich text, is not a
// member and is handled by the two functions below.
template<class Io, class R>
requires IsRecord<R, TDiagramAnnotation>
void Layout(Io &io, R &r)
{
    io.f32(0, r.Distance);
    io.f32(4, r.Time);
    io.i32(8, r.Width);
    io.i32(12, r.Height);
    io.u8(16, r.Shown);
    io.u8(17, r.Transparent);
}

void EncodeHead(const TDiagramAnnotation &r, std::uint8_t *out)
{
    EncodeRecord(r, out, TDiagramAnnotation::HeadSize);
    ByteStore(out).i32(36, static_cast<std::int32_t>(r.RichText.size()));
}

std::int32_t DecodeHead(const std::uint8_t *in, TDiagramAnnotation &r)
{
    ByteLoad load(in);
    Layout(load, r);
    std::int32_t length = 0;
    load.i32(36, length);
    return length;
}

} // namespace korva
