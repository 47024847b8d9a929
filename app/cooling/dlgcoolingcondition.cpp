/*
 * Edits the cooling medium of one side of a shape and keeps a stored list of media beside it, as
 * two tabbed pages of one sheet or as the list alone in its own dialog. Typed text goes from the
 * controls to CMediumEditor or CMediaDatabaseState, which the pages work on, and comes back
 * formatted when a page shows that state again. Both pages of the sheet share one
 * CMediaDatabaseState, so a page refreshes its list when it is activated. m_filling marks the
 * times when a page itself writes to its controls, so that their handlers do not store that as
 * user input. On OK the sheet asks both pages' MayLeave and only then commits the edited medium to
 * the shape.
 */
#include "app/cooling/dlgcoolingcondition.h"

#include "app/cooling/dlgmediumtemp.h"
#include "app/core/appsettings.h"
#include "app/core/coolingpoints.h"
#include "app/sxcombo.h"
#include "ui/text/numbertext.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/bodies/shape.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
constexpr std::uint32_t kCentre = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
// Radios of the models 0 to 3, in the page's order.
constexpr int kModelRadios[4] = {1123, 1125, 1124, 1122};

wxTextCtrl* NumberBox(wxWindow* aParent, int aId)
{
    return new wxTextCtrl(aParent, aId, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
}

// A label given its own id is greyed together with its field by updateEnabling, which finds both
// by id. With the default wxID_ANY the label is out of its reach and stays as it is.
void AddRow(wxFlexGridSizer* aGrid, wxWindow* aParent, const wxString& aLabel, wxWindow* aField, int aLabelId = wxID_ANY)
{
    aGrid->Add(new wxStaticText(aParent, aLabelId, aLabel), 0, wxALIGN_CENTER_VERTICAL);
    aGrid->Add(aField, 0, wxEXPAND);
}

// The table starts with its header row alone; FillHtcTableCtrl sets the real size later. aListener
// is the page that gets the end of a cell edit and the row commands of aMenu.
CGridCtrlEx* MakeTable(wxWindow* aParent, ITableListener* aListener, int aMenu)
{
    auto* table = new CGridCtrlEx(1, 2, 1, 0);
    table->Create(aParent, 1064, wxDefaultPosition, wxSize(220, 200), wxWANTS_CHARS | wxBORDER_SUNKEN);
    table->SetTableListener(aListener);
    table->SetRowMenu(aMenu);
    table->EnableCellSelection(false);
    table->Bind(wxEVT_SIZE, [table](wxSizeEvent& aEvent) {
        // Skip lets the grid's own size handling run as well; without it this handler would be the
        // last to see the event.
        aEvent.Skip();
        const int width = std::max(100, aEvent.GetSize().GetWidth() - 4);
        table->SetColumnWidth(0, width / 2);
        // The second column takes the remainder, so an odd width loses no pixel: a window 221 wide
        // leaves 217, split into 108 and 109. The floor of 100 above keeps both columns at 50 or
        // more in a very narrow window.
        table->SetColumnWidth(1, width - width / 2);
    });
    return table;
}

/// The data row a row command concerns: the focused one, 0 for none.
int FocusedRow(const CGridCtrlEx& aTable)
{
    // Row 0 is the header, so a focus there counts as none, just as a negative row does.
    const SCellRef focus = aTable.GetFocusCell();
    return focus.row >= 1 ? focus.row : 0;
}
} // namespace

// Rebuilds the whole control from aTable, with the values and header texts in aUnit. Grid row i +
// 1 shows cells[i], so five cell pairs give six rows; an empty list leaves the header alone.
// ReadHtcTableCtrl is the way back and relies on the same row shift.
void FillHtcTableCtrl(CGridCtrlEx& aControl, const SHtcTable& aTable, int aUnit)
{
    const auto cells = HtcCells(aTable, aUnit);
    // The size is set before any text or format is written, so that the cells addressed below
    // exist.
    aControl.SetRowCount(static_cast<int>(cells.size()) + 1);
    aControl.SetColumnCount(2);
    aControl.SetFixedRowCount(1);
    aControl.SetRowHeight(0, 40);
    const auto [temperature, htc] = HtcHeaderTexts(aUnit);
    aControl.SetItemText(0, 0, temperature);
    aControl.SetItemText(0, 1, htc);
    for (int col = 0; col < 2; ++col)
        aControl.SetItemFormat(0, col, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const STableCellValue* values[2] = {&cells[i].first, &cells[i].second};
        for (int col = 0; col < 2; ++col)
        {
            STableItem item;
            item.row = static_cast<int>(i) + 1;
            item.col = col;
            item.mask = TIF_VALUE | TIF_FORMAT;
            item.value = *values[col];
            item.format = kCentre;
            aControl.SetItem(&item);
        }
    }
    const int width = std::max(100, aControl.GetClientSize().GetWidth() - 2);
    aControl.SetColumnWidth(0, width / 2);
    aControl.SetColumnWidth(1, width - width / 2);
    aControl.Redraw();
}

