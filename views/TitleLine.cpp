// The title line above the plot: cycle length, artery name, date and the
// forward direction with its arrow.

#include "model/Enums.h"
#include "views/DiagramPaint.h"
#include "views/LabelTexts.h"
#include "views/TextOutput.h"

namespace korva {

namespace {

QString ForwardDirectionText(const TDiagramArterial &artery)
{
    const auto text = EnumText(DirectionTextsId + artery.ArterialParms.ForwardDirection);
    return text ? QString::fromLatin1(text->data(), static_cast<qsizetype>(text->size()))
                : QString();
}

} // namespace

void DrawTitle(TDiagramPaint &paint)
{
    const TDiagramGeometry &g = paint.Geometry;
    const TLabelFont &font = paint.Fonts[TitleFont];
    const TClipScope row(
        paint, QRect(g.Page.left(), g.Page.top(), g.Page.width(), g.Plot.top() - 1 - g.Page.top()));

    const double top = g.Page.top();
    const TTextBox cycle =
        DrawLabel(paint, font, g.Page.left(), top,
                  FixedText(paint.cycle(), 0) + QStringLiteral(" sec"), HAlign::Left, VAlign::Top);

    // Right to left from the page's right edge: arrow, direction, date.
    const TTextBox arrow = DrawLabel(paint, font, paint.pageRight(), top,
                                     QString(QChar(RightArrowChar)), HAlign::Right, VAlign::Top);
    QString dateAndDirection;
    if (paint.Layout.ShowDateAndTime) {
        const QDateTime now =
            paint.Target.Now.isValid() ? paint.Target.Now : QDateTime::currentDateTime();
        dateAndDirection = TitleDateText(now);
    }
    dateAndDirection += ForwardDirectionText(paint.Artery);
    const TTextBox right =
        DrawLabel(paint, font, arrow.Left, top, dateAndDirection, HAlign::Right, VAlign::Top);

    // The name centred in the room between the two.
    const QString name = FromCp1252(paint.Artery.ArterialParms.DiagramName);
    const double nameWidth = TextWidth(font, name);
    const double centred = g.Page.left()
        + (g.Page.width() - 1.25 * arrow.Width + cycle.Width - right.Width - nameWidth) / 2.0;
    DrawLabel(paint, font, std::max(centred, g.Page.left() + cycle.Width), top, name, HAlign::Left,
              VAlign::Top);
}

} // namespace korva
