#include "project/records/coolingcurve.h"

#include "platform/archive.h"
#include "project/projecttext.h"
#include "project/records/recordio.h"
#include "project/records/temperingcurve.h"

KX_IMPLEMENT_SERIAL_VERSIONABLE(CCoolingCurve, CPointCurve, "CCoolingCurve", 0xFFFF)
KX_IMPLEMENT_SERIAL(CCoolingCurve20, CCoolingCurve, "CCoolingCurve20", 1)
KX_IMPLEMENT_SERIAL(CCoolingCurve25, CCoolingCurve20, "CCoolingCurve25", 4)

namespace
{
constexpr double kSecondsPerHour = 3600.0;

/// Name, note, points, regime index, mode and regime name: the part the 2.x and current
/// layouts share.
void serializeCurveHead(CArchive& ar, CCoolingCurve20& c)
{
    if (ar.IsStoring())
    {
        WriteLineField(ar, c.name);
        WriteProjectCountedText(ar, c.note);
    }
    else
    {
        c.name = ReadProjectText(ar);
        c.note = ReadProjectCountedText(ar);
    }
    c.times.Serialize(ar);
    c.temperatures.Serialize(ar);
    if (ar.IsStoring())
    {
        ar << c.regimeIndex << c.temperMode;
        WriteLineField(ar, c.regimeName);
    }
    else
    {
        CheckSameLength(ar, c.times.GetSize(), c.temperatures.GetSize(), "times and temperatures");
        ar >> c.regimeIndex >> c.temperMode;
        c.regimeName = ReadProjectText(ar);
    }
}
} // namespace

void CCoolingCurve::Serialize(CArchive& ar)
{
    SerializeOldest(ar);
}

bool CCoolingCurve20::IsPointActive(int aIndex) const
{
    return pointFlags.GetAt(aIndex) != 0;
}

void CCoolingCurve20::Serialize(CArchive& ar)
{
    serializeCurveHead(ar, *this);
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(pointFlags.GetSize());
        SerializeFlagValues(ar, pointFlags, 0);
        return;
    }
    const std::int32_t count = ReadFlagCount(ar);
    CheckSameLength(ar, GetPointCount(), count, "points and point flags");
    SerializeFlagValues(ar, pointFlags, count);
}

CCoolingCurve25& CCoolingCurve25::operator=(const CCoolingCurve25& aOther)
{
    CCoolingCurve20::operator=(aOther);
    return *this;
}

void CCoolingCurve25::Assign(const CCoolingCurve& aSource)
{
    if (const auto* current = dynamic_cast<const CCoolingCurve25*>(&aSource))
    {
        *this = *current;
        return;
    }
    CCoolingCurve::operator=(aSource);
    regimeIndex = 0;
    regimeName.Empty();
    temperMode = kNoTempering;
    SetActiveFlags(pointFlags, GetPointCount());
}

void CCoolingCurve25::MakeGenericTemperingCurve(CTemperingCurve20& aRegime) const
{
    MakeGenericTemperingCurve(temperTime, temperTemperature, aRegime);
}

void CCoolingCurve25::MakeGenericTemperingCurve(double aHours, double aTemperatureC, CTemperingCurve20& aRegime)
{
    aRegime.times.RemoveAll();
    aRegime.temperatures.RemoveAll();
    aRegime.pointFlags.RemoveAll();
    aRegime.times.Add(0.0);
    aRegime.temperatures.Add(aTemperatureC);
    aRegime.times.Add(aHours * kSecondsPerHour);
    aRegime.temperatures.Add(aTemperatureC);
    SetActiveFlags(aRegime.pointFlags, 2);
    aRegime.name = L"Generic regime";
}

void CCoolingCurve25::Serialize(CArchive& ar)
{
    serializeCurveHead(ar, *this);
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(pointFlags.GetSize()) << temperTime << temperTemperature;
        SerializeFlagValues(ar, pointFlags, 0);
        return;
    }
    const std::int32_t count = ReadFlagCount(ar, 2 * sizeof(double));
    CheckSameLength(ar, GetPointCount(), count, "points and point flags");
    ar >> temperTime >> temperTemperature;
    SerializeFlagValues(ar, pointFlags, count);
}
