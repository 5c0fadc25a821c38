#pragma once

// The UTDF commands of the File menu: the UTDF files dialog, and the
// "Select Timing Plan" submenu with one item per timing plan that every
// node of the imported UTDF data has.

#include <QList>
#include <QObject>

class QAction;
class QMenu;

namespace korva {

class TKORVAMainMDI;

class TUtdfCommands : public QObject
{
    Q_OBJECT
public:
    explicit TUtdfCommands(TKORVAMainMDI &main);

    void FileUTDFTransferExecute();
    // Shows the common timing plan at that place of the list.
    void FileTimingPlanExecute(int index);

    // The submenu lists the exchange's common plans (with none it stays as it
    // was) and the main window learns how many there are.
    void CommonTimingPlansChanged();
    QMenu *timingPlanMenu() const;
    // TimingPlan11, then its clones.
    QList<QAction *> timingPlanItems() const;

private:
    void followFirstItem();

    TKORVAMainMDI &m_main;
    QList<QAction *> m_clones;
};

} // namespace korva
