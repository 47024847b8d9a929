// The import dialog's rules and the import command of the heat-treated-body page, over
// forming-program and FLUX runs written into a temporary folder.
#include "apptestsupport.h"

#include "app/core/dlgimport.h"
#include "femfiles/femwriters.h"
#include "femfiles/recordfile.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"

using namespace FileLib;

namespace
{
std::vector<std::string> asUtf8(const std::vector<CString>& aTexts)
{
    std::vector<std::string> out;
    for (const CString& t : aTexts)
        out.push_back(t.ToUtf8());
    return out;
}
} // namespace

class ImportDialog : public TempFolder
{
protected:
    CScriptedPrompt m_prompt;
    CPromptScope    m_scope{m_prompt};
};

TEST_F(ImportDialog, ListsOnlyBinaryFormingRunsWithSeveralSteps)
{
    WriteFormingRunFixture(m_root, "PROFILE000");
    WriteFormingRunFixture(m_root, "BLOCK001");
    SFormingFixture text;
    text.textNodeFile = true;
    WriteFormingRunFixture(m_root, "TEXTRUN01", text);
    SFormingFixture single;
    single.steps = 1;
    WriteFormingRunFixture(m_root, "SINGLE001", single);
    SFormingFixture otherAnalysis;
    otherAnalysis.analysisType = 3;
    WriteFormingRunFixture(m_root, "ELASTIC01", otherAnalysis);
    WriteFormingRunFixture(m_root, "ABC");
    std::filesystem::rename(m_root / "BLOCK001.ANO", m_root / "BLOCK001.ano");

    CDlgImport dialog;
    dialog.Initialise(m_root, {});
    EXPECT_EQ(dialog.GetRunNames(), (std::vector<std::string>{"BLOCK001", "PROFILE000"}));
    EXPECT_EQ(asUtf8(dialog.GetRunTexts()), (std::vector<std::string>{"BLOCK", "PROFILE"}));
    EXPECT_EQ(dialog.GetSelectedRun(), 0);
    EXPECT_EQ(dialog.FolderLabelId(), 3419u);
    EXPECT_FALSE(dialog.ShowsResFolder());
    EXPECT_EQ(dialog.GetCurrentFolder(), m_root / "");

    // The description shows one step less than the steps stored.
    dialog.SelectRun(1);
    EXPECT_EQ(asUtf8(dialog.GetDescription()),
              (std::vector<std::string>{"Počet prvků: 2", "Počet uzlů: 6", "Počet časových kroků: 2"}));
    EXPECT_TRUE(dialog.IsOkEnabled());

    // Imported from PROFILE000.ANO although listed as PROFILE.
    ASSERT_EQ(dialog.ImportSelectedRun(), 1);
    const C2DFEMProject25& record = dialog.GetRecord();
    EXPECT_EQ(record.nodes.GetSize(), 6);
    EXPECT_EQ(record.elements.GetSize(), 2);
    EXPECT_EQ(record.nodes[5]->historyCount(), 3);
    EXPECT_EQ(record.timeSteps.GetSize(), 3);
    EXPECT_EQ(record.monitoringPoints.GetSize(), 2);
    EXPECT_EQ(record.source, 4);
    EXPECT_EQ(record.bodyKind, -2);
    EXPECT_EQ(record.name, CString(L"PROFIL"));
    EXPECT_TRUE(m_prompt.ShownIds().empty());

    // A folder of text node files only lists nothing; OK stays off.
    std::filesystem::create_directories(m_root / "text");
    WriteFormingRunFixture(m_root / "text", "TEXTRUN01", text);
    dialog.SelectFolder(m_root / "text");
    EXPECT_TRUE(dialog.GetRunNames().empty());
    EXPECT_TRUE(dialog.GetDescription().empty());
    EXPECT_FALSE(dialog.IsOkEnabled());
    EXPECT_EQ(dialog.ImportSelectedRun(), 0);
}

TEST_F(ImportDialog, PlainTextTest)
{
    struct Case
    {
        std::string bytes;
        bool        text;
    };
    for (const Case& c : std::vector<Case>{{"NODES 6\r\n1 +0.5,-2.0e3 #x\n", true},
                                           {"", true},
                                           {"a\tb", false},
                                           {std::string("ab\0", 3), false},
                                           {"pět", false},
                                           {"x_y", false}})
    {
        touch("f.ANO", c.bytes);
        EXPECT_EQ(CDlgImport::IsPlainTextFile(m_root / "f.ANO"), c.text) << c.bytes;
    }
    EXPECT_FALSE(CDlgImport::IsPlainTextFile(m_root / "missing.ANO"));
}

