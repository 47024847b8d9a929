// CDlgLabelStyleBase: what the style dialogs of value labels and profile labels share: the list
// of copies, the text field with "Původní", the decimals list "0" to "15" and the font bar that
// takes the place of a placeholder. The dialogs say what a copy shows and what an edit does.
#pragma once

#include "contour/plot/wx/stylecopylist.h"
#include "platform/cstr.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class wxButton;
class wxChoice;
class wxTextCtrl;

namespace ContourSpace
{

class CDlgFontCtrl;

class CDlgLabelStyleBase : public wxDialog
{
public:
    ~CDlgLabelStyleBase() override;

    CStyleCopyList& List() const { return *m_list; }
    wxTextCtrl&     TextField() const { return *m_text; }
    wxChoice&       DecimalsList() const { return *m_decimalsList; }
    /// The font bar; null until the dialog is shown, or when it could not be made.
    CDlgFontCtrl*   FontBar() const { return m_bar; }
    int             CurrentIndex() const { return m_current; }

protected:
    /// aBarFlags: the colour buttons of the font bar (CDlgFontCtrl's flags).
    CDlgLabelStyleBase(wxWindow* aParent, const wxString& aCaption, int aBarFlags);

    /// The number of copies and the one to start on.
    virtual int  copyCount() const = 0;
    virtual int  startIndex() const = 0;
    virtual int  startDecimals() = 0;
    virtual CStyleCopyList::SRow row(int aIndex) const = 0;
    /// Shows the current copy's font and colours in the bar.
    virtual void showInBar(CDlgFontCtrl& aBar) = 0;
    /// The bar changed: the current copy takes its font and colours.
    virtual void takeFromBar(const CDlgFontCtrl& aBar) = 0;
    virtual CString currentText() const = 0;
    virtual void takeText(const CString& aText) = 0;
    /// "Původní": the current copy's own number text again.
    virtual void restoreText() = 0;
    virtual void takeDecimals(int aDecimals) = 0;
    virtual void showCopy(int aIndex, bool aVisible) = 0;

    int m_current = 0;

private:
    void onInit(wxInitDialogEvent& aEvent);
    void fillList();
    void loadCurrent();
    void onRowClicked(int aRow);

    std::unique_ptr<CStyleCopyList> m_list;
    wxTextCtrl*   m_text = nullptr;          ///< 10098; child windows, owned by wx
    wxChoice*     m_decimalsList = nullptr;  ///< 10119
    wxWindow*     m_placeholder = nullptr;   ///< 10097, hidden once the bar stands there
    CDlgFontCtrl* m_bar = nullptr;
    int           m_barFlags;
    bool          m_loading = false;  ///< the controls are being filled: their changes are not edits
};

} // namespace ContourSpace