// Collects the texts from row 1 on, past the header, and leaves their reading to ReadHtcRows; a
// control with only its header gives an empty list. The callers pass as aShown the table now
// stored for the medium on display, so aShown and the cells have to belong to the same medium.
SHtcTable ReadHtcTableCtrl(const CGridCtrlEx& aControl, int aUnit, const SHtcTable& aShown)
{
    std::vector<HtcRowTexts> rows;
    for (int row = 1; row < aControl.GetRowCount(); ++row)
        rows.emplace_back(aControl.GetItemEntryText(row, 0), aControl.GetItemEntryText(row, 1));
    return ReadHtcRows(rows, aUnit, aShown);
}

// --- editor page ----------------------------------------------------------------------------

CDlgCoolMedium::CDlgCoolMedium(CMediumEditor& aEditor, CMediaDatabaseState& aDatabase, int aUnit)
    : CTabPage(125), m_editor(aEditor), m_database(aDatabase), m_unit(aUnit)
{
}

// Creates the controls, binds their handlers and ends by showing the medium. The page must already
// exist as a window, since it is the parent of the controls, and the methods that touch controls
// may run only after this one.
void CDlgCoolMedium::BuildControls()
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* modelBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Model přestupu tepla"));
    const wchar_t* modelTexts[4] = {L"žádný přestup tepla", L"vzduch - volná konvekce a radiace",
                                    L"vzduch - nucená konvekce a radiace", L"součinitel přestupu tepla"};
    for (int m = 0; m < 4; ++m)
    {
        // wxRB_GROUP on the first radio opens the group that the next three join, so choosing one
        // clears the others. The model number is the loop index m, not the control id: the ids are
        // not in ascending order, model 1 for instance has radio 1125.
        m_models[m] = new wxRadioButton(modelBox->GetStaticBox(), kModelRadios[m], wxString(modelTexts[m]),
                                        wxDefaultPosition, wxDefaultSize, m == 0 ? wxRB_GROUP : 0);
        modelBox->Add(m_models[m], 0, wxALL, 2);
        m_models[m]->Bind(wxEVT_RADIOBUTTON, [this, m](wxCommandEvent&) { SelectModel(m); });
    }
    left->Add(modelBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    grid->AddGrowableCol(1);
    m_name = new wxTextCtrl(this, 1073);
    m_name->SetMaxLength(25);
    AddRow(grid, this, wxS("Název"), m_name);
    m_emissivity = NumberBox(this, kMediumEmissivity);
    AddRow(grid, this, wxS("Emisivita [-]"), m_emissivity, 1129);
    m_speed = NumberBox(this, kMediumSpeed);
    AddRow(grid, this, wxS("Rychlost proudění [m/s]"), m_speed, 1130);
    m_start = NumberBox(this, kMediumStartTemperature);
    AddRow(grid, this, ToWx(FormatPromptText(3594, {GetTemperatureUnitLabel(m_unit)})), m_start, 1131);
    m_end = NumberBox(this, kMediumEndTemperature);
    AddRow(grid, this, ToWx(FormatPromptText(3593, {GetTemperatureUnitLabel(m_unit)})), m_end, 1132);
    m_activeLength = NumberBox(this, kMediumActiveLength);
    AddRow(grid, this, wxS("Aktivní délka [m]"), m_activeLength, 1377);
    m_flowDirection = new wxChoice(this, 1245);
    AddRow(grid, this, wxS("Směr proudění"), m_flowDirection, 1360);
    m_bodyPosition = new wxChoice(this, 1246);
    AddRow(grid, this, wxS("Poloha tělesa"), m_bodyPosition, 1361);
    auto* adaptiveLine = new wxBoxSizer(wxHORIZONTAL);
    m_adaptive = NumberBox(this, kMediumAdaptive);
    m_adaptiveSpin = new wxSpinButton(this, 1184, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    m_adaptiveSpin->SetRange(-1000, 1000);
    adaptiveLine->Add(m_adaptive, 1);
    adaptiveLine->Add(m_adaptiveSpin, 0);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Adaptivní koeficient")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(adaptiveLine, 0, wxEXPAND);
    left->Add(grid, 0, wxEXPAND | wxBOTTOM, 6);
    auto* specialLine = new wxBoxSizer(wxHORIZONTAL);
    m_special = new wxCheckBox(this, 1241, wxS("speciální závislosti"));
    m_mediumTemperature = new wxButton(this, 1097, wxS("Teplota média"));
    specialLine->Add(m_special, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    specialLine->Add(m_mediumTemperature, 0);
    left->Add(specialLine, 0, wxBOTTOM, 6);
    m_notice = new wxTextCtrl(this, 1157, wxEmptyString, wxDefaultPosition, wxSize(-1, 50), wxTE_MULTILINE);
    left->Add(m_notice, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    m_table = MakeTable(this, this, MENU_GRID_ROWS);
    middle->Add(m_table, 1, wxEXPAND | wxBOTTOM, 6);
    middle->Add(new wxButton(this, 1072, wxS("<< Vložit ochlazovací médium z DB")), 0, wxEXPAND | wxBOTTOM, 4);
    middle->Add(new wxButton(this, 1071, wxS("Přidat ochlazovací médium do DB >>")), 0, wxEXPAND | wxBOTTOM, 4);
    m_databaseBox = new wxChoice(this, 1062);
    middle->Add(m_databaseBox, 0, wxEXPAND | wxBOTTOM, 4);
    m_databaseNotice = new wxTextCtrl(this, 1093, wxEmptyString, wxDefaultPosition, wxSize(-1, 44), wxTE_MULTILINE);
    middle->Add(m_databaseNotice, 0, wxEXPAND);

    m_graph = new C2DGraphWnd(this, 1068, wxDefaultPosition, wxSize(360, 320));

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxEXPAND | wxALL, 6);
    all->Add(middle, 0, wxEXPAND | wxTOP | wxBOTTOM, 6);
    all->Add(m_graph, 1, wxEXPAND | wxALL, 6);
    SetSizer(all);

    // Numbers are taken when their box is left, with their checks, as before an action (the
    // name and the graph follow them); the name and notice as they are typed.
    for (wxTextCtrl* box : {m_emissivity, m_speed, m_start, m_end, m_adaptive, m_activeLength})
        box->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& aEvent) {
            // A focus event has to be skipped, or the native control does not finish losing the
            // focus.
            aEvent.Skip();
            if (!m_filling && MayValidate())
                CallAfter([this] {
                    // The check is put off until the focus change is over, because a refusal moves
                    // the focus back into the refused box, which must not happen while the focus
                    // is still on its way elsewhere.
                    if (TakeLeftFields())
                    {
                        m_editor.RegenerateName();
                        showFields(m_editor.GetFields());
                        drawGraph();
                    }
                });
        });
    m_notice->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_editor.GetMedium().note = FromWx(m_notice->GetValue());
    });
    // What was typed is taken before each action of the page (MayAct), the spin button's steps
    // and the check box's click as well.
    m_adaptiveSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& aEvent) {
        CCoolingMedium22& m = m_editor.GetMedium();
        m.adaptiveCoefficient = StepAdaptiveCoefficient(m.adaptiveCoefficient, aEvent.GetPosition() > 0 ? 1 : -1);
        // Back to 0, so that the sign of the next position is again the direction of the step.
        // Left alone, three steps up would stand at 3 and a following step down at 2, which would
        // be taken as another step up.
        m_adaptiveSpin->SetValue(0);
        showFields(m_editor.GetFields());
        drawGraph();
    });
    m_flowDirection->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // GetSelection gives wxNOT_FOUND, which is -1, when nothing is selected; that is stored as
        // 0, the first entry.
        m_editor.GetMedium().flowDirection = std::max(0, m_flowDirection->GetSelection());
        drawGraph();
    });
    m_bodyPosition->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_editor.GetMedium().bodyPosition = std::max(0, m_bodyPosition->GetSelection());
        drawGraph();
    });
    m_special->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_editor.GetMedium().specialDependence = m_special->GetValue() ? 1 : 0;
        // updateEnabling asks the editor and not the check box, so the flag has to be stored in
        // the medium first.
        updateEnabling();
    });
    m_databaseBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_database.Choose(m_databaseBox->GetSelection());
        const CCoolingMedium22* chosen = m_database.GetChosen();
        // ChangeValue, unlike SetValue, sends no text event, so showing the notice of the chosen
        // medium does not run the handler below that stores a notice.
        m_databaseNotice->ChangeValue(chosen ? ToWx(chosen->note) : wxString());
    });
    m_databaseNotice->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_database.SetNotice(m_database.GetChosenIndex(), FromWx(m_databaseNotice->GetValue()));
    });
    // Command events of a button travel up to its parent, so the page can bind the two buttons by
    // id without keeping pointers to them.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TakeFromDatabase(); }, 1072);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddToDatabase(); }, 1071);
    m_mediumTemperature->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditMediumTemperature(); });
    ShowMedium();
}

