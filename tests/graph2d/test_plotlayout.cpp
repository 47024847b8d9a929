// Layout and drawing of whole graphs on the recording backend: the plot and area rectangles
// with and without titles, one and two areas, the x-axis strip, the layouts that must fail,
// automatic ranges and the axis texts with symbol runs.
#include "graphfixture.h"

#include <cfloat>

namespace
{
/// A page DC (2000 × −2000 on 1000 × 800 pixels) and a set drawn into the whole page.
struct LayoutFixture : ::testing::Test
{
    CRecordingDevice device;
    CDC              dc{device};
    C2DGraphSet      set;
    const CRect      page{0, 0, 2000, -2000};

    LayoutFixture()
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(2000, -2000);
        dc.SetViewportExt(1000, 800);
    }

    C2DGraphSubSet* AddSubSet(int aPlace, std::initializer_list<std::pair<double, double>> aPoints)
    {
        auto* subset = new C2DGraphSubSet;
        switch (aPlace)
        {
        case 0: set.SetLeftTopSubSet(subset); break;
        case 1: set.SetRightTopSubSet(subset); break;
        case 2: set.SetLeftBottomSubSet(subset); break;
        default: set.SetRightBottomSubSet(subset); break;
        }
        _2D_GRAPH_DATA data;
        data.points = MakePoints(aPoints);
        subset->AddGraph(data);
        return subset;
    }

    /// The quantities the layout is made of, measured as the drawing measured them.
    struct Measures
    {
        int e, m, W, H, Lw, Rw;
    };
    Measures Measure()
    {
        CFont font;
        font.CreateFontIndirect(set.GetDCFont(&dc));
        CFont* old = dc.SelectObject(&font);
        Measures r{};
        r.e = set.GetTextHeight();
        CSize m(250, 250);
        dc.HIMETRICtoLP(&m);
        r.m = std::abs(m.cx);
        r.W = set.GetXAxis()->GetLabelWidth(&dc) + r.m;
        r.H = set.GetXAxis()->GetLabelHeight(&dc);
        for (int place : {0, 2})
            if (set.IsPlaceActive(place))
                r.Lw = std::max(r.Lw, (place == 0 ? set.GetLeftTopSubSet() : set.GetLeftBottomSubSet())->GetYAxis()->GetLabelWidth(&dc));
        for (int place : {1, 3})
            if (set.IsPlaceActive(place))
                r.Rw = std::max(r.Rw, (place == 1 ? set.GetRightTopSubSet() : set.GetRightBottomSubSet())->GetYAxis()->GetLabelWidth(&dc));
        dc.SelectObject(old);
        return r;
    }
};
} // namespace

TEST_F(LayoutFixture, OneAreaWithoutTitlesFillsThePageLessTheMargins)
{
    AddSubSet(0, {{0, 0}, {10, 100}});
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    const Measures k = Measure();
    EXPECT_EQ(k.e, 41);  // 10 pt at 96 dpi: 13 px em, a 16.25 px cell, 2.5 units a pixel
    EXPECT_EQ(k.m, 18);  // 2.5 mm is 9 whole pixels, 2 units a pixel across
    const CRect& U = set.GetUpperRect();
    EXPECT_EQ(U.top, -(5 * k.e) / 2);
    EXPECT_EQ(U.bottom, -2000 + (5 * k.e) / 2 + k.H);
    EXPECT_EQ(U.left, std::max(k.Lw, k.W / 2) + 3 * k.m);
    EXPECT_EQ(U.right, 2000 - 3 * k.m - std::max(k.Rw, k.W / 2));
    EXPECT_EQ(set.GetLowerRect(), U);  // one area: both are the plot rectangle
    // The automatic ranges: x from the data, y with no margins.
    EXPECT_EQ(set.GetXMin(), 0.0);
    EXPECT_EQ(set.GetXMax(), 10.0);
    EXPECT_EQ(set.GetLeftTopSubSet()->GetYMin(), 0.0);
    EXPECT_EQ(set.GetLeftTopSubSet()->GetYMax(), 100.0);
}

