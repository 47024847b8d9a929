// The media dialogs' rules: the coefficient table and its row commands, the adaptive
// coefficient's spin, the editor's enabling, the medium-temperature dialog, the database list
// that is written only when it changed, and the monitoring-point graph and curve copies.
#include "app/core/coolingmedia.h"
#include "inputtestsupport.h"

#include "graph2d/graphset.h"
#include "graph2d/linechart.h"
#include "project/bodies/shape.h"

#include <gtest/gtest.h>

#include "tests/support/blockedsave.h"
#include "tests/support/forkedprograms.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
SHtcTable Table(std::vector<double> aTemperatures, std::vector<double> aCoefficients = {})
{
    if (aCoefficients.empty())
        aCoefficients.assign(aTemperatures.size(), 500.0);
    return {std::move(aTemperatures), std::move(aCoefficients)};
}

std::string ReadFile(const fs::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The names of the media in the XML file of aFolder, in order.
std::vector<std::string> ReadEntryNames(const fs::path& aFolder)
{
    std::vector<SMediaDatabaseEntry> entries;
    EXPECT_TRUE(ReadMediaDatabaseEntries(aFolder, entries));
    std::vector<std::string> names;
    for (const SMediaDatabaseEntry& e : entries)
        names.push_back(e.name.ToUtf8());
    return names;
}

class CoolingMedia : public InputPageTest
{
};

/// A database folder in the temporary folder, with the shipped files or a damaged XML file.
class MediaFolder : public InputPageTest
{
protected:
    MediaFolder() : m_folder(fs::temp_directory_path() / ("kx_media_" + std::to_string(::getpid())))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        fs::copy_file(fs::path(KALORIX_SOURCE_DATA) / "Database" / "media.xsd", m_folder / "media.xsd");
    }
    ~MediaFolder() override
    {
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_folder);
    }
    void shipped() { fs::copy_file(fs::path(KALORIX_SOURCE_DATA) / "Database" / "media_cz.xmed", m_folder / "media_cz.xmed"); }

    fs::path m_folder;
};
} // namespace

