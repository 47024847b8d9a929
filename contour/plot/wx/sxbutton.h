// CSXButton: a push button drawn by the program, showing a picture (a bitmap or an icon) and a
// text, as the style dialogs' small tool buttons need, with an optional colour mark in its
// upper left corner and the default button's black frame; CSXButtonEx adds a checked state
// drawn as a pressed button, for the font bar's bold, italic and underline toggles and its
// colour buttons. Both draw through the platform's renderer (wxRendererNative) and send
// wxEVT_BUTTON on a click; where the mark lies and when the focus rectangle shows is decided
// in sxbuttonrules.h.
#pragma once

#include "contour/plot/sxbuttonrules.h"
#include "platform/gditypes.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/icon.h>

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
    /// As above, with the pixels of aColour (the picture's background) shown in the button's
    /// face colour, and in white on the disabled button's picture. The icon is cleared.
    bool SetBitmap(const wxBitmap& aBitmap, int aWidth, int aHeight, COLORREF aColour);
    /// Shows aIcon at its own size instead of a bitmap, greyed while the button is disabled.
    void SetIcon(const wxIcon& aIcon);
    /// The colour mark: eight short lines in aColour in the upper left corner.
    void SetColorMark(bool aOn, COLORREF aColour = 0);
    /// The default button's look: a black frame round the button.
    void SetDefaultLook(bool aOn);
    /// Places the picture's upper left corner at aPos (-1: centred on that axis) instead of the
    /// automatic placement; returns the previous position.
    wxPoint SetImagePos(const wxPoint& aPos);
    const wxBitmap& GetImage() const { return m_bitmap; }
    const wxBitmap& GetDisabledImage() const { return m_disabledBitmap; }
    const wxIcon&   GetIcon() const { return m_icon; }
    /// Whether the last drawing showed the focus rectangle.
    bool WasFocusRectDrawn() const { return m_focusDrawn; }

    /// How far the focus frame lies inside a button of aSize (SXFocusInset).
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
    wxIcon   m_icon;  ///< drawn instead of the bitmap while set
    wxBitmap m_bitmap;
    wxBitmap m_disabledBitmap;
    bool     m_colorMark = false;
    wxColour m_markColour;
    bool     m_defaultLook = false;
    bool     m_focusDrawn = false;
    bool     m_tracking = false;  ///< the left button went down on the button and is held
    bool     m_pressed = false;   ///< tracked and the pointer is over the button
};

/// A CSXButton that stays pressed while it is checked. Its owner sets the checked state.
class CSXButtonEx : public CSXButton
{
public:
    using CSXButton::CSXButton;

    using CSXButton::SetBitmap;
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
