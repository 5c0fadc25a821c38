/*
 * Holds the trip log list and its buttons, and a popup menu whose commands act on the list's
 * commandIndices. Edits go through the document functions, the trip log recorder and the undo
 * list, and each edit ends with afterEdit, which refreshes the main window's command state. The
 * list is refreshed on the main window's tripLogsChanged signal. The page's event filter lets the
 * popup's keys work while the list has the focus. StartLogging, DownloadTrips and EndDownload are
 * callables checked before each call. m_progress holds the one download progress dialog while it
 * is open.
 */
#include "TripLogsPage.h"

#include "MainMDI.h"
#include "TripLogExportDlg.h"
#include "TripLogList.h"
#include "TripLogMime.h"
#include "TripLogPropertiesDlg.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "gps/TripLogRecorder.h"
#include "model/HelpTopics.h"
#include "model/Text1252.h"
#include "views/HelpPages.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva {

namespace {

QAction *NewAction(QObject *owner, const QString &name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(name);
    return action;
}

QToolButton *ButtonFor(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

TTripLogsPage::TTripLogsPage(TKORVAMainMDI &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("TripLogsPage"));
    SetHelpTopic(this, help::GpsTripLogs);
    m_list = new TTripLogList(main.document(), main.preferences().Colors, this);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { popupMenu()->popup(m_list->viewport()->mapToGlobal(at)); });
    connect(m_list, &TTripLogList::visibleChosen, this, [this](int index, bool visible) {
        SetTripLogsVisible(m_main.document(), {index},
                           visible ? TVisibleEdit::Check : TVisibleEdit::Uncheck,
                           m_main.windowObserver());
        afterEdit();
    });
    connect(m_list, &TTripLogList::nameEdited, this, [this](int index, const QString &name) {
        // The list is refreshed after the rename, so the row's text is rewritten from the name as
        // stored in code page 1252.
        RenameTripLog(m_main.document(), index, Utf8ToCp1252(name.toStdString()),
                      &m_main.undoList(), m_main.windowObserver());
        m_list->refresh();
        afterEdit();
    });
    connect(&main, &TKORVAMainMDI::tripLogsChanged, m_list, &TTripLogList::refresh);
    // Only a log that is being shown is scrolled to; hiding one leaves the view where it is.
    connect(&main, &TKORVAMainMDI::tripLogListed, m_list, [this](int index, bool show) {
        if (show)
            m_list->scrollToLog(index);
    });

    StartLoggingAction = NewAction(this, QStringLiteral("StartLoggingAction"),
                                   QStringLiteral("Start &Logging Trips"));
    DownLoadLogsAction =
        NewAction(this, QStringLiteral("DownLoadLogsAction"), QStringLiteral("&Download Trips"));
    StartLoggingAction->setEnabled(false);
    DownLoadLogsAction->setEnabled(false);
    connect(StartLoggingAction, &QAction::triggered, this, [this] {
        // An empty callable makes the action do nothing.
        if (StartLogging)
            StartLogging();
    });
    connect(DownLoadLogsAction, &QAction::triggered, this, &TTripLogsPage::downloadTripsExecute);
    buildPopup();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFor(StartLoggingAction, this));
    buttons->addWidget(ButtonFor(DownLoadLogsAction, this));
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
}

TTripLogsPage::~TTripLogsPage()
{
    delete m_progress;
}

QAction *TTripLogsPage::addCommand(const QString &name, const QString &caption, const QString &key,
                                   void (TTripLogsPage::*execute)())
{
    QAction *action = NewAction(this, name, caption);
    // An empty key leaves the action without a shortcut.
    if (!key.isEmpty())
        action->setShortcut(QKeySequence(key));
    connect(action, &QAction::triggered, this, execute);
    m_popup->addAction(action);
    return action;
}

