// The property-sheet commands of the graph label on a fake runner: which pages each command
// asks for on which copy, the y-axis chooser, the subset of the copy an axis sheet edits, and
// what OK, Apply and Cancel leave in the label's set and announce to the page.
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/sheetcommands.h"
#include "graphfixture.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
using PageKind = S2DSheetPage::Kind;

// The sheet commands of the graph label's menu.
constexpr int AxesLayout = 40104;
constexpr int XAxis = 40110;
constexpr int YAxes = 40111;
constexpr int Grid = 40112;
constexpr int Titles = 40113;
constexpr int Properties = 40114;

/// Records every request and plays the user's part on the working copy.
class CFakeRunner : public I2DSheetRunner
{
public:
    bool RunSheet(const S2DSheetRequest& aRequest) override
    {
        requests.push_back(aRequest);
        workingAutoDelete = aRequest.working->GetAutoDelete();
        workingNoHighlight = aRequest.working->GetNoSelectionHighlight();
        // Where each page's subset sits in the copy (the copy goes when the sheet closes).
        std::vector<std::pair<int, int>> where;
        const C2DGraphSet& w = *aRequest.working;
        for (const S2DSheetPage& page : aRequest.pages)
        {
            int place = -1;
            const C2DGraphSubSet* places[] = {w.GetLeftTopSubSet(), w.GetRightTopSubSet(), w.GetLeftBottomSubSet(),
                                              w.GetRightBottomSubSet()};
            for (int p = 0; p < 4; ++p)
                if (page.subset && places[p] == page.subset)
                    place = p;
            where.push_back({place, w.GetSubSetIndex(page.subset)});
        }
        pageSubsets.push_back(where);
        if (play)
            play(aRequest);
        return answerOk;
    }
    C2DGraphSubSet* ChooseSubSet(const std::vector<C2DGraphSubSet*>& aCandidates) override
    {
        chooserShown.push_back(aCandidates);
        return chosen;
    }

    std::vector<S2DSheetRequest>              requests;
    std::vector<std::vector<C2DGraphSubSet*>> chooserShown;
    std::vector<std::vector<std::pair<int, int>>> pageSubsets;  ///< per request: place and index in the copy
    std::function<void(const S2DSheetRequest&)> play;
    C2DGraphSubSet* chosen = nullptr;
    bool            answerOk = true;
    bool            workingAutoDelete = true;
    bool            workingNoHighlight = false;
};

/// A label of the page that shows the same set and records what it is told.
class CWatchLabel : public CLabel
{
public:
    CWatchLabel(CLabelManager* aManager, CLabelData* aData) : CLabel(aManager, aData) {}
    void OnLabelChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam) override
    {
        codes.push_back(aCode);
        CLabel::OnLabelChanged(aSender, aCode, aParam);
    }
    void OnDataChanged(CLabel*, unsigned aFlags, std::intptr_t aParam) override { changes.push_back({aFlags, aParam}); }

    std::vector<unsigned>                          codes;
    std::vector<std::pair<unsigned, std::intptr_t>> changes;
};

/// A graph label with three y axes: "Teplota" upper left and "Tvrdost" lower right with one
/// curve each, and "Rezerva" in the list only, without curves.
struct SheetCommandFixture : ::testing::Test
{
    CFakeHost       host;
    CLabelManager   manager{&host};
    C2DLabel*       label = nullptr;
    CWatchLabel*    watcher = nullptr;
    C2DGraphSet*    set = nullptr;
    C2DGraphSubSet* upper = new C2DGraphSubSet;
    C2DGraphSubSet* lower = new C2DGraphSubSet;
    C2DGraphSubSet* spare = new C2DGraphSubSet;
    C2DGraph*       upperCurve = nullptr;
    C2DGraph*       lowerCurve = nullptr;
    CFakeRunner     runner;

