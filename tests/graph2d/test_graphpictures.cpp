// Graphs as pictures under a display: every chart kind with its axes, every mark and line
// style, every fill pattern, drawn through the picture backend. The pictures are written
// beside the suite for looking at; a few pixels are checked here.
#include "graph2d/columnchart.h"
#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "graph2d/polygonchart.h"
#include "ui/draw/recorddevice.h"
#include "ui/draw/wxdraw.h"
#include "tests/support/wxtestsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace fs = std::filesystem;

namespace
{
COLORREF PixelAt(const wxImage& aImage, int x, int y)
{
    return RGB(aImage.GetRed(x, y), aImage.GetGreen(x, y), aImage.GetBlue(x, y));
}

/// The pixel of a logical point of the label page on a picture of aImage's size.
CPoint PixelOf(const wxImage& aImage, CPoint aPoint)
{
    SDeviceCaps caps = CRecordingDevice::defaultCaps();
    caps.widthPx = aImage.GetWidth();
    caps.heightPx = aImage.GetHeight();
    CRecordingDevice device(caps);
    CDC              dc(device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(caps.widthPx, caps.heightPx);
    dc.LPtoDP(&aPoint);
    return aPoint;
}

fs::path Output(const char* aName)
{
    return fs::path(KALORIX_GRAPH_OUTPUT) / aName;
}

CObArray* Points(std::initializer_list<std::pair<double, double>> aPoints)
{
    auto* points = new CObArray;
    for (auto [x, y] : aPoints)
        points->Add(new C2DPoint(x, y));
    return points;
}

/// The label page on the whole picture.
void Page(CDC& dc)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.FillSolidRect(CRect(0, 0, 2000, -2000), RGB(255, 255, 255));
}

void Text(CDC& dc, int x, int y, const CString& aText, int aHeight = -40, unsigned aAlign = TA_LEFT | TA_TOP)
{
    LOGFONT lf{};
    lf.lfHeight = aHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(lf, u"Arial");
    CFont font;
    font.CreateFontIndirect(lf);
    CFont*         old = dc.SelectObject(&font);
    const unsigned oldAlign = dc.SetTextAlign(aAlign);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x, y, aText);
    dc.SetTextAlign(oldAlign);
    dc.SelectObject(old);
}

/// Draws the set's axes and curves into the plot rectangles of the upper and lower areas.
void DrawGraph(CDC& dc, C2DGraphSet& set, const CRect& upper, const CRect& lower)
{
    CAxis& x = *set.GetXAxis();
    x.SetDeviceRange(upper.left, upper.right);
    x.DrawHorizontal(&dc, upper.top, upper.bottom, lower.bottom, lower.top, 0, 0, false);
    for (int s = 0; s < set.GetSubSetCount(); ++s)
    {
        C2DGraphSubSet* subset = set.GetSubSet(s);
        const CRect&    area = subset->IsUpperArea() ? upper : lower;
        const bool      right = subset == set.GetRightTopSubSet() || subset == set.GetRightBottomSubSet();
        CAxis&          y = *subset->GetYAxis();
        y.SetDeviceRange(area.bottom, area.top);
        y.DrawVertical(&dc, area.left, right ? area.right : area.left, area.right, 0, 0, right ? 1 : 0);
        for (const auto& graph : subset->GetGraphs())
        {
            graph->BeginDraw(&dc);
            graph->Draw(&dc, area.left, area.top, area.right, area.bottom);
            graph->EndDraw(&dc);
        }
    }
}
} // namespace

