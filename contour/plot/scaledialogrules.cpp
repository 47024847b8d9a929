#include "contour/plot/scaledialogrules.h"

#include "contour/model/pickers.h"
#include "contour/plot/fontbarrules.h"
#include "ui/text/numbertext.h"

#include <algorithm>
#include <string>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kMsgEnterNumber = 61713;  ///< "Zadejte prosím číslo."
constexpr std::uint32_t kMsgNumberRange = 30002;  ///< "Zadejte číslo od %s do %s."
constexpr int           kMaxDecimals = 15;
} // namespace

SDialogCheck ReadNumberField(const CString& aText, int aControlId, double* aValue, bool aChecked, double aLowest,
                             double aHighest)
{
    SDialogCheck check;
    const std::optional<double> number = ParseUserNumber(aText);
    if (!number)
        check.messageId = kMsgEnterNumber;
    else if (aChecked && (*number < aLowest || *number > aHighest))
    {
        check.messageId = kMsgNumberRange;
        check.args = {FormatNumberField(aLowest), FormatNumberField(aHighest)};
    }
    else
        *aValue = *number;
    if (!check.Accepted())
        check.controlId = aControlId;
    return check;
}

// --- limits dialog -----------------------------------------------------------------------------

void CLimitsDialogRules::SetLimits(const double aBlock[10], const CUserOptions& aOptions)
{
    std::copy(aBlock, aBlock + 10, m_block);
    m_factor = aOptions.GetLengthFactor();
    load();
}

void CLimitsDialogRules::GetLimits(double aBlock[10]) const
{
    std::copy(m_block, m_block + 10, aBlock);
    // The other direction shows its whole range again.
    const int other = m_direction == Horizontal ? CBodySize::MaxY : CBodySize::MaxX;
    aBlock[other] = m_block[other + 2];
    aBlock[other + 1] = m_block[other + 3];
}

void CLimitsDialogRules::SetDirection(int aDirection)
{
    m_direction = aDirection == Vertical ? Vertical : Horizontal;
    load();
}

void CLimitsDialogRules::ShowAll()
{
    const int max = maxIndex();
    m_block[max] = m_block[max + 2];
    m_block[max + 1] = m_block[max + 3];
    load();
}

void CLimitsDialogRules::SetShown(double aMax, double aMin)
{
    m_shownMax = aMax;
    m_shownMin = aMin;
}

SDialogCheck CLimitsDialogRules::Accept()
{
    SDialogCheck check;
    if (m_shownMin >= m_shownMax)
    {
        check.messageId = m_direction == Horizontal ? kMsgHorizontalMaxBelowMin : kMsgVerticalMaxBelowMin;
        return check;
    }
    const int max = maxIndex();
    m_block[max] = m_shownMax / m_factor;
    m_block[max + 1] = m_shownMin / m_factor;
    return check;
}

int CLimitsDialogRules::maxIndex() const
{
    return m_direction == Horizontal ? CBodySize::MaxX : CBodySize::MaxY;
}

void CLimitsDialogRules::load()
{
    const int max = maxIndex();
    m_shownMax = m_block[max] * m_factor;
    m_shownMin = m_block[max + 1] * m_factor;
}

// --- colour-scale dialog -------------------------------------------------------------------------

std::vector<std::wstring> ScaleDecimalsItems()
{
    std::vector<std::wstring> items;
    for (int i = 0; i <= kMaxDecimals; ++i)
        items.push_back(std::to_wstring(i));
    return items;
}

int ScaleDecimalsSelection(int aDecimals)
{
    const std::vector<std::wstring> items = ScaleDecimalsItems();
    const int item = FindItemBeginningWith(items, std::to_wstring(aDecimals));
    return item >= 0 ? item : FindItemBeginningWith(items, L"1");
}

int ScaleDecimalsOfSelection(int aSelection, int aOld)
{
    return aSelection >= 0 && aSelection <= kMaxDecimals ? aSelection : aOld;
}