// Gathers the texts as they stand, unchecked; the checks are made in CMediumEditor::TakeFields.
// Flow direction, body position and the special flag are not part of it, because their handlers
// store them in the medium at once.
SMediumEditorFields CDlgCoolMedium::fields() const
{
    SMediumEditorFields f;
    for (int m = 0; m < 4; ++m)
        if (m_models[m]->GetValue())
            f.model = m;
    f.name = FromWx(m_name->GetValue());
    f.notice = FromWx(m_notice->GetValue());
    f.emissivity = FromWx(m_emissivity->GetValue());
    f.speed = FromWx(m_speed->GetValue());
    f.startTemperature = FromWx(m_start->GetValue());
    f.endTemperature = FromWx(m_end->GetValue());
    f.adaptive = FromWx(m_adaptive->GetValue());
    f.activeLength = FromWx(m_activeLength->GetValue());
    return f;
}

// Writes the editor's values into the boxes without their handlers taking them for typing.
// m_filling is a plain flag and not a counter: it is false on return, so a caller that goes on
// filling controls has to set it again afterwards, as ShowMedium does.
void CDlgCoolMedium::showFields(const SMediumEditorFields& aFields)
{
    m_filling = true;
    for (int m = 0; m < 4; ++m)
        m_models[m]->SetValue(m == aFields.model);
    m_name->ChangeValue(ToWx(aFields.name));
    m_notice->ChangeValue(ToWx(aFields.notice));
    m_emissivity->ChangeValue(ToWx(aFields.emissivity));
    m_speed->ChangeValue(ToWx(aFields.speed));
    m_start->ChangeValue(ToWx(aFields.startTemperature));
    m_end->ChangeValue(ToWx(aFields.endTemperature));
    m_adaptive->ChangeValue(ToWx(aFields.adaptive));
    m_activeLength->ChangeValue(ToWx(aFields.activeLength));
    m_special->SetValue(m_editor.GetMedium().specialDependence != 0);
    m_filling = false;
    updateEnabling();
}