TEST(GraphPictures, EveryChartKind)
{
    C2DGraphSet set;
    set.SetXRange(0, 10);
    set.SetXGrid(true);
    set.GetXAxis()->SetMainGridColor(RGB(200, 200, 200));
    set.GetXAxis()->SetAuxGridColor(RGB(225, 225, 225));
    set.AddXCheckPoint(7.5);
    set.GetXAxis()->SetCheckPointColor(RGB(200, 0, 0));

    auto* upper = new C2DGraphSubSet;
    auto* lower = new C2DGraphSubSet;
    auto* right = new C2DGraphSubSet;
    set.SetLeftTopSubSet(upper);
    set.SetLeftBottomSubSet(lower);
    set.SetRightBottomSubSet(right);
    upper->SetYRange(0, 900);
    upper->SetMainGrid(true);
    upper->GetYAxis()->SetMainGridColor(RGB(200, 200, 200));
    lower->SetYRange(0, 100);
    right->SetYRange(1, 1000);
    right->GetYAxis()->SetScale(CAxis::Log10);

    // Upper area: three column series, one paired into the second's slot, and two line charts.
    const COLORREF columnColours[] = {RGB(255, 200, 120), RGB(120, 200, 255), RGB(160, 230, 160)};
    C2DGraph*      columns[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        _2D_GRAPH_DATA data;
        data.column = true;
        data.colour = columnColours[i];
        data.outlineColour = RGB(60, 60, 60);
        data.brush = GetGraphBrush(i == 0 ? 0 : 9 + i);
        data.points = Points({{1, 200.0 + 80 * i}, {3, 450.0 - 60 * i}, {5, 300.0 + 50 * i}, {8, 700.0 - 100 * i}});
        columns[i] = upper->AddGraph(data);
    }
    _2D_GRAPH_DATA paired;
    paired.column = true;
    paired.colour = RGB(40, 90, 200);
    paired.outlineColour = RGB(40, 90, 200);
    paired.brush = GetGraphBrush(4);
    paired.pairedSeries = columns[1]->GetSerialId();
    paired.points = Points({{1, 120}, {3, 200}, {5, 150}, {8, 250}});
    upper->AddGraph(paired);

    _2D_GRAPH_DATA cooling;
    cooling.colour = RGB(200, 0, 0);
    cooling.width = 40;
    cooling.markType = CMark::FilledCircle;
    cooling.markColour = RGB(200, 0, 0);
    auto* points = new CObArray;
    for (int i = 0; i <= 40; ++i)
        points->Add(new C2DPoint(i * 0.25, 850 * std::exp(-i * 0.06) + 20));
    cooling.points = points;
    upper->AddGraph(cooling);
    _2D_GRAPH_DATA dashed;
    dashed.colour = RGB(0, 0, 180);
    dashed.lineStyle = set.GetLineStyle(2);
    dashed.markType = CMark::HollowDiamond;
    dashed.markColour = RGB(0, 0, 180);
    dashed.markWidth = dashed.markHeight = 220;
    dashed.points = Points({{0, 100}, {2, 600}, {4, 550}, {6, 800}, {9, 400}, {12, 1200}});
    upper->AddGraph(dashed);

    // Lower area: a polygon clipped to the plot, a red polygon drawn whole, on a log axis a
    // dotted line.
    _2D_GRAPH_DATA polygon;
    polygon.polygon = true;
    polygon.colour = RGB(255, 255, 180);
    polygon.outlineColour = RGB(0, 120, 0);
    polygon.brush = GetGraphBrush(7);
    polygon.width = 30;
    polygon.points = Points({{-1, 20}, {4, 130}, {6, 60}, {3, 10}});
    lower->AddGraph(polygon);
    _2D_GRAPH_DATA red = polygon;
    red.red = true;
    red.colour = RGB(255, 210, 210);
    red.outlineColour = RGB(180, 0, 0);
    red.brush = GetGraphBrush(5);
    red.lineStyle = set.GetLineStyle(3);
    red.points = Points({{6.5, 15}, {9.5, 40}, {8, 90}, {7, 70}});
    lower->AddGraph(red);
    _2D_GRAPH_DATA logLine;
    logLine.colour = RGB(120, 0, 160);
    logLine.lineStyle = set.GetLineStyle(1);
    logLine.markType = CMark::Asterisk;
    logLine.markColour = RGB(120, 0, 160);
    logLine.points = Points({{0.5, 2}, {3, 20}, {6, 150}, {9.5, 900}});
    right->AddGraph(logLine);

    CImageCanvas canvas(900, 700);
    CDC&         dc = canvas.DC();
    Page(dc);
    Text(dc, 1000, -40, L"Čárový, sloupcový a polygonový graf", -60, TA_CENTER | TA_TOP);
    const CRect upperPlot(220, -160, 1780, -1000), lowerPlot(220, -1120, 1780, -1800);
    DrawGraph(dc, set, upperPlot, lowerPlot);
    const wxImage image = canvas.Finish();
    ASSERT_TRUE(SavePicture(image, Output("graph2d-charts.png"), EPictureType::Png));
    SaveScreenshot(image, "graph2d-charts");

    // The first series' bar at x = 1 (clear pattern: the curve's colour) inside the plot.
    CAxis& x = *set.GetXAxis();
    CAxis& y = *upper->GetYAxis();
    x.SetDeviceRange(upperPlot.left, upperPlot.right);
    y.SetDeviceRange(upperPlot.bottom, upperPlot.top);
    const CPoint bar = PixelOf(image, CPoint(x.ValueToDevice(1.0 - 0.4 + 0.1), y.ValueToDevice(100)));
    EXPECT_EQ(PixelAt(image, bar.x, bar.y), columnColours[0]);
}

