// Taking a steel over from another project file: the current layout, an older layout whose
// steels are CChem records, a file without the steel group, a damaged and a foreign file.
#include "legacyfixture.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "tests/support/fifoguard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
class SteelImport : public ::testing::Test
{
protected:
    SteelImport() : m_scope(m_prompt)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() / (std::string("kalorix_steelimport_") + info->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_doc.SetPrompt(&m_prompt);
    }
    ~SteelImport() override { fs::remove_all(m_folder); }

    /// A project saved by the program: its group-17 steel with C 0.42 and Cr 1.05, an edited
    /// diagram in use and its own corrections.
    fs::path savedProject(bool aWithGroup41 = true)
    {
        CDurenoxDoc other;
        other.SetPrompt(&m_prompt);
        const int i17 = 1;
        other.steels[i17]->C = 0.42;
        other.steels[i17]->Cr = 1.05;
        other.editedMetalurgs[i17]->SetUseEditedDiagram(1);
        other.editedMetalurgs[i17]->SetDiagramEdited(1);
        other.editedMetalurgs[i17]->GetContext()->M_S.T0 = 321.0;
        other.corrections[i17]->enabled = 1;
        other.corrections[i17]->hvMartensite = 0.9;
        if (!aWithGroup41)
        {
            const int i41 = 4;
            other.steels.RemoveAt(i41);
            other.computedMetalurgs.RemoveAt(i41);
            other.editedMetalurgs.RemoveAt(i41);
            other.corrections.RemoveAt(i41);
            other.temperingCurves.RemoveAt(i41);
            other.thermoMechanicalConditions.RemoveAt(i41);
        }
        const fs::path path = m_folder / "other.DXS";
        EXPECT_TRUE(other.OnSaveDocument(path).ok);
        return path;
    }

    fs::path writeBytes(const std::vector<std::uint8_t>& aBytes, const char* aName)
    {
        const fs::path path = m_folder / aName;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(aBytes.data()),
                                                    static_cast<std::streamsize>(aBytes.size()));
        return path;
    }

    CScriptedPrompt m_prompt;
    CPromptScope    m_scope;
    fs::path        m_folder;
    CDurenoxDoc     m_doc;
    CMetalurg       m_computed;
    CMetalurg       m_edited;
    CChem25         m_steel;
    CCorrections    m_corrections;
};
} // namespace

TEST_F(SteelImport, CurrentLayoutGivesTheSteelItsRecordsAndCorrections)
{
    const fs::path path = savedProject();
    ASSERT_TRUE(m_doc.ImportSteelFromProject(path, 17, m_computed, m_edited, m_steel, m_corrections));
    EXPECT_DOUBLE_EQ(m_steel.C, 0.42);
    EXPECT_DOUBLE_EQ(m_steel.Cr, 1.05);
    EXPECT_EQ(m_steel.steelGroup, 17);
    EXPECT_EQ(m_computed.GetContext()->MetalurgType, 17);
    EXPECT_EQ(m_edited.GetUseEditedDiagram(), 1);
    EXPECT_DOUBLE_EQ(m_edited.GetContext()->M_S.T0, 321.0);
    EXPECT_EQ(m_corrections.enabled, 1);
    EXPECT_DOUBLE_EQ(m_corrections.hvMartensite, 0.9);
    // The loader's own messages are not shown, and this document stays as it was.
    EXPECT_TRUE(m_prompt.ShownIds().empty());
    EXPECT_DOUBLE_EQ(m_doc.steels[1]->C, 0.06);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(SteelImport, OlderLayoutWithChemSteelsComesConverted)
{
    // "Durenox 2.5.1": CChem steels, group 21 with C 0.21 and group 17 with C 0.17; the
    // corrections are enabled with factors 0.9.
    const fs::path path = writeBytes(OlderProjectFixture(5), "old251.DXS");
    ASSERT_TRUE(m_doc.ImportSteelFromProject(path, 17, m_computed, m_edited, m_steel, m_corrections));
    EXPECT_DOUBLE_EQ(m_steel.C, 0.17);
    EXPECT_EQ(m_steel.steelGroup, 17);
    // Converted as opening converts it: no residual strain, the model's 180 min.
    EXPECT_DOUBLE_EQ(m_steel.residualStrain, -1.0);
    EXPECT_DOUBLE_EQ(m_steel.austenitizingTime, 180.0);
    EXPECT_EQ(m_corrections.enabled, 1);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(SteelImport, LayoutsWithoutCorrectionsLeaveTheCallersOnes)
{
    // "Durenox 2.0" stores no corrections.
    const fs::path path = writeBytes(OlderProjectFixture(0), "old20.DXS");
    m_corrections.hvFerrite = 1.25;
    ASSERT_TRUE(m_doc.ImportSteelFromProject(path, 21, m_computed, m_edited, m_steel, m_corrections));
    EXPECT_DOUBLE_EQ(m_steel.C, 0.21);
    EXPECT_DOUBLE_EQ(m_corrections.hvFerrite, 1.25);
}

TEST_F(SteelImport, FileWithoutTheGroupShows3395AndChangesNothing)
{
    const fs::path path = savedProject(false);
    m_steel.C = 0.33;
    EXPECT_FALSE(m_doc.ImportSteelFromProject(path, 41, m_computed, m_edited, m_steel, m_corrections));
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3395});
    EXPECT_DOUBLE_EQ(m_steel.C, 0.33);
    EXPECT_EQ(m_computed.GetContext()->MetalurgType, 0);
}

