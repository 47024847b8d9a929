// The graph label on a fake host: zoom with the rubber band, Escape, zoom out and reset,
// selection by Shift-click, Ctrl+Shift-click and Shift-drag, tooltips within 2 mm, the point
// tooltip, the stored label, and labels whose set is deleted under them.
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/legend.h"
#include "graph2d/textlabel.h"
#include "graph2d/tooltiplogic.h"
#include "graphfixture.h"
#include "labelfixture.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace
{
using Kind = SLabelEvent::Kind;

/// The host's tooltip window, reduced to what the label asks of it.
class CFakeTipHost : public IToolTipHost
{
public:
    bool ToClient(void*, CPoint aScreen, CPoint& aClient, CRect& aClientRect) override
    {
        aClient = aScreen - CPoint(100, 50);
        aClientRect = CRect(0, 0, 1000, 800);
        return true;
    }
    void StartTimer(int, int) override {}
    void StopTimer(int) override {}
    void Capture(void*) override {}
    void Release() override {}
    void SetTipText(const CString& aText) override { text = aText; }
    void PlaceTip(CPoint aScreen, bool aShow) override
    {
        at = aScreen;
        shown = shown || aShow;
    }
    void HideTip() override { shown = false; }
    void Notify(int aCode) override
    {
        if (aCode == TTN_EX_HIDDEN && label)
            label->OnToolTipHidden();
    }

    C2DLabel* label = nullptr;
    CString   text;
    CPoint    at;
    bool      shown = false;
};

class CTipHost : public CFakeHost
{
public:
    CTipHost() : CFakeHost(1000, 800) { logic.SetActive(true); }
    CToolTipLogic* GetToolTip() override { return &logic; }
    CFakeTipHost   tips;
    CToolTipLogic  logic{tips};
};

/// A page whose graph label covers it: a curve at y = 50 (x 0 … 10) in the upper area and
/// one at y = 5 in the lower area, drawn once so that the layout is known.
struct GraphLabelFixture : ::testing::Test
{
    CTipHost         host;
    CLabelManager    manager{&host};
    C2DLabel*        label = nullptr;
    C2DGraphSet*     set = nullptr;
    C2DGraph*        upperCurve = nullptr;
    C2DGraph*        lowerCurve = nullptr;
    CScriptedPrompt  prompts;
    CRecordingDevice screen{CFakeHost::Caps(1000, 800)};
    CDC              screenDc{screen};

    GraphLabelFixture()
    {
        SetPrompts(&prompts);
        host.manager = &manager;
        label = new C2DLabel(&manager);
        host.tips.label = label;
        set = label->GetGraphSet();
        auto* upper = new C2DGraphSubSet;
        auto* lower = new C2DGraphSubSet;
        set->SetLeftTopSubSet(upper);
        set->SetRightBottomSubSet(lower);
        set->SetXAxisStrip(false);
        _2D_GRAPH_DATA data;
        data.points = MakePoints({{0, 50}, {10, 50}});
        upperCurve = upper->AddGraph(data);
        upperCurve->SetName(L"Povrch");
        data.points = MakePoints({{0, 5}, {10, 5}});
        lowerCurve = lower->AddGraph(data);
        lowerCurve->SetName(L"Jádro");
        upper->SetYMin(0);
        upper->SetYMax(100);
        lower->SetYMin(0);
        lower->SetYMax(10);
        label->SetPosition(0, 0, 2000, -2000);
        label->OnInitialUpdate();
        manager.AddLabel(label, false);
        Paint();
    }
    ~GraphLabelFixture() override { SetPrompts(nullptr); }

    void Paint()
    {
        manager.Invalidate(true);
        manager.Draw(&screenDc);
    }
    /// Client pixels of a logical point.
    CPoint Pixel(CPoint aLogical)
    {
        CLabelManager::CMeasureDC dc(&manager);
        dc->LPtoDP(&aLogical);
        return aLogical;
    }
    /// A point of the upper area at value fractions of its width and height.
    CPoint Upper(double fx, double fy)
    {
        const CRect& U = set->GetUpperRect();
        return Pixel(CPoint(U.left + static_cast<int>((U.right - U.left) * fx),
                            U.bottom + static_cast<int>((U.top - U.bottom) * fy)));
    }
    /// Pixels of a length in HIMETRIC at 96 dpi.
    static int Px(int aHimetric) { return aHimetric * 96 / 2540; }
    void Key(int aKey)
    {
        SLabelEvent e;
        e.kind = Kind::KeyDown;
        e.key = aKey;
        manager.WndProc(e);
    }
};
} // namespace

