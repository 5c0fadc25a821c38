#pragma once

// KorvaWin's main window: a multiple-document frame whose children are the
// diagram windows of the open document. It holds the one document, the
// preferences and the settings store; the commands live in one object per
// command group.

#include "model/Network.h"
#include "model/Preferences.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

namespace korva {

class TClipboardCommands;
class TDiagramForm;
class TDiagramWindows;
class TEditCommands;
class TFileCommands;
class TFileDialogs;
class TPrompter;
class TSettingsStore;
class TUndoList;
class TViewCommands;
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
    TFileCommands &fileCommands() { return *m_fileCommands; }
    TEditCommands &editCommands() { return *m_editCommands; }
    TClipboardCommands &clipboardCommands() { return *m_clipboardCommands; }
    // The document's undo history; it also records the changes to take back.
    TUndoList &undoList() { return *m_undo; }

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
    void RefreshCommandState();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();

    std::unique_ptr<TSettingsStore> m_store;
    TPreferences m_prefs;
    TNetwork m_network;
    QString m_fileName;
    QString m_captionBase;
    QString m_startupFile;

    QMdiArea *m_mdiArea = nullptr;
    TDiagramWindows *m_windows = nullptr;
    QPointer<TDiagramForm> m_activeDiagram;
    TFileCommands *m_fileCommands = nullptr;
    TEditCommands *m_editCommands = nullptr;
    TClipboardCommands *m_clipboardCommands = nullptr;
    TViewCommands *m_viewCommands = nullptr;

    std::unique_ptr<TPrompter> m_messagePrompter;
    TPrompter *m_prompter = nullptr;
    std::unique_ptr<TFileDialogs> m_qtFileDialogs;
    TFileDialogs *m_fileDialogs = nullptr;

    std::unique_ptr<TWindowObserver> m_observer;
    std::unique_ptr<TUndoList> m_undo;
};

} // namespace korva
