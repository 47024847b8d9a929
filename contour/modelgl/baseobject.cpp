#include "contour/modelgl/baseobject.h"

#include "contour/modelgl/plothost.h"
#include "platform/archive.h"

#include <cmath>
#include <cstdint>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CBaseObject, CObject, "CBaseObject", 0xFFFF)

CWin CBaseObject::ZeroWin()
{
    CWin win;
    win.SetAspect(0.0);
    win.SetZoomX(0.0);
    win.SetZoomY(0.0);
    return win;
}

CBaseObject& CBaseObject::Copy(const CBaseObject& aOther)
{
    if (&aOther == this)
        return *this;
    m_id = aOther.m_id;
    m_selected = aOther.m_selected;
    m_visible = aOther.m_visible;
    m_win.Assign(aOther.m_win);
    m_printX = aOther.m_printX;
    m_printY = aOther.m_printY;
    m_manager = aOther.m_manager;
    return *this;
}

void CBaseObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_visible ? 1 : 0);
    }
    else
    {
        std::int32_t visible = 0;
        ar >> visible;
        m_visible = visible != 0;
    }
}

COpenGLChecker* CBaseObject::GetListRegistry() const
{
    return m_manager ? &m_manager->GetListRegistry() : nullptr;
}

int CBaseObject::ScaleX(int n) const
{
    return static_cast<int>(m_printX * n + 0.5);
}

int CBaseObject::ScaleY(int n) const
{
    return static_cast<int>(m_printY * n + 0.5);
}

int CBaseObject::ScaleXY(int n) const
{
    return static_cast<int>(std::sqrt(m_printX * m_printY) * n + 0.5);
}

CRect CBaseObject::ScaleRect(int aLeft, int aTop, int aRight, int aBottom) const
{
    return {ScaleX(aLeft), ScaleY(aTop), ScaleX(aRight), ScaleY(aBottom)};
}

} // namespace ContourSpace
