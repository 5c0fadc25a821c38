/*
 * Paints each approach as one row, labelled with its suffix, followed by one box per lane for each
 * lane group in the column order LaneGroupColumns gives for the drive rule. Each box is marked
 * with the turn letter of its group. The widget holds a reference to the record and reads the
 * current lane counts on every repaint, so it must not outlive that record.
 */
#include "LanePicture.h"

#include "EditIntnPages.h"

#include <QPainter>
#include <algorithm>

namespace korva {

namespace {

constexpr int kMaxLanesDrawn = 12;
// What a lane group's lanes show, as the drive rule names the turns.
constexpr const char *kLaneMark[2][LaneGroupCount] = {{"T", "L", "R"}, {"T", "R", "L"}};

} // namespace

// Any drive rule other than 1 becomes 0, so m_driveRule can only index one of kLaneMark's two
// rows.
TLanePicture::TLanePicture(const IntersectionRecord &record, int driveRule, QWidget *parent)
    : QWidget(parent)
    , m_record(record)
    , m_driveRule(driveRule == 1 ? 1 : 0)
{
    setMinimumHeight(80);
}

void TLanePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Text));
    // The box size is the row height minus 4, clamped to 8 through 24. A 27-pixel row gives 23, a
    // 40-pixel row gives 24, and a 6-pixel row gives 8, which spills into the next row.
    const int rowHeight = std::max(1, height() / ApproachCount);
    const int box = std::max(8, std::min(rowHeight - 4, 24));
    for (int a = 0; a < ApproachCount; ++a) {
        const ApproachRecord &approach = m_record.Approaches[static_cast<std::size_t>(a)];
        const int y = a * rowHeight + 2;
        painter.drawText(QRect(2, y, 50, box), Qt::AlignVCenter,
                         QString::fromLatin1(ApproachSuffix[static_cast<std::size_t>(a)]));
        int x = 56;
        // Bounded: a stored count drives how many boxes are drawn.
        for (int g : LaneGroupColumns(m_driveRule)) {
            const int lanes = std::min<int>(
                approach.LaneGroups[static_cast<std::size_t>(g)].NumOfLanes, kMaxLanesDrawn);
            for (int i = 0; i < lanes; ++i, x += box + 2) {
                painter.drawRect(x, y, box, box);
                painter.drawText(QRect(x, y, box, box), Qt::AlignCenter,
                                 QString::fromLatin1(kLaneMark[m_driveRule][g]));
            }
            // Half a box of extra gap separates one lane group from the next.
            x += box / 2;
        }
    }
}

} // namespace korva
