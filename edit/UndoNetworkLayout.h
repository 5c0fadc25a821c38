#pragma once

// "Network Layout": the network-view position of every intersection. Also
// held inside the entries of a deleted intersection and of a link.

#include "UndoOperation.h"

#include <utility>
#include <vector>

namespace korva {

class TUndoNetworkLayout : public TUndoOperation
{
public:
    explicit TUndoNetworkLayout(const TNetwork &network);
    bool Undo(TUndoContext &context) override;
    std::string Caption() const override { return "Network Layout"; }

private:
    std::vector<std::pair<float, float>> m_positions;
};

} // namespace korva
