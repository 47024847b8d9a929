// The batch test of projects: saved fixture projects calculated into the workbook "Results",
// read back by Debian's python3 with openpyxl as a spreadsheet program would read it.
#include "project/batchtest.h"
#include "project/document.h"
#include "project/projectwindows.h"
#include "tests/support/pythonfacts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const char* const kReader = R"(import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print("sheets=" + ",".join(book.sheetnames))
sheet = book["Results"]
print("rows=%d" % sheet.max_row)
for r, row in enumerate(sheet.iter_rows(values_only=True)):
    print("row%d=%s" % (r, "|".join("" if v is None else str(v) for v in row)))
)";

class Frames : public IProjectFrames
{
public:
    std::vector<SProjectViewInfo> Views() const override { return {}; }
    bool IsThermalBalanceFrame(int) const override { return false; }
    void DestroyFrame(int) override {}
    void SendClose(int) override {}
    void HideFrame(int) override {}
    void ActivateNext() override {}
    void ReleasePlot(int) override {}
    bool RootViewAccepts(int) override { return true; }
    bool SaveModified() override
    {
        ++asked;
        return answer;
    }
    int  asked = 0;
    bool answer = true;
};

class BatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("kalorix_batch_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_doc.SetPrompt(&m_prompt);
        // "a": a curve without tempering and a tempered one, the second current; "b": one
        // curve; "c": no current curve.
        saveProject("a.dxs", 2, 1);
        saveProject("b.dxs", 1, 0);
        saveProject("c.dxs", 1, -1);
    }
    void TearDown() override { fs::remove_all(m_root); }

    void saveProject(const char* aName, int aCurves, int aCurrent)
    {
        CDurenoxDoc doc;
        doc.SetPrompt(&m_prompt);
        doc.config.currentSteel = 2;
        doc.CreateDefaultCurve();
        for (int i = 1; i < aCurves; ++i)
        {
            auto curve = std::make_unique<CCoolingCurve25>(*doc.curves[0]);
            curve->name = L"popuštěná";
            curve->temperMode = CCoolingCurve20::kSimpleTempering;
            curve->temperTime = 2.0;
            curve->temperTemperature = 550.0;
            doc.curves.Add(std::move(curve));
        }
        doc.config.currentCoolingCurve = aCurrent;
        ASSERT_TRUE(doc.OnSaveDocument(m_root / aName).ok);
    }
    /// The batch over aNames, answering the question with aAll and saving the workbook under
    /// the name typed, aTyped.
    PythonFacts run(std::vector<std::string> aNames, bool aAll, const char* aTyped = "Results.xlsx")
    {
        std::vector<fs::path> files;
        for (const std::string& name : aNames)
            files.push_back(m_root / name);
        m_prompt.m_fileLists.push_back(files);
        m_prompt.m_answers.push_back(aAll ? PromptAnswer::Yes : PromptAnswer::No);
        m_prompt.m_files.push_back(m_root / aTyped);
        m_held = m_doc.OnBatchTest(m_frames);
        return ReadPythonFacts(kReader, m_root / "read.py", m_root / "Results.xlsx");
    }

    fs::path                m_root;
    std::optional<fs::path> m_held;  ///< the project the batch left in the document
    CScriptedPrompt         m_prompt;
    Frames          m_frames;
    CDurenoxDoc     m_doc;
};

TEST_F(BatchTest, AllCurvesOfTwoProjects)
{
    const PythonFacts facts = run({"a.dxs", "b.dxs"}, true);
    EXPECT_EQ(facts.at("sheets"), "Results");
    EXPECT_EQ(facts.at("rows"), "4");
    EXPECT_EQ(facts.at("row0"), "Project name|Curve name|Hv|Hb|Hrc|Hsh|Re|Rm|Ferrite|Bainite|Martensite|Pearlite|"
                                "Austenite|Hv after tempering|Hb after tempering|Hrc after tempering|"
                                "Hsh after tempering|Re after tempering|Rm after tempering");
    EXPECT_TRUE(facts.at("row1").starts_with("a|nová křivka|")) << facts.at("row1");
    EXPECT_TRUE(facts.at("row1").ends_with("|0|0|0|0|0|0")) << "no tempering: " << facts.at("row1");
    EXPECT_TRUE(facts.at("row2").starts_with("a|popuštěná|")) << facts.at("row2");
    EXPECT_FALSE(facts.at("row2").ends_with("|0|0|0|0|0|0")) << "tempered: " << facts.at("row2");
    EXPECT_TRUE(facts.at("row3").starts_with("b|nová křivka|")) << facts.at("row3");
    EXPECT_EQ(m_frames.asked, 1);
    EXPECT_EQ(m_doc.GetPathName(), m_root / "b.dxs");
    EXPECT_EQ(m_held, m_root / "b.dxs");
    EXPECT_TRUE(m_prompt.ShownIds() == (std::vector<std::uint32_t>{20109})) << m_prompt.ShownIds().size();
}

