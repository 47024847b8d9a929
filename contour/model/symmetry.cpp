#include "contour/model/symmetry.h"

#include "contour/model/fieldstore.h"

namespace ContourSpace
{

// Schema 0, read whatever schema a file declares: the fields never changed.
KX_IMPLEMENT_SERIAL_VERSIONABLE(CSymetryStepBase, CObject, "CSymetryStepBase", 0)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CSymetryStepDiscrete, CSymetryStepBase, "CSymetryStepDiscrete", 0)
KX_IMPLEMENT_SERIAL_VERSIONABLE(CSymetryStepContinous, CSymetryStepBase, "CSymetryStepContinous", 0)

std::unique_ptr<CSymetryStepBase> CSymetryStepBase::Clone() const
{
    return std::make_unique<CSymetryStepBase>(*this);
}

bool CSymetryStepBase::IsEqual(const CSymetryStepBase& /*aOther*/) const
{
    return true;
}

void CSymetryStepDiscrete::Serialize(CArchive& ar)
{
    SerializeInt(ar, m_axis);
}

std::unique_ptr<CSymetryStepBase> CSymetryStepDiscrete::Clone() const
{
    return std::make_unique<CSymetryStepDiscrete>(*this);
}

bool CSymetryStepDiscrete::IsEqual(const CSymetryStepBase& aOther) const
{
    return aOther.IsKindOf(GetThisClass()) && static_cast<const CSymetryStepDiscrete&>(aOther).m_axis == m_axis;
}

void CSymetryStepContinous::Serialize(CArchive& ar)
{
    m_start.Serialize(ar);
    m_end.Serialize(ar);
}

std::unique_ptr<CSymetryStepBase> CSymetryStepContinous::Clone() const
{
    return std::make_unique<CSymetryStepContinous>(*this);
}

bool CSymetryStepContinous::IsEqual(const CSymetryStepBase& aOther) const
{
    if (!aOther.IsKindOf(GetThisClass()))
        return false;
    const auto& other = static_cast<const CSymetryStepContinous&>(aOther);
    return !(other.m_start != m_start) && !(other.m_end != m_end);
}

bool StepsDiffer(const CSymetryStepBase& a, const CSymetryStepBase& b)
{
    return !a.IsEqual(b);
}

} // namespace ContourSpace