TEST_F(LayoutFixture, TitlesLowerThePlotByTheirHeights)
{
    AddSubSet(0, {{0, 0}, {10, 100}});
    set.SetTitle(L"Kalení");
    set.SetSubtitle(L"Voda");
    set.Draw(&dc, page);
    const Measures k = Measure();
    // 16 pt and 11 pt at 96 dpi: 21 and 15 px, 2.5 units each.
    EXPECT_EQ(set.GetTitleHeight(), -53);
    EXPECT_EQ(set.GetSubtitleHeight(), -38);
    EXPECT_EQ(set.GetUpperRect().top, -(3 * 38) / 2 - (5 * k.e) / 2 - (3 * 53) / 2);
    // The titles are drawn centred from the page top down.
    const auto texts = device.Records(SDrawRecord::Kind::Text);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, L"Kalení");
    EXPECT_EQ(texts[1]->text, L"Voda");
    EXPECT_LT(texts[0]->origin.y, texts[1]->origin.y);
}

TEST_F(LayoutFixture, TwoAreasSplitByTheRatio)
{
    struct Case
    {
        double ratio;
        bool   strip;
    };
    for (const Case c : {Case{1.0, false}, Case{1.0, true}, Case{0.0, true}, Case{DBL_MAX, true}, Case{3.0, false}})
    {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << " strip " << c.strip);
        C2DGraphSet fresh;
        set.Assign(fresh);
        set.RemoveAllSubSets();
        AddSubSet(0, {{0, 0}, {10, 100}});
        AddSubSet(3, {{0, 5}, {10, 7}});
        set.SetXAxisStrip(c.strip);
        set.SetXRange(0, 10);
        set.PushXZoom({0, 10, c.ratio});
        set.Draw(&dc, page);
        ASSERT_TRUE(set.IsLayoutValid());
        const Measures k = Measure();
        const CRect&   U = set.GetUpperRect();
        const CRect&   L = set.GetLowerRect();
        const int      top = -(5 * k.e) / 2;
        EXPECT_EQ(U.top, top);
        if (c.ratio == 0.0)
        {
            EXPECT_EQ(U.top, L.top);
            EXPECT_EQ(U.bottom, L.top);
            EXPECT_EQ(L.bottom, -2000 + (5 * k.e) / 2);
        }
        else if (c.ratio == DBL_MAX)
        {
            EXPECT_EQ(L.top, U.bottom);
            EXPECT_EQ(L.bottom, U.bottom);
            EXPECT_EQ(U.bottom, -2000 + (5 * k.e) / 2 + k.H);  // the x labels below
        }
        else
        {
            const int bottom = -2000 + (5 * k.e) / 2;
            const double low = c.strip ? bottom + 3.0 * k.e + k.H : bottom;
            EXPECT_EQ(U.bottom, static_cast<int>((low * c.ratio + top) / (c.ratio + 1)));
            EXPECT_EQ(L.top, U.bottom);
            EXPECT_EQ(L.bottom, bottom);
        }
        set.RemoveAllSubSets();
    }
}

TEST_F(LayoutFixture, EqualAreasWithoutStripSplitInTheMiddle)
{
    AddSubSet(0, {{0, 0}, {10, 100}});
    AddSubSet(3, {{0, 5}, {10, 7}});
    set.SetXAxisStrip(false);
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    const CRect& U = set.GetUpperRect();
    const CRect& L = set.GetLowerRect();
    EXPECT_EQ(U.bottom, (U.top + L.bottom) / 2);
    // The lower axis runs downwards from the split: its curves get the maximum at the bottom.
    set.SetLowerAxesUpward(false);
    device.Clear();
    set.Draw(&dc, page);
    EXPECT_TRUE(set.IsLayoutValid());
}

