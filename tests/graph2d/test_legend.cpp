// The legend on the fake host: its size and rows, what it lists, selection by clicks with Shift
// and Ctrl, the in-place rename, replace (the table of the cases that matter), prefix and
// suffix, its font, the properties of a curve's y axis, hiding, the stored legend, and legends
// of one y axis while the graph's axes are built anew.
#include "commandfixture.h"

#include "graph2d/labelmanager.h"
#include "platform/archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Kind = SLabelEvent::Kind;

struct LegendFixture : GraphCommandFixture
{
    C2DLegend* legend = nullptr;

    LegendFixture()
    {
        label->OnLegend();
        legend = static_cast<C2DLegend*>(manager.GetLabel(1));
        manager.SetModified(false);
        Paint();
    }
    CPoint NameAt(int aEntry) { return Centre(legend->GetEntries().at(static_cast<std::size_t>(aEntry)).rect); }
    bool Click(int aEntry, unsigned aFlags = 0)
    {
        const CPoint at = NameAt(aEntry);
        const bool   handled = host.Mouse(Kind::LButtonDown, at.x, at.y, MK_LBUTTON | aFlags);
        host.Mouse(Kind::LButtonUp, at.x, at.y);
        Paint();
        return handled;
    }
    std::vector<bool> Selected() const
    {
        return {surface->IsSelected(), middle->IsSelected(), core->IsSelected(), hardness->IsSelected()};
    }
    std::vector<CString> Names() const
    {
        return {surface->GetName(), middle->GetName(), core->GetName(), hardness->GetName()};
    }
    CSize Size()
    {
        CLabelManager::CMeasureDC dc(&manager);
        return legend->GetSize(dc.get());
    }
};
} // namespace

TEST_F(LegendFixture, ListsVisibleCurvesInRowsAndSizesItselfToThem)
{
    ASSERT_EQ(legend->GetEntries().size(), 4u);
    const std::vector<int> ids = {surface->GetSerialId(), middle->GetSerialId(), core->GetSerialId(),
                                  hardness->GetSerialId()};
    const CRect box = legend->GetRect(&screenDc);
    int         previousTop = box.top + 1;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const C2DLegend::SEntry& entry = legend->GetEntries()[i];
        EXPECT_EQ(entry.serialId, ids[i]);
        // Rows go down the legend, names after the samples, all inside it.
        EXPECT_LT(entry.rect.bottom, previousTop);
        previousTop = entry.rect.top;
        EXPECT_GT(entry.rect.left, box.left);
        EXPECT_LE(entry.rect.right, box.right);
        EXPECT_GT(entry.rect.top, box.bottom);
    }
    const CSize four = Size();
    EXPECT_EQ(four, CSize(box.Width(), box.top - box.bottom));

    // A hidden curve and one kept out of the legend drop out; showing hidden curves brings the
    // hidden one back. Each row is the same height.
    core->SetHidden(true);
    middle->SetInLegend(false);
    const CSize two = Size();
    EXPECT_EQ(legend->GetListedGraphs(), (std::vector<C2DGraph*>{surface, hardness}));
    set->SetShowHidden(true);
    const CSize three = Size();
    EXPECT_EQ(legend->GetListedGraphs(), (std::vector<C2DGraph*>{surface, core, hardness}));
    EXPECT_EQ(four.cy - three.cy, three.cy - two.cy);

    // Nothing listed: no size at all.
    upper->RemoveAllGraphs();
    lower->RemoveAllGraphs();
    EXPECT_EQ(Size(), CSize(0, 0));
}

TEST_F(LegendFixture, NamesBelowTheBottomEdgeAreNotListedForClicks)
{
    const C2DLegend::SEntry second = legend->GetEntries()[1];
    legend->SetBottom(second.rect.top - 5);  // just below the second name (rectangles are normalised)
    Paint();
    // The upper subset ends after two names; the lower subset's name fits no better.
    ASSERT_EQ(legend->GetEntries().size(), 2u);
    EXPECT_EQ(legend->GraphFromPoint(second.rect.CenterPoint()), middle);
    EXPECT_EQ(legend->GraphFromPoint(CPoint(second.rect.CenterPoint().x, second.rect.top - 100)), nullptr);
}