// Clearing the box drops its selection with its entries, so the selection is set again from the
// index the database state keeps. That index is settled before the notice is shown, since the
// notice is the chosen medium's; with no media the notice becomes empty.
void CDlgCoolMedium::fillDatabaseBox()
{
    m_filling = true;
    m_databaseBox->Clear();
    for (const auto& m : m_database.GetMedia())
        m_databaseBox->Append(ToWx(m->name));
    // The medium the user chose stays chosen; with none yet (a list that was empty), the first.
    if (m_database.GetChosenIndex() < 0 && m_database.GetCount() > 0)
        m_database.Choose(0);
    if (m_database.GetChosenIndex() >= 0)
        m_databaseBox->SetSelection(m_database.GetChosenIndex());
    const CCoolingMedium22* chosen = m_database.GetChosen();
    m_databaseNotice->ChangeValue(chosen ? ToWx(chosen->note) : wxString());
    m_filling = false;
}

void CDlgCoolMedium::ShowMedium()
{
    showFields(m_editor.GetFields());
    FillHtcTableCtrl(*m_table, HtcTableOf(m_editor.GetMedium()), m_unit);
    m_filling = true;
    // The list is rebuilt because its length depends on the surface: an inner one offers only the
    // first direction, others offer two.
    m_flowDirection->Set(wxArrayString{});
    m_flowDirection->Append(wxS("podélně"));
    if (!m_editor.IsInnerSurface())
        m_flowDirection->Append(wxS("kolmo"));
    // The index is held within the list. A stored direction of 1 on an inner surface, where the
    // list has one entry, gives min(1, 0) = 0 and shows that entry; the medium keeps its 1, as
    // SetSelection sends no event.
    m_flowDirection->SetSelection(std::min<int>(m_editor.GetMedium().flowDirection, m_flowDirection->GetCount() - 1));
    m_bodyPosition->Set(wxArrayString{});
    m_bodyPosition->Append(wxS("vodorovně"));
    m_bodyPosition->Append(wxS("svisle"));
    m_bodyPosition->SetSelection(std::clamp(m_editor.GetMedium().bodyPosition, 0, 1));
    m_filling = false;
    fillDatabaseBox();
    drawGraph();
}

bool CDlgCoolMedium::TakeMedium(bool aValidate)
{
    return take(fields(), aValidate);
}

// Runs ahead of an action of the page, when a clicked radio may already show the new model.
// Putting the stored model in its place leaves the change of model to SelectModel, where
// ChangeModel can still refuse it.
bool CDlgCoolMedium::TakeTypedFields()
{
    // The model is its radios' own action.
    SMediumEditorFields typed = fields();
    typed.model = m_editor.GetMedium().heatTransferModel;
    return take(typed, true);
}

// After a refused action the control that was clicked already shows the new choice. This puts the
// radios, the check box and the lists back to what the medium and the database state hold.
void CDlgCoolMedium::ShowStoredChoices()
{
    // The typed text stays to be mended.
    const CCoolingMedium22& medium = m_editor.GetMedium();
    m_filling = true;
    for (int m = 0; m < 4; ++m)
        m_models[m]->SetValue(m == medium.heatTransferModel);
    m_special->SetValue(medium.specialDependence != 0);
    m_flowDirection->SetSelection(std::min<int>(medium.flowDirection, m_flowDirection->GetCount() - 1));
    m_bodyPosition->SetSelection(std::clamp(medium.bodyPosition, 0, 1));
    if (m_database.GetChosenIndex() >= 0)
        m_databaseBox->SetSelection(m_database.GetChosenIndex());
    m_filling = false;
    updateEnabling();
}

