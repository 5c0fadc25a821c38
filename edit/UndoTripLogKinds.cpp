// The entries about one trip log, named by its index in the collection.

#include "UndoKinds.h"

namespace korva {

namespace {

// An entry about the log at an index, which must still exist when it is
// taken back.
class TUndoTripLogOperation : public TUndoOperation
{
public:
    explicit TUndoTripLogOperation(int index)
        : m_index(index)
    { }

    // The log is looked up by index at undo time. A missing log returns false, which makes
    // UndoLast mark the document modified.
    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        TTripLog *found = context.Network.TripLogs.item(m_index);
        if (found)
            restore(context, *found);
        return found != nullptr;
    }

protected:
    virtual void restore(TUndoContext &context, TTripLog &log) = 0;

    int m_index;
};

class TUndoDeleteTripLog : public TUndoOperation
{
public:
    // Owns the removed log until Undo moves it back, so a second Undo finds m_log empty and
    // returns false.
    TUndoDeleteTripLog(int index, std::unique_ptr<TTripLog> log)
        : m_index(index)
        , m_log(std::move(log))
    { }

    bool Undo(TUndoContext &context) override
    {
        TUndoOperation::Undo(context);
        if (!m_log)
            return false;
        // A negative index is clamped to 0 before the cast, so it cannot become a huge size_t.
        context.Network.TripLogs.insert(static_cast<std::size_t>(std::max(m_index, 0)),
                                        std::move(m_log));
        context.Network.Modified = true;
        context.Observer->NotifyTripLogChanged(m_index, false);
        context.Observer->TripLogListChanged();
        return true;
    }
    std::string Caption() const override { return "Delete Trip Log"; }

private:
    int m_index;
    std::unique_ptr<TTripLog> m_log; // owned until it is put back
};

class TUndoFilterTripLog : public TUndoTripLogOperation
{
public:
    TUndoFilterTripLog(const TTripLog &log, int index)
        : TUndoTripLogOperation(index)
        , m_points(log.Points)
    { }
    std::string Caption() const override { return "Filter Trip Log"; }

private:
    void restore(TUndoContext &context, TTripLog &log) override
    {
        // An empty stored list counts as nothing to restore: the log keeps its current points, the
        // document flags are untouched and Undo still returns true.
        if (m_points.empty())
            return;
        log.Points = m_points;
        context.Network.Modified = true;
        context.Observer->NotifyTripLogChanged(m_index, true);
    }

    std::vector<TTripLogPoint> m_points;
};

class TUndoRenameTripLog : public TUndoTripLogOperation
{
public:
    TUndoRenameTripLog(const TTripLog &log, int index)
        : TUndoTripLogOperation(index)
        , m_name(log.Header.Name)
    { }
    std::string Caption() const override { return "Trip Log Rename"; }

private:
    void restore(TUndoContext &context, TTripLog &log) override
    {
        // The stored name is cut to NameLength characters before it is written back.
        log.Header.Name = m_name.substr(0, TTripLogHeader::NameLength);
        context.Network.Modified = true;
        context.Observer->TripLogListChanged();
    }

    std::string m_name;
};

class TUndoChangeTripLog : public TUndoTripLogOperation
{
public:
    TUndoChangeTripLog(const TTripLog &log, int index)
        : TUndoTripLogOperation(index)
        , m_header(log.Header)
    { }
    std::string Caption() const override { return "Trip Log Change"; }

private:
    void restore(TUndoContext &context, TTripLog &log) override
    {
        // The whole header is replaced, so this undoes a rename along with any other header field.
        log.Header = m_header;
        context.Network.Modified = true;
        context.Observer->TripLogListChanged();
        context.Observer->NotifyTripLogChanged(m_index, false);
    }

    TTripLogHeader m_header; // the stored header, name included
};

} // namespace

std::unique_ptr<TUndoOperation> MakeTripLogUndo(const TUndoContext &context, TUndoKind kind,
                                                TUndoTarget &target)
{
    // A deleted log is no longer in the collection, so its entry takes ownership of the log passed
    // in target.RemovedLog; without one, no entry is built.
    const int index = target.Which;
    if (kind == TUndoKind::DeleteTripLog)
        return target.RemovedLog
            ? std::make_unique<TUndoDeleteTripLog>(index, std::move(target.RemovedLog))
            : nullptr;
    // Every other kind copies from the log still at the index; when there is none, the null result
    // is ignored by Add.
    const TTripLog *log = context.Network.TripLogs.item(index);
    if (!log)
        return nullptr;
    switch (kind) {
    case TUndoKind::FilterTripLog:
        return std::make_unique<TUndoFilterTripLog>(*log, index);
    case TUndoKind::RenameTripLog:
        return std::make_unique<TUndoRenameTripLog>(*log, index);
    case TUndoKind::ChangeTripLog:
        return std::make_unique<TUndoChangeTripLog>(*log, index);
    default:
        return nullptr;
    }
}

} // namespace korva
