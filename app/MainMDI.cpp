/*
 * Main MDI frame owning the settings store, preferences, document network, undo list, trip log
 * recorder and diagram windows; each command object is built with a reference to it and works
 * through its accessors. Command enabling is recomputed as a whole from commandSnapshot through
 * CommandFlags whenever windows, focus, clipboard, selection or the timing plan count change, and
 * m_commandsBuilt turns that off during construction and teardown. Replacing or clearing the
 * document follows a fixed order: recording and undo go first, then the windows and UTDF data,
 * then the network. The prompter and file dialogs can be swapped out, and null falls back to the
 * owned Qt ones.
 */
#include "MainMDI.h"

#include "CommandActions.h"
#include "AnnotationCommands.h"
#include "ClipboardCommands.h"
#include "Diagram.h"
#include "DiagramPopup.h"
#include "DiagramTripPoints.h"
#include "DiagramWindows.h"
#include "EditCommands.h"
#include "EditDgmCommand.h"
#include "EditIntn.h"
#include "FileCommands.h"
#include "FileDialogs.h"
#include "OutLnDlg.h"
#include "OutLnDlgCommands.h"
#include "GPSCommands.h"
#include "GPSLogging.h"
#include "StatusPanels.h"
#include "TTandDCommand.h"
#include "TripLogImportCommand.h"
#include "UTDFCommands.h"
#include "HelpCommands.h"
#include "OptimizeCommands.h"
#include "ViewCommands.h"
#include "WindowCommands.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "gps/TripLogRecorder.h"
#include "model/Defaults.h"
#include "model/Text1252.h"
#include "settings/SettingsStore.h"
#include "views/MessagePrompter.h"
#include "views/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

namespace korva {

namespace {

const QString kPlacementName = QStringLiteral("MainWindow");

} // namespace

// store must be non-null, because it is dereferenced here. The undo context is built from the
// network, the preferences, the prompter and the observer.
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
    , m_tripLogRecorder(std::make_unique<TTripLogRecorder>(m_network, *m_observer))
{
    setObjectName(QStringLiteral("TKORVAMainMDI"));
    setWindowTitle(m_captionBase);

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdiArea);
    m_windows = new TDiagramWindows(m_mdiArea, m_network, m_prefs, m_undo.get());

    buildCommands();
    connectWindows();
    // The sample diagram command is routed to the file commands.
    m_helpCommands = new THelpCommands(*this);
    m_helpCommands->setSampleDiagramHandler([this] { m_fileCommands->HelpSampleDiagramExecute(); });
    resize(1024, 720);
    // Restoring comes after the default size, so a saved placement overrides the 1024 by 720
    // window.
    RestoreWindowPlacement(this, *m_store, kPlacementName);

    ResetNetwork(m_network);
    // The flag is set only after the network is reset. RefreshCommandState calls made during
    // construction return early until then, and the explicit call below gives the first state.
    m_commandsBuilt = true;
    readClipboard();
    RefreshCommandState();
}

TKORVAMainMDI::~TKORVAMainMDI()
{
    // Nothing is refreshed while the windows go.
    m_commandsBuilt = false;
    // The application and the clipboard outlive this window, so their signals must stop reaching
    // it before members are torn down.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    // The child windows left (tracking, outline) go after this part of the
    // window: their going must not call back into it.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    disconnect(m_windows, nullptr, this, nullptr);
    // The windows observe the document, which goes first.
    m_windows->closeAll();
}