// Takes the boxes first and the table second. With aValidate a refused box ends the method before
// the table is read. Without it the table is still taken and stored, and false only tells the
// caller that some box was refused.
bool CDlgCoolMedium::take(const SMediumEditorFields& aFields, bool aValidate)
{
    const std::optional<int> refused = m_editor.TakeFields(aFields, aValidate);
    if (refused && aValidate)
    {
        // The refusal comes back as the id of the box concerned, which is why the boxes are
        // created with the kMedium ids.
        if (wxWindow* box = FindWindow(*refused))
            box->SetFocus();
        return false;
    }
    SHtcTable table = ReadHtcTableCtrl(*m_table, m_unit, HtcTableOf(m_editor.GetMedium()));
    // The cells are rewritten only when SortHtcTable reports true; otherwise they stay as they are
    // on the screen. The sorted table is stored in both cases.
    if (SortHtcTable(table))
        FillHtcTableCtrl(*m_table, table, m_unit);
    SetHtcTable(m_editor.GetMedium(), table);
    return !refused;
}

void CDlgCoolMedium::SelectModel(int aModel)
{
    // A true result means a refusal. The clicked radio has moved by then, so the display is
    // brought back to the stored model.
    if (m_editor.ChangeModel(fields(), aModel))
    {
        ShowStoredChoices();  // the refused box keeps the old model and its text
        return;
    }
    // The radio already shows the new model, so fields() carries it along. The boxes are then
    // shown again as the editor now holds them, together with the enabling that belongs to the new
    // model.
    TakeMedium(false);
    showFields(m_editor.GetFields());
    drawGraph();
}

void CDlgCoolMedium::TakeFromDatabase()
{
    const CCoolingMedium22* chosen = m_database.GetChosen();
    if (!chosen)
        return;
    m_editor.TakeDatabaseMedium(*chosen);
    showFields(m_editor.GetFields());
    FillHtcTableCtrl(*m_table, HtcTableOf(m_editor.GetMedium()), m_unit);
    drawGraph();
}

// The typed values have to pass their checks first, because the entry is made from the editor's
// medium and not from the boxes. After a refusal nothing is added.
void CDlgCoolMedium::AddToDatabase()
{
    if (!TakeMedium(true))
        return;
    m_database.AddCopy(m_editor.DatabaseEntry());  // chosen in the box
    fillDatabaseBox();
    // The database page is looked up among the pages of the sheet, so the editor page needs no
    // pointer to it. Marking it makes its next activation show the first medium instead of the one
    // it had.
    if (m_sheet)
        for (int i = 0; i < m_sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CDlgDatabaseMedium*>(m_sheet->GetPage(i)))
                page->MarkModified();
}

// The dialog gets the values in the shown unit and they are written back only on OK. Cancel gives
// false, but what TakeMedium took from the page before the dialog opened stays in the medium.
bool CDlgCoolMedium::EditMediumTemperature()
{
    if (!TakeMedium(true))
        return false;
    CCoolingMedium22& m = m_editor.GetMedium();
    CDlgMediumTemp    dialog(this, MediumTempValuesOf(m, m_editor.IsFirstSequence(), m_unit), m_unit);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    StoreMediumTempValues(dialog.GetValues(), m, m_unit);
    return true;
}

void CDlgCoolMedium::drawGraph()
{
    C2DGraphSet* set = m_graph->GetGraphSet();
    if (!set)
        return;
    const CCoolingMedium22& m = m_editor.GetMedium();
    // With the coefficient model the points come from the medium's own table and its adaptive
    // coefficient. The other models have their curve worked out by the editor's AirCurve, with 1.0
    // in place of the coefficient.
    if (m.heatTransferModel == CCoolingMedium::kCoefficients)
        DrawHtcGraph(*set, HtcGraphPoints(HtcTableOf(m), m.adaptiveCoefficient, m_unit), true, false, m_unit);
    else
        DrawHtcGraph(*set, HtcGraphPoints(m_editor.AirCurve(), 1.0, m_unit), false, true, m_unit);
    m_graph->Refresh();
}

// Labels and fields are switched together through their ids, so one flag covers a whole group:
// temperatures greys two boxes and their two labels. An id without a window is passed over. A new
// field needs its id, and that of its label, added to the matching group here.
void CDlgCoolMedium::updateEnabling()
{
    const SMediumEditorEnabling e = m_editor.GetEnabling(m_database.GetCount());
    const auto enable = [this](std::initializer_list<int> aIds, bool aOn) {
        for (int id : aIds)
            if (wxWindow* w = FindWindow(id))
                w->Enable(aOn);
    };
    enable({1129, kMediumEmissivity}, e.emissivity);
    enable({1130, kMediumSpeed}, e.speed);
    enable({1131, 1132, kMediumStartTemperature, kMediumEndTemperature}, e.temperatures);
    enable({1241, 1073}, e.special);
    enable({1097}, e.temperatureDialog);
    enable({1157, kMediumAdaptive, 1184}, e.tableExtras);
    enable({1360, 1245}, e.flowDirection);
    enable({1361, 1246}, e.bodyPosition);
    enable({1377, kMediumActiveLength}, e.activeLength);
    enable({1062}, e.databaseBox);
    m_table->Enable(e.table);
}

// Media may have been added, renamed or deleted on the database page while it was in front, so the
// list and the enabling that depends on its count are brought up to date.
bool CDlgCoolMedium::OnActivatePage()
{
    fillDatabaseBox();
    updateEnabling();
    return true;
}