void TTripLogsPage::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("TripListPopup"));
    // EditEditName has no key; the list's own EditKeyPressed trigger starts editing a name.
    m_rename = addCommand(QStringLiteral("EditEditName"), QStringLiteral("&Rename Trip"), {},
                          &TTripLogsPage::EditEditNameExecute);
    m_typeMenu = m_popup->addMenu(QStringLiteral("Trip Log T&ype"));
    for (int type = 0; type < TripLogTypeCount; ++type) {
        // The leading ampersand makes each type's first letter its mnemonic.
        QAction *action =
            m_typeMenu->addAction(QLatin1Char('&') + QString::fromUtf8(TripLogTypeText(type)));
        action->setCheckable(true);
        // type is captured by value, so each action sets its own type.
        connect(action, &QAction::triggered, this, [this, type] { SetTypeExecute(type); });
        m_typeActions.push_back(action);
    }
    m_properties =
        NewAction(this, QStringLiteral("EditTripProperties"), QStringLiteral("&Properties..."));
    // Both the main Return key and the keypad Enter open the properties with Alt.
    m_properties->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)});
    connect(m_properties, &QAction::triggered, this, [this] { EditTripPropertiesExecute(); });
    m_popup->addAction(m_properties);
    m_export =
        addCommand(QStringLiteral("ExportTripLogFileAction"), QStringLiteral("&Export Trip Log..."),
                   {}, &TTripLogsPage::ExportTripLogFileActionExecute);
    m_popup->addSeparator();
    m_checkAll = addCommand(QStringLiteral("EditCheckAll"), QStringLiteral("&Check All"), {},
                            &TTripLogsPage::EditCheckAllExecute);
    m_uncheckAll = addCommand(QStringLiteral("EditUncheckAll"), QStringLiteral("&Uncheck All"), {},
                              &TTripLogsPage::EditUncheckAllExecute);
    m_toggleAll = addCommand(QStringLiteral("ToggleAllAction"), QStringLiteral("&Toggle All"),
                             QStringLiteral("Ctrl+A"), &TTripLogsPage::ToggleAllActionExecute);
    m_popup->addSeparator();
    m_cut = addCommand(QStringLiteral("EditCutAction"), QStringLiteral("Cut"),
                       QStringLiteral("Ctrl+X"), &TTripLogsPage::EditCutActionExecute);
    m_copy = addCommand(QStringLiteral("EditCopyAction"), QStringLiteral("&Copy"),
                        QStringLiteral("Ctrl+C"), &TTripLogsPage::EditCopyActionExecute);
    m_paste = addCommand(QStringLiteral("EditPasteAction"), QStringLiteral("&Paste"),
                         QStringLiteral("Ctrl+V"), &TTripLogsPage::EditPasteActionExecute);
    m_delete = addCommand(QStringLiteral("EditDelete1"), QStringLiteral("&Delete"),
                          QStringLiteral("Del"), &TTripLogsPage::EditDelete1Execute);
    m_clear = addCommand(QStringLiteral("EditClearAction"), QStringLiteral("Delete &All Trips"), {},
                         &TTripLogsPage::EditClearActionExecute);
    m_popup->addSeparator();
    m_popup->addAction(StartLoggingAction);
    m_popup->addAction(DownLoadLogsAction);
    connect(m_popup, &QMenu::aboutToShow, this, &TTripLogsPage::preparePopup);
    // Only these actions have keys that the event filter matches while the list has the focus.
    m_keyed = {m_properties, m_toggleAll, m_cut, m_copy, m_paste, m_delete};
    m_list->installEventFilter(this);
}