TEST_F(GraphLabelFixture, ZoomWithTheRubberBandThenOutAndBack)
{
    ASSERT_TRUE(set->IsLayoutValid());
    EXPECT_TRUE(label->IsCommandEnabled(ID_GRAPH_ZOOM_IN));
    EXPECT_FALSE(label->IsCommandEnabled(ID_GRAPH_ZOOM_OUT));
    EXPECT_FALSE(label->IsCommandEnabled(ID_GRAPH_ZOOM_RESET));
    ASSERT_TRUE(manager.OnCmdMsg(ID_GRAPH_ZOOM_IN));
    EXPECT_TRUE(label->IsZoomMode());
    EXPECT_EQ(host.cursor, CursorZoom);

    const CPoint a = Upper(0.2, 0.8), b = Upper(0.6, 0.3);
    host.Mouse(Kind::LButtonDown, a.x, a.y, MK_LBUTTON);
    EXPECT_TRUE(host.captured);
    EXPECT_FALSE(label->GetBandRect());  // nothing to show before the first move
    host.Mouse(Kind::MouseMove, b.x, b.y, MK_LBUTTON);
    ASSERT_TRUE(label->GetBandRect());
    EXPECT_EQ(*label->GetBandRect(), CRect(a.x, a.y, b.x, b.y));
    EXPECT_FALSE(manager.IsDragging());  // the page does not move the label meanwhile
    host.Mouse(Kind::LButtonUp, b.x, b.y);
    EXPECT_FALSE(label->IsZoomMode());
    EXPECT_FALSE(label->GetBandRect());
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(set->GetZoomLevel(), 1);
    EXPECT_NEAR(set->GetXMin(), 2.0, 0.2);
    EXPECT_NEAR(set->GetXMax(), 6.0, 0.2);
    EXPECT_TRUE(manager.IsModified());
    EXPECT_TRUE(label->IsCommandEnabled(ID_GRAPH_ZOOM_OUT));
    EXPECT_TRUE(label->IsCommandEnabled(ID_GRAPH_ZOOM_RESET));

    manager.OnCmdMsg(ID_GRAPH_ZOOM_OUT);
    EXPECT_EQ(set->GetZoomLevel(), 0);
    EXPECT_FALSE(label->IsCommandEnabled(ID_GRAPH_ZOOM_OUT));
}

TEST_F(GraphLabelFixture, EscapeOrAClickWithoutMovementLeavesTheRange)
{
    manager.OnCmdMsg(ID_GRAPH_ZOOM_IN);
    const CPoint a = Upper(0.2, 0.8), b = Upper(0.6, 0.3);
    host.Mouse(Kind::LButtonDown, a.x, a.y, MK_LBUTTON);
    host.Mouse(Kind::MouseMove, b.x, b.y, MK_LBUTTON);
    Key(VK_ESCAPE);
    EXPECT_FALSE(label->IsZoomMode());
    EXPECT_FALSE(label->GetBandRect());
    EXPECT_FALSE(host.captured);
    EXPECT_FALSE(manager.HasExclusiveInput());
    host.Mouse(Kind::LButtonUp, b.x, b.y);
    EXPECT_EQ(set->GetZoomLevel(), 0);

    manager.OnCmdMsg(ID_GRAPH_ZOOM_IN);
    host.Mouse(Kind::LButtonDown, a.x, a.y, MK_LBUTTON);
    host.Mouse(Kind::LButtonUp, a.x, a.y);
    EXPECT_EQ(set->GetZoomLevel(), 0);
    EXPECT_FALSE(label->IsZoomMode());

    // Option 0x8 keeps the zoom command off.
    label->SetOptions(GraphNoZoomIn);
    EXPECT_FALSE(label->IsCommandEnabled(ID_GRAPH_ZOOM_IN));
    manager.OnCmdMsg(ID_GRAPH_ZOOM_IN);
    EXPECT_FALSE(label->IsZoomMode());
}