// When the sheet is being cancelled the checks are left out, so that a box with unusable text
// cannot hold the user in the sheet.
bool CDlgCoolMedium::MayLeave()
{
    // As before an action: a box left for OK is not refused twice.
    return IsSheetCancelling() || MayAct();
}

bool CDlgCoolMedium::OnTableEndEdit(int, int, int)
{
    // The table with the boxes that pass their checks; a refused one stays as typed.
    TakeMedium(false);
    // take() refills the table only after a sort that reported true, so it is refilled here as
    // well, which shows the edited cell as it was stored and not as it was typed.
    FillHtcTableCtrl(*m_table, HtcTableOf(m_editor.GetMedium()), m_unit);
    drawGraph();
    return true;
}

// The cells are read from the control first, so values on the screen go into the changed table.
// The row functions work on this local copy and give back the row to focus; an unknown command
// returns before anything is stored.
void CDlgCoolMedium::OnTableMessage(int, int aMessage, int)
{
    SHtcTable table = ReadHtcTableCtrl(*m_table, m_unit, HtcTableOf(m_editor.GetMedium()));
    int       focus = FocusedRow(*m_table);
    switch (aMessage)
    {
    case TM_ADD_ROW: focus = AppendHtcPoint(table); break;
    case TM_INSERT_ROW: focus = InsertHtcPoint(table, focus); break;
    case TM_DELETE_ROW: focus = DeleteHtcPoint(table, focus); break;
    case TM_RESET_ROWS:
        ResetHtcTable(table);
        // The note is emptied in the medium directly, because the ChangeValue below sends no event
        // that would do it.
        m_editor.GetMedium().note.Empty();
        m_notice->ChangeValue(wxString());
        focus = 1;
        break;
    default: return;
    }
    SortHtcTable(table);
    SetHtcTable(m_editor.GetMedium(), table);
    FillHtcTableCtrl(*m_table, table, m_unit);
    // The focus comes last, when the refilled table has the row it names; an added row did not
    // exist in the control before. A row of 0 is the header or none and sets no focus.
    if (focus >= 1)
        m_table->SetFocusCell(focus, 0);
    drawGraph();
}

// --- database page --------------------------------------------------------------------------

CDlgDatabaseMedium::CDlgDatabaseMedium(CMediaDatabaseState& aDatabase, int aUnit, bool aRequireTwoPoints)
    : CTabPage(126), m_database(aDatabase), m_unit(aUnit), m_requireTwoPoints(aRequireTwoPoints)
{
}

// Builds the list's page: the name combo, which both selects a medium and renames it, then the
// notice, the table, the temperature and the graph. As on the editor page, the window must exist
// beforehand, and the database must be loaded, since fillNames at the end shows its media.
void CDlgDatabaseMedium::BuildControls()
{
    auto* left = new wxBoxSizer(wxVERTICAL);
    m_names = new CSXCombo(this, 1069, this, wxSize(220, -1));
    left->Add(m_names, 0, wxEXPAND | wxBOTTOM, 4);
    m_notice = new wxTextCtrl(this, 1156, wxEmptyString, wxDefaultPosition, wxSize(-1, 50), wxTE_MULTILINE);
    left->Add(m_notice, 0, wxEXPAND | wxBOTTOM, 4);
    m_table = MakeTable(this, this, MENU_GRID_ROWS_SHORT);
    left->Add(m_table, 1, wxEXPAND | wxBOTTOM, 4);
    auto* temperatureLine = new wxBoxSizer(wxHORIZONTAL);
    temperatureLine->Add(new wxStaticText(this, 1228, ToWx(FormatPromptText(3558, {GetTemperatureUnitLabel(m_unit)}))),
                         1, wxALIGN_CENTER_VERTICAL);
    m_temperature = NumberBox(this, 1065);
    temperatureLine->Add(m_temperature, 0);
    left->Add(temperatureLine, 0, wxEXPAND | wxBOTTOM, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, 1070, wxS("Nové")), 1, wxRIGHT, 3);
    buttons->Add(new wxButton(this, 1043, wxS("Vymazat")), 1, wxRIGHT, 3);
    buttons->Add(new wxButton(this, 1045, wxS("Přejmenovat")), 1);
    left->Add(buttons, 0, wxEXPAND);
    m_graph = new C2DGraphWnd(this, 1068, wxDefaultPosition, wxSize(360, 320));
    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxEXPAND | wxALL, 6);
    all->Add(m_graph, 1, wxEXPAND | wxALL, 6);
    SetSizer(all);

    // Only what the user types is the shown medium's: the boxes filled by the page are not.
    m_notice->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_database.SetNotice(m_database.GetShownIndex(), FromWx(m_notice->GetValue()));
    });
    // Typing only sets a mark; the number is read in TakeTypedTemperature. While the mark stands,
    // ShowSelected leaves the box alone, so half-typed text is not overwritten.
    m_temperature->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_database.NoteTemperatureTyped();
    });
    // Every action has taken what was typed first (MayAct).
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_database.AddNew();
        fillNames();
    }, 1070);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_database.DeleteShown())
            fillNames();
    }, 1043);
    // Renaming only puts the focus into the combo. The new name arrives later in OnSXComboNotify
    // as TextEdited.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_names->SetFocus(); }, 1045);
    fillNames();
}

