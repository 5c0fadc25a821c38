/*
 * Sends help requests either to an installed viewer, held in one file-wide pointer, or to the
 * desktop browser, which opens HTML files from the help folder beside the executable. Widgets
 * carry their topic or page as dynamic Qt properties. NearestHelpTarget walks up the parent chain
 * to the first widget that names one. ShowHelpTarget uses a topic before a page and otherwise
 * falls back to the contents page.
 */
#include "HelpPages.h"

#include "model/HelpTopics.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace korva {

namespace {

THelpViewer *g_viewer = nullptr;

constexpr const char *kTopicProperty = "korvaHelpTopic";
constexpr const char *kPageProperty = "korvaHelpPage";

QDir HelpFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
}

QString ContentsFile()
{
    return HelpFolder().filePath(HelpPageName(help::page::Contents));
}

// The browser route: the page's file of the help folder, with its anchor.
void OpenInBrowser(const QString &page)
{
    // The text before the first '#' is the file name and everything after it is the anchor, so
    // "lanes.html#queues" gives lanes.html and queues.
    const QString name = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    QString file = HelpFolder().filePath(name);
    QUrl url;
    // An empty name or a missing file opens the contents page instead, and any anchor is dropped.
    if (name.isEmpty() || !QFileInfo::exists(file)) {
        url = QUrl::fromLocalFile(ContentsFile());
    } else {
        url = QUrl::fromLocalFile(file);
        if (!anchor.isEmpty())
            url.setFragment(anchor);
    }
    QDesktopServices::openUrl(url);
}

} // namespace

QString HelpPageName(std::string_view page)
{
    // The view's size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size()));
}

void SetHelpViewer(THelpViewer *viewer)
{
    g_viewer = viewer;
}

THelpViewer *CurrentHelpViewer()
{
    return g_viewer;
}

bool HelpAvailable()
{
    // Without a viewer, help counts as available only when the contents file exists.
    return g_viewer ? g_viewer->available() : QFileInfo::exists(ContentsFile());
}

void ShowHelpTopic(int topic)
{
    if (g_viewer) {
        g_viewer->showTopic(topic);
        return;
    }
    // A topic of zero or less never matches an entry. Such a topic, or one with no entry, reaches
    // the browser with an empty page, which opens the contents.
    for (const help::THelpEntry &entry : help::HelpEntries) {
        if (topic > 0 && entry.Topic == topic) {
            OpenInBrowser(HelpPageName(entry.Page));
            return;
        }
    }
    OpenInBrowser(QString());
}

void ShowHelpPage(std::string_view page)
{
    if (g_viewer)
        g_viewer->showPage(HelpPageName(page));
    else
        OpenInBrowser(HelpPageName(page));
}

void SetHelpTopic(QWidget *widget, int topic)
{
    widget->setProperty(kTopicProperty, topic);
}

void SetHelpPage(QWidget *widget, std::string_view page)
{
    widget->setProperty(kPageProperty, HelpPageName(page));
}

THelpTarget HelpTargetOf(const QWidget *widget)
{
    THelpTarget target;
    if (!widget)
        return target;
    // An unset property gives an invalid QVariant, which converts to 0 and an empty string, so an
    // unmarked widget yields an empty target.
    target.Topic = widget->property(kTopicProperty).toInt();
    target.Page = widget->property(kPageProperty).toString();
    return target;
}

THelpTarget NearestHelpTarget(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        THelpTarget target = HelpTargetOf(widget);
        if (!target.isEmpty())
            return target;
    }
    return {};
}

void ShowHelpTarget(const THelpTarget &target)
{
    // A positive topic wins over a page when a widget names both.
    if (target.Topic > 0)
        ShowHelpTopic(target.Topic);
    else if (!target.Page.isEmpty())
        ShowHelpPage(target.Page.toStdString());
    else
        ShowHelpPage(help::page::Contents);
}

} // namespace korva
