#pragma once

// The artery dialog as KorvaWin opens it: "&Diagram/Arterial..." (F6), a
// double-click on a diagram outside any intersection, and the outline's
// "Edit" of an artery; then the windows follow what it changed.

#include <QObject>

namespace korva {

class TDiagramForm;
class TKORVAMainMDI;

class TArteryEditCommand : public QObject
{
    Q_OBJECT
public:
    explicit TArteryEditCommand(TKORVAMainMDI &main);

    // The dialog on the window's artery, modal.
    void EditDiagram(TDiagramForm *form);

private:
    TKORVAMainMDI &m_main;
};

} // namespace korva