void CScaleRangeRules::SetRange(const CColorRange& aRange)
{
    m_range = aRange;
    if (m_range.automaticMin)
        m_range.shownLower = m_range.dataLower;
    if (m_range.automaticMax)
        m_range.shownUpper = m_range.dataUpper;
}

bool CScaleRangeRules::IsEnabled(int aControlId) const
{
    if (m_locked)
        return false;
    switch (aControlId)
    {
    case MaximumEdit: return !m_range.automaticMax;
    case MinimumEdit: return !m_range.automaticMin;
    default: return true;
    }
}

void CScaleRangeRules::SetAutomatic(int aBoxId, bool aAutomatic)
{
    if (aBoxId == MinimumAuto)
    {
        m_range.automaticMin = aAutomatic ? 1 : 0;
        if (aAutomatic)
            m_range.shownLower = m_range.dataLower;
    }
    else
    {
        m_range.automaticMax = aAutomatic ? 1 : 0;
        if (aAutomatic)
            m_range.shownUpper = m_range.dataUpper;
    }
}

SDialogCheck CScaleRangeRules::Read(bool aMaxAutomatic, const CString& aMaxText, bool aMinAutomatic,
                                    const CString& aMinText)
{
    double upper = 0.0;
    double lower = 0.0;
    SDialogCheck check = ReadNumberField(aMaxText, MaximumEdit, &upper, !aMaxAutomatic, m_range.lowerLimit,
                                         m_range.upperLimit);
    if (!check.Accepted())
        return check;
    check = ReadNumberField(aMinText, MinimumEdit, &lower, !aMinAutomatic, m_range.lowerLimit, m_range.upperLimit);
    if (!check.Accepted())
        return check;
    m_range.automaticMax = aMaxAutomatic ? 1 : 0;
    m_range.automaticMin = aMinAutomatic ? 1 : 0;
    m_range.shownUpper = upper;
    m_range.shownLower = lower;
    return check;
}

SDialogCheck CScaleRangeRules::Accept() const
{
    SDialogCheck check;
    if (!(m_range.shownLower < m_range.shownUpper))
        check.messageId = kMsgScaleMaxBelowMin;
    return check;
}

// --- discrete-scale dialog -----------------------------------------------------------------------

int CMarkGridRules::EntryOfRow(int aRow) const
{
    return aRow >= 1 && aRow <= m_colours.GetColorCount() ? aRow - 1 : -1;
}

bool CMarkGridRules::Rename(int aRow, int aCol, const CString& aText)
{
    const int entry = EntryOfRow(aRow);
    if (entry < 0 || aCol != 1)
        return false;
    m_colours.SetColorName(entry, aText);
    return true;
}

bool CMarkGridRules::Recolour(int aRow, int aCol)
{
    const int entry = EntryOfRow(aRow);
    if (entry < 0 || aCol != 0)
        return false;
    COLORREF colour = m_colours.GetColor(entry);
    if (!PickColor(&colour))
        return false;
    m_colours.SetColor(entry, colour);
    return true;
}

// --- title dialog --------------------------------------------------------------------------------

bool CTitleDialogRules::SelectRow(int aRow)
{
    if (!isRow(aRow))
        return false;
    m_current = aRow;
    return true;
}

void CTitleDialogRules::SetVisible(bool aTitle, bool aSubtitle)
{
    rows[0].visible = aTitle;
    rows[1].visible = aSubtitle;
}

int CTitleDialogRules::TypeText(int aFocusRow, const CString& aText)
{
    SelectRow(aFocusRow);
    rows[m_current].text = aText;
    return m_current;
}

void CTitleDialogRules::TakeFontBar(const LOGFONT& aFont, COLORREF aColour, COLORREF aFill, COLORREF aLine)
{
    rows[m_current].font = aFont;
    rows[m_current].colour = aColour;
    fillColour = aFill;
    lineColour = aLine;
}

} // namespace ContourSpace