// The names are listed in the order of the media, so a position in the combo is also the index
// that Show and Rename expect. That link breaks if the combo is ever sorted or filtered on its
// own.
void CDlgDatabaseMedium::fillNames()
{
    std::vector<CString> names;
    for (const auto& m : m_database.GetMedia())
        names.push_back(m->name);
    m_names->SetItems(names, m_database.GetShownIndex());
    ShowSelected();
}

// Shows the medium the database state marks as shown. With none, the table and notice are empty
// and the temperature box gets 20 in the shown unit.
void CDlgDatabaseMedium::ShowSelected()
{
    m_filling = true;
    const CCoolingMedium22* shown = m_database.GetShown();
    FillHtcTableCtrl(*m_table, shown ? HtcTableOf(*shown) : SHtcTable{}, m_unit);
    m_notice->ChangeValue(shown ? ToWx(shown->note) : wxString());
    if (!m_database.IsTemperatureTyped())
        m_temperature->ChangeValue(
            ToWx(FormatNumberShort(ConvertTemperature(shown ? shown->startTemperature : 20.0, true, m_unit))));
    m_filling = false;
    updateEnabling();
    drawGraph();
}

bool CDlgDatabaseMedium::TakeTypedFields()
{
    // A name still being edited is finished first, so it is taken even when the temperature after
    // it is refused.
    m_names->EndEdit();
    return TakeTypedTemperature(true);
}

void CDlgDatabaseMedium::ShowStoredChoices()
{
    m_names->ShowChosen();
}

// Gives false only with aValidate, after a message and with the focus back in the box. Nothing
// typed counts as success. The limits of -273 and 1200 are converted to the shown unit before the
// comparison, so the user's number is judged in the unit it was typed in; where no conversion is
// needed, 1250 is refused.
bool CDlgDatabaseMedium::TakeTypedTemperature(bool aValidate)
{
    if (!m_database.IsTemperatureTyped())
        return true;
    const std::optional<double> t = ParseUserNumber(FromWx(m_temperature->GetValue()));
    const bool inside = t && CheckDoubleInRange(*t, ConvertTemperature(-273.0, true, m_unit),
                                                ConvertTemperature(1200.0, true, m_unit));
    if (inside)
    {
        m_database.TakeTypedTemperature(ConvertTemperature(*t, false, m_unit));
        return true;
    }
    if (aValidate)
    {
        // Text that is no number and a number out of range get different messages; only the second
        // can quote the number.
        if (!t)
            Prompts().Prompt(38132);
        else
            Prompts().Prompt(3464, PromptButtons::Ok, PromptIcon::Warning, {FormatUserNumber(*t, 2)});
        m_temperature->SetFocus();
        return false;
    }
    return true;  // stays typed: the leave check refuses it
}

void CDlgDatabaseMedium::drawGraph()
{
    C2DGraphSet* set = m_graph->GetGraphSet();
    if (!set)
        return;
    const CCoolingMedium22* shown = m_database.GetShown();
    std::vector<std::pair<double, double>> points;
    // A stored medium is drawn with a factor of 1.0, not with its adaptive coefficient. With no
    // medium shown, the empty list is still handed to DrawHtcGraph.
    if (shown)
        points = HtcGraphPoints(HtcTableOf(*shown), 1.0, m_unit);
    DrawHtcGraph(*set, points, true, false, m_unit);
    m_graph->Refresh();
}

void CDlgDatabaseMedium::updateEnabling()
{
    for (int id : {1069, 1156, 1045})
        if (wxWindow* w = FindWindow(id))
            w->Enable(m_database.HasMedia());
    if (wxWindow* w = FindWindow(1043))
        w->Enable(m_database.CanDelete());
}

bool CDlgDatabaseMedium::OnActivatePage()
{
    // The editor page may have added a medium or edited a notice meanwhile, and a write may
    // have brought in the media another program wrote.
    if (m_modified)
    {
        // The mark is cleared as it is used, so a later activation keeps the medium the user has
        // chosen since. Showing -1 stands for no medium when the list is empty.
        m_modified = false;
        m_database.Show(m_database.GetCount() > 0 ? 0 : -1);
    }
    fillNames();
    return true;
}

// The order matters: a pending name and temperature are stored first, the page then shows the
// result, and the database makes its own check last, on complete data. m_requireTwoPoints decides
// whether that check asks for two points in the table.
bool CDlgDatabaseMedium::MayLeave()
{
    if (IsSheetCancelling())
        return true;
    m_names->EndEdit();
    if (!TakeTypedTemperature(true))
        return false;
    ShowSelected();
    return m_database.MayLeave(m_requireTwoPoints);
}

