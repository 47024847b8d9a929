// Cooling curves: the time-temperature history of one point of a part, with the tempering
// that follows the quench. CCoolingCurve25 is the current record; CCoolingCurve (the oldest
// files) and CCoolingCurve20 (the 2.x files) are its bases and are read and converted.
//
// times, temperatures and pointFlags always have the same length.
#pragma once

#include "project/records/pointcurve.h"

#include <cstdint>

class CTemperingCurve20;

/// The cooling curve of the oldest files: points, name and note.
class CCoolingCurve : public CPointCurve
{
    KX_DECLARE_RUNTIME(CCoolingCurve)

public:
    CCoolingCurve() = default;
    CCoolingCurve(const CCoolingCurve&) = default;
    /// Copies the name, the note and both arrays.
    CCoolingCurve& operator=(const CCoolingCurve&) = default;

    /// Text line name, text line note, the times, the temperatures; every file version.
    void Serialize(CArchive& ar) override;
};

/// The 2.x cooling curve: adds the tempering after the quench and one flag per point.
class CCoolingCurve20 : public CCoolingCurve
{
    KX_DECLARE_RUNTIME(CCoolingCurve20)

public:
    /// Tempering after the quench.
    enum TemperMode : std::int32_t
    {
        kNoTempering = 0,       ///< "bez popouštění"
        kSimpleTempering = 1,   ///< one temperature for a time ("popouštění")
        kRegimeTempering = 2,   ///< a prescribed regime of the project's list
    };

    CCoolingCurve20() = default;
    CCoolingCurve20(const CCoolingCurve20&) = default;
    CCoolingCurve20& operator=(const CCoolingCurve20&) = default;

    bool IsPointActive(int aIndex) const override;
    int  GetActivePointCount() const { return CountActiveFlags(pointFlags); }
    int  GetFlagCount() const { return pointFlags.GetSize(); }

    /// Text line name, counted text note, the arrays, regimeIndex, temperMode, text line
    /// regimeName, int32 n and n flags; every file version. Loading rejects flags whose count
    /// differs from the points' (badIndex).
    void Serialize(CArchive& ar) override;

    std::int32_t regimeIndex = 0;  ///< the prescribed regime in the project's list (temperMode 2)
    CString      regimeName;       ///< its name; the hardening page finds the regime by it
    std::int32_t temperMode = kNoTempering;
    CDWordArray  pointFlags;       ///< one per point, nonzero = active

protected:
    void OnPointsRead() override { SetActiveFlags(pointFlags, GetPointCount()); }
};

/// The cooling curve of the current layout: adds the time and temperature of simple tempering.
class CCoolingCurve25 : public CCoolingCurve20
{
    KX_DECLARE_RUNTIME(CCoolingCurve25)

public:
    CCoolingCurve25() = default;
    /// Copies every field.
    CCoolingCurve25(const CCoolingCurve25&) = default;
    /// Converts a 2.x curve: every field of it, and the default tempering time and temperature.
    explicit CCoolingCurve25(const CCoolingCurve20& aOld) : CCoolingCurve20(aOld) {}

    /// Copies every field but temperTime and temperTemperature, which keep the target's values.
    CCoolingCurve25& operator=(const CCoolingCurve25& aOther);

    /// From a CCoolingCurve25: the assignment above. From any other curve: its name, note and
    /// points, every point active, and no tempering (regime 0, no regime name).
    void Assign(const CCoolingCurve& aSource);

    /// Turns the simple tempering setting into a regime: aRegime's points and flags become the
    /// two active points (0 s, temperTemperature) and (temperTime in s, temperTemperature), and
    /// its name "Generic regime"; its other fields stay.
    void MakeGenericTemperingCurve(CTemperingCurve20& aRegime) const;
    /// The same for a tempering of aHours at aTemperatureC held anywhere else.
    static void MakeGenericTemperingCurve(double aHours, double aTemperatureC, CTemperingCurve20& aRegime);

    /// As CCoolingCurve20's layout, with temperTime and temperTemperature between the flag
    /// count and the flags; every file version.
    void Serialize(CArchive& ar) override;

    double temperTime = 1.0;           ///< h, for temperMode 1
    double temperTemperature = 500.0;  ///< °C, for temperMode 1
};
