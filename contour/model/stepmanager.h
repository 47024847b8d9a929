// The plot's two lists of view steps, handed over with a model and edited by the body sheet:
// the mirror steps in the order they apply, and the 3D view steps, one per body.
#pragma once

#include "contour/model/sim3d.h"
#include "contour/model/symmetry.h"
#include "platform/collections.h"

#include <memory>
#include <string>

namespace ContourSpace
{

/// An ordered list of owned steps of classes derived from TStep. Copies are deep; stored as the
/// framework's object array, so loading creates only classes derived from TStep.
template <class TStep> class CStepManager : public CObject
{
public:
    CStepManager() = default;
    CStepManager(const CStepManager& aOther) : CObject() { appendClones(aOther); }
    /// Own steps deleted, then clones of aOther's appended.
    CStepManager& operator=(const CStepManager& aOther)
    {
        if (&aOther != this)
        {
            m_steps.RemoveAll();
            appendClones(aOther);
        }
        return *this;
    }

    /// Appends aStep; the list owns it.
    void   AddStep(std::unique_ptr<TStep> aStep) { m_steps.Add(std::move(aStep)); }
    int    GetCount() const { return m_steps.GetCount(); }
    /// The framework's invalid-argument exception outside the list.
    TStep* GetStep(int aIndex) const { return m_steps.GetAt(aIndex); }
    void   DeleteAll() { m_steps.RemoveAll(); }

    /// Same count and, position by position, steps that call each other equal.
    bool IsEqual(const CStepManager& aOther) const
    {
        if (aOther.GetCount() != GetCount())
            return false;
        for (int i = 0; i < GetCount(); ++i)
            if (!GetStep(i)->IsEqual(*aOther.GetStep(i)))
                return false;
        return true;
    }
    bool operator!=(const CStepManager& aOther) const { return !IsEqual(aOther); }

    /// Loading takes only the steps proper: a bare step base raises the archive's badClass.
    void Serialize(CArchive& ar) override
    {
        m_steps.Serialize(ar);
        if (ar.IsLoading())
            for (const auto& step : m_steps)
                if (step->GetRuntimeClass() == TStep::GetThisClass())
                    ar.ThrowError(CArchiveException::badClass,
                                  std::string("a bare ") + TStep::GetThisClass()->m_name + " in a list of steps");
    }

private:
    void appendClones(const CStepManager& aOther)
    {
        for (const auto& step : aOther.m_steps)
            m_steps.Add(step->Clone());
    }

    CTypedPtrArray<TStep> m_steps;
};

/// The mirror steps of a plot, in the order they apply.
class CSymetryManager : public CStepManager<CSymetryStepBase>
{
    KX_DECLARE_RUNTIME(CSymetryManager)
};

/// The 3D view steps of a plot: step i belongs to body i of the model.
class CSim3DManager : public CStepManager<CSim3DBase>
{
    KX_DECLARE_RUNTIME(CSim3DManager)
};

} // namespace ContourSpace