void CDlgDatabaseMedium::OnSXComboNotify(int, SXComboCode aCode)
{
    if (aCode == SXComboCode::TextEdited)
    {
        // The combo knows which medium the name was typed for.
        const int index = m_names->GetCurSel();
        CString   name;
        m_names->GetLBText(index, name);
        m_database.Rename(index, name);
        return;
    }
    // Any other notification is taken as a new choice in the list. The qualified call asks
    // wxComboBox itself for the list position, whereas GetCurSel above gives the medium the edited
    // name belongs to.
    m_database.Show(m_names->wxComboBox::GetSelection());
    ShowSelected();
}

bool CDlgDatabaseMedium::OnTableEndEdit(int, int, int)
{
    // The table shows the shown medium: the grid hands the edit on before another medium is.
    const CCoolingMedium22* shown = m_database.GetShown();
    m_database.EditTable(m_database.GetShownIndex(),
                         ReadHtcTableCtrl(*m_table, m_unit, shown ? HtcTableOf(*shown) : SHtcTable{}));
    // Taken without a message, since the user was editing the table. A temperature that cannot be
    // used keeps its mark, so ShowSelected leaves its text in the box for the check on leaving.
    TakeTypedTemperature(false);
    ShowSelected();
    return true;
}

void CDlgDatabaseMedium::OnTableMessage(int, int aMessage, int)
{
    const CCoolingMedium22* shown = m_database.GetShown();
    if (!shown)
        return;
    // Starts from the stored table and not from the cells, unlike the editor page, because
    // OnTableEndEdit has already stored finished edits. The reset command is not handled here and
    // ends in the default branch.
    SHtcTable table = HtcTableOf(*shown);
    int       focus = FocusedRow(*m_table);
    switch (aMessage)
    {
    case TM_ADD_ROW: focus = AppendHtcPoint(table); break;
    case TM_INSERT_ROW: focus = InsertHtcPoint(table, focus); break;
    case TM_DELETE_ROW: focus = DeleteHtcPoint(table, focus); break;
    default: return;
    }
    TakeTypedTemperature(false);
    m_database.EditTable(m_database.GetShownIndex(), table);
    ShowSelected();
    if (focus >= 1)
        m_table->SetFocusCell(focus, 0);
}

// --- sheet ------------------------------------------------------------------------------------

CDlgCoolingCondition::CDlgCoolingCondition(wxWindow* aParent, const wxString& aCaption, CShape3153& aShape,
                                           int aSide, int aSequence, const std::filesystem::path& aDatabaseFolder)
    : CTabSheet(aParent, aCaption),
      m_editor(std::make_unique<CMediumEditor>(aShape, aSide, aSequence,
                                               CurrentTemperatureUnit())),
      m_database(std::make_unique<CMediaDatabaseState>(aDatabaseFolder))
{
    const int unit = CurrentTemperatureUnit();
    // Loaded before the pages are built, since their BuildControls fill the lists from it.
    m_database->Load();
    m_editorPage = new CDlgCoolMedium(*m_editor, *m_database, unit);
    // The page is added before its controls are built, because they need it as their parent
    // window.
    AddPage(m_editorPage);
    m_editorPage->BuildControls();
    m_databasePage = new CDlgDatabaseMedium(*m_database, unit);
    AddPage(m_databasePage);
    m_databasePage->BuildControls();
    // Enter in a field confirms the sheet as OK does, through the pages' checks of what was
    // typed; a note keeps Enter for its lines, a table's cell for the end of its edit.
    if (auto* ok = wxDynamicCast(FindWindow(wxID_OK), wxButton))
        PressDefaultOnEnter(*this, *ok);
    SetSize(FromDIP(wxSize(1000, 600)));
}

// wxDialog calls this on OK and stays open when it gives false. A refusal by the editor page ends
// the test before the database page is asked, and the shape is not committed until both have
// agreed. m_changed keeps what Commit reports.
bool CDlgCoolingCondition::TransferDataFromWindow()
{
    // Both pages in turn: the editor's checks, then the database's two points and its file.
    if (!m_editorPage->MayLeave() || !m_databasePage->MayLeave())
        return false;
    m_changed = m_editor->Commit();
    return true;
}

// --- the database on its own ------------------------------------------------------------------

CDlgDatabaseMediumGlobal::CDlgDatabaseMediumGlobal(wxWindow* aParent, const std::filesystem::path& aDatabaseFolder)
    : wxDialog(aParent, wxID_ANY, CatalogueText(126), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_database(std::make_unique<CMediaDatabaseState>(aDatabaseFolder))
{
    const int unit = CurrentTemperatureUnit();
    m_database->Load();
    // The false lets this dialog be left without the two points per table that the sheet asks for.
    m_page = new CDlgDatabaseMedium(*m_database, unit, false);
    // There is no tab sheet here to take the page in, so the dialog creates its window itself
    // before the controls are built.
    m_page->Create(this);
    m_page->BuildControls();
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_page, 1, wxEXPAND);
    auto* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);
    CentreOnParent();
}

bool CDlgDatabaseMediumGlobal::TransferDataFromWindow()
{
    return m_page->MayLeave();
}
