#pragma once

// The intersection editor: every stored parameter of one intersection on
// five pages, edited on a working copy that reaches the document only
// through OK, "Apply", "Next" or "Previous" (after the checks).

#include "edit/EditIntersection.h"
#include "edit/IntersectionChecks.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;

namespace korva {

class TDiagramForm;
class TEditIntnFields;
class TEditIntnTripLogs;
class TKORVAMainMDI;
class TSettingsStore;

class TEditIntersectionDlg : public QDialog
{
    Q_OBJECT
public:
    TEditIntersectionDlg(const TEditIntersectionContext &context, IntersectionLink &intersection,
                         TSettingsStore &store, QWidget *parent = nullptr);
    ~TEditIntersectionDlg() override;

    TIntersectionWorkingCopy &copy() { return *m_copy; }
    TEditIntnFields &fields() { return *m_fields; }
    TEditIntnTripLogs &tripLogs() { return *m_tripLogs; }
    int currentPage() const;
    void setCurrentPage(int page);

    // Told when "Next" or "Previous" moved to a neighbour, and after each
    // apply.
    void setNeighbourHandler(std::function<void(IntersectionLink &)> handler)
    {
        m_neighbour = std::move(handler);
    }
    void setAppliedHandler(std::function<void()> handler) { m_applied = std::move(handler); }

    // The buttons' work: OK, "Apply", "Next" (direction 0), "Previous" (1).
    void OKExecute();
    void ApplyExecute();
    void NeighbourExecute(int direction);

    void done(int result) override;

private:
    // Checks, then applies; false when a check was answered No (its page and
    // field are then shown).
    bool checkAndApply(TCheckSuffix suffix, bool busy);
    void showCheck(const TEditCheck &check);
    QWidget *buildButtons();

    TEditIntersectionContext m_context;
    TSettingsStore &m_store;
    std::unique_ptr<TIntersectionWorkingCopy> m_copy;
    TEditIntnFields *m_fields = nullptr;
    TEditIntnTripLogs *m_tripLogs = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_ok = nullptr;
    std::function<void(IntersectionLink &)> m_neighbour;
    std::function<void()> m_applied;
};

// F7, the diagram window's double-click and the outline open the editor for
// the intersection selected (or double-clicked); the page shown last is
// shown again while the program runs.
class TEditIntnCommand : public QObject
{
    Q_OBJECT
public:
    explicit TEditIntnCommand(TKORVAMainMDI &main);

    void ViewIntersectionParametersExecute();

private:
    void edit(TDiagramForm &form, IntersectionLink &intersection);

    TKORVAMainMDI &m_main;
    int m_lastPage = 0;
};

} // namespace korva
