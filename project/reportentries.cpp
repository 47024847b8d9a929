#include "project/reportentries.h"

#include "platform/file.h"
#include "project/curvecalc.h"
#include "project/projectreport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace
{
/// The header of each version, the first at index 0: the first was written only with a page,
/// which holds its entries (no "page" line); the second has no lines of the single curve's
/// tempering; the third none of its name and note; the fourth no descriptions of the entries.
constexpr std::string_view kHeaders[] = {"Kalorix report entries 1", "Kalorix report entries 2",
                                         "Kalorix report entries 3", "Kalorix report entries 4",
                                         "Kalorix report entries 5"};
constexpr int              kVersion = 5;
constexpr std::string_view kSectionsKey = "sections";
constexpr std::string_view kPageKey = "page";
constexpr std::string_view kTemperingKey = "tempering";
constexpr std::string_view kRegimeKey = "regime";
constexpr std::string_view kNoteKey = "note";
constexpr std::string_view kNumbersKey = "numbers";
constexpr std::string_view kCurveKey = "curve";
constexpr std::string_view kCurveNoteKey = "curvenote";
constexpr std::string_view kEntryKey = "entry";
constexpr std::string_view kSteelKey = "steel";
constexpr std::string_view kBodyKey = "body";
constexpr std::string_view kBodyNoteKey = "bodynote";
constexpr std::string_view kShapeKey = "shape";
constexpr std::string_view kDimensionsKey = "dimensions";
constexpr std::string_view kDimensionKey = "dimension";
constexpr std::string_view kInitialKey = "initial";
constexpr std::string_view kCoolingKey = "cooling";
constexpr std::string_view kTimeKey = "time";
constexpr std::string_view kSideKey = "side";
constexpr std::string_view kMediumKey = "medium";
constexpr std::string_view kBodyTemperingKey = "bodytempering";
constexpr std::string_view kBodyRegimeKey = "bodyregime";
constexpr std::string_view kBodyRegimeNoteKey = "bodyregimenote";
constexpr std::string_view kPicturesKey = "pictures";
constexpr std::string_view kNone = "-";
/// A name, note or regime's text longer than this is no text of ours.
constexpr std::size_t kMaxTextBytes = 4096;
/// A name of a list of the body (a dimension, side or medium) longer than this is none of ours.
constexpr std::size_t kMaxListTextBytes = 255;
/// The most dimensions, sides and cooling sections of a body description the file holds.
constexpr std::size_t kMaxDimensions = 32;
constexpr std::size_t kMaxSides = 16;
constexpr std::size_t kMaxCoolingSections = 64;
/// More pictures than the builder has placeholders for is no file it wrote.
constexpr std::size_t kMaxPictures = 64;
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxNameBytes = 255;
/// The largest file the writer writes, with room to spare: five body descriptions of the most
/// sections, sides and dimensions, each text as long as it may be and escaped throughout.
constexpr std::size_t kFileLimit = 4 * 1024 * 1024;

/// The lines of aText, each without its "\n"; a text not ending with "\n" is cut off.
std::vector<std::string_view> linesOf(std::string_view aText, bool& aWhole)
{
    std::vector<std::string_view> lines;
    aWhole = aText.empty() || aText.back() == '\n';
    while (!aText.empty())
    {
        const std::size_t end = aText.find('\n');
        lines.push_back(aText.substr(0, end));
        aText.remove_prefix(end == std::string_view::npos ? aText.size() : end + 1);
    }
    return lines;
}

/// aLine without the key aKey and the space after it; nullopt when it starts otherwise.
std::optional<std::string_view> afterKey(std::string_view aLine, std::string_view aKey)
{
    if (aLine.size() <= aKey.size() || !aLine.starts_with(aKey) || aLine[aKey.size()] != ' ')
        return std::nullopt;
    return aLine.substr(aKey.size() + 1);
}

/// The section flags of the line after its key: exactly one "0" or "1" per section.
std::optional<std::array<int, CReportSettings::kSections>> parseSections(std::string_view aFlags)
{
    std::array<int, CReportSettings::kSections> flags{};
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        if (aFlags.empty() || (aFlags[0] != '0' && aFlags[0] != '1'))
            return std::nullopt;
        flags[i] = aFlags[0] - '0';
        aFlags.remove_prefix(1);
        if (i + 1 < flags.size())
        {
            if (aFlags.empty() || aFlags[0] != ' ')
                return std::nullopt;
            aFlags.remove_prefix(1);
        }
    }
    if (!aFlags.empty())
        return std::nullopt;
    return flags;
}

