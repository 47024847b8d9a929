// The choice lists of the style combos (colours, line widths, line styles, point marks, mark
// sizes, fill patterns) without windows: their items from the catalogue, the owner's rule for a
// value that no item has (an inserted item "vlastní"), and how one item is drawn through the
// drawing layer. The wx combos (graph2d/wx/stylecombos.h) show a CStyleItemList and draw its
// items with DrawStyleItem; owners and tests work on the lists.
//
// List texts are fields separated by "|": colours "R|G|B|name|…", values "value|name|…", mark
// types "name|name|…". A malformed entry ends the list at that entry.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>
#include <vector>

class CBrush;
class CDC;
class CLineStyle;
class C2DGraphSet;

// Catalogue texts of the lists.
constexpr std::uint32_t kCustomItemTextId = 40128;    ///< "vlastní"
constexpr std::uint32_t kGreyColoursTextId = 40129;   ///< greys of the grid page
constexpr std::uint32_t kStandardColoursTextId = 40303;
constexpr std::uint32_t kMoreColoursTextId = 40304;   ///< "více barev..."
constexpr std::uint32_t kThicknessesTextId = 40305;
constexpr std::uint32_t kMarkTypesTextId = 40309;
constexpr std::uint32_t kMarkSizesTextId = 40310;

/// An item's datum: a colour (COLORREF), a width or mark size in hundredths of a millimetre, a
/// mark type, or the address of a CLineStyle or CBrush (not owned).
using StyleDatum = std::uintptr_t;
constexpr StyleDatum kAllBits = ~StyleDatum(0);
constexpr StyleDatum kLow16Bits = 0xFFFF;

inline StyleDatum DatumOf(const void* aObject) { return reinterpret_cast<StyleDatum>(aObject); }

struct SStyleItem
{
    CString    text;
    StyleDatum data = 0;

    bool operator==(const SStyleItem&) const = default;
};

/// True for the item that is no colour but opens the colour chooser: its text ends in "...".
bool IsMoreColoursText(const CString& aText);

/// The items of one combo and its selection (-1: none). The owner fills it, selects by datum
/// and shows it in its combo; the combo itself keeps nothing else.
///
/// Custom item: ShowValue selects the first item with the value and, when none has it, inserts
/// "vlastní" with the value at index 0 and selects it; the list remembers that and
/// DropCustomItem removes that item again (the owner calls it before every refresh).
class CStyleItemList
{
public:
    int               GetCount() const { return static_cast<int>(m_items.size()); }
    /// Item aIndex; an index outside the list raises CInvalidArgException.
    const SStyleItem& GetItem(int aIndex) const;
    StyleDatum        GetItemData(int aIndex) const { return GetItem(aIndex).data; }
    const CString&    GetItemText(int aIndex) const { return GetItem(aIndex).text; }
    const std::vector<SStyleItem>& Items() const { return m_items; }

    /// Appends; returns the new item's index.
    int  AddItem(const CString& aText, StyleDatum aData);
    /// Inserts before aIndex (0 to the count); the selection moves with its item.
    void InsertItem(int aIndex, const CString& aText, StyleDatum aData);
    /// Removes item aIndex; a selection of that item becomes -1, a later one moves up.
    void DeleteItem(int aIndex);
    /// No items, no selection, no custom item.
    void Clear();

    int  GetCurSel() const { return m_curSel; }
    /// Selects aIndex; anything outside the items selects nothing (-1).
    void SetCurSel(int aIndex);
    /// The datum of the selection; false when nothing is selected.
    bool GetSelectedData(StyleDatum& aData) const;

    /// The first item whose datum equals aData in the bits of aMask, or -1.
    int  FindData(StyleDatum aData, StyleDatum aMask = kAllBits) const;
    /// Selects the first item with the value (bits of aMask); when none has it, inserts
    /// "vlastní" with aData at index 0 and selects that. True when it inserted.
    bool ShowValue(StyleDatum aData, StyleDatum aMask = kAllBits);
    /// Removes the item ShowValue inserted, if there is one.
    void DropCustomItem();
    bool HasCustomItem() const { return m_custom; }

