// The curve database files: the XML layout byte by byte, the legacy text form, the fallbacks
// between them and the files that must never be written over; one database for every project
// window; what a closing window, the program's end and a change of the databases folder do
// with changes that cannot be written.
#include "app/core/coolingmedia.h"
#include "app/core/curvedatabase.h"
#include "app/core/curvedatabaselist.h"
#include "apptestsupport.h"
#include "project/records/coolingcurve.h"
#include "project/records/temperingcurve.h"
#include "tests/support/blockedsave.h"
#include "tests/support/fifoguard.h"
#include "tests/support/forkedprograms.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>

namespace
{
std::string readFile(const std::filesystem::path& aPath)
{
    std::ifstream      in(aPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<CCoolingCurve25> makeCurve(const wchar_t* aName, const wchar_t* aNote,
                                           std::vector<std::pair<double, double>> aPoints)
{
    auto c = std::make_unique<CCoolingCurve25>();
    c->name = aName;
    c->note = aNote;
    for (auto [t, T] : aPoints)
    {
        c->times.Add(t);
        c->temperatures.Add(T);
        c->pointFlags.Add(1);
    }
    return c;
}

const std::filesystem::path kShippedData = KALORIX_SOURCE_DATA_DIR;

class CurveDatabaseFiles : public TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        std::filesystem::copy_file(kShippedData / "Database" / "curve.xsd", m_root / "curve.xsd");
    }
    std::filesystem::path xml() const { return m_root / "CoolingCurves_cz.xdxc"; }
    std::filesystem::path dxc() const { return m_root / "CoolingCurves.dxc"; }

    /// Two curves: a two-line note and a disabled point; an empty note and no points.
    CTypedPtrArray<CCoolingCurve25> twoCurves() const
    {
        CTypedPtrArray<CCoolingCurve25> list;
        list.Add(makeCurve(L"Kalení <voda>", L"první řádek\r\ndruhý & poslední", {{0, 850}, {850, 20}, {1234.5678, 0.5}}));
        list[0]->pointFlags[1] = 0;
        list[0]->temperMode = 1;
        list[0]->temperTime = 3.0;
        list.Add(makeCurve(L"prázdná", L"", {}));
        return list;
    }
};

const char* const kGolden =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<?kalorix-database CoolingCurves?>\n"
    "<curveDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"curve.xsd\" version=\"1.0\">"
    "<curve><name>Kalení &lt;voda&gt;</name><notice><line>první řádek</line><line>druhý &amp; poslední</line></notice><points>"
    "<point time=\"0.000000000000000e+000\" temperature=\"8.500000000000000e+002\"/>"
    "<point time=\"8.500000000000000e+002\" temperature=\"2.000000000000000e+001\"/>"
    "<point time=\"1.234567800000000e+003\" temperature=\"5.000000000000000e-001\"/>"
    "</points></curve>"
    "<curve><name>prázdná</name><notice><line/></notice><points/></curve>"
    "</curveDatabase>\n";
} // namespace

TEST(CurveNumberFormat, WritesFifteenDecimalsAndThreeExponentDigits)
{
    const std::pair<double, const char*> cases[] = {
        {850.0, "8.500000000000000e+002"},  {0.5, "5.000000000000000e-001"},
        {0.0, "0.000000000000000e+000"},    {-30.25, "-3.025000000000000e+001"},
        {1e-300, "1.000000000000000e-300"}, {1.5e100, "1.500000000000000e+100"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(FormatCurveNumber(value), text) << value;
}

TEST_F(CurveDatabaseFiles, XmlGoldenBytesReadBackWithAllPointsOn)
{
    const CTypedPtrArray<CCoolingCurve25> list = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
    EXPECT_EQ(readFile(xml()), kGolden);

    // The schema we ship accepts what we write (xmllint as a second opinion).
    const std::string cmd = "xmllint --noout --schema '" + (m_root / "curve.xsd").string() + "' '" +
                            xml().string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);

    CTypedPtrArray<CCoolingCurve25> read;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, read));
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[0]->name, list[0]->name);
    EXPECT_EQ(read[0]->note, list[0]->note);
    ASSERT_EQ(read[0]->GetPointCount(), 3);
    EXPECT_EQ(read[0]->times[2], 1234.5678);
    EXPECT_EQ(read[0]->temperatures[1], 20.0);
    EXPECT_EQ(read[0]->GetActivePointCount(), 3);
    EXPECT_EQ(read[0]->temperMode, 0);  // only name, note and points are stored
    EXPECT_EQ(read[0]->temperTime, 1.0);
    EXPECT_EQ(read[1]->note, CString());
    EXPECT_EQ(read[1]->GetPointCount(), 0);
}

TEST_F(CurveDatabaseFiles, LegacyRoundTrip)
{
    CTypedPtrArray<CCoolingCurve25> list = twoCurves();
    list.Add(makeCurve(L"třetí", L"a", {{3600, 20}}));
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, list));
    const std::string text = readFile(dxc());
    EXPECT_NE(text.find("1234.57\t0.5\r\n"), std::string::npos);
    EXPECT_NE(text.find("#CURVE 2\r\n"), std::string::npos);
    EXPECT_NE(text.find("3600\t20\r\n"), std::string::npos);

    CTypedPtrArray<CCoolingCurve25> read;
    ASSERT_TRUE(ReadCurveDatabaseLegacy(m_root, kCoolingCurveFiles, read));
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(read[0]->note, list[0]->note);
    EXPECT_EQ(read[0]->GetActivePointCount(), 3);
    EXPECT_EQ(read[2]->name, CString(L"třetí"));
}

// The legacy file reads whole, however long its lines, or not at all: a record that does not
// read (here a point count that is no number) leaves nothing read, and says where.
TEST_F(CurveDatabaseFiles, LegacyReadingTakesTheWholeFileOrNothing)
{
    const std::string first = "#CURVE 0\r\nA\r\n1\r\n" + std::string(100000, 'x') + "\r\n2\r\n0\t900\r\n10\t300\r\n";
    std::ofstream(dxc(), std::ios::binary) << first;
    CTypedPtrArray<CCoolingCurve25> read;
    ASSERT_TRUE(ReadCurveDatabaseLegacy(m_root, kCoolingCurveFiles, read));
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read[0]->GetPointCount(), 2);
    EXPECT_EQ(read[0]->note.GetLength(), 100000);

    std::ofstream(dxc(), std::ios::binary | std::ios::app) << "#CURVE 1\r\nB\r\n1\r\npopis\r\nmnoho\r\n0\t900\r\n";
    read.RemoveAll();
    EXPECT_FALSE(ReadCurveDatabaseLegacy(m_root, kCoolingCurveFiles, read));
    EXPECT_EQ(read.GetSize(), 0);
    std::vector<SCurveDatabaseEntry> entries;
    CString                          why;
    EXPECT_FALSE(ReadCurveDatabaseLegacyEntries(m_root, kCoolingCurveFiles, entries, &why));
    EXPECT_EQ(why, CString(L"Na řádku 12, v 2. záznamu („B“), má být počet bodů, je tam „mnoho“."));
}

TEST_F(CurveDatabaseFiles, RefusedXmlFallsBackToTheLegacyFile)
{
    const CTypedPtrArray<CCoolingCurve25> legacy = twoCurves();
    const std::string bad[] = {
        "<curveDatabase version='1.0'><curve>",                                      // not well formed
        "<curveDatabase version='1.0'><curve><name>x</name></curve></curveDatabase>",  // not valid
        "<curveDatabase version='1.0'><curve><name>x</name><notice/><points>"
        "<point time='INF' temperature='1'/></points></curve></curveDatabase>",      // not finite
        "<curveDatabase version='1.0'><curve><name>x</name><notice/><points>"
        "<point time='1' temperature='NaN'/></points></curve></curveDatabase>",
        "<!DOCTYPE d [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><curveDatabase version='1.0'>"
        "<curve><name>&e;</name><notice/><points/></curve></curveDatabase>",          // entity
    };
    for (const std::string& text : bad)
    {
        std::ofstream(xml(), std::ios::binary | std::ios::trunc) << text;
        std::filesystem::remove(dxc());
        CTypedPtrArray<CCoolingCurve25> list;
        list.Add(makeCurve(L"kept", L"", {}));
        CCurveDatabaseState state(kCoolingCurveFiles);
        int message = 0;
        EXPECT_FALSE(state.Load(m_root, list, &message)) << text;
        EXPECT_EQ(message, 3497);
        ASSERT_EQ(list.GetSize(), 1);  // the list keeps what it held
        EXPECT_EQ(list[0]->name, CString(L"kept"));

        ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, legacy));
        EXPECT_TRUE(state.Load(m_root, list, &message)) << text;
        EXPECT_EQ(message, 0);
        EXPECT_EQ(list.GetSize(), 2);
    }
}

TEST_F(CurveDatabaseFiles, FirstXmlSaveRemovesTheLegacyFile)
{
    CTypedPtrArray<CCoolingCurve25> list = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, list));
    CCurveDatabaseState state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    state.SetChanged();
    EXPECT_TRUE(state.Save(list));
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_FALSE(std::filesystem::exists(dxc()));
    ASSERT_TRUE(state.Load(m_root, list));
    EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(CurveDatabaseFiles, UnchangedCopyIsNotWrittenAndChangedOneGoesToItsOwnFolder)
{
    // Two lists read from the same file; the first adds an entry and saves, the second has no
    // change and must not put back its stale copy.
    CTypedPtrArray<CCoolingCurve25> start = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, start));
    CTypedPtrArray<CCoolingCurve25> a, b;
    CCurveDatabaseState             stateA(kCoolingCurveFiles), stateB(kCoolingCurveFiles);
    ASSERT_TRUE(stateA.Load(m_root, a));
    ASSERT_TRUE(stateB.Load(m_root, b));
    a.Add(makeCurve(L"z okna A", L"", {{0, 900}}));
    stateA.SetChanged();
    EXPECT_TRUE(stateA.Save(a));
    EXPECT_TRUE(stateB.Save(b));
    EXPECT_EQ(b.GetSize(), 0);
    CTypedPtrArray<CCoolingCurve25> after;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, after));
    EXPECT_EQ(after.GetSize(), 3);

    // After a change of folder the changed copy still goes where it came from.
    const std::filesystem::path other = m_root / "other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(stateA.Load(m_root, a));
    a.RemoveAt(0);
    stateA.SetChanged();
    EXPECT_TRUE(stateA.Save(a));
    EXPECT_FALSE(std::filesystem::exists(other / "CoolingCurves_cz.xdxc"));
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, after));
    EXPECT_EQ(after.GetSize(), 2);
}

TEST_F(CurveDatabaseFiles, FailedSaveIsReportedAndLeavesTheFile)
{
    CTypedPtrArray<CCoolingCurve25> list = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
    CCurveDatabaseState state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list.Add(makeCurve(L"navíc", L"", {}));
    state.SetChanged();
    // Neither file can be replaced: both names are taken by folders.
    std::filesystem::remove(xml());
    std::filesystem::create_directories(xml() / "x");
    std::filesystem::create_directories(dxc() / "x");
    int     message = 0;
    CString path;
    EXPECT_FALSE(state.Save(list, &message, &path));
    EXPECT_EQ(message, kCurveDatabaseWriteFailed);
    EXPECT_NE(path.Find(L"CoolingCurves_cz.xdxc"), -1);
}

TEST_F(CurveDatabaseFiles, SaveSucceedsOnlyWhenTheNextLoadShowsTheChange)
{
    // The XML file cannot be replaced while a legacy file could still be written: a success
    // would be a lie, since the next load reads the old XML file.
    using namespace blockedsave;
    for (Block block : kAll)
    {
        SCOPED_TRACE(Name(block));
        std::filesystem::remove(dxc());
        CTypedPtrArray<CCoolingCurve25> list = twoCurves();
        ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
        CCurveDatabaseState state(kCoolingCurveFiles);
        ASSERT_TRUE(state.Load(m_root, list));
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 100; ++i)
            points.emplace_back(i, 900 - i);
        list.Add(makeCurve(L"nová", L"", points));
        state.SetChanged();
        // The file-size limit lets the legacy file through but not the XML file.
        const std::size_t legacySize = CurveDatabaseLegacyText(list).size();
        const std::size_t xmlSize = CurveDatabaseXmlText(kCoolingCurveFiles, ToCurveDatabaseEntries(list)).size();
        ASSERT_LT(2 * legacySize, xmlSize);

        std::string answer;
        {
            const CBlockedFile blocked(block, m_root, xml());
            answer = blocked.Run(
                [&] {
                    int     message = 0;
                    CString path, reason;
                    if (state.Write(list, &message, &path, &reason))
                        return std::string("saved");
                    return std::to_string(message) + "\n" + path.ToUtf8() + "\n" + reason.ToUtf8();
                },
                static_cast<off_t>((legacySize + xmlSize) / 2));
        }
        if (answer == kCannotBlock)
        {
            std::printf("skipped: %s cannot be set up here\n", Name(block));
            continue;
        }
        CTypedPtrArray<CCoolingCurve25> reloaded;
        CCurveDatabaseState             fresh(kCoolingCurveFiles);
        ASSERT_TRUE(fresh.Load(m_root, reloaded));
        const bool shown = reloaded.GetSize() == 3 && reloaded[2]->name == CString(L"nová");
        if (answer == "saved")
            EXPECT_TRUE(shown) << "the save reported success, the next load does not show the change";
        else
        {
            EXPECT_FALSE(shown);
            EXPECT_EQ(answer.rfind("40141\n" + xml().string() + "\n", 0), 0u) << answer;
            EXPECT_GT(answer.size(), std::to_string(40141).size() + xml().string().size() + 2) << "no reason";
        }
    }
}

