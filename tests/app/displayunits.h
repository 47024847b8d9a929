// The display units chosen as the user chooses them: in the program's settings (32839),
// confirmed with OK.
#pragma once

#include "app/dlgglobalsettings.h"
#include "tests/app/programtest.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

namespace programtest
{
/// Temperatures in aTemperature (0 °C, 1 °F) and stresses in aStress (0 MPa, 1 kpsi), chosen on
/// the settings' environment page and confirmed with OK.
inline void ChooseDisplayUnits(int aTemperature, int aStress)
{
    bool chosen = false;
    Watch<CDlgGlobalSettingsSheet>(
        [&](CDlgGlobalSettingsSheet& aSheet) {
            if (!aSheet.IsModal())
                return;
            if (chosen)
            {
                ADD_FAILURE() << "the settings refused OK";
                aSheet.EndModal(wxID_CANCEL);
                return;
            }
            chosen = true;
            for (auto [id, selection] : {std::pair{CDlgGlobalSettings::kTemperature, aTemperature},
                                         std::pair{CDlgGlobalSettings::kStress, aStress}})
            {
                auto* combo = wxDynamicCast(aSheet.FindWindow(id), wxChoice);
                ASSERT_NE(combo, nullptr);
                combo->SetSelection(selection);
                wxCommandEvent choice(wxEVT_CHOICE, id);
                choice.SetEventObject(combo);
                combo->ProcessWindowEvent(choice);
            }
            wxWindow*      ok = aSheet.FindWindow(wxID_OK);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->ProcessWindowEvent(click);
        },
        [] { RunCommand(32839); });
    Settle();
    EXPECT_TRUE(chosen);
}
} // namespace programtest
