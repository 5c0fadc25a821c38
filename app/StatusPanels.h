#pragma once

// The two panels of the main window's status bar: panel 0 names the
// selected intersection, panel 1 shows the text under the mouse or the
// current hint. Panel 1 widens for a longer text, taking the room from
// panel 0, up to twice its first width and the frame.

#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace korva {

// The width panel 1 takes for a text of textWidth pixels: its first width,
// or more for a wider text, up to the first width again plus the frame.
int StatusPanelWidth(int textWidth, int startWidth, int frame);

class TStatusPanels : public QObject
{
    Q_OBJECT
public:
    explicit TStatusPanels(QStatusBar *bar);

    void SetIntersectionName(const QString &name);
    void SetStatusText(const QString &text);

    QLabel *panel(int index) const { return index == 0 ? m_name : m_text; }

private:
    QLabel *m_name;
    QLabel *m_text;
    int m_startWidth;
    int m_frame;
};

} // namespace korva
