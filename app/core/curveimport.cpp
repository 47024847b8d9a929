#include "app/core/curveimport.h"

#include "app/core/readerprocess.h"
#include "app/core/workbookanswer.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/stringtable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr std::uint32_t kImportedCurveName = 3683;  // "importovaná křivka"

std::unique_ptr<CCoolingCurve25> NewImportedCurve(const CString& aName)
{
    auto curve = std::make_unique<CCoolingCurve25>();
    curve->name = aName;
    return curve;
}

void AddPoint(CCoolingCurve25& aCurve, double aTime, double aTemperature)
{
    aCurve.times.Add(aTime);
    aCurve.temperatures.Add(aTemperature);
    aCurve.pointFlags.Add(1);
}

/// The next white-space separated word as a whole decimal number with ".".
bool ReadNumber(std::istream& aIn, double& aValue)
{
    std::string word;
    if (!(aIn >> word))
        return false;
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto result = std::from_chars(begin, end, aValue);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(aValue);
}

SWorkbookReader& WorkbookReader()
{
    static SWorkbookReader reader;
    return reader;
}

std::filesystem::path WorkbookReaderProgram()
{
    if (!WorkbookReader().program.empty())
        return WorkbookReader().program;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Never a bare name: that would start whatever the current folder holds.
    return error ? std::filesystem::path() : self.parent_path() / "kalorix-xlsread";
}

/// Appends the curves of columns (2j, 2j + 1) of aSheet in column order, those without points
/// left out, each named aBase and its number in aCurves. Cells come row by row, each row by
/// column, so a point is a cell of an even column followed by its right neighbour.
void AddSheetCurves(const SWorksheetNumbers& aSheet, const CString& aBase, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    std::vector<std::unique_ptr<CCoolingCurve25>> pairs(aSheet.columns / 2);
    for (std::size_t i = 0; i + 1 < aSheet.cells.size(); ++i)
    {
        const SWorkbookCell& time = aSheet.cells[i];
        const SWorkbookCell& temperature = aSheet.cells[i + 1];
        if (time.column % 2 != 0 || temperature.row != time.row || temperature.column != time.column + 1 ||
            time.value < 0)
            continue;
        auto& curve = pairs[time.column / 2];
        if (!curve)
            curve = std::make_unique<CCoolingCurve25>();
        AddPoint(*curve, time.value, temperature.value);
    }
    for (auto& curve : pairs)
        if (curve)
        {
            curve->name = aBase + CString::FromUtf8(" " + std::to_string(aCurves.GetSize() + 1));
            aCurves.Add(std::move(curve));
        }
}
/// The curve of a text file's bytes, appended to aCurves when it has a point.
bool importText(const std::vector<std::uint8_t>& aBytes, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    std::istringstream in(std::string(aBytes.begin(), aBytes.end()));
    in.imbue(std::locale::classic());
    auto   curve = NewImportedCurve(LoadCatalogueText(kImportedCurveName));
    double time = 0, temperature = 0;
    // A word that is not a whole number (text, "7,5", inf, out of range) ends the file.
    while (ReadNumber(in, time) && ReadNumber(in, temperature))
    {
        if (!std::isfinite(time) || !std::isfinite(temperature) || time < 0 ||
            temperature < kImportMinTemperatureC || temperature > kImportMaxTemperatureC)
            continue;
        AddPoint(*curve, time, temperature);
    }
    if (curve->GetPointCount() == 0)
        return false;
    aCurves.Add(std::move(curve));
    return true;
}
} // namespace

void SetWorkbookReader(const SWorkbookReader& aReader)
{
    WorkbookReader() = aReader;
}

bool ImportCurveText(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    try
    {
        return importText(ReadFileBytes(aPath, kImportTextLimit), aCurves);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

bool ImportCurveTable(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    const std::optional<std::string> answer =
        RunReaderProcess(WorkbookReaderProgram(), {aPath.string()}, {WorkbookReader().timeLimit, kWorkbookMaxAnswerBytes});
    const std::optional<WorkbookNumbers> sheets = answer ? DecodeWorkbookAnswer(*answer) : std::nullopt;
    if (!sheets)
        return false;
    const CString                   base = LoadCatalogueText(kImportedCurveName);
    CTypedPtrArray<CCoolingCurve25> read;
    for (const SWorksheetNumbers& sheet : *sheets)
        AddSheetCurves(sheet, base, read);
    if (read.IsEmpty())
        return false;
    while (!read.IsEmpty())
        aCurves.Add(read.Detach(0));
    return true;
}

bool ImportCurves(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves, int* aMessageId,
                  CString* aReason)
{
    if (aMessageId)
        *aMessageId = 0;
    if (aReason)
        aReason->Empty();
    std::string extension = aPath.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok = false;
    try
    {
        if (extension == ".xls")
        {
            // The reader process takes only what the program's reader takes; refused here, the
            // file is refused with its reason.
            ::close(OpenRegularFile(aPath));
            ok = ImportCurveTable(aPath, aCurves);
        }
        else if (extension == ".txt")
            ok = importText(ReadFileBytes(aPath, kImportTextLimit), aCurves);
    }
    catch (const CFileException& e)
    {
        if (aReason)
            *aReason = CString::FromUtf8(FailureReason(e));
    }
    if (!ok && aMessageId)
        *aMessageId = kCurveImportFailed;
    return ok;
}
