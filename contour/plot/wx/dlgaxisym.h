// CDlgAxiSym: the rotation panel of the "Rozšířený styl" page: the swept angle ("90°" to
// "360°" or "předepsán" with its own value) and the number of segments, written into one
// revolving step per body. The values and their checks are SRotationValues
// (contour/plot/symmetrypagerules.h).
#pragma once

#include "contour/plot/symmetrypagerules.h"
#include "contour/plot/wx/embeddeddialog.h"
#include "ui/action/actiongate.h"

class wxRadioButton;
class wxTextCtrl;

namespace ContourSpace
{

/// The gate of its two fields: the typed angle and segments are taken, or refused with 10461,
/// before any button of the sheet acts (another angle's button would show other values).
class CDlgAxiSym : public CEmbeddedDialog, public CActionGate
{
public:
    static constexpr int kAngleIds[5] = {10109, 10110, 10111, 10112, 10113};
    static constexpr int kAngleEditId = 10094;
    static constexpr int kSegmentsEditId = 10114;

    using CEmbeddedDialog::CEmbeddedDialog;

    /// The angle and segments of the sheet's first 3D step; enabled when the sheet has steps.
    void          Load() override;
    void          SetEnabled(bool aEnabled) override;
    /// Typed texts that are no numbers, segments outside 1 to 360 or an angle outside
    /// (0, 360] are refused with 10461.
    std::uint32_t Apply() override;

    const SRotationValues& GetValues() const { return m_values; }

    wxWindow& GateWindow() override { return *this; }
    bool      TakeTypedFields() override;
    void      ShowStoredChoices() override;

protected:
    void BuildControls() override;

private:
    /// The controls into the values; false when a typed text is no number of its kind.
    bool readControls();
    /// The typed texts into aValues; false when one is no number of its kind.
    bool readTexts(SRotationValues& aValues) const;
    void showValues();
    void updateEnabling();
    void onAngle();

    SRotationValues m_values;
    wxRadioButton*  m_angles[5] = {};
    wxTextCtrl*     m_angle = nullptr;
    wxTextCtrl*     m_segments = nullptr;
};

} // namespace ContourSpace
