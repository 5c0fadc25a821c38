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
    ShowHelpPage(topic > 0 ? QStringLiteral("topic%1.html").arg(topic) : QString());
}

void ShowHelpPage(const QString &page)
{
    QString file = HelpFolder().filePath(page);
    if (page.isEmpty() || !QFileInfo::exists(file))
        file = ContentsPage();
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace korva