    SheetCommandFixture()
    {
        host.manager = &manager;
        label = new C2DLabel(&manager);
        set = label->GetGraphSet();
        set->SetLeftTopSubSet(upper);
        set->SetRightBottomSubSet(lower);
        set->AddSubSet(spare, true, true);
        upper->SetTitle(L"Teplota|°C");
        lower->SetTitle(L"Tvrdost|HRC");
        spare->SetTitle(L"Rezerva");
        _2D_GRAPH_DATA data;
        data.name = L"Povrch";
        data.points = MakePoints({{0, 800}, {10, 200}});
        upperCurve = upper->AddGraph(data);
        data.name = L"Jádro";
        data.points = MakePoints({{0, 50}, {10, 30}});
        lowerCurve = lower->AddGraph(data);
        set->SetTitle(L"Ochlazování");
        label->SetPosition(0, 0, 2000, -2000);
        manager.AddLabel(label, false);
        watcher = new CWatchLabel(&manager, set);
        manager.AddLabel(watcher, false);
        Set2DSheetRunner(&runner);
    }
    ~SheetCommandFixture() override { Set2DSheetRunner(nullptr); }

    const S2DSheetRequest& Last() const { return runner.requests.back(); }
    /// Place and index in the copy of the last request's page aPage subset.
    std::pair<int, int> Where(int aPage) const { return runner.pageSubsets.back()[static_cast<std::size_t>(aPage)]; }
    std::vector<PageKind>  Kinds() const
    {
        std::vector<PageKind> kinds;
        for (const S2DSheetPage& page : Last().pages)
            kinds.push_back(page.kind);
        return kinds;
    }
};
} // namespace