TEST_F(SteelImport, DamagedForeignAndMissingFilesShow3394)
{
    const std::vector<std::uint8_t> whole = ReadFileBytes(savedProject());
    const std::vector<std::uint8_t> half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const std::vector<std::uint8_t> start(whole.begin(), whole.begin() + 40);
    const std::string               text = "Just a text file, no project at all.\n";
    const fs::path cases[] = {
        writeBytes(half, "half.DXS"),
        writeBytes(start, "start.DXS"),
        writeBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "foreign.DXS"),
        m_folder / "missing.DXS",
    };
    for (const fs::path& path : cases)
    {
        SCOPED_TRACE(path.filename().string());
        m_prompt.m_shown.clear();
        m_steel.C = 0.33;
        EXPECT_FALSE(m_doc.ImportSteelFromProject(path, 17, m_computed, m_edited, m_steel, m_corrections));
        ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3394});
        EXPECT_EQ(m_prompt.m_shown[0].reason.Find(CString::FromUtf8(path.string() + ": ")), 0)
            << m_prompt.m_shown[0].reason.ToUtf8() << ": the file is not named";
        EXPECT_DOUBLE_EQ(m_steel.C, 0.33);
    }
}

// A FIFO or a folder picked as the other project is refused at once, and the message names it
// and says why.
TEST_F(SteelImport, AFifoOrAFolderPickedShows3394WithTheFileAndTheReason)
{
    CFifoGuard fifo(m_folder / "fifo.DXS", std::chrono::seconds(2));
    ASSERT_TRUE(fifo.Made());
    fs::create_directory(m_folder / "folder.DXS");
    const std::pair<fs::path, std::string> cases[] = {
        {m_folder / "fifo.DXS", "not a regular file"},
        {m_folder / "folder.DXS", "Is a directory"},
    };
    for (const auto& [path, reason] : cases)
    {
        SCOPED_TRACE(path.filename().string());
        m_prompt.m_shown.clear();
        EXPECT_FALSE(m_doc.ImportSteelFromProject(path, 17, m_computed, m_edited, m_steel, m_corrections));
        ASSERT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3394});
        EXPECT_EQ(m_prompt.m_shown[0].reason, CString::FromUtf8(path.string() + ": " + reason));
    }
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited());
}

// --- tempering curves ------------------------------------------------------------------------------

