// Axes drawn on the recording backend: steps and ticks by the label slots, labels that never
// overlap, decade pieces, degenerate axes, check points; dashed segments through a real DC.
#include "graph2d/axis.h"
#include "graph2d/linestyle.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>

namespace
{
using Kind = SDrawRecord::Kind;

/// A label page of 2000 × −2000 logical units on 1000 × 800 pixels; a y axis at x = 400.
struct AxisFixture : ::testing::Test
{
    CRecordingDevice device;
    CDC              dc{device};
    CAxis            axis;
    int              slot = 0;  ///< label height of the DC's font, logical units

    AxisFixture()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(1000, 800);
        slot = std::abs(dc.GetTextExtent(CString(L"A")).cy);
    }

    /// Draws [aMin, aMax] as a y axis over aSlots and a half label slots.
    bool DrawY(double aMin, double aMax, double aSlots)
    {
        axis.SetRange(aMin, aMax);
        axis.SetDeviceRange(-1600, -1600 + static_cast<int>(aSlots * slot));
        return axis.DrawVertical(&dc, 400, 400, 1600, 0, 0, 0);
    }

    /// The label texts drawn, with how often each.
    std::map<std::wstring, int> Labels() const
    {
        std::map<std::wstring, int> labels;
        for (const SDrawRecord* text : device.Records(Kind::Text))
            ++labels[text->text];
        return labels;
    }

    /// Strokes that are short and horizontal: the ticks of a y axis.
    int Ticks() const
    {
        int n = 0;
        for (const SDrawRecord* s : device.Records(Kind::Stroke))
            n += s->points.size() == 2 && s->points[0].y == s->points[1].y && std::fabs(s->points[1].x - s->points[0].x) < 20;
        return n;
    }
};
} // namespace

TEST_F(AxisFixture, TwelveLabelSlotsOverAHundred)
{
    ASSERT_GT(slot, 0);
    ASSERT_TRUE(DrawY(0, 100, 12.5));
    EXPECT_EQ(axis.GetStep(), 16.0);
    EXPECT_EQ(Ticks(), 8);  // 0, 16, … 96 and 100
    // 96 lies less than a slot before the end label and stays unlabelled.
    const std::map<std::wstring, int> expected = {{L"0.00", 1}, {L"16.00", 1}, {L"32.00", 1}, {L"48.00", 1},
                                                  {L"64.00", 1}, {L"80.00", 1}, {L"100.0", 1}};
    EXPECT_EQ(Labels(), expected);
}

TEST_F(AxisFixture, FiveLabelSlots)
{
    ASSERT_TRUE(DrawY(0, 100, 5.5));
    EXPECT_EQ(axis.GetStep(), 20.0);
    EXPECT_EQ(Ticks(), 6);
}

TEST_F(AxisFixture, MoreThanThirtySixStepsLeaveTheEnds)
{
    axis.SetStep(1);
    ASSERT_TRUE(DrawY(0, 100, 12.5));
    EXPECT_EQ(axis.GetStep(), 0.0);
    EXPECT_EQ(Ticks(), 2);
    EXPECT_EQ(Labels().size(), 2u);
}

TEST_F(AxisFixture, LabelAtStartOff)
{
    axis.SetStartLabel(false);
    ASSERT_TRUE(DrawY(0, 100, 5.5));
    EXPECT_EQ(Ticks(), 6);
    EXPECT_EQ(Labels().count(L"0.00"), 0u);
    EXPECT_EQ(Labels().count(L"20.00"), 1u);
}

TEST_F(AxisFixture, EqualEndsDrawOneTickAndLabelInTheMiddle)
{
    ASSERT_TRUE(DrawY(7, 7, 10));
    EXPECT_EQ(Ticks(), 1);
    EXPECT_EQ(Labels(), (std::map<std::wstring, int>{{L"7.00", 1}}));
}

TEST_F(AxisFixture, DegenerateAxesDrawNothing)
{
    axis.SetScale(CAxis::Log10);
    EXPECT_FALSE(DrawY(0, 100, 10));
    EXPECT_TRUE(device.m_records.empty());
    EXPECT_EQ(axis.ValueToDevice(10), (-1600 + -1600 + 10 * slot) / 2);
    // An inset larger than the axis leaves nothing to draw.
    axis.SetScale(CAxis::Linear);
    axis.SetRange(0, 1);
    axis.SetDeviceRange(0, 100);
    EXPECT_FALSE(axis.DrawVertical(&dc, 0, 0, 100, 60, 60, 0));
}

