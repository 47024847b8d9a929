// A technical report belongs to the project that made it: the report folder's owner record, and
// every report command and Save As on a report of this project's, of another project of the same
// name, of one made before records were kept, and from a project never saved. Another project's
// report stays byte for byte unless the user says otherwise, and each command says what it did
// not do.
#include "nullprojectreport.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/reportfolder.h"
#include "project/resultwindows.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include <deque>
#include <fstream>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace
{
fs::path u8(const std::string& aText)
{
    return fs::path(std::u8string(aText.begin(), aText.end()));
}

void writeText(const fs::path& aPath, const std::string& aText)
{
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary) << aText;
}

std::string readText(const fs::path& aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Every file under aFolder by its path relative to it, with its bytes; empty when none.
std::map<std::string, std::string> filesUnder(const fs::path& aFolder)
{
    std::map<std::string, std::string> files;
    std::error_code                    error;
    for (fs::recursive_directory_iterator it(aFolder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file())
            files[fs::relative(it->path(), aFolder).string()] = readText(it->path());
    return files;
}

/// A report builder that writes plain files where the program's writes its report: a picture
/// per entry, the page, and the PDF at the chosen path.
class FileReport : public CNullProjectReport
{
public:
    explicit FileReport(const SReportBuilderSetup& aSetup)
        : m_settings(*aSetup.settings), m_files(aSetup.filesFolderName), m_name(aSetup.projectName),
          m_folder(aSetup.reportFolder)
    {
    }
    void SetFilesFolderName(const CString& aName) override { m_files = aName; }
    void SetProjectName(const CString& aName) override { m_name = aName; }
    void SetReportFolder(const fs::path& aFolder) override { m_folder = aFolder; }
    void CreateFilesFolder() override { fs::create_directories(m_folder / u8(m_files.ToUtf8())); }
    void CarryPage(const fs::path& aOldPage, const CString&) override
    {
        writeText(page(), "carried " + readText(aOldPage));
    }
    void AddMechSingleCurveGraph() override
    {
        writeText(m_folder / u8(m_files.ToUtf8()) / "MechSingleCurve.png", "this project's picture");
        m_settings.SetSection(ReportSection::SingleCurveGraph, true);
    }
    bool Generate() override
    {
        writeText(page(), "this project's page");
        return true;
    }
    bool Open() override { return viewer; }
    bool OpenFile(const fs::path&) override { return viewer; }
    bool SaveAsPdf(const fs::path& aPdf) override
    {
        writeText(aPdf, "pdf of " + readText(page()));
        return true;
    }

    static inline bool viewer = true;  ///< whether a viewer takes the page

private:
    fs::path page() const { return m_folder / u8((m_name + L".html").ToUtf8()); }

    CReportSettings& m_settings;
    CString          m_files;
    CString          m_name;
    fs::path         m_folder;
};

/// Reports folder, two workshops' folders with a project "hřídel" each, and a document with a
/// scripted prompt and the file-writing report builder.
class ReportOwnership : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() / ("kalorix-reportowner-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_reports = m_root / "Reports";
        m_other = m_root / u8("dílna") / u8("hřídel.DXS");
        m_own = m_root / u8("zkušebna") / u8("hřídel.DXS");
        RegisterProjectReportFactory([](const SReportBuilderSetup& aSetup) { return std::make_unique<FileReport>(aSetup); });
        FileReport::viewer = true;
        // Both project files exist: written by a document of their own.
        for (const fs::path& file : {m_other, m_own})
        {
            fs::create_directories(file.parent_path());
            CDurenoxDoc writer;
            ASSERT_TRUE(writer.OnSaveDocument(file).ok);
        }
    }
    void TearDown() override
    {
        RegisterProjectReportFactory({});
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    fs::path folder(const char* aName = "hřídel") const { return m_reports / u8(aName); }
    /// A report of five files under aName; aRecord (when not empty) as its owner record. Its
    /// stored entries are none, so that its own project writes it without a question about
    /// entries it does not know.
    void writeReport(const std::string& aRecord, const char* aName = "hřídel") const
    {
        const std::string name = aName;
        for (const char* ending : {".html", ".pdf"})
            writeText(folder(aName) / u8(name + ending), "other " + std::string(ending));
        writeText(folder(aName) / u8(name + ".rep"), "Kalorix report entries 2\nsections 0 0 0 0 0 0 0 0\npage 1\npictures 0\n");
        writeText(folder(aName) / u8(name + "_files") / "Hardness.png", "other picture");
        writeText(folder(aName) / u8(name + "_files") / "Shape.png", "other shape");
        if (!aRecord.empty())
            writeText(OwnerRecordPath(folder(aName)), aRecord + "\n");
    }
    static std::string recordOf(const fs::path& aProject) { return fs::absolute(aProject).lexically_normal().string(); }
    /// The owner line that names the project file aProject as it is now: its identity and path.
    static std::string ownerOf(const fs::path& aProject)
    {
        const std::optional<SFileIdentity> identity = FileIdentity(aProject);
        EXPECT_TRUE(identity) << aProject;
        return "[" + std::to_string(identity ? identity->device : 0) + ":" +
               std::to_string(identity ? identity->inode : 0) + "] " + recordOf(aProject);
    }
    /// The line of a record that excludes the project file aProject as it is now.
    static std::string notLine(const fs::path& aProject)
    {
        const std::optional<SFileIdentity> identity = FileIdentity(aProject);
        EXPECT_TRUE(identity) << aProject;
        return "\nnot [" + std::to_string(identity ? identity->device : 0) + ":" +
               std::to_string(identity ? identity->inode : 0) + "] " + recordOf(aProject);
    }
    std::string record(const char* aName = "hřídel") const
    {
        std::string text = readText(OwnerRecordPath(folder(aName)));
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    /// The files of the report under aName, its owner record aside.
    std::map<std::string, std::string> reportFiles(const char* aName = "hřídel") const
    {
        auto files = filesUnder(folder(aName));
        files.erase(OwnerRecordPath(fs::path()).string());
        return files;
    }
    /// aDoc with the suite's prompt and reports folder saved as aFile, with an entry in its
    /// report, which is written.
    void saveWithReport(CDurenoxDoc& aDoc, const fs::path& aFile)
    {
        aDoc.SetPrompt(&m_prompt);
        aDoc.SetReportsFolder(m_reports);
        ASSERT_TRUE(aDoc.OnSaveDocument(aFile).ok);
        aDoc.OnAddReportEntry(ResultViewKind::CurveResult);
        aDoc.OnShowReport();
    }
    /// aDoc with the suite's prompt and reports folder: opened from aFile, or never saved and
    /// titled "hřídel" when aFile is empty.
    void open(CDurenoxDoc& aDoc, const fs::path& aFile)
    {
        aDoc.SetPrompt(&m_prompt);
        aDoc.SetReportsFolder(m_reports);
        if (aFile.empty())
        {
            ASSERT_TRUE(aDoc.OnNewDocument());
            aDoc.SetTitle(L"hřídel");
        }
        else
            ASSERT_TRUE(aDoc.OnOpenDocument(aFile).ok);
    }

    fs::path        m_root;
    fs::path        m_reports;
    fs::path        m_other;  ///< dílna/hřídel.DXS, another project of the name
    fs::path        m_own;    ///< zkušebna/hřídel.DXS, the project of the tests
    CScriptedPrompt m_prompt;
};

TEST_F(ReportOwnership, EveryCommandLeavesAnotherProjectsReportUnlessTheUserSaysOtherwise)
{
    enum Case
    {
        OwnRecord,     ///< its record names this project's file
        OtherRecord,   ///< its record names the other project's file
        NoRecord,      ///< made before records were kept: the report of the saved project of its name
        NeverSaved,    ///< a project never saved, the report the other project's
        NeverSavedOld, ///< a project never saved, a report without a record
    };
    struct SCommand
    {
        const char*                           name;
        std::function<void(CDurenoxDoc&)>     run;
        std::vector<std::uint32_t>            ownAsks;    ///< asked on its own report
        std::vector<std::uint32_t>            otherAsks;  ///< asked on another's (Enter each time)
        std::deque<PromptAnswer>              ownAnswers; ///< the answers that act on its own report
    };
    std::vector<bool> offered;
    const SCommand commands[] = {
        {"add an entry", [](CDurenoxDoc& aDoc) { aDoc.OnAddReportEntry(ResultViewKind::CurveResult); }, {}, {30031, 30033}, {}},
        {"remove the last entry",
         [](CDurenoxDoc& aDoc) {
             aDoc.ReportSettings().SetSection(ReportSection::SingleCurveGraph, true);
             aDoc.OnRemoveReportEntry(ResultViewKind::CurveResult);
         },
         {30037}, {30032, 30036}, {PromptAnswer::Yes}},
        {"show",
         [](CDurenoxDoc& aDoc) {
             aDoc.ReportSettings().SetSection(ReportSection::SingleCurveGraph, true);
             aDoc.OnShowReport();
         },
         {}, {30031, 30034}, {}},
        {"save as PDF",
         [this](CDurenoxDoc& aDoc) {
             aDoc.ReportSettings().SetSection(ReportSection::SingleCurveGraph, true);
             // A new file each time: the picker asks nothing.
             fs::remove(m_root / "zpráva.pdf");
             m_prompt.m_files = {m_root / "zpráva.pdf"};
             aDoc.OnSaveTechnicalReport();
         },
         {}, {30031, 30035}, {}},
        {"delete the report", [](CDurenoxDoc& aDoc) { aDoc.OnDeleteReport(); }, {3630}, {30032, 30036}, {PromptAnswer::Ok}},
        {"delete the project with its report",
         [&offered](CDurenoxDoc& aDoc) {
             SDeleteProjectHooks hooks;
             hooks.askDelete = [&offered](bool aReport) -> std::optional<bool> {
                 offered.push_back(aReport);
                 return true;  // the report box ticked where there is one
             };
             aDoc.OnDeleteProject(hooks);
         },
         {}, {}, {}},
    };
    for (const SCommand& command : commands)
        for (const Case c : {OwnRecord, OtherRecord, NoRecord, NeverSaved, NeverSavedOld})
        {
            SCOPED_TRACE(std::string(command.name) + ", case " + std::to_string(c));
            fs::remove_all(m_reports);
            writeReport(c == OwnRecord                        ? recordOf(m_own)
                        : c == OtherRecord || c == NeverSaved ? recordOf(m_other)
                                                              : std::string());
            const auto before = filesUnder(folder());
            CDurenoxDoc doc;
            open(doc, c == NeverSaved || c == NeverSavedOld ? fs::path() : m_own);
            // The own project file goes with the project; put it back for the next case.
            const std::vector<std::uint8_t> ownFile = ReadFileBytes(m_own);
            const bool own = c == OwnRecord || c == NoRecord;
            EXPECT_EQ(doc.reportExists, own);
            m_prompt.m_shown.clear();
            m_prompt.m_answers = own ? command.ownAnswers : std::deque<PromptAnswer>{};
            offered.clear();
            command.run(doc);
            EXPECT_EQ(m_prompt.ShownIds(), own ? command.ownAsks : command.otherAsks);
            if (own)
            {
                EXPECT_NE(filesUnder(folder()), before);
                if (fs::exists(OwnerRecordPath(folder())))
                {
                    // One that named it already stays as it was.
                    EXPECT_EQ(record(), c == OwnRecord ? recordOf(m_own) : ownerOf(m_own))
                        << "the record names this project";
                }
            }
            else
            {
                EXPECT_EQ(filesUnder(folder()), before) << "another project's report stays byte for byte";
                // Each message names that report's folder.
                for (const SPromptRequest& shown : m_prompt.m_shown)
                    EXPECT_EQ(shown.args, std::vector<CString>{PathText(folder())}) << shown.id;
                // The question's default is the keeping answer.
                if (!m_prompt.m_shown.empty())
                {
                    EXPECT_EQ(DefaultAnswer(m_prompt.m_shown[0]), PromptAnswer::No);
                }
            }
            if (!offered.empty())
            {
                EXPECT_EQ(offered, std::vector<bool>{own});
            }
            if (!fs::exists(m_own))
                WriteFileReplacing(m_own, ownFile);
        }
}

TEST_F(ReportOwnership, YesMakesAnotherProjectsReportThisProjectsOwn)
{
    for (const bool saved : {true, false})
    {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        fs::remove_all(m_reports);
        writeReport(recordOf(m_other));
        CDurenoxDoc doc;
        open(doc, saved ? m_own : fs::path());
        m_prompt.m_shown.clear();
        m_prompt.m_answers = {PromptAnswer::Yes};
        doc.OnAddReportEntry(ResultViewKind::CurveResult);
        // The other report's files went; this project's picture is there, under its record.
        EXPECT_FALSE(fs::exists(folder() / u8"hřídel_files" / "Hardness.png"));
        EXPECT_EQ(readText(folder() / u8"hřídel_files" / "MechSingleCurve.png"), "this project's picture");
        EXPECT_EQ(record() == ownerOf(m_own), saved);
        EXPECT_NE(record(), recordOf(m_other));
        // From now on it is this project's: showing it asks nothing.
        doc.OnShowReport();
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30031});
        EXPECT_EQ(readText(folder() / u8"hřídel.html"), "this project's page");
        EXPECT_TRUE(doc.reportExists);

        // The other project, opened now, finds the report another's.
        CDurenoxDoc other;
        open(other, m_other);
        EXPECT_FALSE(other.reportExists);
        EXPECT_EQ(other.Report().Owner(m_other), ReportOwner::Other);
    }

    // Yes deletes another project's report.
    fs::remove_all(m_reports);
    writeReport(recordOf(m_other));
    CDurenoxDoc doc;
    open(doc, m_own);
    m_prompt.m_shown.clear();
    m_prompt.m_answers = {PromptAnswer::Yes};
    doc.OnDeleteReport();
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30032});
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ReportOwnership, AProjectNeverSavedOwnsOnlyTheReportItMade)
{
    CDurenoxDoc first;
    open(first, {});
    first.OnAddReportEntry(ResultViewKind::CurveResult);
    first.OnShowReport();
    first.OnAddReportEntry(ResultViewKind::CurveResult);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_TRUE(first.reportExists);
    const auto made = filesUnder(folder());

    // Another window's new project of the same title: the report is not its own, nor is it the
    // report of a project saved later under that name in another folder.
    CDurenoxDoc second;
    open(second, {});
    EXPECT_FALSE(second.reportExists);
    EXPECT_FALSE(second.OnUpdateShowReport());
    second.OnAddReportEntry(ResultViewKind::CurveResult);
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033}));
    CDurenoxDoc saved;
    open(saved, m_own);
    EXPECT_FALSE(saved.reportExists);
    EXPECT_EQ(filesUnder(folder()), made);

    // Saved, it carries its report along, recorded for its file.
    m_prompt.m_shown.clear();
    const fs::path file = m_root / u8"zkušebna" / u8"kopie.DXS";
    ASSERT_TRUE(first.OnSaveDocument(file).ok);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_EQ(readText(folder("kopie") / "kopie.html"), "carried this project's page");
    EXPECT_EQ(record("kopie"), ownerOf(file));
    EXPECT_FALSE(fs::exists(folder())) << "the report of a project never saved moves along";
    CDurenoxDoc reopened;
    open(reopened, file);
    EXPECT_TRUE(reopened.reportExists);
}

