// Mirror steps: how a plot completes a half or quarter section by reflection, about the X or
// the Y axis or about a line through two points. The records only carry the values; the plot
// applies them.
#pragma once

#include "contour/model/dblpoint.h"
#include "platform/object.h"

#include <memory>

namespace ContourSpace
{

/// Base of the mirror steps; stored by class name so a plot keeps whichever step it has.
class CSymetryStepBase : public CObject
{
    KX_DECLARE_RUNTIME(CSymetryStepBase)

public:
    /// A new step of the same class with the same values.
    virtual std::unique_ptr<CSymetryStepBase> Clone() const;
    /// The base step equals every mirror step; a derived step equals steps of its own class
    /// with the same values.
    virtual bool IsEqual(const CSymetryStepBase& aOther) const;
};

/// Mirror about a coordinate axis.
class CSymetryStepDiscrete : public CSymetryStepBase
{
    KX_DECLARE_RUNTIME(CSymetryStepDiscrete)

public:
    enum Axis { kNoAxis = -1, kXAxis = 1, kYAxis = 2 };

    CSymetryStepDiscrete() = default;
    explicit CSymetryStepDiscrete(int aAxis) : m_axis(aAxis) {}

    int  GetAxis() const { return m_axis; }
    void SetAxis(int aAxis) { m_axis = aAxis; }
    /// Mirrors about the X axis (the line y = 0).
    bool IsXAxis() const { return m_axis == kXAxis; }
    /// Mirrors about the Y axis (the line x = 0).
    bool IsYAxis() const { return m_axis == kYAxis; }
    void Assign(const CSymetryStepDiscrete& aOther) { m_axis = aOther.m_axis; }

    /// The axis as one int32.
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CSymetryStepBase> Clone() const override;
    bool IsEqual(const CSymetryStepBase& aOther) const override;

private:
    int m_axis = kNoAxis;
};

/// Mirror about the line through a start and an end point (world coordinates of the model).
class CSymetryStepContinous : public CSymetryStepBase
{
    KX_DECLARE_RUNTIME(CSymetryStepContinous)

public:
    CSymetryStepContinous() = default;
    CSymetryStepContinous(CDblPoint aStart, CDblPoint aEnd) : m_start(aStart), m_end(aEnd) {}

    void   SetStart(CDblPoint aPoint) { m_start = aPoint; }
    void   SetEnd(CDblPoint aPoint) { m_end = aPoint; }
    double GetStartX() const { return m_start.x; }
    double GetStartY() const { return m_start.y; }
    double GetEndX() const { return m_end.x; }
    double GetEndY() const { return m_end.y; }

    /// Start x, start y, end x, end y as doubles (32 bytes).
    void Serialize(CArchive& ar) override;
    std::unique_ptr<CSymetryStepBase> Clone() const override;
    /// Points compare exactly, coordinate by coordinate.
    bool IsEqual(const CSymetryStepBase& aOther) const override;

private:
    CDblPoint m_start;
    CDblPoint m_end;
};

/// True when a does not call b equal.
bool StepsDiffer(const CSymetryStepBase& a, const CSymetryStepBase& b);

} // namespace ContourSpace
