// Export of a label page's graphs to a spreadsheet workbook (.xlsx).
//
// Each graph label gets a data worksheet ("Data", or "Data A", "Data B", … when the page holds
// several graph labels) where every exported curve takes two adjacent columns, x then y, with
// the x-axis text and the curve's name in row 1 and one point per row from row 2 on. Each y
// axis gets chart sheets of its own right after the label's worksheet ("Charts 1", "Charts 2",
// … or "Charts A1", "Charts B1", …), numbered per label in export order: a scatter chart for
// its line, polygon and function curves, and a column chart for its column curves. A chart
// sheet is made only when it gets a series, and takes at most WorkbookChartSeriesLimit series.
//
// The export runs in two steps: PlanWorkbook decides every sheet, cell and chart from the
// graph sets (no library calls), WriteWorkbook hands the plan to libxlsxwriter. Both throw
// nothing to the user: C2DLabel::OnExportExcel asks for the file and shows the outcome.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

class C2DGraph;
class C2DGraphSet;
class C2DGraphSubSet;
class C2DLabel;
class CLineStyle;

/// Catalogue texts of the export.
constexpr std::uint32_t ID_WORKBOOK_FILTER = 40156;      ///< the save picker's filter
constexpr std::uint32_t ID_WORKBOOK_FAILED = 40157;      ///< path, the library's or system's reason
constexpr std::uint32_t ID_WORKBOOK_LEFT_OUT = 40158;    ///< the curves that did not fit
constexpr std::uint32_t ID_WORKBOOK_NOT_OPENED = 40159;  ///< path; no program opened it
constexpr std::uint32_t ID_WORKBOOK_CHART_LEFT_OUT = 40161;  ///< the curves no chart could take

/// A worksheet's size: columns A to XFD, rows 1 to 1,048,576.
constexpr int WorkbookColumnLimit = 16384;
constexpr int WorkbookRowLimit = 1048576;
/// Spreadsheet programs refuse a chart of more series than this.
constexpr int WorkbookChartSeriesLimit = 255;
/// Function curves are sampled at this many evenly spaced x values.
constexpr int WorkbookFunctionSamples = 250;

/// How a series shows its points.
enum class EWorkbookSeries
{
    Markers,         ///< unjoined points
    LinesAndMarkers, ///< joined points with a mark
    Lines,           ///< joined points without marks; polygons and function curves
    Columns          ///< bars of a column chart
};

/// Dash patterns of lines and grid lines.
enum class EWorkbookDash { Solid, Dot, Dash, DashDot, DashDotDot };

/// Marker shapes of a series.
enum class EWorkbookMarker { None, Square, Diamond, Triangle, Star, Circle };

/// One axis of a chart.
struct SWorkbookAxis
{
    CString       title;
    bool          hasRange = false;  ///< minimum and maximum fixed, crossing at the minimum
    double        min = 0.0;
    double        max = 0.0;
    bool          log = false;       ///< decimal logarithmic scale
    double        majorUnit = 0.0;   ///< 0: the spreadsheet's choice; the minor unit is half
    bool          mainGrid = false;
    EWorkbookDash mainGridDash = EWorkbookDash::Solid;
    bool          auxGrid = false;
    EWorkbookDash auxGridDash = EWorkbookDash::Solid;
};

/// One series of a chart; its data are the column pair that starts at `column` of the chart's
/// worksheet, rows 2 to rows + 1.
struct SWorkbookSeries
{
    CString         name;
    EWorkbookSeries kind = EWorkbookSeries::Lines;
    int             column = 0;  ///< the x column, 0-based; y is the next one
    int             rows = 0;
    COLORREF        lineColour = 0;
    EWorkbookDash   dash = EWorkbookDash::Solid;
    double          lineWidthPt = 0.75;
    EWorkbookMarker marker = EWorkbookMarker::None;
    COLORREF        markerColour = 0;
    bool            markerFilled = true;
    int             markerSizePt = 5;   ///< 2 to 72
    COLORREF        fillColour = 0;     ///< bars
};