TEST_F(ReportOwnership, SaveAsReplacesOnlyTheReportOfTheReplacedFileOrOfThisProject)
{
    // This project, "tyč" in the workshop, with a report of its own; saved onto the name
    // "hřídel", whose report is as the case says.
    const fs::path tyc = m_root / u8"zkušebna" / u8"tyč.DXS";
    struct
    {
        const char* name;
        std::string record;    ///< of the report under "hřídel"
        fs::path    savedAs;   ///< the new file
        bool        asks;
    } cases[] = {
        {"the replaced file's", recordOf(m_own), m_own, false},
        {"the replaced file's, made before records", std::string(), m_own, false},
        {"another project's, a file replaced", recordOf(m_other), m_own, true},
        {"another project's, no file replaced", recordOf(m_other), m_root / u8"jinde" / u8"hřídel.DXS", true},
        // A recorded project file that is gone: as made before records.
        {"a moved project's, a file replaced", recordOf(m_root / u8"stará dílna" / u8"hřídel.DXS"), m_own, false},
        {"a moved project's, no file replaced", recordOf(m_root / u8"stará dílna" / u8"hřídel.DXS"),
         m_root / u8"jinde" / u8"hřídel.DXS", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_reports);
        fs::create_directories(c.savedAs.parent_path());
        CDurenoxDoc doc;
        saveWithReport(doc, tyc);
        writeReport(c.record);
        // A build folder that an interrupted Save As left, one it left empty, and a report
        // whose name only looks like one.
        writeText(m_reports / ".kalorix-carry-a1b2c3" / ".kalorix-build", "\n");
        writeText(m_reports / ".kalorix-carry-a1b2c3" / u8"hřídel.html", "half built");
        fs::create_directories(m_reports / ".kalorix-carry-d4e5f6");
        writeReport(std::string(), ".kalorix-carry-g7h8i9");
        const auto lookalike = filesUnder(folder(".kalorix-carry-g7h8i9"));
        const auto before = filesUnder(folder());
        const auto own = filesUnder(folder("tyč"));
        m_prompt.m_shown.clear();
        ASSERT_TRUE(doc.OnSaveDocument(c.savedAs).ok);
        EXPECT_EQ(m_prompt.ShownIds(), c.asks ? std::vector<std::uint32_t>{30024} : std::vector<std::uint32_t>{});
        EXPECT_EQ(filesUnder(folder("tyč")), own) << "this project's report is only read";
        if (c.asks)
        {
            // Kept: this project's report stays under its name, and showing writes it there; a
            // viewer that does not take it gets the page that was written named. The kept
            // report is as it was; its record says it is not the new file's.
            EXPECT_EQ(record(), c.record + notLine(c.savedAs));
            auto kept = before;
            kept[OwnerRecordPath(fs::path()).string()] = record() + "\n";
            EXPECT_EQ(filesUnder(folder()), kept);
            FileReport::viewer = false;
            m_prompt.m_shown.clear();
            doc.OnAddReportEntry(ResultViewKind::CurveResult);
            doc.OnShowReport();
            FileReport::viewer = true;
            ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{20005});
            EXPECT_EQ(m_prompt.m_shown[0].args, std::vector<CString>{PathText(folder("tyč") / u8"tyč.html")});
            EXPECT_EQ(filesUnder(folder()), kept);
            EXPECT_EQ(doc.ReportProjectName(), CString(L"tyč"));
        }
        else
        {
            EXPECT_EQ(readText(folder() / u8"hřídel.html"), "carried this project's page");
            EXPECT_FALSE(fs::exists(folder() / u8"hřídel_files" / "Hardness.png"));
            EXPECT_EQ(record(), ownerOf(c.savedAs));
        }
        EXPECT_FALSE(fs::exists(m_reports / ".kalorix-carry-a1b2c3"));
        EXPECT_FALSE(fs::exists(m_reports / ".kalorix-carry-d4e5f6"));
        EXPECT_EQ(filesUnder(folder(".kalorix-carry-g7h8i9")), lookalike);
        fs::remove(c.savedAs);
        if (c.savedAs == m_own)
        {
            CDurenoxDoc writer;
            ASSERT_TRUE(writer.OnSaveDocument(m_own).ok);
        }
    }

    // Kept at Save As and opened again later, the project finds the report under its new name
    // another's, and asks before it writes there.
    fs::remove_all(m_reports);
    writeReport(recordOf(m_other));
    const auto before = filesUnder(folder());
    CDurenoxDoc reopened;
    open(reopened, m_own);
    m_prompt.m_shown.clear();
    reopened.OnAddReportEntry(ResultViewKind::CurveResult);
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033}));
    EXPECT_EQ(filesUnder(folder()), before);
}