TEST_F(CoolingMedia, RowCommandsOfTheCoefficientTable)
{
    const struct
    {
        const char*         what;
        SHtcTable           table;
        int                 command;  // 0 append, 1 insert, 2 delete
        int                 row;
        std::vector<double> temperatures;
        int                 focus;
    } cases[] = {
        {"append to empty", Table({}), 0, 0, {0.0}, 1},
        {"append to one", Table({300}), 0, 0, {300, 100}, 2},
        {"append after a step", Table({100, 300}), 0, 0, {100, 300, 500}, 3},
        {"append after equal", Table({100, 100}), 0, 0, {100, 100, 200}, 3},
        {"insert before the first", Table({100, 200}), 1, 1, {0, 100, 200}, 1},
        {"insert midway", Table({100, 200, 400}), 1, 3, {100, 200, 300, 400}, 3},
        {"insert without focus", Table({100, 200}), 1, 0, {100, 200, 300}, 3},
        {"delete a middle row", Table({100, 200, 400}), 2, 2, {100, 400}, 2},
        {"delete the last row", Table({100, 200, 400}), 2, 3, {100, 200}, 2},
        {"delete without focus", Table({100, 200}), 2, 0, {100}, 1},
        {"delete the only row", Table({100}), 2, 1, {}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SHtcTable t = c.table;
        const int focus = c.command == 0 ? AppendHtcPoint(t) : c.command == 1 ? InsertHtcPoint(t, c.row) : DeleteHtcPoint(t, c.row);
        EXPECT_EQ(t.temperatures, c.temperatures);
        EXPECT_EQ(t.coefficients.size(), c.temperatures.size());
        EXPECT_EQ(focus, c.focus);
        if (c.command != 2 && !t.coefficients.empty())
        {
            EXPECT_EQ(t.coefficients[static_cast<size_t>(focus - 1)], 0.0);
        }
    }
    SHtcTable reset = Table({5, 6, 7});
    ResetHtcTable(reset);
    EXPECT_EQ(reset, Table({0, 1000}, {1000, 1000}));
}

TEST_F(CoolingMedia, UnsortedTableIsReportedOnceAndSortedWithItsCoefficients)
{
    SHtcTable t = Table({800, 200, 500, 200}, {1, 2, 3, 4});
    EXPECT_TRUE(SortHtcTable(t));
    EXPECT_EQ(shownCount(3182), 1);
    EXPECT_EQ(t, Table({200, 200, 500, 800}, {2, 4, 3, 1}));
    EXPECT_FALSE(SortHtcTable(t));
    SHtcTable one = Table({800});
    EXPECT_FALSE(SortHtcTable(one));
    EXPECT_EQ(shownCount(3182), 1);
}

TEST_F(CoolingMedia, TableRowsAreReadAndShownInTheDisplayUnit)
{
    useFahrenheit();
    const SHtcTable t = ReadHtcRows({{L"212", L"1500"}, {L"x", L"y"}}, 1);
    EXPECT_DOUBLE_EQ(t.temperatures[0], 100.0);
    EXPECT_DOUBLE_EQ(t.coefficients[0], 1500.0);
    EXPECT_NEAR(t.temperatures[1], -17.7778, 1e-4);  // no number reads as 0 °F
    EXPECT_DOUBLE_EQ(t.coefficients[1], 0.0);
    const auto cells = HtcCells(Table({100}), 1);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_DOUBLE_EQ(cells[0].first.realValue, 212.0);
    EXPECT_DOUBLE_EQ(cells[0].first.realMin, 32.0);
    EXPECT_EQ(cells[0].second.precision, 8);
    EXPECT_DOUBLE_EQ(cells[0].second.realMax, 500000.0);
    EXPECT_EQ(HtcHeaderTexts(1).first.ToUtf8(), "Teplota\n[°F]");
    EXPECT_EQ(HtcHeaderTexts(1).second.ToUtf8(), "HTC\n[W/m2/K]");
}

TEST_F(CoolingMedia, AdaptiveCoefficientSpinsWithinItsRange)
{
    const struct
    {
        double value;
        int    delta;
        double result;
    } cases[] = {{0.05, -1, 0.05}, {0.1, -1, 0.05}, {100.0, 1, 100.0}, {99.95, 1, 100.0}, {1.0, 1, 1.05}, {0.35, -1, 0.3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StepAdaptiveCoefficient(c.value, c.delta), c.result) << c.value << " " << c.delta;
}

TEST_F(CoolingMedia, EditorEnablingByModelAndShape)
{
    // Forced air on the inner side of a ring: no flow direction; on its outer side: yes.
    EXPECT_FALSE(GetMediumEditorEnabling(2, false, kShapeRing, 0, 1).flowDirection);
    EXPECT_TRUE(GetMediumEditorEnabling(2, false, kShapeRing, 1, 1).flowDirection);
    EXPECT_FALSE(GetMediumEditorEnabling(2, false, kShapeTube, 0, 1).flowDirection);
    // Still air: body position except on the profiles and rails.
    EXPECT_TRUE(GetMediumEditorEnabling(1, false, kShapeBar, 0, 1).bodyPosition);
    EXPECT_FALSE(GetMediumEditorEnabling(1, false, kShapeTH29, 0, 1).bodyPosition);
    // Active length for bars, rods and tubes, not for cylinders and rings.
    EXPECT_TRUE(GetMediumEditorEnabling(1, false, kShapeRod, 0, 1).activeLength);
    EXPECT_FALSE(GetMediumEditorEnabling(1, false, kShapeCylinder, 0, 1).activeLength);
    const SMediumEditorEnabling none = GetMediumEditorEnabling(0, true, kShapeBar, 0, 0);
    EXPECT_FALSE(none.temperatures || none.special || none.temperatureDialog || none.table || none.databaseBox);
    const SMediumEditorEnabling table = GetMediumEditorEnabling(3, true, kShapeBar, 0, 2);
    EXPECT_TRUE(table.table && table.tableExtras && table.temperatureDialog && table.databaseBox);
    EXPECT_FALSE(table.temperatures || table.emissivity || table.speed);
}

TEST_F(CoolingMedia, MediumTemperatureDialog)
{
    useFahrenheit();
    CCoolingMedium22 medium;
    medium.heatTransferModel = CCoolingMedium::kCoefficients;
    medium.heatEnergy.fromPreviousSection = 1;
    medium.heatEnergy.heatPower = 2500.0;
    SMediumTempValues v = MediumTempValuesOf(medium, true, 1);
    InitMediumTempValues(v);
    EXPECT_FALSE(v.fromPrevious);  // the first sequence has no previous one
    EXPECT_DOUBLE_EQ(v.airTemperature, 68.0);
    EXPECT_DOUBLE_EQ(v.powerKW, 2.5);

    // The surface dependence: every value locked in silver.
    for (const SMediumTempRow& row : MediumTempRows(v, 1))
        EXPECT_TRUE(row.readOnly && row.silver);
    v.dependence = 1;
    v.firstSequence = false;
    v.fromPrevious = true;
    v.useMassFlow = 1;
    const std::vector<SMediumTempRow> rows = MediumTempRows(v, 1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name.ToUtf8(), "Hmotnostní tok");
    EXPECT_EQ(rows[0].unit.ToUtf8(), "kg/s");
    EXPECT_FALSE(rows[0].readOnly);
    EXPECT_TRUE(rows[1].readOnly && rows[1].silver);  // taken from the previous sequence
    EXPECT_DOUBLE_EQ(rows[1].value.realValue, 68.0);
    EXPECT_EQ(rows[1].unit.ToUtf8(), "°F");
    const SMediumTempEnabling e = GetMediumTempEnabling(v);
    EXPECT_TRUE(e.heatDependence && e.massOrFlow && e.fromPrevious);
    EXPECT_FALSE(e.airTemperature);

    // Cells: mass flow and specific heat above 0; power within ±100000 kW.
    const struct
    {
        int         row;
        const char* text;
        bool        taken;
    } cells[] = {{1, "0", false}, {1, "2.5", true}, {5, "0", false}, {5, "4000", true}, {3, "-100001", false},
                 {3, "-5", true}, {4, "0", true}, {2, "212", true}, {2, "abc", false}};
    for (const auto& c : cells)
        EXPECT_EQ(StoreMediumTempCell(v, c.row, CString::FromUtf8(c.text), 1), c.taken) << c.row << " " << c.text;
    EXPECT_DOUBLE_EQ(v.massFlow, 2.5);
    EXPECT_DOUBLE_EQ(v.mass, 100.0);
    EXPECT_DOUBLE_EQ(v.specificHeat, 4000.0);
    EXPECT_DOUBLE_EQ(v.initialTemperature, 100.0);

    // A 0 that a heat balance cannot take is named, typed or given: the flow (the mass does
    // not apply), the specific heat; not a 0 efficiency, nor any value of the surface dependence.
    const struct
    {
        int         row;
        const char* text;
        const char* named;  ///< nullptr: no refusal
    } zeros[] = {{1, "0", "Hmotnostní tok"}, {5, "0", "Měrné teplo"}, {5, "-1", "Měrné teplo"},
                 {4, "0", nullptr},          {1, "abc", nullptr},     {1, "3", nullptr}};
    for (const auto& z : zeros)
    {
        const std::optional<SMediumTempRefusal> refusal = RefuseMediumTempCell(v, z.row, CString::FromUtf8(z.text));
        ASSERT_EQ(refusal.has_value(), z.named != nullptr) << z.row << " " << z.text;
        if (refusal)
        {
            EXPECT_EQ(refusal->messageId, kMediumTempMsgNoHeatBalance);
            EXPECT_EQ(refusal->args, std::vector<CString>{CString::FromUtf8(z.named)});
            EXPECT_EQ(refusal->row, z.row);
        }
    }
    EXPECT_FALSE(RefuseMediumTempValues(v));
    SMediumTempValues given = v;
    given.mass = 0.0;  // does not apply: the flow does
    EXPECT_FALSE(RefuseMediumTempValues(given));
    given.useMassFlow = 0;
    ASSERT_TRUE(RefuseMediumTempValues(given));
    EXPECT_EQ(RefuseMediumTempValues(given)->args, std::vector<CString>{L"Hmotnost"});
    given.dependence = 0;
    EXPECT_FALSE(RefuseMediumTempValues(given));

    // Confirmed unchanged, the air temperature stays 20 °C; the power goes back to W.
    StoreMediumTempValues(v, medium, 1);
    EXPECT_DOUBLE_EQ(medium.airTemperature, 20.0);
    EXPECT_DOUBLE_EQ(medium.heatEnergy.heatPower, -5000.0);
    EXPECT_EQ(medium.heatEnergy.useMassFlow, 1);

    // Without a model only the heat balance applies.
    medium.heatTransferModel = CCoolingMedium::kNoTransfer;
    SMediumTempValues none = MediumTempValuesOf(medium, false, 1);
    InitMediumTempValues(none);
    EXPECT_EQ(none.dependence, 1);
    EXPECT_FALSE(GetMediumTempEnabling(none).surfaceDependence);
}

TEST_F(MediaFolder, UnchangedListIsNotWrittenAndAChangedOneIs)
{
    shipped();
    const std::string before = ReadFile(m_folder / "media_cz.xmed");
    CMediaDatabaseState state(m_folder);
    ASSERT_TRUE(state.Load());
    ASSERT_GT(state.GetCount(), 0);
    EXPECT_EQ(state.GetShownIndex(), 0);
    EXPECT_EQ(state.GetChosenIndex(), 0);

    // An unwritable folder does not block a list that did not change.
    fs::permissions(m_folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_TRUE(state.MayLeave(true));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    state.Rename(0, L"přejmenované");
    EXPECT_TRUE(state.IsChanged());
    // A read-only database file is refused to root as well; the text file, which root could
    // still write, would never be read while the XML file reads.
    fs::permissions(m_folder / "media_cz.xmed", fs::perms::owner_read);
    EXPECT_FALSE(state.Save());
    ASSERT_EQ(shownCount(3016), 1);
    // The file, then why: the file's permission, or (another user than root) the lock file
    // that the folder does not let be made.
    const std::string reason = m_prompt.m_shown.back().reason.ToUtf8();
    EXPECT_EQ(reason.rfind((m_folder / "media_cz.xmed").string() + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
    EXPECT_TRUE(state.IsChanged());  // the dialog keeps the edited list for the next try
    EXPECT_FALSE(fs::exists(m_folder / "media.med"));
    fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(m_folder / "media_cz.xmed", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(state.Save());
    EXPECT_FALSE(state.IsChanged());
    EXPECT_NE(ReadFile(m_folder / "media_cz.xmed"), before);
    CMediaDatabaseState again(m_folder);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetShown()->name.ToUtf8(), "přejmenované");
}

// A file that does not read is named with why at the load and never written over: what the
// dialog changes meanwhile is refused at the write, said, and kept, never put into the text
// file beside it that a later write would drop unread. Once the file reads again, the media
// added go into what it holds.
TEST_F(MediaFolder, DamagedDatabaseIsReportedAndNeverWrittenOver)
{
    const fs::path xml = m_folder / "media_cz.xmed";
    std::ofstream(xml) << "<mediumDatabase><medium><name>";
    const std::string damaged = ReadFile(xml);
    CMediaDatabaseState state(m_folder);
    EXPECT_FALSE(state.Load());
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3179});
    EXPECT_EQ(m_prompt.m_shown.back().reason.ToUtf8().rfind(xml.string() + ": Soubor není platné XML", 0), 0u)
        << m_prompt.m_shown.back().reason.ToUtf8();
    EXPECT_EQ(state.GetShownIndex(), -1);
    EXPECT_FALSE(state.CanDelete());
    // "Nové" twice on the empty list: two media, each with the two default points.
    EXPECT_EQ(state.AddNew(), 0);
    EXPECT_EQ(state.AddNew(), 1);
    for (const auto& m : state.GetMedia())
    {
        EXPECT_EQ(m->name.ToUtf8(), "nové médium");
        EXPECT_EQ(HtcTableOf(*m), Table({0, 1000}, {1000, 1000}));
    }
    state.Rename(1, L"druhé");
    EXPECT_FALSE(state.Save());
    EXPECT_EQ(shownCount(3016), 1);
    EXPECT_NE(m_prompt.m_shown.back().reason.ToUtf8().find("není platné XML"), std::string::npos);
    EXPECT_EQ(ReadFile(xml), damaged);
    EXPECT_FALSE(fs::exists(m_folder / "media.med"));
    EXPECT_TRUE(state.IsChanged());

    fs::remove(xml);
    shipped();
    const int shippedCount = static_cast<int>(ReadEntryNames(m_folder).size());
    EXPECT_TRUE(state.Save());
    const std::vector<std::string> names = ReadEntryNames(m_folder);
    ASSERT_EQ(static_cast<int>(names.size()), shippedCount + 2);
    EXPECT_EQ(names[static_cast<std::size_t>(shippedCount)], "nové médium");
    EXPECT_EQ(names.back(), "druhé");
    EXPECT_EQ(state.GetCount(), shippedCount + 2);
}

// While the dialog is open another program adds a medium to the file: the dialog's OK writes
// its own change into what the file holds, and the outside medium stays; a medium changed on
// both sides keeps the dialog's change, the other version beside it, and that is said. A file
// of a later version is not written back as this version's: the write says which and why, and
// the dialog keeps its change.
TEST_F(MediaFolder, AMediumAddedOutsideStaysBesideTheDialogsChange)
{
    shipped();
    const fs::path      xml = m_folder / "media_cz.xmed";
    CMediaDatabaseState state(m_folder);
    ASSERT_TRUE(state.Load());
    const std::vector<std::string> shippedNames = ReadEntryNames(m_folder);
    const auto                     outside = [&](const std::function<void(std::vector<SMediaDatabaseEntry>&)>& aChange) {
        std::vector<SMediaDatabaseEntry> entries;
        ASSERT_TRUE(ReadMediaDatabaseEntries(m_folder, entries));
        aChange(entries);
        std::ofstream(xml, std::ios::binary | std::ios::trunc) << MediaDatabaseXmlText(entries);
    };
    outside([](std::vector<SMediaDatabaseEntry>& aEntries) {
        SMediaDatabaseEntry added;
        added.name = L"externí médium";
        added.temperatures = {0.0, 800.0};
        added.coefficients = {500.0, 400.0};
        aEntries.push_back(added);
    });
    state.NoteTemperatureTyped();
    state.TakeTypedTemperature(25.0);
    EXPECT_TRUE(state.MayLeave(false));
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    std::vector<std::string> expected = shippedNames;
    expected.push_back("externí médium");
    EXPECT_EQ(ReadEntryNames(m_folder), expected);
    std::vector<SMediaDatabaseEntry> entries;
    ASSERT_TRUE(ReadMediaDatabaseEntries(m_folder, entries));
    EXPECT_DOUBLE_EQ(entries[0].temperature, 25.0);
    // The dialog shows what it wrote, on the medium it showed.
    EXPECT_EQ(state.GetCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(state.GetShownIndex(), 0);
    EXPECT_FALSE(state.IsChanged());

    outside([](std::vector<SMediaDatabaseEntry>& aEntries) { aEntries[1].note = L"změněno jinde"; });
    state.SetNotice(1, L"změněno zde");
    EXPECT_TRUE(state.Save());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kDatabaseChangedOutside});
    ASSERT_TRUE(ReadMediaDatabaseEntries(m_folder, entries));
    ASSERT_EQ(entries.size(), expected.size() + 1);
    EXPECT_EQ(entries[1].note.ToUtf8(), "změněno zde");
    EXPECT_EQ(entries[2].name.ToUtf8(), shippedNames[1] + " (jinde)");
    EXPECT_EQ(entries[2].note.ToUtf8(), "změněno jinde");

    std::string later = ReadFile(xml);
    later.replace(later.find("version=\"1.0\">"), 14,
                  "version=\"1.1\"><medium><name>z další verze</name><notice><line/></notice><points/>"
                  "<initTemp>20</initTemp><colour>#ff0000</colour></medium>");
    std::ofstream(xml, std::ios::binary | std::ios::trunc) << later;
    m_prompt.m_shown.clear();
    state.Rename(0, L"voda");
    EXPECT_FALSE(state.Save());
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3016});
    const std::string reason = m_prompt.m_shown.back().reason.ToUtf8();
    EXPECT_EQ(reason.rfind(xml.string() + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find("verze databáze 1.1"), std::string::npos) << reason;
    EXPECT_EQ(ReadFile(xml), later);
    EXPECT_TRUE(state.IsChanged());
    EXPECT_EQ(state.GetEntry(0)->name.ToUtf8(), "voda");
}

// Without either file the dialog starts empty and says so; a list that cannot be written says
// which file and why, and stays.
TEST_F(MediaFolder, NeitherFileGivesAnEmptyListAndItsMessage)
{
    CMediaDatabaseState state(m_folder);
    EXPECT_FALSE(state.Load());
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kMediaMsgNotFound});
    EXPECT_TRUE(m_prompt.m_shown.back().reason.IsEmpty());
    EXPECT_EQ(state.GetCount(), 0);

    CMediaDatabaseState nowhere(m_folder / "missing" / "folder");
    nowhere.Load();
    nowhere.AddNew();
    m_prompt.m_shown.clear();
    EXPECT_FALSE(nowhere.Save());
    ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{kMediaMsgCannotOpen});
    EXPECT_EQ(m_prompt.m_shown.back().reason.ToUtf8().rfind((m_folder / "missing" / "folder" / "media_cz.xmed").string(), 0),
              0u);
    EXPECT_EQ(nowhere.GetCount(), 1);
    EXPECT_TRUE(nowhere.IsChanged());
}

