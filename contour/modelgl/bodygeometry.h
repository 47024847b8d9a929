// CBodyGeometry: the CAD description of a cross-section drawn as a body — points as small
// squares, polylines as segments, arcs as line strips, each kind in its own colour and behind
// its own switch. The macro bodies build on it for their macro edges.
#pragma once

#include "contour/model/geometry.h"
#include "contour/modelgl/body.h"

#include <functional>
#include <memory>
#include <vector>

namespace ContourSpace
{

/// The points of an arc's chords as drawn and hit: aCount chords from the start angle through
/// the arc's sweep (an end angle below the start passes angle 0). A count below 1 takes
/// ArcStepCount, so that a stored count of 0 neither divides by zero nor draws nothing.
std::vector<CDblPoint> ArcChordPoints(CDblPoint aCentre, double aRadius, double aStart, double aEnd, int aCount);
/// The same for arc aArc of aGeometry, with its stored segment count.
std::vector<CDblPoint> ArcChordPoints(const CGeometry& aGeometry, int aArc);

/// A body of record type 5. Owns the geometry the record brought (model coordinates) and its
/// copy in world coordinates; circles are kept and switched but never drawn.
class CBodyGeometry : public CBody
{
    KX_DECLARE_RUNTIME(CBodyGeometry)

public:
    CBodyGeometry();
    ~CBodyGeometry() override;

    bool IsType(int aKind) const override { return aKind == kKindAnyBody || aKind == kKindGeometry; }
    int  GetType() const override { return kKindGeometry; }
    void Draw() override;
    /// The body's part, then the four colours and the four switches (int32 each).
    void Serialize(CArchive& ar) override;
    /// Takes the record's geometry (the record keeps none), its switches and colours; a record
    /// that fails the record check leaves the body without geometry.
    void Load(CFEMModel* aModel, int aIndex, const double aPlacement[10]) override;
    /// The drawn geometry from the source geometry, the body size (its smallest x kept at 0,
    /// the axis of a revolved section), the rotation centre and the mapped 3D depth and axis.
    void UpdateWorldCoordinates(bool aReset) override;
    /// World coordinates again; the lists follow on the next Draw.
    void RebuildLists() override;
    void FreeMeshLists() override { FreeGeometryLists(); }
    void BuildMeshLists() override { BuildGeometryLists(); }
    void StoreProperties(CBodyProperties* aProps) const override;
    void ApplyProperties(const CBodyProperties* aProps) override;
    // Extents of the source geometry's polylines and arcs (model coordinates); an empty
    // geometry, or none, answers the empty extents (+huge minima, -huge maxima).
    double GetMinX() const override;
    double GetMaxX() const override;
    double GetMinY() const override;
    double GetMaxY() const override;

    /// Copies the body part of aOther, with a copy of its 3D view object (or none); the
    /// geometry and the copy's own snapping stay.
    virtual void CopyBodyFrom(const CBody& aOther);
    virtual void SetShowPoints(bool aOn) { m_showPoints = aOn; }
    virtual void SetShowPolylines(bool aOn) { m_showPolylines = aOn; }
    virtual void SetShowArcs(bool aOn) { m_showArcs = aOn; }
    virtual void SetShowCircles(bool aOn) { m_showCircles = aOn; }
    /// Moves every source point by (dx, dy) in model units.
    virtual void TranslateGeometry(double aDx, double aDy);
    /// Turns every source point about (cx, cy) by aAngle radians; arcs turn their angles too.
    virtual void RotateGeometry(double aCx, double aCy, double aAngle);

    bool GetShowPoints() const { return m_showPoints; }
    bool GetShowPolylines() const { return m_showPolylines; }
    bool GetShowArcs() const { return m_showArcs; }
    bool GetShowCircles() const { return m_showCircles; }
    const CGeometry* GetSourceGeometry() const { return m_source.get(); }
    /// The geometry in world coordinates; null before the first UpdateWorldCoordinates.
    const CGeometry* GetDrawnGeometry() const { return m_drawn.get(); }

    // List building and drawing, shared with the macro bodies; call with the context current.
    void BuildPointList();
    void BuildGeometryLists();
    void FreeGeometryLists();
    void DrawGeometry();
    void DrawGeometryPoint(int i, COLORREF aColour) const;
    void DrawPolyline(int i, COLORREF aColour) const;
    void DrawArc(int i, COLORREF aColour) const;
    /// Looks the circle up and draws nothing: circles are never shown.
    void DrawCircle(int i, COLORREF aColour) const;
    // The highlight figures of polyline or arc i of the drawn geometry as shown, in window
    // pixels, aWidth pixels wide.
    void DrawPolylineGDI(COverlay& aOverlay, int i, int aWidth = 1) const;
    void DrawArcGDI(COverlay& aOverlay, int i, int aWidth = 1) const;

protected:
    /// Load's part after the record check: takes the geometry, switches and colours of
    /// aRecord, then the body part, and maps the geometry into the plot.
    void LoadGeometry(CFEMBody& aRecord, CFEMModel* aModel, int aIndex, const double aPlacement[10]);
    /// A world point of the body's own frame as shown on the plot, turned by the body's angle
    /// about its rotation centre, and back.
    CDblPoint ShownPoint(CDblPoint aBody) const;
    CDblPoint BodyPoint(CDblPoint aShown) const;
    /// Deletes list aId when the plot's registry holds it; aId := 0.
    void FreeList(unsigned& aId) const;

    std::unique_ptr<CGeometry> m_source;  ///< model coordinates; null without geometry
    std::unique_ptr<CGeometry> m_drawn;   ///< world coordinates
    unsigned m_pointList = 0, m_polylineList = 0, m_arcList = 0, m_circleList = 0;
    COLORREF m_pointColour = 0xFF;
    COLORREF m_polylineColour = 0xFF00;
    COLORREF m_arcColour = 0xFF0000;
    COLORREF m_circleColour = 0xFFFF;
    bool     m_showPoints = true, m_showPolylines = true, m_showArcs = true, m_showCircles = true;

private:
    unsigned buildList(const std::function<void()>& aDraw) const;
};

} // namespace ContourSpace
