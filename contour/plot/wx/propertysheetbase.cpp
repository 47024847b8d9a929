#include "contour/plot/wx/propertysheetbase.h"

#include "contour/plot/wx/propertypagebase.h"

#include <wx/bookctrl.h>

namespace ContourSpace
{

int CPropertySheetBase::GetPageCount() const
{
    return static_cast<int>(GetBookCtrl()->GetPageCount());
}

CPropertyPageBase* CPropertySheetBase::GetPage(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetPageCount())
        return nullptr;
    return dynamic_cast<CPropertyPageBase*>(GetBookCtrl()->GetPage(static_cast<size_t>(aIndex)));
}

CPropertyPageBase* CPropertySheetBase::GetCurrentPage() const
{
    return GetPage(GetBookCtrl()->GetSelection());
}

void CPropertySheetBase::ResizeSheet(int aWidth, int aHeight)
{
    m_sized = true;
    m_size = CSize(aWidth, aHeight);
    GetBookCtrl()->SetSize(wxDefaultCoord, wxDefaultCoord, aWidth, aHeight, wxSIZE_USE_EXISTING);
    for (int i = 0; i < GetPageCount(); ++i)
        if (CPropertyPageBase* page = GetPage(i))
            page->SetNeedsResize(true);
    if (CPropertyPageBase* page = GetCurrentPage())
        fitIfMarked(*page);
}

CSize CPropertySheetBase::GetSheetClientSize() const
{
    const wxSize size = GetClientSize();
    return CSize(size.x, size.y);
}

CSize CPropertySheetBase::GetTabClientSize() const
{
    const wxSize size = GetBookCtrl()->GetClientSize();
    return CSize(size.x, size.y);
}

CRect CPropertySheetBase::GetTabMargins() const
{
    // The tab control's rectangle in the sheet's client coordinates.
    const wxRect tab(ScreenToClient(GetBookCtrl()->GetScreenPosition()), GetBookCtrl()->GetSize());
    return TabMargins(GetSheetClientSize(), CRect(tab.x, tab.y, tab.GetRight() + 1, tab.GetBottom() + 1));
}

int CPropertySheetBase::GetTabItemHeight() const
{
    // What the tab control adds above and around a page: its row of tabs.
    return GetBookCtrl()->CalcSizeFromPage(wxSize(0, 0)).y;
}

void CPropertySheetBase::LayoutButtons(ESheetButtonEdge aEdge, ESheetButtonAlign aAlign)
{
    std::vector<wxWindow*> buttons;
    std::vector<CRect>     rects;
    for (const int id : {wxID_OK, wxID_CANCEL, wxID_APPLY, wxID_HELP})
        if (wxWindow* button = FindWindow(id))
        {
            const wxRect r(ScreenToClient(button->GetScreenPosition()), button->GetSize());
            buttons.push_back(button);
            rects.emplace_back(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1);
        }
    const std::vector<CRect> placed =
        LayoutSheetButtons(rects, GetSheetClientSize(), aEdge, aAlign, GetTabMargins().left);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // Into the coordinates of the button's own parent.
        const wxPoint at = buttons[i]->GetParent()->ScreenToClient(ClientToScreen(wxPoint(placed[i].left, placed[i].top)));
        buttons[i]->SetSize(at.x, at.y, placed[i].Width(), placed[i].Height());
    }
}

void CPropertySheetBase::ActivatePage(CPropertyPageBase& aPage)
{
    fitIfMarked(aPage);
    aPage.OnSetActive();
}

void CPropertySheetBase::fitIfMarked(CPropertyPageBase& aPage)
{
    if (aPage.NeedsResize() && m_sized)
    {
        aPage.FitToSheet(m_size, GetTabItemHeight());
        aPage.SetNeedsResize(false);
    }
}

} // namespace ContourSpace
