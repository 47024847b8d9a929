// The project document: the contents of a new project, the modified flag, opening and saving
// files (a failed open or save changes nothing), and the report carried along when a project
// is saved under a new name.
#include "nullprojectreport.h"
#include "projectfixture.h"

#include "platform/prompt.h"

#include "platform/file.h"
#include "platform/stringtable.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
/// A folder of its own for one test, removed afterwards.
class TempFolder
{
public:
    TempFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = fs::temp_directory_path() / (std::string("kalorix_doc_") + info->name());
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void writeText(const fs::path& aPath, const std::string& aText)
{
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary) << aText;
}

std::string readText(const fs::path& aPath)
{
    const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
    return std::string(bytes.begin(), bytes.end());
}

/// Records the calls that name the report; carrying writes "carried <old page>" as the page.
class RecordingReport : public CNullProjectReport
{
public:
    explicit RecordingReport(std::vector<std::string>& aCalls) : m_calls(aCalls) {}
    void SetFilesFolderName(const CString& aName) override { m_calls.push_back("files " + aName.ToUtf8()); }
    void SetProjectName(const CString& aName) override
    {
        m_calls.push_back("project " + aName.ToUtf8());
        m_project = aName.ToUtf8();
    }
    void SetReportFolder(const std::filesystem::path& aFolder) override { folder = aFolder; }
    void CarryPage(const std::filesystem::path& aOldPage, const CString& aOldName) override
    {
        m_calls.push_back("carry " + aOldPage.filename().string() + " of " + aOldName.ToUtf8());
        writeText(folder / (m_project + ".html"), "carried " + aOldPage.filename().string());
    }

    fs::path folder;  ///< the report folder last set

private:
    std::vector<std::string>& m_calls;
    std::string               m_project;
};

/// The files under aFolder with their contents, by their path relative to it.
std::map<std::string, std::string> filesUnder(const fs::path& aFolder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(aFolder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), aFolder).string()] = readText(entry.path());
    return files;
}
} // namespace

TEST(Document, NewProject)
{
    CDurenoxDoc doc;
    ASSERT_EQ(doc.steels.GetSize(), 6);
    const int    groups[] = {21, 17, 31, 61, 41, 51};
    const double carbon[] = {0.05, 0.06, 0.6, 0.001, 0.05, 1.0};
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const CChem25& steel = *doc.steels[i];
        EXPECT_EQ(steel.steelGroup, groups[i]);
        EXPECT_EQ(steel.C, carbon[i]);
        EXPECT_EQ(steel.grainSize, 30.0);
        EXPECT_EQ(steel.residualStrain, -1.0);
        EXPECT_EQ(steel.austenitizingTemperature, 1000.0);
        EXPECT_EQ(steel.austenitizingTime, 180.0);
        EXPECT_EQ(doc.editedMetalurgs[i]->GetContext()->MetalurgType, groups[i]);
        EXPECT_EQ(doc.computedMetalurgs[i]->GetContext()->MetalurgType, groups[i]);
        EXPECT_EQ(doc.editedMetalurgs[i]->IsDiagramEdited(), 0);
        EXPECT_EQ(doc.corrections[i]->enabled, 0);
        EXPECT_EQ(doc.corrections[i]->reHighCeq, 1.0);
    }
    EXPECT_EQ(doc.steels[0]->Nb, 0.05);
    EXPECT_EQ(doc.steels[3]->Al, 0.005);
    EXPECT_EQ(doc.steels[3]->N, 0.001);
    EXPECT_EQ(doc.steels[4]->Cr, 12.0);
    EXPECT_EQ(doc.steels[5]->Cr, 10.0);
    EXPECT_EQ(doc.thermoMechanicalConditions.GetSize(), 6);
    EXPECT_EQ(doc.temperingCurves.GetSize(), 6);
    EXPECT_TRUE(doc.curves.IsEmpty());
    EXPECT_TRUE(doc.regimes.IsEmpty());
    EXPECT_EQ(doc.shapes.GetCount(), 0);
    EXPECT_TRUE(doc.projects.IsEmpty());
    EXPECT_EQ(doc.config.currentSteel, 0);
    EXPECT_EQ(doc.config.currentRegime, 0);
    EXPECT_EQ(doc.config.currentCoolingCurve, -1) << "no curve yet";
    EXPECT_EQ(doc.config.currentBody, -1) << "no 2D calculation yet";
    EXPECT_EQ(doc.projectFlag, 1);
    EXPECT_FALSE(doc.IsModified());

    // New on a document that held another project starts again from these contents.
    doc.CreateDefaultCurve();
    doc.steels.RemoveAt(0);
    doc.microstructure.startTemperature = 900.0;
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), CString(L"Nový"));
    EXPECT_EQ(doc.steels.GetSize(), 6);
    EXPECT_TRUE(doc.curves.IsEmpty());
    EXPECT_EQ(doc.microstructure.startTemperature, 0.0);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, ChangedProjectCountsAsModified)
{
    CDurenoxDoc doc;
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, DefaultBuildersAndEmptying)
{
    CDurenoxDoc doc;
    doc.CreateDefaultCurve();
    doc.CreateDefaultCurve();  // replaces, does not add
    ASSERT_EQ(doc.curves.GetSize(), 1);
    EXPECT_EQ(doc.curves[0]->name, CString(L"nová křivka"));
    EXPECT_EQ(doc.curves[0]->times[1], 3600.0);
    EXPECT_EQ(doc.curves[0]->temperatures[1], 20.0);
    EXPECT_EQ(doc.curves[0]->GetActivePointCount(), 2);
    doc.CreateDefaultRegime();
    ASSERT_EQ(doc.regimes.GetSize(), 1);
    EXPECT_EQ(doc.regimes[0]->name, CString(L"nový režim"));
    EXPECT_EQ(doc.regimes[0]->times[2], 18000.0);
    EXPECT_EQ(doc.regimes[0]->temperatures[2], 600.0);
    EXPECT_EQ(doc.regimes[0]->GetActivePointCount(), 4);

    doc.thermoMechanicalConditions[0]->useEdited = 1;
    doc.EnsureThermoMechanicalConditions();
    EXPECT_EQ(doc.thermoMechanicalConditions[0]->useEdited, 1) << "kept when there are some";

    doc.CreateDefaultShapes();
    doc.config.hardnessScale = CConfig::kHRC;
    doc.microstructure.initialGrainSize = 40.0;
    doc.DeleteContents();
    EXPECT_TRUE(doc.steels.IsEmpty());
    EXPECT_TRUE(doc.editedMetalurgs.IsEmpty());
    EXPECT_TRUE(doc.thermoMechanicalConditions.IsEmpty());
    EXPECT_TRUE(doc.regimes.IsEmpty());
    EXPECT_EQ(doc.shapes.GetCount(), 0);
    EXPECT_EQ(doc.config.hardnessScale, CConfig::kHRC);
    EXPECT_EQ(doc.microstructure.initialGrainSize, 40.0);
    doc.EnsureThermoMechanicalConditions();
    EXPECT_EQ(doc.thermoMechanicalConditions.GetSize(), 6);
}