// The user's answer at Save As outlasts the window: a report kept there is recorded as not the new
// file's, its own files as they were; the project saved there finds it another's whenever it is
// opened, and its owner, or where it names none that is there every other saved project of its
// name, still finds it its own and keeps the record's word when it writes there.
TEST_F(ReportOwnership, AReportKeptAtSaveAsStaysAnotherProjectsWhenOpenedAgain)
{
    const fs::path kolo = m_root / u8"zkušebna" / u8"kolo.DXS";
    const std::string gone = recordOf(m_root / u8"stará dílna" / u8"hřídel.DXS");
    struct
    {
        const char* name;
        std::string record;     ///< of the report under "hřídel"
    } cases[] = {
        {"made before records", std::string()},
        {"recorded for a project file that is gone", gone},
        {"recorded for the other project", recordOf(m_other)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_reports);
        fs::remove(m_own);
        writeReport(c.record);
        const auto before = reportFiles();
        // kolo with a report of its own, saved as zkušebna/hřídel.DXS: Enter keeps the report.
        {
            CDurenoxDoc doc;
            saveWithReport(doc, kolo);
            m_prompt.m_shown.clear();
            ASSERT_TRUE(doc.OnSaveDocument(m_own).ok);
            EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30024});
        }
        EXPECT_EQ(reportFiles(), before);
        const std::string excluded = notLine(m_own);
        EXPECT_EQ(record(), c.record + excluded);
        const auto kept = filesUnder(folder());

        // Opened again: every command asks, and the default keeps the report as it is.
        CDurenoxDoc again;
        open(again, m_own);
        EXPECT_FALSE(again.reportExists);
        EXPECT_FALSE(again.OnUpdateShowReport());
        EXPECT_TRUE(again.ReportSettings().IsEmpty()) << "another project's entries are not read";
        m_prompt.m_shown.clear();
        again.OnAddReportEntry(ResultViewKind::CurveResult);
        again.OnShowReport();
        again.OnRemoveReportEntry(ResultViewKind::CurveResult);
        again.OnDeleteReport();
        EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033, 30031, 30034, 30038, 30032, 30036}));
        EXPECT_EQ(filesUnder(folder()), kept);

        // The other project of the name owns it as before.
        CDurenoxDoc other;
        open(other, m_other);
        EXPECT_TRUE(other.reportExists);
        m_prompt.m_shown.clear();
        other.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_TRUE(m_prompt.ShownIds().empty());
        // A record of it stays as it was; any other names it now.
        EXPECT_EQ(record(), (c.record == recordOf(m_other) ? c.record : ownerOf(m_other)) + excluded);
    }
}

