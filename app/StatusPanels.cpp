/*
 * Sets up the two status bar labels and sizes them. The name label stretches, and the text label
 * has a fixed width that SetStatusText recomputes for each text through StatusPanelWidth. The room
 * the text label gains comes from the name label.
 */
#include "StatusPanels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace korva {

int StatusPanelWidth(int textWidth, int startWidth, int frame)
{
    // Example with startWidth 200 and frame 10: text 150 gives 200, text 250 gives 260, and text
    // 500 is capped at 410.
    return std::clamp(textWidth + frame, startWidth, 2 * startWidth + frame);
}

TStatusPanels::TStatusPanels(QStatusBar *bar)
    : QObject(bar)
    , m_name(new QLabel(bar))
    , m_text(new QLabel(bar))
{
    m_name->setObjectName(QStringLiteral("IntersectionPanel"));
    m_text->setObjectName(QStringLiteral("StatusPanel"));
    for (QLabel *label : {m_name, m_text}) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(0);
    }
    // Panel 1 holds a distance and a time at its first width.
    m_frame = 2 * m_text->frameWidth() + 2 * m_text->margin() + 4;
    // The starting width is forty average characters of the label's font.
    m_startWidth = m_text->fontMetrics().averageCharWidth() * 40;
    m_text->setFixedWidth(m_startWidth);
    // Panel 0 takes whatever panel 1 leaves.
    bar->addWidget(m_name, 1);
    bar->addWidget(m_text, 0);
}

void TStatusPanels::SetIntersectionName(const QString &name)
{
    m_name->setText(name);
}

void TStatusPanels::SetStatusText(const QString &text)
{
    m_text->setText(text);
    m_text->setFixedWidth(
        StatusPanelWidth(m_text->fontMetrics().horizontalAdvance(text), m_startWidth, m_frame));
}

} // namespace korva
