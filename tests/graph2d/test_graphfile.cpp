// The stored form of a whole graph set: golden bytes written once and checked by hand, the
// round trip, older records, and damaged copies that must load or end in CArchiveException.
#include "graphfixture.h"

#include "graph2d/syscolor.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
using Bytes = std::vector<std::uint8_t>;

const std::string kGolden = std::string(GRAPH2D_TEST_DATA) + "/graphset.kxg";

/// Upper left: a line chart with the set's own style and a blue circle mark, and two column
/// series, the first drawn in the slot of the second (written ahead of it). Lower right: a
/// polygon with the standard dotted style and a red polygon, on a y axis with number texts.
/// The x axis has its own number formats; the set is zoomed once in x and in the upper y.
std::unique_ptr<C2DGraphSet> MakeGoldenSet()
{
    auto set = std::make_unique<C2DGraphSet>();
    set->SetTitle(L"Kalení 42CrMo4");
    set->SetSubtitle(L"Ochlazování ve vodě");
    set->SetXTitle(L"Čas|s");
    auto* own = new CLineStyle;
    own->SetFromString(L"Vlastní|300|1|100|0");
    set->AddLineStyle(own);
    set->AddXNumberFormat(INT_MIN, 1, L"%.1f");
    set->AddXNumberFormat(2, INT_MAX, L"%.0f s");
    set->SetXGrid(true);

    auto* upper = new C2DGraphSubSet;
    auto* lower = new C2DGraphSubSet;
    set->SetLeftTopSubSet(upper);
    set->SetRightBottomSubSet(lower);
    upper->SetTitle(L"Teplota|°C");
    lower->SetTitle(L"Tvrdost|HV");

    _2D_GRAPH_DATA line;
    line.name = L"Povrch";
    line.toolTipText = L"Teplota povrchu";
    line.points = MakePoints({{0, 850}, {10.5, 600}, {60, 120}});
    line.colour = RGB(0, 0, 255);
    line.width = 50;
    line.lineStyle = own;
    line.markType = CMark::FilledCircle;
    line.markColour = RGB(0, 128, 0);
    line.markWidth = line.markHeight = 200;
    upper->AddGraph(line);

    _2D_GRAPH_DATA second;
    second.column = true;
    second.points = MakePoints({{1, 300}, {2, 450}});
    second.brush = GetGraphBrush(4);
    second.outlineColour = RGB(128, 0, 0);
    _2D_GRAPH_DATA first = second;
    first.points = MakePoints({{1, 100}, {2, 150}});
    first.brush = GetGraphBrush(2);
    C2DGraph* firstColumn = upper->AddGraph(first);
    C2DGraph* secondColumn = upper->AddGraph(second);
    static_cast<C2DColumnChartSkeleton*>(firstColumn)->SetPairedSeries(secondColumn->GetSerialId());

    _2D_GRAPH_DATA polygon;
    polygon.polygon = true;
    polygon.clip = false;
    polygon.points = MakePoints({{0, 200}, {30, 400}, {60, 200}});
    polygon.brush = GetGraphBrush(10);
    polygon.lineStyle = set->GetLineStyle(1);
    lower->AddGraph(polygon);
    _2D_GRAPH_DATA red = polygon;
    red.red = true;
    red.brush = nullptr;
    red.lineStyle = nullptr;
    red.hidden = true;
    red.points = MakePoints({{5, 250}, {25, 300}, {15, 350}});
    lower->AddGraph(red);
    lower->GetYAxis()->SetNumberTexts({{200, L"měkká"}, {400, L"tvrdá"}});
    lower->GetYAxis()->SetNumberTextsOn(true);

    set->SetXRange(0, 60);
    upper->SetYRange(0, 900);
    lower->SetYRange(100, 500);
    set->PushXZoom({5, 20, 1.5});
    upper->ZoomIn(0.25, 0.75);
    return set;
}

Bytes Store(const C2DGraphSet& aSet)
{
    CArchive st;
    st.WriteObject(&aSet);
    return st.TakeBuffer();
}

