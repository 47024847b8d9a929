#include "contour/plot/wx/objectgrid.h"

#include "contour/plot/wx/gridbtncellex.h"
#include "ui/draw/wxgdi.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

namespace ContourSpace
{

void CObjectGrid::SetSwatches(const std::vector<COLORREF>& aColours)
{
    constexpr int kSide = 10;
    auto          swatches = std::make_unique<wxImageList>(kSide, kSide, false, static_cast<int>(aColours.size()));
    for (COLORREF colour : aColours)
    {
        wxBitmap   bitmap(kSide, kSide);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(ToWxColour(colour)));
        dc.Clear();
        dc.SelectObject(wxNullBitmap);
        swatches->Add(bitmap);
    }
    m_swatches = std::move(swatches);
    Redraw();
}

int CObjectGrid::CheckWidth() const
{
    return wxRendererNative::Get().GetCheckBoxSize(const_cast<CObjectGrid*>(this)).x;
}

wxGridCellRenderer* CObjectGrid::CreateCellRenderer(int, int, const CGridCell& aCell) const
{
    const auto* buttons = dynamic_cast<const CGridBtnCellEx*>(&aCell);
    return buttons ? buttons->MakeRenderer(m_swatches.get()) : nullptr;
}

void CObjectGrid::OnGridLeftDown(wxMouseEvent& aEvent)
{
    const wxPoint  screen = CellWindowOf(aEvent)->ClientToScreen(aEvent.GetPosition());
    const SCellRef hit = CellFromScreen(screen);
    if (hit.row < 0 || hit.col < 0)
        return;
    // The grid has already scheduled the report of a button cell's click: say which button.
    if (auto* cell = dynamic_cast<CGridBtnCellEx*>(GetCell(hit.row, hit.col)))
    {
        cell->m_lastButton = cell->ButtonAt(ScreenToClient(screen), CellClientRect(hit.row, hit.col), CheckWidth(),
                                            ButtonWidth());
        return;
    }
    if (onCellClick)
        CallAfter([this, hit] {
            if (onCellClick)
                onCellClick(hit.row, hit.col);
        });
}

} // namespace ContourSpace