/// aText on one line: "\\", "\n" and "\r" for a backslash and the line ends. A text longer than
/// aLimit bytes, which its reader does not take, is cut at a character's first byte.
std::string escapedText(const CString& aText, std::size_t aLimit = kMaxTextBytes)
{
    std::string utf8 = aText.ToUtf8();
    if (utf8.size() > aLimit)
    {
        std::size_t cut = aLimit;
        while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
            --cut;
        utf8.resize(cut);
    }
    std::string line;
    for (const char c : utf8)
    {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

/// The text of a line escapedText wrote with aLimit; nullopt for an escape it does not write, a
/// text longer than it writes or one of no valid UTF-8.
std::optional<CString> unescapedText(std::string_view aLine, std::size_t aLimit = kMaxTextBytes)
{
    if (aLine.size() > 2 * aLimit)
        return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < aLine.size(); ++i)
    {
        if (aLine[i] != '\\')
        {
            text += aLine[i];
            continue;
        }
        if (++i == aLine.size())
            return std::nullopt;
        switch (aLine[i])
        {
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        default: return std::nullopt;
        }
    }
    CString result = CString::FromUtf8(text);
    if (text.size() > aLimit || result.ToUtf8() != text)
        return std::nullopt;
    return result;
}

/// The line of a number: shortest text that reads back as the same double.
std::string numberText(double aValue)
{
    char       buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, aValue).ptr;
    return std::string(buffer, end);
}

/// The values a number of the entries can take: what the program's runs and records give and
/// the page shows. A number outside its range, or one not finite, is none this program wrote.
struct SNumberRange
{
    double low;
    double high;
    bool   Holds(double aValue) const { return std::isfinite(aValue) && aValue >= low && aValue <= high; }
};
constexpr SNumberRange kModeRange{-1, 2};          ///< no tempering known, 0, 1, 2
constexpr SNumberRange kFlagRange{0, 1};
/// The tempering time, h: 0 where the tempering has none, else what a run allows.
constexpr SNumberRange kHoursRange{0, kLongestTemperingMinutes / 60.0};
/// Temperatures, °C: the tempering's (0 where it has none) and the transformations' (0 where
/// one did not form), up to the highest the program takes.
constexpr SNumberRange kTemperatureRange{0, kHighestTemperatureC};
/// Shares, %: the page shows one decimal, so a share off by a rounding error still reads.
constexpr SNumberRange kShareRange{-0.05, 100.05};
/// The five shares of one run add up to 100 %: the model closes their sum with the last share
/// that formed, each truncated to a tenth; where ferrite alone formed, it stays truncated.
constexpr SNumberRange kShareSumRange{99.8, 100.2};
/// Hardness: -1 and -2 are the conversion's "no value" and "out of its table".
constexpr SNumberRange kHardnessRange{-2, 10000};
constexpr SNumberRange kStressRange{0, 100000};     ///< MPa
constexpr SNumberRange kToughnessRange{0, 10000};   ///< KCV, J/cm²
constexpr SNumberRange kCountRange{0, kMaxPictures};
constexpr SNumberRange kSectionRange{0, CReportSettings::kSections - 1};
constexpr SNumberRange kUnitRange{0, 1};            ///< °C or °F, MPa or kpsi
constexpr SNumberRange kGroupRange{0, 61};          ///< a steel group's code, 0 for none known
constexpr SNumberRange kContentRange{0, 100};       ///< mass %
constexpr SNumberRange kGrainRange{0, 10000};       ///< µm
constexpr SNumberRange kSoakRange{0, 1e6};          ///< min
constexpr SNumberRange kStrainRange{0, 10000};
constexpr SNumberRange kDimensionRange{0, 1e6};     ///< mm
/// A body's initial temperature, °C: an own calculation may start below 0.
constexpr SNumberRange kInitialRange{-273.15, kHighestTemperatureC};
constexpr SNumberRange kSectionTimeRange{0, 1e9};   ///< s
constexpr SNumberRange kDimensionCountRange{0, kMaxDimensions};
constexpr SNumberRange kSideCountRange{0, kMaxSides};
constexpr SNumberRange kRowCountRange{0, kMaxCoolingSections};

