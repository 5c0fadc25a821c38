#pragma once

// KorvaWin's main window: a multiple-document frame whose children are the
// diagram windows of the open document. It holds the one document, the
// preferences and the settings store; the commands live in one object per
// command group.

#include "CommandState.h"
#include "files/UtdfExchange.h"
#include "model/Network.h"
#include "model/Preferences.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace korva {

class TCommandActions;
class TClipboardCommands;
class TDiagramForm;
class TDiagramPopup;
class TDiagramWindows;
class TEditCommands;
class TFileCommands;
class TFileDialogs;
class TGPSCommands;
class THelpCommands;
class TOptimizeCommands;
class TPrompter;
class TSettingsStore;
class TStatusPanels;
class TTripLogRecorder;
class TUndoList;
class TUtdfCommands;
class TViewCommands;
class TWindowCommands;
class TWindowObserver;

// The name of a document that was never saved.
inline constexpr const char *UntitledDocumentName = "NoName.Dgm";

class TKORVAMainMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit TKORVAMainMDI(std::unique_ptr<TSettingsStore> store, QWidget *parent = nullptr);
    ~TKORVAMainMDI() override;

    TNetwork &document() { return m_network; }
    TPreferences &preferences() { return m_prefs; }
    TSettingsStore &settings() { return *m_store; }
    TDiagramWindows &diagramWindows() { return *m_windows; }
    QMdiArea *mdiArea() const { return m_mdiArea; }
    TCommandActions &commands() { return *m_commands; }
    TFileCommands &fileCommands() { return *m_fileCommands; }
    TEditCommands &editCommands() { return *m_editCommands; }
    TViewCommands &viewCommands() { return *m_viewCommands; }
    TDiagramPopup &diagramPopup() { return *m_popup; }
    TStatusPanels &statusPanels() { return *m_statusPanels; }
    TWindowObserver &windowObserver() { return *m_observer; }
    QToolBar *toolBar() const { return m_toolBar; }
    THelpCommands &helpCommands() { return *m_helpCommands; }
    TClipboardCommands &clipboardCommands() { return *m_clipboardCommands; }
    TOptimizeCommands &optimizeCommands() { return *m_optimizeCommands; }
    // The GPS receiver, tracking and trip-log recording.
    TGPSCommands &gpsCommands() { return *m_gpsCommands; }
    // The document's undo history; it also records the changes to take back.
    TUndoList &undoList() { return *m_undo; }
    // Records, downloads and deletes the document's trip logs.
    TTripLogRecorder &tripLogRecorder() { return *m_tripLogRecorder; }
    // The UTDF nodes and timing plans the document was imported from.
    TUtdfExchange &utdfExchange() { return m_utdf; }
    TUtdfCommands &utdfCommands() { return *m_utdfCommands; }

    // Questions and messages go through the prompter: message boxes unless
    // another was set (nullptr restores the message boxes).
    TPrompter &prompter();
    void setPrompter(TPrompter *prompter);
    TFileDialogs &fileDialogs();
    void setFileDialogs(TFileDialogs *dialogs);

    // A file to open once the window shows (the command line's).
    void setStartupFile(const QString &path) { m_startupFile = path; }

    // Full path of the document, or UntitledDocumentName.
    QString documentFileName() const { return m_fileName; }
    // Also shows the name in the caption.
    void setDocumentFileName(const QString &path);
    // Back to UntitledDocumentName, with the caption base alone.
    void resetDocumentFileName();
    QString captionBase() const { return m_captionBase; }

    // No artery, or one without intersections, and no trip logs.
    bool isDocumentEmpty() const;
    // Asks to save a changed document; false keeps it open.
    bool CanCloseDocument();
    // The document read elsewhere replaces the open one, with new windows.
    void replaceDocument(TNetwork &&incoming);
    // Empties the document and closes its windows.
    void clearDocument();

    // The diagram window activated last.
    TDiagramForm *activeDiagram() const;
    // Placement, zoom and the active diagram into the records, before writing.
    void refreshDocumentFromWindows();

    void ActiveWindowChanged(QMdiSubWindow *window);
    // Enables and checks every command for what is open and selected now.
    void RefreshCommandState();
    // The active diagram window's intersection was selected or deselected.
    void SetIntersectionSelected(bool selected);
    // What the commands' state is computed from.
    TCommandSnapshot commandSnapshot() const;

    // The window of the artery the commands act on (see the .cpp); with
    // insist, none unless it is clear which.
    TDiagramForm *CurrentArteryWindow(bool insist) const;
    // The selected intersection of the active diagram window, or null.
    IntersectionLink *CurrentIntersection() const;
    // Arteries or intersections came, went or moved: one window per artery,
    // and the windows that list them follow.
    void NotifyStructureChanged();
    // Panel 1 of the status bar.
    void SetStatusText(const QString &text);
    // Tool bar, status bar and hints as the desktop preferences say.
    void applyDesktopBars();
    // UTDF timing plans loaded with the document.
    void setTimingPlanCount(int count);

signals:
    // The document's trip logs changed (came, went, or one of them changed).
    void tripLogsChanged();
    // A log joined the list; with show it is brought into view.
    void tripLogListed(int index, bool show);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    void buildToolBar();
    void connectWindows();
    void readClipboard();
    // Forgets the UTDF nodes and plans of the document that goes.
    void clearUtdfData();

    std::unique_ptr<TSettingsStore> m_store;
    TPreferences m_prefs;
    TNetwork m_network;
    TUtdfExchange m_utdf;
    QString m_fileName;
    QString m_captionBase;
    QString m_startupFile;

    QMdiArea *m_mdiArea = nullptr;
    TDiagramWindows *m_windows = nullptr;
    QPointer<TDiagramForm> m_activeDiagram;
    TCommandActions *m_commands = nullptr;
    TFileCommands *m_fileCommands = nullptr;
    TEditCommands *m_editCommands = nullptr;
    TClipboardCommands *m_clipboardCommands = nullptr;
    TOptimizeCommands *m_optimizeCommands = nullptr;
    TUtdfCommands *m_utdfCommands = nullptr;
    TViewCommands *m_viewCommands = nullptr;
    TWindowCommands *m_windowCommands = nullptr;
    TDiagramPopup *m_popup = nullptr;
    TStatusPanels *m_statusPanels = nullptr;
    QToolBar *m_toolBar = nullptr;
    bool m_commandsBuilt = false;
    int m_timingPlanCount = 0;
    // What the clipboard holds, read when it changes.
    bool m_clipText = false;
    bool m_clipDiagram = false;
    bool m_clipTemplate = false;
    bool m_clipIntersection = false;
    THelpCommands *m_helpCommands = nullptr;
    TGPSCommands *m_gpsCommands = nullptr;

    std::unique_ptr<TPrompter> m_messagePrompter;
    TPrompter *m_prompter = nullptr;
    std::unique_ptr<TFileDialogs> m_qtFileDialogs;
    TFileDialogs *m_fileDialogs = nullptr;

    std::unique_ptr<TWindowObserver> m_observer;
    std::unique_ptr<TUndoList> m_undo;
    std::unique_ptr<TTripLogRecorder> m_tripLogRecorder;
};

} // namespace korva