TEST_F(MediaFolder, SaveSucceedsOnlyWhenTheNextLoadShowsTheChange)
{
    // The XML file cannot be replaced while the text file could still be written: a success
    // would be a lie, since the next load reads the old XML file.
    using namespace blockedsave;
    const fs::path xml = m_folder / "media_cz.xmed";
    for (Block block : kAll)
    {
        SCOPED_TRACE(Name(block));
        fs::remove(m_folder / "media.med");
        CMediaList start;
        auto       water = std::make_unique<CCoolingMedium22>(1);
        water->name = L"voda";
        SetHtcTable(*water, Table({0, 1000}, {500, 300}));
        start.Add(std::move(water));
        ASSERT_EQ(SaveMediaDatabase(m_folder, start), 1);
        CMediaDatabaseState state(m_folder);
        ASSERT_TRUE(state.Load());
        const int added = state.AddNew();
        SHtcTable many;
        for (int i = 0; i < 100; ++i)
        {
            many.temperatures.push_back(10.0 * i);
            many.coefficients.push_back(1000.0 - i);
        }
        state.EditTable(added, many);
        state.Rename(added, L"nové");
        // The file-size limit lets the text file through but not the XML file.
        const std::size_t textSize = MediaText(state.GetMedia()).size();
        const std::size_t xmlSize = MediaDatabaseXmlText(state.GetMedia()).size();
        ASSERT_LT(2 * textSize, xmlSize);

        std::string answer;
        {
            const CBlockedFile blocked(block, m_folder, xml);
            answer = blocked.Run(
                [&] {
                    if (state.Save())
                        return std::string("saved");
                    return std::to_string(m_prompt.m_shown.back().id) + "\n" + m_prompt.m_shown.back().reason.ToUtf8();
                },
                static_cast<off_t>((textSize + xmlSize) / 2));
        }
        if (answer == kCannotBlock)
        {
            std::printf("skipped: %s cannot be set up here\n", Name(block));
            continue;
        }
        const std::vector<std::string> names = ReadEntryNames(m_folder);
        const bool                     shown = names.size() == 2 && names[1] == "nové";
        if (answer == "saved")
            EXPECT_TRUE(shown) << "the save reported success, the next load does not show the change";
        else
        {
            EXPECT_FALSE(shown);
            // The message names no file, so the reason does.
            EXPECT_EQ(answer.rfind("3016\n" + xml.string() + ": ", 0), 0u) << answer;
            EXPECT_GT(answer.size(), xml.string().size() + 7) << "no reason";
        }
    }
}

