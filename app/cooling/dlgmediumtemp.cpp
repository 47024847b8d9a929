/*
 * Edits how the temperature of a cooling medium is determined, working on its own copy of the
 * values, m_values. The radio buttons and the check box go into that copy through takeControls,
 * the air temperature through takeAir and the table cells through OnTableEndEdit. fillTable and
 * updateEnabling then derive the rows and the enabled controls from m_values alone, so a change
 * has to be stored before they are called. On OK the controls and the air temperature are taken
 * once more and the complete set is checked.
 */
#include "app/cooling/dlgmediumtemp.h"

#include "app/core/appsettings.h"
#include "app/core/coolingpoints.h"
#include "ui/text/numbertext.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxtext.h"
#include "platform/prompt.h"
#include "ui/table/tablectrlex.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>


namespace
{
constexpr int      kTableId = 1120;
constexpr COLORREF kSilver = RGB(192, 192, 192);
} // namespace

CDlgMediumTemp::CDlgMediumTemp(wxWindow* aParent, const SMediumTempValues& aValues, int aUnit)
    : wxDialog(aParent, wxID_ANY, wxS("Teplota média")), m_values(aValues), m_unit(aUnit)
{
    // Runs before any control is made, because the air temperature box and the mass choice take
    // their first contents from m_values.
    InitMediumTempValues(m_values);
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_surface = new wxRadioButton(this, 1361, wxS("závislost na teplotě povrchu tělesa"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
    m_heat = new wxRadioButton(this, 1362, wxS("závislost na přenesené tepelné energii"));
    all->Add(m_surface, 0, wxALL, 4);
    auto* airLine = new wxBoxSizer(wxHORIZONTAL);
    m_airLabel = new wxStaticText(this, 1145, ToWx(FormatPromptText(3473, {GetTemperatureUnitLabel(m_unit)})));
    airLine->Add(m_airLabel, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 24);
    m_air = new wxTextCtrl(this, 1002, ToWx(FormatNumberShort(m_values.airTemperature)), wxDefaultPosition,
                           wxSize(80, -1));
    airLine->Add(m_air, 0);
    all->Add(airLine, 0, wxEXPAND | wxALL, 4);
    all->Add(m_heat, 0, wxALL, 4);
    m_massOrFlow = new wxChoice(this, 1363);
    m_massOrFlow->Append(CatalogueText(3623));
    // With mass flow stored the box starts without a selection, since its single entry stands for
    // the other case.
    if (m_values.useMassFlow == 0)
        m_massOrFlow->SetSelection(0);
    all->Add(m_massOrFlow, 0, wxEXPAND | wxLEFT | wxRIGHT, 24);
    m_table = new CTableCtrlEx(6, 3, 1, 0);
    m_table->Create(this, kTableId, wxDefaultPosition, wxSize(380, 180), wxWANTS_CHARS | wxBORDER_SUNKEN);
    m_table->SetTableListener(this);
    m_table->EnableCellSelection(false);
    all->Add(m_table, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 24);
    m_previous = new wxCheckBox(this, 1376, wxS("počáteční teplota z předchozí ochlazovací sekvence"));
    all->Add(m_previous, 0, wxALL, 8);
    auto* buttons = CreateOkCancelButtons(this, wxS("Storno"));
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);

    m_surface->SetValue(m_values.dependence == 0);
    m_heat->SetValue(m_values.dependence == 1);
    m_previous->SetValue(m_values.fromPrevious);
    for (wxWindow* w : {static_cast<wxWindow*>(m_surface), static_cast<wxWindow*>(m_heat)})
        w->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // Must come first: the two calls below look at m_values, not at the buttons, and would
            // otherwise show the previous choice.
            takeControls();
            fillTable();
            updateEnabling();
        });
    m_previous->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        takeControls();
        fillTable();
        updateEnabling();
    });
    m_massOrFlow->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_values.useMassFlow = 0;  // the box offers the constant mass only
        fillTable();
    });
    fillTable();
    updateEnabling();
    CentreOnParent();
}

void CDlgMediumTemp::ShowStoredChoices()
{
    // The reverse of takeControls: buttons whose click was not taken into m_values return to the
    // stored state.
    m_surface->SetValue(m_values.dependence == 0);
    m_heat->SetValue(m_values.dependence == 1);
    m_previous->SetValue(m_values.fromPrevious);
}

// Leaves out the air temperature, which can be refused and so has its own method with a result.
void CDlgMediumTemp::takeControls()
{
    m_values.dependence = m_heat->GetValue() ? 1 : 0;
    m_values.fromPrevious = m_previous->GetValue();
}