TEST_F(AxisFixture, NumberTextsWithoutValuesBetweenTheEnds)
{
    // No text value inside the range: the label slot is 0, and the axis draws its ends.
    axis.SetNumberTexts({{500, L"daleko"}});
    axis.SetNumberTextsOn(true);
    axis.SetStep(1000);
    ASSERT_TRUE(DrawY(0, 100, 10));
    EXPECT_EQ(Ticks(), 2);
}

TEST_F(AxisFixture, DecadesAreLabelledOnce)
{
    axis.SetScale(CAxis::Log10);
    axis.SetRange(1, 1000);
    axis.SetDeviceRange(400, 1600);
    ASSERT_TRUE(axis.DrawHorizontal(&dc, -400, -1400, -1400, -1600, 0, 0, false));
    const auto labels = Labels();
    EXPECT_EQ(labels.at(L"10.00"), 1);
    EXPECT_EQ(labels.at(L"100.0"), 1);
    EXPECT_EQ(labels.at(L"1.00"), 1);
    EXPECT_EQ(labels.at(L"1000.0"), 1);
}

TEST_F(AxisFixture, GridsAndCheckPoints)
{
    axis.SetGrid(true);
    axis.SetMainGridColor(RGB(0, 0, 255));
    axis.AddCheckPoint(50);
    axis.AddCheckPoint(500);  // outside: not drawn
    axis.SetCheckPointColor(RGB(255, 0, 0));
    ASSERT_TRUE(DrawY(-20, 100, 5.5));
    int zeroLines = 0, gridLines = 0, checkDashes = 0;
    for (const SDrawRecord* s : device.Records(Kind::Stroke))
    {
        const double length = std::fabs(s->points.back().x - s->points.front().x);
        if (s->stroke.colour == RGB(0, 0, 255) && length > 500)
            ++gridLines;
        else if (s->stroke.colour == RGB(0, 0, 0) && length > 500)
            ++zeroLines;
        else if (s->stroke.colour == RGB(255, 0, 0))
            ++checkDashes;
    }
    EXPECT_EQ(zeroLines, 1);  // the grid line at 0 is the solid axis pen
    // At -20, 40 and 100; 80, too close to the end label, leaves the grid to the end's line.
    // The minor ones are dotted black.
    EXPECT_EQ(gridLines, 3);
    EXPECT_GT(checkDashes, 10);  // a dotted line across the plot

    CPoint  point;
    double  distance = 0;
    CString text;
    const int y50 = axis.ValueToDevice(50);
    EXPECT_EQ(axis.GetNearestCheckPoint(false, &dc, 1000, y50 + 4, &point, &distance, &text), 50.0);
    EXPECT_EQ(point, CPoint(1000, y50));
    EXPECT_EQ(text, L"50.00");
    EXPECT_LT(distance, 200.0);
    CAxis none;
    EXPECT_EQ(none.GetNearestCheckPoint(false, &dc, 0, 0, &point, &distance, &text), DBL_MAX);
}

TEST_F(AxisFixture, LabelWidthEstimate)
{
    // [0, 100] with the default table: exponents −1 to 2; the widest text is "-111.1" or
    // "-11.11", six characters.
    axis.SetRange(0, 100);
    TEXTMETRIC metrics;
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    EXPECT_EQ(axis.GetLabelWidth(&dc), 6 * metrics.tmAveCharWidth);
    axis.SetNumberTexts({{25, L"dvacet pět"}, {50, L"x"}});
    axis.SetNumberTextsOn(true);
    axis.SetStep(25);
    EXPECT_EQ(axis.GetLabelWidth(&dc), std::abs(dc.GetTextExtent(CString(L"dvacet pět")).cx));
    EXPECT_EQ(axis.GetLabelHeight(&dc), slot);
    EXPECT_EQ(axis.GetTextHeight(&dc, L"a\nb\n"), 2 * slot);
}

