// CSXButton: a push button drawn by the program, showing a picture and a text, as the style
// dialogs' small tool buttons need; CSXButtonEx adds a checked state drawn as a pressed button,
// for the font bar's bold, italic and underline toggles and its colour buttons. Both draw
// through the platform's renderer (wxRendererNative) and send wxEVT_BUTTON on a click.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

namespace ContourSpace
{

class CSXButton : public wxControl
{
public:
    CSXButton() = default;
    CSXButton(wxWindow* aParent, wxWindowID aId, const wxString& aLabel = wxString(),
              const wxPoint& aPos = wxDefaultPosition, const wxSize& aSize = wxDefaultSize);
    bool Create(wxWindow* aParent, wxWindowID aId, const wxString& aLabel = wxString(),
                const wxPoint& aPos = wxDefaultPosition, const wxSize& aSize = wxDefaultSize);

    /// Shows aBitmap drawn at aWidth × aHeight, greyed while the button is disabled. False (the
    /// old picture stays) for an invalid bitmap or size.
    bool SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight);
    /// Places the picture's upper left corner at aPos (-1: centred on that axis) instead of the
    /// automatic placement; returns the previous position.
    wxPoint SetImagePos(const wxPoint& aPos);
    const wxBitmap& GetImage() const { return m_bitmap; }

    /// How far the focus frame lies inside a button of aSize: a quarter of the smaller side up
    /// to 15 pixels, 3 pixels beyond.
    static int FocusInset(const wxSize& aSize);

protected:
    /// The frame is drawn pushed in while this holds (the mouse holds the button down).
    virtual bool IsDrawnPushed() const { return m_pressed; }
    /// The pictures for the enabled and the disabled button; redraws.
    void setImages(const wxBitmap& aNormal, const wxBitmap& aDisabled);
    wxSize DoGetBestClientSize() const override;

private:
    void onPaint(wxPaintEvent& aEvent);
    void onLeftDown(wxMouseEvent& aEvent);
    void onLeftUp(wxMouseEvent& aEvent);
    void onMotion(wxMouseEvent& aEvent);
    void onCaptureLost(wxMouseCaptureLostEvent& aEvent);
    void onKeyUp(wxKeyEvent& aEvent);
    void click();

    bool     m_autoPlace = true;
    wxPoint  m_imagePos{-1, -1};  ///< used when m_autoPlace is off
    int      m_imageMargin = 4;
    int      m_imageGap = 8;      ///< between picture and text
    wxBitmap m_bitmap;
    wxBitmap m_disabledBitmap;
    bool     m_tracking = false;  ///< the left button went down on the button and is held
    bool     m_pressed = false;   ///< tracked and the pointer is over the button
};

/// A CSXButton that stays pressed while it is checked. Its owner sets the checked state.
class CSXButtonEx : public CSXButton
{
public:
    using CSXButton::CSXButton;

    /// Shows aBitmap at aWidth × aHeight, the same for the disabled button.
    bool SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight);
    void SetChecked(bool aChecked);
    bool IsChecked() const { return m_checked; }

protected:
    bool IsDrawnPushed() const override { return m_checked || CSXButton::IsDrawnPushed(); }

private:
    bool m_checked = false;
};

} // namespace ContourSpace
