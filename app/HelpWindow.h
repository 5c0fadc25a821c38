#pragma once

// The help window: the contents, the index and the full-text search of the
// help collection beside the pages. It shows itself when asked for a page,
// and stays usable while a modal dialog is open.

#include "HelpCollection.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLineEdit;
class QTabWidget;

namespace korva {

class THelpBrowser;

class THelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    THelpWindow(const QString &helpFile, const QString &cacheFolder);
    ~THelpWindow() override;

    THelpCollection &collection() { return m_collection; }
    QTabWidget *tabs() const { return m_tabs; }
    THelpBrowser *browser() const { return m_browser; }
    QUrl currentUrl() const;

    // The page of a topic or a page name; the contents when there is none.
    void showTopic(int topic);
    void showPage(const QString &page);
    void showContents();
    // The search tab with the focus in its query.
    void showSearch();

    bool eventFilter(QObject *watched, QEvent *event) override;

    QAction *Back = nullptr;
    QAction *Forward = nullptr;

private:
    void buildToolBar();
    void buildTabs();
    void showUrl(const QUrl &url);
    void present();
    void filterIndex(const QString &text);

    THelpCollection m_collection;
    QTabWidget *m_tabs = nullptr;
    THelpBrowser *m_browser = nullptr;
    QLineEdit *m_indexFilter = nullptr;
    QPointer<QWidget> m_modalOwner;
};

} // namespace korva