std::unique_ptr<C2DGraphSet> Load(const Bytes& aBytes)
{
    CArchive ld(aBytes, "graphset.kxg");
    auto     set = ld.ReadOwned<C2DGraphSet>();
    if (!set)
        ld.ThrowError(CArchiveException::badSchema, "no set");
    return set;
}

Bytes ReadFile(const std::string& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Loads damaged bytes; a set that loads is drawn and hit-tested as well. False when the
/// load ended in CArchiveException (any other exception fails the test).
bool LoadsOrRaises(const Bytes& aBytes)
{
    std::unique_ptr<C2DGraphSet> set;
    try
    {
        set = Load(aBytes);
    }
    catch (const CArchiveException&)
    {
        return false;
    }
    CRecordingDevice device;
    device.m_keep = false;
    CDC dc(device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, -2000);
    dc.SetViewportExt(400, 300);
    for (int s = 0; s < set->GetSubSetCount(); ++s)
    {
        C2DGraphSubSet* subset = set->GetSubSet(s);
        for (const auto& graph : subset->GetGraphs())
        {
            graph->Draw(&dc, 200, -200, 1800, -1800);
            CPoint   point;
            double   distance = 0;
            C2DPoint value;
            int      index = 0;
            graph->HitTest(&dc, 200, -200, 1800, -1800, 1000, -1000, &point, &distance, &value, &index);
            graph->IntersectsRect(&dc, set->GetXAxis(), subset->GetYAxis(), 0, 10, 0, 10);
        }
        subset->GetYAxis()->SetDeviceRange(-1800, -200);
        subset->GetYAxis()->DrawVertical(&dc, 200, 200, 1800, 0, 0, 0);
    }
    set->GetXAxis()->SetDeviceRange(200, 1800);
    set->GetXAxis()->DrawHorizontal(&dc, -200, -1800, -1800, -1800, 0, 0, false);
    return true;
}
} // namespace