TEST(LineStyleOnADevice, DashedTenMillimetres)
{
    CRecordingDevice device;
    CDC              dc(device);
    dc.SetMapMode(MM_HIMETRIC);
    CLineStyle dashed;
    dashed.SetPredefined(2);
    dashed.DrawLine(&dc, 0, 0, 1000, 0);
    const auto strokes = device.Records(Kind::Stroke);
    ASSERT_EQ(strokes.size(), 2u);
    // 7 mm drawn, the last half millimetre after the gap (within a pixel of 0.26 mm).
    EXPECT_NEAR(strokes[0]->points[1].x - strokes[0]->points[0].x, 700 * 96 / 2540.0, 1.0);
    EXPECT_NEAR(strokes[1]->points[1].x - strokes[1]->points[0].x, 50 * 96 / 2540.0, 1.5);
    EXPECT_EQ(dashed.GetCurrentPart(), 0);
}

namespace
{
struct SBox
{
    double left, top, right, bottom;
};

/// One axis drawn on its own recording device: a label page of 2000 × −2000 logical units on
/// 1000 × 800 pixels, the axis font aFontHeight logical units high (0: the device's own), the
/// major grid in blue.
struct SDrawnAxis
{
    CRecordingDevice device;
    CDC              dc{device};
    CFont            font;
    CAxis            axis;
    int              labelHeight = 0;  ///< logical units, with number texts

    /// aNumberTexts: the axis is labelled by these texts, fitted to its length as a graph's
    /// layout fits them.
    SDrawnAxis(double aMin, double aMax, int aScale, bool aHorizontal, int aLength, int aFontHeight = 0,
               double aFixedStep = 0.0, const std::vector<AXIS_NUMBER_TEXT>* aNumberTexts = nullptr)
    {
        if (aFixedStep > 0.0)
            axis.SetStep(aFixedStep);
        if (aNumberTexts)
        {
            axis.SetNumberTexts(*aNumberTexts);
            axis.SetNumberTextsOn(true);
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(1000, 800);
        if (aFontHeight > 0)
        {
            LOGFONT logFont{};
            logFont.lfHeight = aFontHeight;
            font.CreateFontIndirect(logFont);
            dc.SelectObject(&font);
        }
        axis.SetRange(aMin, aMax);
        axis.SetScale(aScale);
        axis.SetGrid(true);
        axis.SetMainGridColor(RGB(0, 0, 255));
        const int from = aHorizontal ? -1500 : -1800;
        axis.SetDeviceRange(from, from + aLength);
        if (aNumberTexts)
        {
            axis.FitNumberTexts(&dc, aLength);
            labelHeight = axis.GetLabelHeight(&dc);
        }
        if (aHorizontal)
            axis.DrawHorizontal(&dc, 1900, -1800, -1900, -1950, 0, 0, false);
        else
            axis.DrawVertical(&dc, -1500, -1500, 1900, 0, 0, 0);
    }

    /// Device boxes of the labels, from the recording device's fixed metrics.
    std::vector<std::pair<std::wstring, SBox>> LabelBoxes() const
    {
        std::vector<std::pair<std::wstring, SBox>> boxes;
        for (const SDrawRecord* text : device.Records(Kind::Text))
        {
            const double width = 0.6 * text->font.emPx * static_cast<double>(text->text.size());
            boxes.push_back({text->text, {text->origin.x, text->origin.y, text->origin.x + width,
                                          text->origin.y + 1.25 * text->font.emPx}});
        }
        return boxes;
    }

    /// Device positions along the axis of the major grid lines and of the label centres, in
    /// ascending order.
    std::vector<double> GridLines(bool aHorizontal) const
    {
        std::vector<double> lines;
        for (const SDrawRecord* s : device.Records(Kind::Stroke))
            if (s->stroke.colour == RGB(0, 0, 255))
                lines.push_back(aHorizontal ? s->points[0].x : s->points[0].y);
        // The x axis draws each line in its two spans.
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        return lines;
    }
    std::vector<double> LabelCentres(bool aHorizontal) const
    {
        std::vector<double> centres;
        for (const auto& [text, box] : LabelBoxes())
            centres.push_back(aHorizontal ? (box.left + box.right) / 2 : (box.top + box.bottom) / 2);
        std::sort(centres.begin(), centres.end());
        return centres;
    }
};

std::string Narrow(const std::wstring& aText)
{
    return std::string(aText.begin(), aText.end());
}
} // namespace

TEST(AxisLabels, NoTwoLabelsIntersect)
{
    const struct
    {
        double min, max;
        int    scale;
    } ranges[] = {
        {448.5, 640.0, CAxis::Linear},   {0.0, 9886.0, CAxis::Linear},  {-3.7, 112.4, CAxis::Linear},
        {0.05, 0.97, CAxis::Linear},     {12345, 98765, CAxis::Linear}, {1e6, 2.5e7, CAxis::Linear},
        {-640.0, -448.5, CAxis::Linear}, {0.1, 1e5, CAxis::Log10},      {0.3, 5000, CAxis::Log10},
        {0.9, 7e4, CAxis::Log10},        {1.5, 400.0, CAxis::LogE},
    };
    for (const auto& range : ranges)
        for (int length : {180, 450, 1000, 1400, 1900})
            for (int font : {0, 30, 70})
                for (bool horizontal : {false, true})
                {
                    SDrawnAxis drawn(range.min, range.max, range.scale, horizontal, length, font);
                    const auto boxes = drawn.LabelBoxes();
                    EXPECT_GE(boxes.size(), 1u);
                    for (std::size_t i = 0; i < boxes.size(); ++i)
                        for (std::size_t j = i + 1; j < boxes.size(); ++j)
                        {
                            const SBox &a = boxes[i].second, &b = boxes[j].second;
                            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                            EXPECT_FALSE(overlap) << "[" << range.min << ", " << range.max << "] scale " << range.scale
                                                  << (horizontal ? " x" : " y") << " length " << length << " font "
                                                  << font << ": " << Narrow(boxes[i].first) << " and "
                                                  << Narrow(boxes[j].first);
                        }
                }
}

TEST(AxisLabels, LabelsOneAboveTheOtherKeepApart)
{
    // The medium's coefficients up to 9886: its end label and 9600 below it must not meet.
    for (int length = 300; length <= 1900; length += 50)
        for (int font : {0, 30, 45})
        {
            SCOPED_TRACE(testing::Message() << "length " << length << ", font " << font);
            SDrawnAxis drawn(345.0, 9886.0, CAxis::Linear, false, length, font);
            auto       boxes = drawn.LabelBoxes();
            std::sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.second.top < b.second.top; });
            for (std::size_t i = 1; i < boxes.size(); ++i)
            {
                const double em = (boxes[i].second.bottom - boxes[i].second.top) / 1.25;
                EXPECT_GE(boxes[i].second.top - boxes[i - 1].second.bottom, em / 5)
                    << Narrow(boxes[i - 1].first) << " over " << Narrow(boxes[i].first);
            }
        }
}

