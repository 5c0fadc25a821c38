#pragma once

// A listener for the progress of optimisation commands in tests: records
// every step and answers stop at a chosen one.

#include "edit/OptimizeCommands.h"

#include <vector>

namespace korva::test {

class TScriptedProgress : public TOptimizeProgress
{
public:
    // Stops at that step (1-based); 0 never stops.
    explicit TScriptedProgress(int stopAt = 0)
        : m_stopAt(stopAt)
    { }

    bool Step(double done) override
    {
        Steps.push_back(done);
        return m_stopAt > 0 && static_cast<int>(Steps.size()) >= m_stopAt;
    }

    std::vector<double> Steps; // the shares told, in order

private:
    int m_stopAt;
};

} // namespace korva::test
