#pragma once

// Choosing the arteries that go to the printer or into the timings report.

#include <QDialog>
#include <QStringList>
#include <vector>

class QListWidget;

namespace korva {

class TDiagramArterial;
class TDiagramForm;
class TKORVAMainMDI;

// What the arteries are chosen for; the dialog's help follows it.
enum class TOutputPurpose { Printing, Report };

class TChooseDgmDlg : public QDialog
{
    Q_OBJECT
public:
    // One line per name, checked as given.
    TChooseDgmDlg(const QStringList &names, const std::vector<bool> &checked,
                  TOutputPurpose purpose, QWidget *parent = nullptr);

    std::vector<bool> checked() const;
    TOutputPurpose purpose() const { return m_purpose; }

private:
    void checkAll(bool on);

    QListWidget *m_list = nullptr;
    TOutputPurpose m_purpose;
};

// The arteries marked for output, in network order: every artery when the
// document has one or no window is given, else the window's artery; with
// more than one artery the user checks them in the dialog. False (nothing
// marked) for an empty document, a cancelled dialog or no artery checked.
bool ChooseArteriesForPrinting(TKORVAMainMDI &main, const TDiagramForm *window,
                               TOutputPurpose purpose, std::vector<TDiagramArterial *> &marked);

} // namespace korva
