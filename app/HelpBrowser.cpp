/*
 * A text browser that serves qthelp addresses from the help collection and hands every other link
 * to the desktop.
 */
#include "HelpBrowser.h"

#include "HelpCollection.h"

#include <QDesktopServices>

namespace korva {

THelpBrowser::THelpBrowser(const THelpCollection &collection, QWidget *parent)
    : QTextBrowser(parent)
    , m_collection(collection)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    // Links are not followed automatically, so every click goes through followLink.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::followLink);
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_collection.fileData(name);
    return QTextBrowser::loadResource(type, name);
}

void THelpBrowser::followLink(const QUrl &url)
{
    // A relative link such as "next.html" is resolved against the current qthelp page, which keeps
    // it inside the collection.
    const QUrl target = source().resolved(url);
    if (target.scheme() == QLatin1String("qthelp"))
        setSource(target);
    else
        QDesktopServices::openUrl(target);
}

} // namespace korva
