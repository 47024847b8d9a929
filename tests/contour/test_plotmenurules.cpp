// The plot's context menu: which entries apply in which plot, and the show/hide texts.
#include "contour/modelgl/body.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/plotmenurules.h"
#include "contour/plot/title.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace ContourSpace;

namespace
{
// The commands the menu must hold in every plot state; entries that do not apply are greyed, not
// left out. Id 39010 is absent on purpose: the layout test expects no entry for it. As a set it
// says nothing about order or about a command standing in two places.
const std::set<int> kAllCommands = {39007, 39008, 39016, 39015, 39009, 39017, 39041, 39034, 39035, 39036, 39037,
                                    39038, 39039, 39040, 39019, 39013, 39014, 39011, 39012, 39024, 39027, 39026,
                                    39020, 39028, 39025, 39029, 39030, 39031, 39032, 39022, 39033, 39042};

// Flattens the menu tree into three sets by walking it depth first. It only adds to the sets, so
// the caller passes empty ones for each menu. Disabled sub-menus are not recorded, and separators
// leave no trace.
void collect(const std::vector<CPlotMenuItem>& aItems, std::set<int>* aCommands, std::set<int>* aEnabled,
             std::set<std::string>* aEnabledMenus)
{
    for (const CPlotMenuItem& item : aItems)
    {
        if (item.kind == CPlotMenuItem::Command)
        {
            aCommands->insert(item.id);
            if (item.enabled)
                aEnabled->insert(item.id);
        }
        else if (item.kind == CPlotMenuItem::SubMenu && item.enabled)
            aEnabledMenus->insert(item.text.ToUtf8());
        // The recursion does not depend on the parent being enabled, so a command below a greyed
        // sub-menu still counts by its own flag. That is why the "material bodies" case can expect
        // all commands enabled while "Hodnota" is missing from the enabled menus.
        collect(item.items, aCommands, aEnabled, aEnabledMenus);
    }
}

/// A flat plot of one mesh-based scalar body with a scale, a text window, a value label and a
/// profile, all shown, in a document view with a zoom history of two entries.
CPlotMenuState fullPlot()
{
    // Fields not set here, such as flat, elementsShown and elementProbe, keep the defaults of
    // CPlotMenuState. A changed default would therefore change what every case built on this state
    // tests.
    CPlotMenuState s;
    s.bodies = s.textWindow = s.textWindowVisible = s.valueLabel = s.valueLabelVisible = true;
    s.profile = s.profileVisible = s.firstBodyMeshBased = s.viewHost = s.titleVisible = true;
    s.scale = s.scaleVisible = true;
    s.commonBodyType = 2;
    s.historyCount = 2;
    return s;
}

/// A page object that is no body: a text window, value label or profile stand-in.
class KindObject : public CBaseObject
{
public:
    // Only hiding is done explicitly; a visible object relies on the base class starting out
    // visible.
    KindObject(int aKind, bool aVisible) : m_kind(aKind)
    {
        if (!aVisible)
            Hide();
    }
    // Matches exactly one kind, so an object made for one kind is never counted as another.
    bool IsType(int aKind) const override { return aKind == m_kind; }
    int  GetType() const override { return m_kind; }

private:
    int m_kind;
};

// Works on its own copy, so kAllCommands stays whole for the next case. Erasing an id that is not
// in the set does nothing, so a mistyped id here shows up only as a failed comparison.
std::set<int> without(std::set<int> aIds, std::initializer_list<int> aRemoved)
{
    for (int id : aRemoved)
        aIds.erase(id);
    return aIds;
}
} // namespace