TEST_F(LayoutFixture, LayoutsThatCannotBeMadeFailQuietly)
{
    // No subsets: titles only.
    set.SetTitle(L"Prázdný");
    set.Draw(&dc, page);
    EXPECT_FALSE(set.IsLayoutValid());
    EXPECT_EQ(device.Records(SDrawRecord::Kind::Text).size(), 1u);

    // Every point at one x.
    AddSubSet(0, {{5, 0}, {5, 100}});
    set.Draw(&dc, page);
    EXPECT_FALSE(set.IsLayoutValid());

    // Both areas in a strip too low for them: the split lies above the top.
    set.RemoveAllSubSets();
    AddSubSet(0, {{0, 0}, {10, 100}});
    AddSubSet(3, {{0, 5}, {10, 7}});
    set.Draw(&dc, CRect(0, 0, 2000, -300));
    EXPECT_FALSE(set.IsLayoutValid());

    // A page too narrow for the margins turns the plot inside out.
    set.Draw(&dc, CRect(0, 0, 100, -2000));
    EXPECT_FALSE(set.IsLayoutValid());

    // Drawn again in the whole page, it is valid.
    set.Draw(&dc, page);
    EXPECT_TRUE(set.IsLayoutValid());
}

TEST_F(LayoutFixture, HiddenSubsetWidensOnlyTheXRange)
{
    AddSubSet(0, {{0, 0}, {10, 100}});
    C2DGraphSubSet* hidden = AddSubSet(3, {{-50, 5}, {80, 7}});
    hidden->SetHidden(true);
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    EXPECT_EQ(set.GetXMin(), -50.0);
    EXPECT_EQ(set.GetXMax(), 80.0);
    EXPECT_FALSE(set.IsPlaceActive(3));
    EXPECT_EQ(set.GetLowerRect(), set.GetUpperRect());  // the lower area is not used
}

TEST_F(LayoutFixture, MarginsAndFixedEndsOfTheYRange)
{
    C2DGraphSubSet* upper = AddSubSet(0, {{0, 0}, {10, 100}});
    upper->SetMargins(10, 20);  // inner at the minimum of an upward upper axis
    set.Draw(&dc, page);
    EXPECT_DOUBLE_EQ(upper->GetYMin(), -10.0);
    EXPECT_DOUBLE_EQ(upper->GetYMax(), 120.0);
    upper->SetYMax(500);  // a fixed end stays
    set.Draw(&dc, page);
    EXPECT_DOUBLE_EQ(upper->GetYMin(), -50.0);
    EXPECT_DOUBLE_EQ(upper->GetYMax(), 500.0);
    // A flat curve gives a range of zero width, which is drawn.
    C2DGraphSubSet* flat = AddSubSet(1, {{0, 3}, {10, 3}});
    set.Draw(&dc, page);
    EXPECT_TRUE(set.IsLayoutValid());
    EXPECT_EQ(flat->GetYMin(), 3.0);
    EXPECT_EQ(flat->GetYMax(), 3.0);
}

TEST_F(LayoutFixture, YTextWithASymbolRun)
{
    C2DGraphSubSet* upper = AddSubSet(0, {{0, 0}, {10, 100}});
    upper->SetTitle(L"Napětí <s>|MPa");
    set.Draw(&dc, page);
    const auto texts = device.Records(SDrawRecord::Kind::Text);
    std::size_t at = 0;
    while (at < texts.size() && texts[at]->text != L"  Napětí ")
        ++at;
    ASSERT_LT(at + 2, texts.size());
    const std::vector<const SDrawRecord*> pieces(texts.begin() + at, texts.begin() + at + 3);
    EXPECT_EQ(pieces[1]->text, L"σ");  // the letter alone, in the Symbol face's Greek
    EXPECT_NE(pieces[1]->font.family, pieces[0]->font.family);
    EXPECT_EQ(pieces[2]->text, L" MPa               ");
    EXPECT_EQ(pieces[2]->font.family, pieces[0]->font.family);
    // One after the other from the page's left edge, clipped to the left half.
    EXPECT_LT(pieces[0]->origin.x, pieces[1]->origin.x);
    EXPECT_LT(pieces[1]->origin.x, pieces[2]->origin.x);
    EXPECT_TRUE(pieces[0]->clipped);
    EXPECT_EQ(SplitSymbolRuns(L"x<a", L'<', L'>').size(), 1u);  // an unclosed run is plain text
    EXPECT_EQ(SplitSymbolRuns(L"x<a", L'<', L'>')[0].text, L"x<a");
}

