/*
 * Holds the item lists behind the style combos, fills them from catalogue texts, line styles and
 * brushes, and paints their items. An item is a text with one datum, which may be a number, a
 * colour or a pointer; the filler that stores it and the case of DrawStyleItem that reads it must
 * agree on which. The parsers consume a '|'-separated string from the front and stop at the first
 * entry they can't read, keeping the items added before it. The list keeps its selection on the
 * same item while others come and go, and can carry one extra line at index 0 for a value it does
 * not contain.
 */
#include "graph2d/stylelists.h"

#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/linestyle.h"

#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "ui/draw/dc.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <string>

namespace
{
/// "%d" at the start of aText: blanks, a sign and digits that fit an int.
bool ReadLeadingInt(const std::wstring& aText, int& aValue)
{
    const wchar_t* start = aText.c_str();
    wchar_t*       end = nullptr;
    // wcstol sets errno on overflow but does not reset it, so an old ERANGE would make a good
    // number fail. The INT_MIN and INT_MAX tests matter where long is wider than int. Text after
    // the digits is ignored: "12abc" gives 12.
    errno = 0;
    const long value = std::wcstol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    aValue = static_cast<int>(value);
    return true;
}

/// Cuts aText after its next '|'; false when there is none.
bool CutAfterBar(std::wstring& aText)
{
    const std::size_t bar = aText.find(L'|');
    if (bar == std::wstring::npos)
        return false;
    aText.erase(0, bar + 1);
    return true;
}

/// The text up to the next '|', cut off with it; the rest when there is none (the list is then
/// empty).
std::wstring TakeName(std::wstring& aText)
{
    const std::size_t bar = aText.find(L'|');
    std::wstring      name;
    if (bar == std::wstring::npos)
    {
        name.swap(aText);
        return name;
    }
    name = aText.substr(0, bar);
    aText.erase(0, bar + 1);
    return name;
}

struct SMarkName
{
    const wchar_t* name;
    int            type;
};
// Matched exactly, including case and blanks; MarkTypeFromName tries other names as a bitmap or a
// plain number.
constexpr SMarkName kMarkNames[] = {
    {L"no mark", 0},         {L"square", 1},          {L"hollow square", 2}, {L"circle", 3},
    {L"hollow circle", 4},   {L"triangle", 5},        {L"hollow triangle", 6}, {L"diamond", 7},
    {L"hollow diamond", 8},  {L"asterisk", 9},
};

/// Hundredths of a millimetre as a length in device pixels (never negative).
int HimetricToPixels(const CDC& aDC, int aHimetric, bool aVertical = false)
{
    CSize size(aHimetric, aHimetric);
    aDC.HIMETRICtoDP(&size);
    return std::abs(aVertical ? size.cy : size.cx);
}
} // namespace

bool IsMoreColoursText(const CString& aText)
{
    const std::wstring& text = aText.str();
    // The length test must come first: for a shorter text the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= 3 && text.compare(text.size() - 3, 3, L"...") == 0;
}

// --- CStyleItemList --------------------------------------------------------------------------

const SStyleItem& CStyleItemList::GetItem(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetCount())
        throw CInvalidArgException("style item " + std::to_string(aIndex) + " of " + std::to_string(GetCount()));
    return m_items[static_cast<std::size_t>(aIndex)];
}

int CStyleItemList::AddItem(const CString& aText, StyleDatum aData)
{
    m_items.push_back({aText, aData});
    return GetCount() - 1;
}

void CStyleItemList::InsertItem(int aIndex, const CString& aText, StyleDatum aData)
{
    // An index equal to the count is allowed and appends.
    if (aIndex < 0 || aIndex > GetCount())
        throw CInvalidArgException("style item position " + std::to_string(aIndex));
    m_items.insert(m_items.begin() + aIndex, SStyleItem{aText, aData});
    // The selection follows its item: with item 2 selected, an insertion at 0 makes it 3. No
    // selection (-1) stays as it is.
    if (m_curSel >= aIndex)
        ++m_curSel;
}

void CStyleItemList::DeleteItem(int aIndex)
{
    GetItem(aIndex);  // checks the index
    m_items.erase(m_items.begin() + aIndex);
    // Deleting the selected item leaves nothing selected, it does not move to a neighbour. With
    // item 3 selected, deleting item 1 makes the selection 2.
    if (m_curSel == aIndex)
        m_curSel = -1;
    else if (m_curSel > aIndex)
        --m_curSel;
}

