/*
 * Draws the working copy's phasing as two rows, one per ring, each row holding the sequence
 * elements of that ring's two halves laid end to end, with widths in proportion to their
 * durations. blocks() rebuilds this layout from the current record and widget size on every call.
 * Painting, hit-testing and blockRect therefore always match the copy as it is now, and no layout
 * is kept between events. A left-button press remembers a draggable block under the pointer; the
 * release passes it, with the release x, to dropped, which changes the copy's lead/lag choice and
 * emits sequenceChosen.
 */
#include "DualRingPicture.h"

#include "timing/Phasing.h"

#include <QMouseEvent>
#include <QPainter>

namespace korva {

namespace {

// Indexed by a block's Movement; paintEvent draws this letter after the first character of the
// approach's direction text.
constexpr const char *kMovementLetter[MovementCount] = {"T", "L", "L", "P"};

// The ring halves of each ring, in running order.
std::array<std::array<int, 2>, 2> RingHalves(const IntersectionRecord &x)
{
    // Row 0 always pairs DirInto with DirRight and row 1 pairs DirOutOf with DirLeft; the first
    // street's CrossFirst only decides which half of each pair runs first.
    if (FirstStreet(x).CrossFirst)
        return {{{DirInto, DirRight}, {DirOutOf, DirLeft}}};
    return {{{DirRight, DirInto}, {DirLeft, DirOutOf}}};
}

} // namespace

TDualRingPicture::TDualRingPicture(TIntersectionWorkingCopy &copy, QWidget *parent)
    : QWidget(parent)
    , m_copy(copy)
{
    setMinimumHeight(60);
}

std::vector<TDualRingPicture::TBlock> TDualRingPicture::blocks() const
{
    const IntersectionRecord &x = m_copy.record();
    const auto rings = RingHalves(x);
    std::vector<TBlock> result;
    // The two rows share the height less 6 pixels of margin and gaps, and each row is at least 1
    // pixel tall. For example, a height of 90 gives rows 42 pixels tall, at y 2 and y 46.
    const int rowHeight = std::max(1, (height() - 6) / 2);
    for (int row = 0; row < 2; ++row) {
        std::vector<TSequenceElement> elements;
        float total = 0.0f;
        for (int half : rings[static_cast<std::size_t>(row)])
            for (const TSequenceElement &e : BuildRingHalf(x, half)) {
                elements.push_back(e);
                total += e.Duration;
            }
        // A ring with no time is skipped, which avoids a division by zero in scale; the negated
        // comparison also skips a NaN total.
        if (!(total > 0.0f))
            continue;
        // The position is summed as a double and truncated only for each block's rect, so rounding
        // does not build up along the row. For example, a width of 484 and a total of 120 give a
        // scale of 4, so a 30-second element is 120 pixels wide.
        double at = 2.0;
        const double scale = (width() - 4) / static_cast<double>(total);
        for (const TSequenceElement &e : elements) {
            const double w = e.Duration * scale;
            result.push_back({QRect(static_cast<int>(at), 2 + row * (rowHeight + 2),
                                    std::max(1, static_cast<int>(w)), rowHeight),
                              row, e.Approach, e.Movement, e.Kind == SeqFiller});
            at += w;
        }
    }
    return result;
}

// Searches a freshly computed layout, so the answer matches the current size and record; filler
// blocks never match.
QRect TDualRingPicture::blockRect(int approach, int movement) const
{
    for (const TBlock &b : blocks())
        if (!b.Filler && b.Approach == approach && b.Movement == movement)
            return b.Rect;
    return {};
}

void TDualRingPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    for (const TBlock &b : blocks()) {
        // Filler is drawn hatched, through movements green, and left and pedestrian movements
        // yellow.
        painter.setBrush(b.Filler ? QBrush(Qt::lightGray, Qt::BDiagPattern)
                                  : QBrush(b.Movement == MvThrough ? QColor(0xA0, 0xE0, 0xA0)
                                                                   : QColor(0xF0, 0xE0, 0x90)));
        painter.setPen(palette().color(QPalette::Text));
        // The rect is shrunk by one pixel on the right and bottom so the outline stays inside the
        // block.
        painter.drawRect(b.Rect.adjusted(0, 0, -1, -1));
        if (b.Filler)
            continue;
        const auto name = EnumText(DirectionTextsId + b.Approach).value_or("");
        painter.drawText(b.Rect, Qt::AlignCenter,
                         QString::fromLatin1(name.data(), 1) + QLatin1Char(' ')
                             + QString::fromLatin1(kMovementLetter[b.Movement]));
    }
}

void TDualRingPicture::mousePressEvent(QMouseEvent *event)
{
    // Every press clears a pending drag, so a press with another button cancels one.
    m_dragged.reset();
    if (event->button() != Qt::LeftButton)
        return;
    // Only left-turn and pedestrian blocks can be dragged; if more than one matching block
    // contains the point, the last one wins.
    for (const TBlock &b : blocks())
        if (!b.Filler && b.Rect.contains(event->position().toPoint())
            && (b.Movement == MvLeft || b.Movement == MvPedestrian))
            m_dragged = b;
}

void TDualRingPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the release's x counts; its y and the block it lands on are ignored.
    if (m_dragged && event->button() == Qt::LeftButton)
        dropped(*m_dragged, event->position().toPoint().x());
    m_dragged.reset();
}

void TDualRingPicture::dropped(const TBlock &dragged, int x)
{
    // The through movement of the same street in the same ring.
    std::optional<QRect> through;
    // Approaches with the same value of Approach / 2 belong to one street, so 0 and 1 share a
    // street and 2 and 3 share the other.
    for (const TBlock &b : blocks())
        if (!b.Filler && b.Row == dragged.Row && b.Approach / 2 == dragged.Approach / 2
            && b.Movement == MvThrough)
            through = b.Rect;
    if (!through)
        return;
    // A drop right of the through block's centre means lag and a drop left of it means lead; if
    // the block already sat on that side, nothing changes.
    const bool lags = x > through->center().x();
    if (lags == (dragged.Rect.center().x() > through->center().x()))
        return; // not dragged across
    const int a = dragged.Approach;
    const ApproachRecord &approach = m_copy.record().Approaches[static_cast<std::size_t>(a)];
    // A pedestrian movement always becomes LpLead or LpLag. A left turn stays within its family,
    // plain or split, and any other left sequence cannot be changed by dragging.
    if (dragged.Movement == MvPedestrian) {
        m_copy.choosePedPhase(a, lags ? LpLag : LpLead);
    } else {
        std::uint8_t seq = approach.LeftPhaseSeq;
        if (seq == LpLead || seq == LpLag)
            seq = lags ? LpLag : LpLead;
        else if (seq == LpSplitLead || seq == LpSplitLag)
            seq = lags ? LpSplitLag : LpSplitLead;
        else
            return;
        m_copy.chooseLeftPhase(a, seq);
    }
    emit sequenceChosen();
}

} // namespace korva
