// CGridBtnCellEx: the value cell of the body sheet's object grid. A push-button cell of the
// table controls (the grid reports every click on it to its listener) that holds up to
// kButtons buttons side by side: button 0 a check box at the left, as wide as a check mark;
// button 1 a push button at the right, as wide as the grid's first row is high, that shows one
// image of the grid's swatch list. The cell remembers which button the last click hit.
#pragma once

#include "ui/table/buttoncells.h"

#include <array>

#include <wx/gdicmn.h>

class wxGridCellRenderer;
class wxImageList;

namespace ContourSpace
{

class CGridBtnCellEx : public CGridButtonCell
{
public:
    static constexpr int kButtons = 16;
    static constexpr int kCheckBox = 0;
    static constexpr int kColourButton = 1;

    CGridBtnCellEx() { m_images.fill(-1); }
    void Reset() override;

    /// The image of button aButton (-1: none); buttons outside 0 .. kButtons-1 are ignored.
    void SetButtonImage(int aButton, int aImage);
    int  GetButtonImage(int aButton) const;

    /// Where button aButton lies in the cell rectangle aCell, narrowed by the cell's margin on
    /// both sides: the check box at the left (aCheckWidth wide), the colour button at the
    /// right (aButtonWidth wide); both as tall as the cell. Empty for a button the cell lacks.
    wxRect ButtonRect(int aButton, const wxRect& aCell, int aCheckWidth, int aButtonWidth) const;
    /// The button under aPoint (grid coordinates as aCell), -1 for none.
    int    ButtonAt(const wxPoint& aPoint, const wxRect& aCell, int aCheckWidth, int aButtonWidth) const;

    /// A renderer that draws this cell as it is now: the buttons, and the images from
    /// aImages (not owned; the grid's list, which must outlive the drawing).
    wxGridCellRenderer* MakeRenderer(const wxImageList* aImages) const;

    bool m_checked = false;     ///< button 0 shows checked
    bool m_greyed = false;      ///< both buttons are drawn disabled and ignore clicks
    bool m_hasColour = false;   ///< the cell has button 1
    int  m_lastButton = -1;     ///< the button the last click hit, -1 none

private:
    std::array<int, kButtons> m_images;
};

} // namespace ContourSpace