// A project that finds a report another's by the user's word keeps finding it so under a copy of
// its file saved under the same name, and a project saved over its file asks before that report
// goes.
TEST_F(ReportOwnership, TheWordThatAReportIsAnothersFollowsTheProjectFile)
{
    const fs::path copy = m_root / u8"jinde" / u8"hřídel.DXS";
    fs::create_directories(copy.parent_path());
    writeReport(std::string() + "\nnot " + recordOf(m_own));

    CDurenoxDoc doc;
    open(doc, m_own);
    m_prompt.m_shown.clear();
    ASSERT_TRUE(doc.OnSaveDocument(copy).ok);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_EQ(record(), "\nnot " + recordOf(m_own) + notLine(copy));
    EXPECT_EQ(doc.Report().Owner(copy), ReportOwner::Other);
    CDurenoxDoc reopened;
    open(reopened, copy);
    EXPECT_FALSE(reopened.reportExists);

    // Another project saved over zkušebna/hřídel.DXS: that report is not the replaced file's.
    fs::remove_all(m_reports);
    writeReport(std::string() + "\nnot " + recordOf(m_own));
    CDurenoxDoc tyc;
    tyc.SetPrompt(&m_prompt);
    tyc.SetReportsFolder(m_reports);
    ASSERT_TRUE(tyc.OnSaveDocument(m_root / u8"zkušebna" / u8"tyč.DXS").ok);
    m_prompt.m_shown.clear();
    const auto files = reportFiles();
    ASSERT_TRUE(tyc.OnSaveDocument(m_own).ok);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30025});
    EXPECT_EQ(reportFiles(), files);
    // The record follows the file saved anew: its path, and the identity it has now.
    EXPECT_EQ(record(), notLine(m_own));
}

