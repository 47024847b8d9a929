#include "app/core/curveimport.h"

#include "platform/stringtable.h"

#include <freexl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <memory>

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

/// A cell's number, when it holds one.
bool CellNumber(const void* aHandle, unsigned aRow, unsigned short aColumn, double& aValue)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(aHandle, aRow, aColumn, &cell) != FREEXL_OK)
        return false;
    if (cell.type == FREEXL_CELL_INT)
        aValue = cell.value.int_value;
    else if (cell.type == FREEXL_CELL_DOUBLE)
        aValue = cell.value.double_value;
    else
        return false;
    return std::isfinite(aValue);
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

struct CloseWorkbook
{
    void operator()(const void* aHandle) const { freexl_close(aHandle); }
};
} // namespace

bool ImportCurveText(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    std::ifstream in(aPath, std::ios::binary);
    if (!in)
        return false;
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

bool ImportCurveTable(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves)
{
    const void* raw = nullptr;
    // On failure the library has already freed what it allocated.
    if (freexl_open(aPath.c_str(), &raw) != FREEXL_OK)
        return false;
    std::unique_ptr<const void, CloseWorkbook> book(raw);
    unsigned int sheets = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return false;

    const CString base = LoadCatalogueText(kImportedCurveName);
    int           imported = 0;
    CTypedPtrArray<CCoolingCurve25> read;
    for (unsigned short s = 0; s < sheets; ++s)
    {
        unsigned int   rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(raw, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
            continue;
        if (columns < 2 || rows < 1)
            continue;
        for (unsigned short j = 0; j + 1 < columns; j += 2)
        {
            auto curve = NewImportedCurve(base + CString::FromUtf8(" " + std::to_string(imported + 1)));
            for (unsigned int r = 0; r < rows; ++r)
            {
                double t = 0, T = 0;
                if (CellNumber(raw, r, j, t) && CellNumber(raw, r, static_cast<unsigned short>(j + 1), T) && t >= 0)
                    AddPoint(*curve, t, T);
            }
            if (curve->GetPointCount() > 0)
            {
                read.Add(std::move(curve));
                ++imported;
            }
        }
    }
    while (!read.IsEmpty())
        aCurves.Add(read.Detach(0));
    return imported > 0;
}

bool ImportCurves(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves, int* aMessageId)
{
    if (aMessageId)
        *aMessageId = 0;
    std::string extension = aPath.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok = false;
    if (extension == ".xls")
        ok = ImportCurveTable(aPath, aCurves);
    else if (extension == ".txt")
        ok = ImportCurveText(aPath, aCurves);
    if (!ok && aMessageId)
        *aMessageId = kCurveImportFailed;
    return ok;
}