TEST_F(CurveDatabaseFiles, FailedSaveKeepsTheChangedListForTheNextTry)
{
    CTypedPtrArray<CCoolingCurve25> list = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
    CCurveDatabaseState state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list.Add(makeCurve(L"nová", L"", {{0, 900}}));
    state.SetChanged();
    std::filesystem::permissions(xml(), std::filesystem::perms::owner_read);
    int     message = 0;
    CString path, reason;
    EXPECT_FALSE(state.Save(list, &message, &path, &reason));
    EXPECT_EQ(message, kCurveDatabaseWriteFailed);
    EXPECT_EQ(path.ToUtf8(), xml().string());
    EXPECT_EQ(reason.ToUtf8(), "Permission denied");
    EXPECT_FALSE(std::filesystem::exists(dxc()));
    // Reloading (after the settings changed) would lose the edit: the list stays as it is.
    EXPECT_TRUE(state.Load(m_root, list));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_TRUE(state.IsChanged());

    std::filesystem::permissions(xml(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(state.Save(list));
    EXPECT_EQ(list.GetSize(), 0);
    ASSERT_TRUE(state.Load(m_root, list));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[2]->name, CString(L"nová"));
}

/// Two databases of the program, cooling-curve databases each in a folder of its own; a file
/// made read-only cannot be written, by root neither.
class DatabasesAtTheProgramsEnd : public CurveDatabaseFiles
{
protected:
    void SetUp() override
    {
        CurveDatabaseFiles::SetUp();
        openBoth();
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
            setWritable(i, true);
        CurveDatabaseFiles::TearDown();
    }
    /// Both files written anew, writable, with twoCurves(), and loaded by fresh databases.
    void openBoth()
    {
        for (int i = 0; i < 2; ++i)
        {
            m_folders[i] = m_root / (i == 0 ? "a" : "b");
            std::filesystem::create_directories(m_folders[i]);
            std::filesystem::copy_file(m_root / "curve.xsd", m_folders[i] / "curve.xsd",
                                       std::filesystem::copy_options::overwrite_existing);
            setWritable(i, true);
            ASSERT_TRUE(WriteCurveDatabaseXml(m_folders[i], kCoolingCurveFiles, twoCurves()));
            m_databases[i] = std::make_unique<CCurveDatabaseList<CCoolingCurve25>>(kCoolingCurveFiles,
                                                                                    kCoolingCurveMessages);
            ASSERT_TRUE(m_databases[i]->Load(m_folders[i]));
        }
    }
    void setWritable(int aIndex, bool aWritable)
    {
        using std::filesystem::perms;
        const std::filesystem::path file = m_folders[aIndex] / kCoolingCurveFiles.xmlFile;
        std::error_code             none;
        std::filesystem::permissions(file, aWritable ? perms::owner_read | perms::owner_write : perms::owner_read,
                                     none);
    }
    /// The first entry's name in database aIndex's file.
    CString nameInFile(int aIndex) const
    {
        CTypedPtrArray<CCoolingCurve25> read;
        EXPECT_TRUE(ReadCurveDatabaseXml(m_folders[aIndex], kCoolingCurveFiles, read));
        return read.GetSize() > 0 ? read[0]->name : CString();
    }
    std::vector<ICurveDatabase*> all() { return {m_databases[0].get(), m_databases[1].get()}; }
    const CTypedPtrArray<CCoolingCurve25>& list(int aIndex) const { return m_databases[aIndex]->GetList(); }

    std::filesystem::path                                             m_folders[2];
    std::unique_ptr<CCurveDatabaseList<CCoolingCurve25>>              m_databases[2];
};

TEST_F(DatabasesAtTheProgramsEnd, OnlyUnwrittenChangesStopAClose)
{
    const CString original = L"Kalení <voda>";
    const CString renamed = L"přejmenovaná";
    const CString later = L"změněná později";
    struct SCase
    {
        const char*                 what;
        bool                        changed[2];
        bool                        writable[2];
        std::optional<PromptAnswer> answer;  ///< to the question; none: Enter
        bool                        projectCloses;  ///< the projects' own questions let the program end
        bool                        mayClose;
        std::vector<std::uint32_t>  shown;
    };
    const SCase cases[] = {
        {"unchanged databases are not written, even where nothing can be", {false, false}, {false, false}, {}, true,
         true, {}},
        {"a change is written", {true, false}, {true, true}, {}, true, true, {}},
        {"Enter in the question keeps the program", {true, false}, {false, true}, {}, true, false,
         {40141, kDatabaseCloseQuestion}},
        {"Yes gives the change up with the program", {true, false}, {false, true}, PromptAnswer::Yes, true, true,
         {40141, kDatabaseCloseQuestion}},
        {"Yes, then the project's Cancel: nothing is given up", {true, false}, {false, true}, PromptAnswer::Yes,
         false, true, {40141, kDatabaseCloseQuestion}},
        {"what can be written is, one question for all that cannot", {true, true}, {false, false}, {}, true, false,
         {40141, 40141, kDatabaseCloseQuestion}},
        {"one unwritable of two changed", {true, true}, {false, true}, {}, true, false, {40141, kDatabaseCloseQuestion}},
        {"one unwritable of two changed, Yes, then Cancel", {true, true}, {false, true}, PromptAnswer::Yes, false, true,
         {40141, kDatabaseCloseQuestion}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        openBoth();
        for (int i = 0; i < 2; ++i)
        {
            if (c.changed[i])
                m_databases[i]->Rename(0, renamed);
            setWritable(i, c.writable[i]);
        }
        CScriptedPrompt script;
        CPromptScope    scope(script);
        if (c.answer)
            script.m_answers = {PromptAnswer::Ok, *c.answer};  // the failure, then the question
        EXPECT_EQ(MayCloseDatabases(all()), c.mayClose);
        EXPECT_EQ(script.ShownIds(), c.shown);
        if (!script.m_shown.empty() && script.m_shown.back().id == kDatabaseCloseQuestion)
        {
            EXPECT_EQ(script.m_shown.back().buttons, PromptButtons::YesNo);
            EXPECT_EQ(DefaultAnswer(script.m_shown.back()), PromptAnswer::No);
        }
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            // Before the program ends, every change is shown, and a change not written is one.
            const bool unwritten = c.changed[i] && !c.writable[i];
            EXPECT_EQ(list(i).GetSize(), 2);
            EXPECT_EQ(list(i)[0]->name, c.changed[i] ? renamed : original);
            EXPECT_EQ(nameInFile(i), c.changed[i] && c.writable[i] ? renamed : original);
            EXPECT_EQ(m_databases[i]->GetState().IsChanged(), unwritten);
            EXPECT_EQ(m_databases[i]->GetState().IsGivenUpAtClose(), unwritten && c.mayClose);
        }

        if (c.mayClose && c.projectCloses)
        {
            // The project windows go, each writing what changed: what was given up is not
            // written, and nothing more is said.
            FlushDatabases(all());
            FlushDatabases(all());
            for (int i = 0; i < 2; ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(nameInFile(i), c.changed[i] && c.writable[i] ? renamed : original);
                EXPECT_TRUE(m_databases[i]->Save());
                EXPECT_EQ(list(i).GetSize(), 0);
                EXPECT_EQ(nameInFile(i), c.changed[i] && c.writable[i] ? renamed : original);
                EXPECT_FALSE(m_databases[i]->GetState().IsChanged());
            }
            EXPECT_EQ(script.ShownIds(), c.shown);
            continue;
        }

        // The program stays: every change not written stays a change. Once the files can be
        // written, a later change of another entry writes it along, as the windows show it.
        KeepDatabaseChanges(all());
        for (int i = 0; i < 2; ++i)
        {
            setWritable(i, true);
            m_databases[i]->Rename(1, later);
        }
        EXPECT_TRUE(MayCloseDatabases(all()));
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(nameInFile(i), c.changed[i] ? renamed : original);
            CTypedPtrArray<CCoolingCurve25> read;
            ASSERT_TRUE(ReadCurveDatabaseXml(m_folders[i], kCoolingCurveFiles, read));
            EXPECT_EQ(read[1]->name, later);
            EXPECT_TRUE(m_databases[i]->Save());
            EXPECT_EQ(list(i).GetSize(), 0);
        }
        EXPECT_EQ(script.ShownIds(), c.shown);
    }
}

// A name typed over with itself, the entry dialog confirmed as it opened and a note set to
// itself change nothing: the close writes nothing, also where nothing could be written.
TEST_F(DatabasesAtTheProgramsEnd, EditsThatChangeNothingWriteNothing)
{
    setWritable(0, false);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    m_databases[0]->Rename(0, list(0)[0]->name);
    EXPECT_TRUE(m_databases[0]->Edit(1, list(0)[1]->name, list(0)[1]->note));
    m_databases[0]->SetNote(0, list(0)[0]->note);
    EXPECT_FALSE(m_databases[0]->GetState().IsChanged());
    EXPECT_TRUE(MayCloseDatabases({m_databases[0].get()}));
    EXPECT_TRUE(script.ShownIds().empty());
}

TEST_F(DatabasesAtTheProgramsEnd, ANewFolderIsNotReadOverChangesThatCannotBeWritten)
{
    const std::filesystem::path newFolder = m_root / "nová";
    std::filesystem::create_directories(newFolder);
    std::filesystem::copy_file(m_root / "curve.xsd", newFolder / "curve.xsd");
    CTypedPtrArray<CCoolingCurve25> other;
    other.Add(makeCurve(L"z nové složky", L"", {}));
    ASSERT_TRUE(WriteCurveDatabaseXml(newFolder, kCoolingCurveFiles, other));
    m_databases[0]->Rename(0, L"přejmenovaná");
    setWritable(0, false);

    CScriptedPrompt script;
    CPromptScope    scope(script);
    // A database without changes may be read from the new folder.
    EXPECT_TRUE(SaveBeforeFolderChange(*m_databases[1]));
    EXPECT_TRUE(script.ShownIds().empty());
    // One whose changes cannot be written says that it stays as it is.
    EXPECT_FALSE(SaveBeforeFolderChange(*m_databases[0]));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, kDatabaseKeptInItsFolder}));
    ASSERT_EQ(list(0).GetSize(), 2);
    EXPECT_EQ(list(0)[0]->name, CString(L"přejmenovaná"));

    // They go to the folder they came from once it can be written.
    setWritable(0, true);
    EXPECT_TRUE(SaveBeforeFolderChange(*m_databases[0]));
    EXPECT_EQ(nameInFile(0), CString(L"přejmenovaná"));
    ASSERT_TRUE(m_databases[0]->Load(newFolder));
    ASSERT_EQ(list(0).GetSize(), 1);
    EXPECT_EQ(list(0)[0]->name, CString(L"z nové složky"));
}

namespace
{
/// A project window's database box as the database sees it: what it was told.
class CRecordingView : public ICurveDatabaseView
{
public:
    void OnDatabaseChanged(const SCurveDatabaseChange& aChange) override { m_heard.push_back(aChange); }
    std::vector<SCurveDatabaseChange> m_heard;
};
} // namespace

// One database for every project window: the first window to show it reads it, the others see
// the same entries; each change is told to every window and kept, and the end writes them all.
// Project 1 "Vložit křivku do DB >>", project 2 a new description, the end: both in the file.
TEST_F(CurveDatabaseFiles, EveryWindowSeesAndKeepsTheOthersChanges)
{
    using EKind = SCurveDatabaseChange::EKind;
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, twoCurves()));
    CScriptedPrompt                     script;
    CPromptScope                        scope(script);
    CCurveDatabaseList<CCoolingCurve25> database(kCoolingCurveFiles, kCoolingCurveMessages);
    CRecordingView                      first, second;
    database.Open(first, m_root);
    // A second window reads nothing, not even from another folder: it shows the same entries.
    database.Open(second, m_root / "jinde");
    EXPECT_EQ(database.ViewCount(), 2);
    ASSERT_EQ(database.GetSize(), 2);
    EXPECT_TRUE(second.m_heard.empty());

    EXPECT_EQ(database.InsertCopy(*makeCurve(L"z prvního projektu", L"", {{0, 900}, {60, 300}})), 2);
    EXPECT_TRUE(database.Edit(1, L"prázdná", L"popis z druhého projektu"));
    const std::vector<SCurveDatabaseChange> heard = {{EKind::Added, 2}, {EKind::Edited, 1}};
    EXPECT_EQ(second.m_heard, heard);
    EXPECT_EQ(first.m_heard, heard);

    // The first window closes: the changes are written and stay for the second.
    FlushDatabases({&database});
    database.Close(first);
    EXPECT_EQ(database.ViewCount(), 1);
    CTypedPtrArray<CCoolingCurve25> file;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, file));
    ASSERT_EQ(file.GetSize(), 3);
    EXPECT_EQ(file[1]->note, CString(L"popis z druhého projektu"));
    EXPECT_EQ(file[2]->name, CString(L"z prvního projektu"));

    // A removal from the second window: the end writes it, asking nothing.
    script.m_answers = {PromptAnswer::Ok};
    EXPECT_TRUE(database.Delete(0));
    EXPECT_EQ(second.m_heard.back(), (SCurveDatabaseChange{EKind::Removed, 0}));
    EXPECT_TRUE(MayCloseDatabases({&database}));
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, file));
    ASSERT_EQ(file.GetSize(), 2);
    EXPECT_EQ(file[0]->note, CString(L"popis z druhého projektu"));
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{3238});

    // Once no window shows it, the next one reads the file again: it may have been replaced.
    database.Close(second);
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, twoCurves()));
    CRecordingView later;
    database.Open(later, m_root);
    EXPECT_EQ(database.GetSize(), 2);
    EXPECT_EQ(database.GetName(0), CString(L"Kalení <voda>"));
    database.Close(later);
}

// A change that cannot be written is never lost by a window that closes: the program keeps it,
// a window opened later shows it rather than the file, and only the end asks about it.
TEST_F(DatabasesAtTheProgramsEnd, AChangeThatCannotBeWrittenOutlivesEveryWindow)
{
    CRecordingView window;
    m_databases[0]->Open(window, m_folders[0]);
    m_databases[0]->Rename(0, L"přejmenovaná");
    setWritable(0, false);
    CScriptedPrompt script;
    CPromptScope    scope(script);
    FlushDatabases(all());
    m_databases[0]->Close(window);
    EXPECT_EQ(script.ShownIds(), std::vector<std::uint32_t>{40141});  // said, nothing asked

    CRecordingView next;
    m_databases[0]->Open(next, m_folders[0]);
    EXPECT_EQ(list(0)[0]->name, CString(L"přejmenovaná"));
    EXPECT_TRUE(m_databases[0]->GetState().IsChanged());
    m_databases[0]->Close(next);

    // The end asks; Enter keeps the program with the change, which is written once it can be.
    EXPECT_FALSE(MayCloseDatabases(all()));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{40141, 40141, kDatabaseCloseQuestion}));
    setWritable(0, true);
    EXPECT_TRUE(MayCloseDatabases(all()));
    EXPECT_EQ(nameInFile(0), CString(L"přejmenovaná"));
}

TEST(CurveDatabaseChange, AWindowKeepsItsSelectedEntry)
{
    using EKind = SCurveDatabaseChange::EKind;
    struct SCase
    {
        SCurveDatabaseChange change;
        int                  before, after;
    };
    const SCase cases[] = {
        {{EKind::Added, 3}, 1, 1},    {{EKind::Edited, 1}, 1, 1},  {{EKind::Removed, 0}, 2, 1},
        {{EKind::Removed, 1}, 1, -1}, {{EKind::Removed, 2}, 1, 1}, {{EKind::Entries, -1}, 1, -1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.change.SelectionAfter(c.before), c.after) << static_cast<int>(c.change.kind) << " " << c.change.index;
}

TEST_F(CurveDatabaseFiles, XmlReadsTheSameUnderACommaLocale)
{
    // Numbers are parsed without the runtime's locale: any decimal form with "." reads.
    std::ofstream(xml(), std::ios::binary)
        << "<curveDatabase version='1.0'><curve><name>x</name><notice><line>a</line></notice><points>"
           "<point time=' 1.5 ' temperature='8.5E2'/><point time='+2' temperature='-.5'/></points></curve>"
           "</curveDatabase>";
    CTypedPtrArray<CCoolingCurve25> list;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
    ASSERT_EQ(list[0]->GetPointCount(), 2);
    EXPECT_EQ(list[0]->times[0], 1.5);
    EXPECT_EQ(list[0]->temperatures[0], 850.0);
    EXPECT_EQ(list[0]->times[1], 2.0);
    EXPECT_EQ(list[0]->temperatures[1], -0.5);
}

TEST(CurveDatabaseShipped, ShippedDatabaseLoads)
{
    CTypedPtrArray<CCoolingCurve25> list;
    ASSERT_TRUE(ReadCurveDatabaseXml(kShippedData / "Database", kCoolingCurveFiles, list));
    ASSERT_GE(list.GetSize(), 3);
    for (const auto& c : list)
    {
        EXPECT_GE(c->GetPointCount(), 10);
        EXPECT_TRUE(c->CheckTimes());
    }
}

TEST_F(CurveDatabaseFiles, RegimeDatabaseUsesTheSameFiles)
{
    CTypedPtrArray<CTemperingCurve20> regimes;
    auto r = std::make_unique<CTemperingCurve20>();
    r->name = L"popouštění 600 °C";
    r->times.Add(0);
    r->temperatures.Add(600);
    r->pointFlags.Add(0);
    regimes.Add(std::move(r));
    CCurveDatabaseState state(kRegimeCurveFiles);
    EXPECT_FALSE(state.Load(m_root, regimes));  // no files yet: the list keeps its regime
    ASSERT_EQ(regimes.GetSize(), 1);
    state.SetChanged();
    ASSERT_TRUE(state.Save(regimes));
    EXPECT_TRUE(std::filesystem::exists(m_root / "RegimeCurves_cz.xdxc"));
    ASSERT_TRUE(state.Load(m_root, regimes));
    ASSERT_EQ(regimes.GetSize(), 1);
    EXPECT_EQ(regimes[0]->name, CString(L"popouštění 600 °C"));
    EXPECT_EQ(regimes[0]->GetActivePointCount(), 1);
}

TEST_F(CurveDatabaseFiles, BareLineFeedKeepsTheCharacterBeforeIt)
{
    CTypedPtrArray<CCoolingCurve25> list;
    list.Add(makeCurve(L"x", L"ab\ncd\r\nef", {}));
    ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, list));
    EXPECT_NE(readFile(xml()).find("<line>ab</line><line>cd</line><line>ef</line>"), std::string::npos);
    CTypedPtrArray<CCoolingCurve25> read;
    ASSERT_TRUE(ReadCurveDatabaseXml(m_root, kCoolingCurveFiles, read));
    EXPECT_EQ(read[0]->note, CString(L"ab\r\ncd\r\nef"));
}

// --- the file changed outside while the program holds the database -----------------------------

