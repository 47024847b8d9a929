#include "graph2d/wx/chartstyledlgs.h"

#include "graph2d/wx/stylecombos.h"

#include "graph2d/numberformat.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Control numbers of the three panels.
constexpr int kConnectId = 1752;
constexpr int kMarkColourId = 1753;
constexpr int kMarkTypeId = 1754;
constexpr int kMarkSizeId = 1755;
constexpr int kOutlineColourId = 1756;
constexpr int kBrushId = 1757;
constexpr int kMinimumId = 1758;
constexpr int kMaximumId = 1759;
constexpr int kPolygonGroupId = 1760;

/// The range as the fields show it, with the graph's decimal separator (the user's).
const CString kShownFormat(L"%.15g");

/// Width of the panels' combos: a sample and the longest text.
const wxSize kComboSize(150, -1);

/// A row "label: control" of a two-column grid.
void AddRow(wxFlexGridSizer* aGrid, wxWindow* aParent, const wchar_t* aLabel, wxWindow* aControl)
{
    aGrid->Add(new wxStaticText(aParent, wxID_ANY, aLabel), 0, wxALIGN_CENTER_VERTICAL);
    aGrid->Add(aControl, 1, wxEXPAND);
}

wxFlexGridSizer* MakeGrid()
{
    auto* grid = new wxFlexGridSizer(2, 6, 8);
    grid->AddGrowableCol(1);
    return grid;
}
} // namespace

// --- Line curves -----------------------------------------------------------------------------

C2DLineChartDlg::C2DLineChartDlg(wxWindow* aParent) : wxPanel(aParent, 1655)
{
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* join = new wxStaticBoxSizer(wxVERTICAL, this, L"Spojení bodů");
    m_connect = new wxCheckBox(join->GetStaticBox(), kConnectId, L"Spojit body");
    join->Add(m_connect, 0, wxALL, 4);
    top->Add(join, 0, wxEXPAND | wxBOTTOM, 6);

    auto* marks = new wxStaticBoxSizer(wxVERTICAL, this, L"Značky");
    wxWindow* box = marks->GetStaticBox();
    m_colour = new CColorComboBox(box, kMarkColourId, kComboSize);
    m_type = new CMarkTypeComboBox(box, kMarkTypeId, kComboSize);
    m_size = new CMarkSizeComboBox(box, kMarkSizeId, kComboSize);
    wxFlexGridSizer* grid = MakeGrid();
    AddRow(grid, box, L"Barva:", m_colour);
    AddRow(grid, box, L"Typ:", m_type);
    AddRow(grid, box, L"Velikost:", m_size);
    marks->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(marks, 0, wxEXPAND);
    SetSizerAndFit(top);

    m_connect->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.OnConnectClicked(m_connect->GetValue());
        showState();
    });
    m_colour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnColourSelected(aEvent.GetSelection());
        showState();
    });
    m_type->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnMarkTypeSelected(aEvent.GetSelection());
        showState();
    });
    m_size->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnMarkSizeSelected(aEvent.GetSelection());
        showState();
    });
    showState();
}

void C2DLineChartDlg::RefreshControls()
{
    m_logic.RefreshControls();
    showState();
}

void C2DLineChartDlg::showState()
{
    m_connect->SetValue(m_logic.IsConnected());
    m_colour->ShowList(m_logic.Colours());
    m_type->ShowList(m_logic.MarkTypes());
    m_size->SetMarkType(m_logic.GetSizeSampleType());
    m_size->ShowList(m_logic.MarkSizes());
    m_colour->Enable(m_logic.IsColourEnabled());
    m_size->Enable(m_logic.IsSizeEnabled());
}

// --- Filled curves ---------------------------------------------------------------------------

