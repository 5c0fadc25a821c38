#pragma once

// The arterial outline as a window of the main window: opened by "&Outline
// View...", kept in step with the document, and passing its requests (view,
// edit, copy, paste, help) on to the main window's windows and commands.

namespace korva {

class TDiagramOutlineDlg;
class TKORVAMainMDI;

// The outline window, or null when it is not open.
TDiagramOutlineDlg *FindOutline(const TKORVAMainMDI &main);
// Opens the outline, or brings it to the front.
TDiagramOutlineDlg *ShowOutline(TKORVAMainMDI &main);

} // namespace korva
