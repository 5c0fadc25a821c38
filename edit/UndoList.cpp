/*
 * Keeps the bounded undo history and whether its bottom matches the saved file. Add notes whether
 * the document was unmodified when the first entry arrived. UndoLast pops and runs the newest
 * entry, then derives Modified and AAPExported from that flag. Each change to the list sends the
 * observer the new command text and whether undo is enabled.
 */
#include "UndoList.h"

#include "UndoKinds.h"

namespace korva {

TUndoList::TUndoList(TUndoContext context)
    : m_context(context)
{
    // A shared do-nothing observer, so that refreshCommand can call through Observer without
    // checking for null.
    static TDocumentObserver nobody;
    if (!m_context.Observer)
        m_context.Observer = &nobody;
}

void TUndoList::Add(std::unique_ptr<TUndoOperation> entry)
{
    if (!entry)
        return;
    if (m_entries.empty()) {
        m_bottomSaved = !m_context.Network.Modified;
    } else if (m_entries.size() >= MaxEntries) {
        m_entries.pop_front();
        // Once the oldest entry is gone, the list can no longer reach the saved state, so emptying
        // it later must not count as saved.
        m_bottomSaved = false;
    }
    m_entries.push_back(std::move(entry));
    refreshCommand();
}

void TUndoList::UndoLast()
{
    if (!m_entries.empty()) {
        std::unique_ptr<TUndoOperation> entry = std::move(m_entries.back());
        m_entries.pop_back();
        const bool found = entry->Undo(m_context);
        entry.reset();
        TNetwork &network = m_context.Network;
        if (!found) {
            // Nothing was put back, so the document is not what was saved.
            network.Modified = true;
            network.AAPExported = false;
        } else if (m_entries.empty()) {
            // Only an emptied list can land back on the saved state, and only if the bottom was
            // saved when recording began.
            network.Modified = !m_bottomSaved;
            network.AAPExported = m_bottomSaved;
        } else if (!m_bottomSaved) {
            network.Modified = true;
            network.AAPExported = false;
        }
    }
    refreshCommand();
}

void TUndoList::Clear()
{
    m_entries.clear();
    refreshCommand();
}

void TUndoList::record(TUndoKind kind, TUndoTarget target)
{
    Add(MakeUndoEntry(m_context, kind, std::move(target)));
}

std::string TUndoList::CommandText() const
{
    return "&Undo " + (m_entries.empty() ? std::string() : m_entries.back()->Caption());
}

void TUndoList::refreshCommand()
{
    m_context.Observer->UndoCommandChanged(CommandText(), !m_entries.empty());
}

} // namespace korva
