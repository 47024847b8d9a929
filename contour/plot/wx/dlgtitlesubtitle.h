// CDlgTitleSubTitle: the style dialog of the plot's title band ("Styl záhlaví"). A grid of the
// two lines (title and subtitle), each with a check box that shows or hides it; the text field
// and the font bar edit the line chosen in the grid, the bar's fill and line colours the band.
// The caller sets and reads the rows, colours and current row through Values(); the rules are
// CTitleDialogRules.
#pragma once

#include "contour/plot/scaledialogrules.h"

#include <wx/dialog.h>

#include <memory>

class CTableCtrlEx;
class wxGridEvent;
class wxTextCtrl;

namespace ContourSpace
{

class CDlgFontCtrl;
class CStyleCopyList;

class CDlgTitleSubTitle : public wxDialog
{
public:
    static constexpr int kFontBarId = 10085;
    static constexpr int kTextEditId = 10091;
    static constexpr int kGridId = 10095;

    explicit CDlgTitleSubTitle(wxWindow* aParent);
    ~CDlgTitleSubTitle() override;

    CTitleDialogRules&       Values() { return m_values; }
    const CTitleDialogRules& Values() const { return m_values; }

    /// The grid and the font bar, for the windows that drive them.
    CTableCtrlEx* Grid() const;
    CDlgFontCtrl* FontBar() const { return m_bar; }

private:
    void build();
    void showCurrentRow();
    void onInitDialog(wxInitDialogEvent& aEvent);
    void makeCurrent(int aRow);
    void onSelectCell(wxGridEvent& aEvent);
    void onRowClicked(int aRow);
    void onText(wxCommandEvent& aEvent);
    void onFontBar(wxCommandEvent& aEvent);

    CTitleDialogRules               m_values;
    std::unique_ptr<CStyleCopyList> m_list;  ///< the two lines, 10095

    // Child windows, owned by wx.
    wxTextCtrl*   m_text = nullptr;
    CDlgFontCtrl* m_bar = nullptr;
};

} // namespace ContourSpace