TEST(AxisLabels, AFixedStepTooFineForItsAxisLabelsTicksAtARegularStride)
{
    // The hardness of the all-curves window: 0 to 850 HV by 50 on short y axes; the labels
    // between the ends step evenly (800, 700, 600 …, never 800, 700, 650, 550).
    for (int length = 200; length <= 1200; length += 25)
        for (int font : {0, 30, 45})
        {
            SCOPED_TRACE(testing::Message() << "length " << length << ", font " << font);
            SDrawnAxis          drawn(0.0, 850.0, CAxis::Linear, false, length, font, 50.0);
            std::vector<double> values;
            for (const auto& [text, box] : drawn.LabelBoxes())
                values.push_back(std::stod(Narrow(text)));
            std::sort(values.begin(), values.end());
            ASSERT_GE(values.size(), 3u);
            if (values.back() == 850.0)
                values.pop_back();
            std::set<double> steps;
            for (std::size_t i = 1; i < values.size(); ++i)
                steps.insert(values[i] - values[i - 1]);
            EXPECT_EQ(steps.size(), 1u) << "uneven label steps";
            EXPECT_EQ(std::fmod(*steps.begin(), 50.0), 0.0);
        }
}

TEST(AxisLabels, GridLinesOnlyWhereTheLabelsAre)
{
    // The regular ticks next to an end label (480 beside 448.5, 600 beside 640, 9600 beside
    // 9886) stay bare and draw no grid line of their own beside the end's.
    const struct
    {
        double min, max;
        int    scale;
        bool   horizontal;
        int    length;
    } cases[] = {
        {448.5, 640.0, CAxis::Linear, false, 200}, {448.5, 640.0, CAxis::Linear, true, 1900},
        {114.0, 9886.0, CAxis::Linear, true, 1900}, {114.0, 9886.0, CAxis::Linear, false, 1000},
        {0.1, 1e5, CAxis::Log10, true, 3000},      {0.9, 7e4, CAxis::Log10, true, 3000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] " << (c.horizontal ? "x" : "y"));
        SDrawnAxis          drawn(c.min, c.max, c.scale, c.horizontal, c.length);
        const std::vector<double> lines = drawn.GridLines(c.horizontal), centres = drawn.LabelCentres(c.horizontal);
        ASSERT_EQ(lines.size(), centres.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i], centres[i], 1.0) << i;
    }
    // A logarithmic axis labels its ends and decades: no tick at 0.8·10^k below a decade.
    SDrawnAxis wide(0.1, 1e5, CAxis::Log10, true, 3000);
    std::vector<std::wstring> labels;
    for (const auto& [text, box] : wide.LabelBoxes())
        labels.push_back(text);
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"0.10", L"1.00", L"10.00", L"100.0", L"1000.0", L"10000", L"100000"}));
}

