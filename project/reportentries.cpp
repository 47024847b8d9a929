#include "project/reportentries.h"

#include "platform/file.h"
#include "project/curvecalc.h"
#include "project/projectreport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr std::string_view kHeader = "Kalorix report entries 4";
/// The first version: written only with a page, which holds its entries; no "page" line.
constexpr std::string_view kFirstHeader = "Kalorix report entries 1";
/// The second: no lines of the single curve's tempering.
constexpr std::string_view kSecondHeader = "Kalorix report entries 2";
/// The third: no lines of the single curve's name and note.
constexpr std::string_view kThirdHeader = "Kalorix report entries 3";
constexpr std::string_view kSectionsKey = "sections";
constexpr std::string_view kPageKey = "page";
constexpr std::string_view kTemperingKey = "tempering";
constexpr std::string_view kRegimeKey = "regime";
constexpr std::string_view kNoteKey = "note";
constexpr std::string_view kNumbersKey = "numbers";
constexpr std::string_view kCurveKey = "curve";
constexpr std::string_view kCurveNoteKey = "curvenote";
constexpr std::string_view kPicturesKey = "pictures";
/// A regime's name or note longer than this is no text of ours.
constexpr std::size_t kMaxTextBytes = 4096;
/// More pictures than the builder has placeholders for is no file it wrote.
constexpr std::size_t kMaxPictures = 64;
constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxNameBytes = 255;
/// Header, flags, count and the pictures' lines, with room to spare.
constexpr std::size_t kFileLimit = 64 * 1024;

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