/// Reads one number of a line's fields into aValue from aAt on: the last one ends the line,
/// any other is followed by one space, which is passed. Every number of the file is read here:
/// one that is not finite or lies outside aRange is refused.
template <class T>
bool readField(const char*& aAt, const char* aEnd, T& aValue, bool aLast, const SNumberRange& aRange)
{
    T value{};
    const auto [next, error] = std::from_chars(aAt, aEnd, value);
    if (error != std::errc() || next == aAt || (aLast ? next != aEnd : next == aEnd || *next != ' ') ||
        !aRange.Holds(static_cast<double>(value)))
        return false;
    aValue = value;
    aAt = aLast ? next : next + 1;
    return true;
}

/// The same for a number that may be missing, written "-".
bool readOptionalField(const char*& aAt, const char* aEnd, std::optional<double>& aValue, bool aLast,
                       const SNumberRange& aRange)
{
    if (aEnd - aAt >= 1 && *aAt == '-' && (aAt + 1 == aEnd ? aLast : !aLast && aAt[1] == ' '))
    {
        aValue.reset();
        aAt += aLast ? 1 : 2;
        return true;
    }
    double value = 0.0;
    if (!readField(aAt, aEnd, value, aLast, aRange))
        return false;
    aValue = value;
    return true;
}

/// The text of a number that may be missing: "-" for none, and for a value outside aRange,
/// which the reader would refuse (no run gives it).
std::string optionalText(const std::optional<double>& aValue, const SNumberRange& aRange)
{
    return aValue && aRange.Holds(*aValue) ? numberText(*aValue) : std::string(kNone);
}

/// The lines of a file, taken one after the other.
class CLineCursor
{
public:
    explicit CLineCursor(std::span<const std::string_view> aLines) : m_lines(aLines) {}

    /// The next line's text after its key aKey; nullopt, nothing taken, when it has another.
    std::optional<std::string_view> Take(std::string_view aKey)
    {
        if (m_at >= m_lines.size())
            return std::nullopt;
        const std::optional<std::string_view> text = afterKey(m_lines[m_at], aKey);
        if (text)
            ++m_at;
        return text;
    }
    /// Whether the next line has key aKey.
    bool Next(std::string_view aKey) const { return m_at < m_lines.size() && afterKey(m_lines[m_at], aKey); }
    std::size_t Left() const { return m_lines.size() - m_at; }
    std::span<const std::string_view> Rest() const { return m_lines.subspan(m_at); }

private:
    std::span<const std::string_view> m_lines;
    std::size_t                       m_at = 0;
};

/// The text of the next line with key aKey, unescaped; nullopt when the line is not there or
/// not one escapedText wrote.
std::optional<CString> takeText(CLineCursor& aLines, std::string_view aKey, std::size_t aLimit = kMaxTextBytes)
{
    const std::optional<std::string_view> text = aLines.Take(aKey);
    return text ? unescapedText(*text, aLimit) : std::nullopt;
}

/// A tempering the reader takes: its mode, hours and temperature in their ranges; any other
/// is none known (mode -1), as no run gives it.
SResultTempering storableTempering(const SResultTempering& aTempering)
{
    const bool holds = kModeRange.Holds(aTempering.mode) && kHoursRange.Holds(aTempering.hours) &&
                       kTemperatureRange.Holds(aTempering.temperatureC);
    return holds ? aTempering : SResultTempering();
}

std::string temperingText(const SResultTempering& aTempering)
{
    return std::to_string(aTempering.mode) + " " + numberText(aTempering.hours) + " " +
           numberText(aTempering.temperatureC);
}

/// A tempering's mode, hours and temperature of the line after its key; with aKnown, a fourth
/// field, whether its regime was known.
std::optional<SResultTempering> parseTempering(std::string_view aText, bool* aKnown = nullptr)
{
    SResultTempering tempering;
    const char*      at = aText.data();
    const char*      end = aText.data() + aText.size();
    int              known = 1;
    if (!readField(at, end, tempering.mode, false, kModeRange) ||
        !readField(at, end, tempering.hours, false, kHoursRange) ||
        !readField(at, end, tempering.temperatureC, !aKnown, kTemperatureRange) ||
        (aKnown && !readField(at, end, known, true, kFlagRange)))
        return std::nullopt;
    if (aKnown)
        *aKnown = known == 1;
    return tempering;
}