void TKORVAMainMDI::buildCommands()
{
    m_commands = new TCommandActions(this);
    m_commands->buildMenus(menuBar());
    m_statusPanels = new TStatusPanels(statusBar());
    m_fileCommands = new TFileCommands(*this);
    m_editCommands = new TEditCommands(*this);
    m_viewCommands = new TViewCommands(*this);
    m_windowCommands = new TWindowCommands(*this);
    m_popup = new TDiagramPopup(*this);
    new TAnnotationCommands(*this);
    m_clipboardCommands = new TClipboardCommands(*this);
    new TTripLogImportCommand(*this);
    new TDiagramTripPoints(*this);
    new TTTandDCommand(*this);
    new TArteryEditCommand(*this);
    m_optimizeCommands = new TOptimizeCommands(*this);
    m_utdfCommands = new TUtdfCommands(*this);
    m_gpsCommands = new TGPSCommands(*this);
    new TEditIntnCommand(*this);
    buildToolBar();
    applyDesktopBars();
}

// The file commands add their own buttons first; the edit, scale and page controls follow in fixed
// groups.
void TKORVAMainMDI::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Tool Bar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_fileCommands->addTo(m_toolBar);
    m_toolBar->addSeparator();
    for (TCommand c : {TCommand::EditCutDiagram, TCommand::EditCopyDiagram, TCommand::EditPaste,
                       TCommand::EditUndo})
        m_toolBar->addAction(m_commands->action(c));
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_viewCommands->ScaleBox);
    m_toolBar->addSeparator();
    for (TCommand c : {TCommand::EditPreviousPageAction, TCommand::EditNextPageAction,
                       TCommand::EditToggleDgmType})
        m_toolBar->addAction(m_commands->action(c));
    // The buttons' hints show only while hints are on.
    for (QWidget *button : m_toolBar->findChildren<QWidget *>())
        button->installEventFilter(this);
}

void TKORVAMainMDI::connectWindows()
{
    connect(m_windows, &TDiagramWindows::statusTextChanged, this, &TKORVAMainMDI::SetStatusText);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TKORVAMainMDI::ActiveWindowChanged);
    connect(m_windows, &TDiagramWindows::zoomChanged, this, [this](TDiagramForm *form) {
        if (form == m_activeDiagram)
            m_viewCommands->showZoomOf(form);
    });
    connect(m_windows, &TDiagramWindows::popupRequested, m_popup, &TDiagramPopup::showAt);
    connect(m_windows, &TDiagramWindows::intersectionSelected, this,
            [this](TDiagramForm *form, bool selected) {
                if (form == m_activeDiagram)
                    SetIntersectionSelected(selected);
            });
    connect(m_windows, &TDiagramWindows::modified, this, &TKORVAMainMDI::RefreshCommandState);
    // Keys that two commands share go by where the focus is.
    connect(qApp, &QApplication::focusChanged, this, &TKORVAMainMDI::RefreshCommandState);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        readClipboard();
        RefreshCommandState();
    });
}

TPrompter &TKORVAMainMDI::prompter()
{
    return *m_prompter;
}

// Null restores the owned message prompter. The undo context keeps its own prompter pointer, so it
// is updated here as well.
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
    // Null restores the owned Qt file dialogs.
    m_fileDialogs = dialogs ? dialogs : m_qtFileDialogs.get();
}

void TKORVAMainMDI::setDocumentFileName(const QString &path)
{
    m_fileName = path;
    // Only the file name part of the path goes into the title, in square brackets after the base
    // caption.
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
    return DocumentIsEmpty(m_network);
}

bool TKORVAMainMDI::CanCloseDocument()
{
    return m_fileCommands->CanCloseDocument();
}

// Undo is cleared and the windows are closed before the move, so no entry or window refers to the
// old network when it goes. The windows then reopen on the new one.
void TKORVAMainMDI::replaceDocument(TNetwork &&incoming)
{
    // Recording ends with the logs of the document it wrote to.
    m_tripLogRecorder->DeleteAllTripLogs();
    m_undo->Clear();
    m_windows->closeAll();
    clearUtdfData();
    m_network = std::move(incoming);
    m_windows->openAll();
    if (TDiagramOutlineDlg *outline = FindOutline(*this))
        outline->NotifyStructureChanged();
    // This is run for whatever subwindow is active after reopening, so the zoom box and the
    // selection state follow the new windows.
    ActiveWindowChanged(m_mdiArea->activeSubWindow());
    emit tripLogsChanged();
}

