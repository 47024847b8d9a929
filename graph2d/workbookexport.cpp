/*
 * Exports graph labels to a spreadsheet workbook in two stages: a plan of plain data, then a file
 * written from that plan with libxlsxwriter. PlanWorkbook walks each label's areas, axes and
 * curves and collects sheets, columns, series and the names of curves that did not fit.
 * WriteWorkbook works from the plan alone, builds the book in a temporary file and then replaces
 * the target with its bytes. Series and data are tied by numbers only: a series' column and row
 * count must match the columns written for the same curve. OnExportExcel joins the stages, and
 * turns a CWorkbookError from the writing into a prompt.
 */
#include "graph2d/workbookexport.h"

#include "graph2d/columnchart.h"
#include "graph2d/function.h"
#include "graph2d/graphfile.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unistd.h>

namespace
{
// Empty until SetWorkbookOpener is called; the export then ends without trying to open the file.
WorkbookOpener g_opener;

/// How many names the message of left-out curves lists before it stops.
constexpr std::size_t MaxNamesShown = 20;

bool isFinite(double aValue)
{
    return std::isfinite(aValue);
}

/// A range a graph has been given: finite ends above each other, neither of them the marks of
/// "no range yet" (DBL_MAX, -DBL_MAX).
bool isSetRange(double aMin, double aMax)
{
    // DBL_MAX is itself finite, so it needs a test of its own. The last comparison is strict, so a
    // range of 0 to 0 counts as not set.
    return isFinite(aMin) && isFinite(aMax) && std::fabs(aMin) != DBL_MAX && std::fabs(aMax) != DBL_MAX &&
           aMax > aMin;
}

/// A spreadsheet's letters of a 0-based index: A … Z, AA, AB, …
std::string lettersOf(int aIndex)
{
    char name[LXW_MAX_COL_NAME_LENGTH] = {};
    // LXW_FALSE asks for the bare letters, without the $ of an absolute reference.
    lxw_col_to_name(name, static_cast<lxw_col_t>(aIndex), LXW_FALSE);
    return name;
}

CString numberText(int aNumber)
{
    return CString::FromUtf8(std::to_string(aNumber));
}

/// The curve's rows: its points in order (a polygon closed by its first point once more), or a
/// function sampled over the graph's current x range.
std::vector<std::pair<double, double>> curveRows(const C2DGraph& aGraph, const C2DGraphSet& aSet)
{
    std::vector<std::pair<double, double>> rows;
    if (const auto* function = dynamic_cast<const C2DFunction*>(&aGraph))
    {
        double xMin = 0.0;
        double xMax = 0.0;
        aSet.GetXRange(&xMin, &xMax);
        // A graph never drawn has no range yet: the function's own range stands in.
        if (!isSetRange(xMin, xMax))
            function->GetXRange(&xMin, &xMax);
        rows.reserve(WorkbookFunctionSamples);
        for (int k = 0; k < WorkbookFunctionSamples; ++k)
        {
            // Dividing by the sample count less one puts the first sample on xMin and the last on
            // xMax: five samples over 0 to 8 would be 0, 2, 4, 6, 8. The steps are even in x
            // whatever the axis's scale.
            const double x = xMin + k * (xMax - xMin) / (WorkbookFunctionSamples - 1);
            rows.emplace_back(x, function->GetValue(x));
        }
        return rows;
    }
    const auto* points = dynamic_cast<const C2DPointSkeleton*>(&aGraph);
    if (!points)
        return rows;
    const int count = points->GetPointCount();
    // One more than the points, for the row that closes a polygon: a triangle of three points
    // gives four rows.
    rows.reserve(static_cast<std::size_t>(count) + 1);
    C2DPoint point;
    for (int i = 0; i < count; ++i)
    {
        points->GetPoint(point, i);
        rows.emplace_back(point.GetX(), point.GetY());
    }
    // A polygon's outline ends where it started; column bars are no outline.
    const bool polygon = dynamic_cast<const C2DPolygonChartSkeleton*>(&aGraph) &&
                         !dynamic_cast<const C2DColumnChartSkeleton*>(&aGraph);
    if (polygon && !rows.empty())
        rows.push_back(rows.front());
    return rows;
}

/// The series of a curve with its rows; false for a column chart whose bars are not
/// vertical, which gets its columns but no series.
bool seriesOf(const C2DGraph& aGraph, const C2DGraphSet& aSet, SWorkbookSeries& aSeries)
{
    aSeries.name = aGraph.GetName();
    aSeries.lineColour = aGraph.GetDrawColor(nullptr, true);
    aSeries.dash = GetExcelLineStyle(aSet, aGraph.GetLineStyle());
    aSeries.lineWidthPt = LineWeightPoints(aGraph.GetWidth());
    // Tested before the polygon, because a column chart can be a polygon chart as well and would
    // otherwise be planned as a line.
    if (const auto* column = dynamic_cast<const C2DColumnChartSkeleton*>(&aGraph))
    {
        if (!column->IsVertical())
            return false;
        aSeries.kind = EWorkbookSeries::Columns;
        // Bars swap the roles of the colours: the outline becomes the line, and the draw colour
        // set above becomes the fill.
        aSeries.lineColour = column->GetOutlineColor();
        aSeries.fillColour = aGraph.GetDrawColor(nullptr, true);
        return true;
    }
    if (const auto* polygon = dynamic_cast<const C2DPolygonChartSkeleton*>(&aGraph))
    {
        aSeries.kind = EWorkbookSeries::Lines;
        aSeries.lineColour = polygon->GetOutlineColor();
        return true;
    }
    if (const auto* line = dynamic_cast<const C2DLineChartSkeleton*>(&aGraph))
    {
        const int type = line->GetMarkType();
        // An unconnected curve is planned as markers whatever its mark type. A connected one gets
        // markers only with a non-zero type, so connected with type 0 is a plain line and the
        // marker fields stay untouched.
        aSeries.kind = !line->IsConnected() ? EWorkbookSeries::Markers
                       : type != 0          ? EWorkbookSeries::LinesAndMarkers
                                            : EWorkbookSeries::Lines;
        if (aSeries.kind != EWorkbookSeries::Lines)
        {
            aSeries.marker = MarkerOf(type);
            aSeries.markerFilled = MarkerFilled(type);
            aSeries.markerColour = line->GetMarkDrawColor(nullptr, true);
            const CSize size = line->GetMarkSize();
            aSeries.markerSizePt = MarkerSizePoints(size.cx, size.cy);
        }
        return true;
    }
    aSeries.kind = EWorkbookSeries::Lines;  // function curves and other point curves
    return true;
}

/// An axis's text as the graph shows it: its title and, after a blank, its units.
CString axisText(const CString& aTitle, const CString& aUnits)
{
    if (aUnits.IsEmpty())
        return aTitle;
    // Works on a copy, since TrimRight changes the string. Trimming keeps a single blank between
    // the parts: "Time  " and "s" give "Time s".
    CString title = aTitle;
    return title.TrimRight() + L" " + aUnits;
}

/// An axis with its title, grids, scale, its current range [aMin, aMax] and its step as the
/// major unit (none on a logarithmic scale).
SWorkbookAxis axisOf(const CAxis& aAxis, const CString& aTitle, double aMin, double aMax)
{
    SWorkbookAxis axis;
    axis.title = aTitle;
    axis.mainGrid = aAxis.GetMainGrid();
    axis.mainGridDash = GridDash(aAxis.GetMainGridStyle());
    axis.auxGrid = aAxis.GetAuxGrid();
    axis.auxGridDash = GridDash(aAxis.GetAuxGridStyle());
    // Any scale that is not linear is written as logarithmic, with base 10 in writeAxis.
    axis.log = aAxis.GetScale() != CAxis::Linear;
    // A logarithmic axis cannot start at zero or below. Such a range is dropped, and the
    // spreadsheet then chooses its own.
    if (isSetRange(aMin, aMax) && (!axis.log || aMin > 0.0))
    {
        axis.hasRange = true;
        axis.min = aMin;
        axis.max = aMax;
    }
    if (!axis.log && aAxis.GetStep() > 0.0 && isFinite(aAxis.GetStep()))
        axis.majorUnit = aAxis.GetStep();
    return axis;
}

/// The set's x axis; a column chart's category axis keeps only its title and grids.
SWorkbookAxis xAxisOf(const C2DGraphSet& aSet, bool aCategories)
{
    double min = 0.0;
    double max = 0.0;
    aSet.GetXRange(&min, &max);
    SWorkbookAxis axis = axisOf(*aSet.GetXAxis(), axisText(aSet.GetXTitle(), aSet.GetXUnits()), min, max);
    if (aCategories)
    {
        // The categories of a column chart are positions, not numbers, so a numeric range, a
        // logarithmic scale or a step would not fit them.
        axis.hasRange = axis.log = false;
        axis.majorUnit = 0.0;
    }
    return axis;
}

SWorkbookAxis yAxisOf(const C2DGraphSubSet& aSubSet)
{
    double min = 0.0;
    double max = 0.0;
    aSubSet.GetYRange(&min, &max);
    return axisOf(*aSubSet.GetYAxis(), axisText(aSubSet.GetTitle(), aSubSet.GetUnits()), min, max);
}

/// A chart of one y axis with the set's title and x axis and the label's legend.
SWorkbookChart chartOf(const C2DLabel& aLabel, const C2DGraphSubSet& aSubSet, bool aColumns)
{
    // The label must have a graph set; PlanWorkbook skips labels without one before it gets here.
    const C2DGraphSet& set = *aLabel.GetGraphSet();
    SWorkbookChart     chart;
    chart.columns = aColumns;
    chart.title = set.GetTitle();
    chart.titleFont = set.GetTitleFont();
    chart.titleColour = set.GetTitleColor();
    chart.legend = aLabel.HasLegend();
    chart.x = xAxisOf(set, aColumns);
    chart.y = yAxisOf(aSubSet);
    return chart;
}

/// Plans one label's worksheet and charts into aPlan.
void planLabel(const C2DLabel& aLabel, const std::string& aLetter, SWorkbookPlan& aPlan)
{
    const C2DGraphSet& set = *aLabel.GetGraphSet();
    SWorkbookSheet     sheet;
    sheet.name = CString::FromUtf8(aLetter.empty() ? "Data" : "Data " + aLetter);
    int column = 0;
    int chartNumber = 1;
    for (const bool upper : {true, false})
    {
        for (C2DGraphSubSet* subset : GetAreaSubSets(set, upper))
        {
            // Bars and curves need different chart types, so each subset prepares one chart of
            // each kind, and the loop at the end drops those without series.
            SWorkbookChart scatter = chartOf(aLabel, *subset, false);
            SWorkbookChart columns = chartOf(aLabel, *subset, true);
            std::vector<CString> scatterLeftOut;
            std::vector<CString> columnsLeftOut;
            for (const auto& graph : subset->GetGraphs())
            {
                if (graph->IsHidden())
                    continue;
                // Only curves of points or of a function have values to write.
                if (!dynamic_cast<const C2DPointSkeleton*>(graph.get()) &&
                    !dynamic_cast<const C2DFunction*>(graph.get()))
                    continue;
                // A curve takes two neighbouring columns, and the second must be below the limit
                // too. With a limit of 6, curves at 0, 2 and 4 would fit and one at 6 would be
                // left out.
                if (column + 1 >= WorkbookColumnLimit)
                {
                    aPlan.leftOut.push_back(sheet.name + L": " + graph->GetName());
                    continue;
                }
                SWorkbookColumns data;
                data.column = column;
                data.xHeader = axisText(set.GetXTitle(), set.GetXUnits());
                data.yHeader = graph->GetName();
                data.points = curveRows(*graph, set);
                // The header takes one row, hence the limit less one. A curve that is too long
                // keeps its first points and is still named as left out, because part of it is
                // missing.
                if (data.points.size() > static_cast<std::size_t>(WorkbookRowLimit - 1))
                {
                    data.points.resize(static_cast<std::size_t>(WorkbookRowLimit - 1));
                    aPlan.leftOut.push_back(sheet.name + L": " + graph->GetName());
                }
                SWorkbookSeries series;
                series.column = column;
                // Counted after the cut, so the series refers to no more rows than are written.
                series.rows = static_cast<int>(data.points.size());
                // A curve without points, or one that seriesOf turns down, still gets its columns
                // and headers below, just no series.
                if (series.rows > 0 && seriesOf(*graph, set, series))
                {
                    const bool bars = series.kind == EWorkbookSeries::Columns;
                    SWorkbookChart& chart = bars ? columns : scatter;
                    // A curve over the series limit keeps its data columns and is missing only
                    // from the chart. Its name waits in a list because the chart sheet has no name
                    // yet.
                    if (chart.series.size() < static_cast<std::size_t>(WorkbookChartSeriesLimit))
                        chart.series.push_back(series);
                    else
                        (bars ? columnsLeftOut : scatterLeftOut).push_back(graph->GetName());
                }
                // The data is moved out here, after its last use. The column advances for curves
                // without a series too, which keeps the next curve's data and series on the same
                // column.
                sheet.data.push_back(std::move(data));
                column += 2;
            }
            // The pairs hold pointers so that the loop names and moves the charts themselves, not
            // copies.
            for (auto [chart, leftOut] : {std::pair{&scatter, &scatterLeftOut}, std::pair{&columns, &columnsLeftOut}})
            {
                if (chart->series.empty())
                    continue;
                // The number rises only for charts that are kept and runs on over both areas, so
                // it has no gaps: "Charts A1", "Charts A2", or "Charts 1" when there is no letter.
                chart->sheetName = CString::FromUtf8("Charts " + aLetter) + numberText(chartNumber++);
                for (const CString& name : *leftOut)
                    aPlan.chartLeftOut.push_back(chart->sheetName + L": " + name);
                sheet.charts.push_back(std::move(*chart));
            }
        }
    }
    aPlan.sheets.push_back(std::move(sheet));
}

// --- Writing -------------------------------------------------------------------------------

lxw_color_t colourOf(COLORREF aColour)
{
    // A COLORREF holds red in its lowest byte, while the library wants red highest: red 255, green
    // 128, blue 0 is 0x0080FF here and becomes 0xFF8000.
    const lxw_color_t rgb = static_cast<lxw_color_t>(GetRValue(aColour)) << 16 |
                            static_cast<lxw_color_t>(GetGValue(aColour)) << 8 | GetBValue(aColour);
    // The library reads 0 as "no colour"; black has a value of its own.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

std::uint8_t dashOf(EWorkbookDash aDash)
{
    switch (aDash)
    {
    case EWorkbookDash::Dot: return LXW_CHART_LINE_DASH_ROUND_DOT;
    case EWorkbookDash::Dash: return LXW_CHART_LINE_DASH_DASH;
    case EWorkbookDash::DashDot: return LXW_CHART_LINE_DASH_DASH_DOT;
    case EWorkbookDash::DashDotDot: return LXW_CHART_LINE_DASH_SYSTEM_DASH_DOT_DOT;
    default: return LXW_CHART_LINE_DASH_SOLID;
    }
}

std::uint8_t markerTypeOf(EWorkbookMarker aMarker)
{
    switch (aMarker)
    {
    case EWorkbookMarker::Square: return LXW_CHART_MARKER_SQUARE;
    case EWorkbookMarker::Diamond: return LXW_CHART_MARKER_DIAMOND;
    case EWorkbookMarker::Triangle: return LXW_CHART_MARKER_TRIANGLE;
    case EWorkbookMarker::Star: return LXW_CHART_MARKER_STAR;
    case EWorkbookMarker::Circle: return LXW_CHART_MARKER_CIRCLE;
    default: return LXW_CHART_MARKER_NONE;
    }
}

/// Keeps the UTF-8 texts handed to the library alive until the workbook is closed.
class CTextKeeper
{
public:
    const char* operator()(const CString& aText)
    {
        m_texts.push_back(aText.ToUtf8());
        return m_texts.back().c_str();
    }
    // For font.name in writeChart, which takes a pointer without const; the kept text is not meant
    // to be changed through it.
    char* mutableText(const CString& aText) { return const_cast<char*>((*this)(aText)); }

private:
    // A deque does not move its elements when it grows at the end, so pointers given out earlier
    // stay valid. In a vector, short strings stored inside the string object would change their
    // address.
    std::deque<std::string> m_texts;
};

[[noreturn]] void fail(const std::string& aWhat, lxw_error aError)
{
    throw CWorkbookError(aWhat + ": " + lxw_strerror(aError));
}

/// One grid of an axis (the major or the minor gridlines, through their two setters): shown or
/// not, and when shown, dashed as the graph draws it, in the chart's own colour.
void writeGridlines(lxw_chart_axis* aAxis, bool aVisible, EWorkbookDash aDash,
                    void (*aSetVisible)(lxw_chart_axis*, std::uint8_t),
                    void (*aSetLine)(lxw_chart_axis*, lxw_chart_line*))
{
    // Set in both cases, because a chart shows some gridlines by default and a hidden grid has to
    // be switched off.
    aSetVisible(aAxis, aVisible);
    if (!aVisible)
        return;
    lxw_chart_line line{};
    line.color = LXW_COLOR_UNSET;
    line.dash_type = dashOf(aDash);
    aSetLine(aAxis, &line);
}

void writeAxis(lxw_chart_axis* aAxis, const SWorkbookAxis& aPlan, CTextKeeper& aText)
{
    chart_axis_set_name(aAxis, aText(aPlan.title));
    if (aPlan.hasRange)
    {
        chart_axis_set_min(aAxis, aPlan.min);
        chart_axis_set_max(aAxis, aPlan.max);
        // Puts the other axis at the low end of the range. By default it could cross at zero,
        // which for -5 to 5 is the middle of the plot.
        chart_axis_set_crossing(aAxis, aPlan.min);
    }
    // The major unit is a linear step, so it is left out on a logarithmic axis. A unit of 0 means
    // none was planned and leaves the step to the spreadsheet.
    if (aPlan.log)
        chart_axis_set_log_base(aAxis, 10);
    else if (aPlan.majorUnit > 0.0)
    {
        chart_axis_set_major_unit(aAxis, aPlan.majorUnit);
        // The minor grid halves each step: a major unit of 10 gives lines every 5.
        chart_axis_set_minor_unit(aAxis, aPlan.majorUnit * 0.5);
    }
    writeGridlines(aAxis, aPlan.mainGrid, aPlan.mainGridDash, chart_axis_major_gridlines_set_visible,
                   chart_axis_major_gridlines_set_line);
    writeGridlines(aAxis, aPlan.auxGrid, aPlan.auxGridDash, chart_axis_minor_gridlines_set_visible,
                   chart_axis_minor_gridlines_set_line);
}

void writeSeries(lxw_chart* aChart, const char* aSheet, const SWorkbookSeries& aPlan, CTextKeeper& aText)
{
    // Added without ranges; they are set below by row and column numbers, which saves building
    // formula texts.
    lxw_chart_series* series = chart_add_series(aChart, nullptr, nullptr);
    if (!series)
        throw CWorkbookError("series " + aPlan.name.ToUtf8() + " could not be added");
    // Row 0 holds the headers, so three points stand in rows 1 to 3. planLabel adds only series
    // with at least one row, which keeps last from falling below first.
    const auto first = static_cast<lxw_row_t>(1);
    const auto last = static_cast<lxw_row_t>(aPlan.rows);
    const auto x = static_cast<lxw_col_t>(aPlan.column);
    chart_series_set_categories(series, aSheet, first, x, last, x);
    chart_series_set_values(series, aSheet, first, x + 1, last, x + 1);
    chart_series_set_name(series, aText(aPlan.name));

    lxw_chart_line line{};
    line.color = colourOf(aPlan.lineColour);
    line.width = static_cast<float>(aPlan.lineWidthPt);
    line.dash_type = dashOf(aPlan.dash);
    // The scatter type used here joins its points, so a curve of markers alone has to hide its
    // line.
    if (aPlan.kind == EWorkbookSeries::Markers)
        line.none = LXW_TRUE;
    chart_series_set_line(series, &line);

    if (aPlan.kind == EWorkbookSeries::Columns)
    {
        lxw_chart_fill fill{};
        fill.color = colourOf(aPlan.fillColour);
        chart_series_set_fill(series, &fill);
        // Bars have no markers, so the rest does not concern them.
        return;
    }
    if (aPlan.kind == EWorkbookSeries::Lines || aPlan.marker == EWorkbookMarker::None)
    {
        // The chart type draws markers by default; a plain line has to refuse them explicitly.
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        return;
    }
    chart_series_set_marker_type(series, markerTypeOf(aPlan.marker));
    // MarkerSizePoints keeps to the same bounds; clamping here as well means the cast to eight
    // bits cannot wrap, whatever size the plan holds.
    chart_series_set_marker_size(series, static_cast<std::uint8_t>(std::clamp(aPlan.markerSizePt, 2, 72)));
    lxw_chart_line border{};
    border.color = colourOf(aPlan.markerColour);
    chart_series_set_marker_line(series, &border);
    lxw_chart_fill fill{};
    // A hollow mark keeps its coloured border and gets no fill at all, instead of a white one.
    if (aPlan.markerFilled)
        fill.color = colourOf(aPlan.markerColour);
    else
        fill.none = LXW_TRUE;
    chart_series_set_marker_fill(series, &fill);
}

/// Adds the chart sheet and returns it.
lxw_chartsheet* writeChart(lxw_workbook* aBook, const char* aDataSheet, const SWorkbookChart& aPlan,
                           CTextKeeper& aText)
{
    lxw_chartsheet* sheet = workbook_add_chartsheet(aBook, aText(aPlan.sheetName));
    if (!sheet)
        throw CWorkbookError("chart sheet " + aPlan.sheetName.ToUtf8() + " could not be added");
    // This scatter type has both lines and markers, so writeSeries can make each of its three
    // curve kinds by switching off what a series lacks.
    lxw_chart* chart =
        workbook_add_chart(aBook, aPlan.columns ? LXW_CHART_COLUMN : LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    if (!chart)
        throw CWorkbookError("chart " + aPlan.sheetName.ToUtf8() + " could not be added");
    for (const SWorkbookSeries& series : aPlan.series)
        writeSeries(chart, aDataSheet, series, aText);

    lxw_chart_fill white{};
    white.color = LXW_COLOR_WHITE;
    chart_plotarea_set_fill(chart, &white);
    // With no title it is switched off below, since a chart with a single series would otherwise
    // show that series' name as its title.
    if (!aPlan.title.IsEmpty())
    {
        chart_title_set_name(chart, aText(aPlan.title));
        lxw_chart_font font{};
        CString face;
        // The face name has room for 32 characters, so the loop stops there even if it meets no
        // terminating zero.
        for (int i = 0; i < 32 && aPlan.titleFont.lfFaceName[i]; ++i)
            face += static_cast<wchar_t>(aPlan.titleFont.lfFaceName[i]);
        if (!face.IsEmpty())
            font.name = aText.mutableText(face);
        // The stored height is in points; the spreadsheet takes 1 to 409.
        const int points = std::abs(aPlan.titleFont.lfHeight);
        if (points > 0)
            font.size = std::clamp(points, 1, 409);
        // Chart titles are bold by default and a plain LXW_FALSE reads as "not set", so a light
        // title needs the explicit form. Weight 400 gives a normal title and 700 a bold one.
        font.bold = aPlan.titleFont.lfWeight > 500 ? LXW_TRUE : LXW_EXPLICIT_FALSE;
        font.italic = aPlan.titleFont.lfItalic ? LXW_TRUE : LXW_FALSE;
        font.underline = aPlan.titleFont.lfUnderline ? LXW_TRUE : LXW_FALSE;
        font.color = colourOf(aPlan.titleColour);
        chart_title_set_name_font(chart, &font);
    }
    else
        chart_title_off(chart);
    writeAxis(chart->x_axis, aPlan.x, aText);
    writeAxis(chart->y_axis, aPlan.y, aText);
    if (!aPlan.legend)
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);

    if (const lxw_error error = chartsheet_set_chart(sheet, chart); error != LXW_NO_ERROR)
        fail("chart sheet " + aPlan.sheetName.ToUtf8(), error);
    return sheet;
}

void check(lxw_error aError)
{
    if (aError != LXW_NO_ERROR)
        fail("a data cell", aError);
}

void writeData(lxw_worksheet* aSheet, const SWorkbookColumns& aData, CTextKeeper& aText)
{
    const auto x = static_cast<lxw_col_t>(aData.column);
    // The x values go to column x and the y values to x + 1, the layout that writeSeries refers
    // to.
    check(worksheet_write_string(aSheet, 0, x, aText(aData.xHeader), nullptr));
    check(worksheet_write_string(aSheet, 0, x + 1, aText(aData.yHeader), nullptr));
    lxw_row_t row = 1;
    for (const auto& [px, py] : aData.points)
    {
        // The file format has no value for NaN or infinity: such a cell stays empty.
        if (isFinite(px))
            check(worksheet_write_number(aSheet, row, x, px, nullptr));
        if (isFinite(py))
            check(worksheet_write_number(aSheet, row, x + 1, py, nullptr));
        // The row advances even when a cell was skipped, so x and y stay side by side and the row
        // count of the series still holds.
        ++row;
    }
}

/// Writes the whole workbook to aFile (a private temporary file).
void writeBook(const SWorkbookPlan& aPlan, const std::string& aFile)
{
    lxw_workbook* book = workbook_new(aFile.c_str());
    if (!book)
        throw CWorkbookError("the workbook could not be created");
    // Declared outside the try block so that the texts outlive workbook_close, which still reads
    // strings the library only points to.
    CTextKeeper     text;
    lxw_chartsheet* firstChart = nullptr;
    try
    {
        for (const SWorkbookSheet& sheet : aPlan.sheets)
        {
            // The same name goes to the charts below, whose series refer to this worksheet by it.
            const char*    name = text(sheet.name);
            lxw_worksheet* data = workbook_add_worksheet(book, name);
            if (!data)
                throw CWorkbookError("worksheet " + sheet.name.ToUtf8() + " could not be added");
            for (std::size_t r = 0; r < sheet.table.size(); ++r)
                for (std::size_t c = 0; c < sheet.table[r].size(); ++c)
                {
                    const SWorkbookCell& cell = sheet.table[r][c];
                    const auto row = static_cast<lxw_row_t>(r);
                    const auto column = static_cast<lxw_col_t>(c);
                    // A cell counts as text only when its text is not empty; otherwise its number
                    // is written.
                    check(cell.text.IsEmpty() ? worksheet_write_number(data, row, column, cell.number, nullptr)
                                              : worksheet_write_string(data, row, column, text(cell.text), nullptr));
                }
            for (const SWorkbookColumns& columns : sheet.data)
                writeData(data, columns, text);
            for (const SWorkbookChart& chart : sheet.charts)
            {
                lxw_chartsheet* added = writeChart(book, name, chart, text);
                // Each data sheet is added before its charts, so without a remembered chart the
                // book would open on data. It stays null when no sheet has a chart.
                if (!firstChart)
                    firstChart = added;
            }
        }
        // The workbook opens on its first chart.
        if (firstChart)
            chartsheet_activate(firstChart);
    }
    catch (...)
    {
        // Closing the book is what normally frees it; on an exception that point is not reached,
        // so it is freed here before the error goes on.
        lxw_workbook_free(book);
        throw;
    }
    // Kept outside the try block because workbook_close frees the book even when it fails, and the
    // handler above would free it a second time.
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
        fail("the workbook could not be written", error);
}
} // namespace

std::vector<C2DGraphSubSet*> GetAreaSubSets(const C2DGraphSet& aSet, bool aUpperArea)
{
    std::vector<C2DGraphSubSet*> subsets;
    C2DGraphSubSet* left = aUpperArea ? aSet.GetLeftTopSubSet() : aSet.GetLeftBottomSubSet();
    C2DGraphSubSet* right = aUpperArea ? aSet.GetRightTopSubSet() : aSet.GetRightBottomSubSet();
    // The subsets placed left and right come first, then the rest of the area in the set's order.
    // A subset can hold both places, or turn up again in the full list, so each is added once.
    // With S1, S2 and S3 in the area and S2 at the left, the result is S2, S1, S3.
    for (C2DGraphSubSet* place : {left, right})
        if (place && std::find(subsets.begin(), subsets.end(), place) == subsets.end())
            subsets.push_back(place);
    for (int i = 0; i < aSet.GetSubSetCount(); ++i)
    {
        C2DGraphSubSet* subset = aSet.GetSubSet(i);
        if (subset->IsUpperArea() == aUpperArea && std::find(subsets.begin(), subsets.end(), subset) == subsets.end())
            subsets.push_back(subset);
    }
    return subsets;
}

EWorkbookDash GetExcelLineStyle(const C2DGraphSet& aSet, const CLineStyle* aStyle)
{
    if (!aStyle)
        return EWorkbookDash::Solid;
    // A style is recognised by its address and its position in the set's list, not by its look.
    // Position 0, positions above 3 and styles that are not in the list all become solid.
    for (int i = 0; i < aSet.GetLineStyleCount(); ++i)
    {
        if (aSet.GetLineStyle(i) != aStyle)
            continue;
        switch (i)
        {
        case 1: return EWorkbookDash::Dot;
        case 2: return EWorkbookDash::Dash;
        case 3: return EWorkbookDash::DashDot;
        default: return EWorkbookDash::Solid;
        }
    }
    return EWorkbookDash::Solid;
}

EWorkbookDash GridDash(int aPenStyle)
{
    switch (aPenStyle)
    {
    case PS_DASH: return EWorkbookDash::Dash;
    case PS_DOT: return EWorkbookDash::Dot;
    case PS_DASHDOT: return EWorkbookDash::DashDot;
    case PS_DASHDOTDOT: return EWorkbookDash::DashDotDot;
    default: return EWorkbookDash::Solid;
    }
}

double LineWeightPoints(int aWidthHimetric)
{
    // Reduces the width to three steps: below 0.3 mm gives 0.75 points, below 0.6 mm 1.5, and
    // anything wider 2.25. A width of 50, half a millimetre, gives 1.5.
    if (aWidthHimetric < 30)
        return 0.75;
    return aWidthHimetric < 60 ? 1.5 : 2.25;
}

EWorkbookMarker MarkerOf(int aMarkType)
{
    // Types 3 to 8 come in pairs that share a shape, and MarkerFilled tells the two apart: 5 is a
    // filled triangle and 6 a hollow one. Types 1 and 2 and unknown ones become squares.
    switch (aMarkType)
    {
    case 0: return EWorkbookMarker::None;
    case 3:
    case 4: return EWorkbookMarker::Circle;
    case 5:
    case 6: return EWorkbookMarker::Triangle;
    case 7:
    case 8: return EWorkbookMarker::Diamond;
    case 9: return EWorkbookMarker::Star;
    default: return EWorkbookMarker::Square;
    }
}

bool MarkerFilled(int aMarkType)
{
    return !(aMarkType == 2 || aMarkType == 4 || aMarkType == 6 || aMarkType == 8 || aMarkType == 9);
}

int MarkerSizePoints(int aWidthHimetric, int aHeightHimetric)
{
    // 2540 hundredths of a millimetre make 72 points.
    const double mean = (static_cast<double>(aWidthHimetric) + aHeightHimetric) / 2.0;
    // The spreadsheet has one size for both directions, hence the mean: 300 × 200 gives 250, which
    // is 7.09 points and rounds to 7. A size of zero ends at the lower bound of 2.
    const double points = std::round(mean * 72.0 / 2540.0);
    return static_cast<int>(std::clamp(points, 2.0, 72.0));
}

SWorkbookPlan PlanWorkbook(const std::vector<const C2DLabel*>& aLabels)
{
    SWorkbookPlan plan;
    for (std::size_t i = 0; i < aLabels.size(); ++i)
        if (aLabels[i]->GetGraphSet())
            planLabel(*aLabels[i], aLabels.size() == 1 ? std::string() : lettersOf(static_cast<int>(i)), plan);
    return plan;
}

void WriteWorkbook(const SWorkbookPlan& aPlan, const std::filesystem::path& aPath)
{
    std::string temporary = (std::filesystem::temp_directory_path() / "kalorix-xlsx-XXXXXX").string();
    // mkstemp creates the file and writes the final name over the X characters, so it needs the
    // string's own buffer. The descriptor is closed at once, as the library opens the file by its
    // path.
    const int   fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw CWorkbookError("no temporary file: " + std::string(std::strerror(errno)));
    ::close(fd);
    // Deletes the temporary file on every way out of the function, exceptions included. It refers
    // to the string above, which is declared earlier and therefore destroyed later.
    struct Remove
    {
        const std::string& path;
        ~Remove() { ::unlink(path.c_str()); }
    } removeTemporary{temporary};

    writeBook(aPlan, temporary);
    try
    {
        // Reached only after the whole book has been written, so a failure while building it
        // leaves an existing target untouched.
        WriteFileReplacing(aPath, ReadFileBytes(temporary));
    }
    catch (const CFileException& e)
    {
        // Passed on as the one type that OnExportExcel catches, so a file error also ends in its
        // prompt.
        throw CWorkbookError(e.what());
    }
}

void SetWorkbookOpener(WorkbookOpener aOpener)
{
    g_opener = std::move(aOpener);
}

void C2DLabel::OnExportExcel()
{
    std::vector<const C2DLabel*> labels;
    // With a manager all of its 2D labels are exported, not just this one, in the manager's order,
    // which also decides their letters. The class test makes the cast below valid.
    if (CLabelManager* manager = GetManager())
    {
        for (int i = 0; i < manager->GetLabelCount(); ++i)
            if (CLabel* label = manager->GetLabel(i); label->IsKindOf(C2DLabel::GetThisClass()))
                labels.push_back(static_cast<const C2DLabel*>(label));
    }
    else
        labels.push_back(this);

    SFileRequest request;
    request.filters = FiltersFromText(LoadCatalogueText(ID_WORKBOOK_FILTER));
    const std::optional<std::filesystem::path> picked = PickSaveFileFor(FileDialogKind::Reports, request, {});
    // Cancelling the dialog ends here, before anything is planned or written.
    if (!picked)
        return;
    const std::filesystem::path& path = *picked;

    const SWorkbookPlan plan = PlanWorkbook(labels);
    try
    {
        WriteWorkbook(plan, path);
    }
    catch (const CWorkbookError& e)
    {
        Prompts().Prompt(ID_WORKBOOK_FAILED, PromptButtons::Ok, PromptIcon::Warning,
                         {CString::FromUtf8(path.string()), CString::FromUtf8(e.what())});
        return;
    }
    // Two messages, because the losses differ: the first list names curves with values missing
    // from the sheets, the second those whose values are written but which are not in a chart.
    for (const auto& [id, leftOut] : {std::pair{ID_WORKBOOK_LEFT_OUT, &plan.leftOut},
                                       std::pair{ID_WORKBOOK_CHART_LEFT_OUT, &plan.chartLeftOut}})
    {
        if (leftOut->empty())
            continue;
        CString names;
        // Of 23 names the message lists 20 and then an ellipsis.
        for (std::size_t i = 0; i < leftOut->size() && i < MaxNamesShown; ++i)
            names += (*leftOut)[i] + L"\n";
        if (leftOut->size() > MaxNamesShown)
            names += L"…\n";
        Prompts().Prompt(id, PromptButtons::Ok, PromptIcon::Warning, {names});
    }
    // The file is written either way; the user learns where when nothing shows it.
    if (g_opener && !g_opener(path))
        Prompts().Prompt(ID_WORKBOOK_NOT_OPENED, PromptButtons::Ok, PromptIcon::Information,
                         {CString::FromUtf8(path.string())});
}