/// A number of the single curve's and the range it lies in.
struct SNumberField
{
    double*      value;
    SNumberRange range;
};

/// The single curve's numbers in the order they are written after whether it was tempered:
/// the shares, the temperatures, the quenched and the tempered properties (HV, HB, HRC, HSH,
/// Re, Rm, then KCV).
std::vector<SNumberField> numberFields(SCurveResultNumbers& aNumbers)
{
    std::vector<SNumberField> fields;
    for (double& v : aNumbers.shares)
        fields.push_back({&v, kShareRange});
    for (double& v : aNumbers.temperatures)
        fields.push_back({&v, kTemperatureRange});
    for (auto* properties : {aNumbers.quenched.data(), aNumbers.tempered.data()})
    {
        for (int i = 0; i < 4; ++i)
            fields.push_back({&properties[i], kHardnessRange});
        fields.push_back({&properties[4], kStressRange});
        fields.push_back({&properties[5], kStressRange});
    }
    fields.push_back({&aNumbers.tempered[6], kToughnessRange});
    return fields;
}

/// Whether aNumbers can be one run's, as the reader takes them: every number in its range and
/// the shares adding up to 100 %.
bool numbersOfARun(SCurveResultNumbers aNumbers)
{
    const std::vector<SNumberField> fields = numberFields(aNumbers);
    return std::all_of(fields.begin(), fields.end(),
                       [](const SNumberField& aField) { return aField.range.Holds(*aField.value); }) &&
           kShareSumRange.Holds(std::accumulate(aNumbers.shares.begin(), aNumbers.shares.end(), 0.0));
}

/// The line of the single curve's numbers after its key: "-" for none kept, otherwise 0 or 1
/// for whether it was tempered and each number.
std::optional<std::optional<SCurveResultNumbers>> parseNumbers(std::string_view aText)
{
    if (aText == kNone)
        return std::optional<SCurveResultNumbers>();
    SCurveResultNumbers             numbers;
    const char*                     at = aText.data();
    const char*                     end = aText.data() + aText.size();
    int                             tempered = 0;
    const std::vector<SNumberField> fields = numberFields(numbers);
    if (!readField(at, end, tempered, false, kFlagRange))
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!readField(at, end, *fields[i].value, i + 1 == fields.size(), fields[i].range))
            return std::nullopt;
    numbers.hasTempering = tempered == 1;
    if (!numbersOfARun(numbers))
        return std::nullopt;
    return std::optional<SCurveResultNumbers>(numbers);
}

/// The single curve's name of the line after its key: "0" for none kept, "1 " and the name;
/// aNote (its note's line after its key) must be empty with none.
std::optional<std::optional<SCurveTitle>> parseTitle(std::string_view aCurve, std::string_view aNote)
{
    if (aCurve == "0")
        return aNote.empty() ? std::optional<std::optional<SCurveTitle>>(std::optional<SCurveTitle>())
                             : std::nullopt;
    if (!aCurve.starts_with("1 "))
        return std::nullopt;
    const std::optional<CString> name = unescapedText(aCurve.substr(2));
    const std::optional<CString> note = unescapedText(aNote);
    if (!name || !note)
        return std::nullopt;
    return std::optional<SCurveTitle>(SCurveTitle{*name, *note});
}

std::optional<std::size_t> parseCount(std::string_view aText, const SNumberRange& aRange)
{
    std::size_t count = 0;
    const char* at = aText.data();
    if (!readField(at, aText.data() + aText.size(), count, true, aRange))
        return std::nullopt;
    return count;
}

// --- descriptions of the entries ------------------------------------------------------------------

bool isSteelSection(int aSection)
{
    const auto section = static_cast<ReportSection>(aSection);
    return section == ReportSection::CoolingCurves || section == ReportSection::SingleCurveGraph ||
           section == ReportSection::AllCurvesGraph;
}

bool isSteelGroup(int aGroup)
{
    return aGroup == 0 || SteelGroupToIndex(aGroup) >= 0;
}

/// The optional numbers of a steel after its group, each with its range, in the written order.
std::vector<std::pair<std::optional<double>*, SNumberRange>> steelFields(SReportSteel& aSteel)
{
    std::vector<std::pair<std::optional<double>*, SNumberRange>> fields;
    for (std::optional<double>& content : aSteel.contents)
        fields.emplace_back(&content, kContentRange);
    fields.emplace_back(&aSteel.grainSize, kGrainRange);
    fields.emplace_back(&aSteel.austenitizingTemperatureC, kTemperatureRange);
    fields.emplace_back(&aSteel.soakTime, kSoakRange);
    fields.emplace_back(&aSteel.residualStrain, kStrainRange);
    return fields;
}

