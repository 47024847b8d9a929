#include "contour/plot/wx/gridbtncellex.h"

#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>

#include <algorithm>

namespace ContourSpace
{

namespace
{
/// Draws a CGridBtnCellEx from a snapshot of it: the grid asks for a renderer per drawing.
class CBtnCellRenderer : public wxGridCellRenderer
{
public:
    CBtnCellRenderer(const CGridBtnCellEx& aCell, const wxImageList* aImages) : m_cell(aCell), m_images(aImages) {}

    void Draw(wxGrid& aGrid, wxGridCellAttr& aAttr, wxDC& aDc, const wxRect& aRect, int, int, bool) override
    {
        aDc.SetBrush(wxBrush(aAttr.GetBackgroundColour()));
        aDc.SetPen(*wxTRANSPARENT_PEN);
        aDc.DrawRectangle(aRect);
        wxRendererNative& native = wxRendererNative::Get();
        const int         checkWidth = native.GetCheckBoxSize(&aGrid).x;
        const int         buttonWidth = aGrid.GetRowSize(0);
        const int         disabled = m_cell.m_greyed ? static_cast<int>(wxCONTROL_DISABLED) : 0;
        const wxRect      check = m_cell.ButtonRect(CGridBtnCellEx::kCheckBox, aRect, checkWidth, buttonWidth);
        const wxSize      box = native.GetCheckBoxSize(&aGrid);
        const wxRect      boxRect(check.x, check.y + (check.height - box.y) / 2, box.x, box.y);
        native.DrawCheckBox(&aGrid, aDc, boxRect, disabled | (m_cell.m_checked ? static_cast<int>(wxCONTROL_CHECKED) : 0));
        for (int b = CGridBtnCellEx::kColourButton; b < CGridBtnCellEx::kButtons; ++b)
        {
            const wxRect face = m_cell.ButtonRect(b, aRect, checkWidth, buttonWidth);
            if (face.IsEmpty())
                continue;
            native.DrawPushButton(&aGrid, aDc, face, disabled);
            const int image = m_cell.GetButtonImage(b);
            if (!m_images || image < 0 || image >= m_images->GetImageCount())
                continue;
            int w = 0, h = 0;
            m_images->GetSize(image, w, h);
            // wxImageList::Draw changes nothing but is not declared const.
            const_cast<wxImageList*>(m_images)->Draw(image, aDc, face.x + (face.width - w) / 2, face.y + (face.height - h) / 2,
                           wxIMAGELIST_DRAW_NORMAL, true);
        }
    }
    wxSize GetBestSize(wxGrid& aGrid, wxGridCellAttr&, wxDC&, int, int) override
    {
        const int checkWidth = wxRendererNative::Get().GetCheckBoxSize(&aGrid).x;
        return wxSize(checkWidth + aGrid.GetRowSize(0) + 2 * m_cell.m_margin + 4, aGrid.GetRowSize(0));
    }
    wxGridCellRenderer* Clone() const override { return new CBtnCellRenderer(m_cell, m_images); }

private:
    CGridBtnCellEx     m_cell;
    const wxImageList* m_images;  ///< Not owned
};
} // namespace

void CGridBtnCellEx::Reset()
{
    CGridButtonCell::Reset();
    m_images.fill(-1);
    m_checked = m_greyed = m_hasColour = false;
    m_lastButton = -1;
}

void CGridBtnCellEx::SetButtonImage(int aButton, int aImage)
{
    if (aButton >= 0 && aButton < kButtons)
        m_images[static_cast<size_t>(aButton)] = aImage;
}

int CGridBtnCellEx::GetButtonImage(int aButton) const
{
    return aButton >= 0 && aButton < kButtons ? m_images[static_cast<size_t>(aButton)] : -1;
}

wxRect CGridBtnCellEx::ButtonRect(int aButton, const wxRect& aCell, int aCheckWidth, int aButtonWidth) const
{
    const wxRect inner(aCell.x + m_margin, aCell.y, std::max(0, aCell.width - 2 * m_margin), aCell.height);
    if (aButton == kCheckBox)
        return wxRect(inner.x, inner.y, std::min(aCheckWidth, inner.width), inner.height);
    if (aButton == kColourButton && m_hasColour)
    {
        const int width = std::min(aButtonWidth, inner.width);
        return wxRect(inner.GetRight() + 1 - width, inner.y, width, inner.height);
    }
    return wxRect();
}

int CGridBtnCellEx::ButtonAt(const wxPoint& aPoint, const wxRect& aCell, int aCheckWidth, int aButtonWidth) const
{
    for (int b = 0; b < kButtons; ++b)
        if (ButtonRect(b, aCell, aCheckWidth, aButtonWidth).Contains(aPoint))
            return b;
    return -1;
}

wxGridCellRenderer* CGridBtnCellEx::MakeRenderer(const wxImageList* aImages) const
{
    return new CBtnCellRenderer(*this, aImages);
}

} // namespace ContourSpace
