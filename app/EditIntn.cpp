/*
 * Runs the intersection editor dialog and the command that opens it. The dialog builds five tabs
 * over a working copy of one intersection, while TEditIntnFields loads the widgets from the copy
 * and commits entries into it. OK, Apply, Next and Previous all go through checkAndApply, which
 * commits pending entries and runs the checks before applying the copy to the document.
 * TEditIntnCommand opens the dialog modally, restores the tab shown last and moves the diagram
 * window's selection as Next and Previous step to neighbours.
 */
#include "EditIntn.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "EditIntnPages.h"
#include "MainMDI.h"
#include "WindowObserver.h"
#include "edit/UndoList.h"
#include "model/HelpTopics.h"
#include "views/DriveRuleWidgets.h"
#include "views/HelpPages.h"
#include "views/WindowPlacement.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korva {

namespace {

// This is the settings key for the dialog's window placement. It is restored in the constructor
// and saved in done().
const QString kPlacementName = QStringLiteral("EditIntersection");

// Adds a captioned button with the given role and a Latin-1 object name.
QPushButton *AddButton(QDialogButtonBox *box, const char *name, const QString &caption,
                       QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = box->addButton(caption, role);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// The order of the initializers matters. m_fields binds to *m_copy, and m_tripLogs needs
// *m_fields, so the copy must exist first. Fields and trip logs are QObject children of the
// dialog, while the copy is owned by the unique_ptr.
TEditIntersectionDlg::TEditIntersectionDlg(const TEditIntersectionContext &context,
                                           IntersectionLink &intersection, TSettingsStore &store,
                                           QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_store(store)
    , m_copy(std::make_unique<TIntersectionWorkingCopy>(context.Network, intersection,
                                                        context.Prefs, context.Prompter))
    , m_fields(new TEditIntnFields(*m_copy, this))
    , m_tripLogs(new TEditIntnTripLogs(*m_fields, store, this))
{
    setObjectName(QStringLiteral("TEditIntersectionDlg"));
    setWindowTitle(QStringLiteral("Edit Intersection"));
    SetHelpPage(this, help::page::IntersectionEditor);

    // All five page builders share this one context.
    const TEditIntnPageContext page {*m_fields, m_context, this, *m_tripLogs};
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // The order of the tabs fixes the page indexes 0 to 4 used by currentPage, setCurrentPage and
    // TEditCheck::Page.
    m_pages->addTab(BuildNamePage(page), QStringLiteral("&Name, etc."));
    m_pages->addTab(BuildTimingsPage(page), QStringLiteral("&Timings"));
    m_pages->addTab(BuildBandsPage(page), QStringLiteral("&Green Bands"));
    m_pages->addTab(BuildLanesPage(page), QStringLiteral("&Lanes"));
    m_pages->addTab(BuildVolumesPage(page), QStringLiteral("&Volumes"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buildButtons());

    // Filling happens only after every page has bound its widgets, so each of them shows the
    // copy's values.
    m_fields->fill();
    ApplyDriveRule(this, context.Prefs.Layout.DriveRule);
    RestoreWindowPlacement(this, m_store, kPlacementName);
}

TEditIntersectionDlg::~TEditIntersectionDlg() = default;

QWidget *TEditIntersectionDlg::buildButtons()
{
    auto *box = new QDialogButtonBox(this);
    m_ok = AddButton(box, "OKBtn", QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    AddButton(box, "CancelBtn", QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *apply =
        AddButton(box, "ApplyBtn", QStringLiteral("Apply"), QDialogButtonBox::ApplyRole);
    QPushButton *previous =
        AddButton(box, "GetNextIntLeft", QStringLiteral("Previous"), QDialogButtonBox::ActionRole);
    QPushButton *next =
        AddButton(box, "GetNextIntRight", QStringLiteral("Next"), QDialogButtonBox::ActionRole);
    QPushButton *help =
        AddButton(box, "HelpBtn", QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    previous->setToolTip(QStringLiteral("Accept Changes and Go to Previous Intersection"));
    next->setToolTip(QStringLiteral("Accept Changes and Go to Next Intersection"));
    previous->setStatusTip(previous->toolTip());
    next->setStatusTip(next->toolTip());
    // As the default button, OK is pressed by Enter.
    m_ok->setDefault(true);
    // OK closes only after its checks: the box's accepted() is left unconnected.
    connect(m_ok, &QPushButton::clicked, this, &TEditIntersectionDlg::OKExecute);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(apply, &QPushButton::clicked, this, &TEditIntersectionDlg::ApplyExecute);
    // Next passes direction 0 and Previous passes 1.
    connect(next, &QPushButton::clicked, this, [this] { NeighbourExecute(0); });
    connect(previous, &QPushButton::clicked, this, [this] { NeighbourExecute(1); });
    connect(help, &QPushButton::clicked, this,
            [] { ShowHelpPage(help::page::IntersectionEditor); });
    return box;
}

int TEditIntersectionDlg::currentPage() const
{
    return m_pages->currentIndex();
}

// An out-of-range page, such as -1, is ignored and the current tab stays.
void TEditIntersectionDlg::setCurrentPage(int page)
{
    if (page >= 0 && page < m_pages->count())
        m_pages->setCurrentIndex(page);
}

// Typed entries are committed first so the checks see them. A failed check refills the widgets
// from the copy and jumps to the failing page. The wait cursor appears only when busy is set, that
// is for Apply. The trip logs are invalidated after each apply.
bool TEditIntersectionDlg::checkAndApply(TCheckSuffix suffix, bool busy)
{
    m_fields->commitPending();
    if (const auto failed = RunIntersectionChecks(*m_copy, suffix, m_context.Prompter)) {
        m_fields->fill();
        showCheck(*failed);
        return false;
    }
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyIntersectionEdit(m_context, *m_copy);
    m_tripLogs->invalidate();
    if (busy)
        QApplication::restoreOverrideCursor();
    if (m_applied)
        m_applied();
    return true;
}

void TEditIntersectionDlg::showCheck(const TEditCheck &check)
{
    // widgetOf returns null for an unregistered field, and then only the page is shown.
    m_pages->setCurrentIndex(static_cast<int>(check.Page));
    if (QWidget *field = m_fields->widgetOf(check.Focus))
        field->setFocus(Qt::OtherFocusReason);
}

void TEditIntersectionDlg::OKExecute()
{
    // An entry being typed is committed as the focus leaves it.
    m_ok->setFocus(Qt::OtherFocusReason);
    if (checkAndApply(TCheckSuffix::Exit, false))
        accept();
}

// Apply leaves the dialog open, then refills the widgets from the copy after applying.
void TEditIntersectionDlg::ApplyExecute()
{
    if (checkAndApply(TCheckSuffix::Apply, true))
        m_fields->fill();
}

// The neighbour is looked up before anything is applied. With no neighbour in that direction
// nothing is checked or applied. After a successful apply the copy is reloaded with the neighbour,
// with repaints held off while the pages refill.
void TEditIntersectionDlg::NeighbourExecute(int direction)
{
    IntersectionLink *neighbour = NextIntersection(m_copy->stored(), direction);
    if (!neighbour || !checkAndApply(TCheckSuffix::Exit, false))
        return;
    setUpdatesEnabled(false);
    m_copy->reload(*neighbour);
    m_fields->fill();
    setUpdatesEnabled(true);
    if (m_neighbour)
        m_neighbour(*neighbour);
}

// Every way of closing passes through done(), so the placement is saved for OK, Cancel and Esc
// alike.
void TEditIntersectionDlg::done(int result)
{
    SaveWindowPlacement(this, m_store, kPlacementName);
    QDialog::done(result);
}

// The command is parented to the main window, so it lives as long as that window.
TEditIntnCommand::TEditIntnCommand(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    main.commands().setHandler(TCommand::ViewIntersectionParameters,
                               [this] { ViewIntersectionParametersExecute(); });
    connect(&main.diagramWindows(), &TDiagramWindows::editIntersectionRequested, this,
            [this](TDiagramForm *form) {
                // A request from a form that has no intersection to edit is ignored.
                if (IntersectionLink *x = form->intersectionToEdit())
                    edit(*form, *x);
            });
}

void TEditIntnCommand::ViewIntersectionParametersExecute()
{
    TDiagramForm *form = m_main.activeDiagram();
    IntersectionLink *x = m_main.CurrentIntersection();
    // Both an active diagram and a current intersection are required; otherwise nothing opens.
    if (form && x)
        edit(*form, *x);
}

// The dialog is modal and lives on the stack. The QPointer drops selection updates if the diagram
// window closes while the dialog is open. The tab shown last is kept for the next edit, and
// command state is refreshed after each apply and again on close.
void TEditIntnCommand::edit(TDiagramForm &form, IntersectionLink &intersection)
{
    const TEditIntersectionContext context {m_main.document(), m_main.preferences(),
                                            m_main.prompter(), &m_main.undoList(),
                                            &m_main.windowObserver()};
    TEditIntersectionDlg dialog(context, intersection, m_main.settings(), &m_main);
    dialog.setCurrentPage(m_lastPage);
    QPointer<TDiagramForm> window(&form);
    dialog.setNeighbourHandler([window](IntersectionLink &x) {
        if (window)
            window->SelectIntersection(&x);
    });
    dialog.setAppliedHandler([this] { m_main.RefreshCommandState(); });
    dialog.exec();
    m_lastPage = dialog.currentPage();
    m_main.RefreshCommandState();
}

} // namespace korva
