// CProfile and CProfileLabel: a cut through a body marked on a contour plot, a horizontal and
// a vertical line crossing at a centre with arrow heads at their ends, and the framed text
// with the two lengths that hangs from the centre by a leader line.
#pragma once

#include "contour/model/dblpoint.h"
#include "contour/model/selrect.h"
#include "contour/modelgl/baseobject.h"
#include "contour/plot/labelbox.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

/// A profile's geometry: the horizontal line xa .. xb runs at y0, the vertical ya .. yb at x0.
/// Metres in a body's own coordinates; world units on the plot.
struct SProfileLine
{
    int    first = 0;   ///< handed over by the body and kept: the body's id
    int    second = 0;
    double x0 = 0.0;
    double y0 = 0.0;
    double xa = 0.0;
    double xb = 0.0;
    double ya = 0.0;
    double yb = 0.0;

    bool operator==(const SProfileLine&) const = default;
};

/// The plot line is drawn and hit-tested, turned with the picture about the rotation centre;
/// the model line gives the lengths. Only the visible flag is stored.
class CProfile : public CBaseObject
{
    KX_DECLARE_RUNTIME(CProfile)

public:
    CProfile() = default;
    CProfile(const CProfile& aOther);
    CProfile& operator=(const CProfile&) = delete;

    bool IsType(int aKind) const override { return aKind == kKindProfile; }
    int  GetType() const override { return kKindProfile; }
    /// The two lines with arrow heads at their four ends, in the selected colour while selected.
    void Draw() override;
    /// Visible and the turned centre lies within 9 pixels of the window pixel.
    bool HitTest(int aX, int aY) override;
    /// The pointer takes hold of the centre; the plot moves the geometry itself.
    void BeginMove(int aX, int aY, COverlay& aOverlay) override;
    void EndMove() override;

    void CopyFrom(const CProfile& aOther);
    /// The pointer moved to (x, y) while the profile is dragged.
    void DragTo(int aX, int aY);
    /// Off every body (aOnBody false) a cross shows in aOverlay where the centre would be
    /// dropped; on a body nothing is shown, the new geometry is drawn.
    void ShowDragFeedback(COverlay& aOverlay, bool aOnBody);
    /// The centre's pixel for the pointer at (x, y) while dragged.
    CPoint GetCentreMousePoint(int aX, int aY) const { return {aX + m_centreDx, aY + m_centreDy}; }
    /// The two lengths of the model line in millimetres with the decimals: "12.0mm / 20.0mm".
    CString GetLengthText() const;
    /// Window pixels of the turned ends (xb, y0), (xa, y0), (x0, ya), (x0, yb).
    void UpdatePixels();
    const CPoint* GetEndPixels() const { return m_ends; }
    /// Window pixel of the turned centre.
    CPoint GetCentrePixel() const;

    void SetModelLine(const SProfileLine& aLine) { m_modelLine = aLine; }
    void SetPlotLine(const SProfileLine& aLine) { m_plotLine = aLine; }
    const SProfileLine& GetModelLine() const { return m_modelLine; }
    const SProfileLine& GetPlotLine() const { return m_plotLine; }
    /// Id of the body the profile measures (the first int of its plot line).
    int      GetBodyId() const { return m_plotLine.first; }
    void     SetColor(COLORREF c) { m_colour = c; }
    COLORREF GetColor() const { return m_colour; }
    COLORREF GetSelectedColor() const { return m_selectedColour; }
    void     SetRotationCentre(CDblPoint aCentre) { m_rotationCentre = aCentre; }
    void     SetRotationAngle(double aDegrees) { m_rotationAngle = aDegrees; }
    CDblPoint GetRotationCentre() const { return m_rotationCentre; }
    double   GetRotationAngle() const { return m_rotationAngle; }
    void     ResetRotation();
    int      GetDecimals() const { return m_decimals; }
    void     SetDecimals(int aDecimals) { m_decimals = aDecimals; }
    bool     IsDragging() const { return m_dragging; }
    /// A point of the plot line turned with the picture.
    CDblPoint Turned(CDblPoint aPoint) const { return TurnAbout(aPoint, m_rotationCentre, m_rotationAngle); }

private:
    SProfileLine  m_modelLine;
    SProfileLine  m_plotLine;
    bool          m_dragging = false;
    COLORREF      m_colour = 0;
    COLORREF      m_selectedColour = 0xC0C0CF;
    CPoint        m_mouse;
    int           m_centreDx = 0;  ///< centre pixel minus the pointer at BeginMove
    int           m_centreDy = 0;
    CPoint        m_ends[4];
    CDblPoint     m_rotationCentre;
    double        m_rotationAngle = 0.0;  ///< degrees, counter-clockwise
    int           m_decimals = 1;
    CDragFeedback m_feedback;  ///< not copied
};