// The word that a report is not a project file's outlasts what happens on the disk: its maker
// writing there, the maker's folder moved (its record then names no owner that is there), and the
// kept project's folder renamed, and the project saved there anew (a new file in its place).
TEST_F(ReportOwnership, AKeptReportStaysAnothersWhenEitherProjectsFolderIsMoved)
{
    const fs::path kolo = m_root / u8"zkušebna" / u8"kolo.DXS";
    for (const bool recorded : {true, false})
    {
        SCOPED_TRACE(recorded ? "recorded for its maker" : "made before records");
        const fs::path shop = m_root / u8"dílna";
        const fs::path lab = m_root / u8"zkušebna";
        fs::remove_all(m_reports);
        fs::remove(m_own);
        writeReport(recorded ? recordOf(m_other) : std::string());
        {
            CDurenoxDoc doc;
            saveWithReport(doc, kolo);
            m_prompt.m_shown.clear();
            ASSERT_TRUE(doc.OnSaveDocument(m_own).ok);
            EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30024});
        }
        // The maker adds to its report and shows it: no question, and the record keeps its word.
        {
            CDurenoxDoc maker;
            open(maker, m_other);
            m_prompt.m_shown.clear();
            maker.OnAddReportEntry(ResultViewKind::CurveResult);
            maker.OnShowReport();
            EXPECT_TRUE(m_prompt.ShownIds().empty());
        }
        // A record of the maker stays as it was; one of none names it now.
        const std::string makerLine = recorded ? recordOf(m_other) : ownerOf(m_other);
        EXPECT_EQ(record(), makerLine + notLine(m_own));
        const auto files = reportFiles();
        auto asks = [&](const fs::path& aProject) {
            CDurenoxDoc doc;
            open(doc, aProject);
            EXPECT_FALSE(doc.reportExists);
            m_prompt.m_shown.clear();
            doc.OnAddReportEntry(ResultViewKind::CurveResult);
            doc.OnShowReport();
            EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033, 30031, 30034}));
            EXPECT_EQ(reportFiles(), files);
        };
        // The maker's folder moved: its record names a file that is gone.
        fs::rename(shop, m_root / u8"dílna 2");
        asks(m_own);
        // The kept project's folder renamed: its file is known by its identity.
        fs::rename(lab, m_root / u8"zkušebna 2");
        const fs::path moved = m_root / u8"zkušebna 2" / u8"hřídel.DXS";
        asks(moved);
        // Saved there anew: the record follows the new file, which is found again once moved.
        {
            CDurenoxDoc doc;
            open(doc, moved);
            ASSERT_TRUE(doc.OnSaveDocument(moved).ok);
        }
        EXPECT_EQ(record(), makerLine + notLine(moved));
        fs::rename(m_root / u8"zkušebna 2", m_root / u8"zkušebna 3");
        asks(m_root / u8"zkušebna 3" / u8"hřídel.DXS");
        // The maker, moved, finds it its own.
        CDurenoxDoc maker;
        open(maker, m_root / u8"dílna 2" / u8"hřídel.DXS");
        EXPECT_TRUE(maker.reportExists);
        fs::rename(m_root / u8"dílna 2", shop);
        fs::rename(m_root / u8"zkušebna 3", lab);
    }
}

// The owner line names its project file by its identity too: the maker moved on its disk keeps
// its report, and the other project of its name, which the maker took the report from at Save
// As, is asked (before, the moved maker's line named a file that was gone, and the other project
// took the report without a word, the maker then finding it another's).
TEST_F(ReportOwnership, AMakerMovedOnItsDiskKeepsTheReportItTookOver)
{
    writeReport(recordOf(m_own));
    const fs::path kolo = m_root / u8"dílna" / u8"kolo.DXS";
    fs::remove(m_other);
    {
        CDurenoxDoc doc;
        saveWithReport(doc, kolo);
        m_prompt.m_answers = {PromptAnswer::Yes};
        ASSERT_TRUE(doc.OnSaveDocument(m_other).ok);
    }
    EXPECT_EQ(record(), ownerOf(m_other));
    const fs::path moved = m_root / u8"dílna 2" / u8"hřídel.DXS";
    fs::rename(m_other.parent_path(), moved.parent_path());
    const auto files = reportFiles();
    {
        CDurenoxDoc was;
        open(was, m_own);
        EXPECT_FALSE(was.reportExists);
        m_prompt.m_shown.clear();
        was.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033}));
        EXPECT_EQ(reportFiles(), files);
    }
    CDurenoxDoc maker;
    open(maker, moved);
    EXPECT_TRUE(maker.reportExists);
    m_prompt.m_shown.clear();
    maker.OnAddReportEntry(ResultViewKind::CurveResult);
    // Its maker finds it its own (its entries are not known here: this suite keeps none).
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30041});
    // Saved where it is now, it is named so; a record written before identities still reads.
    ASSERT_TRUE(maker.OnSaveDocument(moved).ok);
    EXPECT_EQ(record(), ownerOf(moved));
    fs::rename(moved.parent_path(), m_other.parent_path());
}

// A line that excludes a file by an identity the disk later gives the report's maker (the
// excluded file deleted, the maker saved into its freed inode) never makes the maker's own
// report another's, and the maker's next save drops it.
TEST_F(ReportOwnership, AnExclusionNeverMatchesTheMakerOfTheReport)
{
    CDurenoxDoc maker;
    saveWithReport(maker, m_own);
    const std::optional<SFileIdentity> earlier = FileIdentity(m_own);
    ASSERT_TRUE(maker.OnSaveDocument(m_own).ok);
    // As the save would have left it had the disk given the maker the inode of a deleted file
    // the record excluded.
    const std::string gone = recordOf(m_root / u8"smazaná" / u8"hřídel.DXS");
    const std::string reused = notLine(m_own).substr(0, notLine(m_own).find("] ") + 2) + gone;
    writeText(OwnerRecordPath(folder()), ownerOf(m_own) + reused + "\n");
    EXPECT_EQ(maker.Report().Owner(m_own), ReportOwner::Own);
    m_prompt.m_shown.clear();
    maker.OnAddReportEntry(ResultViewKind::CurveResult);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    // The save itself: the record named the maker by the identity it had before, and the line
    // of its new identity goes.
    const std::string before = "[" + std::to_string(earlier->device) + ":" + std::to_string(earlier->inode) + "] " +
                               recordOf(m_own);
    writeText(OwnerRecordPath(folder()), before + reused + "\n");
    CProjectReportFolder report;
    report.SetReportsFolder(m_reports);
    report.Start(L"hřídel");
    report.FollowSavedProject(m_own, earlier, true);
    EXPECT_EQ(record(), ownerOf(m_own));
}

