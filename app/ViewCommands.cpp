#include "ViewCommands.h"

#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
#include "NetworkDlg.h"
#include "Options.h"
#include "model/Enums.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace korva {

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
    ScaleBox->setCurrentIndex(-1);
    connect(ScaleBox, &QComboBox::activated, this, &TViewCommands::ScaleBoxChange);

    // Ctrl+= is Ctrl+Plus without Shift on most keyboards.
    ViewZoomIn = new QAction(QStringLiteral("Zoom &In"), this);
    ViewZoomIn->setObjectName(QStringLiteral("ViewZoomIn"));
    ViewZoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(ViewZoomIn, &QAction::triggered, this, [this] { StepZoom(1); });
    ViewZoomOut = new QAction(QStringLiteral("Zoom &Out"), this);
    ViewZoomOut->setObjectName(QStringLiteral("ViewZoomOut"));
    ViewZoomOut->setShortcuts(QKeySequence::ZoomOut);
    connect(ViewZoomOut, &QAction::triggered, this, [this] { StepZoom(-1); });

    ViewOptions = new QAction(QStringLiteral("&Preferences..."), this);
    ViewOptions->setObjectName(QStringLiteral("ViewOptions"));
    connect(ViewOptions, &QAction::triggered, this, &TViewCommands::ViewOptionsExecute);

    ViewNetworkParameters = new QAction(QStringLiteral("&Network..."), this);
    ViewNetworkParameters->setObjectName(QStringLiteral("ViewNetworkParameters"));
    ViewNetworkParameters->setShortcut(QKeySequence(Qt::Key_F5));
    connect(ViewNetworkParameters, &QAction::triggered, this,
            &TViewCommands::ViewNetworkParametersExecute);
}

void TViewCommands::addTo(QMenuBar *menuBar, QToolBar *toolBar)
{
    QMenu *view = menuBar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    view->addAction(ViewZoomIn);
    view->addAction(ViewZoomOut);
    view->addSeparator();
    view->addAction(ViewNetworkParameters);
    view->addAction(ViewOptions);

    toolBar->addSeparator();
    toolBar->addWidget(ScaleBox);
}

void TViewCommands::refreshState(bool net)
{
    ScaleBox->setEnabled(net);
    ViewZoomIn->setEnabled(net);
    ViewZoomOut->setEnabled(net);
    ViewNetworkParameters->setEnabled(net);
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
    showZoomOf(form);
}

void TViewCommands::ViewNetworkParametersExecute()
{
    RunNetworkDialog(m_main);
}

void TViewCommands::ViewOptionsExecute()
{
    TOptionsDlg dialog(m_main.preferences(), m_main.settings(), &m_main);
    dialog.setApplyHook([this](const TPreferencesApplied &) {
        for (TDiagramForm *form : m_main.diagramWindows().forms())
            form->Repaint();
    });
    dialog.exec();
}

} // namespace korva