void CStyleItemList::Clear()
{
    m_items.clear();
    m_curSel = -1;
    m_custom = false;
}

void CStyleItemList::SetCurSel(int aIndex)
{
    // An index out of range clears the selection, where GetItem would throw.
    m_curSel = aIndex >= 0 && aIndex < GetCount() ? aIndex : -1;
}

bool CStyleItemList::GetSelectedData(StyleDatum& aData) const
{
    // Without a selection aData keeps the caller's value.
    if (m_curSel < 0)
        return false;
    aData = GetItemData(m_curSel);
    return true;
}

int CStyleItemList::FindData(StyleDatum aData, StyleDatum aMask) const
{
    // Both sides are masked, so bits outside aMask don't matter: under 0xFFFF, 0x10005 matches 5.
    // The first of several matches wins.
    for (int i = 0; i < GetCount(); ++i)
        if ((m_items[static_cast<std::size_t>(i)].data & aMask) == (aData & aMask))
            return i;
    return -1;
}

// Selects the item with this value, or puts a custom line at the top for it; true tells the caller
// that a line was added and the other indexes moved up by one. m_custom stands for a single line,
// so DropCustomItem has to run before another value is shown.
bool CStyleItemList::ShowValue(StyleDatum aData, StyleDatum aMask)
{
    const int found = FindData(aData, aMask);
    if (found >= 0)
    {
        SetCurSel(found);
        return false;
    }
    InsertItem(0, LoadCatalogueText(kCustomItemTextId), aData);
    m_custom = true;
    SetCurSel(0);
    return true;
}

void CStyleItemList::DropCustomItem()
{
    // The custom line is taken to be at index 0 still, so nothing may be inserted in front of it
    // while it exists.
    if (m_custom && GetCount() > 0)
        DeleteItem(0);
    m_custom = false;
}

// --- Filling ---------------------------------------------------------------------------------

int AddColorItems(CStyleItemList& aList, const CString& aText)
{
    // Entries have the form red|green|blue|name. "255|0|0|red|0|0|255|blue" adds two items: the
    // last name has no bar after it, so TakeName empties the rest and the loop ends.
    std::wstring rest = aText.str();
    int          added = 0;
    while (!rest.empty())
    {
        int rgb[3] = {};
        // The break below leaves just the loop over the components; this flag carries the failure
        // to the outer loop.
        bool complete = true;
        for (int& component : rgb)
            if (!ReadLeadingInt(rest, component) || !CutAfterBar(rest))
            {
                complete = false;
                break;
            }
        if (!complete)
            break;
        const std::wstring name = TakeName(rest);
        aList.AddItem(CString(name), RGB(rgb[0], rgb[1], rgb[2]));
        ++added;
    }
    return added;
}

int AddValueItems(CStyleItemList& aList, const CString& aText, StyleDatum aMask)
{
    std::wstring rest = aText.str();
    int          added = 0;
    while (!rest.empty())
    {
        int value = 0;
        if (!ReadLeadingInt(rest, value) || !CutAfterBar(rest))
            break;
        const std::wstring name = TakeName(rest);
        // Entries are number|name. The cast through intptr_t keeps the sign until the mask cuts
        // it, so -1 under a mask of 0xFFFF is stored as 65535.
        aList.AddItem(CString(name), static_cast<StyleDatum>(static_cast<std::intptr_t>(value)) & aMask);
        ++added;
    }
    return added;
}

int AddMarkTypeItems(CStyleItemList& aList, const CString& aText)
{
    std::wstring rest = aText.str();
    int          added = 0;
    while (!rest.empty())
    {
        const CString name(TakeName(rest));
        // The text is a plain list of names here; a name that is not understood still gets its
        // line, with type 0.
        aList.AddItem(name, static_cast<StyleDatum>(MarkTypeFromName(name)));
        ++added;
    }
    return added;
}

void FillStandardColors(CStyleItemList& aList)
{
    // This filler empties the list first; the others append, so their callers decide what is in
    // the list before.
    aList.Clear();
    AddColorItems(aList, LoadCatalogueText(kStandardColoursTextId));
    // Its datum 0 is also the value of black, so this line has to be told apart by its text
    // (IsMoreColoursText), not by its datum.
    aList.AddItem(LoadCatalogueText(kMoreColoursTextId), 0);
}