// Two programs add 40 media each to one database, writing after each: the file ends with every
// medium of both, and neither program takes the other's media for removed.
TEST_F(MediaFolder, TwoProgramsWritingOneDatabaseLoseNothing)
{
    shipped();
    const std::size_t shippedCount = ReadEntryNames(m_folder).size();
    constexpr int     kEach = 40;
    const auto        name = [](int aProgram, int aMedium) {
        return "program " + std::to_string(aProgram) + ", médium " + std::to_string(aMedium);
    };
    forkedprograms::RunProgramsAtOnce(
        2,
        [&](int p) {
            CMediaDatabaseState state(m_folder);
            if (!state.Load())
                return 1;
            for (int i = 0; i < kEach; ++i)
            {
                const int added = state.AddNew();
                state.Rename(added, CString::FromUtf8(name(p, i)));
                state.EditTable(added, Table({0.0, 100.0 + i}, {1000.0 + p, 500.0}));
                if (!state.Save())
                    return 2;
            }
            for (int i = 0; i < kEach; ++i)
                if (std::none_of(state.GetMedia().begin(), state.GetMedia().end(),
                                 [&](const auto& aMedium) { return aMedium->name.ToUtf8() == name(p, i); }))
                    return 3;
            return 0;
        },
        std::chrono::minutes(1));
    const std::vector<std::string> names = ReadEntryNames(m_folder);
    EXPECT_EQ(names.size(), shippedCount + 2 * kEach);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(std::count(names.begin(), names.end(), name(p, i)), 1) << name(p, i);
}

