#pragma once

// The page view of the help window: pages and pictures come from the help
// collection; links leaving it open in the desktop's browser.

#include <QTextBrowser>

namespace korva {

class THelpCollection;

class THelpBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    THelpBrowser(const THelpCollection &collection, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

private:
    void followLink(const QUrl &url);

    const THelpCollection &m_collection;
};

} // namespace korva
