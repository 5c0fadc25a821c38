#pragma once

// The View menu, the zoom box of the tool bar, and paging through the
// active diagram.

#include <QObject>

class QAction;
class QComboBox;
class QToolBar;

namespace korva {

struct TDesktopSettings;
class TDiagramForm;
class TKORVAMainMDI;

// The percentage of a zoom box item: its text's leading digits; 0 ("to
// fit") for the first item and for an index out of range.
int ZoomFromIndex(int index);

class TViewCommands : public QObject
{
    Q_OBJECT
public:
    explicit TViewCommands(TKORVAMainMDI &main);

    // The zoom box shows the window's zoom: "To Fit", its percentage, or
    // nothing when the list has no item for it (or there is no window).
    void showZoomOf(const TDiagramForm *form);

    void ViewOptionsExecute();
    void ViewToolbarExecute();
    void ViewStatusBarExecute();
    void ViewHintsExecute();
    void EditPreviousPageExecute();
    void EditNextPageExecute();
    void ViewNetworkParametersExecute();

    QComboBox *ScaleBox = nullptr;

private:
    void ScaleBoxChange(int index);
    void StepZoom(int direction);
    void StepPage(int direction);
    void toggleDesktop(bool TDesktopSettings::*shown);

    TKORVAMainMDI &m_main;
};

} // namespace korva