void CDlgMediumTemp::fillTable()
{
    const int width = 380;
    // Multiplying before dividing keeps the integer arithmetic from giving 0. The widths come to
    // 243, 68 and 68, which is 379 of the 380 pixels.
    m_table->SetColumnWidth(0, width * 64 / 100);
    m_table->SetColumnWidth(1, width * 18 / 100);
    m_table->SetColumnWidth(2, width * 18 / 100);
    m_table->SetRowHeight(0, 30);
    m_table->SetItemText(0, 0, CStringEx(3603));
    // Only the rows returned here are written and none is removed, so a shorter list would leave
    // old rows standing below it.
    const std::vector<SMediumTempRow> rows = MediumTempRows(m_values, m_unit);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int row = static_cast<int>(i) + 1;
        for (int col = 0; col < 3; ++col)
        {
            STableItem item;
            item.row = row;
            item.col = col;
            item.mask = TIF_STATE | TIF_FGCOLOUR | TIF_FORMAT;
            item.fgColour = rows[i].silver ? kSilver : CLR_DEFAULT;
            item.format = col == 0 ? DT_LEFT | DT_VCENTER | DT_SINGLELINE : DT_CENTER | DT_VCENTER | DT_SINGLELINE;
            // Only the last column carries a typed value that may be edited, row by row; name and
            // unit are plain text and locked.
            if (col == 2)
            {
                item.mask |= TIF_VALUE;
                item.value = rows[i].value;
                item.state = rows[i].readOnly ? TIS_READONLY : 0;
            }
            else
            {
                item.mask |= TIF_TEXT;
                item.text = col == 0 ? rows[i].name : rows[i].unit;
                item.state = TIS_READONLY;
            }
            m_table->SetItem(&item);
        }
    }
    m_table->Redraw();
}

void CDlgMediumTemp::updateEnabling()
{
    const SMediumTempEnabling e = GetMediumTempEnabling(m_values);
    m_surface->Enable(e.surfaceDependence);
    m_heat->Enable(e.heatDependence);
    m_air->Enable(e.airTemperature);
    m_airLabel->Enable(e.airTemperature);
    m_massOrFlow->Enable(e.massOrFlow);
    m_previous->Enable(e.fromPrevious);
    // A disabled box shows what m_values holds, not a tick left over from before.
    if (!e.fromPrevious)
        m_previous->SetValue(m_values.fromPrevious);
}

bool CDlgMediumTemp::OnTableEndEdit(int, int aRow, int aCol)
{
    if (aCol != 2)
        return true;
    // Read before fillTable, which overwrites the cell with the stored value; the refusal below
    // still needs the typed text.
    const CString text = m_table->GetItemText(aRow, aCol);
    const bool    taken = StoreMediumTempCell(m_values, aRow, text, m_unit);
    fillTable();  // a refused value shows the one kept
    if (taken)
        return true;
    // The reason is looked up only after the table is restored, so the kept value is already in
    // place behind the message. Without a reason the edit is refused silently.
    if (const std::optional<SMediumTempRefusal> refusal = RefuseMediumTempCell(m_values, aRow, text))
        showRefusal(*refusal);
    return false;
}

void CDlgMediumTemp::showRefusal(const SMediumTempRefusal& aRefusal)
{
    Prompts().Prompt(aRefusal.messageId, PromptButtons::Ok, PromptIcon::Warning, aRefusal.args);
    // Puts the user back in the table, where the refused value has to be corrected.
    m_table->SetFocus();
}

bool CDlgMediumTemp::TakeTypedFields()
{
    // A greyed field holds what the dialog was given, not what was typed.
    return !m_air->IsEnabled() || takeAir();
}

// Stores the typed air temperature only after both checks. On a refusal m_values keeps the former
// number, while the box keeps the typed text and gets the focus.
bool CDlgMediumTemp::takeAir()
{
    const std::optional<double> air = ParseUserNumber(FromWx(m_air->GetValue()));
    if (!air)
    {
        Prompts().Prompt(38132);
        m_air->SetFocus();
        return false;
    }
    // The limits are converted to the dialog's unit because the number is typed, and also stored,
    // in that unit.
    if (!CheckDoubleInRange(*air, ConvertTemperature(-273.0, true, m_unit), ConvertTemperature(1200.0, true, m_unit)))
    {
        Prompts().Prompt(3464, PromptButtons::Ok, PromptIcon::Warning, {FormatUserNumber(*air, 2)});
        m_air->SetFocus();
        return false;
    }
    m_values.airTemperature = *air;
    return true;
}

bool CDlgMediumTemp::TransferDataFromWindow()
{
    // The dependence and the check box go in first, so that RefuseMediumTempValues judges the
    // values as they now stand on screen.
    takeControls();
    if (!takeAir())
        return false;
    // A mass, flow or specific heat of 0 the dialog was given (an older file) is refused too.
    if (const std::optional<SMediumTempRefusal> refusal = RefuseMediumTempValues(m_values))
    {
        showRefusal(*refusal);
        // Returning false keeps the dialog open; wxDialog closes on OK only when this method
        // returns true.
        return false;
    }
    return true;
}