// The owner line names its maker by the identity it was recorded with, and only by it: the
// maker's folder moved, the old path names another file (a project saved there, or moved
// there), which finds the report another's and is asked before anything of it goes (before, a
// project saved as the old path emptied the report without a question). And a line that excludes
// a path never excludes the maker once it is moved to that path (before, the maker moved onto a
// deleted excluded file's path was asked about its own report).
TEST_F(ReportOwnership, TheMakerIsKnownByItsIdentityWhereverItsFileIs)
{
    CDurenoxDoc maker;
    saveWithReport(maker, m_own);
    ASSERT_EQ(record(), ownerOf(m_own));
    const auto files = reportFiles();
    const fs::path lab = m_own.parent_path();
    const fs::path movedLab = m_root / u8"zkušebna 2";
    const fs::path moved = movedLab / u8"hřídel.DXS";
    fs::rename(lab, movedLab);
    fs::create_directories(lab);

    // Another project moved to the old path: the report is another's to it.
    fs::rename(m_other, m_own);
    {
        CDurenoxDoc doc;
        open(doc, m_own);
        EXPECT_FALSE(doc.reportExists);
        m_prompt.m_shown.clear();
        doc.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033}));
        EXPECT_EQ(reportFiles(), files);
    }
    fs::rename(m_own, m_other);

    // A new project saved as the maker's old path, without entries and with one: asked, and by
    // Enter the report stays as it was.
    for (const bool withEntry : {false, true})
    {
        SCOPED_TRACE(withEntry ? "the new project with an entry" : "the new project without entries");
        CDurenoxDoc doc;
        open(doc, {});
        doc.SetTitle(L"kolo");
        if (withEntry)
            doc.OnAddReportEntry(ResultViewKind::CurveResult);
        m_prompt.m_shown.clear();
        ASSERT_TRUE(doc.OnSaveDocument(m_own).ok);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{withEntry ? 30024u : 30025u});
        EXPECT_EQ(reportFiles(), files);
        fs::remove(m_own);
        fs::remove_all(m_reports / u8"kolo");
    }
    // The record excludes the other project's file, which is deleted; the maker moved to its
    // path finds the report its own there, and so does its owner check.
    writeText(OwnerRecordPath(folder()), ownerOf(moved) + notLine(m_other) + "\n");
    fs::remove(m_other);
    fs::rename(moved, m_other);
    CDurenoxDoc there;
    open(there, m_other);
    EXPECT_TRUE(there.reportExists);
    EXPECT_EQ(there.Report().Owner(m_other), ReportOwner::Own);
    m_prompt.m_shown.clear();
    there.OnAddReportEntry(ResultViewKind::CurveResult);
    // Its own (its entries are not known here: this suite keeps none).
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{30041});
    fs::remove_all(movedLab);
}

// A project file replaced at Save As is gone only where the save took its one name: the maker
// linked under another name lives on, so its report is another project's to the file saved
// there, which goes only after the question (30024 with a report to carry, 30025 without), and
// the answer No keeps it byte for byte, still its maker's. Replaced while it had no other name,
// the maker's report is the replaced file's and goes without a question.
TEST_F(ReportOwnership, AReplacedMakerThatLivesOnUnderAnotherNameKeepsItsReport)
{
    const fs::path linked = m_root / u8"zkušebna kopie" / u8"hřídel.DXS";
    const fs::path tyc = m_root / u8"dílna" / u8"tyč.DXS";
    const struct
    {
        const char*   what;
        bool          withReport;  ///< the project saved over the maker has a report to carry
        bool          link;        ///< the maker is linked under another name
        std::uint32_t question;    ///< 0: none
    } cases[] = {
        {"linked, a report to carry", true, true, 30024},
        {"linked, none to carry", false, true, 30025},
        {"its one name, a report to carry", true, false, 0},
        {"its one name, none to carry", false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_reports);
        fs::remove_all(linked.parent_path());
        fs::remove(tyc);
        {
            CDurenoxDoc maker;
            saveWithReport(maker, m_own);
        }
        ASSERT_EQ(record(), ownerOf(m_own));
        const auto files = reportFiles();
        const std::string made = record();
        if (c.link)
        {
            fs::create_directories(linked.parent_path());
            fs::create_hard_link(m_own, linked);
        }

        CDurenoxDoc other;
        other.SetPrompt(&m_prompt);
        other.SetReportsFolder(m_reports);
        if (c.withReport)
            saveWithReport(other, tyc);
        m_prompt.m_shown.clear();
        m_prompt.m_answers = {PromptAnswer::No};
        ASSERT_TRUE(other.OnSaveDocument(m_own).ok);
        m_prompt.m_answers.clear();
        if (!c.question)
        {
            EXPECT_TRUE(m_prompt.ShownIds().empty());
            // The replaced maker's report goes: this project's is put there, or none is.
            EXPECT_NE(reportFiles(), files);
            if (c.withReport)
                EXPECT_EQ(record(), ownerOf(m_own));
            else
                EXPECT_FALSE(fs::exists(folder()));
            continue;
        }
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{c.question});
        EXPECT_EQ(reportFiles(), files);
        EXPECT_EQ(record(), made + notLine(m_own));
        // The maker, under the name it lives on, finds the report its own.
        CDurenoxDoc maker;
        open(maker, linked);
        EXPECT_TRUE(maker.reportExists);
        EXPECT_EQ(maker.Report().Owner(linked), ReportOwner::Own);
    }
}

