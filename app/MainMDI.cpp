#include "MainMDI.h"

#include "ClipboardCommands.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "EditCommands.h"
#include "FileCommands.h"
#include "FileDialogs.h"
#include "ViewCommands.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "model/Defaults.h"
#include "settings/SettingsStore.h"
#include "views/MessagePrompter.h"
#include "views/WindowPlacement.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace korva {

namespace {

const QString kPlacementName = QStringLiteral("MainWindow");

} // namespace

TKORVAMainMDI::TKORVAMainMDI(std::unique_ptr<TSettingsStore> store, QWidget *parent)
    : QMainWindow(parent)
    , m_store(std::move(store))
    , m_prefs(m_store->loadPreferences())
    , m_fileName(QString::fromLatin1(UntitledDocumentName))
    , m_captionBase(QStringLiteral("Korvara"))
    , m_messagePrompter(std::make_unique<TMessagePrompter>(this))
    , m_prompter(m_messagePrompter.get())
    , m_qtFileDialogs(std::make_unique<TQtFileDialogs>(this))
    , m_fileDialogs(m_qtFileDialogs.get())
    , m_observer(std::make_unique<TWindowObserver>(*this))
    , m_undo(std::make_unique<TUndoList>(
          TUndoContext {m_network, m_prefs, m_prompter, m_observer.get()}))
{
    setObjectName(QStringLiteral("TKORVAMainMDI"));
    setWindowTitle(m_captionBase);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);
    m_windows = new TDiagramWindows(m_mdiArea, m_network, m_prefs, m_undo.get());
    connect(m_windows, &TDiagramWindows::statusTextChanged, this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TKORVAMainMDI::ActiveWindowChanged);
    connect(m_windows, &TDiagramWindows::zoomChanged, this, [this](TDiagramForm *form) {
        if (form == m_activeDiagram)
            m_viewCommands->showZoomOf(form);
    });

    buildCommands();
    resize(1024, 720);
    RestoreWindowPlacement(this, *m_store, kPlacementName);

    ResetNetwork(m_network);
    RefreshCommandState();
}

TKORVAMainMDI::~TKORVAMainMDI()
{
    // The windows observe the document, which goes first.
    m_windows->closeAll();
}

void TKORVAMainMDI::buildCommands()
{
    m_fileCommands = new TFileCommands(*this);
    m_editCommands = new TEditCommands(*this);
    m_viewCommands = new TViewCommands(*this);
    m_clipboardCommands = new TClipboardCommands(*this);

    QToolBar *toolBar = addToolBar(QStringLiteral("Tool Bar"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_fileCommands->addTo(menuBar(), toolBar);
    m_editCommands->addTo(menuBar(), toolBar);
    m_clipboardCommands->addTo(menuBar(), toolBar);
    m_viewCommands->addTo(menuBar(), toolBar);

    toolBar->setVisible(m_prefs.Desktop.ShowToolbar);
    statusBar()->setVisible(m_prefs.Desktop.ShowStatusBar);
}

TPrompter &TKORVAMainMDI::prompter()
{
    return *m_prompter;
}

void TKORVAMainMDI::setPrompter(TPrompter *prompter)
{
    m_prompter = prompter ? prompter : m_messagePrompter.get();
    m_undo->context().Prompter = m_prompter;
}

TFileDialogs &TKORVAMainMDI::fileDialogs()
{
    return *m_fileDialogs;
}

void TKORVAMainMDI::setFileDialogs(TFileDialogs *dialogs)
{
    m_fileDialogs = dialogs ? dialogs : m_qtFileDialogs.get();
}

void TKORVAMainMDI::setDocumentFileName(const QString &path)
{
    m_fileName = path;
    setWindowTitle(m_captionBase + QStringLiteral(" [") + QFileInfo(path).fileName()
                   + QStringLiteral("]"));
}

void TKORVAMainMDI::resetDocumentFileName()
{
    m_fileName = QString::fromLatin1(UntitledDocumentName);
    setWindowTitle(m_captionBase);
}

bool TKORVAMainMDI::isDocumentEmpty() const
{
    const auto &arteries = m_network.arteries();
    // A study's trip logs are kept even before the artery has intersections.
    return m_network.TripLogs.empty()
        && (arteries.empty()
            || (arteries.size() == 1 && arteries.front()->intersections().empty()));
}

bool TKORVAMainMDI::CanCloseDocument()
{
    return m_fileCommands->CanCloseDocument();
}

void TKORVAMainMDI::replaceDocument(TNetwork &&incoming)
{
    m_undo->Clear();
    m_windows->closeAll();
    m_network = std::move(incoming);
    m_windows->openAll();
    ActiveWindowChanged(m_mdiArea->activeSubWindow());
}

void TKORVAMainMDI::clearDocument()
{
    m_undo->Clear();
    m_windows->closeAll();
    ResetNetwork(m_network);
    RefreshCommandState();
}

TDiagramForm *TKORVAMainMDI::activeDiagram() const
{
    return m_activeDiagram;
}

void TKORVAMainMDI::refreshDocumentFromWindows()
{
    m_windows->refreshRecords(m_activeDiagram);
}

void TKORVAMainMDI::ActiveWindowChanged(QMdiSubWindow *window)
{
    // Deactivating the frame leaves the last diagram window the active one.
    if (TDiagramForm *form = TDiagramWindows::formOf(window))
        m_activeDiagram = form;
    m_viewCommands->showZoomOf(m_activeDiagram);
    RefreshCommandState();
}

void TKORVAMainMDI::RefreshCommandState()
{
    const bool net = !m_network.arteries().empty();
    m_fileCommands->refreshState(net, isDocumentEmpty());
    m_viewCommands->refreshState(net);
    m_clipboardCommands->refreshState();
}

void TKORVAMainMDI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_startupFile.isEmpty())
        return;
    // Opened once the window is on the screen, so its windows can be placed.
    const QString file = std::exchange(m_startupFile, QString());
    QTimer::singleShot(0, this, [this, file] { m_fileCommands->OpenFile(file); });
}

void TKORVAMainMDI::closeEvent(QCloseEvent *event)
{
    if (!CanCloseDocument()) {
        event->ignore();
        return;
    }
    SaveWindowPlacement(this, *m_store, kPlacementName);
    m_store->sync();
    clearDocument();
    resetDocumentFileName();
    event->accept();
}

} // namespace korva
