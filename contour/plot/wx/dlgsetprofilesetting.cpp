/*
 * Supplies the label style dialog with pairs of a profile and its label, taken from a values
 * record that is changed directly. What is shown comes from the label, except the decimals, which
 * come from the profile; changes that concern both go through the pair functions.
 */
#include "contour/plot/wx/dlgsetprofilesetting.h"

#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/dlgfontctrl.h"

#include <algorithm>

namespace ContourSpace
{

CDlgSetProfileSetting::CDlgSetProfileSetting(wxWindow* aParent, SProfileStyleValues& aValues)
    : CDlgLabelStyleBase(aParent, wxS("Styl popisek Profily"), CDlgFontCtrl::kShowFill | CDlgFontCtrl::kShowLine),
      m_values(aValues)
{
}

int CDlgSetProfileSetting::copyCount() const
{
    // The shorter list sets the count, so each index below it is valid in both: five labels and
    // three profiles give three pairs.
    return static_cast<int>(std::min(m_values.labels.size(), m_values.profiles.size()));
}

int CDlgSetProfileSetting::startIndex() const
{
    return StartProfilePair(m_values, m_values.selectedId);
}

int CDlgSetProfileSetting::startDecimals()
{
    // Clamped because the base class selects the list entry at this position.
    return std::clamp(m_values.profiles[startIndex()]->GetDecimals(), 0, kMaxLabelDecimals);
}

CStyleCopyList::SRow CDlgSetProfileSetting::row(int aIndex) const
{
    return {m_values.labels[aIndex]->GetText(), m_values.labels[aIndex]->IsVisible()};
}

void CDlgSetProfileSetting::showInBar(CDlgFontCtrl& aBar)
{
    const CProfileLabel& label = *m_values.labels[m_current];
    aBar.SetFont(label.GetFont(), label.GetTextColor());
    aBar.SetFillColour(label.GetBackColor());
    aBar.SetLineColour(label.GetFrameColor());
}

void CDlgSetProfileSetting::takeFromBar(const CDlgFontCtrl& aBar)
{
    LOGFONT  font;
    COLORREF text = 0;
    aBar.GetFont(font, text);
    // Font and colours go through the pair function, not straight to the label, so that the
    // profile can follow.
    StyleProfilePair(m_values, m_current, font, text, aBar.GetFillColour(), aBar.GetLineColour());
}

} // namespace ContourSpace
