// Dialog 124 "Teplota média": how the medium's temperature follows the body's surface or the heat
// the medium takes up, bound to the rules of SMediumTempValues.
#pragma once

#include "app/core/coolingmedia.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

class CTableCtrlEx;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

/// The dialog is the gate of its cells and its air temperature (CActionGate): nothing acts
/// before they are taken, a refusal puts the choice back.
class CDlgMediumTemp : public wxDialog, public CActionGate, public ITableListener
{
public:
    /// Edits a copy of aValues; GetValues gives it back after OK.
    CDlgMediumTemp(wxWindow* aParent, const SMediumTempValues& aValues, int aUnit);

    const SMediumTempValues& GetValues() const { return m_values; }
    CTableCtrlEx*            Table() const { return m_table; }
    wxTextCtrl*              AirTemperature() const { return m_air; }
    wxCheckBox*              FromPrevious() const { return m_previous; }

    /// OK: the air temperature must be a number within −273 … 1200 °C in the display unit, and
    /// a heat balance must have a mass (or flow) and a specific heat above 0
    /// (RefuseMediumTempValues), else the value is named and the dialog stays open.
    bool TransferDataFromWindow() override;

    /// A value the table took that the heat balance cannot use (a mass, flow or specific heat
    /// of 0) is refused with its message.
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;

    wxWindow& GateWindow() override { return *this; }
    /// The air temperature typed, while it can be typed: a number within −273 … 1200 °C in the
    /// display unit, else its message.
    bool TakeTypedFields() override;
    /// The radios, the check box and the list as the values hold them.
    void ShowStoredChoices() override;

private:
    void takeControls();
    bool takeAir();
    /// Shows the message of aRefusal and puts the keyboard into the table.
    void showRefusal(const SMediumTempRefusal& aRefusal);
    void fillTable();
    void updateEnabling();

    SMediumTempValues m_values;
    int               m_unit;
    wxRadioButton*    m_surface = nullptr;
    wxRadioButton*    m_heat = nullptr;
    wxStaticText*     m_airLabel = nullptr;
    wxTextCtrl*       m_air = nullptr;
    wxChoice*         m_massOrFlow = nullptr;
    CTableCtrlEx*     m_table = nullptr;
    wxCheckBox*       m_previous = nullptr;
};