namespace
{
const std::vector<std::pair<double, double>> kPointsA{{0, 850}, {60, 300}}, kPointsB{{0, 900}, {30, 200}},
    kPointsC{{0, 800}, {100, 20}}, kPointsN{{0, 880}, {45, 100}}, kPointsM{{0, 860}, {90, 40}},
    kPointsX{{0, 900}, {35, 150}};

SCurveDatabaseEntry entry(const wchar_t* aName, const wchar_t* aNote, const std::vector<std::pair<double, double>>& aPoints)
{
    SCurveDatabaseEntry e;
    e.name = aName;
    e.note = aNote;
    for (auto [t, T] : aPoints)
    {
        e.times.push_back(t);
        e.temperatures.push_back(T);
    }
    return e;
}

/// "name/note/points" with the points named by their set (a, b, c, n, m, x).
std::string describeEntry(const SCurveDatabaseEntry& aEntry)
{
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < aEntry.times.size(); ++i)
        points.emplace_back(aEntry.times[i], aEntry.temperatures[i]);
    std::string tag = "?";
    for (const auto& [name, set] : {std::pair{"a", &kPointsA}, std::pair{"b", &kPointsB}, std::pair{"c", &kPointsC},
                                    std::pair{"n", &kPointsN}, std::pair{"m", &kPointsM}, std::pair{"x", &kPointsX}})
        if (points == *set)
            tag = name;
    return aEntry.name.ToUtf8() + "/" + aEntry.note.ToUtf8() + "/" + tag;
}

std::string describeEntries(const std::vector<SCurveDatabaseEntry>& aEntries)
{
    std::string text;
    for (const SCurveDatabaseEntry& e : aEntries)
        text += (text.empty() ? "" : " ") + describeEntry(e);
    return text;
}

std::vector<SCurveDatabaseEntry> baseEntries()
{
    return {entry(L"A", L"a", kPointsA), entry(L"B", L"b", kPointsB), entry(L"C", L"c", kPointsC)};
}

using EntriesEdit = std::function<void(std::vector<SCurveDatabaseEntry>&)>;
const EntriesEdit kNothing = [](std::vector<SCurveDatabaseEntry>&) {};
EntriesEdit added(SCurveDatabaseEntry aEntry)
{
    return [aEntry](std::vector<SCurveDatabaseEntry>& aEntries) { aEntries.push_back(aEntry); };
}
EntriesEdit renamedB(const wchar_t* aName)
{
    return [aName](std::vector<SCurveDatabaseEntry>& aEntries) { aEntries[1].name = aName; };
}
EntriesEdit describedB(const wchar_t* aNote)
{
    return [aNote](std::vector<SCurveDatabaseEntry>& aEntries) { aEntries[1].note = aNote; };
}
const EntriesEdit kPointsOfBChanged = [](std::vector<SCurveDatabaseEntry>& aEntries) {
    aEntries[1] = entry(L"B", L"b", kPointsX);
};
const EntriesEdit kBRemoved = [](std::vector<SCurveDatabaseEntry>& aEntries) { aEntries.erase(aEntries.begin() + 1); };
} // namespace

// Each change of the program's (none, added, renamed, described, removed) against each change
// made outside to the file (none, added, renamed, described, points changed, removed): the
// program's change is applied to what the file holds; where it meets a change outside to the
// same entry, that is a conflict and nothing saved on either side is lost.
TEST(CurveDatabaseMerge, TheProgramsChangesGoIntoWhatTheFileHolds)
{
    using EKind = SCurveDatabaseConflict::EKind;
    const SCurveDatabaseEntry n = entry(L"N", L"n", kPointsN), m = entry(L"M", L"m", kPointsM);
    const struct
    {
        const char* ours;
        EntriesEdit edit;
    } oursEdits[] = {{"none", kNothing},
                     {"added N", added(n)},
                     {"B renamed", renamedB(L"B zde")},
                     {"B described", describedB(L"zde")},
                     {"B removed", kBRemoved}};
    const struct
    {
        const char* theirs;
        EntriesEdit edit;
    } theirsEdits[] = {{"none", kNothing},
                       {"added M", added(m)},
                       {"B renamed", renamedB(L"B jinde")},
                       {"B described", describedB(L"jinde")},
                       {"B's points", kPointsOfBChanged},
                       {"B removed", kBRemoved}};
    // Rows: the program's change; columns: the change outside.
    const char* const expected[5][6] = {
        {"A/a/a B/b/b C/c/c", "A/a/a B/b/b C/c/c M/m/m", "A/a/a B jinde/b/b C/c/c", "A/a/a B/jinde/b C/c/c",
         "A/a/a B/b/x C/c/c", "A/a/a C/c/c"},
        {"A/a/a B/b/b C/c/c N/n/n", "A/a/a B/b/b C/c/c M/m/m N/n/n", "A/a/a B jinde/b/b C/c/c N/n/n",
         "A/a/a B/jinde/b C/c/c N/n/n", "A/a/a B/b/x C/c/c N/n/n", "A/a/a C/c/c N/n/n"},
        {"A/a/a B zde/b/b C/c/c", "A/a/a B zde/b/b C/c/c M/m/m", "A/a/a B zde/b/b C/c/c",
         "A/a/a B zde/jinde/b C/c/c", "A/a/a B zde/b/x C/c/c", "A/a/a C/c/c B zde/b/b"},
        {"A/a/a B/zde/b C/c/c", "A/a/a B/zde/b C/c/c M/m/m", "A/a/a B jinde/zde/b C/c/c",
         "A/a/a B/zde/b B (jinde)/jinde/b C/c/c",
         "A/a/a B/zde/x C/c/c", "A/a/a C/c/c B/zde/b"},
        {"A/a/a C/c/c", "A/a/a C/c/c M/m/m", "A/a/a B jinde/b/b C/c/c", "A/a/a B/jinde/b C/c/c", "A/a/a B/b/x C/c/c",
         "A/a/a C/c/c"},
    };
    const std::map<std::pair<int, int>, SCurveDatabaseConflict> conflicts = {
        {{2, 2}, {EKind::RenamedBoth, L"B zde", L"B jinde"}},
        {{2, 5}, {EKind::RemovedThere, L"B zde", {}}},
        {{3, 3}, {EKind::ChangedBoth, L"B", L"B (jinde)"}},
        {{3, 5}, {EKind::RemovedThere, L"B", {}}},
        {{4, 2}, {EKind::RemovedHereChangedThere, L"B", L"B jinde"}},
        {{4, 3}, {EKind::RemovedHereChangedThere, L"B", L"B"}},
        {{4, 4}, {EKind::RemovedHereChangedThere, L"B", L"B"}},
    };
    for (int o = 0; o < 5; ++o)
        for (int t = 0; t < 6; ++t)
        {
            SCOPED_TRACE(std::string("here: ") + oursEdits[o].ours + ", outside: " + theirsEdits[t].theirs);
            std::vector<SCurveDatabaseEntry> ours = baseEntries(), theirs = baseEntries();
            oursEdits[o].edit(ours);
            theirsEdits[t].edit(theirs);
            const SCurveDatabaseMerge merge = MergeCurveDatabase(baseEntries(), ours, theirs);
            EXPECT_EQ(describeEntries(merge.entries), expected[o][t]);
            const auto conflict = conflicts.find({o, t});
            EXPECT_EQ(merge.conflicts, conflict == conflicts.end()
                                           ? std::vector<SCurveDatabaseConflict>{}
                                           : std::vector<SCurveDatabaseConflict>{conflict->second});
            // Every entry of the program's that is written is known as such.
            ASSERT_EQ(merge.fromOurs.size(), merge.entries.size());
            for (std::size_t i = 0; i < ours.size(); ++i)
            {
                const bool written = std::count(merge.fromOurs.begin(), merge.fromOurs.end(), static_cast<int>(i)) == 1;
                const bool gone = ours[i].name == CString(L"B") && (t == 5 && o != 3);
                EXPECT_EQ(written, !gone) << describeEntry(ours[i]);
            }
        }
}

// Changes on both sides that agree, names that the merge brings together, and an entry whose
// note or points both sides changed apart: the program's version holds and the file's stays
// beside it, under its name marked as changed elsewhere and made unique, which the message
// names. Among them the program's replacement of an entry (removed, then added under its
// name) while another program measured the entry anew.
TEST(CurveDatabaseMerge, ChangesThatAgreeNamesThatMeetAndChangesThatDiffer)
{
    using EKind = SCurveDatabaseConflict::EKind;
    const SCurveDatabaseEntry n = entry(L"N", L"n", kPointsN);
    const EntriesEdit replacedB = [](std::vector<SCurveDatabaseEntry>& aEntries) {
        aEntries.erase(aEntries.begin() + 1);
        aEntries.push_back(entry(L"B", L"b", kPointsN));
    };
    const struct
    {
        const char*                         what;
        EntriesEdit                         ours, theirs;
        const char*                         expected;
        std::vector<SCurveDatabaseConflict> conflicts;
    } cases[] = {
        {"both renamed alike", renamedB(L"B2"), renamedB(L"B2"), "A/a/a B2/b/b C/c/c", {}},
        {"both added the same entry", added(n), added(n), "A/a/a B/b/b C/c/c N/n/n", {}},
        {"both added an entry of one name", added(n), added(entry(L"N", L"jiná", kPointsM)),
         "A/a/a B/b/b C/c/c N/jiná/m N/n/n", {{EKind::NameTwice, L"N", {}}}},
        {"renamed here to a name added outside", renamedB(L"N"), added(n), "A/a/a N/b/b C/c/c N/n/n",
         {{EKind::NameTwice, L"N", {}}}},
        {"removed on both sides", kBRemoved, kBRemoved, "A/a/a C/c/c", {}},
        {"replaced here, measured anew there", replacedB, kPointsOfBChanged, "A/a/a B/b/n B (jinde)/b/x C/c/c",
         {{EKind::ChangedBoth, L"B", L"B (jinde)"}}},
        {"replaced on both sides",
         replacedB,
         [](std::vector<SCurveDatabaseEntry>& aEntries) {
             aEntries.erase(aEntries.begin() + 1);
             aEntries.push_back(entry(L"B", L"nová", kPointsX));
         },
         "A/a/a C/c/c B/nová/n B (jinde)/nová/x",
         {{EKind::ChangedBoth, L"B", L"B (jinde)"}}},
        {"described here, renamed and described there", describedB(L"zde"),
         [](std::vector<SCurveDatabaseEntry>& aEntries) {
             aEntries[1].name = L"B jinde ";
             aEntries[1].note = L"jinde";
         },
         "A/a/a B jinde /zde/b B jinde (jinde)/jinde/b C/c/c",
         {{EKind::ChangedBoth, L"B jinde ", L"B jinde (jinde)"}}},
        {"the marked name taken",
         [](std::vector<SCurveDatabaseEntry>& aEntries) { aEntries[1] = entry(L"B", L"b", kPointsN); },
         [](std::vector<SCurveDatabaseEntry>& aEntries) {
             aEntries[1] = entry(L"B", L"b", kPointsX);
             aEntries.push_back(entry(L"B (jinde)", L"m", kPointsM));
         },
         "A/a/a B/b/n B (jinde 2)/b/x C/c/c B (jinde)/m/m",
         {{EKind::ChangedBoth, L"B", L"B (jinde 2)"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<SCurveDatabaseEntry> ours = baseEntries(), theirs = baseEntries();
        c.ours(ours);
        c.theirs(theirs);
        const SCurveDatabaseMerge merge = MergeCurveDatabase(baseEntries(), ours, theirs);
        EXPECT_EQ(describeEntries(merge.entries), c.expected);
        EXPECT_EQ(merge.conflicts, c.conflicts);
        // The file's version kept beside the program's is none of the program's entries.
        for (const SCurveDatabaseConflict& conflict : merge.conflicts)
            for (std::size_t i = 0; i < merge.entries.size(); ++i)
                if (conflict.kind == EKind::ChangedBoth && merge.entries[i].name == conflict.other)
                {
                    EXPECT_EQ(merge.fromOurs[i], -1);
                }
    }
    EXPECT_EQ(CurveDatabaseConflictText({{EKind::ChangedBoth, L"B", L"B (jinde)"}}),
              CString(L"„B“: záznam byl změněn i jinde; platí změny provedené zde, verze změněná jinde zůstává v "
                      L"databázi jako „B (jinde)“."));
}

namespace
{
/// The file of aFolder given aEntries, as another program writes it.
void writeOutside(const std::filesystem::path& aFolder, const std::vector<SCurveDatabaseEntry>& aEntries)
{
    ASSERT_TRUE(WriteCurveDatabaseXmlEntries(aFolder, kCoolingCurveFiles, aEntries));
}

std::vector<SCurveDatabaseEntry> entriesInFile(const std::filesystem::path& aFolder)
{
    std::vector<SCurveDatabaseEntry> entries;
    EXPECT_TRUE(ReadCurveDatabaseXmlEntries(aFolder, kCoolingCurveFiles, entries));
    return entries;
}

} // namespace

// With the file as the program read it, each change of the program's writes the bytes the list
// alone gives, as before the file was read first; so does the write after a merge.
TEST_F(CurveDatabaseFiles, AFileUnchangedOutsideIsWrittenAsTheListAlone)
{
    const std::filesystem::path alone = m_root / "alone";
    std::filesystem::create_directories(alone);
    const struct
    {
        const char*                                    what;
        std::function<void(CTypedPtrArray<CCoolingCurve25>&)> change;
    } cases[] = {
        {"added", [](auto& aList) { aList.Add(makeCurve(L"N", L"n", kPointsN)); }},
        {"renamed", [](auto& aList) { aList[1]->name = L"B zde"; }},
        {"described", [](auto& aList) { aList[1]->note = L"zde\r\njiný řádek"; }},
        {"removed", [](auto& aList) { aList.RemoveAt(1); }},
        {"added where another entry has its name", [](auto& aList) { aList.Add(makeCurve(L"B", L"n", kPointsN)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        writeOutside(m_root, baseEntries());
        CTypedPtrArray<CCoolingCurve25> list;
        CCurveDatabaseState             state(kCoolingCurveFiles);
        ASSERT_TRUE(state.Load(m_root, list));
        c.change(list);
        SCurveDatabaseWriteReport report;
        ASSERT_TRUE(state.Write(list, nullptr, nullptr, nullptr, &report));
        EXPECT_FALSE(report.merged);
        ASSERT_TRUE(WriteCurveDatabaseXml(alone, kCoolingCurveFiles, list));
        EXPECT_EQ(readFile(xml()), readFile(alone / kCoolingCurveFiles.xmlFile));
    }

    // After a merge the program holds what it wrote: its next change is written as the list.
    writeOutside(m_root, baseEntries());
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list[0]->name = L"A zde";
    std::vector<SCurveDatabaseEntry> outside = baseEntries();
    outside.push_back(entry(L"M", L"m", kPointsM));
    writeOutside(m_root, outside);
    SCurveDatabaseWriteReport report;
    ASSERT_TRUE(state.Write(list, nullptr, nullptr, nullptr, &report));
    EXPECT_TRUE(report.merged);
    list[3]->note = L"zde";
    SCurveDatabaseWriteReport next;
    ASSERT_TRUE(state.Write(list, nullptr, nullptr, nullptr, &next));
    EXPECT_FALSE(next.merged);
    ASSERT_TRUE(WriteCurveDatabaseXml(alone, kCoolingCurveFiles, list));
    EXPECT_EQ(readFile(xml()), readFile(alone / kCoolingCurveFiles.xmlFile));
}

// Another program adds an entry while the program renames one: the write keeps both, the list
// becomes what the file holds, and each entry the program had is found at its new place.
// Where the file cannot be written, the list stays as the program had it.
TEST_F(CurveDatabaseFiles, AWriteKeepsAnEntryAddedOutside)
{
    writeOutside(m_root, baseEntries());
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list[2]->name = L"C zde";
    list[2]->pointFlags[1] = 0;  // not in the files: kept by the program's own record
    list.RemoveAt(0);
    state.SetChanged();
    std::vector<SCurveDatabaseEntry> outside = baseEntries();
    outside.insert(outside.begin(), entry(L"M", L"m", kPointsM));
    writeOutside(m_root, outside);

    std::filesystem::permissions(xml(), std::filesystem::perms::owner_read);
    const bool root = ::geteuid() == 0;
    SCurveDatabaseWriteReport report;
    if (!root)
    {
        EXPECT_FALSE(state.Flush(list, nullptr, nullptr, nullptr, &report));
        EXPECT_FALSE(report.merged);
        EXPECT_EQ(describeEntries(ToCurveDatabaseEntries(list)), "B/b/b C zde/c/c");
        EXPECT_TRUE(state.IsChanged());
    }
    std::filesystem::permissions(xml(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(state.Flush(list, nullptr, nullptr, nullptr, &report));
    EXPECT_TRUE(report.merged);
    EXPECT_EQ(report.file, xml());
    EXPECT_TRUE(report.conflicts.empty());
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "M/m/m B/b/b C zde/c/c");
    EXPECT_EQ(describeEntries(ToCurveDatabaseEntries(list)), "M/m/m B/b/b C zde/c/c");
    EXPECT_EQ(report.newIndexOf, (std::vector<int>{1, 2}));
    EXPECT_EQ(list[2]->pointFlags[1], 0u);
    EXPECT_EQ(list[0]->GetActivePointCount(), 2);
    EXPECT_FALSE(state.IsChanged());
}

// A database read from the older text file: an entry another program appends to that file
// stays; the write goes to the XML file, which the next load reads.
TEST_F(CurveDatabaseFiles, AnEntryAddedOutsideToTheLegacyFileStays)
{
    CTypedPtrArray<CCoolingCurve25> start = twoCurves();
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, start));
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list[0]->name = L"přejmenovaná";
    state.SetChanged();
    start.Add(makeCurve(L"z jiného programu", L"", {{0, 870}, {30, 100}}));
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, start));
    ASSERT_TRUE(state.Flush(list));
    EXPECT_FALSE(std::filesystem::exists(dxc()));
    const std::vector<SCurveDatabaseEntry> written = entriesInFile(m_root);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].name, CString(L"přejmenovaná"));
    EXPECT_EQ(written[1].name, CString(L"prázdná"));
    EXPECT_EQ(written[2].name, CString(L"z jiného programu"));
}

// The database of the program's windows: a removal is written as any other change is, so one
// that meets a rename outside keeps the entry and says so; a removal after another program put
// an entry before it removes the entry chosen; every window keeps its selected entry.
TEST_F(CurveDatabaseFiles, TheProgramsDatabaseTellsOfChangesThatMetOutside)
{
    using EKind = SCurveDatabaseChange::EKind;
    writeOutside(m_root, baseEntries());
    CScriptedPrompt                     script;
    CPromptScope                        scope(script);
    CCurveDatabaseList<CCoolingCurve25> database(kCoolingCurveFiles, kCoolingCurveMessages);
    CRecordingView                      window;
    database.Open(window, m_root);
    database.Rename(0, L"A zde");
    std::vector<SCurveDatabaseEntry> outside = baseEntries();
    outside.insert(outside.begin(), entry(L"M", L"m", kPointsM));
    outside[1].name = L"A jinde";
    outside[3].name = L"C jinde";
    writeOutside(m_root, outside);

    // "C" removed here, renamed outside: it stays as the file has it. "A" renamed on both
    // sides keeps the name given here. Both are said.
    script.m_answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    window.m_heard.clear();
    EXPECT_TRUE(database.Delete(2));
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "M/m/m A zde/a/a B/b/b C jinde/c/c");
    EXPECT_EQ(describeEntries(ToCurveDatabaseEntries(database.GetList())), "M/m/m A zde/a/a B/b/b C jinde/c/c");
    EXPECT_EQ(window.m_heard,
              (std::vector<SCurveDatabaseChange>{{EKind::Removed, 2}, {EKind::Entries, -1, {1, 2}}}));
    ASSERT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3238, kDatabaseChangedOutside}));
    EXPECT_EQ(script.m_shown.back().args[0].ToUtf8(), xml().string());
    EXPECT_EQ(script.m_shown.back().args[1],
              FormatPromptText(kDatabaseConflictLines[2], {L"A zde", L"A jinde"}) + L"\n" +
                  FormatPromptText(kDatabaseConflictLines[1], {L"C", L"C jinde"}));
    EXPECT_EQ(FormatPromptText(kDatabaseConflictLines[2], {L"A zde", L"A jinde"}),
              CString(L"„A zde“: záznam byl jinde přejmenován na „A jinde“; platí jméno zadané zde."));
    EXPECT_EQ(FormatPromptText(kDatabaseConflictLines[1], {L"C", L"C jinde"}),
              CString(L"„C“: záznam smazaný zde byl jinde změněn (nyní „C jinde“); zůstává v databázi tak, "
                      L"jak byl změněn jinde."));
    EXPECT_FALSE(database.GetState().IsChanged());

    // Another program puts an entry first: "B" removed here goes, not the entry now at its place.
    outside = entriesInFile(m_root);
    outside.insert(outside.begin(), entry(L"N", L"n", kPointsN));
    writeOutside(m_root, outside);
    script.m_answers = {PromptAnswer::Ok};
    window.m_heard.clear();
    EXPECT_TRUE(database.Delete(2));
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "N/n/n M/m/m A zde/a/a C jinde/c/c");
    EXPECT_EQ(window.m_heard,
              (std::vector<SCurveDatabaseChange>{{EKind::Removed, 2}, {EKind::Entries, -1, {1, 2, 3}}}));
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{3238, kDatabaseChangedOutside, 3238}));

    // Another removal outside meets the program's change of that entry.
    database.SetNote(3, L"zde");
    outside = entriesInFile(m_root);
    outside.erase(outside.begin() + 3);
    writeOutside(m_root, outside);
    FlushDatabases({&database});
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "N/n/n M/m/m A zde/a/a C jinde/zde/c");
    EXPECT_EQ(script.m_shown.back().id, kDatabaseChangedOutside);
    EXPECT_EQ(script.m_shown.back().args[1],
              CString(L"„C jinde“: záznam byl jinde smazán; zůstává v databázi se změnami provedenými zde."));
    database.Close(window);
}