TEST(GraphPictures, MarksAndLineStyles)
{
    CImageCanvas canvas(900, 520);
    CDC&         dc = canvas.DC();
    Page(dc);
    Text(dc, 1000, -40, L"Značky a styly čar", -70, TA_CENTER | TA_TOP);
    const wchar_t* names[] = {L"0 žádná", L"1 plný čtverec", L"2 čtverec", L"3 plný kruh", L"4 kruh",
                              L"5 plný trojúhelník", L"6 trojúhelník", L"7 plný kosočtverec", L"8 kosočtverec",
                              L"9 hvězdička", L"35 obrázek"};
    const int      types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 35};
    for (int i = 0; i < 11; ++i)
    {
        const int x = 100 + (i % 6) * 320;
        const int y = -300 - (i / 6) * 420;
        CMark     mark(types[i], RGB(0, 90, 200), 400, 400);
        mark.Draw(&dc, x + 120, y);
        Text(dc, x + 120, y - 110, names[i], -34, TA_CENTER | TA_TOP);
    }

    C2DGraphSet set;
    for (int s = 0; s < 4; ++s)
    {
        C2DLineChart chart;
        chart.SetColor(RGB(0, 0, 0));
        chart.SetWidth(s == 0 ? 50 : 0);
        chart.SetLineStyle(set.GetLineStyle(s));
        chart.SetMarkType(CMark::FilledSquare);
        chart.SetMarkColor(RGB(200, 0, 0));
        const int y = -1250 - s * 180;
        chart.DrawLegendSample(&dc, 200, y + 60, 1300, y - 60);
        Text(dc, 1380, y + 25, s == 0 ? CString(L"plná") : set.GetLineStyle(s)->GetName(), -40);
    }
    const wxImage image = canvas.Finish();
    ASSERT_TRUE(SavePicture(image, Output("graph2d-marks.png"), EPictureType::Png));
    SaveScreenshot(image, "graph2d-marks");

    // The centre of the filled square (type 1) is its colour; the hollow square's is white.
    const CPoint filled = PixelOf(image, CPoint(100 + 320 + 120, -300));
    const CPoint hollow = PixelOf(image, CPoint(100 + 2 * 320 + 120, -300));
    EXPECT_EQ(PixelAt(image, filled.x, filled.y), RGB(0, 90, 200));
    EXPECT_EQ(PixelAt(image, hollow.x, hollow.y), RGB(255, 255, 255));
}

TEST(GraphPictures, FillPatterns)
{
    CImageCanvas canvas(880, 560);
    CDC&         dc = canvas.DC();
    Page(dc);
    Text(dc, 1000, -40, L"Výplně", -70, TA_CENTER | TA_TOP);
    C2DPolygonChart chart;
    chart.SetColor(RGB(255, 240, 200));
    chart.SetOutlineColor(RGB(0, 70, 160));
    chart.SetWidth(20);
    for (int i = 0; i < GetGraphBrushCount(); ++i)
    {
        const int x = 80 + (i % 6) * 320;
        const int y = -220 - (i / 6) * 440;
        chart.SetBrush(GetGraphBrush(i));
        chart.DrawLegendSample(&dc, x, y, x + 260, y - 300);
        Text(dc, x + 130, y - 320, CString(std::to_wstring(i)), -40, TA_CENTER | TA_TOP);
    }
    const wxImage image = canvas.Finish();
    ASSERT_TRUE(SavePicture(image, Output("graph2d-patterns.png"), EPictureType::Png));
    SaveScreenshot(image, "graph2d-patterns");

    // Pattern 0 paints the curve's colour, pattern 1 the outline colour.
    const CPoint clear = PixelOf(image, CPoint(80 + 130, -220 - 150));
    const CPoint set = PixelOf(image, CPoint(80 + 320 + 130, -220 - 150));
    EXPECT_EQ(PixelAt(image, clear.x, clear.y), RGB(255, 240, 200));
    EXPECT_EQ(PixelAt(image, set.x, set.y), RGB(0, 70, 160));
}