// The record's reader takes at most 16 KiB: the writer never writes more. Lines of excluded
// files that are gone make room; where none are, the report stays as it was and the user is told
// (30042), also when he gave the report over.
TEST_F(ReportOwnership, TheOwnerRecordNeverGrowsPastWhatItsReaderTakes)
{
    const fs::path kolo = m_root / u8"zkušebna" / u8"kolo.DXS";
    for (const bool gone : {true, false})
    {
        SCOPED_TRACE(gone ? "excluded files gone" : "excluded files there");
        fs::remove_all(m_reports);
        fs::remove(m_own);
        // The other project's report, whose record excludes files up to 16,375 bytes.
        std::string text = recordOf(m_other);
        for (int i = 0; text.size() < 16375 - 200; ++i)
        {
            const fs::path excluded = m_root / "jinde" / ("projekt " + std::to_string(i)) / u8"hřídel.DXS";
            if (!gone)
                writeText(excluded, "project");
            text += "\nnot " + recordOf(excluded);
        }
        const fs::path last =
            m_root / "jinde" / std::string(16375 - 7 - text.size() - recordOf(m_root / "jinde").size(), 'x');
        if (!gone)
            writeText(last, "project");
        text += "\nnot " + recordOf(last);
        ASSERT_EQ(text.size() + 1, 16375u);
        writeReport(text);
        const auto files = filesUnder(folder());
        // Saved under its name, kolo keeps it (Enter): the record is to exclude the new file.
        {
            CDurenoxDoc doc;
            saveWithReport(doc, kolo);
            m_prompt.m_shown.clear();
            ASSERT_TRUE(doc.OnSaveDocument(m_own).ok);
            const std::vector<std::uint32_t> told =
                gone ? std::vector<std::uint32_t>{30024} : std::vector<std::uint32_t>{30024, 30042};
            EXPECT_EQ(m_prompt.ShownIds(), told);
        }
        EXPECT_LE(fs::file_size(OwnerRecordPath(folder())), 16384u);
        CDurenoxDoc maker;
        open(maker, m_other);
        EXPECT_TRUE(maker.reportExists) << "its maker finds it its own";
        if (gone)
        {
            EXPECT_EQ(record(), recordOf(m_other) + notLine(m_own));
            continue;
        }
        EXPECT_TRUE(filesUnder(folder()) == files) << "the report stays as it was";
        // Given over by yes: nothing goes, the other project's files included.
        CDurenoxDoc doc;
        open(doc, m_own);
        m_prompt.m_shown.clear();
        m_prompt.m_answers = {PromptAnswer::Yes};
        doc.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30042}));
        EXPECT_TRUE(filesUnder(folder()) == files) << "the report stays as it was";
        EXPECT_FALSE(doc.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    }
}

// The owner record is anybody's file: each line that excludes a project file is read as far as
// it goes, and whatever it holds the program neither fails nor takes it for another file.
TEST_F(ReportOwnership, DamagedLinesOfTheRecordAreReadAsFarAsTheyGo)
{
    const std::optional<SFileIdentity> own = FileIdentity(m_own);
    ASSERT_TRUE(own);
    const std::string identity = "[" + std::to_string(own->device) + ":" + std::to_string(own->inode) + "] ";
    struct
    {
        std::string line;      ///< after "not "
        bool        excludes;  ///< zkušebna/hřídel.DXS finds the report another's
    } cases[] = {
        {recordOf(m_own), true},  // as records were written before identities
        {identity + recordOf(m_root / u8"jinde" / u8"hřídel.DXS"), true},
        {"[x:y] " + recordOf(m_own), true},
        {"[99999999999999999999999:1] " + recordOf(m_own), true},
        {"[1:2:3] " + recordOf(m_own), true},
        {"[1:2]" + recordOf(m_own), false},
        {"[", false},
        {"[1:2", false},
        {"[] ", false},
        {"", false},
        {"zkušebna/hřídel.DXS", false},  // no absolute path
        {std::string("[1:2] ") + '\0' + recordOf(m_own), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        fs::remove_all(m_reports);
        writeReport("\nnot " + c.line);
        CDurenoxDoc doc;
        open(doc, m_own);
        EXPECT_EQ(doc.Report().Owner(m_own), c.excludes ? ReportOwner::Other : ReportOwner::Own);
        // Another project taking it keeps the word.
        CDurenoxDoc other;
        open(other, m_other);
        m_prompt.m_shown.clear();
        other.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_TRUE(m_prompt.ShownIds().empty());
        EXPECT_EQ(doc.Report().Owner(m_own), ReportOwner::Other);
        EXPECT_TRUE(record().starts_with(ownerOf(m_other) + "\nnot ")) << record();
    }
}

TEST_F(ReportOwnership, AMovedProjectKeepsItsReportAndItsCommandsWork)
{
    // The report was recorded for the project in a folder since renamed: the file named is gone.
    writeReport(recordOf(m_root / u8"stará zkušebna" / u8"hřídel.DXS"));
    const auto before = filesUnder(folder());
    CDurenoxDoc doc;
    open(doc, m_own);
    EXPECT_TRUE(doc.reportExists);
    EXPECT_TRUE(doc.OnUpdateShowReport());
    m_prompt.m_shown.clear();
    doc.OnAddReportEntry(ResultViewKind::CurveResult);
    doc.OnShowReport();
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    // Added to, not replaced: the pictures of its earlier entries stay, and the record names
    // the project where it is now.
    EXPECT_EQ(readText(folder() / u8"hřídel_files" / "Hardness.png"), "other picture");
    EXPECT_EQ(readText(folder() / u8"hřídel.html"), "this project's page");
    EXPECT_EQ(record(), ownerOf(m_own));

    // A project never saved finds such a report another's, as one without a record; a report
    // whose recorded project is still there stays protected (the table of commands above).
    CDurenoxDoc unsaved;
    open(unsaved, {});
    EXPECT_FALSE(unsaved.reportExists);
}

TEST_F(ReportOwnership, AnOwnerRecordThatCannotBeReadProtectsTheReport)
{
    // Each record names this project's file, so that read as a record it would make the
    // report this project's.
    const std::string own = recordOf(m_own);
    struct
    {
        const char*                                  name;
        std::function<void(const fs::path& aRecord)> make;
        bool                                         asRoot;  ///< also holds for the superuser
        bool                                         fifo = false;  ///< a FIFO, under the watchdog
    } cases[] = {
        {"a FIFO", [](const fs::path&) {}, true, true},
        {"too long", [own](const fs::path& aRecord) { writeText(aRecord, own + std::string(1 << 20, '\n')); }, true},
        {"a folder", [](const fs::path& aRecord) { fs::create_directories(aRecord / "x"); }, true},
        {"a link",
         [this, own](const fs::path& aRecord) {
             writeText(m_root / "record", own + "\n");
             fs::create_symlink(m_root / "record", aRecord);
         },
         true},
        {"another user's",
         [own](const fs::path& aRecord) {
             writeText(aRecord, own + "\n");
             fs::permissions(aRecord, fs::perms::owner_write);
         },
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.asRoot && ::geteuid() == 0)
            continue;  // the superuser reads every file
        fs::remove_all(m_reports);
        writeReport(std::string());
        CDurenoxDoc doc;
        open(doc, m_own);
        // Put in place once the project is open, so that only what follows meets it.
        fs::remove(OwnerRecordPath(folder()));
        c.make(OwnerRecordPath(folder()));
        std::unique_ptr<CFifoGuard> fifo;
        if (c.fifo)
        {
            fifo = std::make_unique<CFifoGuard>(OwnerRecordPath(folder()), std::chrono::seconds(2));
            ASSERT_TRUE(fifo->Made());
        }
        // The report's files, the record aside (a long one would make a long message).
        const auto before = reportFiles();
        EXPECT_EQ(doc.Report().Owner(m_own), ReportOwner::Other);
        m_prompt.m_shown.clear();
        doc.OnAddReportEntry(ResultViewKind::CurveResult);
        EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033}));
        EXPECT_EQ(reportFiles(), before);
        if (fifo)
        {
            fifo->Stop();
            EXPECT_FALSE(fifo->Waited()) << "the record was waited on";
        }
    }
}

