// CPropertyPageBase: a page of the body property sheet. The sheet tells the page when it
// becomes the shown page (it reads the sheet's state then) and when it is about to be left or
// the sheet ends with OK (it writes what it shows; it may refuse, and the sheet stays on it).
#pragma once

#include <wx/panel.h>

namespace ContourSpace
{

class CPropertyPageBase : public wxPanel
{
public:
    CPropertyPageBase(wxWindow* aBook, const wxString& aCaption) : wxPanel(aBook, wxID_ANY), m_caption(aCaption) {}

    const wxString& GetCaption() const { return m_caption; }
    /// The page is shown: it shows the sheet's state.
    virtual void OnSetActive() {}
    /// The page is left or the sheet ends with OK: it writes into the sheet's state. False
    /// keeps the page (after telling the user why).
    virtual bool OnKillActive() { return true; }

private:
    wxString m_caption;
};

} // namespace ContourSpace
