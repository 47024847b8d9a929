/*
 * Shows a colour list as a two-column grid, swatch and name, and writes the user's edits back into
 * the dialog's own copy. m_marks works on m_colours by reference, so a rename or recolour through
 * it is what GetColours later returns. The grid is only a view: initControls fills it, and a
 * changed swatch is repainted from the list.
 */
#include "contour/plot/wx/dlgdisscalesetting.h"

#include "platform/stringtable.h"
#include "ui/table/gridctrl.h"
#include "ui/table/width.h"

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace ContourSpace
{

namespace
{
constexpr int           kDialogId = 10026;
constexpr std::uint32_t kColourHeader = 10308;  // "Barva"
constexpr std::uint32_t kMarkHeader = 10309;    // "Označení"
} // namespace

CDlgDisScaleSetting::CDlgDisScaleSetting(wxWindow* aParent)
    : CScaleStyleDialog(aParent, kDialogId, wxString::FromUTF8("Styl škály"))
{
    build();
    m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CDlgDisScaleSetting::onDoubleClick, this);
}

void CDlgDisScaleSetting::build()
{
    const int gap = FromDIP(6);
    wxBoxSizer* sizer = startLayout();
    auto* marks = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("Barvy a Označení "));
    m_grid = new CGridCtrl(1, 2, 1, 0);
    m_grid->Create(this, kGridId, wxDefaultPosition, FromDIP(wxSize(320, 160)));
    // The dialog is the grid's listener, which is how finished cell edits reach OnTableEndEdit.
    m_grid->SetTableListener(this);
    marks->Add(m_grid, 1, wxEXPAND | wxALL, gap);
    marks->Add(new wxWindow(this, kMarkFontId), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    sizer->Add(marks, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    finishLayout(sizer);
}

void CDlgDisScaleSetting::initControls()
{
    const int count = m_colours.GetColorCount();
    // Row 0 holds the headers, so colour i stands on row i + 1: four colours make five rows, the
    // last colour, index 3, on row 4.
    m_grid->SetRowCount(1 + count);
    m_grid->SetItemText(0, 0, LoadCatalogueText(kColourHeader));
    m_grid->SetItemText(0, 1, LoadCatalogueText(kMarkHeader));
    for (int i = 0; i < count; ++i)
    {
        // The swatch cell takes no typing; its colour changes through onDoubleClick.
        m_grid->SetItemState(i + 1, 0, TIS_READONLY);
        m_grid->SetItemBkColour(i + 1, 0, m_colours.GetColor(i));
        m_grid->SetItemText(i + 1, 1, m_colours.GetColorName(i));
    }
    // The swatches a quarter of the width, the marks the rest.
    ApplyColumnWeights(*m_grid, {1, 3}, false);
    m_grid->Redraw();
}

bool CDlgDisScaleSetting::OnTableEndEdit(int, int aRow, int aCol)
{
    // Row and column go over as grid positions, header row counted; m_marks does the mapping to an
    // entry.
    m_marks.Rename(aRow, aCol, m_grid->GetItemText(aRow, aCol));
    return true;
}

void CDlgDisScaleSetting::onDoubleClick(wxGridEvent& aEvent)
{
    // A negative entry means the row has no colour, and Recolour is then not called. The swatch is
    // repainted only when Recolour reports true.
    const int entry = m_marks.EntryOfRow(aEvent.GetRow());
    if (entry >= 0 && m_marks.Recolour(aEvent.GetRow(), aEvent.GetCol()))
    {
        m_grid->SetItemBkColour(aEvent.GetRow(), 0, m_colours.GetColor(entry));
        m_grid->Redraw();
    }
    // Skip lets the grid's own double-click handling run as well.
    aEvent.Skip();
}

} // namespace ContourSpace
