#include "contour/plot/textwindow.h"

#include "contour/modelgl/glfont.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/plot/labelbox.h"
#include "contour/plot/pagefonts.h"
#include "graph2d/syscolor.h"
#include "ui/draw/dc.h"

#include <algorithm>

namespace ContourSpace
{

KX_IMPLEMENT_ABSTRACT(CTextLabel, CBaseObject)

namespace
{
CRowArray DeepCopy(const CRowArray& aRows)
{
    CRowArray copy;
    copy.reserve(aRows.size());
    for (const auto& row : aRows)
        copy.push_back(std::make_unique<tag_ROW>(*row));
    return copy;
}

bool HasInk(const CString& aText)
{
    return std::any_of(aText.str().begin(), aText.str().end(), [](wchar_t c) { return c != L' ' && c != L'\t'; });
}
} // namespace

CTextLabel::CTextLabel() : m_background(GetSysColor(COLOR_INFOBK)) {}

CTextLabel::CTextLabel(const CTextLabel& aOther) : CBaseObject(aOther)
{
    CopyFrom(aOther);
}

void CTextLabel::CopyFrom(const CTextLabel& aOther)
{
    if (&aOther == this)
        return;
    Copy(aOther);
    m_dragging = aOther.m_dragging;
    m_measured = aOther.m_measured;
    m_tabSize = aOther.m_tabSize;
    m_box = aOther.m_box;
    m_x = aOther.m_x;
    m_y = aOther.m_y;
    m_flags = aOther.m_flags;
    m_dragDx = aOther.m_dragDx;
    m_dragDy = aOther.m_dragDy;
    m_background = aOther.m_background;
    m_textColour = aOther.m_textColour;
    m_rows = DeepCopy(aOther.m_rows);
}

void CTextLabel::AddRow(const CString& aText, COLORREF aColour, const LOGFONT& aFont)
{
    m_rows.push_back(std::make_unique<tag_ROW>(tag_ROW{aColour, aText, aFont}));
    m_measured = false;
}

void CTextLabel::ClearRows()
{
    m_rows.clear();
}

void CTextLabel::SetRows(const CRowArray& aRows)
{
    m_rows = DeepCopy(aRows);
    m_measured = false;
}

void CTextLabel::GetRows(CRowArray& aRows) const
{
    aRows = DeepCopy(m_rows);
}

CString CTextLabel::GetDisplayText() const
{
    const tag_ROW* shown = nullptr;
    for (const auto& row : m_rows)
        if (HasInk(row->text))
        {
            shown = row.get();
            break;
        }
    if (!shown)
        for (auto it = m_rows.rbegin(); it != m_rows.rend() && !shown; ++it)
            if (!(*it)->text.IsEmpty())
                shown = it->get();
    if (!shown)
        return {};
    CString text = shown->text;
    text.Replace(CString(L"\t"), CString(L' ', m_tabSize));
    return text;
}

void CTextLabel::SetPosition(int aX, int aY)
{
    m_x = aX;
    m_y = aY;
}

void CTextLabel::Measure(CDC& aDc)
{
    int width = 0, height = 0;
    for (const auto& row : m_rows)
    {
        const CSize size = EvenTextExtent(aDc, row->font, row->text);
        width = std::max(width, int(size.cx));
        height += size.cy;
    }
    m_box = CRect(0, 0, width, height);
    m_box.InflateRect(width >> 2, height >> 5);
    m_box.OffsetRect(-m_box.left, -m_box.top);
    m_measured = true;
}

CRect CTextLabel::placedBox() const
{
    CRect box = m_box;
    box.OffsetRect(m_x, m_y);
    return box;
}

CRect CTextLabel::GetDrawnRect() const
{
    CRect rect = ScaleRect(m_box.left, m_box.top, m_box.right, m_box.bottom);
    rect.OffsetRect(m_x + m_dragDx, m_y + m_dragDy);
    return rect;
}

bool CTextLabel::HitTest(int aX, int aY)
{
    return IsVisible() && placedBox().PtInRect({aX, aY});
}

void CTextLabel::Draw()
{
    if (!IsVisible() || m_rows.empty())
        return;
    CPassFonts fonts(*this);
    const auto font = fonts.Make(ScaledFont(m_rows.front()->font, *this));
    const CRect rect = GetDrawnRect();
    DrawBox(GetViewport(), rect, m_background, m_textColour, 1.1);
    DrawTextCentred(GetViewport(), font.get(), GetDisplayText(), rect, m_textColour, 5);
}

void CTextLabel::BeginMove(int aX, int aY, COverlay& /*aOverlay*/)
{
    m_dragDx = m_x - aX;
    m_dragDy = m_y - aY;
    m_x = aX;
    m_y = aY;
    m_dragging = true;
    MeasureOnScreen(*this);
}

void CTextLabel::MoveTo(int aX, int aY, COverlay& /*aOverlay*/)
{
    m_dragging = true;
    MeasureOnScreen(*this);
    m_x = aX;
    m_y = aY;
    const CRect c = GetViewport().GetRect();
    const int   w = m_box.Width();
    const int   h = m_box.Height();
    if (m_x + m_dragDx + w + 1 >= c.right)
        m_x = c.right - m_dragDx - w - 1;
    if (c.left >= m_x + m_dragDx - 1)
        m_x = c.left - m_dragDx + 1;
    if (c.top >= m_y + m_dragDy - 2)
        m_y = c.top - m_dragDy + 2;
    if (m_y + m_dragDy + h + 1 >= c.bottom)
        m_y = c.bottom - h - m_dragDy - 1;
}

void CTextLabel::EndMove()
{
    m_dragging = false;
    m_x += m_dragDx;
    m_y += m_dragDy;
    m_dragDx = m_dragDy = 0;
}

bool CTextLabel::IsInsideClient() const
{
    const CRect c = GetViewport().GetRect();
    const CRect b = placedBox();
    return b.left >= c.left && b.right < c.right && b.top > c.top && b.bottom < c.bottom;
}

void CTextLabel::KeepInside()
{
    // Each side is checked on the box as the previous correction left it, so that a box
    // taller or wider than the window, once lined up with the top or left, stays there.
    const CRect c = GetViewport().GetRect();
    const int   w = m_box.Width();
    const int   h = m_box.Height();
    CRect       b = placedBox();
    if (b.bottom >= c.bottom)
        m_y += c.Height() >= h ? c.bottom - b.bottom - 1 : c.top - b.top;
    b = placedBox();
    if (b.top < c.top)
        m_y += c.top - b.top;
    if (b.right >= c.right)
        m_x += c.Width() >= w ? c.right - b.right - 1 : c.left - b.left;
    b = placedBox();
    if (b.left < c.left)
        m_x += c.left - b.left;
}

} // namespace ContourSpace
