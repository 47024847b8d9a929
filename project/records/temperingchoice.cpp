#include "project/records/temperingchoice.h"

#include "project/records/coolingcurve.h"

STemperingChoice TemperingOf(int aMode, int aRegimeIndex, int aRegimeCount)
{
    const int regime = aRegimeIndex >= 0 && aRegimeIndex < aRegimeCount ? aRegimeIndex : -1;
    if (aMode == CCoolingCurve20::kRegimeTempering && aRegimeCount <= 0)
        return {CCoolingCurve20::kNoTempering, -1};
    return {aMode, regime};
}

bool SameTempering(const STemperingChoice& aFirst, const STemperingChoice& aSecond)
{
    return aFirst.mode == aSecond.mode &&
           (aFirst.mode != CCoolingCurve20::kRegimeTempering || aFirst.regimeIndex == aSecond.regimeIndex);
}
