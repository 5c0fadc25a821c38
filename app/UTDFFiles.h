#pragma once

// The UTDF files dialog: the names of the five UTDF tables (the layout box
// may name one combined UTDF file instead), the range of volume counts to
// average, and the import. The names and check boxes are kept in the
// settings as "UTDFFileNames".

#include "files/UtdfFileNames.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QVBoxLayout;

namespace korva {

class TKORVAMainMDI;

// The name with the table word it holds for the box of ownWord (in its file
// name, any case) replaced, at the same place, by otherWord; empty when the
// file name holds no ownWord.
QString AutoSetUTDFFileName(const QString &name, const QString &ownWord, const QString &otherWord);

class TUTDFFilesDlg : public QDialog
{
    Q_OBJECT
public:
    TUTDFFilesDlg(TKORVAMainMDI &main, QWidget *parent = nullptr);

    // The names and check boxes as they would be stored.
    TUtdfFileNames fileNames() const;

    // The boxes in reading order (timing, phasing, lanes, layout, volume).
    QLineEdit *fileBox(int kind) const { return m_files[static_cast<std::size_t>(kind)]; }
    QPushButton *browseButton(int kind) const { return m_browse[static_cast<std::size_t>(kind)]; }

    void FilesOpenBtnClick();
    void FileBtnClick(int kind);

    void done(int result) override;

private:
    void buildFileBox(int kind, QGridLayout *grid, int row);
    void buildRangeBox(QVBoxLayout *layout);
    void FileChange(int kind);
    void FileExit(int kind);
    void showRange(double from, double to);

    TKORVAMainMDI &m_main;
    QCheckBox *m_autoSet = nullptr;
    std::array<QLineEdit *, 5> m_files {};
    std::array<QLabel *, 5> m_labels {};
    std::array<QPushButton *, 5> m_browse {};
    QDateEdit *m_fromDate = nullptr;
    QTimeEdit *m_fromTime = nullptr;
    QDateEdit *m_toDate = nullptr;
    QTimeEdit *m_toTime = nullptr;
    QCheckBox *m_stiffenGrid = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    bool m_settingNames = false;
};

} // namespace korva
