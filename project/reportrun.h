// What a technical report's entry says of the run its pictures show: the steel that run used,
// or the body record it made, and the display units its pictures were drawn in. A result window
// keeps the run it shows, so an entry takes its description from the same window as its
// pictures, at the add; the report's page is written from these descriptions alone, and its
// ".rep" stores them (project/reportentries.h). Temperatures are kept in °C, stresses in MPa.
#pragma once

#include "platform/cstr.h"
#include "project/fem2d/femproject.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CChem25;
class CShape3153;
class CTemperingCurve20;
struct SMetContext;
template <class T> class CTypedPtrArray;

/// The number of contents a steel description holds: C, W, Mo, Mn, V, N, Si, Ti, B, Cr, Nb, Ni,
/// Al, Sn, Cu, S, P, the order of the report's chemistry table.
inline constexpr std::size_t kReportElements = 17;

/// A steel as a run used it.
struct SReportSteel
{
    int group = 0;  ///< steel group code (17, 21, 31, 41, 51, 61); 0: none of them
    /// Contents in mass %, in the order above; none where the record holds none (the model's
    /// block has no Sn, Cu, S or P, and counts the copper into its nickel).
    std::array<std::optional<double>, kReportElements> contents{};
    std::optional<double> grainSize;                  ///< µm; none: not given
    std::optional<double> austenitizingTemperatureC;  ///< none: not given
    std::optional<double> soakTime;                   ///< min; none: not given
    std::optional<double> residualStrain;             ///< none: not given

    bool operator==(const SReportSteel&) const = default;
};

/// A steel record as a run takes it, the model's group aGroup with it.
SReportSteel DescribeSteel(const CChem25& aSteel, int aGroup);
/// The steel block of the model as a body's run used it.
SReportSteel DescribeSteel(const SMetContext& aContext);

/// A heat-treated body as the run of its pictures made it.
struct SReportBody
{
    CString      name;
    CString      note;
    SReportSteel steel;        ///< the model's steel block of the record
    /// The shape's picture in the report's pictures folder, without extension (its kind's
    /// name); empty: none. Set by the report when it has written the picture.
    CString      shapePicture;
    std::vector<CString>               dimensionNames;
    std::vector<std::optional<double>> dimensionsMm;  ///< parallel; none where the shape has no value
    /// The initial temperature of the program's own calculation; none for an imported run.
    std::optional<double>              initialTemperatureC;
    std::vector<double>                sectionTimes;  ///< s, the sections of the first side
    std::vector<CString>               sideNames;
    /// Per side, the medium of each section of sectionTimes (empty where a side is short).
    std::vector<std::vector<CString>>  media;
    /// The tempering its results were computed with (mode -1: none known; the page names none).
    SResultTempering                   tempering;
    /// False when the tempering names a regime the project no longer knew (named "-").
    bool                               regimeKnown = true;

    bool operator==(const SReportBody&) const = default;
};

/// aRecord as the report describes it; a record without results names the tempering its
/// settings plan, with the regime among aRegimes. The shape picture is left empty.
SReportBody DescribeBody(const C2DFEMProject25& aRecord, const CTypedPtrArray<CTemperingCurve20>& aRegimes);

/// The display units a picture was drawn in: temperature 0 °C, 1 °F; stress 0 MPa, 1 kpsi.
struct SReportUnits
{
    int temperature = 0;
    int stress = 0;

    bool operator==(const SReportUnits&) const = default;
};

/// What an entry of the report keeps of its run: the units of its pictures, and the steel (the
/// entries of the steel section) or the body (those of the body section).
struct SEntryDescription
{
    SReportUnits                units;
    std::optional<SReportSteel> steel;
    std::optional<SReportBody>  body;

    bool operator==(const SEntryDescription&) const = default;
};

/// The single curve's result as the run computed it.
struct SCurveResultNumbers
{
    std::array<double, 5> shares{};        ///< ferrite, pearlite, bainite, martensite, austenite, %
    std::array<double, 4> temperatures{};  ///< Ac3, Ac1, Ar3, Ar1, °C
    std::array<double, 6> quenched{};      ///< HV, HB, HRC, HSH, Re, Rm after quenching
    std::array<double, 7> tempered{};      ///< the same and KCV after tempering
    bool                  hasTempering = false;  ///< the run tempered: the tempered ones count

    bool operator==(const SCurveResultNumbers&) const = default;
};

/// The name and note of the cooling curve whose result a single-curve entry shows.
struct SCurveTitle
{
    CString name;
    CString note;
    bool    operator==(const SCurveTitle&) const = default;
};

/// What the single curve's run gives its entry besides the steel: the curve's name and note,
/// the tempering it computed with and its numbers.
struct SCurveEntry
{
    SResultTempering    tempering;
    SCurveTitle         title;
    SCurveResultNumbers numbers;
};

/// The run a window shows, as the report takes it with the window's pictures.
struct SReportRun
{
    std::optional<SReportSteel>       steel;  ///< the windows of the steel section
    std::optional<SReportBody>        body;   ///< the windows of the body section
    std::shared_ptr<const CShape3153> shape;  ///< the body's shape, for its picture; may be null
    std::optional<SCurveEntry>        curve;  ///< the single curve's window
};
