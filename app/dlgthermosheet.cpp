/*
 * Shows three property pages, each with a table, a graph and a choice between temperature
 * dependence and a constant, above six correction fields. The logic objects hold the data; pages
 * compare generation numbers in Refresh to see whether the table or the graph label is out of
 * date. On OK the sheet hands the typed corrections to its logic and lets the base sheet go on
 * only if TakeData accepts them. The logic needs its conditions, steel and corrections before the
 * pages are built, and the graphs must be released before it dies.
 */
#include "app/dlgthermosheet.h"

#include "ui/draw/wxtext.h"
#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/table/tablevariants.h"
#include "ui/table/width.h"

#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr COLORREF kHighlight = RGB(85, 175, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER;
} // namespace

// --- page ----------------------------------------------------------------------------------------

CThermoPropertiesPageWnd::CThermoPropertiesPageWnd(CDlgThermoMechanicalPropertiesPage& aLogic,
                                                   std::uint32_t aCaptionId)
    : CTabPage(339, aCaptionId), m_logic(aLogic)
{
}

void CThermoPropertiesPageWnd::BuildControls()
{
    SetLabel(ToWx(m_logic.GetName()));

    m_table = new CZEBTableCtrl(1, 2, 1, 0);
    m_table->Create(this, kTable, wxDefaultPosition, wxSize(260, 300), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableDragGridSize(false);
    m_table->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        // Lets the table handle the new size itself as well.
        aEvent.Skip();
        const int width = m_table->GetClientSize().GetWidth();
        m_table->SetColumnWidth(0, width / 2);
        // The second column takes the remainder, so an odd width leaves no gap: 261 gives 130 and
        // 131.
        m_table->SetColumnWidth(1, width - width / 2);
    });
    // The window draws the graph held by the page's logic, which is why the sheet's destructor has
    // to call ReleaseGraph.
    m_graph.Create(this, kGraph, wxSize(420, 300), m_logic.Graph());

    m_dependent = new wxRadioButton(this, kTemperatureDependent, wxS("teplotní závislost"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_constant = new wxRadioButton(this, kConstant, wxS("konstantní hodnota"));
    m_value = new wxTextCtrl(this, kConstantValue, wxEmptyString, wxDefaultPosition, wxSize(100, -1));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_table, 0, wxEXPAND | wxRIGHT, 8);
    top->Add(m_graph.Window(), 1, wxEXPAND);
    auto* mode = new wxBoxSizer(wxHORIZONTAL);
    mode->Add(m_dependent, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
    mode->Add(m_constant, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    mode->Add(m_value, 0, wxALIGN_CENTER_VERTICAL);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND | wxALL, 6);
    all->Add(mode, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(all);

    auto modeChosen = [this](int aMode) {
        // The typed constant is handed over before the mode changes, so OnModeChanged works with
        // the text on the screen and not an older one.
        m_logic.SetConstantText(FromWx(m_value->GetValue()));
        m_logic.OnModeChanged(aMode);
        Refresh();
    };
    Bind(wxEVT_RADIOBUTTON, [modeChosen](wxCommandEvent&) { modeChosen(0); }, kTemperatureDependent);
    Bind(wxEVT_RADIOBUTTON, [modeChosen](wxCommandEvent&) { modeChosen(1); }, kConstant);

    // Comes after all controls exist, as the constant's text and Refresh write the logic's state
    // into them.
    m_logic.OnInitDialog();
    m_value->ChangeValue(ToWx(m_logic.GetConstantText()));
    Refresh();
}

bool CThermoPropertiesPageWnd::OnActivatePage()
{
    m_logic.OnActivatePage();
    Refresh();
    return true;
}

bool CThermoPropertiesPageWnd::MayLeave()
{
    // The logic judges its own copy of the text, so the field is copied there first.
    m_logic.SetConstantText(FromWx(m_value->GetValue()));
    return m_logic.MayLeave();
}

// Like MayLeave, but here TakeConstant decides whether the text can be taken.
bool CThermoPropertiesPageWnd::TakeTypedFields()
{
    m_logic.SetConstantText(FromWx(m_value->GetValue()));
    return m_logic.TakeConstant();
}

void CThermoPropertiesPageWnd::fillTable()
{
    // The size is set before any cell is written. With no data rows only the header remains.
    m_table->SetRowCount(1 + static_cast<int>(m_logic.Rows().size()));
    m_table->SetColumnCount(2);
    m_table->SetFixedRowCount(1);
    m_table->SetCellText(0, 0, m_logic.HeaderText(0), kCentred);
    m_table->SetCellText(0, 1, m_logic.HeaderText(1), kCentred);
    for (std::size_t i = 0; i < m_logic.Rows().size(); ++i)
    {
        // Data entry 0 goes to table row 1, below the header.
        const int         row = static_cast<int>(i) + 1;
        const SThermoRow& data = m_logic.Rows()[i];
        m_table->SetCellDouble(row, 0, data.temperature);
        m_table->SetCellDouble(row, 1, data.value);
        for (int col = 0; col < 2; ++col)
        {
            // The limits depend on the column alone, so every data row gets the same pair.
            const auto [minimum, maximum] = CDlgThermoMechanicalPropertiesPage::ColumnRange(col);
            m_table->SetCellRange(row, col, minimum, maximum);
        }
    }
    m_table->Redraw();
}

// Brings the controls in line with the logic. The radios and the constant's enabling are set on
// each call, the table and the graph label only when their generation differs from the one last
// shown.
void CThermoPropertiesPageWnd::Refresh()
{
    // The sheet adds a page before building its controls, so a call in between must find nothing
    // to do.
    if (!m_table)
        return;
    if (m_shownTable != m_logic.TableGeneration())
    {
        fillTable();
        m_shownTable = m_logic.TableGeneration();
    }
    m_dependent->SetValue(m_logic.GetMode() == 0);
    m_constant->SetValue(m_logic.GetMode() == 1);
    m_value->Enable(m_logic.IsConstantEnabled());
    if (m_shownGraph != m_logic.GraphGeneration())
    {
        placeGraphLabel();
        m_shownGraph = m_logic.GraphGeneration();
    }
}

void CThermoPropertiesPageWnd::placeGraphLabel()
{
    C2DGraphWnd* window = m_graph.Window();
    if (!window || !window->GetGraphLabel())
        return;
    ShowGraphAlone(*window);
}

bool CThermoPropertiesPageWnd::OnTableEndEdit(int /*aTableId*/, int aRow, int aCol)
{
    double value = 0.0;
    // Without a number in the cell the logic is not asked, and the edit ends normally.
    if (!m_table->GetCellValue(aRow, aCol, value))
        return true;
    const bool taken = m_logic.OnEndEdit(aRow, aCol, value);
    // Makes the generations differ, so Refresh refills the table and the cell shows what the logic
    // holds, even if it refused the value.
    m_shownTable = -1;
    Refresh();
    return taken;
}

void CThermoPropertiesPageWnd::OnTableContextMenu(int /*aTableId*/, const STableContext& aContext)
{
    // Must come before HighlightedRow is read, as the logic is told here which place was clicked.
    const std::vector<STableMenuItem> items = m_logic.ContextMenu(aContext);
    if (m_logic.HighlightedRow() > 0)
        m_table->SetRowColour(m_logic.HighlightedRow(), kHighlight, false);
    wxMenu menu;
    for (const STableMenuItem& item : items)
    {
        // An item with id 0 stands for a separator line.
        if (item.id == 0)
            menu.AppendSeparator();
        else
            menu.Append(item.id, ToWx(item.text))->Enable(item.enabled);
    }
    // Waits until the menu closes and returns wxID_NONE when nothing was chosen. The click point
    // is in screen coordinates, but the call expects client ones.
    const int command = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxPoint(aContext.point.x, aContext.point.y)));
    // The colour is removed before the command runs, while the row number still means the row that
    // was coloured.
    if (m_logic.HighlightedRow() > 0 && m_logic.HighlightedRow() < m_table->GetRowCount())
        m_table->SetRowColour(m_logic.HighlightedRow(), kWhite, false);
    if (command != wxID_NONE)
        m_logic.OnMenuCommand(command);
    // Called after the command, and also when the menu was dismissed, so the logic hears of each
    // closing.
    m_logic.OnMenuClosed();
    Refresh();
}

