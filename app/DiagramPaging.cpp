// Paging through an artery wider than its window's diagram.

#include "Diagram.h"
#include "DiagramSurface.h"
#include "views/DiagramStyle.h"

namespace korva {

// Page starts are worked out on the first call and again only after the artery's layout changed. A
// recomputation that reports a change repaints. Every other paging call starts here, so counts and
// the current page follow the latest layout.
void TDiagramForm::RecomputePageStarts()
{
    if (m_pagesKnown && !m_artery.LayoutChanged)
        return;
    m_pagesKnown = true;
    if (korva::RecomputePageStarts(m_artery, m_pages, m_prefs,
                                   m_surface->geometry().TimeLocationSpacing, TextWidthInches))
        Repaint();
}

int TDiagramForm::PageCount()
{
    RecomputePageStarts();
    return korva::PageCount(m_pages);
}

int TDiagramForm::CurrentPage()
{
    RecomputePageStarts();
    return korva::CurrentPage(m_pages, m_artery);
}

void TDiagramForm::GotoPage(int page, bool undoable)
{
    RecomputePageStarts();
    // With undoable false no recorder is passed and the page change is not recorded. When GotoPage
    // refuses, nothing is repainted.
    if (!korva::GotoPage(m_network, m_artery, m_pages, page, undoable ? m_recorder : nullptr))
        return;
    Repaint();
    emit modified();
}

void TDiagramForm::FirstPage()
{
    GotoPage(0, true);
}

void TDiagramForm::PreviousPage()
{
    const int page = CurrentPage();
    // Previous stops at page 0, and next stops at the last page, PageCount() - 1.
    if (page > 0)
        GotoPage(page - 1, true);
}

void TDiagramForm::NextPage()
{
    const int page = CurrentPage();
    if (page + 1 < PageCount())
        GotoPage(page + 1, true);
}

void TDiagramForm::LastPage()
{
    GotoPage(PageCount() - 1, true);
}

} // namespace korva