// A name typed for a medium or brought in from the medium page loses every white space at its
// ends, the no-break and wide spaces too.
TEST_F(MediaFolder, NamesLoseEveryWhiteSpaceAtTheirEnds)
{
    CMediaDatabaseState state(m_folder);
    state.Load();
    state.Rename(state.AddNew(), L"\u00A0olej\u2003\u3000 ");
    CCoolingMedium22 bath;
    bath.name = L"\tlázeň\u00A0";
    const int added = state.AddCopy(bath);
    EXPECT_EQ(state.GetEntry(0)->name, CString(L"olej"));
    EXPECT_EQ(state.GetEntry(added)->name, CString(L"lázeň"));
}

TEST_F(MediaFolder, DeletingShowsTheNeighbourAndKeepsTheLast)
{
    CMediaDatabaseState state(m_folder);
    state.Load();
    for (const wchar_t* name : {L"a", L"b", L"c"})
    {
        state.AddNew();
        state.Rename(state.GetShownIndex(), name);
    }
    state.Show(0);
    m_prompt.m_answers.push_back(PromptAnswer::Yes);
    EXPECT_TRUE(state.DeleteShown());  // the first of three: the former second is shown
    EXPECT_EQ(state.GetShown()->name.ToUtf8(), "b");
    state.Show(1);
    m_prompt.m_answers.push_back(PromptAnswer::No);
    EXPECT_FALSE(state.DeleteShown());
    EXPECT_FALSE(state.DeleteShown());  // Enter keeps it too
    EXPECT_EQ(state.GetCount(), 2);
    m_prompt.m_answers.push_back(PromptAnswer::Yes);
    EXPECT_TRUE(state.DeleteShown());  // the last: the one before is shown
    EXPECT_EQ(state.GetShown()->name.ToUtf8(), "b");
    EXPECT_FALSE(state.CanDelete());
    EXPECT_FALSE(state.DeleteShown());
    EXPECT_EQ(state.GetCount(), 1);

    // The page's leave check wants two points; the table is sorted when it is read.
    state.EditTable(state.GetShownIndex(), Table({500}));
    EXPECT_FALSE(state.MayLeave(true));
    EXPECT_EQ(shownCount(3291), 1);
    state.EditTable(state.GetShownIndex(), Table({500, 100}, {1, 2}));
    EXPECT_EQ(HtcTableOf(*state.GetShown()), Table({100, 500}, {2, 1}));
    EXPECT_EQ(shownCount(3182), 1);
    EXPECT_TRUE(state.MayLeave(true));

    // A medium from the editor comes with its adaptive coefficient applied.
    CCoolingMedium22 water;
    SetHtcTable(water, Table({0, 100}, {1000, 2000}));
    water.adaptiveCoefficient = 1.5;
    EXPECT_EQ(state.AddCopy(water), 1);
    EXPECT_EQ(HtcTableOf(*state.GetChosen()), Table({0, 100}, {1500, 3000}));
    EXPECT_DOUBLE_EQ(state.GetChosen()->adaptiveCoefficient, 1.0);
}