TEST_F(GraphLabelFixture, ShiftClicksAndShiftDragsSelectCurves)
{
    const CPoint onUpper = Pixel(CPoint(0, 0)) + Upper(0.5, 0.5);
    host.Mouse(Kind::LButtonDown, onUpper.x, onUpper.y, MK_LBUTTON | MK_SHIFT);
    host.Mouse(Kind::LButtonUp, onUpper.x, onUpper.y);
    EXPECT_TRUE(upperCurve->IsSelected());
    EXPECT_FALSE(lowerCurve->IsSelected());
    // Shift-click again: the curve toggles off.
    host.Mouse(Kind::LButtonDown, onUpper.x, onUpper.y, MK_LBUTTON | MK_SHIFT);
    host.Mouse(Kind::LButtonUp, onUpper.x, onUpper.y);
    EXPECT_FALSE(upperCurve->IsSelected());

    // Ctrl+Shift adds to the selection.
    const CRect& L = set->GetLowerRect();
    const CPoint onLower = Pixel(CPoint((L.left + L.right) / 2, L.bottom + (L.top - L.bottom) / 2));
    host.Mouse(Kind::LButtonDown, onUpper.x, onUpper.y, MK_LBUTTON | MK_SHIFT);
    host.Mouse(Kind::LButtonUp, onUpper.x, onUpper.y);
    host.Mouse(Kind::LButtonDown, onLower.x, onLower.y, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
    host.Mouse(Kind::LButtonUp, onLower.x, onLower.y);
    EXPECT_TRUE(upperCurve->IsSelected());
    EXPECT_TRUE(lowerCurve->IsSelected());

    // Shift-drag over the lower curve only: the others are let go first.
    const CPoint from = Pixel(CPoint(L.left + 20, L.top - 20)), to = Pixel(CPoint(L.right - 20, L.bottom + 20));
    host.Mouse(Kind::LButtonDown, from.x, from.y, MK_LBUTTON | MK_SHIFT);
    EXPECT_FALSE(upperCurve->IsSelected());
    EXPECT_TRUE(label->IsBandActive());
    host.Mouse(Kind::MouseMove, to.x, to.y, MK_LBUTTON | MK_SHIFT);
    ASSERT_TRUE(label->GetBandRect());
    host.Mouse(Kind::LButtonUp, to.x, to.y);
    EXPECT_FALSE(upperCurve->IsSelected());
    EXPECT_TRUE(lowerCurve->IsSelected());
    EXPECT_FALSE(label->IsBandActive());
    EXPECT_EQ(Pixel(CPoint(0, 0)), CPoint(0, 0));

    // Without selection by Shift-click (option 0x2) nothing changes.
    label->SetOptions(GraphNoSelection);
    host.Mouse(Kind::LButtonDown, onUpper.x, onUpper.y, MK_LBUTTON | MK_SHIFT);
    host.Mouse(Kind::LButtonUp, onUpper.x, onUpper.y);
    EXPECT_FALSE(upperCurve->IsSelected());
}

TEST_F(GraphLabelFixture, TooltipsOnlyWithinTwoMillimetres)
{
    const CPoint onCurve = Upper(0.5, 0.5);
    CString      text;
    EXPECT_TRUE(label->GetGraphToolTip(onCurve + CPoint(0, Px(150)), text));
    EXPECT_EQ(text, CString(L"Povrch"));
    EXPECT_FALSE(label->GetGraphToolTip(onCurve + CPoint(0, Px(250)), text));
    label->SetOptions(GraphNoToolTips);
    EXPECT_FALSE(label->GetGraphToolTip(onCurve, text));
    label->SetOptions(0);

    // A click on a point shows its values at once, until the tip goes away.
    host.Mouse(Kind::LButtonDown, onCurve.x, onCurve.y, MK_LBUTTON);
    EXPECT_TRUE(host.tips.shown);
    EXPECT_EQ(host.tips.text, CString(L" 5.00, 50.00 "));
    EXPECT_TRUE(set->IsPointMarkShown());
    host.Mouse(Kind::LButtonUp, onCurve.x, onCurve.y);
    label->GetToolTip()->Pop();
    host.tips.Notify(TTN_EX_HIDDEN);
    EXPECT_FALSE(set->IsPointMarkShown());
    EXPECT_EQ(label->GetToolTip()->GetToolCount(), 2);
}

TEST(GraphLabel, WithoutALayoutNothingInteractive)
{
    CTipHost      host;
    CLabelManager manager(&host);
    host.manager = &manager;
    auto* label = new C2DLabel(&manager);
    label->SetPosition(0, 0, 2000, -2000);
    manager.AddLabel(label, false);
    ASSERT_FALSE(label->GetGraphSet()->IsLayoutValid());
    EXPECT_FALSE(label->IsCommandEnabled(ID_GRAPH_ZOOM_IN));
    CString text;
    EXPECT_FALSE(label->GetGraphToolTip(CPoint(500, 400), text));
    EXPECT_FALSE(label->GetCoordToolTip(CPoint(500, 400), text));
    // The press goes to the page, which may drag the label.
    host.Mouse(Kind::LButtonDown, 500, 400, MK_LBUTTON);
    EXPECT_TRUE(manager.IsDragging());
}

// --- The stored page with a graph label -----------------------------------------------------------

namespace
{
using Bytes = std::vector<std::uint8_t>;
const char* GraphGoldenPath = GRAPH2D_TEST_DATA "/labelpage-graph.bin";

/// A graph label over the upper part of the page with one curve, and a text label of a row and
/// a paragraph whose top follows the graph's bottom.
std::unique_ptr<CLabelManager> BuildGraphPage()
{
    auto  page = std::make_unique<CLabelManager>();
    auto* graph = new C2DLabel(page.get());
    graph->SetName(L"Graf");
    graph->SetOptions(GraphNoMenu);
    graph->SetPosition(0, 0, 2000, -1500);
    C2DGraphSet* set = graph->GetGraphSet();
    auto*        subset = new C2DGraphSubSet;
    set->SetLeftTopSubSet(subset);
    _2D_GRAPH_DATA data;
    data.points = MakePoints({{0, 850}, {60, 300}});
    subset->AddGraph(data)->SetName(L"Povrch");
    page->AddLabel(graph, false);

    auto* note = new CTextLabel(page.get());
    note->SetName(L"Poznámka");
    note->SetLeft(100);
    note->SetTopRelative(graph, EdgeBottom);
    note->AddToken(new CRow(L"Kalení do oleje", nullptr, RGB(0, 0, 0), TA_LEFT, true));
    note->AddToken(new CParagraph(L"Teplota povrchu a jádra", nullptr, RGB(0, 0, 128), DT_WORDBREAK, true));
    page->AddLabel(note, false);
    return page;
}

Bytes StorePage(const CLabelManager& aPage)
{
    CArchive ar(std::string("graphpage.bin"));
    ar.WriteObject(&aPage);
    return ar.TakeBuffer();
}

CArchiveException::Cause LoadFails(const Bytes& aBytes)
{
    try
    {
        CArchive ar(aBytes, "graphpage.bin");
        ar.ReadOwned<CLabelManager>();
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return CArchiveException::none;
}
} // namespace

TEST(GraphLabelArchive, APageWithAGraphLabelKeepsItsBytes)
{
    const Bytes bytes = StorePage(*BuildGraphPage());
    if (std::getenv("KALORIX_UPDATE_GOLDEN"))
        std::ofstream(GraphGoldenPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ifstream in(GraphGoldenPath, std::ios::binary);
    const Bytes   golden{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes, golden);

    CArchive ar(golden, "graphpage.bin");
    std::unique_ptr<CLabelManager> page = ar.ReadOwned<CLabelManager>();
    ASSERT_EQ(page->GetLabelCount(), 2);
    auto* graph = dynamic_cast<C2DLabel*>(page->GetLabel(0));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetOptions(), GraphNoMenu);
    ASSERT_NE(graph->GetGraphSet(), nullptr);
    EXPECT_EQ(graph->GetGraphSet(), graph->GetData());
    EXPECT_EQ(graph->GetGraphSet()->GetLabelCount(), 1);
    ASSERT_EQ(graph->GetGraphSet()->GetSubSetCount(), 1);
    EXPECT_EQ(page->GetLabel(1)->GetCoord(EdgeTop).GetRelativeLabel(), graph);
    EXPECT_EQ(StorePage(*page), golden);

    // The graph label's own version byte follows the set's reference: 2 is refused.
    Bytes wrong = golden;
    const std::string name = "C2DLabel";
    const auto at = std::search(wrong.begin(), wrong.end(), name.begin(), name.end());
    ASSERT_NE(at, wrong.end());
    // Find the graph label's part: version 1, use-font 1, options 4, just before the text label.
    const std::string text = "CTextLabel";
    const auto textAt = std::search(wrong.begin(), wrong.end(), text.begin(), text.end());
    ASSERT_NE(textAt, wrong.end());
    // Back from the text label's class record: 6 bytes of tag, schema and length, then the
    // manager's list has not started yet; the graph label ends with 01 | 01000000 | 04000000.
    const std::size_t end = static_cast<std::size_t>(textAt - wrong.begin()) - 6;
    ASSERT_EQ(wrong[end - 9], 1);
    ASSERT_EQ(wrong[end - 4], GraphNoMenu);
    wrong[end - 9] = 2;
    EXPECT_EQ(LoadFails(wrong), CArchiveException::badSchema);

    for (std::size_t n = 0; n < golden.size(); n += 3)
        EXPECT_NE(LoadFails(Bytes(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n))),
                  CArchiveException::none);
    // Every byte changed once: an archive error or a whole page, never a crash or a leak.
    for (std::size_t i = 0; i < golden.size(); ++i)
    {
        Bytes damaged = golden;
        damaged[i] ^= 0xFF;
        LoadFails(damaged);
    }
}

// --- A set deleted under its labels ---------------------------------------------------------------

// An owner that keeps its set without auto-delete may delete it while labels still show it: the
// labels are left without data, draw without it, ignore the mouse and the commands, and the page
// is stored and read back.
TEST(GraphLabelData, ASetDeletedUnderItsLabelsLeavesThemWithoutData)
{
    CScriptedPrompt prompts;
    CPromptScope    scope(prompts);
    CTipHost        host;
    CLabelManager   page(&host);
    host.manager = &page;
    auto set = std::make_unique<C2DGraphSet>();
    set->SetAutoDelete(false);
    auto* subset = new C2DGraphSubSet;
    set->SetLeftTopSubSet(subset);
    _2D_GRAPH_DATA data;
    data.points = MakePoints({{0, 850}, {60, 300}});
    subset->AddGraph(data)->SetName(L"Povrch");

    auto* graph = new C2DLabel(&page, set.get());
    graph->SetPosition(0, 0, 2000, -1500);
    graph->OnInitialUpdate();
    page.AddLabel(graph, false);
    auto* legend = new C2DLegend(&page, set.get(), subset);
    legend->SetOwner(graph);
    legend->SetPosition(1500, 0, 2000, -400);
    page.AddLabel(legend, false);
    auto* box = new CBoxLabel(&page, {200, 100}, set.get());
    box->SetPosition(0, -1600, 400, -1900);
    page.AddLabel(box, false);
    CRecordingDevice screen{CFakeHost::Caps(1000, 800)};
    CDC              screenDc{screen};
    page.Invalidate(true);
    page.Draw(&screenDc);
    ASSERT_EQ(set->GetLabelCount(), 3);

    set.reset();
    for (CLabel* label : std::initializer_list<CLabel*>{graph, legend, box})
        EXPECT_EQ(label->GetData(), nullptr) << label->GetRuntimeClass()->m_name;
    EXPECT_EQ(graph->GetGraphSet(), nullptr);
    EXPECT_EQ(legend->GetGraphSet(), nullptr);
    EXPECT_EQ(legend->GetSubSet(), nullptr);

    page.Invalidate(true);
    page.Draw(&screenDc);
    CLabelManager::CMeasureDC dc(&page);
    for (CPoint at : {CPoint(1000, -700), CPoint(1700, -200)})
    {
        dc->LPtoDP(&at);
        host.Mouse(Kind::MouseMove, at.x, at.y);
        host.Mouse(Kind::LButtonDown, at.x, at.y, MK_LBUTTON | MK_SHIFT);
        host.Mouse(Kind::LButtonUp, at.x, at.y, MK_SHIFT);
        host.Mouse(Kind::LButtonDblClk, at.x, at.y, MK_LBUTTON);
        host.Mouse(Kind::RButtonUp, at.x, at.y);
    }
    EXPECT_TRUE(host.menus.empty());
    for (int command : {ID_GRAPH_ZOOM_IN, ID_GRAPH_ZOOM_OUT, ID_GRAPH_ZOOM_RESET, ID_GRAPH_FONT, ID_GRAPH_LEGEND,
                        ID_GRAPH_X_AXIS, ID_GRAPH_PROPERTIES, ID_GRAPH_EXPORT, ID_GRAPH_IMPORT})
        EXPECT_TRUE(graph->OnCmdMsg(command)) << command;
    for (int command : {ID_LEGEND_REPLACE, ID_LEGEND_PREFIX, ID_GRAPH_PROPERTIES})
        EXPECT_TRUE(legend->OnCmdMsg(command)) << command;
    EXPECT_FALSE(graph->IsZoomMode());
    EXPECT_EQ(page.GetLabelCount(), 3);  // no legend came or went

    const Bytes bytes = StorePage(page);
    CArchive    ar(bytes, "graphpage.bin");
    std::unique_ptr<CLabelManager> loaded = ar.ReadOwned<CLabelManager>();
    ASSERT_EQ(loaded->GetLabelCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->GetLabel(i)->GetData(), nullptr) << i;
    EXPECT_EQ(StorePage(*loaded), bytes);
}
