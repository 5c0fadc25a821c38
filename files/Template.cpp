/*
 * Turns an artery's diagram settings into a fixed-size template block and back, and gives a
 * template to arteries. Writer and reader share the same offsets: a version byte, a signature,
 * three font entries, a centring flag and four floats, with unused bytes left zero. ReadTemplate
 * warns through the prompter and returns nothing on a wrong kind, size, version or range.
 * ApplyTemplate passes each chosen artery to Apply, then synchronises scales from the last artery
 * treated.
 */
#include "Template.h"

#include "files/FileKind.h"
#include "model/Scales.h"

#include <algorithm>
#include <cstring>

namespace korva {

namespace {

constexpr std::size_t kFontsAt = 12;
constexpr std::size_t kFontEntrySize = 35;
// The centring flag byte; the four floats after it sit at 153, 157, 161 and 165, so the last ends
// at 169, TemplateSize, and bytes 117 to 151 stay zero.
constexpr std::size_t kCentreAt = 152;
constexpr char kSignature[] = "\012KORVTmplte";

// The copy goes through memcpy, so the offset need not be aligned for T, and the bytes are in the
// host's order.
template<typename T> void Put(std::uint8_t *at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template<typename T> T Get(const std::uint8_t *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Each entry holds a length byte, the name from byte 1 cut to DiagramFont::NameLength, a 16-bit
// size at 32 and the style byte at 34.
void PutFont(std::uint8_t *at, const DiagramFont &font)
{
    const std::size_t length = std::min(font.Name.size(), DiagramFont::NameLength);
    at[0] = static_cast<std::uint8_t>(length);
    std::memcpy(at + 1, font.Name.data(), length);
    Put(at + 32, static_cast<std::int16_t>(font.FontSize));
    at[34] = font.Style;
}

DiagramFont GetFont(const std::uint8_t *at)
{
    DiagramFont font;
    // The stored length is clamped again, so a damaged length byte cannot make the copy run past
    // the name field.
    const std::size_t length = std::min<std::size_t>(at[0], DiagramFont::NameLength);
    font.Name.assign(reinterpret_cast<const char *>(at + 1), length);
    font.FontSize = Get<std::int16_t>(at + 32);
    font.Style = at[34];
    return font;
}

// One artery takes the template; its page is laid out again when a scale
// is automatic or the size changed.
void Apply(const TNetwork &network, TDiagramArterial &artery, const TDiagramTemplate &form,
           const TPreferences &prefs, const TTextWidthInches &textWidth)
{
    DiagramParmRecord &parms = artery.DiagramParms;
    std::copy(form.Fonts.begin(), form.Fonts.end(), parms.Fonts.begin());
    // This is taken before Height and Width are overwritten; a size change alone is enough to mark
    // the layout as changed.
    const bool resized = parms.Height != form.Height || parms.Width != form.Width;
    parms.CenterDiagramOnPage = form.CenterDiagramOnPage;
    parms.Height = form.Height;
    parms.Width = form.Width;
    parms.TopMargin = form.TopMargin;
    parms.LeftMargin = form.LeftMargin;
    if (parms.AutoVScale != 0)
        RecomputeVerticalScale(network, artery, prefs);
    if (parms.AutoHScale)
        RecomputeHorizontalScale(artery, prefs, textWidth);
    if (parms.AutoVScale != 0 || parms.AutoHScale || resized)
        artery.LayoutChanged = true;
}

} // namespace

std::vector<std::uint8_t> WriteTemplate(const DiagramParmRecord &parms)
{
    std::vector<std::uint8_t> bytes(TemplateSize, 0);
    bytes[0] = TemplateVersion;
    std::memcpy(bytes.data() + 1, kSignature, 11);
    for (std::size_t i = 0; i < 3; ++i)
        PutFont(bytes.data() + kFontsAt + i * kFontEntrySize, parms.Fonts[i]);
    bytes[kCentreAt] = parms.CenterDiagramOnPage ? 1 : 0;
    Put(bytes.data() + 153, parms.Height);
    Put(bytes.data() + 157, parms.Width);
    Put(bytes.data() + 161, parms.TopMargin);
    Put(bytes.data() + 165, parms.LeftMargin);
    return bytes;
}

std::optional<TDiagramTemplate> ReadTemplate(const std::vector<std::uint8_t> &bytes,
                                             TPrompter &prompter)
{
    const TDetectedKind kind = DetectFileKind(bytes);
    // A wrong kind and a short block give the same not-a-template warning; only a wrong version
    // gets its own text.
    if (kind.Kind != TFileKind::Template || bytes.size() < TemplateSize) {
        prompter.ask(TMessageKind::Warning, NotATemplateText, BtnOk | BtnHelp, 121);
        return std::nullopt;
    }
    if (kind.Version != TemplateVersion) {
        prompter.ask(TMessageKind::Warning, TemplateVersionText, BtnOk | BtnHelp, 121);
        return std::nullopt;
    }
    TDiagramTemplate form;
    for (std::size_t i = 0; i < form.Fonts.size(); ++i)
        form.Fonts[i] = GetFont(bytes.data() + kFontsAt + i * kFontEntrySize);
    form.CenterDiagramOnPage = bytes[kCentreAt] != 0;
    form.Height = Get<float>(bytes.data() + 153);
    form.Width = Get<float>(bytes.data() + 157);
    form.TopMargin = Get<float>(bytes.data() + 161);
    form.LeftMargin = Get<float>(bytes.data() + 165);
    // Sizes drive the pages and pictures drawn: damaged ones are no template.
    for (const float inches : {form.Height, form.Width, form.TopMargin, form.LeftMargin}) {
        // The test is written as a negated range, so NaN, for which both comparisons are false, is
        // rejected too.
        if (!(inches >= 0.0f && inches <= MaxTemplateInches)) {
            prompter.ask(TMessageKind::Warning, NotATemplateText, BtnOk | BtnHelp, 121);
            return std::nullopt;
        }
    }
    return form;
}

void ApplyTemplate(TNetwork &network, TDiagramArterial *artery, const TDiagramTemplate &form,
                   const TPreferences &prefs, const TTextWidthInches &textWidth)
{
    if (network.arteries().empty())
        return;
    // last decides which artery SynchroniseScales starts from: the one given, or the final artery
    // of the network when all arteries are treated.
    TDiagramArterial *last = artery;
    if (artery) {
        Apply(network, *artery, form, prefs, textWidth);
    } else {
        for (const auto &each : network.arteries())
            Apply(network, *each, form, prefs, textWidth);
        last = network.arteries().back().get();
    }
    SynchroniseScales(network, prefs, last, textWidth);
    if (!last->intersections().empty())
        network.Modified = true;
}

} // namespace korva