TEST(GraphFile, GoldenBytes)
{
    const std::unique_ptr<C2DGraphSet> set = MakeGoldenSet();
    const Bytes                        bytes = Store(*set);
    if (std::getenv("KALORIX_WRITE_GOLDEN"))
    {
        std::ofstream out(kGolden, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(bytes, ReadFile(kGolden)) << "the stored form changed; see the hex dump of " << kGolden;
}

TEST(GraphFile, GoldenReadsBackEqualAndIsRewrittenByteForByte)
{
    const Bytes golden = ReadFile(kGolden);
    ASSERT_FALSE(golden.empty());
    const std::unique_ptr<C2DGraphSet> set = Load(golden);
    EXPECT_EQ(Store(*set), golden);

    EXPECT_EQ(set->GetTitle(), L"Kalení 42CrMo4");
    EXPECT_EQ(set->GetXTitle(), L"Čas");
    EXPECT_EQ(set->GetXUnits(), L"s");
    ASSERT_EQ(set->GetLineStyleCount(), 5);
    EXPECT_EQ(set->GetLineStyle(1), GetStandardLineStyle(1));  // the shared standard styles again
    EXPECT_EQ(set->GetLineStyle(4)->GetName(), L"Vlastní");
    EXPECT_EQ(set->GetXAxis()->GetNumberFormatCount(), 2);
    EXPECT_EQ(set->GetXAxis()->FormatByExponent(250), L"250 s");
    EXPECT_TRUE(set->GetXMainGrid());
    EXPECT_TRUE(set->GetXGridLower());
    ASSERT_EQ(set->GetZoomLevel(), 1);
    EXPECT_EQ(set->GetZoomEntry(1).ratio, 1.5);
    EXPECT_EQ(set->GetXAxis()->GetMin(), 5.0);

    ASSERT_EQ(set->GetSubSetCount(), 2);
    C2DGraphSubSet* upper = set->GetSubSet(0);
    C2DGraphSubSet* lower = set->GetSubSet(1);
    EXPECT_EQ(set->GetLeftTopSubSet(), upper);
    EXPECT_EQ(set->GetRightBottomSubSet(), lower);
    EXPECT_EQ(set->GetRightTopSubSet(), nullptr);
    EXPECT_EQ(upper->GetOwner(), set.get());
    EXPECT_EQ(static_cast<C2DAxis*>(upper->GetYAxis())->GetOwner(), upper);
    EXPECT_EQ(static_cast<C2DAxis*>(set->GetXAxis())->GetOwner(), set.get());
    EXPECT_EQ(upper->GetTitle(), L"Teplota");
    EXPECT_EQ(upper->GetZoomLevel(), 1);
    EXPECT_DOUBLE_EQ(upper->GetYMin(), 225.0);
    EXPECT_FALSE(lower->IsUpperArea());

    ASSERT_EQ(upper->GetGraphCount(), 3);
    auto* line = dynamic_cast<C2DLineChart*>(upper->GetGraph(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(), L"Povrch");
    EXPECT_EQ(line->GetToolTipText(), L"Teplota povrchu");
    EXPECT_EQ(line->GetLineStyle(), set->GetLineStyle(4));
    EXPECT_EQ(line->GetMarkType(), CMark::FilledCircle);
    EXPECT_EQ(line->GetMarkSize(), CSize(200, 200));
    EXPECT_EQ(line->GetWidth(), 50);
    ASSERT_EQ(line->GetPointCount(), 3);
    C2DPoint p;
    line->GetPoint(p, 1);
    EXPECT_TRUE(p.IsEqual(C2DPoint(10.5, 600)));

    auto* first = dynamic_cast<C2DColumnChart*>(upper->GetGraph(1));
    auto* second = dynamic_cast<C2DColumnChart*>(upper->GetGraph(2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetPairedSeries(), second->GetSerialId());  // the new run's serial id
    EXPECT_EQ(first->GetBrush(), GetGraphBrush(2));
    EXPECT_EQ(second->GetOutlineColor(), RGB(128, 0, 0));

    ASSERT_EQ(lower->GetGraphCount(), 2);
    auto* polygon = dynamic_cast<C2DPolygonChart*>(lower->GetGraph(0));
    auto* red = dynamic_cast<C2DRedPolygonChart*>(lower->GetGraph(1));
    ASSERT_TRUE(polygon && red);
    EXPECT_FALSE(polygon->GetClip());
    ASSERT_NE(polygon->GetLineStyle(), nullptr);  // the standard style came along with the curve
    EXPECT_TRUE(polygon->GetLineStyle()->IsEqual(*GetStandardLineStyle(1)));
    EXPECT_EQ(red->GetBrush(), nullptr);
    EXPECT_TRUE(red->IsHidden());
    EXPECT_EQ(lower->GetYAxis()->GetNumberText(400), L"tvrdá");
    EXPECT_TRUE(lower->GetYAxis()->GetNumberTextsOn());

    // A second copy of what was read is rewritten the same, too.
    std::unique_ptr<C2DGraphSet> copy(set->Clone());
    EXPECT_EQ(Store(*copy), golden);
}

TEST(GraphFile, OlderAxisAndCurveRecordsLoadWithDefaults)
{
    // A version 1 axis: no exponential flag, no grid and check-point colours.
    CAxis axis;
    axis.SetExponentialFormat();
    axis.SetMainGridColor(RGB(1, 2, 3));
    CArchive st;
    axis.Serialize(st);
    Bytes v3 = st.TakeBuffer();
    Bytes v1 = v3;
    v1[0] = 1;
    // Drop the three colours at the end and the exponential flag, which comes before the
    // number-texts flag, the text count (0) and seven ints.
    const auto exponential = static_cast<std::ptrdiff_t>(v3.size() - 12 - 4 * 7 - 4 - 4 - 4);
    ASSERT_EQ(v3[static_cast<std::size_t>(exponential)], 1);
    v1.erase(v1.end() - 12, v1.end());
    v1.erase(v1.begin() + exponential, v1.begin() + exponential + 4);
    CArchive ld(v1);
    CAxis    old;
    old.Serialize(ld);
    EXPECT_TRUE(ld.AtEnd());
    EXPECT_FALSE(old.IsExponential());
    EXPECT_EQ(old.GetMainGridColor(), 0u);
    EXPECT_EQ(old.GetNumberFormatCount(), 1);
    EXPECT_EQ(old.GetNumberFormat(0).GetFormat(), L"%e");

    // A version 1 curve: no hidden flag.
    C2DLineChart chart;
    chart.SetHidden(true);
    CArchive cst;
    cst.WriteObject(&chart);
    Bytes        curve = cst.TakeBuffer();
    const std::size_t graphStart = 2 + 2 + 2 + std::strlen("C2DLineChart");
    ASSERT_EQ(curve[graphStart], 2);
    curve[graphStart] = 1;
    // version, two empty texts (4 bytes each), colour, width, has-style, mode, interactive, in legend
    curve.erase(curve.begin() + static_cast<std::ptrdiff_t>(graphStart + 1 + 8 + 4 * 6),
                curve.begin() + static_cast<std::ptrdiff_t>(graphStart + 1 + 8 + 4 * 7));
    CArchive cld(curve);
    auto     loaded = cld.ReadOwned<C2DLineChart>();
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->IsHidden());
    EXPECT_TRUE(cld.AtEnd());
}

TEST(GraphFile, BitmapMarkIsStoredAsAGreySquare)
{
    CMark    mark(35, RGB(255, 0, 0), 100, 100);
    CArchive st;
    mark.Serialize(st);
    Bytes expected{0x01, 0x01, 0, 0, 0};
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    for (std::uint32_t v : {grey, 500u, 500u})
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    EXPECT_EQ(st.Buffer(), expected);
    CArchive ld(st.Buffer());
    CMark    loaded;
    loaded.Serialize(ld);
    EXPECT_EQ(loaded.GetType(), CMark::FilledSquare);
    EXPECT_EQ(loaded.GetColor(), RGB(128, 128, 128));
    EXPECT_EQ(loaded.GetSize(), CSize(500, 500));
}

TEST(GraphFile, ReferencesWhereTheyBelong)
{
    // A reference field peeks before it reads: null, back-reference or new object.
    C2DPoint p(1, 2);
    CArchive st;
    st.WriteObject(nullptr);
    st.WriteObject(&p);
    st.WriteObject(&p);
    CArchive ld(st.Buffer());
    EXPECT_EQ(ld.PeekObjectReference(), CArchive::RefKind::Null);
    EXPECT_EQ(ld.ReadObject(nullptr), nullptr);
    EXPECT_EQ(ld.PeekObjectReference(), CArchive::RefKind::NewObject);
    std::unique_ptr<CObject> first(ld.ReadObject(nullptr));
    EXPECT_EQ(ld.PeekObjectReference(), CArchive::RefKind::Reference);
    EXPECT_EQ(ld.ReadObject(nullptr), first.get());
    EXPECT_THROW(ld.PeekObjectReference(), CArchiveException);

    // An axis whose owner is a new object rather than the set or subset around it.
    C2DAxis  axis;
    C2DAxis  other;
    axis.SetOwner(&other);
    CArchive ast;
    ast.WriteObject(&axis);
    CArchive ald(ast.Buffer());
    EXPECT_THROW(ald.ReadOwned<C2DAxis>(), CArchiveException);
}

TEST(GraphFile, DamagedCopiesLoadOrRaise)
{
    const Bytes golden = ReadFile(kGolden);
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(LoadsOrRaises(golden));
    // Cut at every offset: nothing short of the whole loads.
    for (std::size_t n = 0; n < golden.size(); ++n)
        EXPECT_FALSE(LoadsOrRaises(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n)))) << n;
    // Every byte changed to a few telling values.
    int loaded = 0;
    for (std::size_t i = 0; i < golden.size(); ++i)
        for (std::uint8_t value : {0x00, 0x7F, 0xFF})
        {
            if (golden[i] == value)
                continue;
            Bytes damaged = golden;
            damaged[i] = value;
            loaded += LoadsOrRaises(damaged);
        }
    EXPECT_GT(loaded, 100);  // most changed numbers and texts still load
    // Huge counts: every aligned four bytes set to the largest and the most negative int32.
    for (std::size_t i = 0; i + 4 <= golden.size(); ++i)
        for (std::uint32_t value : {0x7FFFFFFFu, 0x80000000u})
        {
            Bytes damaged = golden;
            std::memcpy(&damaged[i], &value, 4);
            LoadsOrRaises(damaged);
        }
}
