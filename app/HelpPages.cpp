/*
 * Finds the HTML help in the "help" folder beside the executable and opens its pages in the
 * desktop's browser.
 */
#include "HelpPages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace korva {

namespace {

QDir HelpFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
}

QString ContentsPage()
{
    return HelpFolder().filePath(QStringLiteral("index.html"));
}

} // namespace

bool HelpAvailable()
{
    return QFileInfo::exists(ContentsPage());
}

void ShowHelpTopic(int topic)
{
    // Topic 7 maps to help/topic7.html; a zero or negative topic, or a missing page, falls back to
    // index.html.
    QString page = HelpFolder().filePath(QStringLiteral("topic%1.html").arg(topic));
    if (topic <= 0 || !QFileInfo::exists(page))
        page = ContentsPage();
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

} // namespace korva
