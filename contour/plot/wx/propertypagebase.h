// CPropertyPageBase: a page of the body property sheet. The sheet tells the page when it
// becomes the shown page (it reads the sheet's state then) and when it is about to be left or
// the sheet ends with OK (it writes what it shows; it may refuse, and the sheet stays on it).
// A page of a sheet that was given a size fits that size the next time it is shown.
#pragma once

#include "contour/model/pages.h"
#include "contour/plot/sheetlayout.h"

#include <wx/panel.h>

#include <memory>

namespace ContourSpace
{

class CPropertyPageBase : public wxPanel
{
public:
    CPropertyPageBase(wxWindow* aBook, const wxString& aCaption) : wxPanel(aBook, wxID_ANY), m_caption(aCaption) {}

    const wxString& GetCaption() const { return m_caption; }
    /// The template the page was made from (the page owns its copy); null before the sheet
    /// gives it one.
    const CPage* GetTemplate() const { return m_template.get(); }
    void         SetTemplate(const CPage& aTemplate) { m_template = std::make_unique<CPage>(aTemplate); }
    /// The page is shown: it shows the sheet's state.
    virtual void OnSetActive() {}
    /// The page is left or the sheet ends with OK: it writes into the sheet's state. False
    /// keeps the page (after telling the user why).
    virtual bool OnKillActive() { return true; }

    /// Whether the page is to fit the sheet when it is next shown; set from construction on.
    bool NeedsResize() const { return m_needsResize; }
    void SetNeedsResize(bool aOn) { m_needsResize = aOn; }
    /// Takes the size FittedPageSize gives for a sheet of aSheet and tabs aTabHeight high,
    /// where it stands.
    virtual void FitToSheet(CSize aSheet, int aTabHeight)
    {
        m_fitted = FittedPageSize(aSheet, aTabHeight);
        SetSize(m_fitted.cx, m_fitted.cy);
    }
    CSize GetFittedSize() const { return m_fitted; }

private:
    wxString               m_caption;
    std::unique_ptr<CPage> m_template;
    bool                   m_needsResize = true;
    CSize                  m_fitted;  ///< the size FitToSheet last gave; (0, 0) before
};

} // namespace ContourSpace
