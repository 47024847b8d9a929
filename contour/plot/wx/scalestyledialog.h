// CScaleStyleDialog: what the style dialogs of the colour scale and of the discrete scale
// share: the "Nadpis " group (show box, title field, the title's font bar on placeholder 10085),
// a second font bar on placeholder 10086 for the levels or marks, OK and "Storno". Both bars are
// read back whenever one of them changes. A derived dialog lays out its own groups between the
// title group and the buttons. The dialog is the gate of its fields (CActionGate): nothing of it
// acts before what was typed is taken.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "ui/action/actiongate.h"

#include <wx/dialog.h>

class wxBoxSizer;
class wxCheckBox;
class wxTextCtrl;

namespace ContourSpace
{

class CDlgFontCtrl;

class CScaleStyleDialog : public wxDialog, public CActionGate
{
public:
    static constexpr int kTitleEditId = 10084;
    static constexpr int kTitleFontId = 10085;
    static constexpr int kSecondFontId = 10086;
    static constexpr int kShowTitleId = 10088;

    /// The scale's title (wx's own SetTitle and GetTitle name the window's caption).
    void           SetTitleText(const CString& aTitle) { m_title = aTitle; }
    const CString& GetTitleText() const { return m_title; }
    void           SetShowTitle(int aShow) { m_showTitle = aShow != 0; }
    int            GetShowTitle() const { return m_showTitle ? 1 : 0; }
    void           SetTitleFont(const LOGFONT& aFont) { m_titleFont = aFont; }
    const LOGFONT& GetTitleFont() const { return m_titleFont; }
    void           SetTitleColour(COLORREF aColour) { m_titleColour = aColour; }
    COLORREF       GetTitleColour() const { return m_titleColour; }

    /// The title flag and text into their controls.
    bool TransferDataToWindow() override;
    /// The title flag and text from their controls.
    bool TransferDataFromWindow() override;

    wxWindow& GateWindow() override { return *this; }
    /// The fields typed, as OK takes them (the title any text).
    bool TakeTypedFields() override { return TransferDataFromWindow(); }
    /// The show box as the dialog holds it.
    void ShowStoredChoices() override;

protected:
    CScaleStyleDialog(wxWindow* aParent, int aId, const wxString& aCaption);

    /// A vertical sizer that holds the title group; the derived dialog adds its groups (with a
    /// placeholder window kSecondFontId for the second bar) and calls finishLayout.
    wxBoxSizer* startLayout();
    /// Adds OK and "Storno", puts the font bars on their placeholders and sizes the dialog.
    void        finishLayout(wxBoxSizer* aSizer);
    /// At initialisation, after the bars show their fonts and before the controls take the values.
    virtual void initControls() {}

    LOGFONT  m_secondFont{};      ///< levels or marks
    COLORREF m_secondColour = 0;

private:
    void onInitDialog(wxInitDialogEvent& aEvent);
    void onFontBar(wxCommandEvent& aEvent);

    CString  m_title;
    bool     m_showTitle = false;
    LOGFONT  m_titleFont{};
    COLORREF m_titleColour = 0;

    // Child windows, owned by wx.
    CDlgFontCtrl* m_titleBar = nullptr;
    CDlgFontCtrl* m_secondBar = nullptr;
    wxCheckBox*   m_showTitleBox = nullptr;
    wxTextCtrl*   m_titleEdit = nullptr;
};

} // namespace ContourSpace