// The workbook is saved under the name typed with ".xlsx" added, and the question before a
// workbook is replaced names that file; Enter keeps it.
TEST_F(BatchTest, TheWorkbookTypedWithoutExtensionIsTheOneAskedAbout)
{
    EXPECT_EQ(run({"a.dxs"}, false, "Results").at("rows"), "2");
    EXPECT_FALSE(fs::exists(m_root / "Results"));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{20109});

    std::ofstream(m_root / "Results.xlsx", std::ios::binary) << "old";
    m_prompt.m_shown.clear();
    m_prompt.m_fileLists.push_back(std::vector<fs::path>{m_root / "a.dxs"});
    m_prompt.m_answers.push_back(PromptAnswer::No);
    m_prompt.m_files.push_back(m_root / "Results");
    m_doc.OnBatchTest(m_frames);
    ASSERT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{20109, ID_REPLACE_FILE}));
    EXPECT_EQ(m_prompt.m_shown[1].args.at(0).ToUtf8(), (m_root / "Results.xlsx").string());
    std::ifstream in(m_root / "Results.xlsx", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

TEST_F(BatchTest, CurrentCurvesOnlyAndAProjectWithoutOneIsSkippedAndNamed)
{
    // "d" is "b" cut off after its first half: it opens damaged.
    {
        std::ifstream in(m_root / "b.dxs", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(m_root / "d.dxs", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const PythonFacts facts = run({"a.dxs", "c.dxs", "b.dxs", "missing.dxs", "d.dxs"}, false);
    EXPECT_EQ(facts.at("rows"), "3");
    EXPECT_TRUE(facts.at("row1").starts_with("a|popuštěná|")) << facts.at("row1");
    EXPECT_TRUE(facts.at("row2").starts_with("b|nová křivka|")) << facts.at("row2");
    ASSERT_FALSE(m_prompt.m_shown.empty());
    EXPECT_EQ(m_prompt.m_shown.back().id, 20103u);
    EXPECT_EQ(m_prompt.m_shown.back().args.at(0), CString(L"c.dxs\nmissing.dxs\nd.dxs"));
    // The damaged project was read last: the document holds it, bound to no file.
    EXPECT_EQ(m_held, m_root / "d.dxs");
    EXPECT_TRUE(m_doc.GetPathName().empty());
}

// A tempering the runs refuse (a regime gone while another stays, a time out of the limits)
// is told as the run tells it; the row keeps the quench and, instead of the values after
// tempering, says why they are missing, never a hardness of 0.
TEST_F(BatchTest, ARefusedTemperingLeavesTheQuenchAndSaysWhy)
{
    {
        CDurenoxDoc doc;
        doc.config.currentSteel = 2;
        doc.CreateDefaultCurve();
        doc.CreateDefaultRegime();
        for (const auto& [mode, regime, hours] : {std::tuple{CCoolingCurve20::kRegimeTempering, 1, 2.0},
                                                  std::tuple{CCoolingCurve20::kSimpleTempering, 0, 2.0 / 60.0}})
        {
            auto curve = std::make_unique<CCoolingCurve25>(*doc.curves[0]);
            curve->temperMode = mode;
            curve->regimeIndex = regime;
            curve->temperTime = hours;
            doc.curves.Add(std::move(curve));
        }
        doc.config.currentCoolingCurve = 0;
        ASSERT_TRUE(doc.OnSaveDocument(m_root / "e.dxs").ok);
    }
    const PythonFacts facts = run({"e.dxs"}, true);
    EXPECT_EQ(m_prompt.ShownIds(), (std::vector<std::uint32_t>{20109, 3344, 3529}));
    ASSERT_EQ(facts.at("rows"), "4");
    // The same quench as the untempered curve's, whatever its tempering.
    const std::string untempered = facts.at("row1");
    ASSERT_TRUE(untempered.ends_with("|0|0|0|0|0|0")) << untempered;
    const std::string quench = untempered.substr(0, untempered.size() - std::string("|0|0|0|0|0|0").size());
    EXPECT_FALSE(quench.starts_with("e|nová křivka|0|")) << quench;
    EXPECT_EQ(facts.at("row2"), quench + "|Nezadaná popouštěcí křivka!|||||");
    EXPECT_EQ(facts.at("row3"), quench + "|Čas popouštění leží mimo povolený interval <3 minut - 120 hodin>!|||||");
}

TEST_F(BatchTest, ValuesAreRoundedHalfUpAndPhasesReordered)
{
    SBatchResult result{L"p", L"k", {345.5, 0, 0, 0, 0, 0}, {12.49, 1, 2, 3, 4}, {}, std::nullopt};
    WriteWorkbook(BatchWorkbook({result}), m_root / "Results.xlsx");
    const PythonFacts facts = ReadPythonFacts(kReader, m_root / "read.py", m_root / "Results.xlsx");
    // F, B, M, P, A from F, P, B, M, A.
    EXPECT_EQ(facts.at("row1"), "p|k|346|0|0|0|0|0|12|2|3|1|4|0|0|0|0|0|0");
}

TEST_F(BatchTest, AChangedProjectIsAskedFirstAndCancelChangesNothing)
{
    m_doc.SetTitle(L"rozdělaný");
    m_doc.SetModifiedFlag();
    m_frames.answer = false;
    m_prompt.m_fileLists.push_back(std::vector<fs::path>{m_root / "a.dxs"});
    m_prompt.m_answers.push_back(PromptAnswer::Yes);
    EXPECT_EQ(m_doc.OnBatchTest(m_frames), std::nullopt);
    EXPECT_EQ(m_frames.asked, 1);
    EXPECT_EQ(m_doc.GetTitle(), CString(L"rozdělaný"));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_prompt.m_fileRequests.size() == 1u) << "no workbook is asked for";
    EXPECT_FALSE(fs::exists(m_root / "Results.xlsx"));
}
} // namespace
