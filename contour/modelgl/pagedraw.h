// Drawing functions of the page objects: boxes, texts, lines and arrow heads placed in window
// pixels and drawn with OpenGL in the plot's normalised view without zoom and pan, so that
// they stay fixed to the window whatever the view shows. Use with the plot's context current.
#pragma once

#include "contour/model/win.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

class CGLFont;
class COverlay;

/// The rectangle (window pixels) filled in aFill, then its outline in aFrame of aLineWidth.
void DrawBox(const CWin& aWin, const CRect& aRect, COLORREF aFill, COLORREF aFrame, double aLineWidth);
/// aText with its baseline's left end at the window pixel (x, y), in aColour. Nothing
/// without a font.
void DrawTextAt(const CWin& aWin, CGLFont* aFont, const CString& aText, int x, int y, COLORREF aColour);
/// aText centred across aRect (its width measured on the screen), its baseline aMargin
/// pixels above the rectangle's bottom. A text wider than the rectangle starts left of it.
void DrawTextCentred(const CWin& aWin, CGLFont* aFont, const CString& aText, const CRect& aRect,
                     COLORREF aColour, int aMargin);
/// One line between two window pixels.
void DrawLine(const CWin& aWin, CPoint a, CPoint b, COLORREF aColour, double aLineWidth);
/// The two strokes of an arrow head at (x, y), each aLength pixels long at aAngle ± 22.5°
/// (radians, pixel y downwards): aAngle points from the tip back along the shaft.
void DrawArrowMark(const CWin& aWin, int x, int y, double aAngle, double aLength, COLORREF aColour,
                   double aLineWidth);

/// Shows or takes away the snapping cross at (x, y) in aOverlay: the two diagonals of the
/// square of half size aHalfSize, showing aColour over the window's background.
void DrawXorCross(COverlay& aOverlay, int x, int y, COLORREF aColour, int aHalfSize);
/// Shows or takes away aText with its lower-left corner at (x, y) in aOverlay, showing aColour
/// over the window's background.
void DrawXorLabel(COverlay& aOverlay, int x, int y, COLORREF aColour, const CString& aText);

} // namespace ContourSpace
