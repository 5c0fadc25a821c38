/*
 * The help viewer's main window: contents, index and search tabs from the collection's help engine
 * sit beside a browser pane, with back, forward and contents buttons above. Every show request
 * ends in present(), which brings the window up and, while a modal dialog is active, reparents it
 * under that dialog until the dialog hides. If the collection can't be opened, no tabs are built
 * and the browser shows a notice, so tab indices are checked before they are used.
 */
#include "HelpWindow.h"

#include "HelpBrowser.h"

#include <QApplication>
#include <QEvent>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace korva {

namespace {

QWidget *Column(std::initializer_list<QWidget *> widgets)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return column;
}

} // namespace

THelpWindow::THelpWindow(const QString &helpFile, const QString &cacheFolder)
    : m_collection(helpFile, cacheFolder)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Korvara Help"));
    // Closing the help window does not by itself end the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));
    m_browser = new THelpBrowser(m_collection);
    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // The browser pane (index 1) takes three times the tab column's share of any extra width.
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);
    resize(900, 640);
    // Must run after m_browser exists, because the Back and Forward actions are bound to it.
    buildToolBar();

    // Without an engine no tabs are built; showContents and showSearch guard against that with the
    // tab count.
    if (m_collection.isOpen())
        buildTabs();
    else
        m_browser->setPlainText(QStringLiteral("The help file KorvaWin.qch was not found beside "
                                               "the program."));
}

THelpWindow::~THelpWindow() = default;

void THelpWindow::buildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Navigation"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    Back = bar->addAction(QStringLiteral("&Back"), m_browser, &QTextBrowser::backward);
    Back->setObjectName(QStringLiteral("HelpBack"));
    Back->setShortcut(QKeySequence::Back);
    Back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
    Forward = bar->addAction(QStringLiteral("&Forward"), m_browser, &QTextBrowser::forward);
    Forward->setObjectName(QStringLiteral("HelpForward"));
    Forward->setShortcut(QKeySequence::Forward);
    Forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);
    QAction *contents =
        bar->addAction(QStringLiteral("&Contents"), this, &THelpWindow::showContents);
    contents->setObjectName(QStringLiteral("HelpHome"));
}

void THelpWindow::buildTabs()
{
    QHelpEngine &engine = m_collection.engine();
    QHelpContentWidget *contents = engine.contentWidget();
    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::showUrl);
    connect(engine.contentModel(), &QHelpContentModel::contentsCreated, contents,
            [contents] { contents->expandToDepth(0); });
    m_tabs->addTab(contents, QStringLiteral("Contents"));

    m_indexFilter = new QLineEdit;
    m_indexFilter->setObjectName(QStringLiteral("IndexFilter"));
    m_indexFilter->setPlaceholderText(QStringLiteral("Type the word to look for"));
    QHelpIndexWidget *index = engine.indexWidget();
    connect(m_indexFilter, &QLineEdit::textChanged, this, &THelpWindow::filterIndex);
    // Pressing Enter in the filter opens the index entry that is currently selected.
    connect(m_indexFilter, &QLineEdit::returnPressed, index,
            &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &document) { showUrl(document.url); });
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documents) {
                // An entry with several documents opens the first one.
                if (!documents.isEmpty())
                    showUrl(documents.constFirst().url);
            });
    m_tabs->addTab(Column({m_indexFilter, index}), QStringLiteral("Index"));

    QHelpSearchEngine *search = engine.searchEngine();
    QHelpSearchQueryWidget *query = search->queryWidget();
    QHelpSearchResultWidget *results = search->resultWidget();
    connect(query, &QHelpSearchQueryWidget::search, this,
            [search, query] { search->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::showUrl);
    m_tabs->addTab(Column({query, results}), QStringLiteral("Search"));
}

QUrl THelpWindow::currentUrl() const
{
    return m_browser->source();
}

void THelpWindow::showTopic(int topic)
{
    const QUrl url = m_collection.topicUrl(topic);
    // An unknown topic shows the contents page rather than nothing.
    if (url.isEmpty())
        showContents();
    else
        showUrl(url);
}

void THelpWindow::showPage(const QString &page)
{
    const QUrl url = m_collection.pageUrl(page);
    if (url.isEmpty())
        showContents();
    else
        showUrl(url);
}

void THelpWindow::showContents()
{
    // Tab 0 is Contents whenever tabs exist.
    if (m_tabs->count() > 0)
        m_tabs->setCurrentIndex(0);
    showUrl(m_collection.contentsUrl());
}

void THelpWindow::showSearch()
{
    // Tab 2 is Search, which exists only when the collection is open.
    if (m_tabs->count() > 2) {
        m_tabs->setCurrentIndex(2);
        m_collection.engine().searchEngine()->queryWidget()->setFocus();
    }
    // The page already shown is kept; the contents page is loaded only if nothing has been shown
    // yet.
    if (currentUrl().isEmpty())
        showUrl(m_collection.contentsUrl());
    else
        present();
}

void THelpWindow::showUrl(const QUrl &url)
{
    // An empty address, such as the contents of a closed collection, still brings the window up
    // and keeps whatever it shows.
    if (!url.isEmpty())
        m_browser->setSource(url);
    present();
}

void THelpWindow::filterIndex(const QString &text)
{
    m_collection.engine().indexWidget()->filterIndices(text);
}

// A modal dialog blocks every window but its own: while one is open the help
// window becomes the dialog's, and returns to itself when the dialog hides.
void THelpWindow::present()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Reparent only for a new dialog; the window itself or the current owner needs nothing.
    if (modal && modal != this && modal != m_modalOwner) {
        // setParent hides the widget and can move it, so the geometry is read before and reapplied
        // after; show() below makes it visible again.
        const QRect frame = geometry();
        if (m_modalOwner)
            m_modalOwner->removeEventFilter(this);
        setParent(modal, Qt::Window);
        setGeometry(frame);
        m_modalOwner = modal;
        // The filter watches for the dialog hiding so the window can be released then.
        modal->installEventFilter(this);
    }
    show();
    raise();
    activateWindow();
}

bool THelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // When the owner hides, the window becomes top-level again, keeping its geometry and restoring
    // the visibility that setParent cleared.
    if (watched == m_modalOwner && event->type() == QEvent::Hide) {
        m_modalOwner->removeEventFilter(this);
        m_modalOwner = nullptr;
        const bool visible = isVisible();
        const QRect frame = geometry();
        setParent(nullptr, Qt::Window);
        setGeometry(frame);
        setVisible(visible);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace korva
