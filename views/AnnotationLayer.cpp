// The annotations, the last layer of a diagram: each one's rich text laid
// out in twips at its stored width and scaled with the surface, so that it
// wraps at the same words on any surface and at any zoom.

#include "views/AnnotationPlace.h"
#include "views/DiagramPaint.h"
#include "views/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace korva {

namespace {

constexpr double TwipsPerInch = 1440.0;
// Documents kept read; beyond this the cache starts again.
constexpr std::size_t MostCachedDocuments = 256;

// The device the documents are laid out for: one unit is one twip.
QPaintDevice &TwipDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = static_cast<int>(TwipsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Sizes the text in twips rather than points: picture recorders size text
// by its points at their own resolution, not at the layout's.
void SizeInTwips(QTextDocument &doc)
{
    struct Range
    {
        int Start, End;
        QTextCharFormat Format;
    };
    std::vector<Range> ranges;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            ranges.push_back({it.fragment().position(),
                              it.fragment().position() + it.fragment().length(),
                              it.fragment().charFormat()});
    QTextCursor cursor(&doc);
    for (Range &r : ranges) {
        const double points = r.Format.fontPointSize() > 0 ? r.Format.fontPointSize() : 12.0;
        r.Format.clearProperty(QTextFormat::FontPointSize);
        r.Format.setProperty(QTextFormat::FontPixelSize,
                             std::max(1, RoundToInt(points * TwipsPerInch / 72.0)));
        cursor.setPosition(r.Start);
        cursor.setPosition(r.End, QTextCursor::KeepAnchor);
        cursor.setCharFormat(r.Format);
    }
}

// The document of some rich text, read once and kept.
QTextDocument &CachedDocument(const std::string &rtf)
{
    static std::unordered_map<std::string, std::unique_ptr<QTextDocument>> cache;
    if (const auto found = cache.find(rtf); found != cache.end())
        return *found->second;
    if (cache.size() >= MostCachedDocuments)
        cache.clear();
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&TwipDevice());
    doc->setDocumentMargin(0);
    ReadRtf(rtf, *doc);
    SizeInTwips(*doc);
    return *cache.emplace(rtf, std::move(doc)).first->second;
}

void DrawAnnotation(TDiagramPaint &paint, const TDiagramAnnotation &a, const QRect &box)
{
    QPainter &painter = paint.Painter;
    if (!a.Transparent)
        paint.fillRect(box, Qt::white);
    QTextDocument &doc = CachedDocument(a.RichText);
    doc.setTextWidth(a.Width);

    const double sx = paint.Geometry.PpiX / TwipsPerInch;
    const double sy = paint.Geometry.PpiY / TwipsPerInch;
    // Lines wholly outside the page are left out rather than clipped away,
    // which a picture recorder cannot do.
    const QRect shown = box.intersected(paint.Clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    context.clip = QRectF((shown.left() - box.left()) / sx, (shown.top() - box.top()) / sy,
                          shown.width() / sx, shown.height() / sy);
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(sx, sy);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

void DrawAnnotations(TDiagramPaint &paint)
{
    const std::vector<TDiagramAnnotation> &list = paint.Artery.Annotations;
    if (list.empty())
        return;
    const double shift = AnnotationShift(paint.Artery, paint.Prefs, paint.Geometry);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TDiagramAnnotation &a = list[i];
        if (!a.Shown || static_cast<int>(i) == paint.Target.EditedAnnotation)
            continue;
        const QRect box = ScreenRect(a, paint.Geometry, shift);
        if (box.isEmpty() || !box.intersects(paint.Clip))
            continue;
        DrawAnnotation(paint, a, box);
    }
}

} // namespace korva
