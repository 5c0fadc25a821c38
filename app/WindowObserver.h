#pragma once

// KorvaWin's windows following changes made to the document below them:
// repaint, fit or lay out again, captions, one window per artery, and the
// undo command.

#include "edit/DocumentObserver.h"

namespace korva {

class TKORVAMainMDI;

class TWindowObserver : public TDocumentObserver
{
public:
    explicit TWindowObserver(TKORVAMainMDI &main)
        : m_main(main)
    { }

    void ArteryChanged(TDiagramArterial &artery, bool relayout) override;
    void ArteryRenamed(TDiagramArterial &artery) override;
    void NotifyStructureChanged() override;
    void OutlineEntryChanged(TDiagramArterial &artery, IntersectionLink *intersection) override;
    bool OutlineActive() const override;
    void ActivateOutline() override;
    void UndoCommandChanged(const std::string &caption, bool enabled) override;
    void NotifyTripLogChanged(int index, bool forget) override;
    void TripLogListChanged() override;
    void TripLogListed(int index, bool show) override;
    void TripLogLineChanged(int index) override;

private:
    TKORVAMainMDI &m_main;
};

} // namespace korva