TEST_F(LegendFixture, ClicksSelectShiftTakesARangeCtrlToggles)
{
    EXPECT_TRUE(Click(1));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(manager.IsModified());
    // Shift: from the last selected name above the clicked one, others let go.
    EXPECT_TRUE(Click(3, MK_SHIFT));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, true}));
    // Ctrl toggles one name.
    Click(2, MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, true}));
    Click(0, MK_CONTROL);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, false, true}));
    // Shift with nothing selected above: from the first name.
    set->DeselectAll();
    Click(2, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, true, true, false}));
    // A press beside the names is the page's (it may drag the legend).
    const CRect box = legend->GetRect(&screenDc);
    const CPoint margin = Pixel(CPoint(box.left + 2, box.bottom + 2));
    EXPECT_FALSE(legend->WndProc({Kind::LButtonDown, margin, MK_LBUTTON, 0}));

    // Owner option 0x2, or an owner that is no graph label: no selection by click.
    set->DeselectAll();
    label->SetOptions(GraphNoSelection);
    const SLabelEvent press{Kind::LButtonDown, NameAt(0), MK_LBUTTON, 0};
    EXPECT_FALSE(legend->WndProc(press));
    legend->SetOwner(nullptr);
    label->SetOptions(0);
    EXPECT_FALSE(legend->WndProc(press));
    EXPECT_EQ(Selected(), (std::vector<bool>(4, false)));
    EXPECT_FALSE(host.Mouse(Kind::RButtonUp, NameAt(0).x, NameAt(0).y));
    EXPECT_TRUE(host.menus.empty());
}

TEST_F(LegendFixture, ASelectedNameIsRenamedInPlace)
{
    Click(1);
    ASSERT_TRUE(windows.edits.empty());
    Click(1);
    ASSERT_EQ(windows.edits.size(), 1u);
    const CFakeGraphWindows::SEdit& edit = windows.edits[0];
    EXPECT_EQ(edit.text, CString(L"Střed"));
    CRect device = legend->GetEntries()[1].rect;
    screenDc.LPtoDP(&device);
    device.NormalizeRect();
    EXPECT_EQ(edit.rect.left, device.left);
    EXPECT_EQ(edit.rect.right, std::min(device.right + 15, 1000));
    EXPECT_LT(edit.font.lfHeight, 0);  // the character height in pixels
    EXPECT_EQ(edit.font.lfHeight, -13);

    manager.SetModified(false);
    edit.done(CString(L"Střed (r/2)"));
    EXPECT_EQ(middle->GetName(), CString(L"Střed (r/2)"));
    EXPECT_TRUE(manager.IsModified());

    // An editor still open when its legend goes renames nothing.
    Click(1);
    ASSERT_EQ(windows.edits.size(), 2u);
    label->OnLegend();  // removes the legend
    ASSERT_FALSE(label->HasLegend());
    windows.edits[1].done(CString(L"Nic"));
    EXPECT_EQ(middle->GetName(), CString(L"Střed (r/2)"));
}

TEST(LegendReplace, CasesThatMatter)
{
    struct SCase
    {
        const wchar_t* name;
        const wchar_t* find;
        const wchar_t* replace;
        bool           matchCase;
        const wchar_t* result;
        int            count;
    };
    const SCase cases[] = {
        {L"xABCx", L"abc", L"q", false, L"xqx", 1},
        {L"xABCx", L"abc", L"q", true, L"xABCx", 0},
        {L"aaa", L"a", L"aa", true, L"aaaaaa", 3},        // goes on behind what it put in
        {L"aaa", L"", L"q", true, L"aaa", 0},             // nothing to find
        {L"Čára čára", L"čá", L"X", false, L"Xra Xra", 2}, // Czech letters compare upper-cased
        {L"T = 850 °C", L" ", L"", true, L"T=850°C", 3},
    };
    for (const SCase& c : cases)
    {
        CString name(c.name);
        EXPECT_EQ(C2DLegend::ReplaceInName(name, CString(c.find), CString(c.replace), c.matchCase), c.count) << c.name;
        EXPECT_EQ(name, CString(c.result)) << c.name;
    }
}