TEST_F(ReportOwnership, AReportHalfDeletedKeepsItsRecord)
{
    writeReport(recordOf(m_other));
    // A folder of the user's among the pictures stays, and with it the report and its record.
    writeText(folder() / u8"hřídel_files" / "moje" / "poznámka.txt", "mine");
    EXPECT_FALSE(RemoveReportFiles(folder(), L"hřídel"));
    EXPECT_FALSE(fs::exists(folder() / u8"hřídel.html"));
    EXPECT_EQ(record(), recordOf(m_other));
    CDurenoxDoc doc;
    open(doc, m_own);
    EXPECT_EQ(doc.Report().Owner(m_own), ReportOwner::Other);
}

TEST_F(ReportOwnership, TheReportOfAProjectNeverSavedStaysUntilItsMoveIsWhole)
{
    CDurenoxDoc doc;
    open(doc, {});
    doc.OnAddReportEntry(ResultViewKind::CurveResult);
    doc.OnShowReport();
    const auto made = filesUnder(folder());
    ASSERT_EQ(made.size(), 3u);  // the picture, the page and the record
    // Under the new name a report of another project, its page's place taken by a folder of
    // the user's: the page cannot be moved there.
    writeReport(std::string(), "kolo");
    fs::remove(folder("kolo") / "kolo.html");
    writeText(folder("kolo") / "kolo.html" / "moje.txt", "mine");
    const fs::path file = m_root / u8"jinde" / "kolo.DXS";
    fs::create_directories(file.parent_path());
    m_prompt.m_shown.clear();
    m_prompt.m_answers = {PromptAnswer::Yes};
    ASSERT_TRUE(doc.OnSaveDocument(file).ok);
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30024, 30039}));
    EXPECT_EQ(filesUnder(folder()), made) << "the report stays where it was, whole";
    EXPECT_FALSE(fs::exists(folder("kolo") / "kolo_files" / "MechSingleCurve.png")) << "nothing half moved";
    // It stays this project's, and the commands write it there.
    EXPECT_EQ(doc.ReportProjectName(), CString(L"hřídel"));
    EXPECT_TRUE(doc.HasOwnReportPage());
    doc.OnAddReportEntry(ResultViewKind::CurveResult);
    doc.OnShowReport();
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{30024, 30039}));
}

TEST(ReportFolder, NamesAndFilesOfAReport)
{
    EXPECT_EQ(ReportName(u8("/a/hřídel.v2.DXS")), CString(L"hřídel.v2"));
    for (const wchar_t* name : {L"", L".", L".."})
        EXPECT_FALSE(IsReportFolderName(name));
    EXPECT_TRUE(IsReportFolderName(L"..."));

    const fs::path root = fs::temp_directory_path() / ("kalorix-reportfolder-" + std::to_string(::getpid()));
    fs::remove_all(root);
    CProjectReportFolder report;
    report.SetReportsFolder(root);
    report.Start(L"x");
    EXPECT_EQ(report.Page(), root / "x" / "x.html");
    EXPECT_EQ(report.Owner({}), ReportOwner::None);
    // An owner record alone is no report.
    writeText(root / "jinde" / "x.DXS", "project");
    writeText(OwnerRecordPath(root / "x"), (root / "jinde" / "x.DXS").string() + "\n");
    EXPECT_FALSE(HasReportFiles(root / "x", L"x"));
    EXPECT_EQ(report.Owner(root / "x.DXS"), ReportOwner::None);
    writeText(root / "x" / "x_files" / "a.png", "png");
    EXPECT_EQ(report.Owner(root / "x.DXS"), ReportOwner::Other);
    EXPECT_EQ(report.Owner(root / "jinde" / ".." / "jinde" / "x.DXS"), ReportOwner::Own);
    // Deleting it takes the record too, and the folder with it.
    EXPECT_TRUE(report.Remove());
    EXPECT_FALSE(fs::exists(root / "x"));
    report.Start(L"");
    EXPECT_TRUE(report.Folder().empty());
    EXPECT_TRUE(report.Remove());
    EXPECT_TRUE(fs::exists(root));
    fs::remove_all(root);
}
} // namespace
