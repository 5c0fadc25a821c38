#pragma once

// The "Trip Logs" page of the GPS tracking window: the list of the
// document's trip logs, its popup of edits, and the buttons that start
// logging and download trips. Starting, stopping and downloading belong to
// the GPS commands, which the page reaches through its hooks.

#include "edit/TripLogEdits.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QProgressDialog;

namespace korva {

class TKORVAMainMDI;
class TTripLogList;
class TTripLogPropertiesDlg;

class TTripLogsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TTripLogsPage(TKORVAMainMDI &main, QWidget *parent = nullptr);
    ~TTripLogsPage() override;

    TTripLogList *list() const { return m_list; }
    // The popup, enabled and checked for the rows as they are now.
    QMenu *popupMenu();

    void EditEditNameExecute();
    void SetTypeExecute(int type);
    TTripLogPropertiesDlg *EditTripPropertiesExecute();
    void ExportTripLogFileActionExecute();
    void EditCheckAllExecute();
    void EditUncheckAllExecute();
    void ToggleAllActionExecute();
    void EditCutActionExecute();
    void EditCopyActionExecute();
    void EditPasteActionExecute();
    void EditDelete1Execute();
    void EditClearActionExecute();

    // The GPS commands' side. The two actions stay disabled until those
    // commands enable them and set their captions.
    QAction *StartLoggingAction = nullptr;
    QAction *DownLoadLogsAction = nullptr;
    std::function<void()> StartLogging;
    // Starts a download; the status text to show, empty when none began.
    std::function<QString()> DownloadTrips;
    // Cancel of the download's progress.
    std::function<void()> EndDownload;

    // The download's progress dialog (one at a time), kept up to date by the
    // download and closed when it ends.
    void ShowDownloadProgress(const QString &text);
    void SetDownloadProgress(const QString &text, int value, int maximum);
    void CloseDownloadProgress();
    QProgressDialog *downloadProgress() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addCommand(const QString &name, const QString &caption, const QString &key,
                        void (TTripLogsPage::*execute)());
    void buildPopup();
    void preparePopup();
    void setLogsVisible(TVisibleEdit edit);
    void afterEdit();
    void downloadTripsExecute();

    TKORVAMainMDI &m_main;
    TTripLogList *m_list = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_typeMenu = nullptr;
    std::vector<QAction *> m_typeActions;
    std::vector<QAction *> m_keyed; // the commands with a key
    QAction *m_rename = nullptr;
    QAction *m_properties = nullptr;
    QAction *m_export = nullptr;
    QAction *m_checkAll = nullptr;
    QAction *m_uncheckAll = nullptr;
    QAction *m_toggleAll = nullptr;
    QAction *m_cut = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_clear = nullptr;
    QPointer<QProgressDialog> m_progress;
};

} // namespace korva
