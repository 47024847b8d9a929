// Import of cooling curves into a project from a text file of time-temperature pairs or from
// the columns of an old-style Excel workbook (.xls). Values are taken as s and °C; every point
// of an imported curve is enabled. The files are the user's and untrusted: anything that is not
// a number ends or skips what is read, never more than the file holds is kept.
#pragma once

#include "platform/collections.h"
#include "project/records/coolingcurve.h"

#include <chrono>
#include <filesystem>

/// "Soubor %s má neočekávaný formát nebo je poškozen.": a file that gave no curve.
inline constexpr int kCurveImportFailed = 61840;
/// The largest text file of curves read, bytes: far more points than any measurement holds.
inline constexpr std::size_t kImportTextLimit = std::size_t{64} << 20;
/// Temperatures accepted from a text file, °C (the points table's range).
inline constexpr double kImportMinTemperatureC = -200.0;
inline constexpr double kImportMaxTemperatureC = 1600.0;

/// Reads pairs "time temperature" separated by white space, "." as the decimal separator, up to
/// the first text that is not a number. Pairs with a negative time or a temperature outside
/// -200…1600 °C are skipped. With at least one point one curve "importovaná křivka" is appended
/// to aCurves and the result is true.
bool ImportCurveText(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves);

/// The program that reads workbooks for ImportCurveTable in a process of its own, and how long
/// it may take.
struct SWorkbookReader
{
    std::filesystem::path     program;  ///< empty: "kalorix-xlsread" beside the running program
    std::chrono::milliseconds timeLimit{10000};
};
/// Replaces the reader (tests: the one of the build tree, or one that misbehaves).
void SetWorkbookReader(const SWorkbookReader& aReader);

/// Reads every worksheet with more than one column and at least one row: columns (2j, 2j + 1)
/// give one curve "importovaná křivka N" (N counts the curves imported so far from 1) of the
/// rows where both cells hold numbers and the time is not negative. Curves without points are
/// dropped. True when at least one curve was appended; false also for a file that is not a
/// readable workbook. The workbook is parsed by the reader process: when that dies, runs past
/// its time, or answers anything but a well-formed answer, nothing is appended.
bool ImportCurveTable(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves);

/// The import command's reader by the file's extension, "txt" or "xls" in any letter case. True
/// when curves were appended; otherwise aMessageId (when given) is kCurveImportFailed, and
/// aReason (when given) says why the file did not read (no regular file, too large, not
/// there); empty for a file that read but gave no curve.
bool ImportCurves(const std::filesystem::path& aPath, CTypedPtrArray<CCoolingCurve25>& aCurves,
                  int* aMessageId = nullptr, CString* aReason = nullptr);