/// The steel's line after its key: its group, then each content and the austenitizing data,
/// "-" where there is none (and where a value is none a record gives).
std::string steelText(SReportSteel aSteel)
{
    std::string text = std::to_string(isSteelGroup(aSteel.group) ? aSteel.group : 0);
    for (const auto& [value, range] : steelFields(aSteel))
        text += " " + optionalText(*value, range);
    return text;
}

std::optional<SReportSteel> parseSteel(std::string_view aText)
{
    SReportSteel steel;
    const char*  at = aText.data();
    const char*  end = aText.data() + aText.size();
    if (!readField(at, end, steel.group, false, kGroupRange) || !isSteelGroup(steel.group))
        return std::nullopt;
    const auto fields = steelFields(steel);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!readOptionalField(at, end, *fields[i].first, i + 1 == fields.size(), fields[i].second))
            return std::nullopt;
    return steel;
}

/// Whether the writer stores aBody: its lists within the counts the reader takes, each section
/// time a duration, every side as long as the sections.
bool storableBody(const SReportBody& aBody)
{
    return aBody.dimensionNames.size() <= kMaxDimensions && aBody.dimensionsMm.size() == aBody.dimensionNames.size() &&
           aBody.sideNames.size() <= kMaxSides && aBody.media.size() == aBody.sideNames.size() &&
           aBody.sectionTimes.size() <= kMaxCoolingSections &&
           std::all_of(aBody.sectionTimes.begin(), aBody.sectionTimes.end(),
                       [](double aTime) { return kSectionTimeRange.Holds(aTime); }) &&
           std::all_of(aBody.media.begin(), aBody.media.end(), [&aBody](const std::vector<CString>& aSide) {
               return aSide.size() == aBody.sectionTimes.size();
           }) &&
           (aBody.shapePicture.IsEmpty() || IsStorablePictureName(aBody.shapePicture));
}

std::string bodyLines(const SReportBody& aBody)
{
    std::string text;
    const auto  line = [&text](std::string_view aKey, const std::string& aValue) {
        text += std::string(aKey) + " " + aValue + "\n";
    };
    line(kBodyKey, escapedText(aBody.name));
    line(kBodyNoteKey, escapedText(aBody.note));
    line(kSteelKey, steelText(aBody.steel));
    line(kShapeKey, aBody.shapePicture.IsEmpty() ? std::string("0") : "1 " + aBody.shapePicture.ToUtf8());
    line(kDimensionsKey, std::to_string(aBody.dimensionNames.size()));
    for (std::size_t i = 0; i < aBody.dimensionNames.size(); ++i)
        line(kDimensionKey, optionalText(aBody.dimensionsMm[i], kDimensionRange) + " " +
                                escapedText(aBody.dimensionNames[i], kMaxListTextBytes));
    line(kInitialKey, optionalText(aBody.initialTemperatureC, kInitialRange));
    line(kCoolingKey, std::to_string(aBody.sectionTimes.size()) + " " + std::to_string(aBody.sideNames.size()));
    for (const double time : aBody.sectionTimes)
        line(kTimeKey, numberText(time));
    for (const CString& side : aBody.sideNames)
        line(kSideKey, escapedText(side, kMaxListTextBytes));
    for (const std::vector<CString>& side : aBody.media)
        for (const CString& medium : side)
            line(kMediumKey, escapedText(medium, kMaxListTextBytes));
    const SResultTempering tempering = storableTempering(aBody.tempering);
    line(kBodyTemperingKey, temperingText(tempering) + (aBody.regimeKnown ? " 1" : " 0"));
    line(kBodyRegimeKey, escapedText(tempering.regimeName));
    line(kBodyRegimeNoteKey, escapedText(tempering.regimeNote));
    return text;
}