TEST_F(SteelImport, TemperingCurvesOfADurenox251FileComeAsWholeRecords)
{
    // Both steels carry curve sets whose four curves are in use, 2 h, without points.
    const fs::path path = writeBytes(OlderProjectFixture(kDurenox_2_5_1), "old251.DXS");
    CTemperingCurves curves;
    int              copied = -1;
    ASSERT_TRUE(m_doc.ImportTemperingCurvesFromProject(path, 17, curves, &copied));
    EXPECT_EQ(copied, 3);
    for (const STemperCurve& c : curves.phaseCurves)  // the fourth one too: the whole record
    {
        EXPECT_EQ(c.defined, 1);
        EXPECT_DOUBLE_EQ(c.temperTime, 2.0);
        EXPECT_TRUE(c.points.empty());
    }
    EXPECT_EQ(curves.useEditedCurves, 1);
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // A group the file does not hold.
    CTemperingCurves other;
    ASSERT_TRUE(m_doc.ImportTemperingCurvesFromProject(path, 41, other, &copied));
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3395});
    EXPECT_EQ(other.phaseCurves[0].points.size(), 2u);
}

TEST_F(SteelImport, TemperingCurvesOfACurrentFileOnlyTheCurvesInUse)
{
    CDurenoxDoc other;
    other.SetPrompt(&m_prompt);
    CTemperingCurves& set = *other.temperingCurves[1];  // group 17
    set.useEditedCurves = 1;
    set.phaseCurves[0].defined = 1;
    set.phaseCurves[0].hardnessScale = 2;
    set.phaseCurves[0].temperTime = 1.5;
    set.phaseCurves[0].points = {{200, 58, 1}, {400, 50, 0}, {600, 35, 1}};
    set.phaseCurves[1].points = {{300, 400, 1}};  // not in use
    set.phaseCurves[3].defined = 1;               // the fourth is never taken
    set.phaseCurves[3].temperTime = 7.0;
    const fs::path path = m_folder / "current.DXS";
    ASSERT_TRUE(other.OnSaveDocument(path).ok);

    CTemperingCurves curves;
    int              copied = 0;
    ASSERT_TRUE(m_doc.ImportTemperingCurvesFromProject(path, 17, curves, &copied));
    EXPECT_EQ(copied, 1);
    const STemperCurve& m = curves.phaseCurves[0];
    ASSERT_EQ(m.points.size(), 3u);
    EXPECT_DOUBLE_EQ(m.points[2].temperature, 600.0);
    EXPECT_EQ(m.points[1].active, 0);
    EXPECT_EQ(m.hardnessScale, 2);
    EXPECT_DOUBLE_EQ(m.temperTime, 1.5);
    EXPECT_EQ(curves.phaseCurves[1].points.size(), 2u);
    EXPECT_DOUBLE_EQ(curves.phaseCurves[3].temperTime, 1.0);
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // The same steel no longer using its curves, and a layout before "Durenox 2.5.1": nothing.
    set.useEditedCurves = 0;
    ASSERT_TRUE(other.OnSaveDocument(path).ok);
    const fs::path old25 = writeBytes(OlderProjectFixture(kDurenox_2_5_1 - 1), "old25.DXS");
    for (const fs::path& p : {path, old25})
    {
        SCOPED_TRACE(p.filename().string());
        m_prompt.m_shown.clear();
        CTemperingCurves none;
        ASSERT_TRUE(m_doc.ImportTemperingCurvesFromProject(p, 17, none, &copied));
        EXPECT_EQ(copied, 0);
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3543});
        EXPECT_EQ(none.phaseCurves[0].defined, 0);
    }

    // Damaged or missing: 3394, false.
    const std::vector<std::uint8_t> whole = ReadFileBytes(path);
    const fs::path half = writeBytes(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)), "half.DXS");
    for (const fs::path& p : {half, m_folder / "missing.DXS"})
    {
        m_prompt.m_shown.clear();
        CTemperingCurves kept;
        EXPECT_FALSE(m_doc.ImportTemperingCurvesFromProject(p, 17, kept));
        EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3394});
    }
}
