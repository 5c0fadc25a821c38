#include "Annotation.h"

#include "ByteCodec.h"

namespace korva {

static_assert(36 + 4 == TDiagramAnnotation::HeadSize);

void EncodeHead(const TDiagramAnnotation &r, std::uint8_t *out)
{
    ByteSink s(out);
    s.f32(0, r.Distance);
    s.f32(4, r.Time);
    s.i32(8, r.Width);
    s.i32(12, r.Height);
    s.u8(16, r.Shown);
    s.u8(17, r.Transparent);
    s.i32(36, static_cast<std::int32_t>(r.RichText.size()));
}

std::int32_t DecodeHead(const std::uint8_t *in, TDiagramAnnotation &r)
{
    ByteView v(in);
    r.Distance = v.f32(0);
    r.Time = v.f32(4);
    r.Width = v.i32(8);
    r.Height = v.i32(12);
    r.Shown = v.u8(16);
    r.Transparent = v.u8(17);
    return v.i32(36);
}

} // namespace korva