/// The box hangs by its lower left corner (the position) like a value label's, its leader runs
/// to the profile's turned centre. The text is the profile's length text (the base text),
/// possibly with the user's words around it. Only the visible flag is stored.
class CProfileLabel : public CBaseObject
{
    KX_DECLARE_RUNTIME(CProfileLabel)

public:
    CProfileLabel();
    CProfileLabel(const CProfileLabel& aOther);
    CProfileLabel& operator=(const CProfileLabel&) = delete;

    bool IsType(int aKind) const override { return aKind == kKindProfileLabel; }
    int  GetType() const override { return kKindProfileLabel; }
    /// Box, text and leader, print-scaled; nothing at all without a glyph font. While the
    /// box is dragged the label stays where it was and the overlay shows where it goes.
    void Draw() override;
    void Measure(CDC& aDc) override;
    bool HitTest(int aX, int aY) override;
    void BeginMove(int aX, int aY, COverlay& aOverlay) override;
    /// Clamped like a value label's box.
    void MoveTo(int aX, int aY, COverlay& aOverlay) override;
    void EndMove() override;

    void CopyFrom(const CProfileLabel& aOther);
    void ResetRotation();
    void SetRotationCentre(CDblPoint aCentre) { m_rotationCentre = aCentre; }
    void SetRotationAngle(double aDegrees) { m_rotationAngle = aDegrees; }
    CDblPoint GetRotationCentre() const { return m_rotationCentre; }
    double    GetRotationAngle() const { return m_rotationAngle; }

    void SetModelLine(const SProfileLine& aLine) { m_modelLine = aLine; }
    /// Also moves the anchor to the line's centre.
    void SetPlotLine(const SProfileLine& aLine);
    const SProfileLine& GetModelLine() const { return m_modelLine; }
    const SProfileLine& GetPlotLine() const { return m_plotLine; }
    void SetText(const CString& aText);
    /// A new length text: it replaces the old one where the user's text holds it, else the
    /// whole text.
    void SetBaseText(const CString& aText);
    void SetFont(const LOGFONT& aFont);
    const CString& GetText() const { return m_text; }
    const CString& GetBaseText() const { return m_baseText; }
    const LOGFONT& GetFont() const { return m_font; }
    int       GetProfileId() const { return m_profileId; }
    void      SetProfileId(int aId) { m_profileId = aId; }
    CDblPoint GetAnchor() const { return m_anchor; }
    CPoint    GetPosition() const { return m_hung.GetCorner(); }
    void      SetPosition(int aX, int aY) { m_hung.SetCorner({aX, aY}); }
    COLORREF  GetTextColor() const { return m_textColour; }
    void      SetTextColor(COLORREF c) { m_textColour = c; }
    COLORREF  GetFrameColor() const { return m_frameColour; }
    void      SetFrameColor(COLORREF c) { m_frameColour = c; }
    COLORREF  GetBackColor() const { return m_background; }
    void      SetBackColor(COLORREF c) { m_background = c; }
    const CRect& GetBox() const { return m_hung.GetBox(); }
    bool      IsDragging() const { return m_hung.IsDragged(); }
    /// The box as Draw fills it: print-scaled, lower left corner at the scaled aCorner.
    CRect     GetDrawnRect(CPoint aCorner) const;

private:
    CPoint anchorPixel() const;
    void   showBoxFeedback(COverlay& aOverlay);

    CHungBox     m_hung;  ///< position, box and box drags
    CSelRect     m_selRect;
    SProfileLine m_modelLine;
    SProfileLine m_plotLine;
    CDblPoint    m_anchor;
    int          m_profileId = 0;
    CDblPoint    m_rotationCentre;
    double       m_rotationAngle = 0.0;
    CString      m_baseText;
    CString      m_text;
    COLORREF     m_textColour = 0;
    LOGFONT      m_font;
    COLORREF     m_frameColour = 0;  ///< frame and leader
    COLORREF     m_background;
    CDragFeedback m_feedback;  ///< not copied
};

} // namespace ContourSpace
