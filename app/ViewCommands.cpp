#include "ViewCommands.h"

#include "Diagram.h"
#include "DiagramWindows.h"
#include "MainMDI.h"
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

    ViewOptions = new QAction(QStringLiteral("&Preferences..."), this);
    ViewOptions->setObjectName(QStringLiteral("ViewOptions"));
    connect(ViewOptions, &QAction::triggered, this, &TViewCommands::ViewOptionsExecute);
}

void TViewCommands::addTo(QMenuBar *menuBar, QToolBar *toolBar)
{
    QMenu *view = menuBar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("ViewMenu"));
    view->addAction(ViewOptions);

    toolBar->addSeparator();
    toolBar->addWidget(ScaleBox);
}

void TViewCommands::refreshState(bool net)
{
    ScaleBox->setEnabled(net);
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