// The sheet's two pages look at one list, each at a medium of its own: what one page chooses
// never moves the medium that the other page changes.
TEST_F(MediaFolder, EachPageChangesOnlyItsOwnMedium)
{
    shipped();
    CMediaDatabaseState state(m_folder);
    ASSERT_TRUE(state.Load());
    ASSERT_GE(state.GetCount(), 5);
    const SHtcTable oil = HtcTableOf(*state.GetEntry(2));

    // The editor page chooses the oil; the database page still shows the first medium, and
    // what the user changes there goes into that one.
    state.Choose(2);
    EXPECT_EQ(state.GetShownIndex(), 0);
    state.NoteTemperatureTyped();
    state.TakeTypedTemperature(25.0);
    EXPECT_FALSE(state.IsTemperatureTyped());
    state.EditTable(state.GetShownIndex(), Table({20, 900}, {800, 400}));
    EXPECT_EQ(HtcTableOf(*state.GetEntry(0)), Table({20, 900}, {800, 400}));
    EXPECT_DOUBLE_EQ(state.GetEntry(0)->startTemperature, 25.0);
    EXPECT_EQ(HtcTableOf(*state.GetChosen()), oil);
    EXPECT_DOUBLE_EQ(state.GetChosen()->startTemperature, 20.0);

    // Another medium shown: the editor's choice stays, and a temperature typed for the medium
    // shown before and not taken goes with that medium.
    state.NoteTemperatureTyped();
    state.Show(4);
    EXPECT_FALSE(state.IsTemperatureTyped());
    EXPECT_EQ(state.GetChosenIndex(), 2);

    // A medium added from the editor is the editor's choice; the database page keeps its own.
    CCoolingMedium22 bath;
    bath.name = L"lázeň";
    const int added = state.AddCopy(bath);
    EXPECT_EQ(state.GetChosenIndex(), added);
    EXPECT_EQ(state.GetShownIndex(), 4);

    // A medium deleted before the editor's choice: the choice stays on its medium; the chosen
    // medium itself deleted: the first is chosen.
    state.Show(1);
    m_prompt.m_answers.push_back(PromptAnswer::Yes);
    ASSERT_TRUE(state.DeleteShown());
    EXPECT_EQ(state.GetChosen()->name.ToUtf8(), "lázeň");
    state.Show(state.GetChosenIndex());
    m_prompt.m_answers.push_back(PromptAnswer::Yes);
    ASSERT_TRUE(state.DeleteShown());
    EXPECT_EQ(state.GetChosenIndex(), 0);
}

TEST_F(CoolingMedia, MonitoringGraphAndCurveCopies)
{
    double low = 0, high = 0;
    MonitoringGraphYRange(23.0, 851.0, &low, &high);
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 900.0);
    MonitoringGraphYRange(-196.0, 850.0, &low, &high);
    EXPECT_EQ(low, -200.0);
    EXPECT_EQ(high, 900.0);

    C2DFEMProject25 record;
    for (const wchar_t* name : {L"střed", L"roh"})
    {
        auto p = std::make_unique<MonitoringPoint>();
        p->name = name;
        p->times.Add(0.0);
        p->times.Add(10.0);
        p->temperatures.Add(850.0);
        p->temperatures.Add(600.0);
        record.monitoringPoints.Add(std::move(p));
    }
    m_doc.curves.RemoveAll();
    m_doc.config.currentCoolingCurve = -1;
    m_doc.SetModifiedFlag(false);
    EXPECT_EQ(CopyMonitoringCurves(record, 1, m_doc), 1);
    EXPECT_EQ(CopyMonitoringCurves(record, -1, m_doc), 2);
    EXPECT_EQ(CopyMonitoringCurves(record, 5, m_doc), 0);
    ASSERT_EQ(m_doc.curves.GetSize(), 3);
    EXPECT_EQ(m_doc.curves[0]->name.ToUtf8(), "roh");
    EXPECT_EQ(m_doc.curves[1]->name.ToUtf8(), "střed");
    EXPECT_EQ(m_doc.curves[2]->pointFlags.GetSize(), 2);
    EXPECT_EQ(m_doc.config.currentCoolingCurve, 0);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(CoolingMedia, EditorKeepsATableNameApartFromTheAirNames)
{
    CShape3153 bar;
    ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
    CCoolingMedium22& section = bar.GetSide(1)->GetSectionAt(0)->medium;
    section.heatTransferModel = CCoolingMedium::kCoefficients;
    section.name = section.tableName = L"Voda";
    section.startTemperature = section.endTemperature = 20.0;
    CMediumEditor editor(bar, 1, 0, 0);
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "Voda");

    EXPECT_FALSE(editor.ChangeModel(editor.GetFields(), CCoolingMedium::kFreeAir));
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "vzduch 20 °C klid");
    EXPECT_FALSE(editor.ChangeModel(editor.GetFields(), CCoolingMedium::kCoefficients));
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "Voda");
    // A renamed table medium keeps its new name through the air models.
    SMediumEditorFields f = editor.GetFields();
    f.name = L"Voda 40";
    EXPECT_FALSE(editor.ChangeModel(f, CCoolingMedium::kForcedAir));
    EXPECT_FALSE(editor.ChangeModel(editor.GetFields(), CCoolingMedium::kCoefficients));
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "Voda 40");

    // Nothing reaches the section before the sheet's OK.
    EXPECT_EQ(section.tableName.ToUtf8(), "Voda");
    editor.GetMedium().specialDependence = 1;
    EXPECT_FALSE(editor.ChangeModel(editor.GetFields(), CCoolingMedium::kNoTransfer));
    EXPECT_EQ(editor.GetMedium().specialDependence, 0);
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "žádný přestup tepla");
    editor.Commit();
    EXPECT_EQ(section.heatTransferModel, CCoolingMedium::kNoTransfer);
    EXPECT_EQ(section.tableName.ToUtf8(), "Voda 40");
}

