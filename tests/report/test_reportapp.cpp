// The technical report in the whole program: a project's curve result window and the hardening
// page's graph become report entries through the toolbar commands, the report page refers to
// every picture, the pictures have the windows' sizes, and a removed entry leaves the next
// report. With KALORIX_SCREENSHOTS set, one picture of each kind is kept as report-*.png.
#include "app/core/shellrules.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "report/builder/reportbuilder.h"
#include "reporttest.h"
#include "results/resultview.h"
#include "results/resultwindows.h"
#include "tests/app/programtest.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

wxSize pictureSize(const fs::path& aPath)
{
    wxImage image;
    return image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG) ? image.GetSize() : wxSize();
}

wxSize reportSize(const wxWindow& aWindow)
{
    const wxSize client = aWindow.GetClientSize();
    return {static_cast<int>(client.GetWidth() * 0.8), static_cast<int>(client.GetHeight() * 0.8)};
}

/// With KALORIX_SCREENSHOTS set: aPicture kept as <folder>/<aName>.png.
void keep(const fs::path& aPicture, const char* aName)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    std::error_code error;
    fs::copy_file(aPicture, fs::path(folder) / (std::string(aName) + ".png"), fs::copy_options::overwrite_existing, error);
    EXPECT_FALSE(error) << error.message();
}
} // namespace

TEST(ReportInTheProgram, EntriesOfTheWindowsMakeTheReportAndARemovedEntryLeavesIt)
{
    CScriptedPrompt       prompt;
    CPromptScope          scope(prompt);
    std::vector<fs::path> opened;
    SetReportOpener([&opened](const fs::path& aPath) { opened.push_back(aPath); });

    auto* doc = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    CDurenoxDoc& data = dynamic_cast<CDurenoxProject*>(&doc->Project())->Document();
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    auto record = std::make_unique<C2DFEMProject25>();
    record->name = L"Válec 40";
    ASSERT_TRUE(record->shape.BuildDefault(kShapeCylinder, 1));
    data.projects.Add(std::move(record));
    data.config.currentBody = 0;

    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();

    // The curve's result window: its graph is the single-curve entry.
    programtest::RunCommand(32827);
    auto* view = wxDynamicCast(doc->FindView(wxCLASSINFO(CResultView)), CResultView);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));

    // The input window on the hardening page: the graph of the cooling curves.
    doc->ShowInputFrame();
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32819);
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    EXPECT_TRUE(prompt.ShownIds().empty());

    // No window of a body's results exists yet: their entry stands in, so that the body
    // section with the shape's picture is in the report.
    data.ReportSettings().SetSection(ReportSection::ActualTemperature, true);
    programtest::RunCommand(32820);
    const CString  name = data.ReportProjectName();
    const fs::path folder = data.GetReportsFolder() / fs::path(name.ToUtf8());
    const fs::path page = folder / fs::path((name + L".html").ToUtf8());
    const fs::path files = folder / fs::path((name + L"_files").ToUtf8());
    ASSERT_EQ(opened, std::vector<fs::path>{page});
    const std::string html = ReadUtf16File(page);
    const std::string prefix = "src=\"" + (name + L"_files/").ToUtf8();
    for (const char* picture : {"MechSingleCurve.png", "CoolingCurves.png", "Válec.png"})
        EXPECT_NE(html.find(prefix + picture + "\""), std::string::npos) << picture;

    EXPECT_EQ(pictureSize(files / "MechSingleCurve.png"), reportSize(*view->GetCanvas()));
    auto* hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(hardening, nullptr);
    EXPECT_EQ(pictureSize(files / "CoolingCurves.png"), reportSize(*hardening->GraphWindow()));
    EXPECT_TRUE(pictureSize(files / "Válec.png").IsFullySpecified());
    keep(files / "MechSingleCurve.png", "report-single-curve");
    keep(files / "CoolingCurves.png", "report-cooling-curves");
    keep(files / "Válec.png", "report-body-shape");

    // The result window's entry goes: the next report lacks its section.
    view->GetFrame()->Raise();
    view->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32824);
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    programtest::RunCommand(32820);
    const std::string after = ReadUtf16File(page);
    EXPECT_EQ(after.find("MechSingleCurve.png"), std::string::npos);
    EXPECT_NE(after.find("CoolingCurves.png"), std::string::npos);
    EXPECT_EQ(opened.size(), 2u);

    SetReportOpener({});
    doc->Modify(false);
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_report", g_home);
}
