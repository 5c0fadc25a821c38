// Replaced by the parameter dialogs when they land.

#include "IntersectionParameterDialogs.h"

namespace korva {

bool ExecLaneGroupParameters(QWidget *, const TEditIntersectionContext &,
                             TIntersectionWorkingCopy &, int, int)
{
    return false;
}

bool ExecMovementParameters(QWidget *, const TEditIntersectionContext &, TIntersectionWorkingCopy &,
                            int, int)
{
    return false;
}

} // namespace korva
