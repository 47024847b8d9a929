#include "project/records/chem.h"

#include "metallurgy/model/metalurg.h"
#include "platform/archive.h"
#include "platform/stringtable.h"
#include "project/records/recordio.h"

KX_IMPLEMENT_SERIAL(CChem, CObject, "CChem", 1)
KX_IMPLEMENT_SERIAL(CChem25, CObject, "CChem25", 6)

namespace
{
constexpr double kNoResidualStrain = -1.0;
// The group-17 model's austenitizing time, for 2.x steels stored without one.
constexpr double kDefaultSoakTime17 = 180.0;

/// Writes or reads the doubles in the order given.
template <class... D> void serializeDoubles(CArchive& ar, D&... aValues)
{
    if (ar.IsStoring())
        (ar << ... << aValues);
    else
        (ar >> ... >> aValues);
}

template <class Chem> void serializeContents13(CArchive& ar, Chem& c)
{
    serializeDoubles(ar, c.C, c.Mn, c.Si, c.Cr, c.V, c.Ti, c.Nb, c.Al, c.N, c.Mo, c.Ni, c.B, c.W);
}
} // namespace

void CChem::Serialize(CArchive& ar)
{
    serializeContents13(ar, *this);
    if (ar.IsStoring() || IsVersionIn(ar, kDurenox_2_4, kKalorix_3_4_0_1))
        serializeDoubles(ar, Cu, Sn, S, P);
    else
        Cu = Sn = S = P = 0.0;
    serializeDoubles(ar, grainSize, austenitizingTime, austenitizingTemperature);
    if (ar.IsStoring())
        ar << steelGroup;
    else
        ar >> steelGroup;
}

SChem SChem::Read(CArchive& ar)
{
    SChem chem;
    ar.Read(&chem, sizeof chem);
    return chem;
}

CChem25::CChem25(const CChem& aOld)
    : C(aOld.C), Mn(aOld.Mn), Si(aOld.Si), Cr(aOld.Cr), V(aOld.V), Ti(aOld.Ti), Nb(aOld.Nb), Al(aOld.Al),
      N(aOld.N), Mo(aOld.Mo), Ni(aOld.Ni), B(aOld.B), W(aOld.W), Cu(aOld.Cu), Sn(aOld.Sn), S(aOld.S), P(aOld.P),
      grainSize(aOld.grainSize), residualStrain(kNoResidualStrain),
      austenitizingTemperature(aOld.austenitizingTemperature),
      austenitizingTime(aOld.steelGroup == 17 && aOld.austenitizingTime == 0.0 ? kDefaultSoakTime17
                                                                               : aOld.austenitizingTime),
      steelGroup(aOld.steelGroup)
{
}

CChem25::CChem25(const SChem& aOld, int aGroup)
    : C(aOld.C), Mn(aOld.Mn), Si(aOld.Si), Cr(aOld.Cr), V(aOld.V), Ti(aOld.Ti), Nb(aOld.Nb), Al(aOld.Al),
      N(aOld.N), Mo(aOld.Mo), Ni(aOld.Ni), B(aOld.B), W(aOld.W), Cu(aOld.Cu), Sn(aOld.Sn), S(aOld.S), P(aOld.P),
      grainSize(aOld.grainSize), residualStrain(kNoResidualStrain),
      austenitizingTemperature(aOld.austenitizingTemperature), austenitizingTime(aOld.austenitizingTime),
      steelGroup(aGroup)
{
}

void CChem25::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        residualStrain = kNoResidualStrain;
    serializeContents13(ar, *this);
    serializeDoubles(ar, Cu, Sn, S, P, grainSize, residualStrain, austenitizingTemperature, austenitizingTime);
    if (ar.IsStoring())
        ar << steelGroup;
    else
    {
        ar >> steelGroup;
        residualStrain = kNoResidualStrain;
    }
}

void CChem25::SetToMetal(CMetalurg& aMetalurg) const
{
    SMetContext& m = *aMetalurg.GetContext();
    m.C = C;
    m.Mn = Mn;
    m.Si = Si;
    m.Cr = Cr;
    m.Mo = Mo;
    m.V = V;
    m.W = W;
    m.Nb = Nb;
    m.B = B;
    m.Ti = Ti;
    m.Al = Al;
    m.N = N;
    m.Ni = Ni + Cu;  // copper counts as nickel in the model
    m.Grain = grainSize;
    m.Firest = residualStrain;
    m.SoakTime = austenitizingTime;
    m.AustTemp = austenitizingTemperature;
}

CString ModelNickelName()
{
    return LoadCatalogueText(3366) + L" + " + LoadCatalogueText(3518);  // "Ni", "Cu"
}