// --- the file as a write finds it -----------------------------------------------------------------

namespace
{
double contentOf(const wchar_t* aName)
{
    return static_cast<double>(std::wstring(aName).size() * 7 + aName[0]);
}

/// Curve entries named aNames, each with points of its own.
std::vector<SCurveDatabaseEntry> curveEntries(const std::vector<const wchar_t*>& aNames)
{
    std::vector<SCurveDatabaseEntry> list;
    for (const wchar_t* name : aNames)
        list.push_back(entry(name, L"", {{0, 900}, {contentOf(name), 20}}));
    return list;
}

/// The entry whose content has a number of its own in either file: 73, a curve's second time and
/// a medium's second temperature, in XML 7.300000000000000e+001 (e+01 in the media database)
/// and in the legacy file "73" at the start of a line.
constexpr const wchar_t* kMarked = L"B";

/// Media named aNames, each with a table of its own.
std::vector<SMediaDatabaseEntry> mediaEntries(const std::vector<const wchar_t*>& aNames)
{
    std::vector<SMediaDatabaseEntry> list;
    for (const wchar_t* name : aNames)
    {
        SMediaDatabaseEntry e;
        e.name = name;
        e.temperatures = {0.0, contentOf(name)};
        e.coefficients = {1000.0, 500.0};
        list.push_back(e);
    }
    return list;
}

/// One database of the program in a folder of its own, written as its windows write it: a
/// curve database through its list (CCurveDatabaseList::Flush), the media database through the
/// media dialogs' state (CMediaDatabaseState::Save), their messages to the test's prompt.
/// Entries are known by their names, each name with content of its own.
class CDatabaseAtHand
{
public:
    virtual ~CDatabaseAtHand() = default;
    virtual std::filesystem::path Xml() const = 0;
    virtual std::filesystem::path Legacy() const = 0;
    /// The XML file of entries aNames as this version writes it; the legacy file of them.
    virtual std::string XmlText(const std::vector<const wchar_t*>& aNames) const = 0;
    virtual std::string LegacyText(const std::vector<const wchar_t*>& aNames) const = 0;
    /// An entry element of a later version, which knows an element more.
    virtual std::string LaterEntry() const = 0;
    /// The file of the other database of this layout; none without one.
    virtual std::optional<std::string> OtherDatabase() const { return std::nullopt; }
    /// A legacy file of another kind of database, of entries aNames.
    virtual std::string OtherLegacyText(const std::vector<const wchar_t*>& aNames) const = 0;
    virtual std::uint32_t WriteFailed() const = 0;
    virtual std::uint32_t NotFound() const = 0;
    virtual bool          Load() = 0;
    virtual void          Rename(int aIndex, const wchar_t* aName) = 0;
    /// A new entry aName, with content of its own, as the user adds one.
    virtual void          Add(const wchar_t* aName) = 0;
    /// A new entry aName as Add adds one, but aValue where its content has the number of
    /// kMarked (a curve's second time, a medium's second temperature).
    virtual void          AddMarked(const CString& aName, double aValue) = 0;
    virtual bool          Write() = 0;
    virtual bool          IsChanged() const = 0;
    /// The names of the program's list, and of the file ("?" where it does not read).
    virtual std::string Names() const = 0;
    virtual std::string NamesInFile() const = 0;
    /// The message of a failed write names the file in its text (else in its reason).
    virtual bool NamesTheFileInItsText() const = 0;

protected:
    static std::string joined(const std::vector<CString>& aNames)
    {
        std::string text;
        for (const CString& name : aNames)
            text += (text.empty() ? "" : " ") + name.ToUtf8();
        return text;
    }
};

template <class TCurve>
class CCurveDatabaseAtHand : public CDatabaseAtHand
{
public:
    CCurveDatabaseAtHand(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                         const SCurveDatabaseMessages& aMessages, const SCurveDatabaseFiles& aOther)
        : m_folder(aFolder), m_files(aFiles), m_other(aOther), m_list(aFiles, aMessages)
    {
    }
    std::filesystem::path Xml() const override { return m_folder / m_files.xmlFile; }
    std::filesystem::path Legacy() const override { return m_folder / m_files.legacyFile; }
    std::string XmlText(const std::vector<const wchar_t*>& aNames) const override
    {
        return CurveDatabaseXmlText(m_files, entries(aNames));
    }
    std::string LegacyText(const std::vector<const wchar_t*>& aNames) const override
    {
        return CurveDatabaseLegacyEntriesText(entries(aNames));
    }
    std::string LaterEntry() const override
    {
        return "<curve><name>externí křivka</name><notice><line/></notice><points/><colour>#ff0000</colour></curve>";
    }
    std::optional<std::string> OtherDatabase() const override
    {
        return CurveDatabaseXmlText(m_other, entries({L"A", L"B", L"C"}));
    }
    std::string OtherLegacyText(const std::vector<const wchar_t*>& aNames) const override
    {
        return MediaTextOfEntries(mediaEntries(aNames));
    }
    std::uint32_t WriteFailed() const override { return kCurveDatabaseWriteFailed; }
    std::uint32_t NotFound() const override { return static_cast<std::uint32_t>(m_files.notFoundMessage); }
    bool          Load() override { return m_list.Load(m_folder); }
    void          Rename(int aIndex, const wchar_t* aName) override { m_list.Rename(aIndex, aName); }
    void          Add(const wchar_t* aName) override
    {
        TCurve curve;
        AssignCurveDatabaseEntry(curve, entries({aName}).front());
        m_list.InsertCopy(curve);
    }
    void AddMarked(const CString& aName, double aValue) override
    {
        SCurveDatabaseEntry e = entries({kMarked}).front();
        e.name = aName;
        e.times[1] = aValue;
        TCurve curve;
        AssignCurveDatabaseEntry(curve, e);
        m_list.InsertCopy(curve);
    }
    bool          Write() override { return m_list.Flush(); }
    bool          IsChanged() const override { return m_list.GetState().IsChanged(); }
    bool          NamesTheFileInItsText() const override { return true; }
    std::string   Names() const override
    {
        std::vector<CString> names;
        for (int i = 0; i < m_list.GetSize(); ++i)
            names.push_back(m_list.GetName(i));
        return joined(names);
    }
    std::string NamesInFile() const override
    {
        std::vector<SCurveDatabaseEntry> read;
        if (!ReadCurveDatabaseXmlEntries(m_folder, m_files, read))
            return "?";
        std::vector<CString> names;
        for (const SCurveDatabaseEntry& e : read)
            names.push_back(e.name);
        return joined(names);
    }

private:
    static std::vector<SCurveDatabaseEntry> entries(const std::vector<const wchar_t*>& aNames)
    {
        return curveEntries(aNames);
    }

    std::filesystem::path m_folder;
    SCurveDatabaseFiles   m_files;
    SCurveDatabaseFiles   m_other;
    mutable CCurveDatabaseList<TCurve> m_list;
};

class CMediaDatabaseAtHand : public CDatabaseAtHand
{
public:
    explicit CMediaDatabaseAtHand(const std::filesystem::path& aFolder) : m_folder(aFolder), m_state(aFolder) {}
    std::filesystem::path Xml() const override { return m_folder / kMediaDatabaseFile; }
    std::filesystem::path Legacy() const override { return m_folder / kMediaTextFile; }
    std::string XmlText(const std::vector<const wchar_t*>& aNames) const override
    {
        return MediaDatabaseXmlText(entries(aNames));
    }
    std::string LegacyText(const std::vector<const wchar_t*>& aNames) const override
    {
        return MediaTextOfEntries(entries(aNames));
    }
    std::string OtherLegacyText(const std::vector<const wchar_t*>& aNames) const override
    {
        return CurveDatabaseLegacyEntriesText(curveEntries(aNames));
    }
    std::string LaterEntry() const override
    {
        return "<medium><name>externí médium</name><notice><line/></notice><points/><initTemp>20</initTemp>"
               "<colour>#ff0000</colour></medium>";
    }
    std::uint32_t WriteFailed() const override { return kMediaMsgCannotOpen; }
    std::uint32_t NotFound() const override { return kMediaMsgNotFound; }
    bool          Load() override { return m_state.Load(); }
    void          Rename(int aIndex, const wchar_t* aName) override { m_state.Rename(aIndex, aName); }
    void          Add(const wchar_t* aName) override
    {
        CCoolingMedium22 medium(1);
        AssignMediaDatabaseEntry(medium, entries({aName}).front());
        m_state.AddCopy(medium);
    }
    void AddMarked(const CString& aName, double aValue) override
    {
        SMediaDatabaseEntry e = entries({kMarked}).front();
        e.name = aName;
        e.temperatures[1] = aValue;
        CCoolingMedium22 medium(1);
        AssignMediaDatabaseEntry(medium, e);
        m_state.AddCopy(medium);
    }
    bool          Write() override { return m_state.Save(); }
    bool          IsChanged() const override { return m_state.IsChanged(); }
    bool          NamesTheFileInItsText() const override { return false; }
    std::string   Names() const override
    {
        std::vector<CString> names;
        for (const auto& m : m_state.GetMedia())
            names.push_back(m->name);
        return joined(names);
    }
    std::string NamesInFile() const override
    {
        std::vector<SMediaDatabaseEntry> read;
        if (!ReadMediaDatabaseEntries(m_folder, read))
            return "?";
        std::vector<CString> names;
        for (const SMediaDatabaseEntry& e : read)
            names.push_back(e.name);
        return joined(names);
    }

private:
    static std::vector<SMediaDatabaseEntry> entries(const std::vector<const wchar_t*>& aNames)
    {
        return mediaEntries(aNames);
    }

