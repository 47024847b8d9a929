// CDlgSetLabelSetting: the style dialog of a plot's value labels ("Styl popisek Hodnoty"). It
// edits copies of every value label: visibility, text, font, colours, and decimal places that
// go to all of them. The caller adds the copies, runs the dialog and on OK takes the copies
// and the decimal places back.
#pragma once

#include "contour/plot/valuelabel.h"
#include "contour/plot/wx/dlglabelstylebase.h"

namespace ContourSpace
{

class CDlgSetLabelSetting : public CDlgLabelStyleBase
{
public:
    /// aStartId: the label to start on (0: the first).
    CDlgSetLabelSetting(wxWindow* aParent, int aStartId);

    /// Appends a copy of aLabel; add every label before the dialog is shown.
    void AddCopy(const CLabel& aLabel);
    int  GetCount() const { return static_cast<int>(m_copies.size()); }
    /// The edited copy aIndex; an index outside the copies raises CInvalidArgException.
    const CLabel& GetCopy(int aIndex) const;
    /// The decimal places chosen (the current label's until the list changes).
    int GetDecimals() const { return m_decimals; }

private:
    int  copyCount() const override { return GetCount(); }
    int  startIndex() const override;
    int  startDecimals() override;
    CStyleCopyList::SRow row(int aIndex) const override;
    void showInBar(CDlgFontCtrl& aBar) override;
    void takeFromBar(const CDlgFontCtrl& aBar) override;
    CString currentText() const override { return m_copies[m_current]->GetText(); }
    void takeText(const CString& aText) override { m_copies[m_current]->SetText(aText); }
    void restoreText() override { m_copies[m_current]->ResetText(); }
    void takeDecimals(int aDecimals) override;
    void showCopy(int aIndex, bool aVisible) override { m_copies[aIndex]->SetVisible(aVisible); }

    std::vector<std::unique_ptr<CLabel>> m_copies;
    int                                  m_startId;
    int                                  m_decimals = 0;
};

} // namespace ContourSpace
