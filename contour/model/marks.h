// Marks: page objects of the plot pinned to a node or an element edge, and the plot's
// registry of them. Mesh parts list their marks by pointer (CMarks); only the registry owns
// them and tells which pointers are live marks.
#pragma once

#include "contour/model/win.h"

#include <memory>
#include <optional>
#include <vector>

namespace ContourSpace
{

/// The base of marks: what the mark drawing of the bodies asks of a mark.
class CBaseMark
{
public:
    virtual ~CBaseMark() = default;

    virtual bool IsVisible() const = 0;
    /// A fixed turn in degrees, counter-clockwise; none: a mark on an edge turns with the edge.
    virtual std::optional<double> GetOwnAngle() const { return std::nullopt; }
    /// Draws the mark about the origin of the current model-view matrix.
    virtual void Draw() = 0;
    virtual void SetViewport(const CWin& aWin) { m_win = aWin; }

protected:
    CWin m_win;  ///< the plot's viewport, for marks of a fixed pixel size
};

/// Owns the marks of one plot and keeps them on the plot's viewport.
class CMarkManager
{
public:
    CMarkManager() = default;
    CMarkManager(const CMarkManager&) = delete;
    CMarkManager& operator=(const CMarkManager&) = delete;
    virtual ~CMarkManager() = default;

    /// Copies the viewport and hands it to every mark, in order.
    virtual void SetViewport(const CWin& aWin);
    const CWin& GetViewport() const { return m_win; }

    /// Takes ownership; the mark gets the current viewport. Returns the mark.
    CBaseMark* AddMark(std::unique_ptr<CBaseMark> aMark);
    int        GetCount() const { return static_cast<int>(m_marks.size()); }
    /// The framework's invalid-argument exception for an index outside the array.
    CBaseMark* GetMark(int aIndex) const;
    /// The mark that a mesh part's mark list names, nullptr for a pointer this registry does
    /// not hold.
    CBaseMark* FindMark(const void* aMark) const;

private:
    CWin                                    m_win;
    std::vector<std::unique_ptr<CBaseMark>> m_marks;
};

} // namespace ContourSpace