TEST(Document, SymmetryDivisorAndOldSteelIndex)
{
    struct Case
    {
        int    type;
        double symmetric, nonSymmetric;
    };
    const Case cases[] = {{0, 4, 2}, {1, 2, 1}, {3, 2, 1}, {2, 32, 32}, {4, 32, 32},
                          {5, 2, 2}, {11, 2, 2}, {12, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetShapeSymmetryDivisor(c.type, 1), c.symmetric) << c.type;
        EXPECT_EQ(GetShapeSymmetryDivisor(c.type, 0), c.nonSymmetric) << c.type;
    }
    EXPECT_EQ(OldSteelGroupToIndex(17), 1);
    EXPECT_EQ(OldSteelGroupToIndex(21), 0);
    EXPECT_EQ(OldSteelGroupToIndex(31), 2);
    EXPECT_EQ(OldSteelGroupToIndex(61), 0);
}

TEST(Document, OpenAndSaveFiles)
{
    TempFolder      folder;
    CScriptedPrompt prompt;
    CDurenoxDoc     doc;
    doc.SetPrompt(&prompt);
    doc.CreateDefaultCurve();
    doc.SetModifiedFlag();
    const fs::path path = folder.path() / "projekt.DXS";
    const SProjectFileResult saved = doc.OnSaveDocument(path);
    ASSERT_TRUE(saved.ok) << saved.detail;
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), CString(L"projekt.DXS"));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no temporary file is left beside the project";

    CDurenoxDoc other;
    other.SetPrompt(&prompt);
    const SProjectFileResult opened = other.OnOpenDocument(path);
    ASSERT_TRUE(opened.ok) << opened.detail;
    EXPECT_FALSE(opened.damaged);
    EXPECT_EQ(other.curves.GetSize(), 1);
    EXPECT_EQ(other.GetTitle(), CString(L"projekt.DXS"));

    // A file that cannot be read leaves the document as it was; the message names the file
    // and carries the system's reason, or says that the file is no project.
    const fs::path older = folder.path() / "older.DXS";
    writeText(older, "Durenox 9.9\r\nrest");
    const std::pair<fs::path, CString> unreadable[] = {
        {folder.path() / "missing.DXS", CString(L"No such file or directory")},
        {folder.path(), CString(L"Is a directory")},
        {older, CStringEx(30020)},  // no project of any layout
    };
    for (const auto& [bad, reason] : unreadable)
    {
        const SProjectFileResult failed = other.OnOpenDocument(bad);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.messageId, 3394u);
        EXPECT_EQ(failed.reason, CString::FromUtf8(bad.string()) + L": " + reason) << bad;
        EXPECT_EQ(other.curves.GetSize(), 1);
        EXPECT_EQ(other.GetPathName(), path);
    }

    // A damaged file opens with what was read, reported and marked changed, but not as the
    // project's file: nothing is written to it unless it is named again.
    const std::string whole = readText(path);
    const fs::path    cut = folder.path() / "cut.DXS";
    writeText(cut, whole.substr(0, whole.size() / 2));
    const SProjectFileResult partial = other.OnOpenDocument(cut);
    EXPECT_TRUE(partial.ok);
    EXPECT_TRUE(partial.damaged);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3418});
    EXPECT_TRUE(other.IsModified());
    EXPECT_EQ(other.steels.GetSize(), 6);
    EXPECT_TRUE(other.GetPathName().empty());
    EXPECT_EQ(other.GetTitle(), CString(L"cut.DXS"));

    // A save that fails leaves the file that was there and the document as they were: a
    // folder that does not exist, and contents that would not read back (an empty list entry,
    // a body shape without the sides of its kind).
    doc.SetModifiedFlag();
    const SProjectFileResult noFolder = doc.OnSaveDocument(folder.path() / "none" / "projekt.DXS");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_EQ(noFolder.messageId, 61698u);
    EXPECT_EQ(noFolder.reason, CString(L"No such file or directory"));
    EXPECT_EQ(doc.GetPathName(), path);

    auto record = std::make_unique<C2DFEMProject25>();  // own calculation, shape never built
    doc.projects.Add(std::move(record));
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const SProjectFileResult failed = doc.OnSaveDocument(path);
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.messageId, 61698u);
        ASSERT_EQ(failed.messageArgs.size(), 1u);
        EXPECT_EQ(failed.messageArgs[0], CString::FromUtf8(path.string()));
        EXPECT_EQ(readText(path), whole);
        EXPECT_TRUE(doc.IsModified());
        doc.projects[0]->shape.BuildDefault(kShapeTube, 1);
        doc.curves.Add(std::unique_ptr<CCoolingCurve25>());
    }
    EXPECT_EQ(prompt.ShownIds().size(), 1u) << "the caller shows the save failure";
}

