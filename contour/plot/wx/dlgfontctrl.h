// CDlgFontCtrl: the font bar of the page objects' style dialogs. A panel that a dialog puts in
// place of a placeholder window: face, size and character-set lists, bold, italic and underline
// toggles and up to three colour buttons (text; fill and line when the button flags ask for
// them). What the lists select and give back is fontbarrules.h's CFontBarChoice; the bar only
// shows it. Every change the user makes is announced to the bar's owner by an
// EVT_FONTBAR_CHANGED command event (id kFontBarId, the bar as event object), after which the
// owner reads the bar back with GetFont and the colour getters.
#pragma once

#include "contour/plot/fontbarrules.h"
#include "platform/gditypes.h"

#include <wx/event.h>
#include <wx/panel.h>

class wxChoice;

namespace ContourSpace
{

class CSXButtonEx;

/// The bar's change notification, sent to its owner.
wxDECLARE_EVENT(EVT_FONTBAR_CHANGED, wxCommandEvent);

/// The id the change notification carries (that of the face list).
inline constexpr int kFontBarId = 10066;

class CDlgFontCtrl : public wxPanel
{
public:
    /// Button flags: which colour buttons besides the text colour the bar shows.
    static constexpr int kShowFill = 1;
    static constexpr int kShowLine = 2;

    /// A bar that reports to aOwner (not owned; the dialog that embeds it); the window is made
    /// by CreateEmbedded.
    CDlgFontCtrl(wxWindow* aOwner, int aButtonFlags);

    /// Makes the bar in the place of aPlaceholder (a window of aHost), which is hidden: a child
    /// of the placeholder's parent, in its sizer slot when it has one, else at its upper left
    /// corner at the bar's own size. Fills
    /// the lists (first face, "8", "Západní" selected) and shows the colour buttons the flags
    /// ask for. False when the placeholder is missing or the window cannot be made.
    bool CreateEmbedded(wxWindow* aPlaceholder, wxWindow* aHost);
    bool CreateEmbedded(int aPlaceholderId, wxWindow* aHost);

    using wxPanel::SetFont;
    /// Shows aFont (see ShowFontInBar) and the text colour.
    void SetFont(const LOGFONT& aFont, COLORREF aTextColour);
    /// The font the bar selects (see FontOfBar) and its text colour.
    void GetFont(LOGFONT& aFont, COLORREF& aTextColour) const;
    void     SetFillColour(COLORREF aColour);
    void     SetLineColour(COLORREF aColour);
    COLORREF GetFillColour() const { return m_fillColour; }
    COLORREF GetLineColour() const { return m_lineColour; }

    /// The bar's lists and buttons, for the windows that drive it.
    wxChoice*    FaceList() const { return m_faces; }
    wxChoice*    SizeList() const { return m_sizes; }
    wxChoice*    CharSetList() const { return m_charSets; }
    CSXButtonEx* Button(int aId) const;

private:
    void build();
    void showChoice();
    void showColours();
    void onListChanged(wxCommandEvent& aEvent);
    void onToggle(wxCommandEvent& aEvent);
    void onColour(wxCommandEvent& aEvent);
    void onCharHook(wxKeyEvent& aEvent);
    void notifyOwner();

    wxWindow*      m_owner;  ///< not owned
    int            m_buttonFlags;
    CFontBarChoice m_choice;
    wxChoice*      m_faces = nullptr;     ///< 10066; child windows, owned by wx
    wxChoice*      m_sizes = nullptr;     ///< 10067
    wxChoice*      m_charSets = nullptr;  ///< 10068
    CSXButtonEx*   m_bold = nullptr;      ///< 10070
    CSXButtonEx*   m_italic = nullptr;    ///< 10072
    CSXButtonEx*   m_underline = nullptr; ///< 10073
    CSXButtonEx*   m_textButton = nullptr;  ///< 10075
    CSXButtonEx*   m_fillButton = nullptr;  ///< 10092
    CSXButtonEx*   m_lineButton = nullptr;  ///< 10093
    COLORREF       m_textColour = RGB(255, 0, 0);
    COLORREF       m_fillColour = RGB(255, 255, 255);
    COLORREF       m_lineColour = RGB(255, 255, 255);
};

} // namespace ContourSpace
