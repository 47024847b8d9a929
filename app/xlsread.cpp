// kalorix-xlsread FILE: writes the number cells of the .xls workbook FILE to standard output in
// the program's answer format (app/core/workbookanswer.h). The program starts it beside itself
// for every workbook it imports: the workbook library reads out of bounds and leaks on some
// damaged files, and here that harms this short-lived process only. Exit status 0 only with a
// complete answer; anything else means the file could not be read.
#include "app/core/workbookanswer.h"
#include "platform/exceptions.h"
#include "platform/file.h"

#include <freexl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
enum ExitStatus
{
    kAnswered = 0,
    kUsage = 1,
    kUnreadable = 2,
    kLibraryLostMemory = 3,
    kNotWritten = 4,
};

/// Address space of this process, bytes: several times what the largest worksheet needs.
constexpr rlim_t kMemoryLimitBytes = rlim_t{1} << 30;
/// Processor time, s: the program kills the reader after 10 s anyway.
constexpr rlim_t kProcessorSeconds = 10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

/// Bounds this process before it touches the file, and keeps a crash from writing a core file.
void LimitThisProcess()
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit processor{kProcessorSeconds, kProcessorSeconds};
    ::setrlimit(RLIMIT_CPU, &processor);
    // AddressSanitizer reserves terabytes of address space for its shadow at start.
    if (!kAddressSanitizer)
    {
        const rlimit memory{kMemoryLimitBytes, kMemoryLimitBytes};
        ::setrlimit(RLIMIT_AS, &memory);
    }
}

struct CloseWorkbook
{
    void operator()(const void* aHandle) const { freexl_close(aHandle); }
};

/// The number cell at (aRow, aColumn), when it holds a finite number.
bool CellNumber(const void* aBook, unsigned aRow, unsigned short aColumn, double& aValue)
{
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(aBook, aRow, aColumn, &cell) != FREEXL_OK)
        return false;
    if (cell.type == FREEXL_CELL_INT)
        aValue = cell.value.int_value;
    else if (cell.type == FREEXL_CELL_DOUBLE)
        aValue = cell.value.double_value;
    else
        return false;
    return std::isfinite(aValue);
}

/// Every worksheet's number cells; nothing when the file is no workbook the library reads or
/// holds more than an answer may. Worksheets it cannot select or measure are given as empty.
std::optional<WorkbookNumbers> ReadWorkbook(const char* aPath)
{
    const void* raw = nullptr;
    // On failure the library has already freed what it allocated.
    if (freexl_open(aPath, &raw) != FREEXL_OK)
        return std::nullopt;
    std::unique_ptr<const void, CloseWorkbook> book(raw);
    unsigned int sheetCount = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount > 0xFFFF)
        return std::nullopt;
    WorkbookNumbers sheets(sheetCount);
    std::size_t     cells = 0;
    for (unsigned short s = 0; s < sheetCount; ++s)
    {
        unsigned int   rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(raw, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
            continue;
        if (rows > kWorkbookMaxRows || columns > kWorkbookMaxColumns)
            return std::nullopt;
        SWorksheetNumbers& sheet = sheets[s];
        sheet.rows = rows;
        sheet.columns = columns;
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c)
                if (double value = 0; CellNumber(raw, r, c, value))
                {
                    if (++cells > kWorkbookMaxCells)
                        return std::nullopt;
                    sheet.cells.push_back({r, c, value});
                }
    }
    return sheets;
}

/// The C library's setting that turns its per-thread cache of freed blocks off: cached blocks
/// count as in use, so only without the cache is the heap's figure exact.
constexpr const char* kNoThreadCache = "glibc.malloc.tcache_count=0";

bool HeapFigureIsExact()
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    return kAddressSanitizer || (tunables && std::strstr(tunables, kNoThreadCache));
}

/// Starts this program again with the thread cache off; returns only when that failed.
int RestartWithExactHeapFigure(char** argv)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + kNoThreadCache : kNoThreadCache;
    if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0)
        ::execv("/proc/self/exe", argv);
    return kUsage;
}

/// Bytes of the heap in use.
std::size_t HeapInUse()
{
    const struct mallinfo2 heap = ::mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

bool WriteAll(const std::string& aBytes)
{
    return std::fwrite(aBytes.data(), 1, aBytes.size(), stdout) == aBytes.size() && std::fflush(stdout) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return kUsage;
    if (!HeapFigureIsExact())
        return RestartWithExactHeapFigure(argv);
    LimitThisProcess();
    // The library opens files by name and would wait on a FIFO: it gets the name of the
    // regular file opened here, which no one can replace meanwhile.
    int file = -1;
    try
    {
        file = OpenRegularFile(argv[1]);
    }
    catch (const CFileException&)
    {
        return kUnreadable;
    }
    const std::string                    opened = "/proc/self/fd/" + std::to_string(file);
    const std::optional<WorkbookNumbers> sheets = ReadWorkbook(opened.c_str());
    if (!sheets)
        return kUnreadable;
    // The library loses memory on damaged workbooks it still opens (a cell stored twice): read
    // the file once more and refuse it when the heap grew. The first reading has loaded the
    // code-page converters, which stay for the life of the process.
    const std::size_t before = HeapInUse();
    const bool        again = ReadWorkbook(opened.c_str()).has_value();
    if (!again || HeapInUse() != before)
        return kLibraryLostMemory;
    return WriteAll(EncodeWorkbookAnswer(*sheets)) ? kAnswered : kNotWritten;
}