    std::filesystem::path m_folder;
    CMediaDatabaseState   m_state;
};

/// The three databases of the program, each in folder aRoot/<its name>-aCase with the schemas.
std::vector<std::pair<std::string, std::unique_ptr<CDatabaseAtHand>>> everyDatabase(const std::filesystem::path& aRoot,
                                                                                   const std::string& aCase)
{
    std::vector<std::pair<std::string, std::unique_ptr<CDatabaseAtHand>>> all;
    for (const char* name : {"curves", "regimes", "media"})
    {
        const std::filesystem::path folder = aRoot / (std::string(name) + "-" + aCase);
        std::filesystem::create_directories(folder);
        for (const char* schema : {"curve.xsd", "media.xsd"})
            std::filesystem::copy_file(kShippedData / "Database" / schema, folder / schema,
                                       std::filesystem::copy_options::overwrite_existing);
        std::unique_ptr<CDatabaseAtHand> database;
        if (std::string(name) == "curves")
            database = std::make_unique<CCurveDatabaseAtHand<CCoolingCurve25>>(folder, kCoolingCurveFiles,
                                                                              kCoolingCurveMessages, kRegimeCurveFiles);
        else if (std::string(name) == "regimes")
            database = std::make_unique<CCurveDatabaseAtHand<CTemperingCurve20>>(folder, kRegimeCurveFiles,
                                                                                kRegimeCurveMessages, kCoolingCurveFiles);
        else
            database = std::make_unique<CMediaDatabaseAtHand>(folder);
        all.emplace_back(name, std::move(database));
    }
    return all;
}

/// A failed write's message names aFile: in its text where it has a place for it, else before
/// the reason.
void expectNamed(const CDatabaseAtHand& aDatabase, const SPromptRequest& aTold, const std::filesystem::path& aFile)
{
    if (aDatabase.NamesTheFileInItsText())
        EXPECT_EQ(aTold.args, std::vector<CString>{CString::FromUtf8(aFile.string())});
    else
        EXPECT_EQ(aTold.reason.ToUtf8().rfind(aFile.string() + ": ", 0), 0u) << aTold.reason.ToUtf8();
}

/// The legacy file aLegacy beside an XML file of A, B, C that reads: the load reads the XML file
/// alone, and a write of the list leaves the legacy file as it is.
void expectLegacyFileLeftBesideTheXmlFile(CDatabaseAtHand& aDatabase, CScriptedPrompt& aScript, const std::string& aLegacy)
{
    std::ofstream(aDatabase.Legacy(), std::ios::binary) << aLegacy;
    std::ofstream(aDatabase.Xml(), std::ios::binary) << aDatabase.XmlText({L"A", L"B", L"C"});
    aScript.m_shown.clear();
    ASSERT_TRUE(aDatabase.Load());
    aDatabase.Rename(1, L"B zde");
    EXPECT_TRUE(aDatabase.Write());
    EXPECT_TRUE(aScript.ShownIds().empty());
    EXPECT_EQ(aDatabase.NamesInFile(), "A B zde C");
    EXPECT_TRUE(readFile(aDatabase.Legacy()) == aLegacy);
}

/// aText with aElement as the first child of its root element.
std::string withFirstChild(std::string aText, const std::string& aElement)
{
    const std::size_t root = aText.find("version=\"1.0\">");
    return root == std::string::npos ? aText : aText.insert(root + 14, aElement);
}
} // namespace

// The program read a database, renamed an entry; what stands in the file's place when it writes
// decides, for each database alike. A file that does not read as this version's database is
// never written over, nor is the legacy file beside it taken for it, nor is anything written
// without the database's lock: the write says which file and why, and the program keeps its
// change, as with a file that cannot be written. A file gone is written anew.
TEST_F(CurveDatabaseFiles, AFileThatDoesNotReadWhenTheProgramWritesIsNotWrittenOver)
{
    namespace fs = std::filesystem;
    enum class EPlace
    {
        File,     ///< a file of the case's text
        Deleted,  ///< nothing
        Fifo,
        Folder,
        LinkToNowhere,
        NoLock,   ///< the file as written, and a link to nowhere in the lock file's place
        LockFifo, ///< the file as written, and a named pipe in the lock file's place
    };
    using Text = std::function<std::optional<std::string>(const CDatabaseAtHand&)>;
    const auto written = [](const CDatabaseAtHand& aDatabase) { return aDatabase.XmlText({L"A", L"B", L"C"}); };
    const struct
    {
        const char* what;
        EPlace      place;
        Text        text;    ///< none: the case does not apply to the database
        bool        legacy;  ///< the legacy file, of A and B, beside it
        const char* why;     ///< in the reason given; nullptr: the write goes
    } cases[] = {
        {"truncated", EPlace::File, [&](auto& d) { return written(d).substr(0, written(d).size() / 2); }, false,
         "není platné XML"},
        {"malformed", EPlace::File, [](auto&) { return "<x version='1.0'><y>z</x>"; }, false, "není platné XML"},
        {"empty", EPlace::File, [](auto&) { return ""; }, false, "prázdný"},
        {"blanks only", EPlace::File, [](auto&) { return " \n\t\r\n"; }, false, "prázdný"},
        {"junk", EPlace::File, [](auto&) { return std::string("\x01\x02 nic \xff", 8); }, false, "není platné XML"},
        {"of another kind", EPlace::File, [](auto&) { return "<?xml version='1.0'?><seznam version='1.0'/>"; }, false,
         "Soubor není databáze"},
        {"of a later version", EPlace::File,
         [&](auto& d) {
             std::string text = withFirstChild(written(d), d.LaterEntry());
             return text.replace(text.find("version=\"1.0\">"), 14, "version=\"1.1\">");
         },
         false, "verze databáze 1.1"},
        {"with a later version's element", EPlace::File, [&](auto& d) { return withFirstChild(written(d), d.LaterEntry()); },
         false, "neodpovídá schématu"},
        {"of the other database", EPlace::File, [](auto& d) { return d.OtherDatabase(); }, false, "obsahuje jinou databázi"},
        {"broken, beside the legacy file", EPlace::File, [&](auto& d) { return written(d).substr(0, 40); }, true,
         "není platné XML"},
        {"a link to nowhere", EPlace::LinkToNowhere, [](auto&) { return ""; }, false, "No such file"},
        {"a named pipe", EPlace::Fifo, [](auto&) { return ""; }, false, "not a regular file"},
        {"a folder", EPlace::Folder, [](auto&) { return ""; }, false, "Is a directory"},
        {"a lock that cannot be had", EPlace::NoLock, [&](auto& d) { return written(d); }, false, "Zámek databáze"},
        {"a named pipe for a lock", EPlace::LockFifo, [&](auto& d) { return written(d); }, false,
         "není obyčejný soubor"},
        {"deleted", EPlace::Deleted, [](auto&) { return ""; }, false, nullptr},
        {"deleted, beside the legacy file", EPlace::Deleted, [](auto&) { return ""; }, true, nullptr},
    };
    CScriptedPrompt script;
    CPromptScope    scope(script);
    int             number = 0;
    for (const auto& c : cases)
        for (auto& [name, database] : everyDatabase(m_root, std::to_string(number++)))
        {
            const std::optional<std::string> text = c.text(*database);
            if (!text)
                continue;
            SCOPED_TRACE(name + ", " + c.what);
            CDatabaseAtHand& d = *database;
            std::ofstream(d.Xml(), std::ios::binary) << written(d);
            script.m_shown.clear();
            ASSERT_TRUE(d.Load());
            ASSERT_TRUE(script.ShownIds().empty());
            d.Rename(1, L"B zde");
            if (c.legacy)
                std::ofstream(d.Legacy(), std::ios::binary) << d.LegacyText({L"A", L"B"});
            fs::remove(d.Xml());
            // A FIFO under the watchdog: a write that waits on it fails instead of hanging.
            std::unique_ptr<CFifoGuard> fifo;
            switch (c.place)
            {
            case EPlace::File: std::ofstream(d.Xml(), std::ios::binary) << *text; break;
            case EPlace::NoLock:
                std::ofstream(d.Xml(), std::ios::binary) << *text;
                fs::create_symlink("nikde", CDatabaseWriteLock::PathOf(d.Xml()));
                break;
            case EPlace::LockFifo:
                std::ofstream(d.Xml(), std::ios::binary) << *text;
                fifo = std::make_unique<CFifoGuard>(CDatabaseWriteLock::PathOf(d.Xml()), std::chrono::seconds(2));
                ASSERT_TRUE(fifo->Made());
                break;
            case EPlace::Fifo:
                fifo = std::make_unique<CFifoGuard>(d.Xml(), std::chrono::seconds(2));
                ASSERT_TRUE(fifo->Made());
                break;
            case EPlace::Folder: fs::create_directories(d.Xml() / "x"); break;
            case EPlace::LinkToNowhere: fs::create_symlink("nikde", d.Xml()); break;
            case EPlace::Deleted: break;
            }
            const std::string legacyBefore = c.legacy ? readFile(d.Legacy()) : std::string();

            const bool flushed = d.Write();
            if (fifo)
            {
                fifo->Stop();
                EXPECT_FALSE(fifo->Waited()) << "the write waited on the FIFO";
            }
            if (!c.why)
            {
                // Nothing stood there that the list would write over: the file is the list, whole.
                EXPECT_TRUE(flushed);
                EXPECT_TRUE(script.ShownIds().empty());
                EXPECT_EQ(d.NamesInFile(), "A B zde C");
                EXPECT_FALSE(fs::exists(d.Legacy()));
                EXPECT_FALSE(d.IsChanged());
                continue;
            }
            EXPECT_FALSE(flushed);
            ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
            const SPromptRequest& told = script.m_shown.back();
            const std::string     reason = told.reason.ToUtf8();
            expectNamed(d, told, d.Xml());
            EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
            switch (c.place)
            {
            case EPlace::File:
            case EPlace::NoLock:
            case EPlace::LockFifo: EXPECT_EQ(readFile(d.Xml()), *text); break;
            case EPlace::Fifo: EXPECT_TRUE(fs::is_fifo(fs::symlink_status(d.Xml()))); break;
            case EPlace::Folder: EXPECT_TRUE(fs::is_directory(fs::symlink_status(d.Xml()))); break;
            case EPlace::LinkToNowhere:
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(d.Xml())));
                EXPECT_FALSE(fs::exists(d.Xml().parent_path() / "nikde.lock"));  // nothing made where it points
                break;
            case EPlace::Deleted: break;
            }
            if (c.place == EPlace::NoLock || c.place == EPlace::LockFifo)
                EXPECT_NE(reason.find(CDatabaseWriteLock::PathOf(d.Xml()).string()), std::string::npos) << reason;
            EXPECT_EQ(fs::exists(d.Legacy()), c.legacy);
            EXPECT_EQ(c.legacy ? readFile(d.Legacy()) : std::string(), legacyBefore);
            EXPECT_TRUE(d.IsChanged());
            EXPECT_EQ(d.Names(), "A B zde C");
        }
}

// The load of each database names a file that exists but does not read, and why: with nothing
// read, in the not-found message; where the older file was read in its place, on its own.
TEST_F(CurveDatabaseFiles, TheLoadNamesTheFileThatDidNotReadAndWhy)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const struct
    {
        const char* what;
        bool        brokenXml;
        int         legacy;  ///< 0 none, 1 one that reads (A, B), 2 a folder in its place
        bool        read;
        const char* file;    ///< "xml", "legacy" or "": the file named
        const char* why;
    } cases[] = {
        {"a broken file", true, 0, false, "xml", "není platné XML"},
        {"a broken file beside the older one", true, 1, true, "xml", "není platné XML"},
        {"no file, a folder for the older one", false, 2, false, "legacy", "Is a directory"},
        {"no file at all", false, 0, false, "", ""},
    };
    int number = 0;
    for (const auto& c : cases)
        for (auto& [name, database] : everyDatabase(m_root, "load" + std::to_string(number++)))
        {
            SCOPED_TRACE(name + ", " + c.what);
            CDatabaseAtHand& d = *database;
            if (c.brokenXml)
                std::ofstream(d.Xml(), std::ios::binary) << d.XmlText({L"A", L"B", L"C"}).substr(0, 50);
            if (c.legacy == 1)
                std::ofstream(d.Legacy(), std::ios::binary) << d.LegacyText({L"A", L"B"});
            if (c.legacy == 2)
                fs::create_directories(d.Legacy() / "x");
            script.m_shown.clear();
            EXPECT_EQ(d.Load(), c.read);
            ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{c.read ? kDatabaseFileNotRead : d.NotFound()});
            const SPromptRequest& told = script.m_shown.back();
            const std::string     file = std::string(c.file) == "xml" ? d.Xml().string() : d.Legacy().string();
            if (c.read)
            {
                EXPECT_EQ(told.args, std::vector<CString>{CString::FromUtf8(file)});
                EXPECT_NE(told.reason.ToUtf8().find(c.why), std::string::npos) << told.reason.ToUtf8();
                EXPECT_EQ(d.Names(), "A B");
            }
            else if (*c.file)
                EXPECT_EQ(told.reason.ToUtf8().rfind(file + ": ", 0), 0u) << told.reason.ToUtf8();
            else
                EXPECT_TRUE(told.reason.IsEmpty());
            EXPECT_NE(told.reason.ToUtf8().find(c.why), std::string::npos) << told.reason.ToUtf8();
        }
}

// An older installation's legacy file, no XML file beside it, that does not read whole (cut
// short, junk, another kind of file in its place) is not taken in part: the load names it and
// says why, as for a damaged XML file, and the list starts empty. An entry added then is not
// written, neither over it nor into an XML file that the next load would read in its place: the
// write names the file and why, and the program keeps its change. Beside an XML file that reads,
// it is neither read, nor removed, nor written over by the program's writes. One that reads whole
// is taken, and goes once the XML file holds it.
TEST_F(CurveDatabaseFiles, ALegacyFileThatDoesNotReadWholeIsNeitherTakenInPartNorLost)
{
    namespace fs = std::filesystem;
    const std::vector<const wchar_t*> six = {L"voda", L"olej A", L"olej B", L"solná lázeň", L"vzduch", L"polymer"};
    using Text = std::function<std::string(const CDatabaseAtHand&)>;
    const auto whole = [&](const CDatabaseAtHand& aDatabase) { return aDatabase.LegacyText(six); };
    const auto cut = [&](const CDatabaseAtHand& aDatabase) { return whole(aDatabase).substr(0, whole(aDatabase).size() * 7 / 10); };
    const struct
    {
        const char* what;
        Text        text;
        const char* why;  ///< nullptr: it reads whole
    } cases[] = {
        {"whole", whole, nullptr},
        {"cut at 70 %", cut, "Soubor končí"},
        {"without its last line",
         [&](auto& d) {
             const std::string text = whole(d);
             return text.substr(0, text.rfind("\r\n", text.size() - 3) + 2);
         },
         "Soubor končí po řádku"},
        {"cut inside its last number", [&](auto& d) { return whole(d).substr(0, whole(d).size() - 3); },
         "Soubor končí uprostřed řádku"},
        {"random bytes", [](auto&) { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x01", 18); },
         "Soubor není databáze staršího formátu"},
        {"two lines of text", [](auto&) { return "Ahoj,\r\njak se máš?\r\n"; }, "Soubor není databáze staršího formátu"},
        {"blanks only", [](auto&) { return " \r\n\t\r\n"; }, "Soubor není databáze staršího formátu"},
        {"its XML file", [&](auto& d) { return d.XmlText(six); }, "na řádku 1 má být „#"},
        {"the legacy file of another kind", [&](auto& d) { return d.OtherLegacyText(six); },
         "Soubor není databáze staršího formátu"},
        {"a note line more than its count", [&](auto& d) {
             std::string text = whole(d);
             return text.replace(text.find("\r\n1\r\n\r\n"), 7, "\r\n1\r\n\r\nnavic\r\n");
         },
         "je tam „navic“"},
    };
    CScriptedPrompt script;
    CPromptScope    scope(script);
    int             number = 0;
    for (const auto& c : cases)
        for (auto& [name, database] : everyDatabase(m_root, "legacy" + std::to_string(number++)))
        {
            SCOPED_TRACE(name + ", " + c.what);
            CDatabaseAtHand&  d = *database;
            const std::string legacy = c.text(d);
            std::ofstream(d.Legacy(), std::ios::binary) << legacy;
            script.m_shown.clear();
            if (!c.why)
            {
                EXPECT_TRUE(d.Load());
                EXPECT_TRUE(script.ShownIds().empty());
                EXPECT_EQ(d.Names(), "voda olej A olej B solná lázeň vzduch polymer");
                d.Add(L"nové");
                EXPECT_TRUE(d.Write());
                EXPECT_EQ(d.NamesInFile(), "voda olej A olej B solná lázeň vzduch polymer nové");
                EXPECT_FALSE(fs::exists(d.Legacy()));
                continue;
            }
            // The load: nothing read, the file and why said.
            EXPECT_FALSE(d.Load());
            ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.NotFound()});
            std::string reason = script.m_shown.back().reason.ToUtf8();
            EXPECT_EQ(reason.rfind(d.Legacy().string() + ": ", 0), 0u) << reason;
            EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
            EXPECT_EQ(d.Names(), "");

            // The write: refused with the file and why; nothing written anywhere.
            script.m_shown.clear();
            d.Add(L"nové");
            EXPECT_FALSE(d.Write());
            ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
            expectNamed(d, script.m_shown.back(), d.Legacy());
            reason = script.m_shown.back().reason.ToUtf8();
            EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
            EXPECT_TRUE(readFile(d.Legacy()) == legacy);
            EXPECT_FALSE(fs::exists(fs::symlink_status(d.Xml())));
            EXPECT_TRUE(d.IsChanged());
            EXPECT_EQ(d.Names(), "nové");
        }
    // Beside an XML file that reads, the program's writes leave it as it is, also one that
    // reads whole: its entries are none the program had.
    for (const auto& c : cases)
        for (auto& [name, database] : everyDatabase(m_root, "legacy" + std::to_string(number++)))
        {
            SCOPED_TRACE(name + ", beside the XML file, " + c.what);
            expectLegacyFileLeftBesideTheXmlFile(*database, script, c.text(*database));
        }
}

