// CDlgDisScaleSetting: the style dialog of the plot's discrete scale ("Styl škály"): the
// scale's title and its font (CScaleStyleDialog), the marks' font, and a grid of the scale's
// colours in which each entry's name (its mark) is edited in place and its colour chosen by a
// double click on its swatch. The dialog works on its own copy of the colour list; the caller
// reads it back after OK.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/plot/scaledialogrules.h"
#include "contour/plot/wx/scalestyledialog.h"
#include "ui/table/tablelistener.h"

class CGridCtrl;
class wxGridEvent;

namespace ContourSpace
{

class CDlgDisScaleSetting : public CScaleStyleDialog, private ITableListener
{
public:
    static constexpr int kMarkFontId = kSecondFontId;
    static constexpr int kGridId = 10102;

    explicit CDlgDisScaleSetting(wxWindow* aParent);

    void           SetMarkFont(const LOGFONT& aFont) { m_secondFont = aFont; }
    const LOGFONT& GetMarkFont() const { return m_secondFont; }
    void           SetMarkColour(COLORREF aColour) { m_secondColour = aColour; }
    COLORREF       GetMarkColour() const { return m_secondColour; }
    /// Copies aColours into the dialog.
    void                 SetColours(const CColorManager& aColours) { m_colours = aColours; }
    const CColorManager& GetColours() const { return m_colours; }

    /// The grid, for the windows that drive it.
    CGridCtrl* Grid() const { return m_grid; }

private:
    void build();
    void initControls() override;
    void onDoubleClick(wxGridEvent& aEvent);
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;

    CColorManager  m_colours;
    CMarkGridRules m_marks{m_colours};

    CGridCtrl* m_grid = nullptr;  ///< child window, owned by wx
};

} // namespace ContourSpace
