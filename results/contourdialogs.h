// The options asked before a contour window opens: which phases the structure windows show,
// and which stages and whether means the property window shows.
#pragma once

#include "project/resultwindows.h"

#include <wx/dialog.h>

#include <array>

class wxCheckBox;
class wxRadioButton;

/// "Nastavení zobrazení" of the structure: one box per phase, checked and enabled as the
/// record has the phase. OK stays disabled while no box is checked.
class CDlgStructOptions : public wxDialog
{
public:
    CDlgStructOptions(wxWindow* aParent, const std::array<bool, 5>& aPresent);
    /// The checked phases.
    std::array<bool, 5> Chosen() const;
    wxCheckBox* GetPhaseBox(int aPhase) const { return m_boxes[static_cast<std::size_t>(aPhase)]; }

private:
    void updateOk();

    std::array<wxCheckBox*, 5> m_boxes{};  ///< child windows
};

/// "Nastavení zobrazení" of the properties: the stages (both, quenched only, tempered only)
/// and the means ("v místě vzorku" on a rail, checked at first). Without tempering results
/// only the quenched stage can be chosen.
class CMechanicalFrameDlg : public wxDialog
{
public:
    CMechanicalFrameDlg(wxWindow* aParent, bool aHasTemperResults, bool aRail);
    /// The stage mode and the means switch.
    SMechanicalOptions Chosen() const;
    wxRadioButton* GetStageButton(int aMode) const { return m_stages[static_cast<std::size_t>(aMode)]; }
    wxCheckBox*    GetMeansBox() const { return m_means; }

private:
    std::array<wxRadioButton*, 3> m_stages{};  ///< child windows
    wxCheckBox*                   m_means = nullptr;
};