TEST_F(CoolingMedia, EditorChecksItsNumbersAskedOrNot)
{
    useFahrenheit();
    CShape3153 cylinder;
    ASSERT_TRUE(cylinder.BuildDefault(kShapeCylinder, 1));
    CShape3153 bar;
    ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
    const struct
    {
        CShape3153*         shape;
        int                 field;  // index into the texts below
        const char*         text;
        std::optional<int>  refused;
        std::uint32_t       message;
    } cases[] = {
        {&bar, 2, "0.5", kMediumSpeed, 3464},       {&bar, 2, "100", std::nullopt, 0},
        {&bar, 3, "x", kMediumEmissivity, 38132},   {&bar, 3, "1.01", kMediumEmissivity, 3464},
        {&bar, 4, "0", kMediumActiveLength, 3464},  {&cylinder, 4, "0", std::nullopt, 0},
        {&bar, 5, "0", kMediumAdaptive, 3464},      {&bar, 0, "-459.4", std::nullopt, 0},
        {&bar, 0, "-460", kMediumStartTemperature, 3464}, {&bar, 1, "2373", kMediumEndTemperature, 3464},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_prompt.m_shown.clear();
        CMediumEditor       editor(*c.shape, 0, 0, 1);
        SMediumEditorFields f = editor.GetFields();
        CString* texts[] = {&f.startTemperature, &f.endTemperature, &f.speed, &f.emissivity, &f.activeLength, &f.adaptive};
        *texts[c.field] = CString::FromUtf8(c.text);
        // Unasked, the same box is refused without a word, and nothing is taken.
        const CCoolingMedium22 before = editor.GetMedium();
        EXPECT_EQ(editor.TakeFields(f, false), c.refused);
        EXPECT_TRUE(m_prompt.ShownIds().empty());
        if (c.refused)
        {
            const CCoolingMedium22& after = editor.GetMedium();
            EXPECT_EQ(std::vector<double>({after.startTemperature, after.endTemperature, after.flowSpeed,
                                           after.emissivity, after.activeLength, after.adaptiveCoefficient}),
                      std::vector<double>({before.startTemperature, before.endTemperature, before.flowSpeed,
                                           before.emissivity, before.activeLength, before.adaptiveCoefficient}));
        }
        EXPECT_EQ(editor.TakeFields(f, true), c.refused);
        if (c.refused)
        {
            EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        }
    }
    // The display unit goes back to °C; a shape without an active length stores 1.
    CMediumEditor       editor(cylinder, 0, 0, 1);
    SMediumEditorFields f = editor.GetFields();
    EXPECT_EQ(f.startTemperature.ToUtf8(), "68");
    f.startTemperature = L"212";
    f.activeLength = L"7";
    EXPECT_FALSE(editor.TakeFields(f, true));
    EXPECT_DOUBLE_EQ(editor.GetMedium().startTemperature, 100.0);
    EXPECT_DOUBLE_EQ(editor.GetMedium().activeLength, 1.0);
}

// OK on the condition sheet with nothing typed changes nothing of the section, in either unit,
// also where a stored number has more digits than its field shows; a typed number does.
TEST_F(CoolingMedia, EditorOkWithNothingTypedChangesNothing)
{
    for (int unit : {0, 1})
    {
        SCOPED_TRACE(unit);
        CShape3153 bar;
        ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
        CCoolingMedium22& section = bar.GetSide(0)->GetSectionAt(0)->medium;
        section.startTemperature = 61.987651234;
        section.flowSpeed = 2.3456789;
        CMediumEditor editor(bar, 0, 0, unit);
        EXPECT_FALSE(editor.TakeFields(editor.GetFields(), true));
        EXPECT_FALSE(editor.Commit());
        EXPECT_EQ(section.startTemperature, 61.987651234);
        EXPECT_EQ(section.flowSpeed, 2.3456789);

        SMediumEditorFields f = editor.GetFields();
        f.speed = L"3";
        EXPECT_FALSE(editor.TakeFields(f, true));
        EXPECT_TRUE(editor.Commit());
        EXPECT_EQ(section.flowSpeed, 3.0);
    }
}

TEST_F(CoolingMedia, EditorTakesADatabaseMediumAndDrawsTheAir)
{
    CShape3153 bar;
    ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
    CMediumEditor editor(bar, 0, 0, 0);
    const std::vector<double> still = editor.AirCurve().coefficients;
    ASSERT_EQ(still.size(), 61u);
    EXPECT_GT(still[60], still[10]);  // radiation grows with the surface temperature
    SMediumEditorFields f = editor.GetFields();
    f.speed = L"10";
    EXPECT_FALSE(editor.ChangeModel(f, CCoolingMedium::kForcedAir));
    EXPECT_GT(editor.AirCurve().coefficients[25], still[25]);

    CCoolingMedium22 oil;
    oil.name = L"olej";
    oil.startTemperature = 60.0;
    SetHtcTable(oil, Table({0, 500}, {800, 1200}));
    editor.GetMedium().adaptiveCoefficient = 2.0;
    editor.TakeDatabaseMedium(oil);
    EXPECT_EQ(editor.GetMedium().heatTransferModel, CCoolingMedium::kCoefficients);
    EXPECT_DOUBLE_EQ(editor.GetMedium().adaptiveCoefficient, 1.0);
    EXPECT_DOUBLE_EQ(editor.GetMedium().endTemperature, 60.0);
    EXPECT_EQ(editor.GetFields().name.ToUtf8(), "olej");
    EXPECT_EQ(editor.AirCurve().Count(), 0);
    // Taking the fields keeps the table name.
    EXPECT_FALSE(editor.TakeFields(editor.GetFields(), true));
    EXPECT_EQ(editor.GetMedium().tableName.ToUtf8(), "olej");
}