    bool operator==(const CStyleItemList&) const = default;

private:
    std::vector<SStyleItem> m_items;
    int                     m_curSel = -1;
    bool                    m_custom = false;  ///< item 0 was inserted by ShowValue
};

// --- Filling -------------------------------------------------------------------------------

/// Appends one item per complete colour entry "R|G|B|name" of aText (datum RGB(R, G, B));
/// returns how many.
int  AddColorItems(CStyleItemList& aList, const CString& aText);
/// Appends one item per entry "value|name" of aText (datum: the value's bits of aMask);
/// returns how many.
int  AddValueItems(CStyleItemList& aList, const CString& aText, StyleDatum aMask = kAllBits);
/// Appends one item per name of aText, with MarkTypeFromName of it as datum; returns how many.
int  AddMarkTypeItems(CStyleItemList& aList, const CString& aText);

/// Empties the list, adds the standard colours (40303) and "více barev..." (datum 0) last.
void FillStandardColors(CStyleItemList& aList);
/// Adds the line widths (40305; nothing when the text is missing).
void FillThicknesses(CStyleItemList& aList);
/// Adds the mark sizes (40310), each datum cut to its low 16 bits.
void FillMarkSizes(CStyleItemList& aList);
/// Adds the mark types (40309).
void FillMarkTypes(CStyleItemList& aList);
/// Adds one item per line style of the set, in its order (text the style's name).
void FillLineStyles(CStyleItemList& aList, const C2DGraphSet& aSet);
/// Adds the graph brushes 0 .. GetGraphBrushCount() - 1, each with an empty text.
void FillGraphBrushes(CStyleItemList& aList);

/// The mark type of a name: "no mark" 0, "square" 1, "hollow square" 2, "circle" 3, "hollow
/// circle" 4, "triangle" 5, "hollow triangle" 6, "diamond" 7, "hollow diamond" 8, "asterisk" 9
/// (exact, case included); "bitmap" and a number n > 0 from the eighth character on: n; a text
/// that starts as an integer n > 0: n; anything else 0.
int MarkTypeFromName(const CString& aName);

// --- Drawing -------------------------------------------------------------------------------

/// Which of the six combos an item belongs to: it decides the sample and the text position.
enum class EStyleCombo
{
    Colour,
    Thickness,
    LineStyle,
    MarkType,
    MarkSize,
    Brush
};

/// The user-interface colours an item is drawn with.
struct SStyleItemColours
{
    COLORREF window = RGB(255, 255, 255);
    COLORREF windowText = RGB(0, 0, 0);
    COLORREF highlight = RGB(0, 120, 215);
    COLORREF highlightText = RGB(255, 255, 255);
    COLORREF grayText = RGB(128, 128, 128);
};

struct SStyleItemState
{
    bool selected = false;  ///< highlighted (the item under the pointer or chosen in the list)
    bool disabled = false;  ///< the combo is disabled
};

/// Width of every sample (colour swatch, line, brush) in hundredths of a millimetre.
constexpr int kStyleSampleWidth = 450;
/// Room of a mark-size sample in hundredths of a millimetre.
constexpr int kMarkSizeSampleRoom = 600;

/// Draws one item into aItem (device pixels of aDC in MM_TEXT): background, sample and text as
/// the combo of aKind draws them, the text in aFont (the DC's font when null). aMarkType is the
/// mark the size combo draws its samples with. The DC's state is the same afterwards.
void DrawStyleItem(CDC& aDC, EStyleCombo aKind, const CRect& aItem, const SStyleItem& aItemData,
                   const SStyleItemState& aState, const SStyleItemColours& aColours, int aMarkType = 0,
                   const LOGFONT* aFont = nullptr);