/// aText on one line: "\\", "\n" and "\r" for a backslash and the line ends.
std::string escapedText(const CString& aText)
{
    // A text longer than its reader takes is cut, at a character's first byte.
    std::string utf8 = aText.ToUtf8();
    if (utf8.size() > kMaxTextBytes)
    {
        std::size_t cut = kMaxTextBytes;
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

/// The text of a line escapedText wrote; nullopt for an escape it does not write or a text of
/// no valid UTF-8.
std::optional<CString> unescapedText(std::string_view aLine)
{
    if (aLine.size() > 2 * kMaxTextBytes)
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
    if (result.ToUtf8() != text)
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

/// The values a number of the entries can take: what the program's runs give and the page
/// shows. A number outside its range, or one not finite, is none this program wrote.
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
/// Hardness: -1 and -2 are the conversion's "no value" and "out of its table".
constexpr SNumberRange kHardnessRange{-2, 10000};
constexpr SNumberRange kStressRange{0, 100000};     ///< MPa
constexpr SNumberRange kToughnessRange{0, 10000};   ///< KCV, J/cm²
constexpr SNumberRange kCountRange{0, kMaxPictures};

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

/// The single curve's tempering of the line after its key: mode, hours and temperature.
std::optional<SResultTempering> parseTempering(std::string_view aText)
{
    SResultTempering tempering;
    const char*      at = aText.data();
    const char*      end = aText.data() + aText.size();
    if (!readField(at, end, tempering.mode, false, kModeRange) ||
        !readField(at, end, tempering.hours, false, kHoursRange) ||
        !readField(at, end, tempering.temperatureC, true, kTemperatureRange))
        return std::nullopt;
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

/// Whether every one of aNumbers lies in its range, as the reader takes them.
bool numbersInRange(SCurveResultNumbers aNumbers)
{
    const std::vector<SNumberField> fields = numberFields(aNumbers);
    return std::all_of(fields.begin(), fields.end(),
                       [](const SNumberField& aField) { return aField.range.Holds(*aField.value); });
}

/// The line of the single curve's numbers after its key: "-" for none kept, otherwise 0 or 1
/// for whether it was tempered and each number.
std::optional<std::optional<SCurveResultNumbers>> parseNumbers(std::string_view aText)
{
    if (aText == "-")
        return std::optional<SCurveResultNumbers>();
    SCurveResultNumbers        numbers;
    const char*                at = aText.data();
    const char*                end = aText.data() + aText.size();
    int                             tempered = 0;
    const std::vector<SNumberField> fields = numberFields(numbers);
    if (!readField(at, end, tempered, false, kFlagRange))
        return std::nullopt;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!readField(at, end, *fields[i].value, i + 1 == fields.size(), fields[i].range))
            return std::nullopt;
    numbers.hasTempering = tempered == 1;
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

std::optional<std::size_t> parseCount(std::string_view aText)
{
    std::size_t count = 0;
    const char* at = aText.data();
    if (!readField(at, aText.data() + aText.size(), count, true, kCountRange))
        return std::nullopt;
    return count;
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
    std::string text = std::string(kHeader) + "\n" + std::string(kSectionsKey);
    for (const int flag : aEntries.sections)
        text += flag ? " 1" : " 0";
    text += "\n" + std::string(kPageKey) + (aPageWritten ? " 1" : " 0");
    const SResultTempering& tempering = aEntries.curveTempering;
    text += "\n" + std::string(kTemperingKey) + " " + std::to_string(tempering.mode) + " " +
            numberText(tempering.hours) + " " + numberText(tempering.temperatureC);
    text += "\n" + std::string(kRegimeKey) + " " + escapedText(tempering.regimeName);
    text += "\n" + std::string(kNoteKey) + " " + escapedText(tempering.regimeNote);
    text += "\n" + std::string(kNumbersKey);
    // Numbers that the reader would refuse are none that a run gives: they are kept as none.
    if (aEntries.curveNumbers && numbersInRange(*aEntries.curveNumbers))
    {
        SCurveResultNumbers numbers = *aEntries.curveNumbers;
        text += numbers.hasTempering ? " 1" : " 0";
        for (const SNumberField& field : numberFields(numbers))
            text += " " + numberText(*field.value);
    }
    else
        text += " -";
    const std::optional<SCurveTitle>& title = aEntries.curveTitle;
    text += "\n" + std::string(kCurveKey) + (title ? " 1 " + escapedText(title->name) : std::string(" 0"));
    text += "\n" + std::string(kCurveNoteKey) + " " + (title ? escapedText(title->note) : std::string());
    text += "\n" + std::string(kPicturesKey) + " " + std::to_string(stored.size()) + "\n";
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
    const bool first = !lines.empty() && lines[0] == kFirstHeader;
    const bool second = !lines.empty() && lines[0] == kSecondHeader;
    const bool third = !lines.empty() && lines[0] == kThirdHeader;
    // The lines before the pictures': header, sections, the page's line (not in the first
    // version), the single curve's tempering and numbers (since the third), its name and note
    // (since the fourth) and the count.
    const std::size_t head = first ? 3 : second ? 4 : third ? 8 : 10;
    if (!whole || lines.size() < head || (lines[0] != kHeader && !first && !second && !third))
        return false;
    const std::optional<std::string_view> flagsText = afterKey(lines[1], kSectionsKey);
    const std::optional<std::string_view> pageText = first ? std::string_view("1") : afterKey(lines[2], kPageKey);
    const std::optional<std::string_view> countText = afterKey(lines[head - 1], kPicturesKey);
    if (!flagsText || !pageText || (*pageText != "0" && *pageText != "1") || !countText)
        return false;
    SResultTempering                   tempering;
    std::optional<SCurveResultNumbers> numbers;
    std::optional<SCurveTitle>         title;
    if (!first && !second && !third)
    {
        const std::optional<std::string_view> curveText = afterKey(lines[7], kCurveKey);
        const std::optional<std::string_view> curveNoteText = afterKey(lines[8], kCurveNoteKey);
        const auto kept = curveText && curveNoteText ? parseTitle(*curveText, *curveNoteText) : std::nullopt;
        if (!kept)
            return false;
        title = *kept;
    }
    if (!first && !second)
    {
        const std::optional<std::string_view> temperingText = afterKey(lines[3], kTemperingKey);
        const std::optional<std::string_view> regimeText = afterKey(lines[4], kRegimeKey);
        const std::optional<std::string_view> noteText = afterKey(lines[5], kNoteKey);
        const std::optional<SResultTempering> parsed = temperingText ? parseTempering(*temperingText) : std::nullopt;
        const std::optional<CString> regime = regimeText ? unescapedText(*regimeText) : std::nullopt;
        const std::optional<CString> note = noteText ? unescapedText(*noteText) : std::nullopt;
        const std::optional<std::string_view> numbersText = afterKey(lines[6], kNumbersKey);
        const auto keptNumbers = numbersText ? parseNumbers(*numbersText) : std::nullopt;
        if (!parsed || !regime || !note || !keptNumbers)
            return false;
        numbers = *keptNumbers;
        tempering = *parsed;
        tempering.regimeName = *regime;
        tempering.regimeNote = *note;
    }
    const auto                       flags = parseSections(*flagsText);
    const std::optional<std::size_t> count = parseCount(*countText);
    // The count must be what the file holds: no line more, none less.
    if (!flags || !count || *count > kMaxPictures || *count != lines.size() - head)
        return false;
    std::vector<SReportPicture> pictures;
    for (std::size_t i = head; i < lines.size(); ++i)
    {
        const std::size_t space = lines[i].find(' ');
        if (space == std::string_view::npos)
            return false;
        SReportPicture picture{CString::FromUtf8(lines[i].substr(0, space)),
                               CString::FromUtf8(lines[i].substr(space + 1))};
        // A name that is no valid UTF-8 does not come back as the bytes it was.
        if (!IsStorablePictureId(picture.id) || !IsStorablePictureName(picture.name) ||
            picture.name.ToUtf8() != lines[i].substr(space + 1))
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
    aEntries.changed = *pageText == "0";
    return true;
}