TEST_F(ImportDialog, FluxRunWithItsStepFolder)
{
    WriteFluxRunFixture(m_root, m_root / "FLOW.F2D.RES", "FLOW", 3);
    WriteFluxRunFixture(m_root, m_root / "elsewhere", "PLAIN", 2);

    CDlgImport dialog;
    dialog.SetFileType(CDlgImport::kFlux);
    dialog.Initialise(m_root, {});
    EXPECT_TRUE(dialog.ShowsResFolder());
    EXPECT_EQ(dialog.FolderLabelId(), 3420u);
    ASSERT_EQ(dialog.GetRunNames(), (std::vector<std::string>{"FLOW", "PLAIN"}));
    EXPECT_EQ(dialog.GetResFolder(), m_root / "FLOW.F2D.RES" / "");
    EXPECT_EQ(asUtf8(dialog.GetDescription())[2], "Počet časových kroků: 3");

    // Without a ".F2D.RES" folder the current folder holds the step files: none there.
    dialog.SelectRun(1);
    EXPECT_EQ(dialog.GetResFolder(), m_root / "");
    EXPECT_FALSE(dialog.IsOkEnabled());
    // "..." picks the folder that holds them.
    m_prompt.m_files.push_back(m_root / "elsewhere");
    ASSERT_TRUE(dialog.ChooseResFolder());
    EXPECT_EQ(dialog.GetResFolder(), m_root / "elsewhere" / "");
    dialog.SelectRun(1);  // selecting again goes back to the default folder
    EXPECT_EQ(dialog.GetResFolder(), m_root / "");

    dialog.SelectRun(0);
    ASSERT_EQ(dialog.ImportSelectedRun(), 1);
    const C2DFEMProject25& record = dialog.GetRecord();
    EXPECT_EQ(record.source, 3);
    EXPECT_EQ(record.nodes.GetSize(), 6);
    EXPECT_EQ(record.elements[0]->nodes[1], 4);
    EXPECT_NEAR(record.nodes[0]->temperatures[0], 900.2, 1e-9);
    EXPECT_NEAR(record.maxTemperature, 900.2, 1e-9);

    // A step file without "Time, time step": nothing imported, no message.
    touch("FLOW.F2D.RES/FLOW.RES_2", "1 2 3\n");
    EXPECT_EQ(dialog.ImportSelectedRun(), 0);
    EXPECT_EQ(dialog.GetRecord().nodes.GetSize(), 0);
    EXPECT_TRUE(m_prompt.ShownIds().empty());
}

TEST_F(ImportDialog, FailedFormingImportLeavesNothing)
{
    WriteFormingRunFixture(m_root, "BROKEN01");
    CDlgImport dialog;
    dialog.Initialise(m_root, {});
    ASSERT_EQ(dialog.GetRunNames().size(), 1u);
    WriteFileReplacing(m_root / "BROKEN01.RTE", std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4});
    EXPECT_EQ(dialog.ImportSelectedRun(), 0);
    EXPECT_EQ(dialog.GetRecord().nodes.GetSize(), 0);
    EXPECT_EQ(dialog.GetRecord().elements.GetSize(), 0);
    EXPECT_EQ(m_prompt.ShownIds(), std::vector<std::uint32_t>{3394});

    // Without an assembly file the run is plane.
    WriteFormingRunFixture(m_root, "BROKEN01", SFormingFixture{3, false, true, true, false, 0, 2});
    std::filesystem::remove(m_root / "BROKEN01.INP");
    ASSERT_EQ(dialog.ImportSelectedRun(), 1);
    EXPECT_EQ(dialog.GetRecord().bodyKind, -1);
}

TEST_F(ImportDialog, CommandAppendsTheRecordAndRemembersTheFolder)
{
    std::filesystem::create_directories(m_root / "runs");
    WriteFormingRunFixture(m_root / "runs", "PROFILE000");
    CDurenoxDoc  doc;
    CAppSettings settings;
    CMemoryStore store;
    settings.m_workspace = at("ws/");
    settings.m_reportsFolder = at("ws/Reports/");
    settings.m_importsFolder = at("runs");
    doc.metalurg.SetDiagramEdited(1);
    const int before = doc.projects.GetSize();
    int       fileType = CDlgImport::kForming;

    // Cancel adds nothing.
    EXPECT_EQ(RunImportCommand(doc, settings, store, fileType, [](CDlgImport&) { return false; }), 0);
    EXPECT_EQ(doc.projects.GetSize(), before);

    // The record takes the steel block as it is at the import, not as it is later.
    EXPECT_EQ(RunImportCommand(doc, settings, store, fileType,
                               [&](CDlgImport& aDialog) {
                                   const bool ok = aDialog.OnOk();
                                   doc.metalurg.SetDiagramEdited(0);
                                   return ok;
                               }),
              1);
    ASSERT_EQ(doc.projects.GetSize(), before + 1);
    const C2DFEMProject25& added = *doc.projects[before];
    EXPECT_EQ(added.nodes.GetSize(), 6);
    EXPECT_EQ(added.metalurg.IsDiagramEdited(), 1);
    EXPECT_NE(added.timeStamp, 0);
    EXPECT_EQ(store.text(L"Imports").ToUtf8(), (m_root / "runs" / "").string());
    EXPECT_EQ(fileType, CDlgImport::kForming);

    // Saved and reopened, the project keeps the imported record.
    ASSERT_TRUE(doc.OnSaveDocument(m_root / "p.DXS").ok);
    CDurenoxDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(m_root / "p.DXS").ok);
    ASSERT_EQ(reopened.projects.GetSize(), before + 1);
    const C2DFEMProject25& kept = *reopened.projects[before];
    EXPECT_EQ(kept.source, 4);
    EXPECT_EQ(kept.nodes.GetSize(), 6);
    EXPECT_EQ(kept.nodes[2]->temperatures, added.nodes[2]->temperatures);
    EXPECT_EQ(kept.timeSteps.GetSize(), 3);
    EXPECT_EQ(kept.monitoringPoints.GetSize(), 2);
}
