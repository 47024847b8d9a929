// Axis arithmetic without drawing: number formats, number texts, steps and ticks, the
// device mapping and its degenerate cases.
#include "graph2d/axis.h"
#include "graph2d/numberformat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

TEST(AxisFormat, DefaultTableByExponent)
{
    const CAxis axis;
    EXPECT_TRUE(axis.IsDefaultNumberFormat());
    const struct
    {
        double         value;
        const wchar_t* text;
    } cases[] = {
        {0.0, L"0.00"},      {0.001, L"0.001"},  {0.0012345, L"0.001234"}, {0.05, L"0.050"}, {-0.5, L"-0.50"},
        {12.5, L"12.50"},    {250.0, L"250.0"},  {12345.0, L"12345"},      {250000.0, L"250000"},
        {2.5e7, L"2.5e+07"}, {-3e-9, L"-3e-09"},
        // what is not a finite number is shown, not converted to an exponent
        {std::numeric_limits<double>::infinity(), L"inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(axis.FormatByExponent(c.value), CString(c.text)) << c.value;
}

TEST(AxisFormat, FixedExponentialAndAddedFormats)
{
    CAxis axis;
    axis.SetFixedDecimals(1);
    EXPECT_EQ(axis.FormatByExponent(3.14159), L"3.1");
    EXPECT_EQ(axis.FormatByExponent(1e-8), L"1e-08");
    EXPECT_TRUE(axis.HasFixedDecimals());
    EXPECT_FALSE(axis.IsDefaultNumberFormat());

    axis.SetExponentialFormat();
    EXPECT_EQ(axis.FormatByExponent(1234.5), L"1.234500e+03");
    EXPECT_TRUE(axis.IsExponential());
    EXPECT_FALSE(axis.HasFixedDecimals());

    // The first added format replaces the default table, the next ones append.
    CAxis added;
    added.AddNumberFormat(0, 0, L"%.3f s");
    EXPECT_EQ(added.GetNumberFormatCount(), 1);
    EXPECT_FALSE(added.IsDefaultNumberFormat());
    added.AddNumberFormat(1, 2, L"%.0f");
    EXPECT_EQ(added.GetNumberFormatCount(), 2);
    EXPECT_EQ(added.FormatByExponent(2.5), L"2.500 s");
    EXPECT_EQ(added.FormatByExponent(25.0), L"25");
    EXPECT_EQ(added.FormatByExponent(2500.0), L"2500");  // no format applies: "%.4g"
    EXPECT_THROW(added.GetNumberFormat(2), CInvalidArgException);
}

TEST(AxisFormat, FormatsFromFilesAreCheckedBeforeUse)
{
    const struct
    {
        const wchar_t* format;
        const wchar_t* text;
    } cases[] = {
        {L"%.2f", L"1234.57"},   {L"%0.1lf °C", L"1234.6 °C"}, {L"%+08.1f", L"+01234.6"}, {L"%% %g", L"% 1234.57"},
        {L"%.3e", L"1.235e+03"}, {L"%s", L"1235"},             {L"%d", L"1235"},          {L"%n", L"1235"},
        {L"%f%f", L"1235"},      {L"%*f", L"1235"},            {L"%.200f", L"1235"},      {L"text", L"1235"},
        {L"%", L"1235"},         {L"%Lf", L"1234.567000"},     {L"%5.1hf", L"1235"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGraphNumber(c.format, 1234.567), CString(c.text)) << CString(c.format);

    SetGraphDecimalSeparator(L',');
    EXPECT_EQ(FormatGraphNumber(L"%.1f s.", 2.25), L"2,2 s.");
    EXPECT_EQ(CAxis().FormatByExponent(0.05), L"0,050");
    SetGraphDecimalSeparator(L'.');
}

// Number texts are given as data: a text holds any character (a curve's name "voda|B" among
// them) and stays whole, however the others read.
TEST(AxisNumberTexts, TextsAreDataWhateverTheyHold)
{
    CAxis axis;
    axis.SetNumberTexts({{1, L"jedna"}, {2, L"voda|B"}, {3, L""}, {4, L"5|x|"}, {5, L"#?%&<>\"\\ \t"}});
    ASSERT_EQ(axis.GetNumberTextCount(), 5);
    EXPECT_EQ(axis.GetNumberTextItem(1).text, L"voda|B");
    EXPECT_THROW(axis.GetNumberTextItem(5), CInvalidArgException);
    EXPECT_EQ(axis.GetNumberText(2.0), L"voda|B");
    EXPECT_EQ(axis.GetNumberText(4.0), L"5|x|");
    EXPECT_EQ(axis.GetNumberText(5.0), L"#?%&<>\"\\ \t");
    EXPECT_EQ(axis.GetNumberText(2.5), L"");
    EXPECT_FALSE(axis.GetNumberTextsOn());
    EXPECT_EQ(axis.FormatNumber(2.0), L"2.00");
    axis.SetNumberTextsOn(true);
    EXPECT_EQ(axis.FormatNumber(1.0), L"jedna");
    EXPECT_EQ(axis.FormatNumber(2.0), L"voda|B");
    EXPECT_EQ(axis.FormatNumber(1.5), L"");
    axis.SetNumberTexts({});
    EXPECT_EQ(axis.GetNumberTextCount(), 0);
}

TEST(AxisSteps, AutomaticStepAndTicks)
{
    CAxis axis;
    axis.SetRange(0, 100);
    EXPECT_EQ(CAxis::AutoStep(0, 100, 12), 16.0);  // 100, 10, 1, then doubled to 16
    EXPECT_EQ(CAxis::AutoStep(0, 100, 5), 20.0);
    EXPECT_EQ(CAxis::AutoStep(0, 100, 0), 0.0);
    EXPECT_EQ(axis.TickValues(0, 100, 16), (std::vector<double>{0, 16, 32, 48, 64, 80, 96, 100}));
    EXPECT_EQ(axis.TickValues(0, 100, 0), (std::vector<double>{0, 100}));
    EXPECT_EQ(axis.TickValues(-20, 100, 40), (std::vector<double>{-20, 0, 40, 80, 100}));
    // 0.6 / 0.2 rounds just below 3: the multiple met again at the start is no second tick.
    EXPECT_EQ(axis.TickValues(0.6, 1.8, 0.2).size(), 7u);

    // More than 36 steps: discarded, except on the x axis with number texts.
    EXPECT_FALSE(axis.IsStepDiscarded(0, 100, 20, false));
    EXPECT_TRUE(axis.IsStepDiscarded(0, 100, 1, false));
    EXPECT_TRUE(axis.IsStepDiscarded(0, 100, 0, false));
    axis.SetNumberTextsOn(true);
    EXPECT_FALSE(axis.IsStepDiscarded(0, 100, 1, true));
    EXPECT_TRUE(axis.IsStepDiscarded(0, 100, 1, false));
    // A step too small to change the range's ends.
    CAxis far;
    far.SetRange(1e20, 1e21);
    EXPECT_TRUE(far.IsStepDiscarded(1e20, 1e21, 1.0, true));

    // Multiples of the step, or added up from the start.
    CAxis offset;
    offset.SetRange(0.3, 1);
    EXPECT_EQ(offset.TickValues(0.3, 1.0, 0.25), (std::vector<double>{0.3, 0.5, 0.75, 1.0}));
    offset.SetStepMultiples(false);
    EXPECT_EQ(offset.TickValues(0.3, 1.0, 0.25), (std::vector<double>{0.3, 0.55, 0.8, 1.0}));
}

TEST(AxisSteps, TinyStepsDoNotWalkTheRangeStepByStep)
{
    // A step typed on the axis page, or from a caller, far below the range: the label walk
    // and the x axis's ticks with number texts used to go on for ever.
    CAxis axis;
    axis.SetRange(0, 100);
    axis.SetStep(1e-9);
    axis.SetNumberTextsOn(true);
    EXPECT_EQ(axis.NumberTextValues(true), (std::vector<double>{0, 100}));
    EXPECT_EQ(axis.TickValues(0, 100, 1e-9), (std::vector<double>{0, 100}));
    EXPECT_EQ(axis.TickValues(0, 100, 0.01).size(), 10001u);
    axis.SetStep(0.0);
    EXPECT_EQ(axis.NumberTextValues(false), (std::vector<double>{0, 100}));
    axis.SetStep(25);
    EXPECT_EQ(axis.NumberTextValues(false), (std::vector<double>{25, 50, 75}));
    EXPECT_EQ(axis.NumberTextValues(true), (std::vector<double>{25, 50, 75, 100}));
}

TEST(AxisSteps, DecadicPieces)
{
    CAxis axis;
    axis.SetScale(CAxis::Log10);
    using Pieces = std::vector<std::pair<double, double>>;
    EXPECT_EQ(axis.ScalePieces(1, 1000), (Pieces{{1, 10}, {10, 100}, {100, 1000}}));
    EXPECT_EQ(axis.ScalePieces(2, 500), (Pieces{{2, 10}, {10, 100}, {100, 500}}));
    EXPECT_EQ(axis.ScalePieces(0, 100), Pieces{});
    // Ticks at the ends and the decades between, whatever the step.
    EXPECT_EQ(axis.TickValues(2, 500, 20), (std::vector<double>{2, 10, 100, 500}));
    EXPECT_EQ(axis.TickValues(0.1, 1000, 0), (std::vector<double>{0.1, 1, 10, 100, 1000}));
    axis.SetScale(CAxis::Linear);
    EXPECT_EQ(axis.ScalePieces(-1, 1), (Pieces{{-1, 1}}));
}

TEST(AxisMapping, ValuesAndDevicePositions)
{
    CAxis axis;
    axis.SetRange(0, 100);
    const auto before = axis.SetDeviceRange(0, 1000);
    EXPECT_EQ(before, (std::pair<int, int>(0, 0)));
    EXPECT_EQ(axis.ValueToDevice(50), 500);
    EXPECT_EQ(axis.ValueToDevice(-0.15), -1);  // truncated toward zero
    EXPECT_EQ(axis.DeviceToValue(250), 25.0);
    EXPECT_EQ(axis.ValueToDevice(std::nan("")), 500);
    EXPECT_EQ(axis.ValueToDevice(1e300), 1 << 26);

    // The reverse direction, as a y axis from the bottom up.
    axis.SetDeviceRange(-100, -1900);
    EXPECT_EQ(axis.ValueToDevice(50), -1000);

    CAxis log;
    log.SetScale(CAxis::Log10);
    log.SetRange(1, 1000);
    log.SetDeviceRange(0, 300);
    EXPECT_EQ(log.ValueToDevice(100), 200);
    EXPECT_NEAR(log.DeviceToValue(100), 10.0, 1e-12);
    EXPECT_NEAR(log.DeviceToScaled(100), 1.0, 1e-12);
}

TEST(AxisMapping, DegenerateMappings)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        int         scale;
        double      min, max;
    } cases[] = {
        {"equal ends", CAxis::Linear, 5, 5},
        {"reversed ends", CAxis::Linear, 10, 0},
        {"decadic from 0", CAxis::Log10, 0, 100},
        {"natural from below 0", CAxis::LogE, -1, 10},
        {"span too small for the factor", CAxis::Linear, 0, 1e-160},
        {"infinite end", CAxis::Linear, 0, inf},
        {"not a number", CAxis::Linear, std::nan(""), 1},
        {"unknown scale", 7, 1, 10},
    };
    for (const auto& c : cases)
    {
        CAxis axis;
        axis.SetScale(c.scale);
        axis.SetRange(c.min, c.max);
        axis.SetDeviceRange(100, 301);
        EXPECT_EQ(axis.GetDeviceFactor(), 0.0) << c.name;
        EXPECT_EQ(axis.ValueToDevice(3.0), 200) << c.name;
        const double back = axis.DeviceToValue(150);
        EXPECT_TRUE(back == c.min || (std::isnan(back) && std::isnan(c.min))) << c.name;
    }
    // A mapping put back keeps the factor of the last computed one.
    CAxis axis;
    axis.SetRange(0, 10);
    const auto previous = axis.SetDeviceRange(0, 100);
    axis.RestoreDeviceRange(previous);
    EXPECT_EQ(axis.GetDeviceFactor(), 10.0);
}

TEST(AxisCopy, FormatsAndTextsButNoCheckPoints)
{
    CAxis axis;
    axis.SetRange(1, 2);
    axis.SetFixedDecimals(3);
    axis.SetNumberTexts({{1, L"a"}});
    axis.AddCheckPoint(1.5);
    axis.SetDeviceRange(0, 10);
    std::unique_ptr<CAxis> copy(axis.Clone());
    EXPECT_EQ(copy->GetFixedDecimals(), 3);
    EXPECT_EQ(copy->FormatByExponent(1.0), L"1.000");
    EXPECT_EQ(copy->GetNumberText(1.0), L"a");
    EXPECT_EQ(copy->GetCheckPointCount(), 0);
    EXPECT_EQ(copy->GetDeviceTo(), 0);
    EXPECT_EQ(copy->GetDeviceFactor(), 0.0);
    EXPECT_EQ(axis.GetCheckPoint(0)->GetText(), L"1.500");

    C2DAxis owned;
    owned.SetOwner(&axis);
    std::unique_ptr<CAxis> ownedCopy(owned.Clone());
    ASSERT_TRUE(ownedCopy->IsKindOf(C2DAxis::GetThisClass()));
    EXPECT_EQ(static_cast<C2DAxis&>(*ownedCopy).GetOwner(), nullptr);
}