TEST_F(LegendFixture, ReplaceInSelectedOrAllNamesReportsAndRemembers)
{
    // Nothing selected: the dialog offers all curves only.
    windows.answer = [](SLegendNameRequest& r) {
        r.find = L"r";
        r.replace = L"R";
        r.matchCase = false;
        return true;
    };
    manager.OnCmdMsg(ID_LEGEND_REPLACE);  // the graph label is active: the legend gets it directly
    legend->OnReplace();
    ASSERT_GE(windows.asked.size(), 1u);
    const SLegendNameRequest& first = windows.asked.back();
    EXPECT_EQ(first.kind, SLegendNameRequest::Kind::Replace);
    EXPECT_TRUE(first.noSelection);
    EXPECT_EQ(first.scope, 1);
    EXPECT_TRUE(first.matchCase);
    EXPECT_EQ(first.find, CString());
    EXPECT_EQ(Names(), (std::vector<CString>{L"PovRch", L"Střed", L"JádRo", L"TvRdost"}));
    ASSERT_FALSE(prompts.m_shown.empty());
    EXPECT_EQ(prompts.m_shown.back().id, 40144u);
    EXPECT_EQ(prompts.m_shown.back().icon, PromptIcon::Information);
    EXPECT_EQ(FormatPromptText(40144, prompts.m_shown.back().args), CString(L"3 nahrazení."));
    EXPECT_TRUE(manager.IsModified());

    // With a selection: the selected ones only, one replacement still marks the page; the
    // texts of last time come back (the find text upper-cased, as it was searched).
    Paint();
    Click(0);
    manager.SetModified(false);
    windows.answer = [](SLegendNameRequest& r) {
        r.find = L"povrch";
        r.replace = L"Okraj";
        return true;
    };
    legend->OnReplace();
    const SLegendNameRequest& second = windows.asked.back();
    EXPECT_FALSE(second.noSelection);
    EXPECT_EQ(second.scope, 0);
    EXPECT_EQ(second.find, CString(L"R"));
    EXPECT_EQ(second.replace, CString(L"R"));
    EXPECT_FALSE(second.matchCase);
    EXPECT_EQ(Names(), (std::vector<CString>{L"Okraj", L"Střed", L"JádRo", L"TvRdost"}));
    EXPECT_EQ(FormatPromptText(40144, prompts.m_shown.back().args), CString(L"1 nahrazení."));
    EXPECT_TRUE(manager.IsModified());

    // An empty find text changes nothing and reports 0; Cancel reports nothing.
    manager.SetModified(false);
    windows.answer = [](SLegendNameRequest& r) {
        r.find = L"";
        return true;
    };
    legend->OnReplace();
    EXPECT_EQ(FormatPromptText(40144, prompts.m_shown.back().args), CString(L"0 nahrazení."));
    EXPECT_FALSE(manager.IsModified());
    const std::size_t shown = prompts.m_shown.size();
    windows.answer = nullptr;
    legend->OnReplace();
    EXPECT_EQ(prompts.m_shown.size(), shown);
}

TEST_F(LegendFixture, PrefixAndSuffixGoToTheCurvesInScope)
{
    Click(1);
    Click(3, MK_CONTROL);
    windows.answer = [](SLegendNameRequest& r) {
        r.text = L"Ocel 1: ";
        return true;
    };
    legend->OnPrefix();
    EXPECT_EQ(windows.asked.back().kind, SLegendNameRequest::Kind::Prefix);
    EXPECT_EQ(windows.asked.back().scope, 0);
    EXPECT_EQ(Names(), (std::vector<CString>{L"Povrch", L"Ocel 1: Střed", L"Jádro", L"Ocel 1: Tvrdost"}));
    EXPECT_TRUE(manager.IsModified());

    windows.answer = [](SLegendNameRequest& r) {
        r.text = L" [HV]";
        r.scope = 1;
        return true;
    };
    legend->OnSuffix();
    EXPECT_EQ(windows.asked.back().kind, SLegendNameRequest::Kind::Suffix);
    EXPECT_EQ(Names(), (std::vector<CString>{L"Povrch [HV]", L"Ocel 1: Střed [HV]", L"Jádro [HV]", L"Ocel 1: Tvrdost [HV]"}));

    // An empty text changes nothing.
    manager.SetModified(false);
    windows.answer = [](SLegendNameRequest& r) {
        r.text = L"";
        return true;
    };
    legend->OnSuffix();
    EXPECT_FALSE(manager.IsModified());
}