TEST_F(SheetCommandFixture, EachCommandAsksForItsPagesOnACopy)
{
    struct SCase
    {
        int                   command;
        int                   caption;
        std::vector<PageKind> pages;
        int                   axisCaption;
    };
    const SCase cases[] = {
        {AxesLayout, IDS_SHEET_AXES_LAYOUT, {PageKind::AxesLayout, PageKind::Preview}, 0},
        {XAxis, IDS_SHEET_PROPERTIES, {PageKind::Axis, PageKind::Preview}, IDS_PAGE_X_AXIS},
        {Grid, IDS_SHEET_PROPERTIES, {PageKind::Grid, PageKind::Preview}, 0},
        {Titles, IDS_SHEET_PROPERTIES, {PageKind::Titles, PageKind::Preview}, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        runner.answerOk = false;
        EXPECT_TRUE(Run2DLabelSheetCommand(*label, c.command));
        ASSERT_FALSE(runner.requests.empty());
        EXPECT_EQ(Last().caption, c.caption);
        EXPECT_EQ(Kinds(), c.pages);
        EXPECT_EQ(Last().activePage, 0);
        EXPECT_EQ(Last().target, set);
        EXPECT_NE(Last().working, set);
        EXPECT_EQ(Last().page, &manager);
        EXPECT_FALSE(runner.workingAutoDelete);
        EXPECT_TRUE(runner.workingNoHighlight);
        if (c.axisCaption)
        {
            EXPECT_EQ(Last().pages[0].caption, c.axisCaption);
            EXPECT_TRUE(Last().pages[0].xAxis);
        }
    }
    EXPECT_FALSE(Run2DLabelSheetCommand(*label, 40105));
    EXPECT_TRUE(runner.chooserShown.empty());
}

TEST_F(SheetCommandFixture, AxisSheetsEditTheCopysSubsetAtTheSamePlaceOrIndex)
{
    runner.answerOk = false;
    // A right-hand axis: its place in the copy, not a left axis.
    runner.chosen = lower;
    Run2DLabelSheetCommand(*label, YAxes);
    ASSERT_EQ(runner.chooserShown.size(), 1u);
    EXPECT_EQ(runner.chooserShown[0], (std::vector<C2DGraphSubSet*>{upper, lower, spare}));
    EXPECT_EQ(Kinds(), (std::vector<PageKind>{PageKind::Axis, PageKind::Curves, PageKind::Preview}));
    const S2DSheetRequest& layoutRequest = Last();
    EXPECT_EQ(Where(0), std::make_pair(3, 1));
    EXPECT_EQ(Where(1), std::make_pair(3, 1));
    EXPECT_EQ(layoutRequest.pages[0].caption, IDS_PAGE_Y_AXIS);
    EXPECT_FALSE(layoutRequest.pages[0].xAxis);
    EXPECT_FALSE(layoutRequest.pages[0].leftSide);
    EXPECT_EQ(layoutRequest.activePage, 0);

    // A subset at no place goes by its index and counts as a left axis; without curves the
    // curve page is left out and the page index drops by one.
    EXPECT_FALSE(label->OpenPropertySheet(spare, 1, GraphYMinLocked | GraphYMaxLocked));
    EXPECT_EQ(Kinds(), (std::vector<PageKind>{PageKind::Axis, PageKind::Preview}));
    EXPECT_EQ(Where(0), std::make_pair(-1, 2));
    EXPECT_TRUE(Last().pages[0].leftSide);
    EXPECT_TRUE(Last().pages[0].minLocked);
    EXPECT_TRUE(Last().pages[0].maxLocked);
    EXPECT_EQ(Last().activePage, 0);

    // Upper left with the curve page first; a subset of another set opens nothing.
    label->OpenPropertySheet(upper, 1, 0);
    EXPECT_EQ(Where(0), std::make_pair(0, 0));
    EXPECT_TRUE(Last().pages[0].leftSide);
    EXPECT_FALSE(Last().pages[0].minLocked);
    EXPECT_EQ(Last().activePage, 1);
    C2DGraphSubSet stranger;
    const std::size_t before = runner.requests.size();
    EXPECT_FALSE(label->OpenPropertySheet(&stranger, 0, 0));
    EXPECT_EQ(runner.requests.size(), before);
}

TEST_F(SheetCommandFixture, TheChooserRunsOnlyWhenMoreThanOneAxisQualifies)
{
    runner.answerOk = false;
    // "Vlastnosti..." offers the axes with a selected curve: one of them opens at once, on the
    // curve page.
    lowerCurve->SetSelected(true);
    Run2DLabelSheetCommand(*label, Properties);
    EXPECT_TRUE(runner.chooserShown.empty());
    ASSERT_EQ(runner.requests.size(), 1u);
    EXPECT_EQ(Where(1), std::make_pair(3, 1));
    EXPECT_EQ(Last().activePage, 1);

    // No selected curve: an empty chooser whose OK opens nothing.
    Run2DLabelSheetCommand(*label, Properties);
    ASSERT_EQ(runner.chooserShown.size(), 1u);
    EXPECT_TRUE(runner.chooserShown[0].empty());
    // Cancel in the chooser of "Osy y..." opens nothing either.
    Run2DLabelSheetCommand(*label, YAxes);
    EXPECT_EQ(runner.chooserShown.size(), 2u);
    EXPECT_EQ(runner.requests.size(), 1u);
}

TEST_F(SheetCommandFixture, OkCopiesBackAndAnnouncesTheChange)
{
    struct SCase
    {
        int      command;
        unsigned before;  ///< contents code sent before copying back, 0 for none
        unsigned changed;
    };
    const SCase cases[] = {
        {AxesLayout, 0x40002, 4},
        {XAxis, 0, 4},
        {Grid, 0, 8},
        {Titles, 0, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.command);
        watcher->codes.clear();
        watcher->changes.clear();
        manager.SetModified(false);
        runner.play = [&](const S2DSheetRequest& r) { r.working->SetTitle(CString(L"Titulek " + std::to_wstring(c.command))); };
        Run2DLabelSheetCommand(*label, c.command);
        EXPECT_EQ(set->GetTitle(), CString(L"Titulek " + std::to_wstring(c.command)));
        EXPECT_TRUE(manager.IsModified());
        EXPECT_TRUE(label->IsDirty());
        EXPECT_TRUE(label->GetErase());
        ASSERT_EQ(watcher->changes.size(), 1u);
        EXPECT_EQ(watcher->changes[0].first, c.changed);
        const bool announced = std::find(watcher->codes.begin(), watcher->codes.end(), c.before) != watcher->codes.end();
        EXPECT_EQ(announced, c.before != 0);
    }
}

TEST_F(SheetCommandFixture, AxisSheetOkAndCancel)
{
    // OK: the copy's curves are let go before it comes back, renamed.
    upperCurve->SetSelected(true);
    runner.play = [](const S2DSheetRequest& r) {
        C2DGraph* curve = r.pages[1].subset->GetGraph(0);
        EXPECT_TRUE(curve->IsSelected());
        curve->SetName(L"Povrch 2");
        r.pages[0].subset->SetYMax(900);
    };
    EXPECT_TRUE(label->OpenPropertySheet(upper, 1, 0));
    EXPECT_EQ(upper->GetGraph(0)->GetName(), CString(L"Povrch 2"));
    EXPECT_FALSE(upper->GetGraph(0)->IsSelected());
    EXPECT_DOUBLE_EQ(upper->GetYMax(), 900.0);
    EXPECT_TRUE(std::find(watcher->codes.begin(), watcher->codes.end(), 0x140002u) != watcher->codes.end());
    ASSERT_EQ(watcher->changes.size(), 1u);
    EXPECT_EQ(watcher->changes[0], std::make_pair(0x14u, reinterpret_cast<std::intptr_t>(upper)));
    EXPECT_TRUE(manager.IsModified());

    // Cancel: the set stays, the axis's curves are let go, and the page is not modified.
    watcher->codes.clear();
    watcher->changes.clear();
    manager.SetModified(false);
    lower->GetGraph(0)->SetSelected(true);
    runner.answerOk = false;
    runner.play = [](const S2DSheetRequest& r) { r.pages[1].subset->GetGraph(0)->SetName(L"Zahozeno"); };
    EXPECT_FALSE(label->OpenPropertySheet(lower, 1, 0));
    EXPECT_EQ(lower->GetGraph(0)->GetName(), CString(L"Jádro"));
    EXPECT_FALSE(lower->GetGraph(0)->IsSelected());
    EXPECT_TRUE(std::find(watcher->codes.begin(), watcher->codes.end(), 0x400002u) != watcher->codes.end());
    ASSERT_EQ(watcher->changes.size(), 1u);
    EXPECT_EQ(watcher->changes[0], std::make_pair(0x40u, reinterpret_cast<std::intptr_t>(lower)));
    EXPECT_FALSE(manager.IsModified());
}

TEST_F(SheetCommandFixture, ApplyThenCancelKeepsWhatApplyWrote)
{
    runner.answerOk = false;
    runner.play = [&](const S2DSheetRequest& r) {
        r.working->SetTitle(L"Použito");
        r.working->GetLeftTopSubSet()->GetGraph(0)->SetSelected(true);
        host.invalidated.clear();
        Apply2DSheet(r);
        // Apply repaints the whole page with its background and lets the target's curves go.
        ASSERT_FALSE(host.invalidated.empty());
        EXPECT_EQ(host.invalidated.back().rect, host.client);
        EXPECT_TRUE(host.invalidated.back().erase);
        EXPECT_FALSE(set->GetLeftTopSubSet()->GetGraph(0)->IsSelected());
        r.working->SetTitle(L"Zrušeno");
    };
    Run2DLabelSheetCommand(*label, Titles);
    EXPECT_EQ(set->GetTitle(), CString(L"Použito"));
    EXPECT_TRUE(watcher->changes.empty());
}

TEST_F(SheetCommandFixture, WithoutARunnerNothingOpens)
{
    Set2DSheetRunner(nullptr);
    for (int command : {AxesLayout, XAxis, YAxes, Grid, Titles,
                        Properties})
        EXPECT_TRUE(Run2DLabelSheetCommand(*label, command));
    EXPECT_FALSE(label->OpenPropertySheet(upper, 0, 0));
    EXPECT_TRUE(runner.requests.empty());
    EXPECT_EQ(set->GetTitle(), CString(L"Ochlazování"));
}
