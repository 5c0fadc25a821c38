#pragma once

// KorvaCopy's window: two diagram files, the list of parameters to copy
// from the first into the second, and the buttons that do it.

#include "files/DgmTransfer.h"
#include "model/Preferences.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace korva {

class TSettingsStore;

class TTransferDgmForm : public QDialog
{
    Q_OBJECT
public:
    // Reads the preferences KorvaWin stored; the store is never written.
    explicit TTransferDgmForm(const TSettingsStore &settings, QWidget *parent = nullptr);
    ~TTransferDgmForm() override;

    // Questions and messages go here (the message boxes unless replaced).
    void setPrompter(TPrompter *prompter);

    const TPreferences &prefs() const { return m_prefs; }
    // The checked items, by their position in the list.
    TParameterSelection selection() const;
    // Where the open dialog of a file box starts.
    QString browseStart(QLineEdit *box) const;

    QLineEdit *FromFile = nullptr;
    QLineEdit *ToFile = nullptr;
    QListWidget *SelectedParametersCheckListBox = nullptr;
    QPushButton *FromBrowseBtn = nullptr;
    QPushButton *ToBrowseBtn = nullptr;
    QPushButton *CheckAllBtn = nullptr;
    QPushButton *ClearAllBtn = nullptr;
    QPushButton *DoTransferBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

private:
    void buildWindow();
    QLineEdit *fileBox();
    void FileExit(QLineEdit *box);
    void BrowseClick(QLineEdit *box, const QString &label);
    void SelectedParametersClickCheck(QListWidgetItem *item);
    void CheckAll(bool checked);
    void DoTransferBtnClick();
    void UpdateTransferBtn();

    TPreferences m_prefs;
    QString m_recentFile; // KorvaWin's most recently used file
    std::unique_ptr<TPrompter> m_messagePrompter;
    TPrompter *m_prompter = nullptr;
    bool m_settingGroup = false;
};

} // namespace korva
