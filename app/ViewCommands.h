#pragma once

// The View menu and the zoom box of the tool bar.

#include <QObject>

class QAction;
class QComboBox;
class QMenuBar;
class QToolBar;

namespace korva {

class TDiagramForm;
class TKORVAMainMDI;

class TViewCommands : public QObject
{
    Q_OBJECT
public:
    explicit TViewCommands(TKORVAMainMDI &main);

    void addTo(QMenuBar *menuBar, QToolBar *toolBar);
    void refreshState(bool net);

    // The zoom box shows the window's zoom: "To Fit", its percentage, or
    // nothing when the list has no item for it (or there is no window).
    void showZoomOf(const TDiagramForm *form);

    void ViewOptionsExecute();
    void ViewNetworkParametersExecute();

    QComboBox *ScaleBox = nullptr;
    QAction *ViewOptions = nullptr;
    QAction *ViewNetworkParameters = nullptr;
    // One step along the zoom list for the active diagram window.
    QAction *ViewZoomIn = nullptr;
    QAction *ViewZoomOut = nullptr;

private:
    void ScaleBoxChange(int index);
    void StepZoom(int direction);

    TKORVAMainMDI &m_main;
};

} // namespace korva
