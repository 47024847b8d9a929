// The schedules as the microstructure sheet's pages work on them: plain copies of the project's
// records in SI units (lengths in m, areas in m², speeds in m/s, temperatures in °C, times in
// s), and the conversions between the copies and the records. The pages edit these copies;
// the record changes only when the sheet is closed with OK.
#pragma once

#include <array>
#include <vector>

class CMicrostructure;
class CPhysicalCondition;
class CRollingCondition;

/// The most rows a page's table holds.
constexpr int kMaxScheduleRows = 100;

/// One deformation of the deformation schedule.
struct SDeformationRow
{
    double temperature = 0;            ///< °C during the deformation
    double temperatureBeforeNext = 0;  ///< °C
    double timeTillNext = 0;           ///< s
    double strain = 0;                 ///< logarithmic strain
    double strainRate = 0;             ///< 1/s

    bool operator==(const SDeformationRow&) const = default;
};
using SDeformationTable = std::vector<SDeformationRow>;

/// The values a rolling pass carries; which of them a schedule shows depends on its mill and
/// product.
enum EPassField : int
{
    kDistance,               ///< m to the next stand
    kRollingTemperature,     ///< °C
    kTemperatureBeforeNext,  ///< °C before the next pass
    kEntrySpeed,             ///< m/s
    kExitSpeed,              ///< m/s
    kThickness,              ///< m
    kWidth,                  ///< m
    kArea,                   ///< m²
    kReduction,              ///< %
    kLength,                 ///< m
    kReversingTime,          ///< s
    kRollDiameter,           ///< m
    kPassFieldCount
};

struct SPassRow
{
    std::array<double, kPassFieldCount> v{};

    double& operator[](EPassField aField) { return v[static_cast<std::size_t>(aField)]; }
    double  operator[](EPassField aField) const { return v[static_cast<std::size_t>(aField)]; }
    bool    operator==(const SPassRow&) const = default;
};
using SPassTable = std::vector<SPassRow>;

/// Products and mills as the page's combo boxes list them.
enum EProduct : int { kFlat = 0, kLong = 1 };
enum EMill : int { kContinuous = 0, kReversingHead = 1, kReversingTail = 2 };

/// The six schedules in the record's list order.
enum ESchedule : int
{
    kContinuousFlat, kContinuousLong, kReversingFlatHead, kReversingFlatTail, kReversingLongHead,
    kReversingLongTail, kScheduleCount
};
ESchedule ScheduleOf(int aProduct, int aMill);

/// The rolling page's copy of all six schedules and the entry stock.
struct SRollingBlock
{
    int    product = kFlat;
    int    mill = kContinuous;
    double entryLengthFlat = 5.0;      ///< m
    double entryWidthFlat = 0.6;       ///< m
    double entryThicknessFlat = 0.25;  ///< m
    double entryLengthLong = 5.0;      ///< m
    double entryAreaLong = 0.00025;    ///< m²
    std::array<SPassTable, kScheduleCount> tables;

    ESchedule         Current() const { return ScheduleOf(product, mill); }
    SPassTable&       CurrentTable() { return tables[static_cast<std::size_t>(Current())]; }
    const SPassTable& CurrentTable() const { return tables[static_cast<std::size_t>(Current())]; }
    /// Entry cross-section (m²) and entry length (m) of the current product.
    double EntryArea() const { return product == kFlat ? entryThicknessFlat * entryWidthFlat : entryAreaLong; }
    double EntryLength() const { return product == kFlat ? entryLengthFlat : entryLengthLong; }

    bool operator==(const SRollingBlock&) const = default;
};

/// The cross-section of a pass of the product (thickness × width or area), m².
double PassArea(const SPassRow& aRow, int aProduct);

/// Copies of the records, at most kMaxScheduleRows rows each.
SDeformationTable DeformationsFromRecord(const CPhysicalCondition& aRecord);
SRollingBlock     BlockFromRecord(const CRollingCondition& aRecord);
/// Replaces the record's lists (each emptied and refilled from its own table), its product,
/// mill and entry stock.
void DeformationsToRecord(const SDeformationTable& aTable, CPhysicalCondition& aRecord);
void BlockToRecord(const SRollingBlock& aBlock, CRollingCondition& aRecord);
