// ContourSpace::CTextLabel: a text window on a contour plot, a framed and filled box showing
// one line of text, placed by the user or by a result view and dragged with the mouse.
#pragma once

#include "contour/modelgl/baseobject.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

/// One row of a text window's content.
struct tag_ROW
{
    COLORREF colour = 0;
    CString  text;
    LOGFONT  font;
};

/// Rows of a text window; each window owns its rows, copies are deep.
using CRowArray = std::vector<std::unique_ptr<tag_ROW>>;

/// The box is measured from all rows (widest row, sum of the heights) and shows the first row
/// that is not blank, centred, in the first row's font. Its position is the box's upper left
/// corner in window pixels (title band included). Only the visible flag is stored.
class CTextLabel : public CBaseObject
{
    KX_DECLARE_RUNTIME(CTextLabel)

public:
    CTextLabel();
    CTextLabel(const CTextLabel& aOther);
    CTextLabel& operator=(const CTextLabel&) = delete;

    bool IsType(int aKind) const override { return aKind == kKindTextWindow; }
    int  GetType() const override { return kKindTextWindow; }
    /// The box and the display text, print-scaled, at the position plus the drag offset. With
    /// no glyph font for the first row the box is drawn without text; without rows nothing.
    void Draw() override;
    /// Box size from the rows measured on aDc.
    void Measure(CDC& aDc) override;
    /// Visible and the window pixel lies in the placed box.
    bool HitTest(int aX, int aY) override;
    /// Drags follow the pointer in Draw; nothing is shown in aOverlay.
    void BeginMove(int aX, int aY, COverlay& aOverlay) override;
    /// Keeps the box one pixel inside the left, right and bottom sides of the window and two
    /// pixels below its top.
    void MoveTo(int aX, int aY, COverlay& aOverlay) override;
    void EndMove() override;

    /// The base fields, every setting and deep copies of the rows.
    void CopyFrom(const CTextLabel& aOther);
    /// The placed box lies inside the window's client rectangle.
    bool IsInsideClient() const;
    /// Shifts the position so that the placed box lies inside the client rectangle; a box
    /// taller or wider than the window lines up with its top or left side.
    void KeepInside();

    void AddRow(const CString& aText, COLORREF aColour, const LOGFONT& aFont);
    void ClearRows();
    const CRowArray& GetRowArray() const { return m_rows; }
    /// Replaces the rows by deep copies of aRows.
    void SetRows(const CRowArray& aRows);
    /// Replaces aRows by deep copies of the window's rows.
    void GetRows(CRowArray& aRows) const;
    /// The first row with a character other than space and tab, else the last non-empty row;
    /// tabs become tab-size spaces.
    CString GetDisplayText() const;

    CPoint   GetPosition() const { return {m_x, m_y}; }
    void     SetPosition(int aX, int aY);
    int      GetFlags() const { return m_flags; }
    void     SetFlags(int aFlags) { m_flags = aFlags; }
    COLORREF GetBackColor() const { return m_background; }
    void     SetBackColor(COLORREF c) { m_background = c; }
    COLORREF GetTextColor() const { return m_textColour; }
    void     SetTextColor(COLORREF c) { m_textColour = c; }
    int      GetTabSize() const { return m_tabSize; }
    void     SetTabSize(int aSpaces) { m_tabSize = aSpaces; }
    /// Box size from the last measure, upper left corner at the origin.
    const CRect& GetBox() const { return m_box; }
    bool         IsMeasured() const { return m_measured; }
    bool         IsDragging() const { return m_dragging; }
    /// The rectangle Draw fills: the box print-scaled at the position plus the drag offset.
    CRect GetDrawnRect() const;

private:
    CRect placedBox() const;

    bool      m_dragging = false;
    bool      m_measured = false;
    int       m_tabSize = 4;
    CRect     m_box;
    int       m_x = 0;
    int       m_y = 0;
    int       m_flags = 0;
    int       m_dragDx = 0;  ///< position minus pointer while dragged, else 0
    int       m_dragDy = 0;
    COLORREF  m_background;
    COLORREF  m_textColour = 0;  ///< frame and text
    CRowArray m_rows;
};

} // namespace ContourSpace