void FillThicknesses(CStyleItemList& aList)
{
    AddValueItems(aList, LoadCatalogueText(kThicknessesTextId));
}

void FillMarkSizes(CStyleItemList& aList)
{
    AddValueItems(aList, LoadCatalogueText(kMarkSizesTextId), kLow16Bits);
}

void FillMarkTypes(CStyleItemList& aList)
{
    AddMarkTypeItems(aList, LoadCatalogueText(kMarkTypesTextId));
}

void FillLineStyles(CStyleItemList& aList, const C2DGraphSet& aSet)
{
    for (int i = 0; i < aSet.GetLineStyleCount(); ++i)
        if (CLineStyle* style = aSet.GetLineStyle(i))
            aList.AddItem(style->GetName(), DatumOf(style));
}

void FillGraphBrushes(CStyleItemList& aList)
{
    for (int i = 0; i < GetGraphBrushCount(); ++i)
        aList.AddItem(CString(), DatumOf(GetGraphBrush(i)));
}

// Tries the name table, then "bitmap" with a number, then a plain number. "bitmap 12" gives 12 and
// "17" gives 17; "bitmap" alone, "-3" or an unknown word gives 0, the same as "no mark".
int MarkTypeFromName(const CString& aName)
{
    const std::wstring& name = aName.str();
    for (const SMarkName& mark : kMarkNames)
        if (name == mark.name)
            return mark.type;
    int number = 0;
    if (name.compare(0, 6, L"bitmap") == 0)  // the number from the eighth character on
        return name.size() > 7 && ReadLeadingInt(name.substr(7), number) && number > 0 ? number : 0;
    return ReadLeadingInt(name, number) && number > 0 ? number : 0;
}

// --- Drawing ---------------------------------------------------------------------------------