void TKORVAMainMDI::clearDocument()
{
    m_tripLogRecorder->DeleteAllTripLogs();
    m_undo->Clear();
    m_windows->closeAll();
    clearUtdfData();
    ResetNetwork(m_network);
    if (TDiagramOutlineDlg *outline = FindOutline(*this))
        outline->NotifyStructureChanged();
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
    SetIntersectionSelected(CurrentIntersection() != nullptr);
}

void TKORVAMainMDI::SetIntersectionSelected(bool selected)
{
    const IntersectionLink *x = selected ? CurrentIntersection() : nullptr;
    m_statusPanels->SetIntersectionName(x ? QString::fromStdString(Cp1252ToUtf8(x->IntersectName))
                                          : QString());
    RefreshCommandState();
}

TCommandSnapshot TKORVAMainMDI::commandSnapshot() const
{
    TCommandSnapshot s;
    // The pages first: laying them out again deselects.
    QMdiSubWindow *current = m_mdiArea->currentSubWindow();
    TDiagramForm *currentForm = TDiagramWindows::formOf(current);
    if (currentForm) {
        const int page = currentForm->CurrentPage();
        s.CanPageBack = page > 0;
        s.CanPageForward = page + 1 < currentForm->PageCount();
    }
    // Three cases: a diagram window is current, some other child is current, or no child is
    // current.
    s.ActiveChild = currentForm ? TChildKind::Diagram
        : current               ? TChildKind::Other
                                : TChildKind::None;
    s.ChildCount = static_cast<int>(m_mdiArea->subWindowList().size());

    const TDiagramForm *diagram = m_activeDiagram;
    // The document-derived fields come from SnapshotDocument. With no diagram, the artery is
    // passed as null.
    SnapshotDocument(s, m_network, diagram ? &diagram->artery() : nullptr, CurrentIntersection());
    s.IntersectionSelected = CurrentIntersection() != nullptr;
    s.UndoAvailable = m_editCommands->undoAvailable();
    s.TimingPlanCount = m_timingPlanCount;
    s.TripLogsAttached = diagram && TripLogsAttached(m_network, diagram->artery());
    s.ToolbarShown = m_prefs.Desktop.ShowToolbar;
    s.StatusBarShown = m_prefs.Desktop.ShowStatusBar;
    s.HintsShown = m_prefs.Desktop.ShowHints;

    s.ClipboardText = m_clipText;
    s.ClipboardDiagram = m_clipDiagram;
    s.ClipboardTemplate = m_clipTemplate;
    s.ClipboardIntersection = m_clipIntersection;

    if (diagram) {
        const QWidget *focus = QApplication::focusWidget();
        // True when focus is on the diagram itself or on any widget inside it.
        s.DiagramFocus = focus && (focus == diagram || diagram->isAncestorOf(focus));
        s.PopupOpen = m_popup->isOpen();
        s.AnnotationSelected = diagram->artery().SelectionState == SSAnnotation;
        s.Editor = TAnnotationCommands::StateOf(m_activeDiagram);
    }
    return s;
}

void TKORVAMainMDI::RefreshCommandState()
{
    // Before construction finishes and during teardown, widgets this reads may not be usable.
    if (!m_commandsBuilt)
        return;
    const TCommandSnapshot state = commandSnapshot();
    m_commands->apply(CommandFlags(state));
    // Logging can be chosen only while the receiver tracks.
    m_gpsCommands->logging().RefreshLoggingCommand();
    m_viewCommands->ScaleBox->setEnabled(state.Net);
}

