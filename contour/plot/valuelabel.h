// ContourSpace::CLabel: the value label of a contour plot, a framed number in a box with a
// leader line down to the point of the body the number was taken at.
#pragma once

#include "contour/model/dblpoint.h"
#include "contour/model/selrect.h"
#include "contour/modelgl/baseobject.h"
#include "contour/plot/labelbox.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

namespace ContourSpace
{

/// The box hangs by its lower left corner (the position, window pixels) and its leader runs
/// from that corner to the anchor, a world point turned with the picture about the rotation
/// centre. The text is the number, possibly with the user's words around it: new values
/// replace the number in place. Only the visible flag is stored.
class CLabel : public CBaseObject
{
    KX_DECLARE_RUNTIME(CLabel)

public:
    CLabel();
    CLabel(const CLabel& aOther);
    CLabel& operator=(const CLabel&) = delete;

    bool IsType(int aKind) const override { return aKind == kKindLabel; }
    int  GetType() const override { return kKindLabel; }
    /// Box, text and leader. While the box is dragged the label stays where it was and the
    /// overlay shows where it goes. Without a glyph font: box and leader, no text.
    void Draw() override;
    void Measure(CDC& aDc) override;
    bool HitTest(int aX, int aY) override;
    /// Box drags: the outline and leader of the box's new place are shown in aOverlay.
    void BeginMove(int aX, int aY, COverlay& aOverlay) override;
    /// Keeps the box one pixel inside the sides and the bottom of the window and two pixels
    /// below the title band.
    void MoveTo(int aX, int aY, COverlay& aOverlay) override;
    /// Ends a box drag (from Place too) and takes its figures away.
    void EndMove() override;

    void CopyFrom(const CLabel& aOther);
    /// The turned anchor lies within 9 pixels of the window pixel in both directions.
    bool HitAnchor(int aX, int aY) const;
    /// A new label at the pointer (x, y): anchor, model point, value and decimals taken,
    /// measured, and dragged from there until EndMove.
    void Place(int aX, int aY, CDblPoint aAnchor, CDblPoint aModelPoint, double aValue, int aDecimals,
               COverlay& aOverlay);

    /// Anchor drags: the pointer at (x, y) holds the anchor at GetAnchorMousePoint.
    void BeginMoveAnchor(int aX, int aY, COverlay& aOverlay);
    /// The pointer moved to (x, y). aOnBody false: a cross at the anchor's pixel and the leader
    /// to it are shown in aOverlay, the label would be dropped there; true: nothing is shown,
    /// the anchor the plot hands over is drawn. aMeasureFirst measures the text again.
    void MoveAnchorTo(int aX, int aY, COverlay& aOverlay, bool aMeasureFirst, bool aOnBody);
    void EndMoveAnchor();
    /// The anchor's pixel for the pointer at (x, y) while the anchor is dragged.
    CPoint GetAnchorMousePoint(int aX, int aY) const;

    void ResetRotation();
    void SetRotationCentre(CDblPoint aCentre) { m_rotationCentre = aCentre; }
    void SetRotationAngle(double aDegrees) { m_rotationAngle = aDegrees; }
    CDblPoint GetRotationCentre() const { return m_rotationCentre; }
    double    GetRotationAngle() const { return m_rotationAngle; }

    /// The number: with the old number (old decimals) found in the text it is replaced there
    /// and the rest stays; otherwise the text becomes the bare new number.
    void SetValue(double aValue, int aDecimals);
    void SetNumber(double aValue);
    void SetDecimals(int aDecimals);
    void SetText(const CString& aText);
    void SetFont(const LOGFONT& aFont);
    /// The text becomes the bare number again.
    void ResetText();
    CSize GetScaledTextSize() const { return {ScaleX(m_hung.GetTextSize().cx), ScaleY(m_hung.GetTextSize().cy)}; }

    /// The anchor as drawn: turned about the rotation centre by the rotation angle.
    CDblPoint GetTurnedAnchor() const;
    /// Takes the world point as drawn (turned) and keeps it unturned.
    void SetTurnedAnchor(CDblPoint aWorld);
    CDblPoint GetAnchor() const { return m_anchor; }
    void      SetAnchor(CDblPoint aWorld) { m_anchor = aWorld; }
    CDblPoint GetModelPoint() const { return m_modelPoint; }
    void      SetModelPoint(CDblPoint p) { m_modelPoint = p; }
    double    GetValue() const { return m_value; }
    int       GetDecimals() const { return m_decimals; }
    int       GetBodyId() const { return m_bodyId; }
    void      SetBodyId(int aId) { m_bodyId = aId; }
    CPoint    GetPosition() const { return m_hung.GetCorner(); }
    void      SetPosition(int aX, int aY) { m_hung.SetCorner({aX, aY}); }
    const CString& GetText() const { return m_text; }
    const LOGFONT& GetFont() const { return m_font; }
    COLORREF  GetColor() const { return m_colour; }
    void      SetColor(COLORREF c) { m_colour = c; }
    COLORREF  GetBackColor() const { return m_background; }
    void      SetBackColor(COLORREF c) { m_background = c; }
    const CRect& GetBox() const { return m_hung.GetBox(); }
    bool      IsDraggingBox() const { return m_hung.IsDragged(); }
    bool      IsDraggingAnchor() const { return m_draggingAnchor; }
    /// The box as Draw fills it: print-scaled, lower left corner at aCorner.
    CRect     GetDrawnRect(CPoint aCorner) const;

private:
    CPoint anchorPixel() const;
    void   showBoxFeedback(COverlay& aOverlay);

    CHungBox  m_hung;          ///< position, box and box drags
    CSize     m_anchorOffset;  ///< anchor pixel minus pointer while the anchor is dragged
    CSelRect  m_selRect;
    CPoint    m_anchorDrag;    ///< pointer while the anchor is dragged
    bool      m_draggingAnchor = false;
    CDblPoint m_anchor;
    CDblPoint m_modelPoint;
    double    m_value = 0.0;
    int       m_decimals = 0;
    int       m_bodyId = 0;
    CDblPoint m_rotationCentre;
    double    m_rotationAngle = 0.0;  ///< degrees, counter-clockwise
    CString   m_text;
    LOGFONT   m_font;
    COLORREF  m_colour = 0;  ///< frame, text and leader
    COLORREF  m_background;
    CDragFeedback m_feedback;  ///< not copied
};

} // namespace ContourSpace