// The program read the XML file; then the XML file went, and its schema with it, so that the
// list can go only into the legacy file beside it: that file holds an entry the program never
// had, and is not written over. The write says which file and why, and the change stays.
TEST_F(CurveDatabaseFiles, ALegacyFileWithEntriesTheProgramNeverHadIsNotWrittenOver)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    for (auto& [name, database] : everyDatabase(m_root, "unread"))
    {
        SCOPED_TRACE(name);
        CDatabaseAtHand&  d = *database;
        const std::string legacy = d.LegacyText({L"A", L"jen tady"});
        std::ofstream(d.Xml(), std::ios::binary) << d.XmlText({L"A", L"B", L"C"});
        std::ofstream(d.Legacy(), std::ios::binary) << legacy;
        ASSERT_TRUE(d.Load());
        fs::remove(d.Xml());
        for (const char* schema : {"curve.xsd", "media.xsd"})
            fs::remove(d.Xml().parent_path() / schema);
        script.m_shown.clear();
        d.Rename(1, L"B jinak");
        EXPECT_FALSE(d.Write());
        ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
        expectNamed(d, script.m_shown.back(), d.Legacy());
        EXPECT_NE(script.m_shown.back().reason.ToUtf8().find("obsahuje záznam „jen tady“, který program nenačetl"),
                  std::string::npos)
            << script.m_shown.back().reason.ToUtf8();
        EXPECT_TRUE(readFile(d.Legacy()) == legacy);
        EXPECT_TRUE(d.IsChanged());
    }
}

namespace
{
/// aText with the first aOld replaced by aNew; aText as it is where aOld is not in it.
std::string replacedFirst(std::string aText, const std::string& aOld, const std::string& aNew)
{
    const std::size_t at = aText.find(aOld);
    return at == std::string::npos ? aText : aText.replace(at, aOld.size(), aNew);
}

/// A value that no file of a database can hold, as another program or an older installation
/// puts it into the file of entry kMarked: a number in place of 73, or a name in place of "B".
struct SUnstorable
{
    const char* what;
    bool        number;
    std::string xml;     ///< as the XML file holds it
    std::string legacy;  ///< as the legacy file holds it (its code page); empty: no such text
    const char* why;     ///< in the reason given
};

const std::string kOverLong(300, 'x');

const SUnstorable kUnstorable[] = {
    {"NaN", true, "NaN", "NaN", "„NaN“ není konečné číslo"},
    {"INF", true, "INF", "INF", "„INF“ není konečné číslo"},
    {"-INF", true, "-INF", "-inf", "není konečné číslo"},
    {"1e400", true, "1e400", "1e400", "„1e400“ je mimo rozsah čísel programu"},
    {"out of range", true, "-300", "-300", "-300"},
    {"ESC", false, "voda&#x1B;B", "voda\x1B" "B", "znak U+001B"},
    {"U+0001", false, "&#x1;olej", "\x01olej", "znak U+0001"},
    {"DEL", false, "voda&#x7F;B", "voda\x7F" "B", "řídicí znak U+007F"},
    {"a control character of the upper half", false, "olej&#x9B;A", "", "řídicí znak U+009B"},
    {"a tab", false, "vo&#9;da", "vo\tda", "tabulátor (U+0009)"},
    {"a line break", false, "vo&#10;da", "vo\rda", "konec řádku"},
    {"NUL", false, "vo&#0;da", std::string("vo\0da", 5), "U+0000"},
    {"over-long", false, kOverLong, kOverLong, "název má 300 znaků, nejvýše může mít 255"},
};

/// The file of entries A, kMarked, C of aDatabase, XML or legacy, with aValue in it.
std::string fileWith(const CDatabaseAtHand& aDatabase, bool aLegacy, const SUnstorable& aValue)
{
    const std::vector<const wchar_t*> names = {L"A", kMarked, L"C"};
    if (!aLegacy)
    {
        const std::string text = aDatabase.XmlText(names);
        if (!aValue.number)
            return replacedFirst(text, "<name>B</name>", "<name>" + aValue.xml + "</name>");
        // The curve databases write three exponent digits, the media database two.
        for (const char* marked : {"\"7.300000000000000e+001\"", "\"7.300000000000000e+01\""})
            if (text.find(marked) != std::string::npos)
                return replacedFirst(text, marked, "\"" + aValue.xml + "\"");
        return text;
    }
    const std::string text = aDatabase.LegacyText(names);
    if (!aValue.number)
        return replacedFirst(text, "\r\nB\r\n", "\r\n" + aValue.legacy + "\r\n");
    for (const char* separator : {"\t", " "})
        if (text.find(std::string("\r\n73") + separator) != std::string::npos)
            return replacedFirst(text, std::string("\r\n73") + separator, "\r\n" + aValue.legacy + separator);
    return text;
}
} // namespace

// Every kind of value that no file of a database can hold (a number that is none or out of its
// range, a name with a control character, NUL or too long), in the XML file and in the legacy
// file of each database: the load refuses the file, naming it, the entry and why, and takes
// nothing; a write then replaces nothing, neither that file nor the other. Beside an XML file
// that reads, such a legacy file is not read and stays as it is.
TEST_F(CurveDatabaseFiles, EveryValueNoFileCanHoldIsRefusedAtTheReadAndNothingIsReplaced)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    int             number = 0;
    for (const SUnstorable& c : kUnstorable)
        for (const bool legacy : {false, true})
        {
            if (legacy && c.legacy.empty())
                continue;
            for (auto& [name, database] : everyDatabase(m_root, "unstorable" + std::to_string(number++)))
            {
                SCOPED_TRACE(name + (legacy ? ", legacy file, " : ", XML file, ") + c.what);
                CDatabaseAtHand&      d = *database;
                const fs::path        file = legacy ? d.Legacy() : d.Xml();
                const fs::path        other = legacy ? d.Xml() : d.Legacy();
                const std::string     text = fileWith(d, legacy, c);
                ASSERT_NE(text, legacy ? d.LegacyText({L"A", kMarked, L"C"}) : d.XmlText({L"A", kMarked, L"C"}));
                std::ofstream(file, std::ios::binary) << text;

                script.m_shown.clear();
                EXPECT_FALSE(d.Load());
                ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.NotFound()});
                std::string reason = script.m_shown.back().reason.ToUtf8();
                EXPECT_EQ(reason.rfind(file.string() + ": ", 0), 0u) << reason;
                EXPECT_NE(reason.find("2. záznam"), std::string::npos) << reason;
                EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
                EXPECT_EQ(d.Names(), "");

                script.m_shown.clear();
                d.Add(L"nové");
                EXPECT_FALSE(d.Write());
                ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
                expectNamed(d, script.m_shown.back(), file);
                EXPECT_TRUE(readFile(file) == text);
                EXPECT_FALSE(fs::exists(fs::symlink_status(other)));
                EXPECT_TRUE(d.IsChanged());
            }
            if (!legacy)
                continue;
            for (auto& [name, database] : everyDatabase(m_root, "unstorable" + std::to_string(number++)))
            {
                SCOPED_TRACE(name + ", legacy file beside the XML file, " + c.what);
                expectLegacyFileLeftBesideTheXmlFile(*database, script, fileWith(*database, true, c));
            }
        }
}

// An entry that no file of its database can hold comes into the program's list (a project's
// curve or medium added to the database, a name typed): its write is refused, naming the entry
// and why, and replaces nothing, neither an XML file that reads nor the legacy file of an older
// installation, nor is the other file made. The list keeps the change for the user to mend.
TEST_F(CurveDatabaseFiles, AnEntryNoFileCanHoldIsNeverWritten)
{
    namespace fs = std::filesystem;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        CString     name;
        double      value;
        const char* why;
    } cases[] = {
        {"NaN", L"nové", nan, "není konečné"},
        {"INF", L"nové", inf, "není konečné"},
        {"-INF", L"nové", -inf, "není konečné"},
        {"out of range", L"nové", -300.0, "-300"},
        {"ESC", L"voda\x1B" L"B", 73.0, "řídicí znak U+001B"},
        {"U+0001", L"\x01olej", 73.0, "řídicí znak U+0001"},
        {"DEL", L"voda\x7F" L"B", 73.0, "řídicí znak U+007F"},
        {"a control character of the upper half", L"olej\x9B" L"A", 73.0, "řídicí znak U+009B"},
        {"a tab", L"vo\tda", 73.0, "tabulátor"},
        {"a line break", L"vo\nda", 73.0, "konec řádku"},
        {"NUL", CString(std::wstring(L"vo\0da", 5)), 73.0, "znak NUL"},
        {"no character", L"vo\xFFFE" L"da", 73.0, "není znakem"},
        {"over-long", CString(std::wstring(300, L'x')), 73.0, "název má 300 znaků"},
    };
    CScriptedPrompt script;
    CPromptScope    scope(script);
    int             number = 0;
    for (const auto& c : cases)
        for (const bool legacy : {false, true})
            for (auto& [name, database] : everyDatabase(m_root, "never" + std::to_string(number++)))
            {
                SCOPED_TRACE(name + (legacy ? ", from the legacy file, " : ", beside an XML file, ") + c.what);
                CDatabaseAtHand&  d = *database;
                const fs::path    file = legacy ? d.Legacy() : d.Xml();
                const fs::path    other = legacy ? d.Xml() : d.Legacy();
                const std::string text = legacy ? d.LegacyText({L"A", L"B"}) : d.XmlText({L"A", L"ΔT", L"C"});
                std::ofstream(file, std::ios::binary) << text;
                script.m_shown.clear();
                ASSERT_TRUE(d.Load());
                ASSERT_TRUE(script.ShownIds().empty());
                d.AddMarked(c.name, c.value);
                ASSERT_TRUE(d.IsChanged());

                EXPECT_FALSE(d.Write());
                ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
                expectNamed(d, script.m_shown.back(), d.Xml());
                const std::string reason = script.m_shown.back().reason.ToUtf8();
                EXPECT_NE(reason.find(legacy ? "3. záznam" : "4. záznam"), std::string::npos) << reason;
                EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
                EXPECT_TRUE(readFile(file) == text);
                EXPECT_FALSE(fs::exists(fs::symlink_status(other)));
                EXPECT_TRUE(d.IsChanged());
            }
}

// A file is replaced only by a text that reads back as what was to be stored: where the list
// can go only into the legacy file (no XML file, its schema gone), a name the legacy file's code
// page cannot hold ("ΔT" would come back "?T") is not written, and the write says which entry
// and why; the file stays as it was. What it can hold is written.
TEST_F(CurveDatabaseFiles, AFileIsReplacedOnlyByATextThatReadsBack)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    for (auto& [name, database] : everyDatabase(m_root, "readsback"))
    {
        SCOPED_TRACE(name);
        CDatabaseAtHand&  d = *database;
        const std::string legacy = d.LegacyText({L"A", L"B"});
        std::ofstream(d.Legacy(), std::ios::binary) << legacy;
        for (const char* schema : {"curve.xsd", "media.xsd"})
            fs::remove(d.Xml().parent_path() / schema);
        ASSERT_TRUE(d.Load());

        script.m_shown.clear();
        d.Rename(1, L"ΔT");
        EXPECT_FALSE(d.Write());
        ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{d.WriteFailed()});
        expectNamed(d, script.m_shown.back(), d.Legacy());
        const std::string reason = script.m_shown.back().reason.ToUtf8();
        EXPECT_NE(reason.find("2. záznam („ΔT“): soubor by jeho název uložil jako „?T“"), std::string::npos) << reason;
        EXPECT_TRUE(readFile(d.Legacy()) == legacy);
        EXPECT_FALSE(fs::exists(fs::symlink_status(d.Xml())));
        EXPECT_TRUE(d.IsChanged());

        script.m_shown.clear();
        d.Rename(1, L"dT");
        EXPECT_TRUE(d.Write());
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_NE(readFile(d.Legacy()).find("\r\ndT\r\n"), std::string::npos);
        EXPECT_FALSE(fs::exists(fs::symlink_status(d.Xml())));
    }
}

// Names another program wrote with white space at their ends (blanks, a tab, no-break, em and
// ideographic spaces) are read as the same names typed: without it, in either file. A name
// added outside that differs from one added here only by such space is the same name, told as
// two entries of one name that came together; with the same content it is one entry.
TEST_F(CurveDatabaseFiles, NamesAreReadWithoutTheWhiteSpaceAtTheirEnds)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    for (auto& [name, database] : everyDatabase(m_root, "blanks"))
    {
        SCOPED_TRACE(name);
        CDatabaseAtHand& d = *database;
        // The legacy file's code page has no em or ideographic space.
        std::ofstream(d.Legacy(), std::ios::binary) << d.LegacyText({L" A\t", L"B\u00A0", L"\tC "});
        ASSERT_TRUE(d.Load());
        EXPECT_EQ(d.Names(), "A B C");
        fs::remove(d.Legacy());
        std::ofstream(d.Xml(), std::ios::binary) << d.XmlText({L"A\u3000", L"\u2003B", L" C\u00A0\t"});
        ASSERT_TRUE(d.Load());
        EXPECT_EQ(d.Names(), "A B C");

        // Added here and, meanwhile, outside with a no-break space after it: one entry.
        const std::string here = d.XmlText({L"A", L"B", L"C", L"nové médium"});
        std::string       outside = here;
        const std::string name = ">nové médium<";
        outside.replace(outside.find(name), name.size(), ">nové médium\u00A0<");
        d.Add(L"nové médium");
        std::ofstream(d.Xml(), std::ios::binary | std::ios::trunc) << outside;
        script.m_shown.clear();
        EXPECT_TRUE(d.Write());
        EXPECT_TRUE(script.ShownIds().empty());
        EXPECT_TRUE(readFile(d.Xml()) == here);

        // With content of its own: two entries of one name, which the write tells.
        d.Add(L"D");
        std::ofstream(d.Xml(), std::ios::binary | std::ios::trunc) << d.XmlText({L"A", L"B", L"C", L"nové médium", L"D\u3000"});
        script.m_shown.clear();
        EXPECT_TRUE(d.Write());
        ASSERT_EQ(script.ShownIds(), std::vector<std::uint32_t>{kDatabaseChangedOutside});
        EXPECT_EQ(script.m_shown.back().args.at(1),
                  CurveDatabaseConflictText({{SCurveDatabaseConflict::EKind::NameTwice, L"D", {}}}));
        EXPECT_EQ(d.NamesInFile(), "A B C nové médium D D");
    }
}

// An entry added while the XML file does not read stays with the program, never in a legacy
// file beside it that a later write would drop unread: the write says which file and why. Once
// the file reads again, the entry goes into what it holds.
TEST_F(CurveDatabaseFiles, FileThatFailedToLoadIsNeverWrittenOver)
{
    const std::string damaged = "<curveDatabase version='1.0'><curve><name>moje jediná kopie";
    std::ofstream(xml(), std::ios::binary) << damaged;
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    SDatabaseFailure                unread;
    EXPECT_FALSE(state.Load(m_root, list, nullptr, &unread));
    EXPECT_EQ(unread.file, xml());
    EXPECT_NE(unread.why.ToUtf8().find("není platné XML"), std::string::npos) << unread.why.ToUtf8();
    list.Add(makeCurve(L"nová", L"", {{0, 900}}));
    state.SetChanged();
    int     message = 0;
    CString path, reason;
    EXPECT_FALSE(state.Save(list, &message, &path, &reason));
    EXPECT_EQ(message, kCurveDatabaseWriteFailed);
    EXPECT_EQ(path.ToUtf8(), xml().string());
    EXPECT_NE(reason.ToUtf8().find("není platné XML"), std::string::npos) << reason.ToUtf8();
    EXPECT_EQ(readFile(xml()), damaged);
    EXPECT_FALSE(std::filesystem::exists(dxc()));
    EXPECT_TRUE(state.IsChanged());

    writeOutside(m_root, baseEntries());
    EXPECT_TRUE(state.Save(list));
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "A/a/a B/b/b C/c/c nová//?");
}