std::optional<SReportBody> parseBody(CLineCursor& aLines)
{
    SReportBody body;
    const std::optional<CString> name = takeText(aLines, kBodyKey);
    const std::optional<CString> note = takeText(aLines, kBodyNoteKey);
    const std::optional<std::string_view> steelLine = aLines.Take(kSteelKey);
    const std::optional<SReportSteel> steel = steelLine ? parseSteel(*steelLine) : std::nullopt;
    const std::optional<std::string_view> shape = aLines.Take(kShapeKey);
    if (!name || !note || !steel || !shape)
        return std::nullopt;
    body.name = *name;
    body.note = *note;
    body.steel = *steel;
    if (*shape != "0")
    {
        if (!shape->starts_with("1 "))
            return std::nullopt;
        body.shapePicture = CString::FromUtf8(shape->substr(2));
        if (!IsStorablePictureName(body.shapePicture) || body.shapePicture.ToUtf8() != shape->substr(2))
            return std::nullopt;
    }

    const std::optional<std::string_view> dimensionsLine = aLines.Take(kDimensionsKey);
    const std::optional<std::size_t> dimensions =
        dimensionsLine ? parseCount(*dimensionsLine, kDimensionCountRange) : std::nullopt;
    if (!dimensions)
        return std::nullopt;
    for (std::size_t i = 0; i < *dimensions; ++i)
    {
        const std::optional<std::string_view> text = aLines.Take(kDimensionKey);
        const std::size_t space = text ? text->find(' ') : std::string_view::npos;
        if (space == std::string_view::npos)
            return std::nullopt;
        std::optional<double> value;
        const char*           at = text->data();
        const std::optional<CString> dimension = unescapedText(text->substr(space + 1), kMaxListTextBytes);
        if (!readOptionalField(at, text->data() + space, value, true, kDimensionRange) || !dimension)
            return std::nullopt;
        body.dimensionsMm.push_back(value);
        body.dimensionNames.push_back(*dimension);
    }
    const std::optional<std::string_view> initial = aLines.Take(kInitialKey);
    if (!initial)
        return std::nullopt;
    const char* at = initial->data();
    if (!readOptionalField(at, initial->data() + initial->size(), body.initialTemperatureC, true, kInitialRange))
        return std::nullopt;

    const std::optional<std::string_view> cooling = aLines.Take(kCoolingKey);
    const std::size_t space = cooling ? cooling->find(' ') : std::string_view::npos;
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::optional<std::size_t> rows = parseCount(cooling->substr(0, space), kRowCountRange);
    const std::optional<std::size_t> sides = parseCount(cooling->substr(space + 1), kSideCountRange);
    if (!rows || !sides)
        return std::nullopt;
    for (std::size_t i = 0; i < *rows; ++i)
    {
        const std::optional<std::string_view> time = aLines.Take(kTimeKey);
        double                                value = 0.0;
        const char*                           from = time ? time->data() : nullptr;
        if (!time || !readField(from, time->data() + time->size(), value, true, kSectionTimeRange))
            return std::nullopt;
        body.sectionTimes.push_back(value);
    }
    for (std::size_t k = 0; k < *sides; ++k)
    {
        const std::optional<CString> side = takeText(aLines, kSideKey, kMaxListTextBytes);
        if (!side)
            return std::nullopt;
        body.sideNames.push_back(*side);
    }
    body.media.resize(*sides);
    for (std::vector<CString>& side : body.media)
        for (std::size_t i = 0; i < *rows; ++i)
        {
            const std::optional<CString> medium = takeText(aLines, kMediumKey, kMaxListTextBytes);
            if (!medium)
                return std::nullopt;
            side.push_back(*medium);
        }

    const std::optional<std::string_view> temperingLine = aLines.Take(kBodyTemperingKey);
    const std::optional<SResultTempering> tempering =
        temperingLine ? parseTempering(*temperingLine, &body.regimeKnown) : std::nullopt;
    const std::optional<CString> regime = takeText(aLines, kBodyRegimeKey);
    const std::optional<CString> regimeNote = takeText(aLines, kBodyRegimeNoteKey);
    if (!tempering || !regime || !regimeNote)
        return std::nullopt;
    body.tempering = *tempering;
    body.tempering.regimeName = *regime;
    body.tempering.regimeNote = *regimeNote;
    return body;
}