TEST(PlotMenuRules, EntriesApplyByWhatThePlotHolds)
{
    const std::set<std::string> allMenus = {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Škála",
                                            "Textové okno", "Popisky", "Hodnota", "Rozměr", "Tisk"};
    const std::set<int> labelItems = {39020, 39028, 39025, 39029, 39030, 39031};
    const std::set<int> moveItems = {39034, 39035, 39036, 39037, 39038, 39039};
    struct Case
    {
        const char*           name;
        CPlotMenuState        state;
        std::set<int>         enabled;
        std::set<std::string> menus;
    };
    // Default state apart from the history: one entry, against two in emptyView. Together with
    // viewHost, that second entry accounts for 39008, 39033 and 39042 being enabled there and not
    // here.
    CPlotMenuState empty;
    empty.historyCount = 1;
    CPlotMenuState emptyView = empty;
    emptyView.viewHost = true;
    emptyView.historyCount = 2;
    CPlotMenuState plot3D = fullPlot();
    plot3D.flat = false;
    CPlotMenuState noScale = fullPlot();
    noScale.scale = noScale.scaleVisible = false;
    // Only the body type differs from the full plot, 5 instead of 2, and only the "Hodnota"
    // sub-menu is expected to go grey.
    CPlotMenuState materials = fullPlot();
    materials.commonBodyType = 5;
    // Clears the extras, the view and the zoom history together, yet all ten sub-menus must stay
    // enabled: only nine single commands go grey.
    CPlotMenuState nothingExtra = fullPlot();
    nothingExtra.textWindow = nothingExtra.textWindowVisible = nothingExtra.valueLabel = false;
    nothingExtra.valueLabelVisible = nothingExtra.profile = nothingExtra.profileVisible = false;
    nothingExtra.viewHost = false;
    nothingExtra.historyCount = 1;
    // The flag affects one sub-menu, "Popisky"; the commands keep their own enabled state.
    CPlotMenuState geometryFirst = fullPlot();
    geometryFirst.firstBodyMeshBased = false;

    // A 3D plot loses the six label entries and the six move entries, which leaves 20 of the 32
    // commands. The lambda is called on the spot so that the result can be const.
    const std::set<int> all3DOff = [&] {
        std::set<int> ids = kAllCommands;
        for (int id : labelItems)
            ids.erase(id);
        for (int id : moveItems)
            ids.erase(id);
        return ids;
    }();

    const Case cases[] = {
        {"empty plot", empty, {39013, 39014, 39040, 39032, 39022}, {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Textové okno", "Hodnota", "Rozměr", "Tisk"}},
        {"empty plot in a view", emptyView, {39008, 39013, 39014, 39040, 39032, 39022, 39033, 39042},
         {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Textové okno", "Hodnota", "Rozměr", "Tisk"}},
        {"full plot", fullPlot(), kAllCommands, allMenus},
        {"3D plot", plot3D, all3DOff, {"Posunout", "Otočit", "Záhlaví", "Škála", "Textové okno", "Rozměr", "Tisk"}},
        {"no scale", noScale, without(kAllCommands, {39011, 39012, 39020, 39028, 39025}),
         {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Textové okno", "Popisky", "Hodnota", "Rozměr", "Tisk"}},
        {"material bodies", materials, kAllCommands,
         {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Škála", "Textové okno", "Popisky", "Rozměr", "Tisk"}},
        {"no windows, labels or profiles", nothingExtra, without(kAllCommands, {39008, 39027, 39026, 39028, 39025, 39030, 39031, 39033, 39042}), allMenus},
        {"geometry body first", geometryFirst, kAllCommands,
         {"Poloha obrázku", "Posunout", "Otočit", "Záhlaví", "Škála", "Textové okno", "Hodnota", "Rozměr", "Tisk"}},
    };
    for (const Case& c : cases)
    {
        std::set<int>         commands, enabled;
        std::set<std::string> menus;
        collect(PlotContextMenu(c.state).items, &commands, &enabled, &menus);
        // Compared in full for each state, so an entry dropped from the menu instead of greyed
        // fails here even when the enabled set is right.
        EXPECT_EQ(commands, kAllCommands) << c.name;
        EXPECT_EQ(enabled, c.enabled) << c.name;
        EXPECT_EQ(menus, c.menus) << c.name;
    }
}

TEST(PlotMenuRules, ShowHideTextsFollowVisibility)
{
    struct Case
    {
        int id;
        // A pointer to the data member lets one loop switch a different flag in each case.
        bool CPlotMenuState::*flag;
    };
    const Case cases[] = {{39013, &CPlotMenuState::titleVisible},      {39011, &CPlotMenuState::scaleVisible},
                          {39027, &CPlotMenuState::textWindowVisible}, {39028, &CPlotMenuState::valueLabelVisible},
                          {39030, &CPlotMenuState::profileVisible}};
    for (const Case& c : cases)
    {
        // Each case starts from a fresh full plot, so a flag cleared for one entry cannot
        // influence the next.
        CPlotMenuState s = fullPlot();
        s.*c.flag = true;
        const CPlotMenu shown = PlotContextMenu(s);
        EXPECT_EQ(FindPlotMenuItem(shown.items, c.id)->text.ToUtf8(), "skrýt") << c.id;
        s.*c.flag = false;
        const CPlotMenu hidden = PlotContextMenu(s);
        EXPECT_EQ(FindPlotMenuItem(hidden.items, c.id)->text.ToUtf8(), "zobrazit") << c.id;
    }
}

TEST(PlotMenuRules, LayoutAndSwitchMarks)
{
    const CPlotMenu menu = PlotContextMenu(fullPlot());
    // An assertion, not an expectation: the checks below index up to items[18], which would run
    // past the end of a shorter menu.
    ASSERT_EQ(menu.items.size(), 19u);
    for (int position : {7, 10, 15})
        EXPECT_EQ(menu.items[position].kind, CPlotMenuItem::Separator) << position;
    EXPECT_EQ(menu.items[0].text.ToUtf8(), "Detail pomocí výřezu");
    EXPECT_EQ(menu.items[8].text.ToUtf8(), "Poloha obrázku");
    EXPECT_EQ(menu.items[18].items[1].text.ToUtf8(), "Náhled");
    EXPECT_EQ(FindPlotMenuItem(menu.items, 39038)->text.ToUtf8(), "doleva");
    EXPECT_EQ(FindPlotMenuItem(menu.items, 39010), nullptr) << "the element switch has no entry";

    CPlotMenuState s = fullPlot();
    s.elementsShown = s.elementProbe = true;
    // The switches have marks on the menu itself, so they are read from there and not from an
    // entry.
    EXPECT_TRUE(PlotContextMenu(s).elementsChecked);
    EXPECT_TRUE(PlotContextMenu(s).elementProbeChecked);
    // elementProbe is still true here; only the missing bodies may clear the mark.
    s.bodies = false;
    EXPECT_FALSE(PlotContextMenu(s).elementProbeChecked) << "the probe needs bodies";
}

TEST(PlotMenuRules, StateIsReadFromThePlotAndAPlotWithoutTitleStillGetsItsMenu)
{
    CContourManager plot;
    plot.AddBody(CContourManager::CreateBodyOfKind(kKindScalar));
    // The hidden window comes first, so a reader that looked only at the first text window would
    // report it as not visible.
    plot.AddObject(std::make_unique<KindObject>(kKindTextWindow, false));
    plot.AddObject(std::make_unique<KindObject>(kKindTextWindow, true));
    plot.AddValueLabel(std::make_unique<KindObject>(kKindLabel, false));
    plot.AddObject(std::make_unique<KindObject>(kKindProfile, false));

    const CPlotMenuState s = PlotMenuStateOf(plot, true);
    EXPECT_TRUE(s.bodies);
    EXPECT_TRUE(s.firstBodyMeshBased);
    EXPECT_EQ(s.commonBodyType, kKindScalar);
    EXPECT_TRUE(s.textWindow && s.textWindowVisible) << "one of two text windows shows";
    EXPECT_TRUE(s.valueLabel && !s.valueLabelVisible);
    EXPECT_TRUE(s.profile && !s.profileVisible);
    EXPECT_TRUE(s.viewHost);
    EXPECT_TRUE(s.flat);
    EXPECT_FALSE(s.scale);
    // Compared with the plot's own title, so the check holds whether or not a new plot comes with
    // one.
    EXPECT_EQ(s.titleVisible, plot.GetTitle() && plot.GetTitle()->IsVisible());

    plot.DeleteAllObjects();
    // Makes sure the rest really runs on a plot with a null title, the case that must not break
    // reading the state.
    ASSERT_EQ(plot.GetTitle(), nullptr);
    const CPlotMenuState bare = PlotMenuStateOf(plot, false);
    EXPECT_FALSE(bare.bodies);
    EXPECT_FALSE(bare.titleVisible);
    // Kept in a variable because the title pointer is used over several statements and refers to
    // an item of this menu.
    const CPlotMenu menu = PlotContextMenu(bare);
    const CPlotMenuItem* title = FindPlotMenuItem(menu.items, 39013);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text.ToUtf8(), "zobrazit");
    EXPECT_TRUE(title->enabled);
}

TEST(PlotMenuRules, EachMenuPictureStandsOnItsOwnEntry)
{
    // Entries by command, sub-menus by their text, the separator by its position.
    const std::map<std::string, unsigned> expected = {
        {"39016", 10205}, {"39007", 10206}, {"39008", 10204}, {"39015", 10207}, {"39017", 10209},
        {"39009", 10208}, {"Škála", 10210}, {"Hodnota", 10211}, {"Textové okno", 10214}, {"39019", 10212},
        {"Záhlaví", 10213}, {"Rozměr", 10215}, {"Posunout", 10216}, {"39034", 10220}, {"39035", 10219},
        {"39036", 10218}, {"Otočit", 10217}, {"39037", 10223}, {"39039", 10221}, {"39038", 10222},
        {"39040", 10236}, {"39041", 10237}, {"Poloha obrázku", 10224}, {"separator 7", 10225},
        {"Popisky", 10226}, {"Tisk", 10240}, {"39022", 10239}, {"39032", 10241}};
    std::map<std::string, unsigned> found;
    // A std::function, because the lambda has to call itself by name. aTop is true for the
    // outermost list only.
    const std::function<void(const std::vector<CPlotMenuItem>&, bool)> walk =
        [&](const std::vector<CPlotMenuItem>& aItems, bool aTop) {
            for (size_t i = 0; i < aItems.size(); ++i)
            {
                const CPlotMenuItem& item = aItems[i];
                if (item.picture != 0)
                {
                    // Positions repeat from list to list, so a nested separator gets 100 added:
                    // one at position 7 becomes "separator 107" and cannot pass for the expected
                    // "separator 7".
                    const std::string key = item.kind == CPlotMenuItem::Command     ? std::to_string(item.id)
                                            : item.kind == CPlotMenuItem::SubMenu ? item.text.ToUtf8()
                                            : "separator " + std::to_string(aTop ? i : 100 + i);
                    // emplace refuses a key that is already there, so a second pictured entry with
                    // the same command or text is reported instead of silently lost.
                    EXPECT_TRUE(found.emplace(key, item.picture).second) << key << " twice";
                }
                walk(item.items, false);
            }
        };
    walk(PlotContextMenu(fullPlot()).items, true);
    EXPECT_EQ(found, expected);
    // Compares the picture table with the ids in expected, which the check above has just matched
    // to the menu. A picture loaded but never attached, or attached but never loaded, makes the
    // sets differ.
    std::set<unsigned> loaded(std::begin(kPlotMenuPictures), std::end(kPlotMenuPictures));
    std::set<unsigned> attached;
    for (const auto& [key, picture] : expected)
        attached.insert(picture);
    EXPECT_EQ(loaded, attached) << "every loaded picture is attached once";
}