TEST(Document, ReadOnlyProjectIsNotSavedOver)
{
    TempFolder     folder;
    const fs::path path = folder.path() / "projekt.DXS";
    CDurenoxDoc    doc;
    ASSERT_TRUE(doc.OnSaveDocument(path).ok);
    const std::string whole = readText(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    doc.steels[0]->C = 0.3;
    doc.SetModifiedFlag();
    const SProjectFileResult refused = doc.OnSaveDocument(path);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messageId, 61698u);
    EXPECT_NE(refused.detail.find("Permission denied"), std::string::npos) << refused.detail;
    EXPECT_EQ(refused.reason, CString(L"Permission denied"));
    EXPECT_TRUE(readText(path) == whole) << "the read-only file was changed";
    EXPECT_TRUE(doc.IsModified());

    // Made writable again, the same save goes through and the file keeps its permissions.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(doc.OnSaveDocument(path).ok);
    EXPECT_FALSE(readText(path) == whole);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Document, SaveUnderNewNameCarriesTheReport)
{
    TempFolder folder;
    const fs::path reports = folder.path() / "Reports";
    const fs::path projects = folder.path() / "Projects";
    fs::create_directories(projects);

    // The old name has a dot of its own: both names are the file name without its extension.
    writeText(reports / "my.project" / "my.project.html", "page");
    writeText(reports / "my.project" / "my.project_files" / "a.png", "old a");
    writeText(reports / "my.project" / "my.project_files" / "b.png", "old b");
    const auto own = filesUnder(reports / "my.project");
    // The report of the project that had the new name, and a note of the user's beside it.
    auto writeOther = [&reports](const std::string& aName) {
        writeText(reports / aName / (aName + ".html"), "other page");
        writeText(reports / aName / (aName + ".pdf"), "other pdf");
        writeText(reports / aName / (aName + "_files") / "b.png", "other b");
        writeText(reports / aName / (aName + "_files") / "c.png", "other c");
        writeText(reports / aName / "poznámka.txt", "note");
    };
    writeOther("copy");
    writeOther("copy2");
    // Their projects' files, which the saves below replace.
    for (const char* replaced : {"copy.DXS", "copy2.DXS", "other.DXS"})
        writeText(projects / replaced, "replaced project");

    CDurenoxDoc source;
    ASSERT_TRUE(source.OnSaveDocument(projects / "my.project.DXS").ok);

    CDurenoxDoc doc;
    doc.SetReportsFolder(reports);
    ASSERT_TRUE(doc.OnOpenDocument(projects / "my.project.DXS").ok);
    EXPECT_TRUE(doc.reportExists);
    std::vector<std::string> calls;
    auto recording = std::make_unique<RecordingReport>(calls);
    RecordingReport& builder = *recording;
    doc.reportBuilder = std::move(recording);

    // The other project's report goes with it: the builder writes this project's page for
    // the new name beside this project's pictures; without a builder the page is copied as
    // it is. The user's note stays; this project's report is only read. The report records
    // the project file it now belongs to.
    ASSERT_TRUE(doc.OnSaveDocument(projects / "copy.DXS").ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"files copy_files", "project copy", "carry my.project.html of my.project"}));
    EXPECT_EQ(builder.folder, reports / "copy");
    // The record names the project file by its identity on the disk and its path, as it is now.
    auto ownerLine = [](const fs::path& aProject) {
        const std::optional<SFileIdentity> identity = FileIdentity(aProject);
        return "[" + std::to_string(identity ? identity->device : 0) + ":" + std::to_string(identity ? identity->inode : 0) +
               "] " + aProject.string() + "\n";
    };
    auto carried = [&] {
        return std::map<std::string, std::string>{{".kalorix-owner", ownerLine(projects / "copy.DXS")},
                                                  {"copy.html", "carried my.project.html"},
                                                  {"copy_files/a.png", "old a"},
                                                  {"copy_files/b.png", "old b"},
                                                  {"poznámka.txt", "note"}};
    };
    EXPECT_EQ(filesUnder(reports / "copy"), carried());
    EXPECT_EQ(filesUnder(reports / "my.project"), own);

    // The same name again copies nothing.
    calls.clear();
    ASSERT_TRUE(doc.OnSaveDocument(projects / "copy.DXS").ok);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(filesUnder(reports / "copy"), carried());

    CDurenoxDoc unbuilt;
    unbuilt.SetReportsFolder(reports);
    ASSERT_TRUE(unbuilt.OnOpenDocument(projects / "my.project.DXS").ok);
    ASSERT_TRUE(unbuilt.OnSaveDocument(projects / "copy2.DXS").ok);
    EXPECT_EQ(filesUnder(reports / "copy2"), (std::map<std::string, std::string>{{".kalorix-owner", ownerLine(projects / "copy2.DXS")},
                                                                                 {"copy2.html", "page"},
                                                                                 {"copy2_files/a.png", "old a"},
                                                                                 {"copy2_files/b.png", "old b"},
                                                                                 {"poznámka.txt", "note"}}));

    // A project never saved has no report to carry: no report folder is made for it, nor for a
    // saved project without a report.
    CDurenoxDoc fresh;
    fresh.SetReportsFolder(reports);
    EXPECT_TRUE(fresh.OnNewDocument());
    EXPECT_FALSE(fresh.reportExists);
    ASSERT_TRUE(fresh.OnSaveDocument(projects / "fresh.DXS").ok);
    ASSERT_TRUE(fresh.OnSaveDocument(projects / "fresh2.DXS").ok);
    EXPECT_FALSE(fs::exists(reports / "fresh"));
    EXPECT_FALSE(fs::exists(reports / "fresh2"));

    // Saved over a project that has a report, a project without one takes that report away:
    // it is not this project's. Names that are no folder of their own delete nothing.
    writeOther("other");
    ASSERT_TRUE(fresh.OnSaveDocument(projects / "other.DXS").ok);
    EXPECT_EQ(filesUnder(reports / "other"), (std::map<std::string, std::string>{{"poznámka.txt", "note"}}));
    writeText(reports / ".html", "not a report");
    writeText(projects / "..DXS", "replaced project");
    ASSERT_TRUE(fresh.OnSaveDocument(projects / "..DXS").ok);
    EXPECT_TRUE(fs::exists(reports / ".html"));
    EXPECT_EQ(filesUnder(reports / "my.project"), own);
}

TEST(Document, ANewProjectOwnsNoReportOnDisk)
{
    TempFolder folder;
    writeText(folder.path() / "Nový" / "Nový.html", "page");
    CDurenoxDoc doc;
    doc.SetReportsFolder(folder.path());
    EXPECT_TRUE(doc.OnNewDocument());
    // The page under its title is another project's: a saved "Nový.DXS", or an earlier new one.
    EXPECT_FALSE(doc.reportExists);
    EXPECT_FALSE(doc.OnUpdateShowReport());
    EXPECT_TRUE(doc.Report().HasPage());
    EXPECT_EQ(doc.Report().Page(), folder.path() / "Nový" / "Nový.html");
}