/// The lines of the descriptions of the entries aSections holds: for each, in the order of the
/// sections, "entry", its section and units, then its steel or body where it has one that the
/// file can hold.
std::string descriptionLines(const CReportSettings& aEntries)
{
    std::string text;
    for (std::size_t k = 0; k < aEntries.descriptions.size(); ++k)
    {
        const std::optional<SEntryDescription>& description = aEntries.descriptions[k];
        if (!aEntries.sections[k] || !description || !kUnitRange.Holds(description->units.temperature) ||
            !kUnitRange.Holds(description->units.stress))
            continue;
        text += std::string(kEntryKey) + " " + std::to_string(k) + " " + std::to_string(description->units.temperature) +
                " " + std::to_string(description->units.stress) + "\n";
        if (isSteelSection(static_cast<int>(k)))
        {
            if (description->steel)
                text += std::string(kSteelKey) + " " + steelText(*description->steel) + "\n";
        }
        else if (description->body && storableBody(*description->body))
            text += bodyLines(*description->body);
    }
    return text;
}

/// The descriptions of the entries, each after the last one's, for sections that aFlags holds.
bool parseDescriptions(CLineCursor& aLines, const std::array<int, CReportSettings::kSections>& aFlags,
                       std::array<std::optional<SEntryDescription>, CReportSettings::kSections>& aDescriptions)
{
    int last = -1;
    while (const std::optional<std::string_view> entry = aLines.Take(kEntryKey))
    {
        int               section = 0;
        SEntryDescription description;
        const char*       at = entry->data();
        const char*       end = entry->data() + entry->size();
        if (!readField(at, end, section, false, kSectionRange) ||
            !readField(at, end, description.units.temperature, false, kUnitRange) ||
            !readField(at, end, description.units.stress, true, kUnitRange) || section <= last ||
            !aFlags[static_cast<std::size_t>(section)])
            return false;
        last = section;
        if (isSteelSection(section))
        {
            if (const std::optional<std::string_view> steel = aLines.Take(kSteelKey))
            {
                description.steel = parseSteel(*steel);
                if (!description.steel)
                    return false;
            }
        }
        else if (aLines.Next(kBodyKey))
        {
            description.body = parseBody(aLines);
            if (!description.body)
                return false;
        }
        aDescriptions[static_cast<std::size_t>(section)] = std::move(description);
    }
    return true;
}
} // namespace

bool IsStorablePictureId(const CString& aId)
{
    const std::string id = aId.ToUtf8();
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool IsStorablePictureName(const CString& aName)
{
    const std::string name = aName.ToUtf8();
    if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..")
        return false;
    // Read back, the name is joined to the pictures folder: it must name a file right there.
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\';
    });
}

