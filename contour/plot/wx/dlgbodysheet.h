// CDlgBodySheet: the plot's "Styl obrázku" sheet. One object page per body, titled with the
// body's name, and, when the first body is a scalar, vector, spline or material body, the
// "Rozšířený styl" page of mirror symmetry and 3D view. The pages edit the sheet's state (a
// copy of the values record); the opener commits it after OK.
#pragma once

#include "contour/plot/bodysheetstate.h"
#include "contour/plot/wx/propertysheetbase.h"

#include <wx/bookctrl.h>

namespace ContourSpace
{

class CDlgBodySheet : public CPropertySheetBase
{
public:
    /// Caption 10310, OK and "Zrušit"; the pages are built at once from the state's page
    /// templates (a template of a class the sheet does not know makes no page), each page and
    /// the sheet with its own copy of its template. aState is borrowed and must outlive the
    /// sheet; aFirstPage is the page shown first (outside the pages: the first).
    CDlgBodySheet(wxWindow* aParent, CBodySheetState& aState, int aFirstPage);

    static const CRuntimeClass* GetThisClass() { return &classCDlgBodySheet; }
    /// The sheet's copy of its template.
    const CPage& GetTemplate() const { return m_template; }

    CBodySheetState& State() { return m_state; }

    /// Shows the first page and lays the sheet out; call before ShowModal.
    void Prepare();
    /// OK: the shown page writes what it shows, then the sheet ends with wxID_OK. A page that
    /// refuses keeps the sheet open; false then.
    bool EndWithOk();
    /// Cancel: the sheet ends with wxID_CANCEL, nothing written.
    void EndWithCancel();

private:
    void onPageChanging(wxBookCtrlEvent& aEvent);
    void onPageChanged(wxBookCtrlEvent& aEvent);

    CBodySheetState& m_state;  ///< Not owned
    int              m_firstPage;
    CPage            m_template;
};

} // namespace ContourSpace