TEST_F(LegendFixture, OwnFontFromTheFontPicker)
{
    LOGFONT chosen = set->GetFont();
    chosen.lfHeight = -21;
    chosen.lfItalic = 1;
    prompts.m_fonts.push_back(CScriptedPrompt::SFontChoice{chosen, 0});
    legend->OnCmdMsg(ID_GRAPH_FONT);
    ASSERT_EQ(prompts.m_fontRequests.size(), 1u);
    EXPECT_EQ(prompts.m_fontRequests[0].lfHeight, -13);  // the graph's 10 pt
    EXPECT_FALSE(legend->GetUseGraphFont());
    EXPECT_EQ(legend->GetOwnFont().lfHeight, 16);  // 21 px = 15.75 pt
    EXPECT_EQ(legend->GetOwnFont().lfItalic, 1);
    EXPECT_EQ(set->GetFont().lfHeight, 10);  // the graph keeps its own
    EXPECT_TRUE(manager.IsModified());
    // The bigger font makes a bigger legend.
    CLabelManager::CMeasureDC dc(&manager);
    EXPECT_EQ(legend->GetLegendFont(dc.get()).lfHeight, -53);  // 21 pixels of 2.5 logical units
}

TEST_F(LegendFixture, PropertiesOpenTheOnlySubsetOrAskWhichOne)
{
    EXPECT_FALSE(legend->IsCommandEnabled(ID_GRAPH_PROPERTIES));
    Click(0);
    Click(3, MK_CONTROL);
    ASSERT_TRUE(legend->IsCommandEnabled(ID_GRAPH_PROPERTIES));
    // The menu 1603 shows 40114 as it stands.
    host.Mouse(Kind::RButtonUp, NameAt(0).x, NameAt(0).y);
    ASSERT_EQ(host.menus.size(), 1u);
    EXPECT_EQ(host.menus[0].resource, 1603);
    for (const SLabelMenuItem& item : host.menus[0].items)
        EXPECT_TRUE(item.id != ID_GRAPH_PROPERTIES || item.enabled);
    legend->OnCmdMsg(ID_GRAPH_PROPERTIES);
    ASSERT_EQ(runner.chooser.size(), 1u);
    EXPECT_EQ(runner.chooser[0], (std::vector<C2DGraphSubSet*>{upper, lower}));
    EXPECT_TRUE(runner.sheets.empty());  // cancelled

    // One subset: no question.
    set->DeselectAll();
    Paint();
    Click(1);
    Click(2, MK_CONTROL);
    legend->OnCmdMsg(ID_GRAPH_PROPERTIES);
    EXPECT_EQ(runner.chooser.size(), 1u);
    ASSERT_EQ(runner.sheets.size(), 1u);
    EXPECT_EQ(runner.sheets[0].activePage, 1);
}

TEST_F(LegendFixture, DoubleClickOnANameOpensItsCurvesPage)
{
    const CPoint at = NameAt(3);
    EXPECT_TRUE(host.Mouse(Kind::LButtonDblClk, at.x, at.y, MK_LBUTTON));
    ASSERT_EQ(runner.sheets.size(), 1u);
    EXPECT_EQ(runner.sheets[0].activePage, 1);
}

TEST_F(LegendFixture, HideFromTheMenuDeletesTheLegendOnly)
{
    host.menuAnswer = ID_LABEL_HIDE;
    host.Mouse(Kind::RButtonUp, NameAt(0).x, NameAt(0).y);
    EXPECT_EQ(manager.GetLabelCount(), 1);
    EXPECT_FALSE(label->HasLegend());
    EXPECT_EQ(set->GetLabelCount(), 1);
    Paint();  // nothing points at the deleted legend
}

// --- The stored legend ------------------------------------------------------------------------------

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes Store(const CLabelManager& aPage)
{
    CArchive ar(std::string("legend.bin"));
    ar.WriteObject(&aPage);
    return ar.TakeBuffer();
}

CArchiveException::Cause LoadFails(const Bytes& aBytes)
{
    try
    {
        CArchive ar(aBytes, "legend.bin");
        ar.ReadOwned<CLabelManager>();
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return CArchiveException::none;
}

/// Where the stored own font of face aFace starts (its face name sits 28 bytes in).
std::size_t FontAt(const Bytes& aBytes, const char* aFace)
{
    Bytes pattern;
    for (const char* c = aFace; *c; ++c)
        pattern.insert(pattern.end(), {static_cast<std::uint8_t>(*c), 0});
    const auto at = std::search(aBytes.begin(), aBytes.end(), pattern.begin(), pattern.end());
    return at == aBytes.end() ? 0 : static_cast<std::size_t>(at - aBytes.begin()) - 28;
}
} // namespace