// Both databases have one layout: the file says which it holds, and a file of the other one
// does not read, as the shipped regime database put in the cooling curves' place. A file
// without the mark, as older installations wrote them, reads as either.
TEST_F(CurveDatabaseFiles, AFileOfTheOtherDatabaseDoesNotRead)
{
    std::filesystem::copy_file(kShippedData / "Database" / kRegimeCurveFiles.xmlFile, xml());
    std::vector<SCurveDatabaseEntry> entries;
    CString                          why;
    EXPECT_FALSE(ReadCurveDatabaseXmlEntries(m_root, kCoolingCurveFiles, entries, &why));
    EXPECT_EQ(why, CString(L"Soubor obsahuje jinou databázi („RegimeCurves“), ne „CoolingCurves“."));
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    int                             message = 0;
    SDatabaseFailure                unread;
    EXPECT_FALSE(state.Load(m_root, list, &message, &unread));
    EXPECT_EQ(message, 3497);
    EXPECT_EQ(unread.file, xml());

    // The mark as XML reads it: any white space after its target; one inside a comment, or
    // after the root element, is no mark.
    const std::string file = CurveDatabaseXmlText(kRegimeCurveFiles, baseEntries());
    const std::string mark = "<?kalorix-database RegimeCurves?>\n";
    const struct
    {
        const char* what;
        const char* instead;  ///< in the mark's place
        bool        reads;    ///< as a cooling-curve database
    } marks[] = {
        {"a tab", "<?kalorix-database\tRegimeCurves?>", false},
        {"a line break and blanks", "<?kalorix-database\r\n   RegimeCurves  ?>", false},
        {"two blanks", "<?kalorix-database  RegimeCurves?>", false},
        {"its own mark", "<?kalorix-database\tCoolingCurves?>", true},
        {"no mark", "", true},
        {"a mark in a comment", "<!-- <?kalorix-database RegimeCurves?> -->", true},
        {"another target", "<?kalorix-databases RegimeCurves?>", true},
    };
    for (const auto& m : marks)
    {
        SCOPED_TRACE(m.what);
        std::string text = file;
        text.replace(text.find(mark), mark.size(), m.instead);
        std::ofstream(xml(), std::ios::binary | std::ios::trunc) << text;
        entries.clear();
        EXPECT_EQ(ReadCurveDatabaseXmlEntries(m_root, kCoolingCurveFiles, entries, &why), m.reads) << why.ToUtf8();
        EXPECT_EQ(describeEntries(entries), m.reads ? "A/a/a B/b/b C/c/c" : "");
    }
    std::string after = file;
    after.erase(after.find(mark), mark.size());
    after += "<?kalorix-database RegimeCurves?>\n";
    std::ofstream(xml(), std::ios::binary | std::ios::trunc) << after;
    EXPECT_TRUE(ReadCurveDatabaseXmlEntries(m_root, kCoolingCurveFiles, entries));
}

// An older installation has only the legacy file, and the XML file cannot be made (here: no
// file may grow as large as it would be): the legacy file takes the list, its points with six
// significant digits. What the program remembers of the file is what it reads back as, so the
// next write finds nothing changed outside, and a removal there is one.
TEST_F(CurveDatabaseFiles, TheLegacyFileIsRememberedAsItReadsBack)
{
    using namespace blockedsave;
    ASSERT_TRUE(WriteCurveDatabaseLegacy(m_root, kCoolingCurveFiles, twoCurves()));
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    list.Add(makeCurve(L"přesná", L"", {{0, 851.234567}, {1234.5678, 20.123456}}));
    state.SetChanged();
    const std::size_t legacySize = CurveDatabaseLegacyText(list).size();
    const std::size_t xmlSize = CurveDatabaseXmlText(kCoolingCurveFiles, ToCurveDatabaseEntries(list)).size();
    ASSERT_LT(legacySize + 100, xmlSize);

    const CBlockedFile blocked(Block::FileSizeLimit, m_root, dxc());
    const std::string  answer = blocked.Run(
        [&] {
            std::string               steps;
            SCurveDatabaseWriteReport report;
            steps += state.Flush(list, nullptr, nullptr, nullptr, &report) ? "written" : "not written";
            steps += report.merged ? " merged" : "";
            steps += readFile(dxc()).find("1234.57\t20.1235\r\n") != std::string::npos ? ", six digits" : "";
            list.RemoveAt(2);
            state.SetChanged();
            steps += state.Flush(list, nullptr, nullptr, nullptr, &report) ? "; written" : "; not written";
            steps += report.merged || !report.conflicts.empty() ? " merged" : "";
            CTypedPtrArray<CCoolingCurve25> read;
            steps += ReadCurveDatabaseLegacy(m_root, kCoolingCurveFiles, read)
                         ? ", " + std::to_string(read.GetSize()) + " entries in the file"
                         : ", no file";
            return steps;
        },
        static_cast<off_t>((legacySize + xmlSize) / 2));
    if (answer == kCannotBlock)
        GTEST_SKIP() << "no file-size limit here";
    EXPECT_EQ(answer, "written, six digits; written, 2 entries in the file");
    EXPECT_FALSE(std::filesystem::exists(xml()));
}

// A writer ended in the middle of its write leaves its temporary file beside the database. The
// next write of each database, holding the database's lock, removes what unfinished writes of
// the database and of its older form left, and nothing else: not another file's, not a
// name that is none of them, not what is no regular file, not one made after it took the lock.
TEST_F(CurveDatabaseFiles, AWriteRemovesWhatUnfinishedWritesOfItsDatabaseLeft)
{
    namespace fs = std::filesystem;
    CScriptedPrompt script;
    CPromptScope    scope(script);
    const auto      hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto& [name, database] : everyDatabase(m_root, "temporaries"))
    {
        SCOPED_TRACE(name);
        CDatabaseAtHand& d = *database;
        std::ofstream(d.Xml(), std::ios::binary) << d.XmlText({L"A", L"B", L"C"});
        ASSERT_TRUE(d.Load());
        d.Rename(1, L"B zde");
        const fs::path folder = d.Xml().parent_path();
        const auto     at = [&](const fs::path& aFile, const char* aSuffix) {
            fs::path path = aFile;
            path += aSuffix;
            return path;
        };
        const std::vector<fs::path> left = {at(d.Xml(), ".kxtmp-abcdefghij"), at(d.Legacy(), ".kxtmp-0123456789")};
        const std::vector<fs::path> kept = {at(d.Xml(), ".kxtmp-abc"), at(d.Xml(), ".kxtmp-ABCDEFGHIJ"),
                                            folder / "jiný.soubor.kxtmp-abcdefghij", at(d.Xml(), ".kxtmp-novynovyno"),
                                            at(d.Xml(), ".kxtmp-odkazodkaz"), at(d.Xml(), ".kxtmp-slozkaslo1")};
        for (const fs::path& file : left)
        {
            std::ofstream(file) << "<?xml version=\"1.0\"?><zač";
            fs::last_write_time(file, hourAgo);
        }
        for (std::size_t i = 0; i < 3; ++i)
        {
            std::ofstream(kept[i]) << "x";
            fs::last_write_time(kept[i], hourAgo);
        }
        // Made after the lock was taken: a writer this one cannot know ended.
        std::ofstream(kept[3]) << "x";
        fs::last_write_time(kept[3], fs::file_time_type::clock::now() + std::chrono::hours(1));
        std::ofstream(m_root / "cíl odkazu") << "x";
        fs::create_symlink(m_root / "cíl odkazu", kept[4]);
        fs::create_directory(kept[5]);

        EXPECT_TRUE(d.Write());
        EXPECT_EQ(d.NamesInFile(), "A B zde C");
        for (const fs::path& file : left)
            EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
        for (const fs::path& file : kept)
            EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file;
        EXPECT_TRUE(fs::exists(m_root / "cíl odkazu"));
        fs::remove(m_root / "cíl odkazu");
    }
}

namespace
{
constexpr uid_t kNobody = 65534;

/// The calling process becomes user "nobody".
bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

/// Why user "nobody" may not read, write and enter aFolder; empty where it may.
std::string whyNobodyCannotReach(const std::filesystem::path& aFolder)
{
    const std::string answer = forkedprograms::RunInChild(becomeNobody, [&] {
        return ::access(aFolder.c_str(), R_OK | W_OK | X_OK) == 0 ? std::string() : std::string(std::strerror(errno));
    });
    return answer == forkedprograms::kCannotTakeOn ? "the test cannot become user nobody" : answer;
}

/// A folder for files that another user works on: where the test runs as root, the user is
/// "nobody", who may reach aRoot only where no folder above it is private (a TMPDIR in a home
/// of 0700): then a folder of its own under the first of the system's temporary folders that
/// "nobody" may reach, removed with this. Empty, with why, where there is none.
class CFolderForAnotherUser
{
public:
    explicit CFolderForAnotherUser(const std::filesystem::path& aRoot)
    {
        namespace fs = std::filesystem;
        if (::geteuid() != 0)
        {
            m_folder = aRoot;
            return;
        }
        fs::permissions(aRoot, fs::perms::all);
        std::string why = whyNobodyCannotReach(aRoot);
        if (why.empty())
        {
            m_folder = aRoot;
            return;
        }
        m_whyNot = aRoot.string() + ": " + why;
        for (const char* base : {"/tmp", "/var/tmp", "/dev/shm"})
        {
            std::string made = std::string(base) + "/kx-other-XXXXXX";
            if (!::mkdtemp(made.data()))
            {
                m_whyNot += "; " + std::string(base) + ": " + std::strerror(errno);
                continue;
            }
            fs::permissions(made, fs::perms::all);
            why = whyNobodyCannotReach(made);
            if (why.empty())
            {
                m_folder = m_made = made;
                return;
            }
            m_whyNot += "; " + made + ": " + why;
            fs::remove_all(made);
        }
    }
    ~CFolderForAnotherUser()
    {
        if (!m_made.empty())
            std::filesystem::remove_all(m_made);
    }
    CFolderForAnotherUser(const CFolderForAnotherUser&) = delete;
    CFolderForAnotherUser& operator=(const CFolderForAnotherUser&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    const std::string&           WhyNot() const { return m_whyNot; }

private:
    std::filesystem::path m_folder;  ///< empty: none
    std::filesystem::path m_made;    ///< made here, to be removed
    std::string           m_whyNot;
};

/// aWork run by a user other than the owner of the files the test made: root's child becomes
/// "nobody"; another user runs it as it is. kCannotBlock when the child cannot become that user.
std::string runAsAnotherUser(const std::function<std::string()>& aWork)
{
    if (::geteuid() != 0)
        return aWork();
    return forkedprograms::RunInChild(becomeNobody, aWork);
}
} // namespace

// Another user made the lock file unreadable: the write cannot take the lock, and does not
// write without it, where another writer's entries could be lost; it names the lock file, and
// the change stays for the next try.
TEST_F(CurveDatabaseFiles, ALockFileThatCannotBeOpenedStopsTheWrite)
{
    namespace fs = std::filesystem;
    const CFolderForAnotherUser place(m_root);
    if (place.Folder().empty())
        GTEST_SKIP() << "no folder that user nobody may reach: " << place.WhyNot();
    const fs::path& folder = place.Folder();
    if (folder != m_root)
        fs::copy_file(m_root / "curve.xsd", folder / "curve.xsd");
    const fs::path xml = folder / kCoolingCurveFiles.xmlFile;
    writeOutside(folder, baseEntries());
    const fs::path lock = CDatabaseWriteLock::PathOf(xml);
    std::ofstream(lock) << "";
    fs::permissions(xml, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    fs::permissions(lock, fs::perms::none);
    const std::string before = readFile(xml);
    const std::string answer = runAsAnotherUser([&] {
        CTypedPtrArray<CCoolingCurve25> list;
        CCurveDatabaseState             state(kCoolingCurveFiles);
        if (!state.Load(folder, list))
            return std::string("not loaded");
        list.RemoveAt(0);
        state.SetChanged();
        int     message = 0;
        CString path, reason;
        if (state.Flush(list, &message, &path, &reason))
            return std::string("written");
        return std::to_string(message) + (state.IsChanged() ? " changed\n" : "\n") + reason.ToUtf8();
    });
    fs::permissions(lock, fs::perms::owner_read | fs::perms::owner_write);
    if (answer == blockedsave::kCannotBlock)
        GTEST_SKIP() << "the test cannot become user nobody";
    EXPECT_EQ(answer.rfind("40141 changed\n", 0), 0u) << answer;
    EXPECT_NE(answer.find(lock.string()), std::string::npos) << answer;
    EXPECT_EQ(readFile(xml), before);
}

// --- two programs writing one database ----------------------------------------------------------

// A write waits for another's: while the database's lock is held, it waits a while, then says
// which file it could not write and keeps its change; once the lock is free it writes. The lock
// file left behind stands in nobody's way.
TEST_F(CurveDatabaseFiles, AWriteWaitsForAnotherWritersLock)
{
    writeOutside(m_root, baseEntries());
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    state.SetLockWait(std::chrono::milliseconds(50));
    list.RemoveAt(0);
    state.SetChanged();

    const std::filesystem::path lockPath = CDatabaseWriteLock::PathOf(xml());
    EXPECT_EQ(lockPath, m_root / "CoolingCurves_cz.xdxc.lock");
    {
        CDatabaseWriteLock other;
        CString            why;
        ASSERT_TRUE(other.Take(xml(), std::chrono::milliseconds(0), why));
        EXPECT_TRUE(other.IsHeld());
        int     message = 0;
        CString path, reason;
        EXPECT_FALSE(state.Flush(list, &message, &path, &reason));
        EXPECT_EQ(message, kCurveDatabaseWriteFailed);
        EXPECT_EQ(path.ToUtf8(), xml().string());
        EXPECT_NE(reason.ToUtf8().find(lockPath.string()), std::string::npos) << reason.ToUtf8();
        EXPECT_TRUE(state.IsChanged());
        EXPECT_EQ(describeEntries(entriesInFile(m_root)), "A/a/a B/b/b C/c/c");
    }
    EXPECT_TRUE(std::filesystem::exists(lockPath));
    EXPECT_TRUE(state.Flush(list));
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "B/b/b C/c/c");
    // Every user who shares the folder may take it.
    EXPECT_EQ(std::filesystem::status(lockPath).permissions() & std::filesystem::perms::others_write,
              std::filesystem::perms::others_write);
}

// A database that is a link to a file elsewhere (one database for several folders) is locked
// beside that file: a write through the link waits for a writer of the file itself.
TEST_F(CurveDatabaseFiles, ALinkedDatabaseIsLockedBesideTheFileItNames)
{
    namespace fs = std::filesystem;
    writeOutside(m_root, baseEntries());
    const fs::path linked = m_root / "odkaz";
    fs::create_directories(linked);
    fs::copy_file(m_root / "curve.xsd", linked / "curve.xsd");
    fs::create_symlink(xml(), linked / kCoolingCurveFiles.xmlFile);
    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(linked, list));
    state.SetLockWait(std::chrono::milliseconds(50));
    list.RemoveAt(0);
    state.SetChanged();
    {
        CDatabaseWriteLock other;
        CString            why;
        ASSERT_TRUE(other.Take(xml(), std::chrono::milliseconds(0), why));
        CString reason;
        EXPECT_FALSE(state.Flush(list, nullptr, nullptr, &reason));
        EXPECT_NE(reason.ToUtf8().find(CDatabaseWriteLock::PathOf(xml()).string()), std::string::npos) << reason.ToUtf8();
    }
    EXPECT_TRUE(state.Flush(list));
    EXPECT_EQ(describeEntries(entriesInFile(m_root)), "B/b/b C/c/c");
    EXPECT_TRUE(fs::is_symlink(linked / kCoolingCurveFiles.xmlFile));
    EXPECT_FALSE(fs::exists(CDatabaseWriteLock::PathOf(linked / kCoolingCurveFiles.xmlFile)));
}

// Two programs add 40 entries each to one database, writing after each: the file ends with
// every entry of both, and neither program takes the other's entries for removed.
TEST_F(CurveDatabaseFiles, TwoProgramsWritingOneDatabaseLoseNothing)
{
    writeOutside(m_root, baseEntries());
    constexpr int kEach = 40;
    const auto    name = [](int aProgram, int aEntry) {
        return CString::FromUtf8("program " + std::to_string(aProgram) + ", záznam " + std::to_string(aEntry));
    };
    forkedprograms::RunProgramsAtOnce(
        2,
        [&](int p) {
            CTypedPtrArray<CCoolingCurve25> list;
            CCurveDatabaseState             state(kCoolingCurveFiles);
            if (!state.Load(m_root, list))
                return 1;
            for (int i = 0; i < kEach; ++i)
            {
                auto curve = makeCurve(L"", L"", {{0, 900.0 + p}, {i + 1.0, 100.0}});
                curve->name = name(p, i);
                list.Add(std::move(curve));
                state.SetChanged();
                if (!state.Flush(list))
                    return 2;
            }
            // Its own entries are all in its list still.
            for (int i = 0; i < kEach; ++i)
                if (std::none_of(list.begin(), list.end(), [&](const auto& aCurve) { return aCurve->name == name(p, i); }))
                    return 3;
            return 0;
        },
        std::chrono::minutes(5));
    const std::vector<SCurveDatabaseEntry> entries = entriesInFile(m_root);
    EXPECT_EQ(entries.size(), 3u + 2 * kEach);
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                    [&](const SCurveDatabaseEntry& aEntry) { return aEntry.name == name(p, i); }),
                      1)
                << name(p, i).ToUtf8();
}

