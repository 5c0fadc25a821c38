/*
 * Draws a hatched frame, Border pixels wide, around the annotation editor and stacks it just
 * beneath the editor. Drags on the frame move or resize the editor. A press records the pointer in
 * parent coordinates along with the editor's start geometry. Each move recomputes the editor's
 * geometry from those start values and calls follow to wrap the frame around it again, and a
 * release ends the drag.
 */
#include "AnnotationSizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace korva {

namespace {

constexpr int SmallestSide = 8; // pixels the editor keeps when shrunk

} // namespace

TAnnotationSizer::TAnnotationSizer(QWidget *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("AnnotationSizer"));
    setMouseTracking(true);
    hide();
}

void TAnnotationSizer::follow()
{
    if (!m_editor)
        return;
    // The editor's geometry grown by Border on each side, stacked under the editor, leaves only
    // the border strip visible.
    setGeometry(m_editor->geometry().adjusted(-Border, -Border, Border, Border));
    show();
    stackUnder(m_editor);
}

QRect TAnnotationSizer::grip() const
{
    // The grip is the bottom-right square, 2*Border on a side; with Border 6 that is 12 by 12
    // pixels.
    return QRect(width() - 2 * Border, height() - 2 * Border, 2 * Border, 2 * Border);
}

void TAnnotationSizer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QBrush hatch(Qt::darkGray, Qt::BDiagPattern);
    const QRect inner = rect().adjusted(Border, Border, -Border, -Border);
    QRegion frame(rect());
    frame -= QRegion(inner);
    // Clipping to the whole rect minus its inner part keeps the hatch within the border strip.
    painter.setClipRegion(frame);
    painter.fillRect(rect(), hatch);
    painter.fillRect(grip(), Qt::darkGray);
}

void TAnnotationSizer::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_editor)
        return;
    m_drag = grip().contains(event->position().toPoint()) ? TDrag::Resize : TDrag::Move;
    m_pressed = mapToParent(event->position().toPoint());
    m_start = m_editor->geometry();
}

void TAnnotationSizer::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    setCursor(grip().contains(at) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
    if (m_drag == TDrag::None || !m_editor)
        return;
    // The offset is measured in parent coordinates from the press, because the frame itself moves
    // during the drag.
    const QPoint moved = mapToParent(at) - m_pressed;
    QRect placed = m_start;
    // Resizing keeps the top-left corner and holds each side at SmallestSide or more. For example,
    // a 40-pixel-wide editor dragged 50 left gives max(8, -10) = 8.
    if (m_drag == TDrag::Move)
        placed.translate(moved);
    else
        placed.setSize(QSize(std::max(SmallestSide, m_start.width() + moved.x()),
                             std::max(SmallestSide, m_start.height() + moved.y())));
    m_editor->setGeometry(placed);
    follow();
}

void TAnnotationSizer::mouseReleaseEvent(QMouseEvent *)
{
    m_drag = TDrag::None;
}

} // namespace korva