C2DPolygonChartDlg::C2DPolygonChartDlg(wxWindow* aParent) : wxPanel(aParent, 1656)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_group = new wxStaticBox(this, kPolygonGroupId, L"Polygon");
    auto* group = new wxStaticBoxSizer(m_group, wxVERTICAL);
    m_outline = new CColorComboBox(m_group, kOutlineColourId, kComboSize);
    m_brush = new CBrushTypeComboBox(m_group, kBrushId, kComboSize);
    wxFlexGridSizer* grid = MakeGrid();
    AddRow(grid, m_group, L"Barva obrysu:", m_outline);
    AddRow(grid, m_group, L"Typ štětce:", m_brush);
    group->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(group, 0, wxEXPAND);
    SetSizerAndFit(top);

    m_outline->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnOutlineColourSelected(aEvent.GetSelection());
        showState();
    });
    m_brush->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnBrushSelected(aEvent.GetSelection());
        showState();
    });
    showState();
}

void C2DPolygonChartDlg::RefreshControls()
{
    m_logic.RefreshControls();
    showState();
}

void C2DPolygonChartDlg::showState()
{
    if (!m_logic.GetGroupTitle().IsEmpty())
        m_group->SetLabel(wxString(m_logic.GetGroupTitle().str()));
    m_outline->ShowList(m_logic.OutlineColours());
    m_brush->ShowList(m_logic.Brushes());
}

// --- Function curves -------------------------------------------------------------------------

C2DFunctionDlg::C2DFunctionDlg(wxWindow* aParent) : wxPanel(aParent, 1657)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* range = new wxStaticBoxSizer(wxVERTICAL, this, L"Rozsah x-ové osy");
    wxWindow* box = range->GetStaticBox();
    m_min = new wxTextCtrl(box, kMinimumId, wxString(), wxDefaultPosition, kComboSize);
    m_max = new wxTextCtrl(box, kMaximumId, wxString(), wxDefaultPosition, kComboSize);
    wxFlexGridSizer* grid = MakeGrid();
    AddRow(grid, box, L"Minimum:", m_min);
    AddRow(grid, box, L"Maximum:", m_max);
    range->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(range, 0, wxEXPAND);
    SetSizerAndFit(top);

    // The value is taken once the focus has moved on: a refusal message must not come up in
    // the middle of the focus change, nor again for an action that refused it already.
    for (wxTextCtrl* field : {m_min, m_max})
        field->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& aEvent) {
            aEvent.Skip();
            CallAfter([this] { TakeLeftFields(); });
        });
    showState();
}

void C2DFunctionDlg::RefreshControls()
{
    m_logic.RefreshControls();
    showState();
}

void C2DFunctionDlg::showState()
{
    m_shownMin = wxString(FormatGraphNumber(kShownFormat, m_logic.GetMin()).str());
    m_shownMax = wxString(FormatGraphNumber(kShownFormat, m_logic.GetMax()).str());
    m_min->ChangeValue(m_shownMin);
    m_max->ChangeValue(m_shownMax);
}

bool C2DFunctionDlg::TakeTypedFields()
{
    for (auto [field, commit] : {std::pair{m_min, &C2DFunctionDlg::CommitMinText}, std::pair{m_max, &C2DFunctionDlg::CommitMaxText}})
        if (!(this->*commit)())
        {
            field->SetFocus();
            return false;
        }
    return true;
}

bool C2DFunctionDlg::CommitMinText()
{
    if (m_checking)
        return true;
    const wxString text = m_min->GetValue();
    if (text == m_shownMin)
        return true;  // not typed in: the shown text may be rounded
    m_checking = true;
    const bool accepted = m_logic.CommitMin(ParseGraphNumber(CString(text.ToStdWstring())));
    m_checking = false;
    if (accepted)
        m_shownMin = text;
    return accepted;
}

bool C2DFunctionDlg::CommitMaxText()
{
    if (m_checking)
        return true;
    const wxString text = m_max->GetValue();
    if (text == m_shownMax)
        return true;
    m_checking = true;
    const bool accepted = m_logic.CommitMax(ParseGraphNumber(CString(text.ToStdWstring())));
    m_checking = false;
    if (accepted)
        m_shownMax = text;
    return accepted;
}
