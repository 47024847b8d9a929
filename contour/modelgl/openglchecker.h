// COpenGLChecker: the registry of the display lists that one plot creates.
#pragma once

#include <vector>

namespace ContourSpace
{

/// Records every range of display-list ids it hands out, so that a range is deleted from
/// OpenGL at most once and only when it came from here. Use while the plot's context is
/// current. Destroying the registry deletes no lists.
class COpenGLChecker
{
public:
    /// Reserves aCount consecutive ids, opens the first for compiling and records the range;
    /// the caller compiles it and closes it with glEndList. 0 when OpenGL gives no ids (a
    /// count below 1, out of memory): nothing is opened or recorded.
    unsigned NewList(int aCount);
    /// Forgets the range starting at aFirst and deletes aCount lists from there. A range the
    /// registry does not hold: the framework's invalid-argument exception, nothing deleted.
    void DeleteList(unsigned aFirst, int aCount);
    /// Position of the range starting at aFirst, -1 when none.
    int IndexOf(unsigned aFirst) const;
    int GetCount() const { return static_cast<int>(m_ranges.size()); }

private:
    struct Range
    {
        unsigned first;
        int      count;
    };
    std::vector<Range> m_ranges;  ///< in creation order
};

} // namespace ContourSpace
