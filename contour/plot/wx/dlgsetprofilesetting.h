// CDlgSetProfileSetting: the style dialog of a plot's profile labels ("Styl popisek Profily").
// It edits the copies of every profile and its label in the values record, pairs by index:
// a label's visibility (its profile follows), text, font and colours (the profile takes the
// frame colour), and the decimal places of every length text. The caller copies the record's
// pairs back on OK.
#pragma once

#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/dlglabelstylebase.h"

namespace ContourSpace
{

class CDlgSetProfileSetting : public CDlgLabelStyleBase
{
public:
    /// Edits aValues in place (not owned; must outlive the dialog); starts on the pair of
    /// aValues.selectedId.
    CDlgSetProfileSetting(wxWindow* aParent, SProfileStyleValues& aValues);

private:
    int  copyCount() const override;
    int  startIndex() const override;
    int  startDecimals() override;
    CStyleCopyList::SRow row(int aIndex) const override;
    void showInBar(CDlgFontCtrl& aBar) override;
    void takeFromBar(const CDlgFontCtrl& aBar) override;
    CString currentText() const override { return m_values.labels[m_current]->GetText(); }
    void takeText(const CString& aText) override { m_values.labels[m_current]->SetText(aText); }
    void restoreText() override { RestoreProfileLabelText(m_values, m_current); }
    void takeDecimals(int aDecimals) override { SetDecimalsOfProfiles(m_values, aDecimals); }
    void showCopy(int aIndex, bool aVisible) override { ShowProfilePair(m_values, aIndex, aVisible); }

    SProfileStyleValues& m_values;
};

} // namespace ContourSpace