// "Přidat ochlazovací médium do DB >>" adds what the page shows: a medium that once had a
// table, a notice and an adaptive coefficient keeps them out of the database under an air model
// or no heat transfer, which the page shows with its own curve and greys the rest.
TEST_F(CoolingMedia, AddingToTheDatabaseTakesOnlyWhatThePageShows)
{
    CShape3153 bar;
    ASSERT_TRUE(bar.BuildDefault(kShapeBar, 1));
    struct Case
    {
        const char* name;
        int         model;
        SHtcTable   expected;  ///< empty: the air curve the page draws
        const char* notice;
    };
    const Case cases[] = {
        {"table", CCoolingMedium::kCoefficients, Table({0, 500}, {1600, 2400}), "z dodávky"},
        {"still air", CCoolingMedium::kFreeAir, {}, ""},
        {"forced air", CCoolingMedium::kForcedAir, {}, ""},
        {"no heat transfer", CCoolingMedium::kNoTransfer, Table({0, 1200}, {0, 0}), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMediumEditor    editor(bar, 0, 0, 0);
        CCoolingMedium22 oil;
        oil.name = L"olej";
        oil.note = L"z dodávky";
        SetHtcTable(oil, Table({0, 500}, {800, 1200}));
        editor.TakeDatabaseMedium(oil);
        SMediumEditorFields f = editor.GetFields();
        f.adaptive = L"2";
        f.speed = L"5";
        ASSERT_FALSE(editor.ChangeModel(f, c.model));
        const SHtcTable shown = c.expected.Count() ? c.expected : editor.AirCurve();
        ASSERT_GE(shown.Count(), 2);

        CMediaDatabaseState state(fs::temp_directory_path());  // an empty list, never written
        const int           added = state.AddCopy(editor.DatabaseEntry());
        const CCoolingMedium22& entry = *state.GetEntry(added);
        EXPECT_EQ(HtcTableOf(entry), shown);
        EXPECT_EQ(entry.note.ToUtf8(), c.notice);
        EXPECT_EQ(entry.name, editor.GetFields().name);
        EXPECT_DOUBLE_EQ(entry.adaptiveCoefficient, 1.0);
        EXPECT_EQ(state.GetChosenIndex(), added);
    }
}

TEST_F(CoolingMedia, CoefficientGraphOfATableAndOfNoTransfer)
{
    useFahrenheit();
    C2DGraphSet graph;
    DrawHtcGraph(graph, HtcGraphPoints(Table({100, 200}, {1000, 3000}), 1.5, 1), true, false, 1);
    ASSERT_EQ(graph.GetSubSetCount(), 1);
    ASSERT_EQ(graph.GetSubSet(0)->GetGraphCount(), 1);
    const auto& line = dynamic_cast<C2DLineChart&>(*graph.GetSubSet(0)->GetGraph(0));
    EXPECT_EQ(line.GetName().ToUtf8(), "Součinitel přestupu tepla");
    EXPECT_EQ(line.GetMarkType(), 1);
    const auto points = HtcGraphPoints(Table({100}, {1000}), 1.5, 1);
    EXPECT_DOUBLE_EQ(points[0].first, 212.0);
    EXPECT_DOUBLE_EQ(points[0].second, 1500.0);
    // No heat transfer: one empty axis, drawn again without piling up axes.
    DrawHtcGraph(graph, {}, false, true, 1);
    DrawHtcGraph(graph, {}, false, true, 1);
    ASSERT_EQ(graph.GetSubSetCount(), 1);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 0);
}

TEST_F(CoolingMedia, MonitoringGraphHighlightsTheChosenPoint)
{
    C2DFEMProject25 record;
    const struct
    {
        const wchar_t* name;
        int            points;
        double         first, last;
    } lines[] = {{L"střed", 30, 851.0, 23.0}, {L"roh", 31, 850.0, -196.0}};
    for (const auto& l : lines)
    {
        auto p = std::make_unique<MonitoringPoint>();
        p->name = l.name;
        for (int i = 0; i < l.points; ++i)
        {
            p->times.Add(10.0 * i);
            p->temperatures.Add(l.first + (l.last - l.first) * i / (l.points - 1));
        }
        record.monitoringPoints.Add(std::move(p));
    }
    C2DGraphSet graph;
    const struct
    {
        int    chosen;
        int    marks;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases)
    {
        DrawMonitoringGraph(graph, record, c.chosen, 0);
        ASSERT_EQ(graph.GetSubSetCount(), 1);
        C2DGraphSubSet& axis = *graph.GetSubSet(0);
        ASSERT_EQ(axis.GetGraphCount(), 2);
        const auto& top = dynamic_cast<C2DLineChart&>(*axis.GetGraph(1));
        EXPECT_EQ(top.GetName(), record.monitoringPoints[c.chosen]->name);
        EXPECT_EQ(top.GetMarkType(), c.marks);  // 30 points show marks, 31 do not
        EXPECT_EQ(dynamic_cast<C2DLineChart&>(*axis.GetGraph(0)).GetMarkType(), 0);
        double low = 0, high = 0;
        axis.GetYRange(&low, &high);
        EXPECT_EQ(low, -200.0);  // -196 °C stays on the axis
        EXPECT_EQ(high, 900.0);
    }
    DrawMonitoringGraph(graph, record, -1, 0);
    ASSERT_EQ(graph.GetSubSetCount(), 1);
    EXPECT_EQ(graph.GetSubSet(0)->GetGraphCount(), 0);
}