// Falls back in order: the current diagram subwindow, then the last active diagram, then an
// artery's form. With insist, that last fallback needs exactly one artery; for example, with three
// arteries and no window it returns null with insist, and the first artery's form without it.
TDiagramForm *TKORVAMainMDI::CurrentArteryWindow(bool insist) const
{
    if (TDiagramForm *form = TDiagramWindows::formOf(m_mdiArea->currentSubWindow()))
        return form;
    if (m_activeDiagram)
        return m_activeDiagram;
    const auto &arteries = m_network.arteries();
    if (arteries.empty() || (insist && arteries.size() != 1))
        return nullptr;
    return m_windows->formOf(arteries.front().get());
}

IntersectionLink *TKORVAMainMDI::CurrentIntersection() const
{
    const TDiagramForm *form = m_activeDiagram;
    // There is an intersection only when the active diagram's selection is an intersection and not
    // an annotation or anything else.
    if (!form || form->artery().SelectionState != SSIntersection)
        return nullptr;
    return form->selectedIntersection();
}

void TKORVAMainMDI::NotifyStructureChanged()
{
    m_windows->syncWithNetwork();
    if (TDiagramOutlineDlg *outline = FindOutline(*this))
        outline->NotifyStructureChanged();
    // The network view and the GPS window list the arteries too; they
    // follow here once they exist.
    RefreshCommandState();
    // A merge brings the logs of the file it read.
    emit tripLogsChanged();
}

void TKORVAMainMDI::SetStatusText(const QString &text)
{
    m_statusPanels->SetStatusText(text);
}

void TKORVAMainMDI::applyDesktopBars()
{
    m_toolBar->setVisible(m_prefs.Desktop.ShowToolbar);
    statusBar()->setVisible(m_prefs.Desktop.ShowStatusBar);
    RefreshCommandState();
}

void TKORVAMainMDI::setTimingPlanCount(int count)
{
    m_timingPlanCount = count;
    RefreshCommandState();
}

void TKORVAMainMDI::clearUtdfData()
{
    m_utdf.ClearUtdfData();
    // The plan count is zeroed together with the data; callers refresh the commands afterwards.
    m_timingPlanCount = 0;
}

void TKORVAMainMDI::readClipboard()
{
    // The four answers are cached so that each snapshot does not query the clipboard. Null mime
    // data gives false for all four.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    m_clipText = data && data->hasText();
    m_clipDiagram = data && data->hasFormat(QLatin1String(DiagramMimeType));
    m_clipTemplate = data && data->hasFormat(QLatin1String(TemplateMimeType));
    m_clipIntersection =
        data && data->hasFormat(QLatin1String(IntersectionMimeType));
}

// Hints on the status bar's panel 1, and only while hints are shown.
bool TKORVAMainMDI::event(QEvent *event)
{
    // Status tips are consumed even while hints are off, so they never reach QMainWindow's own
    // status bar handling.
    if (event->type() == QEvent::StatusTip) {
        if (m_prefs.Desktop.ShowHints)
            SetStatusText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TKORVAMainMDI::eventFilter(QObject *watched, QEvent *event)
{
    // Tooltips of the filtered toolbar buttons are swallowed while hints are off.
    if (event->type() == QEvent::ToolTip && !m_prefs.Desktop.ShowHints)
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TKORVAMainMDI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_startupFile.isEmpty())
        return;
    // Opened once the window is on the screen, so its windows can be placed.
    const QString file = std::exchange(m_startupFile, QString());
    // A zero-delay timer runs the open once control returns to the event loop.
    QTimer::singleShot(0, this, [this, file] { m_fileCommands->OpenFile(file); });
}

void TKORVAMainMDI::closeEvent(QCloseEvent *event)
{
    // The document's close check may refuse, in which case the window stays open.
    if (!CanCloseDocument()) {
        event->ignore();
        return;
    }
    // The GPS status form is closed and the placement is saved and synced before the document is
    // cleared.
    m_gpsCommands->closeStatusForm();
    SaveWindowPlacement(this, *m_store, kPlacementName);
    m_store->sync();
    clearDocument();
    resetDocumentFileName();
    event->accept();
}

} // namespace korva
