// CDlgHVLimitsSetting: the dialog of the shown picture's horizontal or vertical limits
// ("Svislý a vodorovný rozsah"). It shows the maximum and minimum of the chosen direction in
// the user's length unit, "Zobrazit vše" gives that direction's full range back, and OK
// refuses a minimum not below the maximum. The rules are CLimitsDialogRules. The dialog is the
// gate of its two fields (CActionGate): a direction or "Zobrazit vše" comes after they are taken.
#pragma once

#include "contour/plot/scaledialogrules.h"
#include "ui/action/actiongate.h"

#include <wx/dialog.h>

class wxRadioButton;
class wxTextCtrl;

namespace ContourSpace
{

class CSXButton;

class CDlgHVLimitsSetting : public wxDialog, public CActionGate
{
public:
    static constexpr int kHorizontalId = 1001;
    static constexpr int kVerticalId = 1002;
    static constexpr int kMaximumId = 1004;
    static constexpr int kMinimumId = 1005;
    static constexpr int kShowAllId = 1006;

    explicit CDlgHVLimitsSetting(wxWindow* aParent);

    /// The plot's ten-double limits block and its user options (for the length factor).
    void SetLimits(const double aBlock[10], const CUserOptions& aOptions) { m_limits.SetLimits(aBlock, aOptions); }
    /// The edited block; valid after OK.
    void GetLimits(double aBlock[10]) const { m_limits.GetLimits(aBlock); }

    bool TransferDataToWindow() override;
    /// The two fields into the values; a text that is no number is refused with its message.
    bool TransferDataFromWindow() override;

    wxWindow& GateWindow() override { return *this; }
    /// The two fields typed, as OK takes them.
    bool TakeTypedFields() override { return TransferDataFromWindow(); }
    /// The direction as the dialog holds it.
    void ShowStoredChoices() override;

private:
    void build();
    void onDirection(wxCommandEvent& aEvent);
    void onShowAll(wxCommandEvent& aEvent);
    void onOk(wxCommandEvent& aEvent);

    CLimitsDialogRules m_limits;

    // Child windows, owned by wx.
    wxRadioButton* m_horizontal = nullptr;
    wxRadioButton* m_vertical = nullptr;
    wxTextCtrl*    m_maximum = nullptr;
    wxTextCtrl*    m_minimum = nullptr;
    CSXButton*     m_showAll = nullptr;
};

} // namespace ContourSpace
