// CDlgTextLabelSetting: the style dialog of a plot's text windows ("Styl textových polí").
// It edits copies of every text window: the list shows and hides them, the rich text field
// holds the current window's rows with their fonts, with its tab size, background and frame
// colour. The caller adds the copies, runs the dialog and on OK takes the copies back.
#pragma once

#include "contour/plot/textwindow.h"
#include "platform/gditypes.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxTextCtrl;
class wxButton;

namespace ContourSpace
{

class CRichEditCtrlEx;
class CStyleCopyList;
class CSXButtonEx;

class CDlgTextLabelSetting : public wxDialog
{
public:
    /// aStartId: the text window to start on (0: the first).
    CDlgTextLabelSetting(wxWindow* aParent, int aStartId);
    ~CDlgTextLabelSetting() override;

    /// Appends a copy of aWindow; add every window before the dialog is shown.
    void AddCopy(const CTextLabel& aWindow);
    int  GetCount() const { return static_cast<int>(m_copies.size()); }
    /// The edited copy aIndex; an index outside the copies raises CInvalidArgException.
    const CTextLabel& GetCopy(int aIndex) const;

    /// Stores the field into the current copy (OK does it).
    bool TransferDataFromWindow() override;

    CRichEditCtrlEx& Editor() const { return *m_editor; }
    CStyleCopyList&  List() const { return *m_list; }
    wxTextCtrl&      TabSizeField() const { return *m_tabField; }
    int              CurrentIndex() const { return m_current; }

private:
    void onInit(wxInitDialogEvent& aEvent);
    void load();
    void store();
    void showColours();
    void onRowClicked(int aRow);
    void onTabSize(wxCommandEvent& aEvent);
    void onColour(wxCommandEvent& aEvent);
    void onFont(wxCommandEvent& aEvent);

    std::vector<std::unique_ptr<CTextLabel>> m_copies;
    std::unique_ptr<CStyleCopyList>          m_list;
    CRichEditCtrlEx* m_editor = nullptr;       ///< 10069; child windows, owned by wx
    wxTextCtrl*      m_tabField = nullptr;     ///< 10065
    CSXButtonEx*     m_backButton = nullptr;   ///< 10071
    CSXButtonEx*     m_frameButton = nullptr;  ///< 10074
    int              m_tabSize = 4;
    COLORREF         m_background;
    COLORREF         m_frame = 0;
    int              m_current = 0;
    int              m_startId;
    bool             m_loading = false;  ///< the field is being filled: its changes are not edits
};

} // namespace ContourSpace
