// The frame player's toolbar at the bottom of a plot window: the buttons first frame, play
// backwards, stop, play forwards and last frame (commands 39000 to 39004), a text line with the
// frame's text and a slider (39006) that shows and sets the current frame. Its decisions
// (layout, slider moves) are those of frameplayer.h.
#pragma once

#include "contour/plot/frameplayer.h"

#include <wx/font.h>
#include <wx/panel.h>

#include <mutex>

class wxScrollBar;
class wxScrollEvent;
class wxStaticText;

namespace ContourSpace
{

/// The toolbar window. Its buttons send their commands as wxEVT_BUTTON and its slider each
/// move as wxEVT_SLIDER of command 39006 with the new frame as the event's int, all to the
/// parent; the parent enables the buttons through wxEVT_UPDATE_UI. Window ids are the
/// commands' CommandId (ui/commandids.h): wx takes no window id above 32767.
class CToolBarEx : public wxPanel
{
public:
    static constexpr int kSeparator = 8;  ///< after the item 39005

    explicit CToolBarEx(wxWindow* aParent);

    /// The slider's frames.
    void SetFrameRange(int aFirst, int aLast);
    /// The text line shows aText (message 0x401 of the player).
    void ShowFrameText(const wxString& aText);
    /// The slider stands at aFrame (message 0x402).
    void ShowFramePosition(int aFrame);
    int  GetFramePosition() const;
    wxString GetFrameText() const;
    wxScrollBar* GetSlider() const { return m_slider; }
    /// Left edge of the item 39005, which follows the buttons.
    int GetItemLeft() const { return m_itemLeft; }
    /// The bar's height: its buttons' with a margin of 2 pixels above and below.
    int GetBarHeight() const { return m_barHeight; }
    /// Bottom of the parent's client area at full width; the text and the slider laid out.
    void LayoutInParent();

protected:
    wxSize DoGetBestSize() const override;

private:
    void onScroll(wxScrollEvent& aEvent);

    wxScrollBar*  m_slider = nullptr;  ///< child window
    wxStaticText* m_text = nullptr;    ///< child window
    wxFont        m_font;
    int           m_itemLeft = 0;
    int           m_barHeight = 0;
    int           m_first = 0;         ///< the frame at the slider's position 0
    int           m_position = 0;      ///< the slider's position as last set or moved
};

/// The toolbar as the player sees it; the toolbar window is made and destroyed here, and the
/// player's posts from its thread reach the window only while it exists.
class CPlayerToolBar : public IPlayerBar
{
public:
    CPlayerToolBar() = default;
    ~CPlayerToolBar() override;
    CPlayerToolBar(const CPlayerToolBar&) = delete;
    CPlayerToolBar& operator=(const CPlayerToolBar&) = delete;

    /// Makes the window on aParent (once) and lays it out; the window is aParent's child.
    CToolBarEx* CreateBarWindow(wxWindow* aParent);
    CToolBarEx* GetBarWindow() const { return m_window; }

    bool HasWindow() const override;
    int  GetBarHeight() const override;
    CSize GetButtonSize() const override;
    void DestroyBarWindow() override;
    void PostFrameText(const CString& aText) override;
    void PostFramePosition(int aFrame) override;

private:
    mutable std::mutex m_lock;  ///< guards m_window against the play thread's posts
    CToolBarEx*        m_window = nullptr;  ///< owned by its parent window
};

} // namespace ContourSpace