TEST_F(LegendFixture, AStoredLegendKeepsItsSubsetFontAndGap)
{
    auto* second = new C2DLegend(&manager, set, lower);
    second->SetOwner(label);
    second->SetPosition(100, -1500, 600, -1900);
    LOGFONT own{};
    own.lfHeight = 14;
    SetFaceName(own, u"Liberation Sans");
    second->SetFont(own);
    manager.AddLabel(second, false);
    const Bytes bytes = Store(manager);

    CArchive ar(bytes, "legend.bin");
    std::unique_ptr<CLabelManager> page = ar.ReadOwned<CLabelManager>();
    ASSERT_EQ(page->GetLabelCount(), 3);
    auto* all = dynamic_cast<C2DLegend*>(page->GetLabel(1));
    auto* one = dynamic_cast<C2DLegend*>(page->GetLabel(2));
    ASSERT_TRUE(all && one);
    C2DGraphSet* loaded = static_cast<C2DLabelRoot*>(page->GetLabel(0))->GetGraphSet();
    EXPECT_EQ(all->GetGraphSet(), loaded);
    EXPECT_EQ(all->GetSubSet(), nullptr);
    EXPECT_TRUE(all->GetUseGraphFont());
    EXPECT_EQ(one->GetSubSet(), loaded->GetRightBottomSubSet());
    EXPECT_FALSE(one->GetUseGraphFont());
    EXPECT_EQ(one->GetOwnFont().lfHeight, 14);
    EXPECT_DOUBLE_EQ(one->GetGapFactor(), 0.125);
    EXPECT_EQ(one->GetOwner(), page->GetLabel(0));
    EXPECT_EQ(Store(*page), bytes);

    // The first legend's part (no subset, the graph's font, an empty own font, the gap) and the
    // second legend's gap are found by their bytes; versions and gaps are checked.
    Bytes firstTail = {1, 0, 0, 0, 0, 1, 0, 0, 0};
    firstTail.resize(firstTail.size() + 92, 0);
    const double gapBytes = 0.125;
    firstTail.insert(firstTail.end(), reinterpret_cast<const std::uint8_t*>(&gapBytes),
                     reinterpret_cast<const std::uint8_t*>(&gapBytes) + 8);
    const auto first = std::search(bytes.begin(), bytes.end(), firstTail.begin(), firstTail.end());
    ASSERT_NE(first, bytes.end());
    Bytes wrong = bytes;
    wrong[static_cast<std::size_t>(first - bytes.begin())] = 2;
    EXPECT_EQ(LoadFails(wrong), CArchiveException::badSchema);
    const std::size_t font = FontAt(bytes, "Liberation Sans");
    ASSERT_GT(font, 0u);
    double stored = 0;
    std::memcpy(&stored, &bytes[font + 92], 8);
    ASSERT_EQ(stored, 0.125);
    for (double gap : {std::numeric_limits<double>::quiet_NaN(), -1.0, 1e300})
    {
        Bytes badGap = bytes;
        std::memcpy(&badGap[font + 92], &gap, 8);
        EXPECT_EQ(LoadFails(badGap), CArchiveException::badSchema) << gap;
    }
    // Every byte changed once: an archive error or a whole page, never a crash.
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        Bytes damaged = bytes;
        damaged[i] ^= 0xFF;
        LoadFails(damaged);
    }
}

