// The six owner-drawn style combos: read-only wxOwnerDrawnComboBox controls that show a
// CStyleItemList (graph2d/stylelists.h) and draw each item's sample (a colour swatch, a line of
// its width or style, a mark of its type or size, a fill pattern) through the drawing layer.
//
// Use: an owner keeps the list it decides on (filled with the fill functions or the methods
// below), changes its selection or custom item there, and shows it with ShowList. A choice
// of the user arrives as wxEVT_COMBOBOX with the chosen index; GetItemDatum gives its datum.
// The combo holds a copy of what it shows and no other state.
#pragma once

#include "graph2d/stylelists.h"

#include <wx/odcombo.h>

class CBrush;
class CLineStyle;

class CStyleComboBox : public wxOwnerDrawnComboBox
{
public:
    /// A read-only combo on aParent.
    CStyleComboBox(wxWindow* aParent, wxWindowID aId, EStyleCombo aKind, const wxSize& aSize = wxDefaultSize);

    /// Shows the items and the selection of aList (the items are replaced only when they differ).
    void                  ShowList(const CStyleItemList& aList);
    /// What the combo shows.
    const CStyleItemList& GetList() const { return m_list; }
    /// The datum of item aIndex; 0 for an index outside the items.
    StyleDatum            GetItemDatum(int aIndex) const;
    /// Removes every item.
    void                  ResetContent();
    EStyleCombo           GetKind() const { return m_kind; }

    /// The colours the items are drawn with (the system's).
    SStyleItemColours ItemColours() const;

protected:
    /// Appends to the shown list and to the control.
    void addItems(const CStyleItemList& aItems);
    /// The mark the samples are drawn with (the size combo's choice; 0 for the others).
    virtual int sampleMarkType() const { return 0; }

    void     OnDrawItem(wxDC& aDc, const wxRect& aRect, int aItem, int aFlags) const override;
    void     OnDrawBackground(wxDC& aDc, const wxRect& aRect, int aItem, int aFlags) const override;
    wxCoord  OnMeasureItem(size_t aItem) const override;
    wxCoord  OnMeasureItemWidth(size_t aItem) const override;

private:
    void rebuild();

    EStyleCombo    m_kind;
    CStyleItemList m_list;
};

/// Colours: a swatch and the colour's name; "více barev..." (datum 0) opens the colour picker
/// in the owner's hands.
class CColorComboBox : public CStyleComboBox
{
public:
    CColorComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::Colour, aSize) {}
    /// Empties the combo, adds the standard colours and "více barev..." last.
    void FillStandardColors();
    /// Adds one item per colour entry of aList (the grid page's greys, string 40129).
    void AddColors(const CString& aList);
};

/// Line widths in hundredths of a millimetre.
class CLineThicknessComboBox : public CStyleComboBox
{
public:
    CLineThicknessComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::Thickness, aSize) {}
    void FillThicknesses();
};

/// Dash patterns: each item a CLineStyle (not owned; must outlive the combo's items).
class CLineStyleComboBox : public CStyleComboBox
{
public:
    CLineStyleComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::LineStyle, aSize) {}
    void AddStyle(CLineStyle* aStyle);
};

/// Point marks by type number.
class CMarkTypeComboBox : public CStyleComboBox
{
public:
    CMarkTypeComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::MarkType, aSize) {}
    void       FillTypes();
    /// The mark-name rule (MarkTypeFromName).
    static int TypeFromName(const CString& aName) { return MarkTypeFromName(aName); }
};

/// Mark sizes in hundredths of a millimetre, drawn with the owner's mark type.
class CMarkSizeComboBox : public CStyleComboBox
{
public:
    CMarkSizeComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::MarkSize, aSize) {}
    void FillSizes();
    /// The mark the samples show; redraws.
    void SetMarkType(int aType);
    int  GetMarkType() const { return m_markType; }

protected:
    int sampleMarkType() const override { return m_markType; }

private:
    int m_markType = 0;
};

/// Fill patterns: each item a brush of the graph brush list (not owned).
class CBrushTypeComboBox : public CStyleComboBox
{
public:
    CBrushTypeComboBox(wxWindow* aParent, wxWindowID aId, const wxSize& aSize = wxDefaultSize)
        : CStyleComboBox(aParent, aId, EStyleCombo::Brush, aSize) {}
    void AddBrush(CBrush* aBrush, const CString& aText);
};