TEST_F(LayoutFixture, ReverseOrderAndAxesFirst)
{
    C2DGraphSubSet* upper = AddSubSet(0, {{0, 0}, {10, 100}});
    _2D_GRAPH_DATA  second;
    second.colour = RGB(0, 255, 0);
    second.points = MakePoints({{0, 50}, {10, 50}});
    upper->AddGraph(second);
    auto colours = [&] {
        std::vector<COLORREF> out;
        for (const SDrawRecord* s : device.Records(SDrawRecord::Kind::Stroke))
            if (s->stroke.colour == RGB(255, 0, 0) || s->stroke.colour == RGB(0, 255, 0))
                out.push_back(s->stroke.colour);
        return out;
    };
    set.Draw(&dc, page);
    EXPECT_EQ(colours(), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 255, 0)}));
    device.Clear();
    set.Draw(&dc, page, true);
    EXPECT_EQ(colours(), (std::vector<COLORREF>{RGB(0, 255, 0), RGB(255, 0, 0)}));

    // Axes first: the x-axis line (black) comes before the curves; otherwise after them.
    auto firstCurve = [&] {
        const auto strokes = device.Records(SDrawRecord::Kind::Stroke);
        for (std::size_t i = 0; i < strokes.size(); ++i)
            if (strokes[i]->stroke.colour == RGB(255, 0, 0))
                return i;
        return strokes.size();
    };
    device.Clear();
    set.Draw(&dc, page);
    EXPECT_GT(firstCurve(), 0u);
    set.SetAxesFirst(false);
    device.Clear();
    set.Draw(&dc, page);
    EXPECT_EQ(firstCurve(), 0u);
}

TEST_F(LayoutFixture, HiddenCurvesAreDrawnInTheHiddenColourOnlyWhenShown)
{
    C2DGraphSubSet* upper = AddSubSet(0, {{0, 0}, {10, 100}});
    upper->GetGraph(0)->SetHidden(true);
    set.Draw(&dc, page);
    EXPECT_FALSE(set.IsLayoutValid());  // nothing to draw
    set.SetShowHidden(true);
    device.Clear();
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    bool grey = false;
    for (const SDrawRecord* s : device.Records(SDrawRecord::Kind::Stroke))
        grey = grey || s->stroke.colour == set.GetHiddenColor();
    EXPECT_TRUE(grey);
}

TEST_F(LayoutFixture, RatioZeroDrawsOnlyTheLowerArea)
{
    C2DGraphSubSet* upper = AddSubSet(0, {{0, 0}, {10, 100}});
    C2DGraphSubSet* lower = AddSubSet(2, {{0, 5}, {10, 7}});
    upper->SetTitle(L"Horní");
    lower->SetTitle(L"Dolní");
    lower->GetGraph(0)->SetColor(RGB(0, 255, 0));
    set.SetXRange(0, 10);
    set.PushXZoom({0, 10, 0.0});
    set.Draw(&dc, page);
    ASSERT_TRUE(set.IsLayoutValid());
    bool red = false, green = false;
    for (const SDrawRecord* s : device.Records(SDrawRecord::Kind::Stroke))
    {
        red = red || s->stroke.colour == RGB(255, 0, 0);
        green = green || s->stroke.colour == RGB(0, 255, 0);
    }
    EXPECT_FALSE(red);
    EXPECT_TRUE(green);
    bool upperText = false, lowerText = false;
    for (const SDrawRecord* t : device.Records(SDrawRecord::Kind::Text))
    {
        upperText = upperText || t->text.find(L"Horní") != std::wstring::npos;
        lowerText = lowerText || t->text.find(L"Dolní") != std::wstring::npos;
    }
    EXPECT_FALSE(upperText);
    EXPECT_TRUE(lowerText);
}
