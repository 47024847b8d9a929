/*
 * Owner-drawn read-only combo boxes whose entries are pictures with text, each entry carrying a
 * datum. The item list in m_list is the master copy, and the control's own strings are rebuilt
 * from it whenever the items change, so an index means the same entry in both. Painting reads text
 * and datum from m_list and passes them to DrawStyleItem with the combo's kind and the current
 * system colours. The derived combos build a temporary list and either replace the contents
 * through ShowList or append through addItems.
 */
#include "graph2d/wx/stylecombos.h"

#include "graph2d/linestyle.h"
#include "platform/stringtable.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxgdi.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

CStyleComboBox::CStyleComboBox(wxWindow* aParent, wxWindowID aId, EStyleCombo aKind, const wxSize& aSize)
    : wxOwnerDrawnComboBox(aParent, aId, wxString(), wxDefaultPosition, aSize, 0, nullptr, wxCB_READONLY),
      m_kind(aKind)
{
}

void CStyleComboBox::ShowList(const CStyleItemList& aList)
{
    // Compared before the assignment overwrites the old items; an unchanged list skips the rebuild
    // and only the selection is updated.
    const bool sameItems = aList.Items() == m_list.Items();
    m_list = aList;
    if (!sameItems)
        rebuild();
    // Set after any rebuild, because Clear drops the control's selection. Every negative index
    // becomes wxNOT_FOUND.
    SetSelection(m_list.GetCurSel() >= 0 ? m_list.GetCurSel() : wxNOT_FOUND);
    Refresh();
}

StyleDatum CStyleComboBox::GetItemDatum(int aIndex) const
{
    // An index outside the list, including wxNOT_FOUND (-1), gives 0, so a 0 result can also mean
    // that nothing is selected.
    return aIndex >= 0 && aIndex < m_list.GetCount() ? m_list.GetItemData(aIndex) : 0;
}

void CStyleComboBox::ResetContent()
{
    m_list.Clear();
    rebuild();
}

void CStyleComboBox::addItems(const CStyleItemList& aItems)
{
    for (const SStyleItem& item : aItems.Items())
        m_list.AddItem(item.text, item.data);
    // Rebuilds all strings, not just the new ones, which leaves the control without a selection
    // until one is set again.
    rebuild();
}

void CStyleComboBox::rebuild()
{
    Clear();
    for (const SStyleItem& item : m_list.Items())
        Append(wxString(item.text.str()));
}

SStyleItemColours CStyleComboBox::ItemColours() const
{
    SStyleItemColours colours;
    colours.window = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    colours.windowText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    colours.highlight = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    colours.highlightText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    colours.grayText = FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    return colours;
}

void CStyleComboBox::OnDrawItem(wxDC& aDc, const wxRect& aRect, int aItem, int aFlags) const
{
    // wxWidgets passes wxNOT_FOUND here when the closed combo has no selection, and then nothing
    // is drawn.
    if (aItem < 0 || aItem >= m_list.GetCount())
        return;
    SStyleItemState state;
    // The closed combo shows its value plainly; the open list highlights the item under the
    // pointer.
    state.selected = (aFlags & wxODCB_PAINTING_SELECTED) && !(aFlags & wxODCB_PAINTING_CONTROL);
    state.disabled = !IsEnabled();
    const LOGFONT  font = LogFontFromFont(GetFont());
    CWindowCanvas  canvas(aDc);
    // CRect takes right and bottom edges, not sizes: x 10 with width 50 gives a right edge of 60.
    DrawStyleItem(canvas.DC(), m_kind, CRect(aRect.x, aRect.y, aRect.x + aRect.width, aRect.y + aRect.height),
                  m_list.GetItem(aItem), state, ItemColours(), sampleMarkType(), &font);
}

void CStyleComboBox::OnDrawBackground(wxDC& aDc, const wxRect& aRect, int aItem, int aFlags) const
{
    // The items paint their own background; the control's frame and button are the combo's.
    if (aFlags & wxODCB_PAINTING_CONTROL)
    {
        aDc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        aDc.SetPen(*wxTRANSPARENT_PEN);
        aDc.DrawRectangle(aRect);
    }
}

wxCoord CStyleComboBox::OnMeasureItem(size_t) const
{
    // One height for every item: the font's line with a little room, as a fixed owner-drawn
    // combo has.
    return std::max(GetCharHeight() + 6, 18);
}

wxCoord CStyleComboBox::OnMeasureItemWidth(size_t) const
{
    return -1;  // as wide as the control
}

// --- The six kinds ---------------------------------------------------------------------------

void CColorComboBox::FillStandardColors()
{
    CStyleItemList list;
    ::FillStandardColors(list);
    // Replaces the whole list, unlike AddColors, which appends to it.
    ShowList(list);
}

void CColorComboBox::AddColors(const CString& aList)
{
    CStyleItemList added;
    AddColorItems(added, aList);
    addItems(added);
}

void CLineThicknessComboBox::FillThicknesses()
{
    CStyleItemList added;
    ::FillThicknesses(added);
    addItems(added);
}

void CLineStyleComboBox::AddStyle(CLineStyle* aStyle)
{
    // The name is read through the pointer below, so a null style adds no entry.
    if (!aStyle)
        return;
    CStyleItemList added;
    added.AddItem(aStyle->GetName(), DatumOf(aStyle));
    addItems(added);
}

void CMarkTypeComboBox::FillTypes()
{
    CStyleItemList added;
    FillMarkTypes(added);
    addItems(added);
}

void CMarkSizeComboBox::FillSizes()
{
    CStyleItemList added;
    FillMarkSizes(added);
    addItems(added);
}

void CMarkSizeComboBox::SetMarkType(int aType)
{
    if (aType == m_markType)
        return;
    m_markType = aType;
    Refresh();
    // The open list is a window of its own, which refreshing the combo does not repaint.
    if (IsPopupShown())
        GetPopupControl()->GetControl()->Refresh();
}

void CBrushTypeComboBox::AddBrush(CBrush* aBrush, const CString& aText)
{
    CStyleItemList added;
    added.AddItem(aText, DatumOf(aBrush));
    addItems(added);
}