// --- sheet ---------------------------------------------------------------------------------------

CThermoPropertiesSheetWnd::CThermoPropertiesSheetWnd(wxWindow* aParent, CThermoMechanicalConditions& aConditions,
                                                     const CChem25& aSteel, CCorrections& aCorrections)
    : CTabSheet(aParent, 3716)
{
    SetCancelText(wxString::FromUTF8("Zrušit"));
    // Conditions and corrections are passed as pointers, so the caller's objects must live as long
    // as the logic uses them.
    m_logic.SetConditions(&aConditions);
    m_logic.SetSteel(aSteel);
    m_logic.SetCorrections(&aCorrections);

    constexpr std::uint32_t kPageNames[3] = {3705, 3707, 3709};
    for (int i = 0; i < 3; ++i)
    {
        m_pageWnds[static_cast<std::size_t>(i)] = new CThermoPropertiesPageWnd(m_logic.GetPage(i), kPageNames[i]);
        // The page is added first because BuildControls creates child windows inside it.
        AddPage(m_pageWnds[static_cast<std::size_t>(i)]);
        m_pageWnds[static_cast<std::size_t>(i)]->BuildControls();
    }

    // The correction fields below the tabs.
    auto* corrections = new wxBoxSizer(wxHORIZONTAL);
    // Builds one titled box of correction fields. The field number indexes m_fields, kFields and
    // kSpins and is also the number the logic knows: 0 to 3 for the hardness corrections, 4 and 5
    // for the yield strength. readFields and writeFields rely on all six being created.
    auto  group = [&](const wxString& aTitle, std::initializer_list<std::pair<int, const wchar_t*>> aFields) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, aTitle);
        auto* grid = new wxFlexGridSizer(2, wxSize(8, 4));
        for (auto [field, label] : aFields)
        {
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString(label)), 0, wxALIGN_CENTER_VERTICAL);
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            m_fields[static_cast<std::size_t>(field)] =
                new wxTextCtrl(box->GetStaticBox(), kFields[static_cast<std::size_t>(field)], wxEmptyString,
                               wxDefaultPosition, wxSize(80, -1));
            auto* spin = new wxSpinButton(box->GetStaticBox(), kSpins[static_cast<std::size_t>(field)],
                                          wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
            // The button serves as a pair of step keys: it rests at 0, so one click gives 1 or -1
            // and the sign tells the direction. Setting it back to 0 after each step keeps that
            // true and never lets it reach an end of the range.
            spin->SetRange(-1000, 1000);
            spin->SetValue(0);
            spin->Bind(wxEVT_SPIN, [this, spin, field](wxSpinEvent& aEvent) {
                // The stored factor moves: what was typed was taken before the step.
                m_logic.OnSpin(field, aEvent.GetPosition() > 0 ? 1 : -1);
                spin->SetValue(0);
                writeFields();
            });
            line->Add(m_fields[static_cast<std::size_t>(field)], 0, wxALIGN_CENTER_VERTICAL);
            line->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(line);
        }
        box->Add(grid, 0, wxALL, 4);
        corrections->Add(box, 1, wxEXPAND | wxRIGHT, 6);
    };
    group(wxS("Korekce tvrdostí HV"), {{0, L"Ferit"}, {1, L"Pearlit"}, {2, L"Bainit"}, {3, L"Martenzit"}});
    group(wxS("Korekce meze kluzu"), {{4, L"pro nízký C ekvivalent"}, {5, L"pro vysoký C"}});
    GetSizer()->Insert(1, corrections, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);

    m_logic.OnInitDialog();
    writeFields();
    // The pages were built before the sheet's logic was initialised, so the first one is brought
    // up to date here.
    PageWnd(0)->Refresh();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& aEvent) {
        readFields();
        // Skipping passes OK on to the base sheet; without it the event ends here and the window
        // stays open.
        if (m_logic.TakeData())
            aEvent.Skip();
    }, wxID_OK);
    Fit();
    CentreOnParent();
}