struct SWorkbookChart
{
    CString                      sheetName;
    bool                         columns = false;  ///< a column chart, else a scatter chart
    std::vector<SWorkbookSeries> series;
    SWorkbookAxis                x;
    SWorkbookAxis                y;
    CString                      title;            ///< empty: no title
    LOGFONT                      titleFont;        ///< height in points
    COLORREF                     titleColour = 0;
    bool                         legend = false;
};

/// Two columns of a worksheet: the x and y headers and the points. A coordinate that is not a
/// finite number leaves its cell empty.
struct SWorkbookColumns
{
    int     column = 0;  ///< the x column, 0-based
    CString xHeader;
    CString yHeader;
    std::vector<std::pair<double, double>> points;
};

/// One cell of a worksheet's table: a text, or a number when the text is empty.
struct SWorkbookCell
{
    CString text;
    double  number = 0.0;
};

/// The worksheet of one graph label and the chart sheets that follow it.
struct SWorkbookSheet
{
    CString                       name;
    /// A table written from the sheet's first cell on, row by row (results of several runs).
    std::vector<std::vector<SWorkbookCell>> table;
    std::vector<SWorkbookColumns> data;
    std::vector<SWorkbookChart>   charts;
};

struct SWorkbookPlan
{
    std::vector<SWorkbookSheet> sheets;
    /// Curves that found no columns, or whose points ran past the last row ("Data: name").
    std::vector<CString>        leftOut;
    /// Curves past a chart's last series, whose columns are written all the same
    /// ("Charts 1: name").
    std::vector<CString>        chartLeftOut;
};

/// An error of the spreadsheet library or of the file system, with its English text.
class CWorkbookError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The subsets of one area in export order: the one in the area's left place, the one in its
/// right place, then the other subsets of the area in the set's order.
std::vector<C2DGraphSubSet*> GetAreaSubSets(const C2DGraphSet& aSet, bool aUpperArea);

/// The dash of a curve's line style: solid without a style, for a style that is not one of
/// the set's, for the set's style 0 and for every style after 3; dotted, dashed and
/// dash-dotted for styles 1, 2 and 3.
EWorkbookDash GetExcelLineStyle(const C2DGraphSet& aSet, const CLineStyle* aStyle);
/// The dash of a grid pen style (solid, dash, dot, dash-dot, dash-dot-dot; others solid).
EWorkbookDash GridDash(int aPenStyle);
/// The line weight of a curve width in hundredths of a millimetre: thin (0.75 pt) below 30,
/// medium (1.5 pt) from 30 to 59, thick (2.25 pt) from 60 on.
double LineWeightPoints(int aWidthHimetric);
/// The marker of a mark type: none, square (1, 2), circle (3, 4), triangle (5, 6),
/// diamond (7, 8), star (9), square for any other.
EWorkbookMarker MarkerOf(int aMarkType);
/// Hollow marks and the asterisk (types 2, 4, 6, 8, 9) have no fill.
bool MarkerFilled(int aMarkType);
/// The marker size in points of a mark of aWidth × aHeight hundredths of a millimetre: their
/// mean, rounded, within the spreadsheet's 2 to 72.
int MarkerSizePoints(int aWidthHimetric, int aHeightHimetric);

/// The sheets, cells and charts of the given graph labels, in their order.
SWorkbookPlan PlanWorkbook(const std::vector<const C2DLabel*>& aLabels);

/// Writes the plan as a workbook to aPath: the library writes a private temporary file, whose
/// bytes then replace aPath through a temporary file beside it (WriteFileReplacing). On any
/// failure aPath is left as it was, no temporary file stays, and CWorkbookError tells why.
void WriteWorkbook(const SWorkbookPlan& aPlan, const std::filesystem::path& aPath);

/// Opens a written workbook in the desktop's default application; false when none could be
/// started. The program installs one at start-up; without one (tests) nothing is opened.
using WorkbookOpener = std::function<bool(const std::filesystem::path&)>;
void SetWorkbookOpener(WorkbookOpener aOpener);