void DrawStyleItem(CDC& aDC, EStyleCombo aKind, const CRect& aItem, const SStyleItem& aItemData,
                   const SStyleItemState& aState, const SStyleItemColours& aColours, int aMarkType,
                   const LOGFONT* aFont)
{
    // The state saved here comes back at the end, which also takes the font out of the DC before
    // its destructor runs. A font that can't be created leaves the DC's current one in use.
    const int saved = aDC.SaveDC();
    CFont     font;
    if (aFont && font.CreateFontIndirect(*aFont))
        aDC.SelectObject(&font);

    const COLORREF background = aState.selected ? aColours.highlight : aColours.window;
    aDC.FillSolidRect(aItem, background);

    const int  h = aItem.Height();
    const int  sampleWidth = HimetricToPixels(aDC, kStyleSampleWidth);
    const COLORREF ink = aState.selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
    bool       withText = true;
    int        textX = aItem.left + 6;

    switch (aKind)
    {
    case EStyleCombo::Colour:
        // The line that opens the picker has no colour to show, so it gets no sample and its text
        // starts at the left edge.
        if (!IsMoreColoursText(aItemData.text))
        {
            CPen   pen(PS_SOLID, 0, RGB(0, 0, 0));
            CBrush brush(static_cast<COLORREF>(aItemData.data & 0xFFFFFF));
            aDC.SelectObject(&pen);
            aDC.SelectObject(&brush);
            aDC.Rectangle(aItem.left + 3, aItem.top + h / 8, aItem.left + 3 + sampleWidth, aItem.bottom - h / 8);
            textX += sampleWidth;
        }
        break;
    case EStyleCombo::Thickness:
    {
        int width = HimetricToPixels(aDC, static_cast<int>(aItemData.data & kLow16Bits));
        const int c = (aItem.top + aItem.bottom) / 2;
        const int save = aDC.SaveDC();
        // Clips away the rounded ends a thick pen adds beyond the line. For a width of 5 around c
        // = 10 the clip runs from 7 up to 13. RestoreDC below lifts the clip again, so that the
        // text can be drawn, and deselects the pen before it is destroyed.
        aDC.IntersectClipRect(aItem.left + 3, c - width / 2 - 1, aItem.left + 3 + sampleWidth, c + width / 2 + 1);
        CPen pen(PS_SOLID, width, ink);
        aDC.SelectObject(&pen);
        aDC.MoveTo(aItem.left + 3, c);
        aDC.LineTo(aItem.left + 3 + sampleWidth, c);
        aDC.RestoreDC(save);
        textX = aItem.left + sampleWidth + 6;
        break;
    }
    case EStyleCombo::LineStyle:
    {
        withText = false;
        auto* style = reinterpret_cast<CLineStyle*>(aItemData.data);
        const int save = aDC.SaveDC();
        // The sample is drawn in hundredths of a millimetre, so the 100 below is a margin of 1 mm
        // at both ends. The item's rectangle must be converted after the mode is set; y grows
        // upward in this mode, which does not affect the middle of top and bottom.
        aDC.SetMapMode(MM_HIMETRIC);
        CRect logical = aItem;
        aDC.DPtoLP(&logical);
        CPen pen(PS_SOLID, 0, ink);
        aDC.SelectObject(&pen);
        const int y = (logical.top + logical.bottom) / 2;
        if (style)
        {
            style->ResetPattern();
            style->DrawLine(&aDC, logical.left + 100, y, logical.right - 100, y);
        }
        else
        {
            aDC.MoveTo(logical.left + 100, y);
            aDC.LineTo(logical.right - 100, y);
        }
        aDC.RestoreDC(save);
        break;
    }
    case EStyleCombo::MarkType:
    {
        withText = false;
        // The mark is sized from half the item's height: 10 pixels of a 20-pixel row, converted to
        // hundredths of a millimetre for CMark.
        CSize side(0, h / 2);
        aDC.DPtoHIMETRIC(&side);
        const int half = std::abs(side.cy);
        CMark mark(static_cast<int>(aItemData.data), ink, half, half);
        const CPoint centre = aItem.CenterPoint();
        mark.Draw(&aDC, centre.x, centre.y);
        break;
    }
    case EStyleCombo::MarkSize:
    {
        const int size = static_cast<int>(aItemData.data & kLow16Bits);
        const int room = HimetricToPixels(aDC, kMarkSizeSampleRoom);
        CMark     mark(aMarkType, ink, size, size);
        mark.Draw(&aDC, aItem.left + room / 2, (aItem.top + aItem.bottom) / 2);
        // The text starts after a room of fixed width, not after the mark, so the texts line up
        // whatever the mark's size.
        textX = aItem.left + room + 6;
        break;
    }
    case EStyleCombo::Brush:
    {
        // The sample is centred: in an item 100 pixels wide a sample of 40 starts 30 pixels in.
        const int left = aItem.left + (aItem.Width() - sampleWidth) / 2;
        CPen      pen(PS_SOLID, 0, RGB(0, 0, 0));
        aDC.SelectObject(&pen);
        if (auto* brush = reinterpret_cast<CBrush*>(aItemData.data))
            aDC.SelectObject(brush);
        else
            aDC.SelectStockObject(NULL_BRUSH);
        // GDI paints monochrome pattern brushes in the DC's text and background colours, so these
        // are set to black and white for the sample, whether the item is selected or not.
        const COLORREF oldText = aDC.SetTextColor(RGB(0, 0, 0));
        const COLORREF oldBack = aDC.SetBkColor(RGB(255, 255, 255));
        aDC.Rectangle(left, aItem.top + h / 8, left + sampleWidth, aItem.bottom - h / 8);
        aDC.SetTextColor(oldText);
        aDC.SetBkColor(oldBack);
        textX = aItem.left + sampleWidth + 6;
        break;
    }
    }

    if (withText && !aItemData.text.IsEmpty())
    {
        COLORREF text = aColours.windowText;
        // Selection wins over the disabled look, and thickness items are not greyed.
        if (aState.selected)
            text = aColours.highlightText;
        else if (aState.disabled && aKind != EStyleCombo::Thickness)
            text = aColours.grayText;
        aDC.SetTextColor(text);
        aDC.SetBkColor(background);
        aDC.SetBkMode(TRANSPARENT);
        aDC.SetTextAlign(TA_LEFT | TA_BOTTOM);
        const int heightA = aDC.GetTextExtent(CString(L"A")).cy;
        // With TA_BOTTOM the y given is the lower edge of the text. A text 14 high in a 20-pixel
        // item is placed 3 pixels above the item's bottom, which centres it.
        aDC.TextOut(textX, aItem.bottom - (h - heightA) / 2, aItemData.text);
    }
    aDC.RestoreDC(saved);
}
