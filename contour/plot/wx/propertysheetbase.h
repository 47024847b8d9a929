// CPropertySheetBase: a property sheet of the plot that can be given a size of its own. Given
// one, its tab control takes that size and each page fits it the next time it is shown; its
// OK, Cancel, Apply and Help buttons can be laid out in one row. Nothing in the program sizes
// the body sheet, so its pages keep the size of their content.
#pragma once

#include "contour/plot/sheetlayout.h"

#include <wx/propdlg.h>

namespace ContourSpace
{

class CPropertyPageBase;

class CPropertySheetBase : public wxPropertySheetDialog
{
public:
    int                GetPageCount() const;
    /// Page aIndex; null outside the pages or for a page of another kind.
    CPropertyPageBase* GetPage(int aIndex) const;
    CPropertyPageBase* GetCurrentPage() const;

    /// Sets the sized flag, stores the size, gives the tab control that size (in its place),
    /// marks every page to fit the sheet when it is next shown and fits the shown page at once.
    virtual void ResizeSheet(int aWidth, int aHeight);
    bool         IsSized() const { return m_sized; }
    CSize        GetStoredSize() const { return m_size; }

    virtual CSize GetSheetClientSize() const;
    virtual CSize GetTabClientSize() const;
    /// The tab control's distance from each edge of the sheet's client area.
    virtual CRect GetTabMargins() const;
    /// Height of the row of tabs above the pages.
    virtual int   GetTabItemHeight() const;
    /// Lays out whichever of OK, Cancel, Apply and Help the sheet has in one row along aEdge,
    /// aligned by aAlign, as far from the edges as the tab control stands from the left one.
    virtual void  LayoutButtons(ESheetButtonEdge aEdge, ESheetButtonAlign aAlign);

protected:
    /// Shows aPage: it first fits the sheet when it was marked to and the sheet has a size.
    void ActivatePage(CPropertyPageBase& aPage);

private:
    /// aPage fits the sheet's size when it is marked to and the sheet has a size.
    void fitIfMarked(CPropertyPageBase& aPage);

    bool  m_sized = false;
    CSize m_size;  ///< given to ResizeSheet
};

} // namespace ContourSpace
