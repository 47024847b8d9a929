// CDlgTitleSubTitle: the style dialog of the plot's title band ("Styl záhlaví"). A grid of the
// two lines (title and subtitle), each with a check box that shows or hides it; the text field
// and the font bar edit the line chosen in the grid, the bar's fill and line colours the band.
// The caller sets and reads the rows, colours and current row through Values(); the rules are
// CTitleDialogRules.
#pragma once

#include "contour/plot/scaledialogrules.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

class CGridCtrl;
class wxGridEvent;
class wxTextCtrl;

namespace ContourSpace
{

class CDlgFontCtrl;

class CDlgTitleSubTitle : public wxDialog, private ITableListener
{
public:
    static constexpr int kFontBarId = 10085;
    static constexpr int kTextEditId = 10091;
    static constexpr int kGridId = 10095;

    explicit CDlgTitleSubTitle(wxWindow* aParent);

    CTitleDialogRules&       Values() { return m_values; }
    const CTitleDialogRules& Values() const { return m_values; }

    /// The grid and the font bar, for the windows that drive them.
    CGridCtrl*    Grid() const { return m_grid; }
    CDlgFontCtrl* FontBar() const { return m_bar; }

private:
    void build();
    void showCurrentRow();
    void onInitDialog(wxInitDialogEvent& aEvent);
    void onSelectCell(wxGridEvent& aEvent);
    void onText(wxCommandEvent& aEvent);
    void onFontBar(wxCommandEvent& aEvent);
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

    CTitleDialogRules m_values;

    // Child windows, owned by wx.
    CGridCtrl*    m_grid = nullptr;
    wxTextCtrl*   m_text = nullptr;
    CDlgFontCtrl* m_bar = nullptr;
};

} // namespace ContourSpace