TEST_F(LegendFixture, OnlyFontAndPropertiesOfItsSubsetReachALegend)
{
    auto* hardnessLegend = new C2DLegend(&manager, set, lower);
    hardnessLegend->SetTop(-1000);
    hardnessLegend->SetRight(2000);
    manager.AddLabel(hardnessLegend, false);
    auto invalidatedBy = [&](C2DLegend* aLegend, unsigned aHigh, std::intptr_t aParam) {
        host.invalidated.clear();
        aLegend->OnLabelChanged(label, LabelCode(LabelContents, aHigh), aParam);
        return !host.invalidated.empty();
    };
    const auto upperParam = reinterpret_cast<std::intptr_t>(upper);
    const auto lowerParam = reinterpret_cast<std::intptr_t>(lower);
    EXPECT_TRUE(invalidatedBy(hardnessLegend, 0x02, 0));             // font
    EXPECT_TRUE(invalidatedBy(hardnessLegend, 0x14, lowerParam));    // its subset's properties
    EXPECT_FALSE(invalidatedBy(hardnessLegend, 0x14, upperParam));   // another subset's
    EXPECT_FALSE(invalidatedBy(hardnessLegend, 0x40, 0));            // selection
    EXPECT_FALSE(invalidatedBy(hardnessLegend, 0x20, 0));            // names announced before
    EXPECT_TRUE(invalidatedBy(legend, 0x14, upperParam));            // the legend of all subsets
    Paint();
    EXPECT_EQ(hardnessLegend->GetListedGraphs(), (std::vector<C2DGraph*>{hardness}));
    ASSERT_EQ(hardnessLegend->GetEntries().size(), 1u);
}

// --- Legends of one y axis while the graph's axes are built anew ------------------------------------

namespace
{
/// Ends every sheet with OK, after aEdit (when given) changed the working copy.
class COkRunner : public CRecordingRunner
{
public:
    bool RunSheet(const S2DSheetRequest& aRequest) override
    {
        CRecordingRunner::RunSheet(aRequest);
        if (edit)
            edit(*aRequest.working);
        return true;
    }
    std::function<void(C2DGraphSet&)> edit;
};

/// Beside the legend of all curves, a legend of the upper-left y axis (label 2) and one of the
/// lower-right y axis (label 3).
struct AxisLegendFixture : LegendFixture
{
    C2DLegend* upperLegend = AddLegend(upper, -700);
    C2DLegend* lowerLegend = AddLegend(lower, -1300);

    AxisLegendFixture() { Paint(); }

    C2DLegend* AddLegend(C2DGraphSubSet* aSubSet, int aTop)
    {
        auto* added = new C2DLegend(&manager, set, aSubSet);
        added->SetOwner(label);
        added->SetPosition(1300, aTop, 2000, aTop - 550);
        manager.AddLabel(added, false);
        return added;
    }
    static C2DLegend* LegendOf(CLabelManager& aPage, int aIndex)
    {
        return dynamic_cast<C2DLegend*>(aPage.GetLabel(aIndex));
    }
    static C2DGraphSet* SetOf(CLabelManager& aPage)
    {
        return static_cast<C2DLabelRoot*>(aPage.GetLabel(0))->GetGraphSet();
    }
    /// What the user does next with aLegend: the page drawn, its first name clicked, a suffix
    /// added to all the names it lists, its properties asked for (and cancelled), the page
    /// stored and read back byte for byte. Returns the page read back.
    std::unique_ptr<CLabelManager> UseAndReload(C2DLegend* aLegend)
    {
        Paint();
        if (!aLegend->GetEntries().empty())
        {
            const CPoint at = Centre(aLegend->GetEntries().front().rect);
            host.Mouse(Kind::LButtonDown, at.x, at.y, MK_LBUTTON);
            host.Mouse(Kind::LButtonUp, at.x, at.y);
        }
        windows.answer = [](SLegendNameRequest& aRequest) {
            aRequest.scope = 1;
            aRequest.text = CString(L" °C");
            return true;
        };
        aLegend->OnCmdMsg(ID_LEGEND_SUFFIX);
        aLegend->OnCmdMsg(ID_GRAPH_PROPERTIES);
        Paint();
        for (C2DGraph* graph : aLegend->GetListedGraphs())
            EXPECT_EQ(graph->GetName().Right(3), CString(L" °C")) << graph->GetName();
        const Bytes bytes = Store(manager);
        CArchive    ar(bytes, "legend.bin");
        std::unique_ptr<CLabelManager> page = ar.ReadOwned<CLabelManager>();
        EXPECT_EQ(Store(*page), bytes);
        return page;
    }
};
} // namespace