// The same two steps as for OK, but without closing: the texts go to the logic, then it accepts or
// refuses them.
bool CThermoPropertiesSheetWnd::TakeTypedFields()
{
    readFields();
    return m_logic.TakeData();
}

bool CThermoPropertiesSheetWnd::TransferDataFromWindow()
{
    if (!CTabSheet::TransferDataFromWindow())
        return false;
    // Runs only after the base sheet accepted its data, so a refused OK leaves the logic's values
    // whole for further editing.
    m_logic.KeepOnlyWhatWasEdited();
    return true;
}

CThermoPropertiesSheetWnd::~CThermoPropertiesSheetWnd()
{
    // The pages' graph windows die with the sheet's window, after the logic that owns their
    // graphs: their labels leave the graphs now.
    for (CThermoPropertiesPageWnd* page : m_pageWnds)
        if (page)
            page->ReleaseGraph();
}

void CThermoPropertiesSheetWnd::readFields()
{
    for (int field = 0; field < 6; ++field)
        m_logic.SetFieldText(field, FromWx(m_fields[static_cast<std::size_t>(field)]->GetValue()));
}

void CThermoPropertiesSheetWnd::writeFields()
{
    // ChangeValue sends no text event, so filling a field does not look like typing.
    for (int field = 0; field < 6; ++field)
        m_fields[static_cast<std::size_t>(field)]->ChangeValue(ToWx(m_logic.GetFieldText(field)));
}
