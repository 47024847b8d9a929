// CSelRect: a rectangle in window pixels, the frame of a page object or the rubber band of a
// zoom or selection tool.
#pragma once

#include "contour/model/win.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

class CSelRect
{
public:
    CSelRect() = default;
    /// Built from a rectangle and a type; the owner is 0.
    CSelRect(const CRect& aRect, int aType) : m_rect(aRect), m_type(aType) {}

    void SetRect(int aLeft, int aTop, int aRight, int aBottom) { m_rect.SetRect(aLeft, aTop, aRight, aBottom); }
    void SetRight(int r) { m_rect.right = r; }
    void SetBottom(int b) { m_rect.bottom = b; }
    const CRect& GetRect() const { return m_rect; }
    /// Right - left, negative when dragged leftwards.
    int Width() const { return m_rect.right - m_rect.left; }
    int Height() const { return m_rect.bottom - m_rect.top; }
    int GetType() const { return m_type; }
    void SetType(int t) { m_type = t; }
    int GetOwner() const { return m_owner; }
    void SetOwner(int o) { m_owner = o; }
    void Assign(const CSelRect& aOther) { *this = aOther; }

    /// A black line loop of width 1.1 through the four corners in the plot's normalised view
    /// (OpenGL; defined in contour_gl).
    void Draw(const CWin& aWin) const;

private:
    CRect m_rect;
    int   m_type = 1;
    int   m_owner = 0;  ///< id of the object the rectangle belongs to
};

} // namespace ContourSpace
