/*
 * Shows the extrusion depths of the sheet's bodies in a two-column grid, names on the left and
 * depths on the right, under one fixed header row. Load and SetEnabled build the grid from the
 * sheet state, and Apply writes the depth column back to it. Between those calls an edited depth
 * lives in the grid alone.
 */
#include "contour/plot/wx/dlgplane.h"

#include "contour/plot/symmetrypagerules.h"
#include "contour/plot/wx/dlgbodysheet.h"
#include "contour/plot/wx/sheetpictures.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/width.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <limits>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kObjectHeader = 10324, kDepthHeader = 10325;
constexpr int           kDepthPrecision = 5;
const std::vector<unsigned> kColumnWeights = {2, 3};  // the names two fifths of the width
} // namespace

void CDlgPlane::BuildControls()
{
    m_grid = new CTableCtrlEx;
    m_grid->Create(this, kGridId);
    // Room for five default rows, the header and four bodies, and four pixels more.
    m_grid->SetMinSize(wxSize(FromDIP(300), 5 * m_grid->GetDefaultRowSize() + 4));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // The picture is optional: on null the grid takes the whole width.
    if (wxStaticBitmap* picture = NewSheetPicture(this, kExtrusionPicture, FromDIP(wxSize(48, 48))))
        sizer->Add(picture, 0, wxRIGHT, 8);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
    // Skip lets the grid handle the new size itself as well; the columns then share the new width
    // by their weights.
    m_grid->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        ApplyColumnWeights(*m_grid, kColumnWeights, false);
    });
}

void CDlgPlane::Load()
{
    layoutGrid();
    fillGrid();
}

void CDlgPlane::layoutGrid()
{
    // Going down to no rows drops the old body rows before the header is set up again. The header
    // row has to exist before it can be made fixed.
    m_grid->SetRowCount(0);
    m_grid->SetColumnCount(2);
    m_grid->SetRowCount(1);
    m_grid->SetFixedRowCount(1);
    ApplyColumnWeights(*m_grid, kColumnWeights, false);
    m_grid->SetItemText(0, 0, LoadCatalogueText(kObjectHeader));
    m_grid->SetItemText(0, 1, LoadCatalogueText(kDepthHeader));
}

void CDlgPlane::fillGrid()
{
    CBodySheetState&          state = m_sheet.State();
    const std::vector<double> depths = ReadPlaneDepths(state.sim3D, state.ModelBodyCount());
    // One row more than there are depths, for the header: three bodies give four rows, and body 0
    // stands in row 1.
    m_grid->SetRowCount(static_cast<int>(depths.size()) + 1);
    for (int i = 0; i < static_cast<int>(depths.size()); ++i)
    {
        m_grid->SetItemText(i + 1, 0, state.ModelBodyName(i));
        m_grid->SetItemState(i + 1, 0, TIS_READONLY);
        STableItem item;
        item.row = i + 1;
        item.col = 1;
        item.mask = TIF_VALUE;
        item.value = STableCellValue::Real(depths[static_cast<size_t>(i)], kDepthPrecision, true, 0.0,
                                           std::numeric_limits<double>::max());
        m_grid->SetItem(&item);
    }
}

void CDlgPlane::SetEnabled(bool aEnabled)
{
    // Building the grid again reads the sheet state, so depths that Apply has not written yet are
    // replaced. The colours come after fillGrid because they are set cell by cell on the rows that
    // exist then; the loop starts at row 0 and so greys the header too.
    m_enabled = aEnabled;
    layoutGrid();
    fillGrid();
    m_grid->Enable(aEnabled);
    const COLORREF text = aEnabled ? CLR_DEFAULT : ColorRefFromColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
        for (int c = 0; c < m_grid->GetColumnCount(); ++c)
            m_grid->SetItemFgColour(r, c, text);
    m_grid->ClearSelection();
    m_grid->Redraw();
}

std::uint32_t CDlgPlane::Apply()
{
    // The flag goes along with the depths, so the enabled and the disabled case both pass through
    // this one call.
    WritePlaneDepths(m_enabled, m_grid->GetColumnReals(1, 1), m_sheet.State().sim3D);
    return 0;
}

bool CDlgPlane::TakePendingEntry()
{
    // Stores an accepted depth, or shows the refusal and reopens the editor.
    return m_grid->TakeOpenEdit();
}

} // namespace ContourSpace
