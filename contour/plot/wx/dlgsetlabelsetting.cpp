/*
 * Supplies the label style dialog with value labels, working on its own copies so that the
 * caller's labels stay untouched. Text, font and colours go to the copy at m_current, while
 * decimal places go to all copies at once.
 */
#include "contour/plot/wx/dlgsetlabelsetting.h"

#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <string>

namespace ContourSpace
{

// A value label has one colour for its text, frame and leader: the bar offers the fill colour
// beside it, no line colour of its own.
CDlgSetLabelSetting::CDlgSetLabelSetting(wxWindow* aParent, int aStartId)
    : CDlgLabelStyleBase(aParent, wxS("Styl popisek Hodnoty"), CDlgFontCtrl::kShowFill), m_startId(aStartId)
{
}

void CDlgSetLabelSetting::AddCopy(const CLabel& aLabel)
{
    m_copies.push_back(std::make_unique<CLabel>(aLabel));
}

const CLabel& CDlgSetLabelSetting::GetCopy(int aIndex) const
{
    // Valid indexes run from 0 to GetCount() - 1; with three copies, 3 raises the exception.
    if (aIndex < 0 || aIndex >= GetCount())
        throw CInvalidArgException("value label copy " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return *m_copies[aIndex];
}

int CDlgSetLabelSetting::startIndex() const
{
    return StartCopyIndex(m_copies, m_startId);
}

int CDlgSetLabelSetting::startDecimals()
{
    // The result is used as a position in the decimals list, so it is clamped to the entries
    // there: a label with -1 decimals starts on 0. Keeping it in m_decimals lets GetDecimals
    // answer even if the list is never touched. There must be at least one copy, which onInit of
    // the base class checks beforehand.
    m_decimals = std::clamp(m_copies[startIndex()]->GetDecimals(), 0, kMaxLabelDecimals);
    return m_decimals;
}

CStyleCopyList::SRow CDlgSetLabelSetting::row(int aIndex) const
{
    return {m_copies[aIndex]->GetText(), m_copies[aIndex]->IsVisible()};
}

void CDlgSetLabelSetting::showInBar(CDlgFontCtrl& aBar)
{
    const CLabel& label = *m_copies[m_current];
    aBar.SetFont(label.GetFont(), label.GetColor());
    aBar.SetFillColour(label.GetBackColor());
}

void CDlgSetLabelSetting::takeFromBar(const CDlgFontCtrl& aBar)
{
    LOGFONT  font;
    COLORREF colour = 0;
    aBar.GetFont(font, colour);
    CLabel& label = *m_copies[m_current];
    label.SetColor(colour);
    label.SetBackColor(aBar.GetFillColour());
    label.SetFont(font);
}

void CDlgSetLabelSetting::takeDecimals(int aDecimals)
{
    // Kept for GetDecimals as well as passed to the labels.
    m_decimals = aDecimals;
    SetDecimalsOfLabels(m_copies, aDecimals);
}

} // namespace ContourSpace
