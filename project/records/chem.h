// Steel chemistry records: CChem25, the steel of the current project layout, and the records
// of older layouts that are only read and converted to it (CChem of the 2.x files, SChem of
// the oldest untagged files).
//
// Contents are in mass percent, the grain size in µm, the austenitizing temperature in °C and
// its time in minutes.
#pragma once

#include "platform/cstr.h"
#include "platform/object.h"

#include <cstdint>

class CArchive;
class CMetalurg;

/// The 2.x steel record: like CChem25 without the residual strain, and with the austenitizing
/// time stored before the temperature.
class CChem : public CObject
{
    KX_DECLARE_RUNTIME(CChem)

public:
    CChem() = default;

    /// Stores all fields. Loading reads Cu, Sn, S and P only from files of "Durenox 2.4" on;
    /// older files do not hold them and they become 0.0.
    void Serialize(CArchive& ar) override;

    double C = 0, Mn = 0, Si = 0, Cr = 0, V = 0, Ti = 0, Nb = 0, Al = 0, N = 0, Mo = 0, Ni = 0, B = 0, W = 0;
    double Cu = 0, Sn = 0, S = 0, P = 0;
    double grainSize = 0;
    double austenitizingTime = 0;         ///< min
    double austenitizingTemperature = 0;  ///< °C
    std::int32_t steelGroup = 0;
};

/// The steel of the oldest untagged files: a raw block of 20 doubles (160 bytes), the contents
/// in CChem25's order, then grain size, austenitizing time and temperature. It carries no steel
/// group; the reader of that layout supplies it.
struct SChem
{
    double C, Mn, Si, Cr, V, Ti, Nb, Al, N, Mo, Ni, B, W, Cu, Sn, S, P;
    double grainSize;
    double austenitizingTime;         ///< min
    double austenitizingTemperature;  ///< °C

    /// Reads the 160-byte block (endOfFile when the data is shorter).
    static SChem Read(CArchive& ar);
};
static_assert(sizeof(SChem) == 160);

/// One steel of the project: group, composition and the initial austenite.
///
/// A new record holds zeros: its creator sets every value (the default steels of a new project,
/// or loading). Copying copies all 22 fields.
class CChem25 : public CObject
{
    KX_DECLARE_RUNTIME(CChem25)

public:
    CChem25() = default;
    CChem25(const CChem25&) = default;
    CChem25& operator=(const CChem25&) = default;

    /// From a 2.x record: no residual strain (-1.0); a group-17 steel without an austenitizing
    /// time gets 180 minutes, the time its model assumes.
    explicit CChem25(const CChem& aOld);
    /// From a record of the oldest layout, with the group its reader determined.
    CChem25(const SChem& aOld, int aGroup);

    /// Stores or loads the 172-byte layout, the same for every file version. The residual
    /// strain is never carried through a file: it is set to -1.0 (not given) before storing
    /// and after loading.
    void Serialize(CArchive& ar) override;

    /// Copies the steel into the model input of aMetalurg: the contents (copper counted as
    /// nickel), grain size, residual strain and austenitizing data. Sn, S, P and the steel group
    /// are not copied; the model keeps the group aMetalurg already holds.
    void SetToMetal(CMetalurg& aMetalurg) const;

    // Element contents, mass %, in stored order.
    double C = 0, Mn = 0, Si = 0, Cr = 0, V = 0, Ti = 0, Nb = 0, Al = 0, N = 0, Mo = 0, Ni = 0, B = 0, W = 0,
           Cu = 0, Sn = 0, S = 0, P = 0;
    double grainSize = 0;                 ///< austenite grain size, µm
    double residualStrain = 0;            ///< residual strain of the austenite; -1.0 = not given
    double austenitizingTemperature = 0;  ///< °C
    double austenitizingTime = 0;         ///< min
    std::int32_t steelGroup = 0;          ///< 17, 21, 31, 41, 51 or 61
};

/// The name of the model's nickel, which SetToMetal makes the steel's nickel and copper
/// together: "Ni + Cu". Every text that shows the model's nickel (a result window, the body
/// page, the report, an export) names it so; the steel's own nickel is "Ni".
CString ModelNickelName();
