// The tempering a cooling curve or a body applies after quenching, read from its stored mode
// and regime index within the project's regimes. The hardening and body pages show it, the
// curve and structure runs compute it and the report names it, so all of them agree.
//
// Files keep what they always held: mode 0, 1 or 2; the regime index 0 by default, -1 where
// a page chose no regime or the regime was deleted. Nothing of it is rewritten when read.
#pragma once

#include "platform/collections.h"
#include "project/records/temperingcurve.h"

/// A record's tempering as the program shows and computes it.
struct STemperingChoice
{
    int mode = 0;          ///< 0 none, 1 time at a temperature, 2 a regime; any other as stored
    int regimeIndex = -1;  ///< a regime of the project's list, -1 none (whatever the mode)

    bool operator==(const STemperingChoice&) const = default;
};

/// The meaning of a stored aMode and aRegimeIndex in a project with aRegimeCount regimes.
/// Only a regime tempering needs a regime: in a project without regimes it is no tempering
/// (the pages cannot choose it then); with regimes, an index outside them leaves a regime
/// tempering without a regime, which the pages show as such and the runs refuse. Modes 0 and
/// 1 are what they are stored as.
STemperingChoice TemperingOf(int aMode, int aRegimeIndex, int aRegimeCount);

/// Whether two choices temper alike: the regime counts only for a regime tempering (a page
/// shows none, or another, in its greyed combo for the other modes).
bool SameTempering(const STemperingChoice& aFirst, const STemperingChoice& aSecond);

/// The tempering of a curve or body record (temperMode, regimeIndex) among aRegimes.
template <class TRecord>
STemperingChoice TemperingOf(const TRecord& aRecord, const CTypedPtrArray<CTemperingCurve20>& aRegimes)
{
    return TemperingOf(aRecord.temperMode, aRecord.regimeIndex, aRegimes.GetSize());
}

/// What a page stores when the user chooses aChoice (a radio, the regime combo) for a record
/// among aRegimes: nothing when the record already means that tempering, so that a page that
/// only shows a record never rewrites it; otherwise the mode, the regime index (-1 for none)
/// and the regime's name (empty for none). True when the record was written: the caller marks
/// the project changed.
template <class TRecord>
bool StoreTempering(TRecord& aRecord, const STemperingChoice& aChoice,
                    const CTypedPtrArray<CTemperingCurve20>& aRegimes)
{
    const STemperingChoice choice = TemperingOf(aChoice.mode, aChoice.regimeIndex, aRegimes.GetSize());
    if (SameTempering(choice, TemperingOf(aRecord, aRegimes)))
        return false;
    aRecord.temperMode = choice.mode;
    aRecord.regimeIndex = choice.regimeIndex;
    aRecord.regimeName = choice.regimeIndex >= 0 ? aRegimes[choice.regimeIndex]->name : CString();
    return true;
}
