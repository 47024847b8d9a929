// Splines (grid lines and spline bodies) and laps (point lists through elements) of a body.
#pragma once

#include "contour/model/valuetypes.h"

#include <vector>

namespace ContourSpace
{

/// The control points of one spline. Owns them.
class CSpline
{
public:
    CSpline() = default;
    CSpline(const CSpline& aOther) { CopyPoints(aOther); }
    CSpline& operator=(const CSpline&) = delete;

    void CopyPoints(const CSpline& aOther) { CopyPointArray(m_points, aOther.m_points); }
    void AddPoint(CDblPoint p) { m_points.Add(std::make_unique<CDblPoint>(p)); }
    int  GetCount() const { return m_points.GetSize(); }
    CDblPoint GetPoint(int i) const { return *m_points.GetAt(i); }
    void Translate(double aDx, double aDy) { TranslatePoints(m_points, aDx, aDy); }
    /// Turns every point about (cx, cy) by aAngle radians, counter-clockwise.
    void Rotate(double aCx, double aCy, double aAngle) { RotatePoints(m_points, aCx, aCy, aAngle); }

    /// The drawn line: per segment of the chord-length cubic spline 11 points at tenths of
    /// its chord (the end point repeated as the next segment's start). Fewer than two control
    /// points give nothing.
    std::vector<CDblPoint> Sample() const;

private:
    CDblPointArray m_points;
};

/// A list of splines with a key (copied, read by nobody here). Owns the splines.
class CSplines
{
public:
    CSplines() = default;
    CSplines(const CSplines& aOther) : m_key(aOther.m_key) { CopyObjArray(m_splines, aOther.m_splines); }
    CSplines& operator=(const CSplines&) = delete;

    int  GetKey() const { return m_key; }
    void SetKey(int k) { m_key = k; }
    int  GetCount() const { return m_splines.GetSize(); }
    CSpline* GetAt(int i) const { return m_splines.GetAt(i); }
    int  Add(std::unique_ptr<CSpline> aSpline) { return m_splines.Add(std::move(aSpline)); }
    auto begin() const { return m_splines.begin(); }
    auto end() const { return m_splines.end(); }

private:
    int m_key = 0;
    CTypedPtrArray<CSpline> m_splines;
};

void TranslateSplines(CSplines* aSplines, double aDx, double aDy);
void RotateSplines(CSplines* aSplines, double aCx, double aCy, double aAngle);

/// A point of a lap: local coordinates (xi, eta) inside the element it names.
struct CLapPoint
{
    void Set(int aElement, double aX, double aY)
    {
        element = aElement;
        x = aX;
        y = aY;
    }
    double x = 0.0;
    double y = 0.0;
    int    element = -1;
};

/// One lap: starts at the node its key names and runs through its points. Owns them.
class CLap
{
public:
    CLap() = default;
    CLap(const CLap& aOther) : m_key(aOther.m_key) { CopyObjArray(m_points, aOther.m_points); }
    CLap& operator=(const CLap&) = delete;

    int  GetKey() const { return m_key; }
    void SetKey(int k) { m_key = k; }
    int  GetCount() const { return m_points.GetSize(); }
    CLapPoint* GetAt(int i) const { return m_points.GetAt(i); }
    void Add(const CLapPoint& p) { m_points.Add(std::make_unique<CLapPoint>(p)); }

private:
    int m_key = -1;
    CTypedPtrArray<CLapPoint> m_points;
};

class CLaps
{
public:
    CLaps() = default;
    CLaps(const CLaps& aOther) { CopyObjArray(m_laps, aOther.m_laps); }
    CLaps& operator=(const CLaps&) = delete;

    int   GetCount() const { return m_laps.GetSize(); }
    CLap* GetAt(int i) const { return m_laps.GetAt(i); }
    int   Add(std::unique_ptr<CLap> aLap) { return m_laps.Add(std::move(aLap)); }
    auto begin() const { return m_laps.begin(); }
    auto end() const { return m_laps.end(); }

private:
    CTypedPtrArray<CLap> m_laps;
};

} // namespace ContourSpace
