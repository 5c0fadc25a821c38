#pragma once

// The programs' own help. KorvaWin shows its help collection in its help
// window, which installs itself as the viewer; without a viewer the HTML
// pages of the "help" folder beside the program open in the desktop's
// browser (KorvaCopy's route). Windows and dialogs name their page, so F1
// and their Help buttons find it.

#include <QString>
#include <string_view>

class QWidget;

namespace korva {

class THelpViewer
{
public:
    virtual ~THelpViewer() = default;
    virtual bool available() const = 0;
    // A topic without a page shows the contents.
    virtual void showTopic(int topic) = 0;
    virtual void showPage(const QString &page) = 0;
};

// A page name of the help's tables as a QString.
QString HelpPageName(std::string_view page);

// nullptr brings back the browser route. The viewer must outlive its use.
void SetHelpViewer(THelpViewer *viewer);
THelpViewer *CurrentHelpViewer();

// True when there are pages to show.
bool HelpAvailable();

// Shows the page of a help topic, or the contents page when the topic has
// no page of its own.
void ShowHelpTopic(int topic);

// Shows a page by its file name (with an anchor for a part of it), or the
// contents page when there is no such page.
void ShowHelpPage(std::string_view page);

// What a window or dialog asks F1 to show: a topic number or a page.
struct THelpTarget
{
    int Topic = 0;
    QString Page;

    bool isEmpty() const { return Topic <= 0 && Page.isEmpty(); }
};

void SetHelpTopic(QWidget *widget, int topic);
void SetHelpPage(QWidget *widget, std::string_view page);
// The target named by the widget itself, or empty.
THelpTarget HelpTargetOf(const QWidget *widget);
// The target named by the widget or the nearest of its parents that names one.
THelpTarget NearestHelpTarget(const QWidget *widget);
// Shows a target; the contents for an empty one.
void ShowHelpTarget(const THelpTarget &target);

} // namespace korva
