/*
 * Chooses the diagram window artery commands act on: the active one, else the first artery's
 * window, which insist allows only for a single artery.
 */
#include "CurrentArtery.h"

#include "DiagramWindows.h"
#include "MainMDI.h"

namespace korva {

TDiagramForm *CurrentArteryForm(TKORVAMainMDI &main, bool insist)
{
    if (TDiagramForm *active = main.activeDiagram())
        return active;
    const auto &arteries = main.document().arteries();
    if (arteries.empty() || (insist && arteries.size() != 1))
        return nullptr;
    return main.diagramWindows().formOf(arteries.front().get());
}

} // namespace korva