// Blanks at the ends of a note's lines read back as written, and a name another program wrote
// with blanks at its ends reads as the name typed, so that the next write finds the file as the
// program left it: renamed to "voda X", another entry deleted, renamed to "voda Y", nothing met a
// change made outside, and the note stays as it was written.
TEST_F(CurveDatabaseFiles, NoteLinesReadBackAsWrittenAndNamesAsTyped)
{
    std::vector<SCurveDatabaseEntry> entries = baseEntries();
    entries[0] = entry(L" A ", L"  první řádek \r\n \r\n\tdruhý\t\r\n", kPointsA);
    writeOutside(m_root, entries);

    CTypedPtrArray<CCoolingCurve25> list;
    CCurveDatabaseState             state(kCoolingCurveFiles);
    ASSERT_TRUE(state.Load(m_root, list));
    EXPECT_EQ(list[0]->name, CString(L"A"));
    EXPECT_EQ(list[0]->note, entries[0].note);
    const std::function<void(CTypedPtrArray<CCoolingCurve25>&)> steps[] = {
        [](auto& aList) { aList[1]->name = L"voda X"; },
        [](auto& aList) { aList.RemoveAt(2); },
        [](auto& aList) { aList[1]->name = L"voda Y"; },
    };
    for (const auto& step : steps)
    {
        step(list);
        state.SetChanged();
        SCurveDatabaseWriteReport report;
        ASSERT_TRUE(state.Flush(list, nullptr, nullptr, nullptr, &report));
        EXPECT_FALSE(report.merged);
        EXPECT_TRUE(SameStoredEntries(entriesInFile(m_root), ToCurveDatabaseEntries(list)));
    }
    const std::vector<SCurveDatabaseEntry> written = entriesInFile(m_root);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].note, entries[0].note);
    EXPECT_EQ(describeEntries(written),
              describeEntries({entry(L"A", L"  první řádek \r\n \r\n\tdruhý\t\r\n", kPointsA), entry(L"voda Y", L"b", kPointsB)}));
}

// A name typed in the database box or the entry dialog, or brought in from a project's curve,
// loses the blanks at its ends; a name that only they set apart from another entry's is that
// entry's name. A note keeps what was typed.
TEST_F(CurveDatabaseFiles, ANameTypedOrInsertedLosesTheBlanksAtItsEnds)
{
    using EKind = SCurveDatabaseChange::EKind;
    std::vector<SCurveDatabaseEntry> start = baseEntries();
    start[2].name = L"C ";  // another program's: read as "C"
    writeOutside(m_root, start);
    CScriptedPrompt                     script;
    CPromptScope                        scope(script);
    CCurveDatabaseList<CCoolingCurve25> database(kCoolingCurveFiles, kCoolingCurveMessages);
    CRecordingView                      window;
    database.Open(window, m_root);
    EXPECT_EQ(database.GetName(2), CString(L"C"));

    window.m_heard.clear();
    database.Rename(0, L" voda X ");
    EXPECT_EQ(database.GetName(0), CString(L"voda X"));
    // Typed again with a blank: nothing changes, but the box hears to show the name kept.
    database.Rename(0, L"voda X ");
    EXPECT_EQ(database.GetName(0), CString(L"voda X"));
    EXPECT_EQ(window.m_heard, (std::vector<SCurveDatabaseChange>{{EKind::Edited, 0}, {EKind::Edited, 0}}));

    // Every white space: no-break, em and ideographic spaces too.
    database.Rename(0, L"\u00A0voda X\u2003\u3000");
    EXPECT_EQ(database.GetName(0), CString(L"voda X"));
    const struct
    {
        int            index;
        const wchar_t* name;
        bool           may;
    } names[] = {{1, L"voda X ", false}, {1, L"\tvoda X", false}, {0, L" voda X ", true},
                 {1, L"voda X\u00A0", false}, {1, L"\u3000voda X", false}, {1, L"voda X\u2003", false},
                 {1, L"C", false},       {2, L" C", true},        {1, L"voda", true}};
    for (const auto& n : names)
    {
        script.m_shown.clear();
        EXPECT_EQ(database.MayTakeName(n.index, n.name), n.may) << CString(n.name).ToUtf8();
        EXPECT_EQ(script.ShownIds(), n.may ? std::vector<std::uint32_t>{}
                                           : std::vector<std::uint32_t>{kCoolingCurveMessages.duplicateName});
    }

    script.m_shown.clear();
    EXPECT_FALSE(database.Edit(1, L"C  ", L"x"));
    EXPECT_TRUE(database.Edit(1, L"  voda Y ", L" popis \r\n  druhý řádek  "));
    EXPECT_EQ(database.GetName(1), CString(L"voda Y"));
    EXPECT_EQ(database.GetNote(1), CString(L" popis \r\n  druhý řádek  "));

    auto curve = makeCurve(L"voda Y ", L"", kPointsN);
    EXPECT_EQ(database.InsertCopy(*curve), -1);
    curve->name = L" Olej 60 °C ";
    EXPECT_EQ(database.InsertCopy(*curve), 3);
    EXPECT_EQ(database.GetName(3), CString(L"Olej 60 °C"));
    curve->name = L"Olej 60 °C";
    EXPECT_EQ(database.InsertCopy(*curve), -1);
    curve->name = L"\u3000Olej 60 °C\u00A0";
    EXPECT_EQ(database.InsertCopy(*curve), -1);
    EXPECT_EQ(script.ShownIds(), (std::vector<std::uint32_t>{kCoolingCurveMessages.duplicateName, kDatabaseNameTaken,
                                                             kDatabaseNameTaken, kDatabaseNameTaken}));

    FlushDatabases({&database});
    const std::vector<SCurveDatabaseEntry> written = entriesInFile(m_root);
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].name, CString(L"voda X"));
    EXPECT_EQ(written[1].name, CString(L"voda Y"));
    EXPECT_EQ(written[1].note, CString(L" popis \r\n  druhý řádek  "));
    EXPECT_EQ(written[2].name, CString(L"C"));
    EXPECT_EQ(written[3].name, CString(L"Olej 60 °C"));
    database.Close(window);
}

// --- random changes on two sides ------------------------------------------------------------------

namespace
{
/// One side of a random merge: a list as a program holds it, and per entry the entry of the
/// base it came from (-1: added on this side).
struct SRandomSide
{
    CTypedPtrArray<CCoolingCurve25> list;
    std::vector<int>                origin;
};

/// Draws entries and changes whose note lines now and then have blanks at their ends, as do the
/// names of the entries another program wrote first (a program's own names, typed, have none);
/// every name, note and set of points drawn is new.
class CRandomEntries
{
public:
    explicit CRandomEntries(unsigned aSeed) : m_random(aSeed) {}

    int  draw(int aCount) { return static_cast<int>(m_random() % static_cast<unsigned>(aCount)); }
    bool chance(int aInCount) { return draw(aInCount) == 0; }

    CString name(const char* aStem) { return CString::FromUtf8(aStem + std::to_string(++m_count)); }
    CString note()
    {
        CString text = blanked(CString::FromUtf8("popis " + std::to_string(++m_count)));
        if (chance(3))
            text += chance(2) ? CString(L"\r\n  ") : L"\r\n" + blanked(L"druhý řádek");
        return text;
    }
    std::vector<std::pair<double, double>> points()
    {
        const double k = ++m_count;
        return {{0, 700 + k}, {10 + k, 20 + k / 2}};
    }
    /// A new entry; its name with blanks at its ends now and then where aWrittenElsewhere.
    std::unique_ptr<CCoolingCurve25> curve(const char* aStem, bool aWrittenElsewhere = false)
    {
        auto c = makeCurve(L"", L"", points());
        c->name = aWrittenElsewhere ? blanked(name(aStem)) : name(aStem);
        c->note = note();
        return c;
    }

    /// A few changes of aSide's list: renamed, described, measured anew, removed, added, or
    /// replaced (removed, then added under its name with new points).
    void change(SRandomSide& aSide, const char* aStem, std::string& aLog)
    {
        for (int n = 1 + draw(3); n > 0; --n)
        {
            const int size = aSide.list.GetSize();
            const int what = size == 0 ? 4 : draw(6);
            const int i = size == 0 ? 0 : draw(size);
            const std::string which = " " + std::to_string(i);
            switch (what)
            {
            case 0: aSide.list[i]->name = name(aStem); aLog += " renamed" + which; break;
            case 1: aSide.list[i]->note = note(); aLog += " described" + which; break;
            case 2:
            {
                auto measured = makeCurve(L"", L"", points());
                aSide.list[i]->times = measured->times;
                aSide.list[i]->temperatures = measured->temperatures;
                aSide.list[i]->pointFlags = measured->pointFlags;
                aLog += " measured" + which;
                break;
            }
            case 3:
                aSide.list.RemoveAt(i);
                aSide.origin.erase(aSide.origin.begin() + i);
                aLog += " removed" + which;
                break;
            case 4:
                aSide.list.Add(curve(aStem));
                aSide.origin.push_back(-1);
                aLog += " added";
                break;
            case 5:
            {
                auto replacement = makeCurve(L"", L"", points());
                replacement->name = aSide.list[i]->name;
                replacement->note = chance(2) ? aSide.list[i]->note : note();
                const int from = aSide.origin[static_cast<std::size_t>(i)];
                aSide.list.RemoveAt(i);
                aSide.origin.erase(aSide.origin.begin() + i);
                aSide.list.Add(std::move(replacement));
                aSide.origin.push_back(from);
                aLog += " replaced" + which;
                break;
            }
            }
        }
    }

private:
    /// aText with up to two blanks before and after it, now and then.
    CString blanked(const CString& aText)
    {
        static const wchar_t* const kBlanks[] = {L"", L"", L" ", L"  "};
        return CString(kBlanks[draw(4)]) + aText + kBlanks[draw(4)];
    }

    std::mt19937 m_random;
    int          m_count = 0;
};

/// Whether aEntries hold one entry with every field of aEntry that differs from aFrom's
/// (every field when aFrom is null); the name only when aWithName.
bool holdsChanges(const std::vector<SCurveDatabaseEntry>& aEntries, const SCurveDatabaseEntry& aEntry,
                  const SCurveDatabaseEntry* aFrom, bool aWithName)
{
    const bool name = aWithName && (!aFrom || aFrom->name != aEntry.name);
    const bool note = !aFrom || aFrom->note != aEntry.note;
    const bool points = !aFrom || aFrom->times != aEntry.times || aFrom->temperatures != aEntry.temperatures;
    if (!name && !note && !points)
        return true;
    return std::any_of(aEntries.begin(), aEntries.end(), [&](const SCurveDatabaseEntry& e) {
        return (!name || e.name == aEntry.name) && (!note || e.note == aEntry.note) &&
               (!points || (e.times == aEntry.times && e.temperatures == aEntry.temperatures));
    });
}
} // namespace

// Random changes of the program's and of another program's to one database, with blanks at
// the ends of note lines and of the names of the file they start from (read without them), and
// entries replaced (removed, then added under the same name): after the program's write the
// file holds every change saved on either side -- each
// entry of either side that is new or changed is found in it with its note and points as that
// side had them (with its name too, for the program's own) -- holds what neither side changed
// and not what one side removed and the other left as it was; the program's list is the file.
TEST_F(CurveDatabaseFiles, RandomChangesOnTwoSidesLoseNoVersionSavedOnEither)
{
    using EKind = SCurveDatabaseConflict::EKind;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        CRandomEntries random(seed);
        std::string    log = "seed " + std::to_string(seed) + ":";
        SCOPED_TRACE(log);
        CTypedPtrArray<CCoolingCurve25> start;
        for (int n = 1 + random.draw(5); n > 0; --n)
            start.Add(random.curve("název ", true));
        ASSERT_TRUE(WriteCurveDatabaseXml(m_root, kCoolingCurveFiles, start));
        std::vector<SCurveDatabaseEntry> base = ToCurveDatabaseEntries(start);
        for (SCurveDatabaseEntry& e : base)
            e.name = CurveDatabaseEntryName(e.name);

        // The other program changes the file first; then the program writes its own changes.
        SRandomSide         here, there;
        CCurveDatabaseState hereState(kCoolingCurveFiles), thereState(kCoolingCurveFiles);
        ASSERT_TRUE(hereState.Load(m_root, here.list));
        ASSERT_TRUE(thereState.Load(m_root, there.list));
        for (SRandomSide* side : {&here, &there})
            for (int i = 0; i < side->list.GetSize(); ++i)
                side->origin.push_back(i);
        log += " there:";
        random.change(there, "jinde ", log);
        thereState.SetChanged();
        SCurveDatabaseWriteReport thereReport;
        ASSERT_TRUE(thereState.Flush(there.list, nullptr, nullptr, nullptr, &thereReport));
        EXPECT_FALSE(thereReport.merged) << log;
        log += "; here:";
        random.change(here, "zde ", log);
        const std::vector<SCurveDatabaseEntry> ours = ToCurveDatabaseEntries(here.list);
        const std::vector<SCurveDatabaseEntry> theirs = ToCurveDatabaseEntries(there.list);
        hereState.SetChanged();
        SCurveDatabaseWriteReport report;
        ASSERT_TRUE(hereState.Flush(here.list, nullptr, nullptr, nullptr, &report));

        const std::vector<SCurveDatabaseEntry> file = entriesInFile(m_root);
        const std::string described = log + "\n  base: " + describeEntries(base) + "\n  here: " +
                                      describeEntries(ours) + "\n  there: " + describeEntries(theirs) +
                                      "\n  file: " + describeEntries(file);
        EXPECT_TRUE(SameStoredEntries(file, ToCurveDatabaseEntries(here.list))) << described;
        for (const auto& [side, entries, withName] : {std::tuple{&here, &ours, true}, std::tuple{&there, &theirs, false}})
            for (std::size_t i = 0; i < entries->size(); ++i)
            {
                const int from = side->origin[i];
                const SCurveDatabaseEntry* fromEntry = from < 0 ? nullptr : &base[static_cast<std::size_t>(from)];
                EXPECT_TRUE(holdsChanges(file, (*entries)[i], fromEntry, withName))
                    << (withName ? "here " : "there ") << describeEntry((*entries)[i]) << described;
            }
        // An entry of the base that one side left as it was: in the file while the other side
        // kept it unchanged too, gone when the other side removed it.
        for (std::size_t b = 0; b < base.size(); ++b)
        {
            const auto unchanged = [&](const SRandomSide& aSide, const std::vector<SCurveDatabaseEntry>& aEntries) {
                for (std::size_t i = 0; i < aEntries.size(); ++i)
                    if (aSide.origin[i] == static_cast<int>(b))
                        return SameStoredEntry(aEntries[i], base[b]) ? 1 : 0;
                return -1;  // removed
            };
            const int h = unchanged(here, ours), t = unchanged(there, theirs);
            const bool inFile = std::any_of(file.begin(), file.end(),
                                            [&](const SCurveDatabaseEntry& e) { return SameStoredEntry(e, base[b]); });
            if (h == 1 && t == 1)
            {
                EXPECT_TRUE(inFile) << describeEntry(base[b]) << described;
            }
            else if ((h == 1 && t == -1) || (h == -1 && t == 1))
            {
                EXPECT_FALSE(inFile) << describeEntry(base[b]) << described;
            }
        }
        // Each version changed elsewhere that the program's met is named once in the file.
        for (const SCurveDatabaseConflict& conflict : report.conflicts)
            if (conflict.kind == EKind::ChangedBoth)
            {
                EXPECT_EQ(std::count_if(file.begin(), file.end(),
                                        [&](const SCurveDatabaseEntry& e) { return e.name == conflict.other; }),
                          1)
                    << conflict.other.ToUtf8() << described;
            }
        if (::testing::Test::HasFailure())
            return;
    }
}