// OK in the property sheet copies the working set back into the graph: the legend of the
// upper-left axis goes on listing that axis, with the names the sheet gave.
TEST_F(AxisLegendFixture, OkInThePropertySheetKeepsItsAxis)
{
    COkRunner ok;
    Set2DSheetRunner(&ok);
    ok.edit = [](C2DGraphSet& aWorking) { aWorking.GetLeftTopSubSet()->GetGraph(0)->SetName(CString(L"Okraj")); };
    ASSERT_TRUE(upperLegend->OpenPropertySheet(upper, 1, upperLegend->GetOwnerOptions()));
    ok.edit = nullptr;
    ASSERT_TRUE(label->OnCmdMsg(ID_GRAPH_AXES_LAYOUT));
    ASSERT_EQ(ok.sheets.size(), 2u);
    EXPECT_EQ(upperLegend->GetSubSet(), set->GetLeftTopSubSet());
    EXPECT_EQ(lowerLegend->GetSubSet(), set->GetRightBottomSubSet());

    std::unique_ptr<CLabelManager> page = UseAndReload(upperLegend);
    ASSERT_EQ(upperLegend->GetListedGraphs().size(), 3u);
    EXPECT_EQ(upperLegend->GetListedGraphs().front()->GetName(), CString(L"Okraj °C"));
    ASSERT_EQ(page->GetLabelCount(), 4);
    EXPECT_EQ(LegendOf(*page, 2)->GetSubSet(), SetOf(*page)->GetLeftTopSubSet());
    EXPECT_EQ(LegendOf(*page, 3)->GetSubSet(), SetOf(*page)->GetRightBottomSubSet());
}

// A graph assigned from one with fewer axes loses the lower-right one: its legend, with no axis
// left at that place or index, lists the whole graph, and is stored as such.
TEST_F(AxisLegendFixture, AnAxisAssignedAwayLeavesItsLegendListingTheWholeGraph)
{
    C2DGraphSet source;
    auto*       only = new C2DGraphSubSet;
    source.SetLeftTopSubSet(only);
    AddCurve(only, L"Povrch", 50);
    AddCurve(only, L"Jádro", 30);
    set->Assign(source);
    set->NotifyLabelsDataChanged(nullptr, 0x4, 0);
    ASSERT_EQ(set->GetSubSetCount(), 1);
    EXPECT_EQ(lowerLegend->GetSubSet(), nullptr);
    EXPECT_EQ(upperLegend->GetSubSet(), set->GetLeftTopSubSet());

    std::unique_ptr<CLabelManager> page = UseAndReload(lowerLegend);
    ASSERT_EQ(lowerLegend->GetEntries().size(), 2u);
    EXPECT_EQ(lowerLegend->GetListedGraphs(), upperLegend->GetListedGraphs());
    EXPECT_EQ(LegendOf(*page, 3)->GetSubSet(), nullptr);
    EXPECT_EQ(LegendOf(*page, 2)->GetSubSet(), SetOf(*page)->GetLeftTopSubSet());
}

namespace
{
/// A page's logic building its graph anew: the new axes, then which of them each legend finds
/// (their index in the new list; −1: none, the legend lists the whole graph).
struct SRebuild
{
    const char* what;
    std::function<void(C2DGraphSet&, std::vector<C2DGraphSubSet*>&)> build;
    int upperFinds;
    int lowerFinds;
};

struct RebuiltAxesLegend : AxisLegendFixture, ::testing::WithParamInterface<SRebuild>
{
};

C2DGraphSubSet* NewAxis(std::vector<C2DGraphSubSet*>& aMade)
{
    aMade.push_back(new C2DGraphSubSet);
    return aMade.back();
}
} // namespace

TEST_P(RebuiltAxesLegend, FindsTheAxisAtItsPlaceElseAtItsIndex)
{
    const SRebuild& rebuild = GetParam();
    // As the pages do it: zoom reset, every axis removed, the new ones added, the labels told.
    set->ZoomReset();
    set->RemoveAllSubSets();
    std::vector<C2DGraphSubSet*> made;
    rebuild.build(*set, made);
    for (C2DGraphSubSet* subset : made)
        AddCurve(subset, L"Nová", 20);
    set->NotifyLabelsDataChanged(nullptr, 0x1 | 0x2 | 0x4 | 0x8, 0);

    auto expected = [&](int aIndex) { return aIndex >= 0 ? made.at(static_cast<std::size_t>(aIndex)) : nullptr; };
    EXPECT_EQ(upperLegend->GetSubSet(), expected(rebuild.upperFinds));
    EXPECT_EQ(lowerLegend->GetSubSet(), expected(rebuild.lowerFinds));
    UseAndReload(upperLegend);
    std::unique_ptr<CLabelManager> page = UseAndReload(lowerLegend);
    ASSERT_EQ(page->GetLabelCount(), 4);
    auto loaded = [&](int aIndex) {
        return aIndex >= 0 ? SetOf(*page)->GetSubSet(aIndex) : nullptr;
    };
    EXPECT_EQ(LegendOf(*page, 2)->GetSubSet(), loaded(rebuild.upperFinds));
    EXPECT_EQ(LegendOf(*page, 3)->GetSubSet(), loaded(rebuild.lowerFinds));
}

