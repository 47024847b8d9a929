/*
 * Decides which point-menu commands a table row offers, working from the curve's active flags
 * alone and changing nothing.
 */
#include "app/core/curvepoints.h"

std::optional<EPointMenu> PointMenuOf(int aCommand, int aFirstCommand)
{
    const int offset = aCommand - aFirstCommand;
    // SwitchDown has to stay the last enumerator, being the upper bound here.
    if (offset < 0 || offset > static_cast<int>(EPointMenu::SwitchDown))
        return std::nullopt;
    return static_cast<EPointMenu>(offset);
}

bool IsFlagActive(const CDWordArray& aFlags, int aPoint)
{
    return aPoint >= 0 && aPoint < aFlags.GetSize() && aFlags[aPoint] != 0;
}

bool KeepsTwoActive(const CDWordArray& aFlags, int aPoint)
{
    // An inactive point passes however few are active, since losing it lowers no count.
    return !(CountActiveFlags(aFlags) <= 2 && IsFlagActive(aFlags, aPoint));
}

bool IsPointMenuOffered(EPointMenu aCommand, int aRow, int aCount, const CDWordArray& aFlags)
{
    const int  p = aRow - 1;
    const bool pointRow = aRow >= 2 && p < aCount;
    switch (aCommand)
    {
    case EPointMenu::Add:
        return true;
    case EPointMenu::Insert:
    case EPointMenu::Delete:
    case EPointMenu::Switch:
        return pointRow;
    case EPointMenu::DeleteInactive:
        return pointRow && aCount - CountActiveFlags(aFlags) >= 2 && !IsFlagActive(aFlags, p);
    case EPointMenu::SwitchDown:
    {
        if (aCount <= 1 || p < 0 || p >= aCount)
            return false;
        int activeAfter = 0;
        // Counts the flags as they would be after inverting p and everything below: 1,1,1 with p =
        // 1 becomes 1,0,0, so one stays active and the command is refused.
        for (int i = 0; i < aCount; ++i)
            activeAfter += (i >= p ? !IsFlagActive(aFlags, i) : IsFlagActive(aFlags, i)) ? 1 : 0;
        return activeAfter > 1;
    }
    }
    return false;
}
