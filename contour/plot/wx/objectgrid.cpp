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

void CObjectGrid::OnGridCreated()
{
    // Handled here before the grid's own handler, which would take a quick second click on a
    // button cell as no click at all.
    GetGridWindow()->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& aEvent) {
        click(CellWindowOf(aEvent)->ClientToScreen(aEvent.GetPosition()), true);
    });
}

void CObjectGrid::OnGridLeftDown(wxMouseEvent& aEvent)
{
    click(CellWindowOf(aEvent)->ClientToScreen(aEvent.GetPosition()), false);
}

void CObjectGrid::click(const wxPoint& aScreen, bool aSecond)
{
    const SCellRef hit = CellFromScreen(aScreen);
    if (hit.row < 0 || hit.col < 0)
        return;
    if (auto* cell = dynamic_cast<CGridBtnCellEx*>(GetCell(hit.row, hit.col)))
    {
        cell->m_lastButton = cell->ButtonAt(ScreenToClient(aScreen), CellClientRect(hit.row, hit.col), CheckWidth(),
                                            ButtonWidth());
        // A first press the grid reports to the listener itself.
        if (aSecond && cell->m_lastButton == CGridBtnCellEx::kCheckBox)
            CallAfter([this, hit] {
                if (GetTableListener())
                    GetTableListener()->OnTableButtonClick(GetId(), hit.row, hit.col);
            });
        return;
    }
    if (onCellClick)
        CallAfter([this, hit] {
            if (onCellClick)
                onCellClick(hit.row, hit.col);
        });
}

} // namespace ContourSpace
