/*
 * Connects the View and page commands to the main window and owns the zoom combo box. The box only
 * mirrors the active diagram: a choice goes to that form's ApplyZoomIndex, and showZoomOf sets the
 * box back from the form's zoomIndex. The toolbar, status bar and hints toggles flip a desktop
 * preference, save the preferences and apply the bars again.
 */
#include "ViewCommands.h"

#include "CommandActions.h"
#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "NetworkDlg.h"
#include "OutLnDlgCommands.h"
#include "Options.h"
#include "model/Enums.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QStatusBar>
#include <QToolBar>
#include <cctype>

namespace korva {

int ZoomFromIndex(int index)
{
    if (index <= 0 || index >= ZoomCount)
        return 0;
    int percent = 0;
    // Only leading digits count. A text such as "150%" gives 150, because the first non-digit ends
    // the loop.
    for (char c : ZoomText(index)) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        percent = percent * 10 + (c - '0');
    }
    return percent;
}

TViewCommands::TViewCommands(TKORVAMainMDI &main)
    : QObject(&main)
    , m_main(main)
{
    ScaleBox = new QComboBox;
    ScaleBox->setObjectName(QStringLiteral("ScaleBox"));
    ScaleBox->setToolTip(QStringLiteral("Zoom"));
    for (int index = 0; index < ZoomCount; ++index) {
        const std::string_view text = ZoomText(index);
        ScaleBox->addItem(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    }
    // The box stays empty until a window reports its zoom through showZoomOf.
    ScaleBox->setCurrentIndex(-1);
    // activated fires only on the user's choice, not on setCurrentIndex, so showZoomOf never loops
    // back into ApplyZoomIndex.
    connect(ScaleBox, &QComboBox::activated, this, &TViewCommands::ScaleBoxChange);

    TCommandActions &commands = main.commands();
    commands.setHandler(TCommand::ViewZoomIn, [this] { StepZoom(1); });
    commands.setHandler(TCommand::ViewZoomOut, [this] { StepZoom(-1); });
    commands.setHandler(TCommand::ViewOptions, [this] { ViewOptionsExecute(); });
    commands.setHandler(TCommand::ViewToolbar, [this] { ViewToolbarExecute(); });
    commands.setHandler(TCommand::ViewStatusBar, [this] { ViewStatusBarExecute(); });
    commands.setHandler(TCommand::ViewHints, [this] { ViewHintsExecute(); });
    commands.setHandler(TCommand::EditPreviousPageAction, [this] { EditPreviousPageExecute(); });
    commands.setHandler(TCommand::EditNextPageAction, [this] { EditNextPageExecute(); });
    commands.setHandler(TCommand::ViewNetworkParameters,
                        [this] { ViewNetworkParametersExecute(); });
    commands.setHandler(TCommand::ViewOutline, [this] { ShowOutline(m_main); });
}

void TViewCommands::showZoomOf(const TDiagramForm *form)
{
    ScaleBox->setCurrentIndex(form ? form->zoomIndex() : -1);
}

void TViewCommands::ScaleBoxChange(int index)
{
    if (TDiagramForm *form = m_main.activeDiagram())
        form->ApplyZoomIndex(index);
}

void TViewCommands::StepZoom(int direction)
{
    TDiagramForm *form = m_main.activeDiagram();
    if (!form)
        return;
    form->StepZoom(direction);
    // The form takes the step itself, so the box is set from the form afterwards.
    showZoomOf(form);
}

void TViewCommands::ViewNetworkParametersExecute()
{
    RunNetworkDialog(m_main);
}

void TViewCommands::ViewOptionsExecute()
{
    TOptionsDlg dialog(m_main.preferences(), m_main.settings(), &m_main);
    // Applied preferences can change how diagrams are drawn, so every open diagram is repainted.
    // The hook ignores which preferences changed.
    dialog.setApplyHook([this](const TPreferencesApplied &) {
        for (TDiagramForm *form : m_main.diagramWindows().forms())
            form->Repaint();
    });
    dialog.exec();
}

void TViewCommands::ViewToolbarExecute()
{
    toggleDesktop(&TDesktopSettings::ShowToolbar);
}

void TViewCommands::ViewStatusBarExecute()
{
    toggleDesktop(&TDesktopSettings::ShowStatusBar);
}

void TViewCommands::ViewHintsExecute()
{
    toggleDesktop(&TDesktopSettings::ShowHints);
}

// The bars follow the desktop preferences, which are kept for next time.
void TViewCommands::toggleDesktop(bool TDesktopSettings::*shown)
{
    TDesktopSettings &desktop = m_main.preferences().Desktop;
    // The toggle goes through a member pointer, so one routine serves the toolbar, the status bar
    // and hints.
    desktop.*shown = !(desktop.*shown);
    m_main.settings().savePreferences(m_main.preferences());
    m_main.applyDesktopBars();
}

void TViewCommands::EditPreviousPageExecute()
{
    StepPage(-1);
}

void TViewCommands::EditNextPageExecute()
{
    StepPage(1);
}

void TViewCommands::StepPage(int direction)
{
    TDiagramForm *form = m_main.activeDiagram();
    if (!form)
        return;
    form->GotoPage(form->CurrentPage() + direction, true);
    // RefreshCommandState runs after the move so the commands are updated for the new page.
    m_main.RefreshCommandState();
}

} // namespace korva
