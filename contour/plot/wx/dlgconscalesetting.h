// CDlgConScaleSetting: the style dialog of the plot's colour scale ("Styl škály"): the scale's
// title and its font (CScaleStyleDialog), the levels' font and decimal places, and the value
// range with its automatic ends. The caller fills it through the setters, runs it and, after
// OK, reads the getters; the dialog holds values only. The range's rules are CScaleRangeRules.
#pragma once

#include "contour/plot/scaledialogrules.h"
#include "contour/plot/wx/scalestyledialog.h"

class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace ContourSpace
{

class CDlgConScaleSetting : public CScaleStyleDialog
{
public:
    static constexpr int kMaximumEditId = CScaleRangeRules::MaximumEdit;
    static constexpr int kMaximumAutoId = CScaleRangeRules::MaximumAuto;
    static constexpr int kMinimumEditId = CScaleRangeRules::MinimumEdit;
    static constexpr int kMinimumAutoId = CScaleRangeRules::MinimumAuto;
    static constexpr int kLevelFontId = kSecondFontId;
    static constexpr int kDecimalsId = 10089;

    explicit CDlgConScaleSetting(wxWindow* aParent);

    /// The scale's range block, allowed limits included; an automatic end shows its
    /// automatic value.
    void               SetRange(const CColorRange& aRange) { m_range.SetRange(aRange); }
    const CColorRange& GetRange() const { return m_range.GetRange(); }
    void               SetRangeLocked(int aLocked) { m_range.SetLocked(aLocked != 0); }
    void               SetLevelFont(const LOGFONT& aFont) { m_secondFont = aFont; }
    const LOGFONT&     GetLevelFont() const { return m_secondFont; }
    void               SetLevelColour(COLORREF aColour) { m_secondColour = aColour; }
    COLORREF           GetLevelColour() const { return m_secondColour; }
    void               SetDecimals(int aDecimals) { m_decimals = aDecimals; }
    int                GetDecimals() const { return m_decimals; }

    /// The values into the controls, with the range controls' enabling.
    bool TransferDataToWindow() override;
    /// The controls into the values; a typed limit that is no number or lies outside the
    /// allowed limits is refused with its message.
    bool TransferDataFromWindow() override;
    /// The limits typed, checked as OK checks them, with the automatic ends the dialog holds
    /// (a click on "automaticky" is the box's own action); then the title.
    bool TakeTypedFields() override;
    /// The boxes and the list as the dialog holds them.
    void ShowStoredChoices() override;

private:
    void build();
    void initControls() override;
    void onAutomatic(wxCommandEvent& aEvent);
    void onOk(wxCommandEvent& aEvent);

    CScaleRangeRules m_range;
    int              m_decimals = 0;

    // Child windows, owned by wx.
    wxChoice*   m_decimalsList = nullptr;
    wxTextCtrl* m_maximum = nullptr;
    wxCheckBox* m_maximumAuto = nullptr;
    wxTextCtrl* m_minimum = nullptr;
    wxCheckBox* m_minimumAuto = nullptr;
};

} // namespace ContourSpace
