#pragma once

// The document's one linear undo history: the newest entry is taken back
// first, and taking back discards it. It also decides whether the document
// counts as saved afterwards.

#include "UndoOperation.h"
#include "model/UndoRecorder.h"

#include <deque>
#include <memory>
#include <string>

namespace korva {

class TUndoList : public TUndoRecorder
{
public:
    static constexpr std::size_t MaxEntries = 64;

    explicit TUndoList(TUndoContext context);

    // Takes the entry over. The oldest entry goes when the list is full.
    void Add(std::unique_ptr<TUndoOperation> entry);
    // Takes back the newest entry, if any, and sets the saved flags.
    void UndoLast();
    void Clear();
    void SetBottomSaved(bool saved) { m_bottomSaved = saved; }
    bool BottomSaved() const { return m_bottomSaved; }

    // Builds the entry for a change about to happen in the live network.
    void record(TUndoKind kind, TUndoTarget target) override;

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const TUndoOperation *newest() const { return empty() ? nullptr : m_entries.back().get(); }
    // "&Undo " followed by the newest entry's caption.
    std::string CommandText() const;

    TUndoContext &context() { return m_context; }

private:
    void refreshCommand();

    TUndoContext m_context;
    std::deque<std::unique_ptr<TUndoOperation>> m_entries;
    bool m_bottomSaved = false;
};

} // namespace korva