INSTANTIATE_TEST_SUITE_P(
    Legend, RebuiltAxesLegend,
    ::testing::Values(
        SRebuild{"the same places, lower axis added first",
                 [](C2DGraphSet& aSet, std::vector<C2DGraphSubSet*>& aMade) {
                     aSet.SetRightBottomSubSet(NewAxis(aMade));
                     aSet.SetLeftTopSubSet(NewAxis(aMade));
                 },
                 1, 0},
        SRebuild{"no places: by index",
                 [](C2DGraphSet& aSet, std::vector<C2DGraphSubSet*>& aMade) {
                     aSet.AddSubSet(NewAxis(aMade), true, true);
                     aSet.AddSubSet(NewAxis(aMade), true, false);
                 },
                 0, 1},
        SRebuild{"one axis, upper right",
                 [](C2DGraphSet& aSet, std::vector<C2DGraphSubSet*>& aMade) {
                     aSet.SetRightTopSubSet(NewAxis(aMade));
                 },
                 0, -1},
        SRebuild{"no axis", [](C2DGraphSet&, std::vector<C2DGraphSubSet*>&) {}, -1, -1}),
    [](const ::testing::TestParamInfo<SRebuild>& aInfo) { return "Case" + std::to_string(aInfo.index); });

// A graph read again from a file while its legends show it: each legend lists the axis read at
// its place. A damaged file leaves the graph empty and the legends listing nothing.
TEST_F(AxisLegendFixture, AGraphReadAgainGivesItsLegendsTheAxesAtTheirPlaces)
{
    Bytes bytes;
    {
        C2DGraphSet stored;
        auto*       right = new C2DGraphSubSet;
        auto*       left = new C2DGraphSubSet;
        stored.SetRightBottomSubSet(right);
        stored.SetLeftTopSubSet(left);
        AddCurve(right, L"Tvrdost", 5);
        AddCurve(left, L"Povrch", 50);
        AddCurve(left, L"Jádro", 30);
        // Axes written without their owner, as a graph stored on its own.
        right->SetOwner(nullptr);
        left->SetOwner(nullptr);
        static_cast<C2DAxis*>(stored.GetXAxis())->SetOwner(nullptr);
        CArchive st(std::string("graph.bin"));
        stored.Serialize(st);
        bytes = st.TakeBuffer();
    }
    CArchive ld(bytes, "graph.bin");
    set->Serialize(ld);
    set->NotifyLabelsDataChanged(nullptr, 0xF, 0);
    ASSERT_EQ(set->GetSubSetCount(), 2);
    EXPECT_EQ(set->GetLabelCount(), 4);
    EXPECT_EQ(upperLegend->GetSubSet(), set->GetLeftTopSubSet());
    EXPECT_EQ(lowerLegend->GetSubSet(), set->GetRightBottomSubSet());
    std::unique_ptr<CLabelManager> page = UseAndReload(upperLegend);
    EXPECT_EQ(upperLegend->GetEntries().size(), 2u);
    EXPECT_EQ(LegendOf(*page, 2)->GetSubSet(), SetOf(*page)->GetLeftTopSubSet());

    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    CArchive    damaged(cut, "graph.bin");
    EXPECT_THROW(set->Serialize(damaged), CArchiveException);
    EXPECT_EQ(set->GetSubSetCount(), 0);
    Paint();
    EXPECT_TRUE(upperLegend->GetEntries().empty());
    EXPECT_TRUE(lowerLegend->GetEntries().empty());
    UseAndReload(lowerLegend);
}