void WriteReportEntries(const std::filesystem::path& aFile, const CReportSettings& aEntries, bool aPageWritten)
{
    std::vector<const SReportPicture*> stored;
    for (const SReportPicture& picture : aEntries.pictures)
        if (IsStorablePictureId(picture.id) && IsStorablePictureName(picture.name) && stored.size() < kMaxPictures)
            stored.push_back(&picture);
    std::string text = std::string(kHeaders[kVersion - 1]) + "\n" + std::string(kSectionsKey);
    for (const int flag : aEntries.sections)
        text += flag ? " 1" : " 0";
    text += "\n" + std::string(kPageKey) + (aPageWritten ? " 1" : " 0");
    const SResultTempering tempering = storableTempering(aEntries.curveTempering);
    text += "\n" + std::string(kTemperingKey) + " " + temperingText(tempering);
    text += "\n" + std::string(kRegimeKey) + " " + escapedText(tempering.regimeName);
    text += "\n" + std::string(kNoteKey) + " " + escapedText(tempering.regimeNote);
    text += "\n" + std::string(kNumbersKey);
    // Numbers that the reader would refuse are none that a run gives: they are kept as none.
    if (aEntries.curveNumbers && numbersOfARun(*aEntries.curveNumbers))
    {
        SCurveResultNumbers numbers = *aEntries.curveNumbers;
        text += numbers.hasTempering ? " 1" : " 0";
        for (const SNumberField& field : numberFields(numbers))
            text += " " + numberText(*field.value);
    }
    else
        text += " " + std::string(kNone);
    const std::optional<SCurveTitle>& title = aEntries.curveTitle;
    text += "\n" + std::string(kCurveKey) + (title ? " 1 " + escapedText(title->name) : std::string(" 0"));
    text += "\n" + std::string(kCurveNoteKey) + " " + (title ? escapedText(title->note) : std::string()) + "\n";
    text += descriptionLines(aEntries);
    text += std::string(kPicturesKey) + " " + std::to_string(stored.size()) + "\n";
    for (const SReportPicture* picture : stored)
        text += picture->id.ToUtf8() + " " + picture->name.ToUtf8() + "\n";
    WriteFileInPlace(aFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool ReadReportEntries(const std::filesystem::path& aFile, CReportSettings& aEntries)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadSmallRegularFile(aFile, kFileLimit);
    }
    catch (const std::exception&)
    {
        return false;  // none, or none this program wrote
    }
    bool                                whole = false;
    const std::vector<std::string_view> lines =
        linesOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), whole);
    const auto header = lines.empty() ? std::end(kHeaders) : std::find(std::begin(kHeaders), std::end(kHeaders), lines[0]);
    if (!whole || header == std::end(kHeaders))
        return false;
    const int   version = static_cast<int>(header - std::begin(kHeaders)) + 1;
    CLineCursor cursor(std::span<const std::string_view>(lines).subspan(1));

    // Each version's lines in their order: the section flags, the page's line (since the
    // second), the single curve's tempering and numbers (since the third), its name and note
    // (since the fourth), the descriptions of the entries (since the fifth), the pictures.
    const std::optional<std::string_view> flagsText = cursor.Take(kSectionsKey);
    const auto flags = flagsText ? parseSections(*flagsText) : std::nullopt;
    const std::optional<std::string_view> pageText = version == 1 ? std::string_view("1") : cursor.Take(kPageKey);
    if (!flags || !pageText || (*pageText != "0" && *pageText != "1"))
        return false;
    SResultTempering                   tempering;
    std::optional<SCurveResultNumbers> numbers;
    std::optional<SCurveTitle>         title;
    if (version >= 3)
    {
        const std::optional<std::string_view> temperingText = cursor.Take(kTemperingKey);
        const std::optional<SResultTempering> parsed = temperingText ? parseTempering(*temperingText) : std::nullopt;
        const std::optional<CString>          regime = takeText(cursor, kRegimeKey);
        const std::optional<CString>          note = takeText(cursor, kNoteKey);
        const std::optional<std::string_view> numbersText = cursor.Take(kNumbersKey);
        const auto keptNumbers = numbersText ? parseNumbers(*numbersText) : std::nullopt;
        if (!parsed || !regime || !note || !keptNumbers)
            return false;
        numbers = *keptNumbers;
        tempering = *parsed;
        tempering.regimeName = *regime;
        tempering.regimeNote = *note;
    }
    if (version >= 4)
    {
        const std::optional<std::string_view> curveText = cursor.Take(kCurveKey);
        const std::optional<std::string_view> curveNoteText = cursor.Take(kCurveNoteKey);
        const auto kept = curveText && curveNoteText ? parseTitle(*curveText, *curveNoteText) : std::nullopt;
        if (!kept)
            return false;
        title = *kept;
    }
    std::array<std::optional<SEntryDescription>, CReportSettings::kSections> descriptions{};
    if (version >= 5 && !parseDescriptions(cursor, *flags, descriptions))
        return false;
    const std::optional<std::string_view> countText = cursor.Take(kPicturesKey);
    const std::optional<std::size_t>      count = countText ? parseCount(*countText, kCountRange) : std::nullopt;
    // The count must be what the file holds: no line more, none less.
    if (!count || *count != cursor.Left())
        return false;
    std::vector<SReportPicture> pictures;
    for (const std::string_view line : cursor.Rest())
    {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return false;
        SReportPicture picture{CString::FromUtf8(line.substr(0, space)), CString::FromUtf8(line.substr(space + 1))};
        // A name that is no valid UTF-8 does not come back as the bytes it was.
        if (!IsStorablePictureId(picture.id) || !IsStorablePictureName(picture.name) ||
            picture.name.ToUtf8() != line.substr(space + 1))
            return false;
        if (std::any_of(pictures.begin(), pictures.end(),
                        [&picture](const SReportPicture& aKnown) { return aKnown.id == picture.id; }))
            return false;
        pictures.push_back(std::move(picture));
    }
    aEntries.sections = *flags;
    aEntries.pictures = std::move(pictures);
    aEntries.curveTempering = std::move(tempering);
    aEntries.curveNumbers = numbers;
    aEntries.curveTitle = std::move(title);
    aEntries.descriptions = std::move(descriptions);
    aEntries.changed = *pageText == "0";
    return true;
}