TEST(AxisLabels, NumberTextsOnAFixedStepNameEveryTickFittedBetweenTheTicks)
{
    // The all-curves window's x axis: a bar per curve at 1 … n on 0 … n + 1 by 1, named by its
    // curve. However short the axis, every name is drawn at its tick, broken at its spaces into
    // lines that fit between the ticks (a word too long for them loses its end, "…"), within
    // the height the axis asks for, no two labels meet, and every named tick has its grid line.
    const std::vector<std::wstring> names = {L"voda 20°C, tyč 50 mm", L"KruhTyč - střed", L"olej 60°C, tyč 50 mm",
                                             L"vzduch 20°C, tyč 50 mm", L"Kruhovátyčbezmezerdlouhá"};
    for (std::size_t count : {3u, 4u, 5u})
        for (int length : {400, 700, 1000, 1800})
        {
            SCOPED_TRACE(testing::Message() << count << " names, length " << length);
            std::vector<AXIS_NUMBER_TEXT> texts;
            for (std::size_t i = 0; i < count; ++i)
                texts.push_back({static_cast<double>(i + 1), CString(names[i])});
            SDrawnAxis drawn(0.0, static_cast<double>(count + 1), CAxis::Linear, true, length, 0, 1.0, &texts);
            // The lines of one label share its centre.
            std::vector<std::pair<double, std::vector<std::wstring>>> labels;
            double                                                    lowest = DBL_MAX, highest = -DBL_MAX;
            for (const auto& [text, box] : drawn.LabelBoxes())
            {
                if (text.empty())
                    continue;
                const double centre = (box.left + box.right) / 2;
                if (labels.empty() || std::fabs(labels.back().first - centre) > 1.0)
                    labels.push_back({centre, {}});
                labels.back().second.push_back(text);
                lowest = std::min(lowest, box.top);
                highest = std::max(highest, box.bottom);
            }
            ASSERT_EQ(labels.size(), count);
            for (std::size_t i = 0; i < count; ++i)
            {
                std::wstring whole;
                for (const std::wstring& line : labels[i].second)
                    whole += (whole.empty() ? L"" : L" ") + line;
                const std::size_t cut = whole.find(L'…');
                if (cut == std::wstring::npos)
                    EXPECT_EQ(Narrow(whole), Narrow(names[i]));
                else
                    EXPECT_EQ(Narrow(names[i].substr(0, cut)), Narrow(whole.substr(0, cut)));
                if (length == 1800 && i < 4)
                    EXPECT_EQ(cut, std::wstring::npos) << Narrow(whole) << ": cut where the axis has room";
            }
            // The label height asked for, in pixels (1000 × 800 pixels for 2000 × 2000 units).
            EXPECT_LE(highest - lowest, drawn.labelHeight * 800.0 / 2000.0 + 1.0);
            const auto boxes = drawn.LabelBoxes();
            for (std::size_t a = 0; a < boxes.size(); ++a)
                for (std::size_t b = a + 1; b < boxes.size(); ++b)
                {
                    const SBox &p = boxes[a].second, &q = boxes[b].second;
                    EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
                        << Narrow(boxes[a].first) << " and " << Narrow(boxes[b].first);
                }
            const std::vector<double> lines = drawn.GridLines(true);
            for (const auto& [centre, text] : labels)
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](double x) { return std::fabs(x - centre) <= 1.0; }))
                    << "no grid line at " << Narrow(text.front());
        }
}