// The popup's keys belong to the list while it has the focus, ahead of the
// main window's commands on the same keys.
bool TTripLogsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting ShortcutOverride makes Qt deliver the key to the list as a KeyPress rather than
    // firing the main window's shortcut for it; the KeyPress then triggers the action.
    const bool overriding = event->type() == QEvent::ShortcutOverride;
    if (watched != m_list || (!overriding && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QKeySequence pressed(key->keyCombination());
    for (QAction *action : m_keyed) {
        // While a name is being edited, the keys are left to the editor, so Ctrl+C or Del act on
        // the text.
        if (!action->shortcuts().contains(pressed) || m_list->editing())
            continue;
        if (overriding) {
            event->accept();
            return true;
        }
        // Brings the enabled states up to date as opening the menu would, so a key works exactly
        // when its menu entry does.
        preparePopup();
        if (action->isEnabled())
            action->trigger();
        // A matched key is used up even when its action is disabled, so it does not reach the main
        // window.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QMenu *TTripLogsPage::popupMenu()
{
    preparePopup();
    return m_popup;
}

void TTripLogsPage::preparePopup()
{
    // The commands for all logs need at least one row; the commands for one log need a focused row
    // with a log.
    const bool rows = m_list->topLevelItemCount() > 0;
    const bool focused = m_list->focusedIndex() >= 0;
    for (QAction *action : {m_checkAll, m_uncheckAll, m_toggleAll, m_clear})
        action->setEnabled(rows);
    for (QAction *action : {m_rename, m_cut, m_copy, m_properties, m_export, m_delete})
        action->setEnabled(focused);
    m_typeMenu->setEnabled(focused);
    // No type is ticked when the logs differ or there are none, because an empty optional equals
    // no type.
    const std::optional<int> common =
        CommonTripLogType(m_main.document(), m_list->commandIndices());
    for (int type = 0; type < TripLogTypeCount; ++type)
        m_typeActions[static_cast<std::size_t>(type)]->setChecked(common == type);
    // Paste is offered only when the clipboard holds the trip log format.
    m_paste->setEnabled(OffersTripLogs(QGuiApplication::clipboard()->mimeData()));
}

void TTripLogsPage::afterEdit()
{
    m_main.RefreshCommandState();
}

void TTripLogsPage::EditEditNameExecute()
{
    if (QTreeWidgetItem *item = m_list->currentItem())
        m_list->editItem(item, ColName);
}

void TTripLogsPage::SetTypeExecute(int type)
{
    SetTripLogsType(m_main.document(), m_list->commandIndices(), type, m_main.windowObserver());
    afterEdit();
}

TTripLogPropertiesDlg *TTripLogsPage::EditTripPropertiesExecute()
{
    // With no focused log the index is -1 and no dialog opens.
    TTripLog *log = m_main.document().TripLogs.item(m_list->focusedIndex());
    if (!log)
        return nullptr;
    auto *dialog = new TTripLogPropertiesDlg(log->Header, m_main.preferences().Colors, this);
    // The dialog is not modal and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The log is found again at each Apply: the list may have changed meanwhile.
    connect(dialog, &TTripLogPropertiesDlg::applied, this, [this, log](const TTripLogHeader &h) {
        const auto index = m_main.document().TripLogs.indexOf(log);
        // If the log has left the document since the dialog opened, Apply does nothing.
        if (!index)
            return;
        ApplyTripLogProperties(m_main.document(), static_cast<int>(*index), h, &m_main.undoList(),
                               m_main.windowObserver());
        afterEdit();
    });
    dialog->open();
    return dialog;
}

void TTripLogsPage::ExportTripLogFileActionExecute()
{
    ExportTripLogs(m_main, m_list->commandIndices());
}

void TTripLogsPage::setLogsVisible(TVisibleEdit edit)
{
    TNetwork &network = m_main.document();
    // The visibility commands start from the selected rows; unlike the other commands, they do not
    // fall back to the focused one.
    SetTripLogsVisible(network, CheckCommandLogs(network, m_list->selectedIndices()), edit,
                       m_main.windowObserver());
    afterEdit();
}

void TTripLogsPage::EditCheckAllExecute()
{
    setLogsVisible(TVisibleEdit::Check);
}

void TTripLogsPage::EditUncheckAllExecute()
{
    setLogsVisible(TVisibleEdit::Uncheck);
}

void TTripLogsPage::ToggleAllActionExecute()
{
    setLogsVisible(TVisibleEdit::Toggle);
}

void TTripLogsPage::EditCopyActionExecute()
{
    std::vector<const TTripLog *> logs;
    for (int index : m_list->commandIndices())
        logs.push_back(m_main.document().TripLogs.item(index));
    if (logs.empty())
        return;
    // The clipboard takes ownership of the released QMimeData.
    QGuiApplication::clipboard()->setMimeData(TripLogMimeData(logs, QLocale::system()).release());
}

void TTripLogsPage::EditCutActionExecute()
{
    // The logs are copied before they are deleted; with no logs to act on, both steps do nothing.
    EditCopyActionExecute();
    EditDelete1Execute();
}

void TTripLogsPage::EditPasteActionExecute()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // -1 for a damaged block and 0 for nothing pasted both leave the command state as it is.
    if (OffersTripLogs(data) && PasteTripLogMime(*data, m_main.tripLogRecorder()) > 0)
        afterEdit();
}

void TTripLogsPage::EditDelete1Execute()
{
    // Stops the menu's Delete from removing logs while a name is being edited.
    if (m_list->editing())
        return;
    const std::vector<int> indices = m_list->commandIndices();
    if (!indices.empty()
        && m_main.tripLogRecorder().DeleteTripLogs(indices, &m_main.undoList()) > 0)
        afterEdit();
}

void TTripLogsPage::EditClearActionExecute()
{
    // No undo list is passed here, unlike DeleteTripLogs, and the document is marked modified
    // directly.
    m_main.tripLogRecorder().DeleteAllTripLogs();
    m_main.document().Modified = true;
    afterEdit();
}

void TTripLogsPage::downloadTripsExecute()
{
    // An empty status, or no callable at all, means no progress dialog is shown.
    const QString status = DownloadTrips ? DownloadTrips() : QString();
    if (!status.isEmpty())
        ShowDownloadProgress(status);
}

void TTripLogsPage::ShowDownloadProgress(const QString &text)
{
    // Only one progress dialog is shown at a time; a second request while one is open is dropped.
    if (m_progress)
        return;
    // A range of 0 to 0 shows a busy indicator until SetDownloadProgress gives a maximum.
    m_progress = new QProgressDialog(text, QStringLiteral("Cancel"), 0, 0, this);
    m_progress->setObjectName(QStringLiteral("DownloadProgress"));
    m_progress->setWindowTitle(QStringLiteral("Download Trips"));
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    // A minimum duration of 0 shows the dialog at once rather than after a delay.
    m_progress->setMinimumDuration(0);
    connect(m_progress, &QProgressDialog::canceled, this, [this] {
        // Cancel ends the download first, then closes the dialog through the same path as a normal
        // end.
        if (EndDownload)
            EndDownload();
        CloseDownloadProgress();
    });
    m_progress->show();
}

QProgressDialog *TTripLogsPage::downloadProgress() const
{
    return m_progress;
}

void TTripLogsPage::SetDownloadProgress(const QString &text, int value, int maximum)
{
    if (!m_progress)
        return;
    m_progress->setLabelText(text);
    // The maximum is set before the value, so the value is measured against the new range.
    m_progress->setMaximum(maximum);
    m_progress->setValue(value);
}

void TTripLogsPage::CloseDownloadProgress()
{
    if (!m_progress)
        return;
    // Closing tells of a cancel too: the download has ended already.
    disconnect(m_progress, &QProgressDialog::canceled, this, nullptr);
    m_progress->close();
}

} // namespace korva
