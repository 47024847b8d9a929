// The technical report in the whole program: the result windows of a project and the pages of
// its input window become report entries through the toolbar commands, the report page refers
// to every picture, the pictures have the windows' sizes, and a removed entry leaves the next
// report; after Save As and a reopen, the report shown and saved as PDF names the project by its
// new name with every picture; a quenched bar's report fits the page as HTML and PDF. With
// KALORIX_SCREENSHOTS set, one picture of each kind is kept as report-*.png, and the PDF pages.
#include "app/bodypage.h"
#include "app/core/appsettings.h"
#include "app/core/bodypage.h"
#include "app/core/hardeningpage.h"
#include "app/core/curvedatabase.h"
#include "app/core/shellrules.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/itembitmap.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "contour/plot/wx/contourwnd.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/textlabel.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/reportentries.h"
#include "project/reportfolder.h"
#include "report/builder/reportbuilder.h"
#include "pdftest.h"
#include "reportproject.h"
#include "reporttest.h"
#include "results/contourdialogs.h"
#include "results/contourframes.h"
#include "results/contourviews.h"
#include "results/cutdialogs.h"
#include "results/cutviews.h"
#include "results/cycleframe.h"
#include "results/pointview.h"
#include "results/resultview.h"
#include "results/resultwindows.h"
#include "tests/app/displayunits.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/support/fifoguard.h"
#include "tests/results/resultsapptest.h"
#include "tests/support/wxtestsupport.h"
#include "ui/draw/wxtext.h"
#include "ui/table/tableview.h"
#include "ui/table/tablevariants.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

wxSize pictureSize(const fs::path& aPath)
{
    wxImage image;
    return image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG) ? image.GetSize() : wxSize();
}

/// The number of colours of the picture at aPath: a blank picture has one.
unsigned long colourCount(const fs::path& aPath)
{
    wxImage image;
    return image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG) ? image.CountColours() : 0;
}

wxSize reportSize(const wxWindow& aWindow)
{
    const wxSize client = aWindow.GetClientSize();
    return {static_cast<int>(client.GetWidth() * 0.8), static_cast<int>(client.GetHeight() * 0.8)};
}

/// A contour pane's picture: its client size rounded down to multiples of 4, as the plot draws
/// off screen.
wxSize paneSize(const wxWindow& aPane)
{
    const wxSize client = aPane.GetClientSize();
    return {client.GetWidth() / 4 * 4, client.GetHeight() / 4 * 4};
}

/// Waits until aWindow has its size from the window system: a new window keeps the default
/// 20 x 20 for a moment after it shows.
void waitForSize(const wxWindow& aWindow)
{
    EXPECT_TRUE(WaitFor([&] { return aWindow.GetClientSize().GetWidth() > 20; })) << "the window got no size";
}

/// Stands in for the desktop's viewer while it lives: the pages it was asked to open, in order.
struct SRecordedOpener
{
    std::vector<fs::path> opened;
    SRecordedOpener()
    {
        SetReportOpener([this](const fs::path& aPath) {
            opened.push_back(aPath);
            return true;
        });
    }
    ~SRecordedOpener() { SetReportOpener({}); }
    SRecordedOpener(const SRecordedOpener&) = delete;
    SRecordedOpener& operator=(const SRecordedOpener&) = delete;
};

/// Runs command aId, whose dialog T is taken as it opens (OK when it accepts its fields).
template <class T> void runWithDialog(int aId)
{
    programtest::Watch<T>(
        [](T& aDialog) {
            if (aDialog.IsModal())
                aDialog.EndModal(aDialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL);
        },
        [aId] { programtest::RunCommand(aId); });
    programtest::Settle();
}

/// The property window opened by its command (32826), both stages chosen in its dialog.
void openPropertyContours()
{
    programtest::Watch<CMechanicalFrameDlg>(
        [](CMechanicalFrameDlg& aDialog) {
            aDialog.GetStageButton(kStagesBoth)->SetValue(true);
            aDialog.EndModal(wxID_OK);
        },
        [] { programtest::RunCommand(32826); });
    programtest::Settle();
}

/// The plot windows of aPanes.
std::vector<wxWindow*> canvasesOf(const std::vector<CContourResultView*>& aPanes)
{
    std::vector<wxWindow*> canvases;
    for (CContourResultView* pane : aPanes)
        canvases.push_back(pane->GetCanvas());
    return canvases;
}

template <class T> T* firstView(CDurenoxWxDoc& aDoc)
{
    for (wxView* view : aDoc.GetViewsVector())
        if (auto* typed = dynamic_cast<T*>(view))
            return typed;
    return nullptr;
}

/// Where the program writes the report of a project, and how its page refers to a picture.
struct SReportFiles
{
    explicit SReportFiles(const CDurenoxDoc& aDoc)
    {
        const CString  name = aDoc.ReportProjectName();
        const fs::path folder = aDoc.GetReportsFolder() / fs::path(name.ToUtf8());
        page = folder / fs::path((name + L".html").ToUtf8());
        files = folder / fs::path((name + L"_files").ToUtf8());
        reference = "src=\"" + UrlSegment((name + L"_files").ToUtf8()) + "/";
    }
    /// The page's reference to the picture file aFile of the pictures' folder, a relative URL.
    std::string Src(const std::string& aFile) const { return reference + UrlSegment(aFile) + "\""; }

    fs::path    page;       ///< the report's page
    fs::path    files;      ///< the folder of its pictures
    std::string reference;  ///< the page's reference up to the picture's file name
};

/// The files of the report's pictures folder.
std::set<std::string> picturesIn(const SReportFiles& aReport)
{
    std::set<std::string> pictures;
    std::error_code       error;
    for (const fs::directory_entry& entry : fs::directory_iterator(aReport.files, error))
        pictures.insert(entry.path().filename().string());
    return pictures;
}

/// Empties the reports folder of the settings: a new project's report is its own, and one that
/// an earlier test's new project left under the same title would be another project's.
void clearReports()
{
    const CAppSettings* settings = CurrentSettings();
    ASSERT_NE(settings, nullptr);
    const fs::path  reports(settings->GetReportsPath().ToUtf8());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(reports, error))
        fs::remove_all(entry.path(), error);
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
/// aFile opened as the program opens a project file, its windows settled; null when it did not
/// open.
CDurenoxWxDoc* openProject(const fs::path& aFile)
{
    auto* doc = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateDocument(PathToWx(aFile), wxDOC_SILENT),
                              CDurenoxWxDoc);
    programtest::Settle();
    return doc;
}

/// aDoc's window closed without its save question: its changes, if any, are dropped.
void closeUnchanged(wxDocument* aDoc)
{
    aDoc->Modify(false);
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(aDoc));
    programtest::Settle();
}

/// aDoc saved as aFile (aPrompt picks it) with its one question, aQuestion, answered by Enter as
/// a user would: the default answer.
void saveAsAnsweredByEnter(CDurenoxWxDoc* aDoc, CScriptedPrompt& aPrompt, const fs::path& aFile,
                           std::uint32_t aQuestion)
{
    CEnterInMessageBoxes enter;
    aPrompt.m_shown.clear();
    aPrompt.m_files = {aFile};
    ASSERT_TRUE(aDoc->SaveAs());
    programtest::Settle();
    EXPECT_EQ(aPrompt.ShownIds(), std::vector<std::uint32_t>{aQuestion});
    EXPECT_FALSE(enter.m_neverReady);
}

/// The files of the report in aFolder, its owner record aside.
std::map<std::string, std::vector<unsigned char>> reportFilesIn(const fs::path& aFolder)
{
    auto files = FilesUnder(aFolder);
    files.erase(OwnerRecordPath(fs::path()).string());
    return files;
}

/// aFiles of a report folder without its owner record.
std::map<std::string, std::vector<unsigned char>> withoutRecord(std::map<std::string, std::vector<unsigned char>> aFiles)
{
    aFiles.erase(OwnerRecordPath(fs::path()).string());
    return aFiles;
}

/// The owner record that says of a report only that it is not aProject's, as the file is now.
std::string recordExcluding(const fs::path& aProject)
{
    const std::optional<SFileIdentity> identity = FileIdentity(aProject);
    EXPECT_TRUE(identity) << aProject;
    return "\nnot [" + std::to_string(identity ? identity->device : 0) + ":" +
           std::to_string(identity ? identity->inode : 0) + "] " + fs::absolute(aProject).lexically_normal().string() +
           "\n";
}

/// The text of the owner record in aFolder.
std::string ownerRecordIn(const fs::path& aFolder)
{
    const std::vector<unsigned char> bytes = ReadBytes(OwnerRecordPath(aFolder));
    return {bytes.begin(), bytes.end()};
}

/// The reports folder of the settings.
fs::path reportsFolder()
{
    return fs::path(CurrentSettings()->GetReportsPath().ToUtf8());
}

/// A new project saved as aFile (aPrompt picks it) whose report has two entries, its cooling
/// curves and a curve's result, and is shown; its window closed.
void saveWithTwoEntries(CScriptedPrompt& aPrompt, const fs::path& aFile)
{
    fs::remove(aFile);
    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
    ASSERT_NE(doc, nullptr);
    aPrompt.m_files = {aFile};
    ASSERT_TRUE(doc->SaveAs());
    programtest::RunCommand(32819);
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    ASSERT_TRUE(aPrompt.ShownIds().empty());
    closeUnchanged(doc);
}

/// The texts of the table cells of aHtml, in order, without the blanks around them.
std::vector<std::string> cellTexts(const std::string& aHtml)
{
    static const std::regex  cell("<td[^>]*>([^<]*)</td>");
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(aHtml.begin(), aHtml.end(), cell); it != std::sregex_iterator(); ++it)
    {
        std::string text = (*it)[1].str();
        const std::size_t from = text.find_first_not_of(" \r\n\t");
        text = from == std::string::npos ? std::string() : text.substr(from, text.find_last_not_of(" \r\n\t") + 1 - from);
        texts.push_back(text);
    }
    return texts;
}

/// The aCount cells of aHtml after the first whose text is aHead.
std::vector<std::string> cellsAfter(const std::string& aHtml, const std::string& aHead, std::size_t aCount)
{
    const std::vector<std::string> texts = cellTexts(aHtml);
    const auto head = std::find(texts.begin(), texts.end(), aHead);
    if (head == texts.end() || static_cast<std::size_t>(texts.end() - head) <= aCount)
        return {};
    return {head + 1, head + 1 + static_cast<std::ptrdiff_t>(aCount)};
}

/// The single curve's numbers as the page shows them: the five shares after the head
/// "austenit" and HV, HB, HRC, HSh, Re, Rm after "po kalení".
std::vector<std::string> curveNumbersOf(const std::string& aHtml)
{
    std::vector<std::string> numbers = cellsAfter(aHtml, "austenit", 5);
    const std::vector<std::string> quenched = cellsAfter(aHtml, "po kalení", 6);
    numbers.insert(numbers.end(), quenched.begin(), quenched.end());
    return numbers;
}

/// aValue as the page writes a number with no decimals (hardness, strength) or one (shares).
std::string pageNumber(double aValue, int aDecimals)
{
    return wxString::Format("%.*f", aDecimals, aValue).ToStdString();
}

/// A hardness as the page writes it: "-" where the conversion gave none (a negative code).
std::string pageHardness(double aValue)
{
    return aValue < 0.0 ? "-" : pageNumber(aValue, 0);
}

/// The numbers of the single curve's run as the page shows them in aUnits: the five shares and
/// HV, HB, HRC, HSh, Re, Rm after quenching (curveNumbersOf).
std::vector<std::string> pageNumbersOf(const SCurveResultNumbers& aRun, int aStressUnit)
{
    std::vector<std::string> numbers;
    for (double share : aRun.shares)
        numbers.push_back(pageNumber(share, 1));
    for (std::size_t i = 0; i < 4; ++i)
        numbers.push_back(pageHardness(aRun.quenched[i]));
    for (std::size_t i = 4; i < 6; ++i)
        numbers.push_back(pageNumber(ConvertStressToDisplay(aRun.quenched[i], aStressUnit), 0));
    return numbers;
}
} // namespace

TEST(ReportInTheProgram, TheReportButtonsWaitForAProject)
{
    const int commands[] = {32819, 32820, 32824, 32841, 32844};
    wxToolBar* toolbar = MainFrame()->GetToolBar();
    ASSERT_NE(toolbar, nullptr);
    auto enabled = [toolbar](int aId) {
        toolbar->UpdateWindowUI();
        const wxToolBarToolBase* tool = toolbar->FindById(CommandId(aId));
        EXPECT_NE(tool, nullptr) << aId;
        return tool && tool->IsEnabled();
    };
    ASSERT_TRUE(MainFrame()->GetDocumentManager()->CloseDocuments(true));
    programtest::Settle();
    for (int id : commands)
        EXPECT_FALSE(enabled(id)) << id;

    // A new project: the entries can be removed and the report deleted; its steel page gives
    // no entry to add.
    wxDocument* doc = MainFrame()->GetDocumentManager()->CreateNewDocument();
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    for (int id : {32824, 32841})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(32819));
    closeUnchanged(doc);
}

// "Smazání Technické zprávy" as the user meets it: Enter in the program's own message box keeps
// the report's files and entries.
TEST(ReportInTheProgram, DeletingTheReportAnsweredByEnterKeepsIt)
{
    IPrompt&       program = Prompts();
    wxDocManager*  manager = MainFrame()->GetDocumentManager();
    auto*          doc = wxDynamicCast(manager->CreateNewDocument(), CDurenoxWxDoc);
    ASSERT_NE(doc, nullptr);
    programtest::Settle();
    // A saved project: a report under its name is its own (a new one owns none on disk).
    clearReports();
    {
        const fs::path  file = g_home / u8"kalený čep.DXS";
        CScriptedPrompt save;
        CPromptScope    saving(save);
        fs::remove(file);
        save.m_files = {file};
        ASSERT_TRUE(doc->SaveAs());
    }
    CDurenoxDoc&       data = *doc->Document();
    const SReportFiles report(data);
    fs::create_directories(report.files);
    std::ofstream(report.page) << "page";
    std::ofstream(report.files / "a.png") << "png";
    data.ReportSettings().SetSection(ReportSection::CoolingCurves, true);
    data.ReportSettings().reportExists = true;

    CMessagesOnScreen  onScreen(program);
    CPromptScope       shown(onScreen);
    CEnterInMessageBoxes enter;
    programtest::RunCommand(32841);
    EXPECT_EQ(onScreen.ShownIds(), std::vector<std::uint32_t>{3630});
    ASSERT_EQ(enter.m_messages.size(), 1u);
    EXPECT_EQ(enter.m_messages[0], ToWx(FormatPromptText(3630, {})));
    EXPECT_FALSE(enter.m_neverReady);
    EXPECT_TRUE(fs::exists(report.page));
    EXPECT_TRUE(fs::exists(report.files / "a.png"));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    EXPECT_TRUE(data.ReportSettings().reportExists);

    fs::remove_all(report.page.parent_path());
    doc->Modify(false);
    EXPECT_TRUE(manager->CloseDocument(doc));
    programtest::Settle();
}

TEST(ReportInTheProgram, EntriesOfTheWindowsMakeTheReportAndARemovedEntryLeavesIt)
{
    clearReports();
    CScriptedPrompt       prompt;
    CPromptScope          scope(prompt);
    SRecordedOpener       viewer;
    std::vector<fs::path>& opened = viewer.opened;

    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves([](CDurenoxDoc& aData) {
        auto record = std::make_unique<C2DFEMProject25>();
        record->name = L"Válec 40";
        EXPECT_TRUE(record->shape.BuildDefault(kShapeCylinder, 1));
        aData.projects.Add(std::move(record));
        aData.config.currentBody = 0;
    });
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    auto*        root = wxDynamicCast(doc->GetFirstView(), CRootView);

    // The curve's result window: its graph is the single-curve entry.
    programtest::RunCommand(32827);
    auto* view = wxDynamicCast(doc->FindView(wxCLASSINFO(CResultView)), CResultView);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    // With the tempering the run computed with and its numbers, whatever runs next.
    ASSERT_NE(view->Run(), nullptr);
    EXPECT_GE(view->Run()->entry.tempering.mode, 0);
    EXPECT_EQ(data.ReportSettings().curveTempering, view->Run()->entry.tempering);
    ASSERT_TRUE(data.ReportSettings().curveNumbers);
    EXPECT_EQ(data.ReportSettings().curveNumbers->quenched[0], data.metalurg.GetContext()->MechQuench.HV);

    // The input window on the hardening page: the graph of the cooling curves.
    doc->ShowInputFrame();
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32819);
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    EXPECT_TRUE(prompt.ShownIds().empty());

    // The body page's entry: its body's section with the shape's picture is in the report.
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(opened, std::vector<fs::path>{report.page});
    const std::string html = ReadUtf16File(report.page);
    for (const char* picture : {"MechSingleCurve.png", "CoolingCurves.png", "Válec.png"})
        EXPECT_NE(html.find(report.Src(picture)), std::string::npos) << picture;

    EXPECT_EQ(pictureSize(report.files / "MechSingleCurve.png"), reportSize(*view->GetCanvas()));
    auto* hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(hardening, nullptr);
    EXPECT_EQ(pictureSize(report.files / "CoolingCurves.png"), reportSize(*hardening->GraphWindow()));
    EXPECT_TRUE(pictureSize(report.files / "Válec.png").IsFullySpecified());
    keep(report.files / "MechSingleCurve.png", "report-single-curve");
    keep(report.files / "CoolingCurves.png", "report-cooling-curves");
    keep(report.files / "Válec.png", "report-body-shape");

    // The result window's entry goes: the next report lacks its section.
    view->GetFrame()->Raise();
    view->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32824);
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    // Its picture goes with it; the others stay.
    EXPECT_FALSE(fs::exists(report.files / "MechSingleCurve.png"));
    EXPECT_TRUE(fs::is_regular_file(report.files / "CoolingCurves.png"));
    programtest::RunCommand(32820);
    const std::string after = ReadUtf16File(report.page);
    EXPECT_EQ(after.find("MechSingleCurve.png"), std::string::npos);
    EXPECT_NE(after.find("CoolingCurves.png"), std::string::npos);
    EXPECT_EQ(opened.size(), 2u);

    closeUnchanged(doc);
}

// The single curve's entry names the curve its result was computed for, with that curve's note
// and numbers: "KruhTyč - střed" run, the steel page looked at, then the result window's entry
// added (the page and ".rep" hold the run's numbers, not those of the working steel data the
// steel page put in their place); then "KruhTyč - povrch" clicked in the curve list and run,
// the report shown reads střed's; with no curve left in the list the section is there all the
// same; and the project opened again with povrch selected writes střed's again.
TEST(ReportInTheProgram, TheSingleCurvesEntryNamesTheCurveItWasAddedFor)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    const fs::path  file = g_home / u8"křivky" / u8"tyč.DXS";
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    CDurenoxWxDoc*  doc = resultsapp::NewProjectOnItsCoolingCurves(MakeCentreAndSurfaceCurves);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    auto*        root = wxDynamicCast(doc->GetFirstView(), CRootView);
    auto*        hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(hardening, nullptr);
    prompt.m_files = {file};
    ASSERT_TRUE(doc->SaveAs());

    // střed run, its result window's entry added.
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    const SMetContext              centre = *data.metalurg.GetContext();
    const std::vector<std::string> centreNumbers = {
        pageNumber(centre.XF, 1), pageNumber(centre.XP, 1), pageNumber(centre.XB, 1), pageNumber(centre.XM, 1),
        pageNumber(centre.XA, 1), pageHardness(centre.MechQuench.HV), pageHardness(centre.MechQuench.HB),
        pageHardness(centre.MechQuench.HRC), pageHardness(centre.MechQuench.HSH),
        pageNumber(centre.MechQuench.Re, 0), pageNumber(centre.MechQuench.Rm, 0)};
    // The input window's steel page looked at, nothing changed there; back to the result window.
    auto* result = firstView<CResultView>(*doc);
    ASSERT_NE(result, nullptr);
    doc->ShowInputFrame();
    root->GetTabCtrl()->SetSelection(static_cast<std::size_t>(ProjectPage::Steel));
    programtest::Settle();
    ASSERT_NE(data.metalurg.GetContext()->MechQuench.HV, centre.MechQuench.HV)
        << "the steel page puts its working data in the run's place";
    result->GetFrame()->Raise();
    result->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    {
        CReportSettings stored;
        ASSERT_TRUE(ReadReportEntries(reportsFolder() / u8"tyč" / u8"tyč.rep", stored));
        ASSERT_TRUE(stored.curveNumbers);
        EXPECT_EQ(stored.curveNumbers->quenched[0], centre.MechQuench.HV);
        EXPECT_EQ(stored.curveNumbers->shares[3], centre.XM);
    }

    // povrch clicked in the curve list of the input window, and run.
    doc->ShowInputFrame();
    root->GetTabCtrl()->SetSelection(static_cast<std::size_t>(ProjectPage::CoolingCurves));
    programtest::Settle();
    CTableEx&     list = *hardening->CurveList();
    ASSERT_TRUE(WaitUntilDrawn(*list.GetGridWindow()));
    const wxRect  cell = list.CellClientRect(2, 0);
    wxUIActionSimulator mouse;
    mouse.MouseMove(list.ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
    programtest::Settle(3);
    mouse.MouseClick();
    programtest::Settle(12);
    ASSERT_EQ(data.config.currentCoolingCurve, 1);
    programtest::RunCommand(32827);
    ASSERT_GT(std::abs(data.metalurg.GetContext()->MechQuench.HV - centre.MechQuench.HV), 1.0)
        << "povrch's own result differs";
    programtest::RunCommand(57603);  // Ctrl+S: the project keeps povrch selected

    // Shown: střed's name, note and numbers.
    doc->ShowInputFrame();
    programtest::Settle();
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    std::string html = ReadUtf16File(report.page);
    EXPECT_NE(html.find("KruhTyč - střed"), std::string::npos);
    EXPECT_NE(html.find("jádro tyče"), std::string::npos);
    EXPECT_EQ(html.find("KruhTyč - povrch"), std::string::npos);
    EXPECT_EQ(curveNumbersOf(html), centreNumbers);

    // Every curve deleted from the list: the entry is still shown, whole.
    data.curves.RemoveAll();
    data.config.currentCoolingCurve = -1;
    programtest::RunCommand(32820);
    html = ReadUtf16File(report.page);
    EXPECT_NE(html.find("KruhTyč - střed"), std::string::npos);
    EXPECT_NE(html.find(report.Src("MechSingleCurve.png")), std::string::npos);
    EXPECT_EQ(curveNumbersOf(html), centreNumbers);
    closeUnchanged(doc);

    // Opened again, povrch selected: the cooling curves added, the page written anew from the
    // stored entries.
    doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->Document()->config.currentCoolingCurve, 1);
    root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    html = ReadUtf16File(report.page);
    EXPECT_NE(html.find(report.Src("CoolingCurves.png")), std::string::npos);
    EXPECT_NE(html.find("KruhTyč - střed"), std::string::npos);
    EXPECT_NE(html.find("jádro tyče"), std::string::npos);
    EXPECT_EQ(html.find("KruhTyč - povrch"), std::string::npos);
    EXPECT_EQ(curveNumbersOf(html), centreNumbers);
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

// An entry read from the ".rep" of the program's previous version, which kept no numbers with
// it, shows "-" for each number once the page is written again (nothing having run since the
// project opened), never 0, and no curve's name it does not hold.
TEST(ReportInTheProgram, AnEntryOfThePreviousVersionShowsNoNumberItDoesNotHold)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    const fs::path  file = g_home / u8"předchozí" / u8"kolo.DXS";
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    ASSERT_NO_FATAL_FAILURE(saveWithTwoEntries(prompt, file));
    const fs::path folder = reportsFolder() / u8"kolo";
    ASSERT_EQ(curveNumbersOf(ReadUtf16File(folder / u8"kolo.html")).size(), 11u);
    // Its entries as the previous version stored them beside its page.
    std::ofstream(folder / u8"kolo.rep", std::ios::binary | std::ios::trunc)
        << "Kalorix report entries 2\nsections 1 1 0 0 0 0 0 0\npage 1\npictures 2\n"
           "ID_COOLING_CURVES_GRAPH CoolingCurves\nID_MECH_SINGLE_CURVE_GRAPH MechSingleCurve\n";

    // Opened again, the cooling curves added and the report shown: the page is written anew.
    CDurenoxWxDoc* doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    viewer.opened.clear();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    const std::string html = ReadUtf16File(report.page);
    EXPECT_NE(html.find(report.Src("MechSingleCurve.png")), std::string::npos);
    EXPECT_NE(html.find(report.Src("CoolingCurves.png")), std::string::npos);
    EXPECT_EQ(curveNumbersOf(html), std::vector<std::string>(11, "-"));
    EXPECT_EQ(html.find("nová křivka"), std::string::npos) << "the curve selected now is not named";
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

// A PDF saved from the report goes where its report goes: a new project's report with its PDF
// saved under the name the command offers (Reports/Nový/Nový.pdf), then Ctrl+S as "novy1": the
// PDF is novy1's, byte for byte, and nothing of the report stays behind under Nový; Save As
// "novy2" carries it again, and novy1 keeps its own. The PDF shows the curve's note of two
// lines as two lines, as the page does.
TEST(ReportInTheProgram, APdfSavedFromTheReportGoesWhereTheReportGoes)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    const fs::path  home = g_home / u8"pdf";
    fs::remove_all(home);
    fs::create_directories(home);
    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves(
        [](CDurenoxDoc& aData) { aData.curves[0]->note = L"2 h na 550 °C\nvzduch"; });
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));

    // "Uložení technické zprávy" answered with the name it offers.
    const fs::path unsaved = reportsFolder() / u8"Nový";
    const fs::path offered = unsaved / u8"Nový.pdf";
    prompt.m_files = {offered};
    programtest::RunCommand(32844);
    ASSERT_EQ(prompt.m_fileRequests.size(), 1u);
    EXPECT_EQ(prompt.m_fileRequests[0].folder / TextPath(prompt.m_fileRequests[0].fileName), offered);
    ASSERT_TRUE(fs::is_regular_file(offered));
    const std::vector<unsigned char> pdf = ReadBytes(offered);
    const std::string text = CommandOutput("pdftotext " + Quoted(offered) + " -");
    EXPECT_TRUE(std::regex_search(text, std::regex("2 h na 550 °C *\n+ *vzduch"))) << text;
    EXPECT_EQ(text.find("°Cvzduch"), std::string::npos) << text;

    // Ctrl+S: the project's first save, as novy1.
    prompt.m_files = {home / "novy1.DXS"};
    programtest::RunCommand(57603);
    ASSERT_EQ(data.GetPathName(), home / "novy1.DXS");
    const fs::path first = reportsFolder() / "novy1";
    EXPECT_EQ(ReadBytes(first / "novy1.pdf"), pdf);
    EXPECT_TRUE(fs::is_regular_file(first / "novy1.html"));
    EXPECT_FALSE(fs::exists(unsaved)) << "the report of the project never saved moves whole";

    // Save As novy2: carried again; novy1's report keeps its PDF.
    prompt.m_files = {home / "novy2.DXS"};
    ASSERT_TRUE(doc->SaveAs());
    programtest::Settle();
    EXPECT_EQ(ReadBytes(reportsFolder() / "novy2" / "novy2.pdf"), pdf);
    EXPECT_EQ(ReadBytes(first / "novy1.pdf"), pdf);
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
    fs::remove_all(home);
}

// What exists is shown, and what a record does not hold or what did not form is "-". A quenched
// 42CrMo4 bar (Ni 0.10, Cu 0.15) with the body page's entry, a quick curve's entry, on which
// neither ferrite nor pearlite forms (the steel page looked at between its run and its add),
// and the cycle over all curves; every curve deleted, the report shown and saved as PDF: the
// all-curves section is there; the body's section gives the model's nickel under "Ni + Cu" and
// "-" for Sn, Cu, S and P, beside the steel's own composition, and the body page's description
// names its nickel so; Ar3 and Ar1 are "-", and the curve's shares and hardness are its run's,
// in °F too.
TEST(ReportInTheProgram, TheReportShowsEveryEntryAndNoNumberItsRecordsDoNotHold)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    const auto steel = [](CChem25& aSteel) {
        aSteel.Cu = 0.15;
        aSteel.Nb = aSteel.Ti = 0.0;
    };
    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod(), steel);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    auto*        root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    // The steel page shows the steel the bar was run with (the project's data was set behind it).
    coolingtest::Use42CrMo4(data);
    steel(*data.steels[data.config.currentSteel]);
    root->GetPage(ProjectPage::Steel)->ShowStoredValues();
    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    const wxString description = bodies->DescriptionText()->GetValue();
    EXPECT_TRUE(description.Contains("Ni + Cu = 0.25")) << description;
    EXPECT_FALSE(description.Contains("Ni = ")) << description;
    waitForSize(*bodies->PreviewWindow());
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));

    // A quick curve, 1000 °C to 20 °C in 3 minutes, on the hardening page (the steel page passed
    // on the way): the single curve's entry, then the cycle's.
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    for (int i = 1; i < data.curves[0]->GetPointCount(); ++i)
        data.curves[0]->times[i] /= 20.0;
    for (const ProjectPage page : {ProjectPage::Steel, ProjectPage::CoolingCurves})
    {
        root->GetTabCtrl()->SetSelection(static_cast<std::size_t>(page));
        programtest::Settle();
    }
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    ASSERT_NE(firstView<CResultView>(*doc), nullptr);
    ASSERT_NE(firstView<CResultView>(*doc)->Run(), nullptr);
    const SCurveResultNumbers quick = firstView<CResultView>(*doc)->Run()->entry.numbers;
    ASSERT_EQ(quick.temperatures[2], 0.0) << "no ferrite formed";
    ASSERT_EQ(quick.temperatures[3], 0.0) << "no pearlite formed";
    // The steel page looked at between the run and the add: it puts its working data in the
    // place the run left its numbers.
    doc->ShowInputFrame();
    root->GetTabCtrl()->SetSelection(static_cast<std::size_t>(ProjectPage::Steel));
    programtest::Settle();
    ASSERT_NE(data.metalurg.GetContext()->MechQuench.HV, quick.quenched[0]);
    firstView<CResultView>(*doc)->GetFrame()->Raise();
    firstView<CResultView>(*doc)->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    doc->ShowInputFrame();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32823);
    auto* cycle = firstView<CCycleResultView>(*doc);
    ASSERT_NE(cycle, nullptr);
    waitForSize(*cycle->GetCanvas());
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CycleResult);
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::AllCurvesGraph));

    // Every curve deleted; shown.
    data.curves.RemoveAll();
    data.config.currentCoolingCurve = -1;
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    auto checkPage = [&](const char* aUnit) {
        SCOPED_TRACE(aUnit);
        const std::string html = ReadUtf16File(report.page);
        EXPECT_NE(html.find("Výsledky pro všechny ochlazovací křivky"), std::string::npos);
        EXPECT_NE(html.find(report.Src("MechAllCurves.png")), std::string::npos);
        // The steel's table first: "Ni" and its row; the body's after: "Ni + Cu".
        const std::vector<std::string> steel = cellsAfter(html, "Ni", 15);
        ASSERT_EQ(steel.size(), 15u);
        EXPECT_EQ(steel[8], "0.100");
        EXPECT_EQ(steel[11], "0.150");
        const std::vector<std::string> body = cellsAfter(html, "Ni + Cu", 15);
        ASSERT_EQ(body.size(), 15u);
        EXPECT_EQ(body[8], "0.250");
        EXPECT_EQ(std::vector<std::string>(body.begin() + 10, body.begin() + 14),
                  (std::vector<std::string>{"-", "-", "-", "-"}));
        const std::vector<std::string> temperatures = cellsAfter(html, "Ar1", 4);
        ASSERT_EQ(temperatures.size(), 4u);
        EXPECT_NE(temperatures[0], "-");
        EXPECT_EQ(temperatures[2], "-");
        EXPECT_EQ(temperatures[3], "-");
        // The run's shares and hardness, whatever the steel page left in the working data.
        EXPECT_EQ(curveNumbersOf(html), pageNumbersOf(quick, 0));
    };
    checkPage("°C");
    CReportSettings stored;
    ASSERT_TRUE(ReadReportEntries(report.page.parent_path() / (data.ReportProjectName() + L".rep").ToUtf8(), stored));
    EXPECT_TRUE(stored.HasSection(ReportSection::AllCurvesGraph));

    // In °F: the body's entry added again, shown and saved as PDF.
    CAppSettings& settings = *CurrentSettings();
    const int     unit = settings.m_temperatureUnit;
    settings.m_temperatureUnit = 1;
    doc->ShowInputFrame();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    checkPage("°F");
    const fs::path pdf = report.page.parent_path() / "zpráva.pdf";
    prompt.m_files = {pdf};
    programtest::RunCommand(32844);
    settings.m_temperatureUnit = unit;
    ASSERT_TRUE(fs::is_regular_file(pdf));
    const std::string text = CommandOutput("pdftotext " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("Výsledky pro všechny ochlazovací křivky"), std::string::npos) << text;
    EXPECT_NE(text.find("Ni + Cu"), std::string::npos) << text;
    EXPECT_EQ(text.find(" 32\n"), std::string::npos) << text;
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 80 -l 2 -png " + Quoted(pdf) + " " +
                      Quoted(fs::path(folder) / "report-every-entry-pdf"));
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

TEST(ReportInTheProgram, EveryKindOfResultWindowOfACooledRodGoesIntoTheReport)
{
    clearReports();
    CScriptedPrompt       prompt;
    CPromptScope          scope(prompt);
    SRecordedOpener       viewer;
    std::vector<fs::path>& opened = viewer.opened;

    // A 60 mm rod of 42CrMo4 quenched in the shipped still water and cooled on in still air,
    // its structure run with tempering; two cooling curves, the second tempered, for the
    // curve windows.
    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    ASSERT_EQ(data.config.currentBody, 0);
    data.CreateDefaultCurve();
    data.curves.Add(std::make_unique<CCoolingCurve25>(*data.curves[0]));
    data.curves[1]->name = L"popuštěná";
    data.curves[1]->temperMode = CCoolingCurve20::kSimpleTempering;
    data.config.currentCoolingCurve = 0;
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);

    // Each window is opened by its command and taken by the add command while it is active.
    std::map<std::string, wxSize> expected;  // picture file → size
    const auto add = [&](std::optional<ResultViewKind> aKind, const std::vector<wxWindow*>& aWindows) {
        for (wxWindow* window : aWindows)
            waitForSize(*window);
        EXPECT_EQ(doc->ActiveView(), aKind);
        programtest::RunCommand(32819);
    };

    // The body page: the preview of the body's temperatures.
    add(ResultViewKind::Root, {bodies->PreviewWindow()});
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    expected["2DActualTemp.png"] = paneSize(*bodies->PreviewWindow());

    // The property window: every pane, by its quantity.
    openPropertyContours();
    auto* mechanical = firstView<CMechanicalView>(*doc);
    ASSERT_NE(mechanical, nullptr);
    CContourPaneFrame* properties = CContourPaneFrame::GetOwnerFrame(mechanical->GetFrame());
    ASSERT_NE(properties, nullptr);
    add(ResultViewKind::Mechanical, canvasesOf(properties->PaneViews()));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::MechanicalProperties));
    const std::map<int, const char*> quantities = {{5, "Hardness"},     {9, "HardnessTempering"},
                                                   {13, "YieldStress"}, {14, "TensileStrength"},
                                                   {15, "YieldStressTempering"}, {16, "HvTempering"}};
    std::vector<std::string> panes;
    for (CContourResultView* view : properties->PaneViews())
    {
        const auto quantity = quantities.find(dynamic_cast<CMechanicalView&>(*view).GetQuantity());
        ASSERT_NE(quantity, quantities.end());
        panes.push_back(std::string(quantity->second) + ".png");
        expected[panes.back()] = paneSize(*view->GetCanvas());
    }
    EXPECT_EQ(panes.size(), 6u);

    // The structure window of the phases the run found: every phase pane of the project.
    runWithDialog<CDlgStructOptions>(32825);
    std::vector<CContourResultView*> phasePanes;
    for (wxView* view : doc->GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CStructureView))
            phasePanes.push_back(pane);
    ASSERT_FALSE(phasePanes.empty());
    add(ResultViewKind::Structure, canvasesOf(phasePanes));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::Structure));
    const char* phases[] = {"Ferrite", "Pearlite", "Bainite", "Martensite", "Austenite"};
    for (CContourResultView* pane : phasePanes)
    {
        const int phase = dynamic_cast<CStructureView&>(*pane).GetPhase();
        ASSERT_TRUE(phase >= 0 && phase < 5);
        expected[std::string(phases[phase]) + ".png"] = paneSize(*pane->GetCanvas());
    }
    const std::string firstPhase = std::string(phases[dynamic_cast<CStructureView&>(*phasePanes[0]).GetPhase()]) + ".png";

    // The property cut and the temperature cut: their graphs and the body with the cut.
    doc->ShowInputFrame();
    programtest::Settle();
    runWithDialog<CDlgBelowSurfaceMech>(32823);
    auto* cut = firstView<CBodyCutResultView>(*doc);
    ASSERT_NE(cut, nullptr);
    add(ResultViewKind::BodyCut, {cut->GetCanvas()});
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::Cut));
    const wxSize cutPicture = LoadItemBitmap(&data.projects[0]->shape, 0).GetSize();
    expected["2DCut.png"] = reportSize(*cut->GetCanvas());
    expected["BodyCut.png"] = cutPicture;

    data.ShowCutTemperatures(data.projects[0]->nodes[0]->times.GetSize() / 2);
    programtest::Settle();
    auto* temperatures = firstView<CBodyTempCutResultView>(*doc);
    ASSERT_NE(temperatures, nullptr);
    add(ResultViewKind::BodyTempCut, {temperatures->GetCanvas()});
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::TemperatureCut));
    expected["2DTempCut.png"] = reportSize(*temperatures->GetCanvas());
    expected["BodyTempCut.png"] = cutPicture;

    // The hardening page: the current curve's result, the cycle over all curves and the page's
    // own graph of the cooling curves.
    doc->ShowInputFrame();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32827);
    auto* single = firstView<CResultView>(*doc);
    ASSERT_NE(single, nullptr);
    add(ResultViewKind::CurveResult, {single->GetCanvas()});
    expected["MechSingleCurve.png"] = reportSize(*single->GetCanvas());

    doc->ShowInputFrame();
    programtest::Settle();
    programtest::RunCommand(32823);
    auto* cycle = firstView<CCycleResultView>(*doc);
    ASSERT_NE(cycle, nullptr);
    add(ResultViewKind::CycleResult, {cycle->GetCanvas()});
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::AllCurvesGraph));
    expected["MechAllCurves.png"] = reportSize(*cycle->GetCanvas());

    doc->ShowInputFrame();
    programtest::Settle();
    auto* hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    ASSERT_NE(hardening, nullptr);
    add(ResultViewKind::Root, {hardening->GraphWindow()});
    expected["CoolingCurves.png"] = reportSize(*hardening->GraphWindow());
    expected[(data.projects[0]->shape.name.ToUtf8()) + ".png"] = wxSize();  // the shape: any size
    EXPECT_TRUE(prompt.ShownIds().empty());
    for (int section = 0; section < CReportSettings::kSections; ++section)
        EXPECT_TRUE(data.ReportSettings().HasSection(static_cast<ReportSection>(section))) << section;

    // The report refers to every picture, each of its window's size.
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(opened, std::vector<fs::path>{report.page});
    const std::string html = ReadUtf16File(report.page);
    for (const auto& [picture, size] : expected)
    {
        EXPECT_NE(html.find(report.Src(picture)), std::string::npos) << picture;
        const wxSize made = pictureSize(report.files / picture);
        EXPECT_TRUE(made.x > 0 && made.y > 0) << picture;
        EXPECT_GT(colourCount(report.files / picture), 10u) << picture;  // a drawing, not a blank page
        if (size != wxSize())
        {
            EXPECT_EQ(made, size) << picture;
        }
    }
    keep(report.files / "MechAllCurves.png", "report-all-curves");
    keep(report.files / "2DCut.png", "report-cut");
    keep(report.files / "2DTempCut.png", "report-temp-cut");
    keep(report.files / "BodyCut.png", "report-cut-picture");
    keep(report.files / "Hardness.png", "report-mechanical");
    keep(report.files / firstPhase, "report-structure");
    keep(report.files / "2DActualTemp.png", "report-body-temperatures");

    // The property window's entry goes: the next report lacks its panes, the rest stays.
    properties->Activate();
    mechanical->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Mechanical);
    programtest::RunCommand(32824);
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::MechanicalProperties));
    programtest::RunCommand(32820);
    const std::string after = ReadUtf16File(report.page);
    for (const std::string& pane : panes)
    {
        EXPECT_EQ(after.find(report.Src(pane)), std::string::npos) << pane;
        EXPECT_FALSE(fs::exists(report.files / pane)) << pane << ": the removed entry's picture goes with it";
    }
    for (const char* kept : {"2DCut.png", "MechAllCurves.png", "2DActualTemp.png"})
        EXPECT_NE(after.find(report.Src(kept)), std::string::npos) << kept;
    EXPECT_NE(after.find(report.Src(firstPhase)), std::string::npos);

    // Save As under the engineer's name, Ctrl+W and open again: the report shown and saved as
    // PDF names the project by its new name and shows every picture.
    const fs::path saved = g_home / fs::path(u8"42CrMo4 tyč 60.DXS");
    prompt.m_files.push_back(saved);
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(doc));
    programtest::Settle();
    auto* reopened = openProject(saved);
    ASSERT_NE(reopened, nullptr);
    opened.clear();
    programtest::RunCommand(32820);
    const SReportFiles carried(*reopened->Document());
    ASSERT_EQ(opened, std::vector<fs::path>{carried.page});
    const std::string shown = ReadUtf16File(carried.page);
    EXPECT_EQ(shown.find(report.reference), std::string::npos) << "a picture of the former name";
    for (const auto& [picture, size] : expected)
    {
        // The panes' entry went before, and their pictures with it.
        const bool removed = std::find(panes.begin(), panes.end(), picture) != panes.end();
        EXPECT_EQ(shown.find(carried.Src(picture)) != std::string::npos, !removed) << picture;
        EXPECT_EQ(fs::is_regular_file(carried.files / picture), !removed) << picture;
    }
    const fs::path pdf = carried.page.parent_path() / "zpráva.pdf";
    prompt.m_files.push_back(pdf);
    programtest::RunCommand(32844);
    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = CommandOutput("pdftotext " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("Projekt: 42CrMo4 tyč 60"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nový"), std::string::npos) << text;
    EXPECT_EQ(PdfPictureWidths(pdf).size(), expected.size() - panes.size());  // the panes' entry went
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-saved-as-pdf"));
    EXPECT_TRUE(prompt.ShownIds().empty());

    closeUnchanged(reopened);
}

TEST(ReportInTheProgram, SaveAsOntoTheNameOfAnotherProjectsReportKeepsItUnlessTheUserSaysOtherwise)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    // A project with the cooling curves in its report, saved as "hřídel" in two workshops'
    // folders in turn; the first one's report is there when the second saves.
    const fs::path workshops[] = {g_home / u8"dílna", g_home / u8"zkušebna"};
    std::map<std::string, std::vector<unsigned char>> first;
    fs::path                                          folder;
    for (const fs::path& workshop : workshops)
    {
        fs::create_directories(workshop);
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        CDurenoxDoc& data = *doc->Document();
        programtest::RunCommand(32819);
        ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));

        prompt.m_files = {workshop / u8"hřídel.DXS"};
        if (workshop == workshops[0])
        {
            ASSERT_TRUE(doc->SaveAs());
            programtest::RunCommand(32820);
            folder = data.GetReportsFolder() / u8"hřídel";
            first = FilesUnder(folder);
            ASSERT_GE(first.size(), 2u);  // its page and the graph's picture
        }
        else
        {
            // No project file is replaced: the program asks, and Enter keeps that report.
            CPictureThenEnter enter(
                [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "save-as-another-projects-report"); });
            prompt.m_shown.clear();
            ASSERT_TRUE(doc->SaveAs());
            programtest::Settle();
            EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30024});
            ASSERT_EQ(enter.m_messages.size(), 1u);
            EXPECT_TRUE(enter.m_messages[0].Contains(wxString::FromUTF8("„hřídel“"))) << enter.m_messages[0];
            EXPECT_FALSE(enter.m_neverReady);
            // The report's files stay; its record says beside them that it is not this file's.
            EXPECT_EQ(reportFilesIn(folder), withoutRecord(first));
            EXPECT_NE(ownerRecordIn(folder).find("\nnot "), std::string::npos);
            // This project's report stays under the name it had, and it is what the report
            // command writes and shows.
            viewer.opened.clear();
            programtest::RunCommand(32820);
            ASSERT_EQ(viewer.opened.size(), 1u);
            EXPECT_EQ(viewer.opened[0].parent_path().filename(), fs::path(u8"Nový"));
            EXPECT_EQ(ReadBytes(folder / u8"hřídel.html"), first.at("hřídel.html"));
        }
        closeUnchanged(doc);
    }
}

TEST(ReportInTheProgram, TheReportCommandsLeaveTheReportOfAnotherProjectOfTheSameName)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    // A viewer that takes no page: the program names the page it wrote.
    std::vector<fs::path> opened;
    SetReportOpener([&opened](const fs::path& aPath) {
        opened.push_back(aPath);
        return false;
    });
    struct SOpenerReset
    {
        ~SOpenerReset() { SetReportOpener({}); }
    } openerReset;
    auto messageNames = [](const wxString& aMessage, const fs::path& aPath) {
        return aMessage.Contains(wxString::FromUTF8(aPath.string()));
    };

    // "hřídel" of the forge, with its cooling curves in its report.
    const fs::path forge = g_home / u8"kovárna" / u8"hřídel.DXS";
    const fs::path lab = g_home / u8"laboratoř" / u8"hřídel.DXS";
    fs::create_directories(forge.parent_path());
    fs::create_directories(lab.parent_path());
    fs::path                                          folder;
    std::map<std::string, std::vector<unsigned char>> other;
    {
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        prompt.m_files = {forge};
        ASSERT_TRUE(doc->SaveAs());
        programtest::RunCommand(32819);
        CEnterInMessageBoxes enter;
        programtest::RunCommand(32820);
        programtest::Settle();
        folder = doc->Document()->GetReportsFolder() / u8"hřídel";
        other = FilesUnder(folder);
        ASSERT_GE(other.size(), 2u);  // its page and the graph's picture
        closeUnchanged(doc);
    }

    // A new project saved as "hřídel" in the laboratory: Enter keeps the forge's report; the
    // new project's report stays under "Nový", where it is added to, shown and deleted.
    {
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        CDurenoxDoc&         data = *doc->Document();
        CEnterInMessageBoxes enter;
        prompt.m_shown.clear();
        prompt.m_files = {lab};
        ASSERT_TRUE(doc->SaveAs());
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30025});
        EXPECT_EQ(reportFilesIn(folder), withoutRecord(other));
        EXPECT_NE(ownerRecordIn(folder).find("\nnot "), std::string::npos);
        other = FilesUnder(folder);

        programtest::RunCommand(32819);
        EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
        opened.clear();
        programtest::RunCommand(32820);
        programtest::Settle();
        const fs::path own = data.GetReportsFolder() / u8"Nový" / u8"Nový.html";
        EXPECT_EQ(opened, std::vector<fs::path>{own});
        ASSERT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30025, 20005}));
        ASSERT_EQ(enter.m_messages.size(), 2u);
        EXPECT_TRUE(messageNames(enter.m_messages[1], own)) << enter.m_messages[1];
        EXPECT_TRUE(fs::is_regular_file(own));
        EXPECT_EQ(FilesUnder(folder), other);
        programtest::RunCommand(32841);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds().back(), 3630u);
        EXPECT_EQ(FilesUnder(folder), other);
        EXPECT_FALSE(enter.m_neverReady);
        closeUnchanged(doc);
    }

    // Opened again, the laboratory's project finds the forge's report under its name: each
    // command asks, Enter keeps the report, and the command says what it did not do.
    auto* doc = openProject(lab);
    ASSERT_NE(doc, nullptr);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    CPictureThenEnter enter(
        [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "report-of-another-project"); });
    prompt.m_shown.clear();
    opened.clear();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    programtest::RunCommand(32841);
    programtest::Settle();
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033, 30031, 30034, 30032, 30036}));
    ASSERT_EQ(enter.m_messages.size(), 6u);
    for (const wxString& message : enter.m_messages)
        EXPECT_TRUE(messageNames(message, folder)) << message;
    EXPECT_FALSE(enter.m_neverReady);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(doc->Document()->ReportSettings().HasSection(ReportSection::CoolingCurves));
    EXPECT_EQ(FilesUnder(folder), other);
    closeUnchanged(doc);
}

// A report kept at Save As stays another project's whatever happens on the disk: its maker adds to
// it and shows it, the maker's folder is moved, and the kept project's folder is renamed; each time
// the kept project asks, and Enter leaves the report's files byte for byte. A new project saved
// where the maker's file was is asked too; the maker, where it went, adds to it unasked.
TEST(ReportInTheProgram, AReportKeptAtSaveAsStaysAnotherProjectsWhenEitherFolderIsMoved)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;
    const fs::path    forge = g_home / u8"přesuny" / u8"kovárna" / u8"hřídel.DXS";
    const fs::path    shop = g_home / u8"přesuny" / u8"dílna" / u8"hřídel.DXS";
    fs::remove_all(g_home / u8"přesuny");
    fs::create_directories(forge.parent_path());
    fs::create_directories(shop.parent_path());
    const fs::path folder = reportsFolder() / u8"hřídel";

    // The forge's project with its cooling curves in its report; a new project saved as the
    // workshop's "hřídel", where Enter keeps the forge's report.
    for (const fs::path& file : {forge, shop})
    {
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        if (file == forge)
        {
            prompt.m_files = {file};
            ASSERT_TRUE(doc->SaveAs());
            programtest::RunCommand(32819);
            programtest::RunCommand(32820);
        }
        else
        {
            CEnterInMessageBoxes enter;
            prompt.m_shown.clear();
            prompt.m_files = {file};
            ASSERT_TRUE(doc->SaveAs());
            programtest::Settle();
            EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30025});
        }
        closeUnchanged(doc);
    }
    // The forge adds to its report and shows it, asked nothing.
    {
        auto* doc = openProject(forge);
        ASSERT_NE(doc, nullptr);
        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        programtest::RunCommand(32820);
        EXPECT_TRUE(prompt.ShownIds().empty());
        closeUnchanged(doc);
    }
    const auto report = reportFilesIn(folder);
    ASSERT_GE(report.size(), 3u);  // its page, entries and the graph's picture

    // The forge's folder moved; a new project saved where its file was, with an entry of its own
    // and without one: the report is not that file's, the program asks, and Enter keeps it.
    const fs::path movedForge = g_home / u8"přesuny" / u8"kovárna 2" / u8"hřídel.DXS";
    fs::rename(forge.parent_path(), movedForge.parent_path());
    fs::create_directories(forge.parent_path());
    for (const bool withEntry : {true, false})
    {
        SCOPED_TRACE(withEntry ? "the new project with an entry" : "the new project without entries");
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        if (withEntry)
            programtest::RunCommand(32819);
        const std::string record = ownerRecordIn(folder);
        ASSERT_NO_FATAL_FAILURE(saveAsAnsweredByEnter(doc, prompt, forge, withEntry ? 30024u : 30025u));
        EXPECT_EQ(reportFilesIn(folder), report);
        // The record keeps its owner's line and says that the report is not the new file's.
        const std::string after = ownerRecordIn(folder);
        const std::string owner = record.substr(0, record.find('\n') + 1);
        EXPECT_EQ(after.substr(0, owner.size()), owner);
        EXPECT_TRUE(after.ends_with(recordExcluding(forge))) << after;
        closeUnchanged(doc);
        fs::remove(forge);
        fs::remove_all(reportsFolder() / u8"Nový");
    }

    // In the workshop's project the report's commands ask, and Enter keeps it: after the
    // forge's folder was moved, and after the workshop's own was renamed as well.
    auto asks = [&](const fs::path& aProject, const char* aPicture) {
        auto* doc = openProject(aProject);
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->Document()->reportExists);
        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        CPictureThenEnter enter([aPicture] {
            if (aPicture)
                programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), aPicture);
        });
        prompt.m_shown.clear();
        viewer.opened.clear();
        programtest::RunCommand(32819);
        programtest::RunCommand(32820);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033, 30031, 30034}));
        EXPECT_FALSE(enter.m_neverReady);
        EXPECT_TRUE(viewer.opened.empty());
        EXPECT_EQ(reportFilesIn(folder), report);
        closeUnchanged(doc);
    };
    asks(shop, "report-kept-after-move");
    fs::rename(shop.parent_path(), g_home / u8"přesuny" / u8"dílna 2");
    asks(g_home / u8"přesuny" / u8"dílna 2" / u8"hřídel.DXS", nullptr);

    // The forge, where it is now, opens it as its own and adds to it, asked nothing.
    auto* doc = openProject(movedForge);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->Document()->HasOwnReportPage());
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    prompt.m_shown.clear();
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_TRUE(doc->Document()->ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    closeUnchanged(doc);
    fs::remove_all(g_home / u8"přesuny");
}

// A project file linked under a second name lives on when another project is saved over its first
// name ("již existuje … nahradit?" Ano): its report is not the replaced file's. The program asks
// (30024) and the answer that Enter gives keeps it byte for byte, its owner as it was; the maker
// opened under the name it lives on finds the report its own and adds to it, asked nothing.
// Save As over a project file that lives on under another name (a hard link) asks before that
// file's report goes, whatever form its owner record has: as written now (the file's identity
// and path), as the first version that wrote records wrote it (the path alone), or none (a report
// of a program that kept no records). Answered "Ne", the report stays as it was, and the maker
// opened under the name it lives on adds to it unasked.
TEST(ReportInTheProgram, SaveAsOverAProjectLinkedUnderAnotherNameKeepsItsReport)
{
    for (const auto& [form, withReport] : {std::pair{"identity", true}, std::pair{"path only", true},
                                           std::pair{"none", true}, std::pair{"identity", false},
                                           std::pair{"path only", false}, std::pair{"none", false}})
    {
        SCOPED_TRACE(std::string(form) + (withReport ? ", replaced by a report" : ", deleted"));
        clearReports();
        CScriptedPrompt prompt;
        CPromptScope    scope(prompt);
        SRecordedOpener viewer;
        const fs::path  links = g_home / u8"odkazy";
        const fs::path  first = links / "d1" / u8"hřídel.DXS";
        const fs::path  second = links / "d1m" / u8"hřídel.DXS";
        fs::remove_all(links);
        fs::create_directories(first.parent_path());
        fs::create_directories(second.parent_path());
        ASSERT_NO_FATAL_FAILURE(saveWithTwoEntries(prompt, first));
        const fs::path folder = reportsFolder() / u8"hřídel";
        if (std::string(form) == "path only")
            std::ofstream(OwnerRecordPath(folder), std::ios::binary | std::ios::trunc)
                << fs::absolute(first).lexically_normal().string() << "\n";
        else if (std::string(form) == "none")
            fs::remove(OwnerRecordPath(folder));
        const auto        report = reportFilesIn(folder);
        const std::string record = ownerRecordIn(folder);
        ASSERT_GE(report.size(), 3u);  // its page, entries and the graph's picture
        fs::create_hard_link(first, second);

        // Another project, with an entry of its own or none, saved over the first name.
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        if (withReport)
            programtest::RunCommand(32819);
        prompt.m_shown.clear();
        prompt.m_files = {first};
        prompt.m_answers = {PromptAnswer::Yes, PromptAnswer::No};
        ASSERT_TRUE(doc->SaveAs());
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{ID_REPLACE_FILE, withReport ? 30024u : 30025u}));
        EXPECT_EQ(reportFilesIn(folder), report);
        if (std::string(form) == "identity")
        {
            EXPECT_EQ(ownerRecordIn(folder).substr(0, record.find('\n') + 1), record.substr(0, record.find('\n') + 1));
        }
        closeUnchanged(doc);

        // The maker under the name it lives on.
        doc = openProject(second);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->Document()->HasOwnReportPage());
        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        prompt.m_shown.clear();
        viewer.opened.clear();
        programtest::RunCommand(32819);
        programtest::RunCommand(32820);
        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_EQ(viewer.opened, std::vector<fs::path>{folder / u8"hřídel.html"});
        closeUnchanged(doc);
        fs::remove_all(links);
    }
}

// Another project's report kept at Save As stays kept: the saves of the file the project then
// has (Ctrl+S, "Ano" at the question on closing, Save As onto that file) write the project only,
// ask nothing about a report, and leave that report byte for byte, its record saying only that
// it is not that file's, as the file is after each save.
TEST(ReportInTheProgram, ASaveOfTheProjectsOwnFileLeavesAReportKeptAtSaveAs)
{
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;
    const fs::path    workshop = g_home / u8"F2";
    fs::create_directories(workshop);
    const fs::path kolo = workshop / u8"kolo.DXS";
    const fs::path hridel = workshop / u8"hřídel.DXS";
    for (const bool koloReport : {true, false})
    {
        SCOPED_TRACE(koloReport ? "kolo with a report" : "kolo without one");
        clearReports();
        fs::remove(kolo);
        fs::remove(hridel);
        // Reports/hřídel/ of another project, made before owner records.
        const fs::path folder = fs::path(CurrentSettings()->GetReportsPath().ToUtf8()) / u8"hřídel";
        fs::create_directories(folder / u8"hřídel_files");
        for (const char8_t* file : {u8"hřídel.html", u8"hřídel.rep", u8"hřídel.pdf", u8"hřídel_files/Tvrdost.png",
                                    u8"hřídel_files/Tvar.png"})
            std::ofstream(folder / fs::path(file)) << "jiný projekt: " << fs::path(file).string();
        auto other = FilesUnder(folder);
        ASSERT_EQ(other.size(), 5u);

        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        CDurenoxDoc& data = *doc->Document();
        prompt.m_files = {kolo};
        ASSERT_TRUE(doc->SaveAs());
        if (koloReport)
        {
            programtest::RunCommand(32819);
            programtest::RunCommand(32820);
            ASSERT_TRUE(data.HasOwnReportPage());
        }
        ASSERT_NO_FATAL_FAILURE(saveAsAnsweredByEnter(doc, prompt, hridel, koloReport ? 30024u : 30025u));
        // The report's files stay; beside them the record says the report is not hřídel.DXS's.
        EXPECT_EQ(reportFilesIn(folder), other);
        EXPECT_EQ(ownerRecordIn(folder), recordExcluding(hridel));

        // Mn changed, Ctrl+S.
        data.steels[data.config.currentSteel]->Mn = 1.2;
        doc->Modify(true);
        prompt.m_shown.clear();
        programtest::RunCommand(57603);
        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(reportFilesIn(folder), other);
        EXPECT_EQ(ownerRecordIn(folder), recordExcluding(hridel));

        // Save As onto the file it has, "Ano" to replacing the project file.
        {
            CScriptedPrompt again;
            CPromptScope    answering(again);
            again.m_files = {hridel};
            again.m_answers = {PromptAnswer::Yes};
            ASSERT_TRUE(doc->SaveAs());
            EXPECT_EQ(again.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        }
        EXPECT_EQ(reportFilesIn(folder), other);
        EXPECT_EQ(ownerRecordIn(folder), recordExcluding(hridel));

        // Closed after a change: "Uložit změny v projektu hřídel.DXS?" answered by Enter, "Ano".
        data.steels[data.config.currentSteel]->Mn = 1.3;
        doc->Modify(true);
        {
            CEnterInMessageBoxes enter;
            prompt.m_shown.clear();
            EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(doc));
            programtest::Settle();
            EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{61699});
            EXPECT_FALSE(enter.m_neverReady);
        }
        EXPECT_EQ(reportFilesIn(folder), other) << "no page or picture of this project";
        EXPECT_EQ(ownerRecordIn(folder), recordExcluding(hridel)) << "no owner record of this project";
        CDurenoxDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(hridel).ok);
        EXPECT_DOUBLE_EQ(saved.steels[saved.config.currentSteel]->Mn, 1.3);
    }
}

// Removing an entry of a report made before the project was opened again: a page that gives no
// entry says so and changes nothing; an entry of the report goes; removing the last entry asks
// before the report's files go, and Enter keeps them.
TEST(ReportInTheProgram, RemovingAnEntryNeverDeletesTheReportUnasked)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    const fs::path file = g_home / u8"kalení dvou zápisů.DXS";
    saveWithTwoEntries(prompt, file);
    auto* doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&       data = *doc->Document();
    const SReportFiles report(data);
    const auto         made = FilesUnder(report.page.parent_path());
    ASSERT_GE(made.size(), 3u);  // the page and both pictures
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);

    // "Vlastnosti oceli", a page that gives no entry.
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Steel));
    programtest::Settle();
    {
        CPictureThenEnter enter(
            [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "report-entry-not-removed"); });
        prompt.m_shown.clear();
        programtest::RunCommand(32824);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30038});
        EXPECT_FALSE(enter.m_neverReady);
    }
    EXPECT_EQ(FilesUnder(report.page.parent_path()), made);
    EXPECT_TRUE(data.reportExists);

    // "Ochlazovací křivky": the cooling curves, an entry of the report, go without a question;
    // the stored entries and its picture follow at once, the page when the report is shown next.
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    prompt.m_shown.clear();
    programtest::RunCommand(32824);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    const auto kept = FilesUnder(report.page.parent_path());
    const std::string entries = fs::path(report.page).replace_extension(".rep").filename().string();
    EXPECT_NE(kept.at(entries), made.at(entries));
    const std::string cooling = (report.files / "CoolingCurves.png").lexically_relative(report.page.parent_path()).string();
    ASSERT_TRUE(made.contains(cooling));
    auto withoutEntries = [&entries, &cooling](auto aFiles) {
        aFiles.erase(entries);
        aFiles.erase(cooling);
        return aFiles;
    };
    EXPECT_FALSE(kept.contains(cooling));
    EXPECT_TRUE(withoutEntries(kept) == withoutEntries(made)) << "the rest stays as it was";

    // The curve's result, the last entry: the report's files would go; the program asks, and
    // Enter keeps them and the entry.
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    {
        CPictureThenEnter enter(
            [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "report-entry-removal-question"); });
        prompt.m_shown.clear();
        programtest::RunCommand(32824);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30037});
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_TRUE(enter.m_messages[0].Contains(wxString::FromUTF8(report.page.parent_path().string())))
            << enter.m_messages[0];
        EXPECT_FALSE(enter.m_neverReady);
    }
    EXPECT_EQ(FilesUnder(report.page.parent_path()), kept);
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    EXPECT_TRUE(data.reportExists);

    closeUnchanged(doc);
}

// A report whose stored entries were damaged: the next entry asks first, in the program's own
// message box, and Enter keeps the page, its pictures and the rest byte for byte; shown, the page
// is the one that was there.
TEST(ReportInTheProgram, ADamagedEntriesFileAsksBeforeThePageLosesItsEntries)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    const fs::path file = g_home / u8"kalení s poškozeným seznamem.DXS";
    saveWithTwoEntries(prompt, file);
    auto* doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    const SReportFiles report(*doc->Document());
    const fs::path     folder = report.page.parent_path();
    closeUnchanged(doc);

    // Its ".rep" loses its last line, and the project is opened again.
    const fs::path    entries = fs::path(report.page).replace_extension(".rep");
    const std::vector<unsigned char> bytes = ReadBytes(entries);
    const std::string                text(bytes.begin(), bytes.end());
    std::ofstream(entries, std::ios::binary | std::ios::trunc) << text.substr(0, text.rfind('\n', text.size() - 2) + 1);
    const auto before = FilesUnder(folder);
    doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    {
        CPictureThenEnter enter(
            [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "report-unknown-entries-question"); });
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30041});
        ASSERT_EQ(enter.m_messages.size(), 1u);
        EXPECT_TRUE(enter.m_messages[0].Contains(wxString::FromUTF8(folder.string()))) << enter.m_messages[0];
        EXPECT_FALSE(enter.m_neverReady);
    }
    EXPECT_EQ(FilesUnder(folder), before);
    EXPECT_TRUE(doc->Document()->ReportSettings().IsEmpty());
    viewer.opened.clear();
    programtest::RunCommand(32820);
    EXPECT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    EXPECT_EQ(FilesUnder(folder), before);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30041});

    // Yes lets the entries the program does not know go, and their pictures with them: the
    // folder holds the picture of the entry added now, and no other.
    {
        CYesInMessageBoxes yes;
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30041});
        EXPECT_FALSE(yes.m_neverReady);
    }
    EXPECT_EQ(picturesIn(report), std::set<std::string>{"CoolingCurves.png"});
    closeUnchanged(doc);
}

// A ".rep" whose numbers are not finite or lie outside their range ("Popouštění po dobu nan min
// při teplotě inf °C") is one this program did not write: the next entry asks before the page
// loses the entries it holds (30041), and the keeping answer leaves every file as it was.
TEST(ReportInTheProgram, EntriesWithNumbersNoRunGivesAreAskedAbout)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    const fs::path  file = g_home / u8"čísla" / u8"kolo.DXS";
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    ASSERT_NO_FATAL_FAILURE(saveWithTwoEntries(prompt, file));
    const fs::path                   folder = reportsFolder() / u8"kolo";
    const fs::path                   entries = folder / u8"kolo.rep";
    const std::vector<unsigned char> bytes = ReadBytes(entries);
    const std::string                written(bytes.begin(), bytes.end());
    /// The stored entries with the line of key aKey (and what follows it) replaced by aLine.
    const auto with = [&written](const std::string& aKey, const std::string& aLine) {
        const std::size_t at = written.find("\n" + aKey + " ") + 1;
        return written.substr(0, at) + aLine + written.substr(written.find('\n', at));
    };
    const std::size_t numbers = written.find("\nnumbers ");
    ASSERT_NE(numbers, std::string::npos);
    const std::string numbersLine = written.substr(numbers + 1, written.find('\n', numbers + 1) - numbers - 1);
    ASSERT_FALSE(numbersLine.ends_with(" -")) << "the entry holds its run's numbers";
    // The numbers' line with its fields aFields (0: whether tempered) replaced by aValue.
    const auto withNumbers = [&](std::initializer_list<int> aFields, const std::string& aValue) {
        std::vector<std::string> fields;
        std::istringstream       in(numbersLine.substr(std::strlen("numbers ")));
        for (std::string field; in >> field;)
            fields.push_back(field);
        for (const int field : aFields)
            fields.at(static_cast<std::size_t>(field)) = aValue;
        std::string line = "numbers";
        for (const std::string& field : fields)
            line += " " + field;
        return with("numbers", line);
    };
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"a tempering of nan minutes at inf °C", with("tempering", "tempering 1 nan inf")},
        {"a tempering of 1e308 hours", with("tempering", "tempering 1 1e308 550")},
        {"a share that is nan", withNumbers({1}, "nan")},
        {"a hardness of 1e308", withNumbers({10}, "1e308")},
        {"a strength of -inf", withNumbers({14}, "-inf")},
        // Each share is one a run gives, but no run gives all five.
        {"five shares of 100 %", withNumbers({1, 2, 3, 4, 5}, "100")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::ofstream(entries, std::ios::binary | std::ios::trunc) << c.text;
        const auto before = FilesUnder(folder);
        CDurenoxWxDoc* doc = openProject(file);
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->Document()->ReportSettings().IsEmpty()) << "no entries read";
        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30041});
        EXPECT_EQ(FilesUnder(folder), before);
        closeUnchanged(doc);
    }
    fs::remove_all(file.parent_path());
}

// Links placed in a report's folder, where its page, its entries and a picture go, lead to the
// user's files elsewhere: the report's own files take their places, and those files stay as
// they were.
TEST(ReportInTheProgram, LinksInTheReportFolderLeaveTheFilesTheyPointTo)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    const fs::path file = g_home / u8"odkazy.DXS";
    fs::remove(file);
    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
    ASSERT_NE(doc, nullptr);
    prompt.m_files = {file};
    ASSERT_TRUE(doc->SaveAs());
    const SReportFiles report(*doc->Document());
    const fs::path     outside = g_home / u8"mimo zprávu";
    fs::remove_all(outside);
    fs::create_directories(outside);
    fs::create_directories(report.files);
    const std::pair<fs::path, fs::path> links[] = {{report.page, outside / u8"stránka.html"},
                                                   {fs::path(report.page).replace_extension(".rep"), outside / u8"seznam.txt"},
                                                   {report.files / "CoolingCurves.png", outside / u8"graf.png"}};
    for (const auto& [place, target] : links)
    {
        std::ofstream(target, std::ios::binary) << "a file of the user's: " << target.filename().string();
        fs::create_symlink(target, place);
    }
    const auto before = FilesUnder(outside);

    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    EXPECT_EQ(FilesUnder(outside), before);
    for (const auto& [place, target] : links)
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(place))) << place;
    EXPECT_NE(ReadUtf16File(report.page).find(report.Src("CoolingCurves.png")), std::string::npos);
    EXPECT_GT(colourCount(report.files / "CoolingCurves.png"), 10u);
    closeUnchanged(doc);
    fs::remove_all(outside);
}

// The PDF of a report whose entries did not change is converted from its page as it stands: a
// FIFO put in place of a picture it refers to is refused by its name at once, never waited on,
// and the window goes on.
TEST(ReportInTheProgram, APictureThatIsNoFileIsRefusedByThePdf)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    const fs::path file = g_home / u8"roura místo obrázku.DXS";
    saveWithTwoEntries(prompt, file);
    auto* doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    const SReportFiles report(*doc->Document());
    const fs::path     picture = report.files / "CoolingCurves.png";
    fs::remove(picture);
    CFifoGuard fifo(picture, std::chrono::seconds(5));
    ASSERT_TRUE(fifo.Made());
    const fs::path pdf = g_home / u8"roura.pdf";
    fs::remove(pdf);
    prompt.m_files = {pdf};
    prompt.m_shown.clear();
    {
        CPictureThenEnter enter(
            [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "report-pdf-picture-refused"); });
        programtest::RunCommand(32844);
        programtest::Settle();
        EXPECT_FALSE(enter.m_neverReady);
    }
    ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{20107});
    EXPECT_NE(prompt.m_shown[0].reason.ToUtf8().find(picture.string()), std::string::npos)
        << prompt.m_shown[0].reason.ToUtf8();
    EXPECT_FALSE(fs::exists(pdf));
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited()) << "the PDF waited on the picture";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(picture)));
    closeUnchanged(doc);
}

namespace
{
/// A small file system of its own (tmpfs of aKiB, with aInodes files at most where given)
/// mounted on aFolder while it lives, which can be filled up; mounting needs root, and a test
/// without it is skipped.
class CSmallDisk
{
public:
    CSmallDisk(const fs::path& aFolder, int aKiB, int aInodes = 0) : m_folder(aFolder)
    {
        fs::create_directories(aFolder);
        std::string options = "size=" + std::to_string(aKiB) + "k";
        if (aInodes > 0)
            options += ",nr_inodes=" + std::to_string(aInodes);
        m_mounted = ::mount("tmpfs", aFolder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        if (!m_mounted)
            m_error = std::strerror(errno);
    }
    ~CSmallDisk()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool               Mounted() const { return m_mounted; }
    const std::string& Error() const { return m_error; }
    /// Fills the disk but aFreeBytes (whole pages of it) with a file of its own.
    void Fill(std::size_t aFreeBytes)
    {
        const fs::path filler = m_folder / ".plno";
        const int      fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size()))
        {
        }
        struct stat st;
        ASSERT_EQ(::fstat(fd, &st), 0);
        ASSERT_EQ(::ftruncate(fd, st.st_size / 4096 * 4096 - static_cast<off_t>(aFreeBytes)), 0);
        ::close(fd);
    }
    void Empty() { fs::remove(m_folder / ".plno"); }
    /// Takes every inode left with empty files of its own: no file or folder can be made.
    void TakeInodes()
    {
        for (int i = 0;; ++i)
        {
            const int fd = ::open((m_folder / (".inode" + std::to_string(i))).c_str(), O_WRONLY | O_CREAT, 0600);
            if (fd < 0)
                break;
            ::close(fd);
        }
    }

private:
    fs::path    m_folder;
    bool        m_mounted = false;
    std::string m_error;
};
} // namespace

// The body page's picture of the temperatures on a full disk: it is written beside its place
// and put there whole, so a write that fails leaves no picture cut inside its data (nor an
// earlier picture damaged), is told (the page's "%s  %d"), and adds no entry (before, a
// 4,096-byte picture was left in place, added to the report with no word). A cut's entry whose
// graph does not fit adds no body picture either.
TEST(ReportInTheProgram, APictureOnAFullDiskIsToldAndAddsNothing)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    const fs::path file = g_home / u8"plný disk.DXS";
    fs::remove(file);
    prompt.m_files = {file};
    ASSERT_TRUE(doc->SaveAs());
    CDurenoxDoc&       data = *doc->Document();
    const SReportFiles report(data);
    fs::remove_all(report.page.parent_path());
    CSmallDisk disk(report.page.parent_path(), 1024);
    if (!disk.Mounted())
    {
        closeUnchanged(doc);
        GTEST_SKIP() << "no small file system to fill: mounting a tmpfs needs root (" << disk.Error() << ")";
    }
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    waitForSize(*bodies->PreviewWindow());
    const fs::path picture = report.files / "2DActualTemp.png";
    auto addOnScreen = [&] {
        CEnterInMessageBoxes enter;
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        programtest::Settle();
        EXPECT_FALSE(enter.m_neverReady);
    };

    // One page of the disk left: the picture does not fit.
    fs::create_directories(report.files);
    disk.Fill(4096);
    addOnScreen();
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3999});
    EXPECT_FALSE(fs::exists(picture));
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));

    // Room again: it is added; full again, taken again: the earlier picture stays whole.
    disk.Empty();
    addOnScreen();
    EXPECT_TRUE(prompt.ShownIds().empty());
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    const std::vector<unsigned char> whole = ReadBytes(picture);
    EXPECT_GT(colourCount(picture), 10u);
    disk.Fill(0);
    addOnScreen();
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3999});
    EXPECT_TRUE(ReadBytes(picture) == whole) << "the earlier picture stays as it was";
    disk.Empty();

    // The cut and the temperature cut with room for the body's picture but not for the graph:
    // the entry is both or neither, so nothing is added, not the picture either; the failure is
    // told once, and there is then no entry to remove.
    const fs::path entries = fs::path(report.page).replace_extension(".rep");
    const struct
    {
        const char*    name;
        ResultViewKind window;
        ReportSection  section;
        const char*    graph;
        const char*    picture;
    } cuts[] = {{"cut", ResultViewKind::BodyCut, ReportSection::Cut, "2DCut.png", "BodyCut.png"},
                {"temperature cut", ResultViewKind::BodyTempCut, ReportSection::TemperatureCut, "2DTempCut.png",
                 "BodyTempCut.png"}};
    for (const auto& cut : cuts)
    {
        SCOPED_TRACE(cut.name);
        doc->ShowInputFrame();
        programtest::Settle();
        wxWindow* canvas = nullptr;
        if (cut.window == ResultViewKind::BodyCut)
        {
            runWithDialog<CDlgBelowSurfaceMech>(32823);
            auto* view = firstView<CBodyCutResultView>(*doc);
            ASSERT_NE(view, nullptr);
            canvas = view->GetCanvas();
        }
        else
        {
            data.ShowCutTemperatures(data.projects[0]->nodes[0]->times.GetSize() / 2);
            programtest::Settle();
            auto* view = firstView<CBodyTempCutResultView>(*doc);
            ASSERT_NE(view, nullptr);
            canvas = view->GetCanvas();
        }
        waitForSize(*canvas);
        ASSERT_EQ(doc->ActiveView(), cut.window);
        // With room, the sizes of its two pictures; the entry goes again.
        addOnScreen();
        ASSERT_TRUE(prompt.ShownIds().empty());
        ASSERT_TRUE(data.ReportSettings().HasSection(cut.section));
        const std::uintmax_t graphBytes = fs::file_size(report.files / cut.graph);
        const std::size_t    room = (fs::file_size(report.files / cut.picture) / 4096 + 1) * 4096;
        ASSERT_GT(graphBytes, room + 4096) << "the graph would fit where the body's picture does";
        programtest::RunCommand(32824);
        ASSERT_FALSE(data.ReportSettings().HasSection(cut.section));
        const std::vector<unsigned char> stored = ReadBytes(entries);

        disk.Fill(room);
        addOnScreen();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{40147});
        EXPECT_FALSE(data.ReportSettings().HasSection(cut.section));
        for (const char* written : {cut.graph, cut.picture})
            EXPECT_FALSE(fs::exists(report.files / written)) << written;
        EXPECT_TRUE(ReadBytes(entries) == stored) << "the stored entries stay as they were";
        disk.Empty();
        ASSERT_EQ(doc->ActiveView(), cut.window);
        {
            CEnterInMessageBoxes enter;
            prompt.m_shown.clear();
            programtest::RunCommand(32824);
            programtest::Settle();
            EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30038});
            EXPECT_FALSE(enter.m_neverReady);
        }
    }
    closeUnchanged(doc);
}

// With the pictures folder impossible to make (no inode left on the report's disk), the entries
// whose savers tell their own failures, the cooling curves and the body's temperatures, add
// nothing and say so, naming the folder (before, they were refused without a word).
TEST(ReportInTheProgram, APicturesFolderThatCannotBeMadeIsToldAndAddsNothing)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    const fs::path file = g_home / u8"bez inodů.DXS";
    fs::remove(file);
    prompt.m_files = {file};
    ASSERT_TRUE(doc->SaveAs());
    const SReportFiles report(data);
    fs::remove_all(report.page.parent_path());
    CSmallDisk disk(report.page.parent_path(), 4096, 64);
    if (!disk.Mounted())
    {
        closeUnchanged(doc);
        GTEST_SKIP() << "no file system of its own to take the inodes of: mounting a tmpfs needs root ("
                     << disk.Error() << ")";
    }
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    // A report with an entry, the curve's result; its pictures folder gone, and no inode left.
    programtest::RunCommand(32827);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    ASSERT_TRUE(prompt.ShownIds().empty());
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::SingleCurveGraph));
    fs::remove_all(report.files);
    disk.TakeInodes();
    std::error_code error;
    ASSERT_FALSE(fs::create_directory(report.files, error));

    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    auto* hardening = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves));
    ASSERT_TRUE(bodies && hardening);
    const struct
    {
        ProjectPage   page;
        wxWindow*     window;
        ReportSection section;
    } tried[] = {{ProjectPage::CoolingCurves, hardening->GraphWindow(), ReportSection::CoolingCurves},
                 {ProjectPage::Bodies, bodies->PreviewWindow(), ReportSection::ActualTemperature}};
    for (const auto& entry : tried)
    {
        SCOPED_TRACE(static_cast<int>(entry.section));
        doc->ShowInputFrame();
        ASSERT_TRUE(root->SwitchToPage(entry.page));
        programtest::Settle();
        waitForSize(*entry.window);
        ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
        CEnterInMessageBoxes enter;
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        programtest::Settle();
        EXPECT_FALSE(enter.m_neverReady);
        ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{40147});
        EXPECT_NE(prompt.m_shown[0].reason.ToUtf8().find(report.files.string()), std::string::npos)
            << prompt.m_shown[0].reason.ToUtf8();
        EXPECT_FALSE(data.ReportSettings().HasSection(entry.section));
        EXPECT_FALSE(fs::exists(report.files));
    }
    closeUnchanged(doc);
}

// The owner record in the program: its maker finds its report its own even where a line
// excludes a deleted file whose identity the disk gave the maker, or whose path the maker was
// moved to, and a record that would grow past what its reader takes stays as it is, the
// report with it, when another project of the name is given it (30031, yes), with 30042 told.
TEST(ReportInTheProgram, TheOwnerRecordNeverExcludesItsMakerNorGrowsPastItsReader)
{
    clearReports();
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    const fs::path maker = g_home / u8"dílna" / u8"záznam.DXS";
    const fs::path other = g_home / u8"zkušebna" / u8"záznam.DXS";
    for (const fs::path& file : {maker, other})
    {
        fs::create_directories(file.parent_path());
        fs::remove(file);
    }
    saveWithTwoEntries(prompt, maker);
    CDurenoxWxDoc* doc = openProject(maker);
    ASSERT_NE(doc, nullptr);
    const SReportFiles report(*doc->Document());
    closeUnchanged(doc);
    const fs::path     record = OwnerRecordPath(report.page.parent_path());
    const std::vector<unsigned char> owned = ReadBytes(record);
    std::string ownerLine(owned.begin(), owned.end());
    ownerLine.pop_back();
    const std::string identity = ownerLine.substr(0, ownerLine.find("] ") + 2);
    // A line of a deleted file whose place the maker took: the identity the disk gave the maker
    // after the file was deleted, or the file's path, the maker moved there.
    const fs::path moved = g_home / u8"sklad" / u8"záznam.DXS";
    fs::create_directories(moved.parent_path());
    for (const bool byPath : {false, true})
    {
        SCOPED_TRACE(byPath ? "the maker moved to the path of the deleted file" : "the maker has its identity");
        std::string excluding = "\nnot " + identity + (g_home / u8"smazaná" / u8"záznam.DXS").string() + "\n";
        if (byPath)
        {
            std::ofstream(moved) << "project";
            excluding = recordExcluding(moved);
            fs::remove(moved);
            fs::rename(maker, moved);
        }
        std::ofstream(record, std::ios::binary | std::ios::trunc) << ownerLine << excluding;
        doc = openProject(byPath ? moved : maker);
        ASSERT_NE(doc, nullptr);
        auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
        ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
        programtest::Settle();
        {
            CEnterInMessageBoxes enter;
            prompt.m_shown.clear();
            viewer.opened.clear();
            programtest::RunCommand(32819);
            programtest::RunCommand(32820);
            EXPECT_TRUE(prompt.ShownIds().empty());
            EXPECT_EQ(viewer.opened, std::vector<fs::path>{report.page});
        }
        closeUnchanged(doc);
    }
    fs::remove_all(moved.parent_path());

    // Lines of other projects' files, all there, up to the reader's limit but two bytes.
    std::string text = ownerLine;
    for (int i = 0; text.size() + 200 < 16382; ++i)
    {
        const fs::path excluded = g_home / u8"jinde" / ("projekt " + std::to_string(i)) / u8"záznam.DXS";
        fs::create_directories(excluded.parent_path());
        std::ofstream(excluded) << "project";
        text += "\nnot " + excluded.string();
    }
    // And one more, so that the record is 16,382 bytes: naming the other project's file, a few
    // bytes longer than the maker's, it would be too long.
    const std::string folder = (g_home / u8"jinde").string() + "/";
    const fs::path    last = folder + std::string(16382 - 1 - text.size() - 5 - folder.size(), 'x');
    std::ofstream(last) << "project";
    text += "\nnot " + last.string();
    ASSERT_EQ(text.size() + 1, 16382u);
    std::ofstream(record, std::ios::binary | std::ios::trunc) << text << "\n";
    const auto before = FilesUnder(report.page.parent_path());
    // Another project saved under the name keeps the report (Enter): the word that it is not
    // that project's does not fit into the record.
    doc = resultsapp::NewProjectOnItsCoolingCurves();
    ASSERT_NE(doc, nullptr);
    prompt.m_files = {other};
    {
        CEnterInMessageBoxes enter;
        prompt.m_shown.clear();
        ASSERT_TRUE(doc->SaveAs());
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30025, 30042}));
        EXPECT_FALSE(enter.m_neverReady);
    }
    EXPECT_TRUE(FilesUnder(report.page.parent_path()) == before) << "the report stays as it was";
    // Opened again, it goes by the name of the report.
    closeUnchanged(doc);
    doc = openProject(other);
    ASSERT_NE(doc, nullptr);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    // Given it by yes: nothing changes.
    {
        CYesInMessageBoxes yes;
        prompt.m_shown.clear();
        programtest::RunCommand(32819);
        programtest::Settle();
        EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30042}));
        ASSERT_EQ(yes.m_messages.size(), 2u);
        EXPECT_TRUE(yes.m_messages[1].Contains(wxString::FromUTF8(report.page.parent_path().string())));
        EXPECT_FALSE(yes.m_neverReady);
    }
    EXPECT_TRUE(FilesUnder(report.page.parent_path()) == before) << "the report stays as it was";
    EXPECT_FALSE(doc->Document()->ReportSettings().HasSection(ReportSection::CoolingCurves));
    closeUnchanged(doc);
    fs::remove_all(g_home / u8"jinde");
}

TEST(ReportInTheProgram, AQuenchedBarsStructureMakesAReportThatFitsThePage)
{
    clearReports();
    CScriptedPrompt       prompt;
    CPromptScope          scope(prompt);
    SRecordedOpener       viewer;
    std::vector<fs::path>& opened = viewer.opened;

    // A 60 mm bar of 42CrMo4 quenched from 850 °C in the shipped still water, then in still air.
    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();

    // The structure window's phases go into the report, which is shown and saved as PDF.
    runWithDialog<CDlgStructOptions>(32825);
    std::vector<CContourResultView*> phasePanes;
    for (wxView* view : doc->GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CStructureView))
            phasePanes.push_back(pane);
    ASSERT_FALSE(phasePanes.empty());
    for (wxWindow* canvas : canvasesOf(phasePanes))
        waitForSize(*canvas);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Structure);
    programtest::RunCommand(32819);
    ASSERT_TRUE(data.ReportSettings().HasSection(ReportSection::Structure));
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(opened, std::vector<fs::path>{report.page});
    const fs::path pdf = report.page.parent_path() / "zpráva.pdf";
    prompt.m_files.push_back(pdf);
    programtest::RunCommand(32844);
    EXPECT_TRUE(prompt.ShownIds().empty());
    ASSERT_TRUE(fs::exists(pdf));

    // Every picture of the page is scaled to the page's width in a browser ...
    const std::string html = ReadUtf16File(report.page);
    int pictures = 0;
    for (std::size_t at = html.find("<img "); at != std::string::npos; at = html.find("<img ", at + 1), ++pictures)
        EXPECT_NE(html.substr(at, html.find('>', at) - at).find("max-width: calc(100% - 10px)"), std::string::npos)
            << html.substr(at, 200);
    EXPECT_EQ(pictures, static_cast<int>(phasePanes.size()) + 1);  // and the bar's shape
    // ... and lies between the margins of the PDF's pages, whose text no border crosses and
    // whose fonts poppler reads without a warning.
    const std::vector<double> widths = PdfPictureWidths(pdf);
    EXPECT_EQ(widths.size(), static_cast<std::size_t>(pictures));
    for (double width : widths)
        EXPECT_LE(width, 595.0 - 2 * 10 + 1) << width;
    const std::vector<std::string> crossed = CrossedWords(pdf);
    EXPECT_TRUE(crossed.empty()) << crossed.front();
    EXPECT_EQ(CommandErrors("pdffonts " + Quoted(pdf)), "");
    const std::string text = CommandOutput("pdftotext " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("Strukturní podíly"), std::string::npos) << text;
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 80 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-quench-pdf"));

    closeUnchanged(doc);
}

// --- from one start of the program to the next ------------------------------------------------
// The tests below end the program and start it again between their steps: each step is a test
// of ReportNextStart, run by programtest::RunNextStart as a start of the program of its own in
// one home (DISABLED_ keeps the steps out of every other run).

namespace
{
/// The steps aSteps of ReportNextStart (their names without DISABLED_), each a start of the
/// program of its own, in one home aHome of their own under the suite's; true when every one
/// passed. A step that fails ends the run.
bool runStarts(const char* aHome, std::initializer_list<const char*> aSteps)
{
    const fs::path home = g_home / aHome;
    fs::remove_all(home);
    bool passed = true;
    for (const char* step : aSteps)
        if (passed && !programtest::RunNextStart(home, std::string("ReportNextStart.DISABLED_") + step))
            passed = false;
    fs::remove_all(home);
    return passed;
}

/// What the owner record of the other project's report says in the steps of a case
/// (KALORIX_TEST_OWNER_RECORD): "none" (a report made before records) or "gone" (it names a
/// project file that is gone).
constexpr const char* kRecordCase = "KALORIX_TEST_OWNER_RECORD";

/// The other project of the name "hřídel", the forge's, which made the report Reports/hřídel/.
fs::path forgeProject()
{
    return g_home / u8"kovárna" / u8"hřídel.DXS";
}

/// The files of the forge's report, made by a program of its own: its page, entries, PDF and two
/// pictures, each file its own text.
std::map<std::string, std::vector<unsigned char>> forgeReport()
{
    std::map<std::string, std::vector<unsigned char>> files;
    for (const char8_t* file : {u8"hřídel.html", u8"hřídel.rep", u8"hřídel.pdf", u8"hřídel_files/Tvrdost.png",
                                u8"hřídel_files/Tvar.png"})
    {
        const std::string name = fs::path(file).string();
        const std::string text = "report of the forge: " + name;
        files[name] = std::vector<unsigned char>(text.begin(), text.end());
    }
    return files;
}
} // namespace

TEST(ReportNextStart, DISABLED_KoloSavedAsHridelKeepsTheForgesReport)
{
    const char* recordCase = std::getenv(kRecordCase);
    ASSERT_NE(recordCase, nullptr);
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;

    // The forge's project file, and its report under Reports/hřídel/.
    fs::create_directories(forgeProject().parent_path());
    ASSERT_TRUE(CDurenoxDoc().OnSaveDocument(forgeProject()).ok);
    const fs::path folder = reportsFolder() / u8"hřídel";
    for (const auto& [name, bytes] : forgeReport())
    {
        fs::create_directories((folder / fs::path(name)).parent_path());
        std::ofstream(folder / fs::path(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
    }
    if (std::string(recordCase) == "gone")
        std::ofstream(OwnerRecordPath(folder)) << (g_home / u8"stará kovárna" / u8"hřídel.DXS").string() << "\n";
    ASSERT_EQ(reportFilesIn(folder), forgeReport());

    // kolo.DXS with its cooling curves in its own report, saved as F2/hřídel.DXS: the program
    // asks about the forge's report, and Enter keeps it.
    const fs::path workshop = g_home / u8"F2";
    fs::create_directories(workshop);
    CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
    ASSERT_NE(doc, nullptr);
    prompt.m_files = {workshop / u8"kolo.DXS"};
    ASSERT_TRUE(doc->SaveAs());
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    ASSERT_TRUE(doc->Document()->HasOwnReportPage());
    CEnterInMessageBoxes enter;
    prompt.m_shown.clear();
    prompt.m_files = {workshop / u8"hřídel.DXS"};
    ASSERT_TRUE(doc->SaveAs());
    programtest::Settle();
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{30024});
    EXPECT_FALSE(enter.m_neverReady);
    EXPECT_EQ(reportFilesIn(folder), forgeReport());
    closeUnchanged(doc);
}

TEST(ReportNextStart, DISABLED_HridelOpenedAgainLeavesTheForgesReport)
{
    IPrompt&          program = Prompts();
    CMessagesOnScreen prompt(program);
    CPromptScope      scope(prompt);
    SRecordedOpener   viewer;
    const fs::path    folder = reportsFolder() / u8"hřídel";
    const std::string record = ownerRecordIn(folder);
    ASSERT_EQ(reportFilesIn(folder), forgeReport());

    // F2/hřídel.DXS, opened in this start of the program, finds the report another project's:
    // add an entry, show, save as PDF, remove an entry and delete the report, each answered by
    // Enter, leave every file of it byte for byte.
    const fs::path file = g_home / u8"F2" / u8"hřídel.DXS";
    auto*          doc = openProject(file);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Document()->reportExists);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    const fs::path pdf = g_home / u8"F2" / u8"zpráva.pdf";
    prompt.m_files = {pdf};
    CEnterInMessageBoxes enter;
    for (const int command : {32819, 32820, 32844, 32824, 32841})
        programtest::RunCommand(command);
    programtest::Settle();
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30031, 30033, 30031, 30034, 20101, 30038, 30032, 30036}));
    EXPECT_EQ(enter.m_messages.size(), 8u);
    EXPECT_FALSE(enter.m_neverReady);
    EXPECT_TRUE(viewer.opened.empty());
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(reportFilesIn(folder), forgeReport());
    EXPECT_EQ(ownerRecordIn(folder), record);
    closeUnchanged(doc);

    // The forge's project opens it as its own: shown as it stands, without a question.
    doc = openProject(forgeProject());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->Document()->reportExists);
    EXPECT_TRUE(doc->Document()->HasOwnReportPage());
    prompt.m_shown.clear();
    programtest::RunCommand(32820);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_EQ(viewer.opened, std::vector<fs::path>{folder / u8"hřídel.html"});
    EXPECT_EQ(reportFilesIn(folder), forgeReport());
    closeUnchanged(doc);
}

// A report kept at Save As (30024, Enter) stays another project's after the program is ended and
// started again on the project saved: made before owner records, or recorded for a project file
// that is gone since.
TEST(ReportInTheProgram, AReportKeptAtSaveAsStaysAnotherProjectsInTheNextStart)
{
    for (const char* recordCase : {"none", "gone"})
    {
        SCOPED_TRACE(recordCase);
        ::setenv(kRecordCase, recordCase, 1);
        EXPECT_TRUE(runStarts((std::string("next-start-") + recordCase).c_str(),
                              {"KoloSavedAsHridelKeepsTheForgesReport", "HridelOpenedAgainLeavesTheForgesReport"}));
        ::unsetenv(kRecordCase);
    }
}

TEST(ReportNextStart, DISABLED_FirstDayCoolingCurvesAndTemperatures)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    // A 60 mm rod of 42CrMo4 quenched and run through the structure calculation, saved.
    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    prompt.m_files = {g_home / u8"kalení tyče.DXS"};
    ASSERT_TRUE(doc->SaveAs());
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);

    // The body's temperatures from the body page, the cooling curves from the hardening page.
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32819);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    EXPECT_TRUE(prompt.ShownIds().empty());
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    const std::string html = ReadUtf16File(report.page);
    for (const std::string& picture :
         std::vector<std::string>{"2DActualTemp.png", "CoolingCurves.png", data.projects[0]->shape.name.ToUtf8() + ".png"})
        EXPECT_NE(html.find(report.Src(picture)), std::string::npos) << picture;
    closeUnchanged(doc);
}

TEST(ReportNextStart, DISABLED_SecondDayHardnessCut)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    auto* doc = openProject(g_home / u8"kalení tyče.DXS");
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_TRUE(root && root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();

    // The hardness along a cut added, and the report shown: the page holds both days' entries.
    runWithDialog<CDlgBelowSurfaceMech>(32823);
    auto* cut = firstView<CBodyCutResultView>(*doc);
    ASSERT_NE(cut, nullptr);
    waitForSize(*cut->GetCanvas());
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::BodyCut);
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    EXPECT_TRUE(prompt.ShownIds().empty());
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    const std::string shape = data.projects[0]->shape.name.ToUtf8() + ".png";
    const std::string html = ReadUtf16File(report.page);
    for (const std::string& picture :
         std::vector<std::string>{"2DActualTemp.png", "CoolingCurves.png", shape, "2DCut.png", "BodyCut.png"})
        EXPECT_NE(html.find(report.Src(picture)), std::string::npos) << picture;
    // The page as the PDF shows it.
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
    {
        const fs::path pdf = report.page.parent_path() / u8"dva dny.pdf";
        prompt.m_files = {pdf};
        programtest::RunCommand(32844);
        EXPECT_TRUE(fs::exists(pdf));
        CommandOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-two-days-pdf"));
    }

    // The body's temperatures, an entry of the first day, removed: the next page lacks them and
    // keeps the rest.
    doc->ShowInputFrame();
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32824);
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    programtest::RunCommand(32820);
    const std::string after = ReadUtf16File(report.page);
    EXPECT_EQ(after.find(report.Src("2DActualTemp.png")), std::string::npos);
    for (const std::string& picture : std::vector<std::string>{"CoolingCurves.png", shape, "2DCut.png", "BodyCut.png"})
        EXPECT_NE(after.find(report.Src(picture)), std::string::npos) << picture;
    EXPECT_FALSE(fs::exists(report.files / "2DActualTemp.png")) << "the removed entry's picture goes with it";
    closeUnchanged(doc);
}

// A report built over two days, the program ended and started again between them, holds the
// entries of both, and an entry of the first day can be removed on the second.
TEST(ReportInTheProgram, AReportBuiltOverTwoDaysHoldsTheEntriesOfBoth)
{
    EXPECT_TRUE(runStarts("two-days", {"FirstDayCoolingCurvesAndTemperatures", "SecondDayHardnessCut"}));
}

namespace
{
/// The project of the three starts: a 60 mm shaft of 42CrMo4 quenched, tempered at 600 °C, with
/// the shipped cooling curves of a 50 mm bar in water, oil and air.
fs::path threeStartsProject()
{
    return g_home / u8"kalení hřídele 42CrMo4.DXS";
}

/// aFile opened, its window on the body page; null when it did not open there.
CDurenoxWxDoc* openOnItsBodyPage(const fs::path& aFile)
{
    CDurenoxWxDoc* doc = openProject(aFile);
    auto*          root = doc ? wxDynamicCast(doc->GetFirstView(), CRootView) : nullptr;
    if (!root || !root->SwitchToPage(ProjectPage::Bodies))
        return nullptr;
    programtest::Settle();
    return doc;
}

/// The picture files that the page refers to.
std::set<std::string> referredPictures(const SReportFiles& aReport)
{
    std::set<std::string> pictures;
    for (const auto& [reference, file] : ResolvedReferences(aReport.page))
        if (file.parent_path() == aReport.files)
            pictures.insert(file.filename().string());
    return pictures;
}
} // namespace

TEST(ReportNextStart, DISABLED_ThreeStartsFirstDayTemperaturesAndCurves)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    CDurenoxWxDoc* doc = resultsapp::CooledProject(coolingtest::QuenchedRod());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    ASSERT_TRUE(ReadCurveDatabaseXml(fs::path(KALORIX_SOURCE_DATA) / "Database", kCoolingCurveFiles, data.curves));
    ASSERT_EQ(data.curves.GetSize(), 3);
    data.config.currentCoolingCurve = 1;  // oil
    doc->UpdateAllViews();
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    // The steel page, which keeps the steel it shows, shows 42CrMo4 too.
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Steel));
    programtest::Settle();
    coolingtest::Use42CrMo4(data);
    CChem25& steel = *data.steels[data.config.currentSteel];
    steel.Nb = steel.Ti = 0.0;  // none in 42CrMo4, and none allowed above 0.4 % C
    auto* steelPage = dynamic_cast<CSteelPropertiesPage*>(root->GetPage(ProjectPage::Steel));
    ASSERT_NE(steelPage, nullptr);
    steelPage->OnActivatePage();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    prompt.m_files = {threeStartsProject()};
    ASSERT_TRUE(doc->SaveAs());

    // The body's temperatures and the cooling curves go into the report; it is not shown, and
    // the program ends.
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32819);
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32819);
    const SReportFiles report(data);
    EXPECT_FALSE(fs::exists(report.page));
    EXPECT_TRUE(fs::is_regular_file(report.files / "2DActualTemp.png"));
    EXPECT_TRUE(fs::is_regular_file(report.files / "CoolingCurves.png"));
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_TRUE(viewer.opened.empty());
    closeUnchanged(doc);
}

TEST(ReportNextStart, DISABLED_ThreeStartsSecondDayCutAndARemoval)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    CDurenoxWxDoc* doc = openOnItsBodyPage(threeStartsProject());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));

    // The hardness along a cut goes in; the body's temperatures, of the first day, go out; the
    // report is not shown.
    runWithDialog<CDlgBelowSurfaceMech>(32823);
    auto* cut = firstView<CBodyCutResultView>(*doc);
    ASSERT_NE(cut, nullptr);
    waitForSize(*cut->GetCanvas());
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::BodyCut);
    programtest::RunCommand(32819);
    doc->ShowInputFrame();
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Root);
    programtest::RunCommand(32824);
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_TRUE(viewer.opened.empty());
    EXPECT_FALSE(fs::exists(SReportFiles(data).page));
    closeUnchanged(doc);
}

TEST(ReportNextStart, DISABLED_ThreeStartsThirdDayStructureCurveShowAndPdf)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;

    CDurenoxWxDoc* doc = openOnItsBodyPage(threeStartsProject());
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    EXPECT_FALSE(data.ReportSettings().HasSection(ReportSection::ActualTemperature));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::CoolingCurves));
    EXPECT_TRUE(data.ReportSettings().HasSection(ReportSection::Cut));
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);

    // The phases' contours, and the result of the oil curve.
    runWithDialog<CDlgStructOptions>(32825);
    std::set<std::string> expected = {"CoolingCurves.png", "2DCut.png", "BodyCut.png", "MechSingleCurve.png",
                                      data.projects[0]->shape.name.ToUtf8() + ".png"};
    const char* phases[] = {"Ferrite", "Pearlite", "Bainite", "Martensite", "Austenite"};
    std::vector<wxWindow*> phaseCanvases;
    for (wxView* view : doc->GetViewsVector())
        if (auto* pane = wxDynamicCast(view, CStructureView))
        {
            ASSERT_TRUE(pane->GetPhase() >= 0 && pane->GetPhase() < 5);
            expected.insert(std::string(phases[pane->GetPhase()]) + ".png");
            phaseCanvases.push_back(pane->GetCanvas());
        }
    ASSERT_FALSE(phaseCanvases.empty());
    for (wxWindow* canvas : phaseCanvases)
        waitForSize(*canvas);
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::Structure);
    programtest::RunCommand(32819);
    doc->ShowInputFrame();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::CoolingCurves));
    programtest::Settle();
    programtest::RunCommand(32827);
    auto* single = firstView<CResultView>(*doc);
    ASSERT_NE(single, nullptr);
    waitForSize(*single->GetCanvas());
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);

    // Shown: the page refers to exactly the pictures of the entries of all three days that were
    // not removed, every one of them beside it.
    programtest::RunCommand(32820);
    const SReportFiles report(data);
    ASSERT_EQ(viewer.opened, std::vector<fs::path>{report.page});
    EXPECT_EQ(referredPictures(report), expected);
    for (const std::string& picture : expected)
        EXPECT_GT(colourCount(report.files / picture), 10u) << picture;
    // The removed entry's picture went with it: the pictures folder holds those of the page.
    EXPECT_EQ(picturesIn(report), expected);

    // Its PDF holds every one of them.
    const fs::path pdf = report.page.parent_path() / u8"tři dny.pdf";
    prompt.m_files = {pdf};
    programtest::RunCommand(32844);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPictureWidths(pdf).size(), expected.size());
    const std::string text = CommandOutput("pdftotext " + Quoted(pdf) + " -");
    EXPECT_NE(text.find("Projekt: kalení hřídele 42CrMo4"), std::string::npos) << text;
    EXPECT_TRUE(prompt.ShownIds().empty());
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 60 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-three-starts-pdf"));
    closeUnchanged(doc);
}

// A report built over three starts of the program, shown only on the third, with an entry of
// the first day removed on the second: every entry added and not removed is on the page and in
// its PDF, and no other.
TEST(ReportInTheProgram, AReportBuiltOverThreeStartsHoldsEveryEntryAddedAndNotRemoved)
{
    EXPECT_TRUE(runStarts("three-starts", {"ThreeStartsFirstDayTemperaturesAndCurves", "ThreeStartsSecondDayCutAndARemoval",
                                           "ThreeStartsThirdDayStructureCurveShowAndPdf"}));
}


// --- the report is made of its entries ------------------------------------------------------------

namespace
{
/// A round bar of 42CrMo4 of aDiameter mm from 850 °C, aSeconds in the shipped aQuench and
/// 30 min in still air, named aName, run through the structure calculation with tempering
/// aTemperMode (2 h at aTemperatureC for a tempering by time): the project's current body.
void runBar(CDurenoxDoc& aData, const wchar_t* aName, double aDiameter, const char* aQuench, double aSeconds,
            int aTemperMode, double aTemperatureC)
{
    const CShape3153 bar = coolingtest::RoundBar(
        aDiameter, {{aQuench, aSeconds, static_cast<int>(aSeconds / 5.0)}, {"vzduch 20°C klid", 1800.0, 30}});
    CCoolingCalc                   calc(aData, bar, coolingtest::Settings());
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>        cancel{false};
    ASSERT_EQ(coolingtest::RunAndStore(calc, aData, progress, cancel).status, SCoolingRunResult::kDone);
    C2DFEMProject25& record = *aData.projects[0];
    record.name = aName;
    record.temperMode = aTemperMode;
    record.temperTime = 2.0;
    record.temperTemperature = aTemperatureC;
    CInlineStructureRunHost host;
    ASSERT_EQ(aData.RunStructureCalculation(host), 1);
}

/// The engineer's job: a new project of 42CrMo4 (Mn 0.75) whose round bar Ø60, "KruhTyč Ø60",
/// was quenched 10 min in the shipped mineral oil A and cooled in still air, then run through
/// the structure calculation tempered 2 h at 550 °C; the bar's centre and surface are the
/// project's cooling curves "KruhTyč - střed" (tempered as the bar) and "KruhTyč - povrch".
/// Shown on its body page; null when it could not be made.
CDurenoxWxDoc* jobOfTheRoundBar()
{
    auto* doc = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return nullptr;
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    auto*        root = wxDynamicCast(doc->GetFirstView(), CRootView);
    EXPECT_NE(root, nullptr);
    if (!root)
        return nullptr;
    // 42CrMo4 set behind the steel page, which the project opened on: it shows it.
    coolingtest::Use42CrMo4(data);
    root->GetPage(ProjectPage::Steel)->ShowStoredValues();
    runBar(data, L"KruhTyč Ø60", 60.0, "minerální olej A", 600.0, C2DFEMProject25::kSimpleTempering, 550.0);
    EXPECT_EQ(data.curves.GetSize(), 2) << "the bar's centre and surface";
    if (data.curves.GetSize() != 2)
        return nullptr;
    CCoolingCurve25& centre = *data.curves[0];
    centre.name = L"KruhTyč - střed";
    centre.note = L"jádro tyče";
    centre.temperMode = CCoolingCurve20::kSimpleTempering;
    centre.temperTime = 2.0;
    centre.temperTemperature = 550.0;
    data.curves[1]->name = L"KruhTyč - povrch";
    data.config.currentCoolingCurve = 0;
    doc->UpdateAllViews();
    EXPECT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    return doc;
}

/// The project's input window on aPage.
CRootView& inputPage(CDurenoxWxDoc& aDoc, ProjectPage aPage)
{
    auto* root = wxDynamicCast(aDoc.GetFirstView(), CRootView);
    EXPECT_NE(root, nullptr);
    aDoc.ShowInputFrame();
    EXPECT_TRUE(root->SwitchToPage(aPage));
    programtest::Settle();
    return *root;
}

/// The panes of the first contour window of aDoc whose pane is a T.
template <class T> std::vector<CContourResultView*> panesOf(CDurenoxWxDoc& aDoc)
{
    T* pane = firstView<T>(aDoc);
    CContourPaneFrame* frame = pane ? CContourPaneFrame::GetOwnerFrame(pane->GetFrame()) : nullptr;
    return frame ? frame->PaneViews() : std::vector<CContourResultView*>();
}

/// The graph window of the first view T that command aCommand opened from the hardening page;
/// null when it opened none.
template <class T> wxWindow* openedBy(CDurenoxWxDoc& aDoc, int aCommand)
{
    inputPage(aDoc, ProjectPage::CoolingCurves);
    programtest::RunCommand(aCommand);
    T* view = firstView<T>(aDoc);
    return view ? view->GetCanvas() : nullptr;
}

/// Opens the window or page of entry aSection as the user does (the current curve's result and
/// the all-curves cycle from the hardening page, the body's windows from the body page) and
/// adds its entry to the report (32819).
void addEntry(CDurenoxWxDoc& aDoc, ReportSection aSection)
{
    SCOPED_TRACE(static_cast<int>(aSection));
    CDurenoxDoc&                  data = *aDoc.Document();
    std::vector<wxWindow*>        windows;
    std::optional<ResultViewKind> kind;
    switch (aSection)
    {
    case ReportSection::CoolingCurves:
        windows = {dynamic_cast<CHardeningDlg&>(*inputPage(aDoc, ProjectPage::CoolingCurves)
                                                    .GetPage(ProjectPage::CoolingCurves))
                       .GraphWindow()};
        kind = ResultViewKind::Root;
        break;
    case ReportSection::SingleCurveGraph:
        windows = {openedBy<CResultView>(aDoc, 32827)};
        kind = ResultViewKind::CurveResult;
        break;
    case ReportSection::AllCurvesGraph:
        windows = {openedBy<CCycleResultView>(aDoc, 32823)};
        kind = ResultViewKind::CycleResult;
        break;
    case ReportSection::ActualTemperature:
        windows = {dynamic_cast<CImportDlg&>(*inputPage(aDoc, ProjectPage::Bodies).GetPage(ProjectPage::Bodies))
                       .PreviewWindow()};
        kind = ResultViewKind::Root;
        break;
    case ReportSection::MechanicalProperties:
        inputPage(aDoc, ProjectPage::Bodies);
        openPropertyContours();
        windows = canvasesOf(panesOf<CMechanicalView>(aDoc));
        kind = ResultViewKind::Mechanical;
        break;
    case ReportSection::Structure:
        inputPage(aDoc, ProjectPage::Bodies);
        runWithDialog<CDlgStructOptions>(32825);
        windows = canvasesOf(panesOf<CStructureView>(aDoc));
        kind = ResultViewKind::Structure;
        break;
    case ReportSection::Cut:
        inputPage(aDoc, ProjectPage::Bodies);
        runWithDialog<CDlgBelowSurfaceMech>(32823);
        ASSERT_NE(firstView<CBodyCutResultView>(aDoc), nullptr);
        windows = {firstView<CBodyCutResultView>(aDoc)->GetCanvas()};
        kind = ResultViewKind::BodyCut;
        break;
    case ReportSection::TemperatureCut:
        inputPage(aDoc, ProjectPage::Bodies);
        data.ShowCutTemperatures(data.projects[data.config.currentBody]->nodes[0]->times.GetSize() / 2);
        programtest::Settle();
        ASSERT_NE(firstView<CBodyTempCutResultView>(aDoc), nullptr);
        windows = {firstView<CBodyTempCutResultView>(aDoc)->GetCanvas()};
        kind = ResultViewKind::BodyTempCut;
        break;
    }
    ASSERT_FALSE(windows.empty());
    for (wxWindow* window : windows)
    {
        ASSERT_NE(window, nullptr);
        waitForSize(*window);
    }
    ASSERT_EQ(aDoc.ActiveView(), kind);
    programtest::RunCommand(32819);
    EXPECT_TRUE(data.ReportSettings().HasSection(aSection));
}

/// Every entry of the report, in an order a user might take them.
constexpr ReportSection kEveryEntry[] = {
    ReportSection::ActualTemperature, ReportSection::MechanicalProperties, ReportSection::Structure,
    ReportSection::Cut,               ReportSection::TemperatureCut,       ReportSection::CoolingCurves,
    ReportSection::SingleCurveGraph,  ReportSection::AllCurvesGraph};

/// The steel page shown, its composition's row of aElement ("Mn") typed aValue as the user types
/// it.
void typeSteelContent(CDurenoxWxDoc& aDoc, const wxString& aElement, const wxString& aValue)
{
    auto* page = dynamic_cast<CSteelPropertiesPage*>(inputPage(aDoc, ProjectPage::Steel).GetPage(ProjectPage::Steel));
    ASSERT_NE(page, nullptr);
    CTableCtrlEx& table = *page->CompositionTable();
    ASSERT_TRUE(WaitUntilDrawn(*table.GetGridWindow()));
    for (int row = 0; row < table.GetNumberRows(); ++row)
        for (int col = 0; col < 2; ++col)
            if (table.GetCellValue(row, col) == aElement)
            {
                TypeIntoCell(table, row, 2, aValue);
                return;
            }
    ADD_FAILURE() << "no row of " << aElement;
}

/// The sections of a page, each from its heading aHeading ("Ocel" or "Tepelně zpracované
/// těleso") to the next heading of either.
std::vector<std::string> sectionsOf(const std::string& aHtml, const std::string& aHeading)
{
    std::vector<std::size_t> starts;
    for (const std::string heading : {">Ocel<", ">Tepelně zpracované těleso<"})
        for (std::size_t at = aHtml.find(heading); at != std::string::npos; at = aHtml.find(heading, at + 1))
            starts.push_back(at);
    std::sort(starts.begin(), starts.end());
    std::vector<std::string> sections;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (aHtml.compare(starts[i], aHeading.size() + 2, ">" + aHeading + "<") == 0)
            sections.push_back(aHtml.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : aHtml.size()) - starts[i]));
    return sections;
}

/// The text of the first value after aText in aSection.
std::string valueAfter(const std::string& aSection, const std::string& aText)
{
    const std::string value = "<span class=\"value\">";
    const std::size_t at = aSection.find(aText);
    const std::size_t from = at == std::string::npos ? std::string::npos : aSection.find(value, at);
    if (from == std::string::npos)
        return {};
    const std::size_t begin = from + value.size();
    return aSection.substr(begin, aSection.find('<', begin) - begin);
}

/// The page written anew from the report's entries, as the program writes a page that is not
/// there (32820), and its text; the PDF written from it (32844) as pdftotext reads it.
struct SWrittenReport
{
    std::string page;
    std::string pdf;
};
SWrittenReport writeReport(CDurenoxDoc& aData, CScriptedPrompt& aPrompt, const char* aPdfName)
{
    const SReportFiles report(aData);
    std::error_code    error;
    fs::remove(report.page, error);
    programtest::RunCommand(32820);
    SWrittenReport written;
    written.page = ReadUtf16File(report.page);
    const fs::path pdf = report.page.parent_path() / aPdfName;
    aPrompt.m_files = {pdf};
    programtest::RunCommand(32844);
    EXPECT_TRUE(fs::is_regular_file(pdf));
    written.pdf = CommandOutput("pdftotext " + Quoted(pdf) + " -");
    return written;
}
} // namespace

// The page, its pictures and the PDF are made of the report's entries alone. The engineer's job
// (a 42CrMo4 round bar Ø60 quenched in oil, tempered 2 h at 550 °C) with an entry of every kind
// taken from its window; then, without an add, every input the page once read is changed: the
// steel (Mn 0.75 → 1.5 typed on the steel page), the bar's tempering (600 °C), name and note,
// the cooling page's shape and media (Ø100 in still water), the curves' names and tempering,
// then every cooling curve and the tempered bar deleted (no body is current), and after that
// another body run (which becomes current) and the units switched to °F and kpsi. The page
// written anew from the entries and its PDF are the ones written before, byte for byte and
// word for word, both times (before, the page named the steel, the body, its media and
// tempering as the project held them then, in the units of the moment, and lost the body
// section when no body was current). An entry added after that leaves the others as they were.
TEST(ReportInTheProgram, ThePageIsMadeOfItsEntriesAloneWhateverTheProjectBecomes)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    CDurenoxWxDoc*  doc = jobOfTheRoundBar();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    for (const ReportSection section : kEveryEntry)
        ASSERT_NO_FATAL_FAILURE(addEntry(*doc, section));
    const SWrittenReport before = writeReport(data, prompt, "zpráva.pdf");
    ASSERT_NE(before.page.find("KruhTyč Ø60"), std::string::npos);
    ASSERT_NE(before.pdf.find("KruhTyč Ø60"), std::string::npos) << before.pdf;
    ASSERT_TRUE(prompt.ShownIds().empty());
    const std::vector<std::string> steels = sectionsOf(before.page, "Ocel");
    const std::vector<std::string> bodies = sectionsOf(before.page, "Tepelně zpracované těleso");
    ASSERT_EQ(steels.size(), 1u) << "one steel, one description";
    ASSERT_EQ(bodies.size(), 1u) << "one body, one description";
    EXPECT_EQ(valueAfter(bodies[0], "Popouštění po dobu "), "120.00");
    EXPECT_EQ(valueAfter(bodies[0], " min při teplotě "), "550.00");
    EXPECT_EQ(cellsAfter(steels[0], "B", 9).at(3), "0.750");

    // The steel: Mn typed on the steel page, as the user types it.
    ASSERT_NO_FATAL_FAILURE(typeSteelContent(*doc, wxS("Mn"), wxS("1.5")));
    ASSERT_EQ(data.steels[data.config.currentSteel]->Mn, 1.5);
    // The body: its tempering for the next run, its name and note.
    C2DFEMProject25& bar = *data.projects[data.config.currentBody];
    bar.temperTemperature = 600.0;
    bar.name = L"KruhTyč jinak";
    bar.notice = L"přejmenováno";
    // The cooling page's shape: Ø100 in still water; the curves renamed and tempered otherwise.
    for (auto& shape : data.shapes.symmetricShapes)
        if (shape && shape->type == kShapeRod)
        {
            shape->GetSide(0)->value = 100.0;
            for (int i = 0; i < shape->GetSide(0)->GetSectionCount(); ++i)
                shape->GetSide(0)->GetSectionAt(i)->medium = coolingtest::ShippedMedium("voda 20°C klid");
        }
    for (auto& curve : data.curves)
    {
        curve->name = L"jiná";
        curve->temperTemperature = 600.0;
    }
    // Every curve deleted on the hardening page and the tempered bar on the body page, each
    // question answered "OK": no curve and no body is left, and the page is as it was.
    CRootView& root = inputPage(*doc, ProjectPage::CoolingCurves);
    auto&      hardening = dynamic_cast<CHardeningDlg&>(*root.GetPage(ProjectPage::CoolingCurves));
    for (int curves = data.curves.GetSize(); curves > 0; --curves)
    {
        prompt.m_answers = {PromptAnswer::Ok};
        hardening.Logic().ExecuteCurveCommand(kCmdCurveDelete, 1);
        programtest::Settle();
    }
    ASSERT_EQ(data.curves.GetSize(), 0);
    inputPage(*doc, ProjectPage::Bodies);
    auto& bodyPage = dynamic_cast<CImportDlg&>(*root.GetPage(ProjectPage::Bodies));
    ASSERT_EQ(data.projects.GetSize(), 1);
    prompt.m_answers = {PromptAnswer::Ok};
    bodyPage.RunCommand(kCmdBodyDelete, 1);
    programtest::Settle();
    ASSERT_EQ(data.projects.GetSize(), 0);
    prompt.m_shown.clear();
    const SWrittenReport withoutBody = writeReport(data, prompt, "bez tělesa.pdf");
    EXPECT_EQ(withoutBody.page, before.page);
    EXPECT_EQ(withoutBody.pdf, before.pdf);
    // Another body run, which is current from then on, and other units.
    ASSERT_NO_FATAL_FAILURE(runBar(data, L"KruhTyč Ø100", 100.0, "voda 20°C klid", 120.0,
                                   C2DFEMProject25::kNoTempering, 0.0));
    doc->UpdateAllViews();
    programtest::ChooseDisplayUnits(1, 1);
    const SWrittenReport after = writeReport(data, prompt, "po změnách.pdf");
    EXPECT_EQ(after.page, before.page);
    EXPECT_EQ(after.pdf, before.pdf);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{});

    // Another entry added now, the deleted bar's entries are still there, as they were made,
    // beside the new one's body in the units of now.
    ASSERT_NO_FATAL_FAILURE(addEntry(*doc, ReportSection::ActualTemperature));
    programtest::RunCommand(32820);
    const std::string added = ReadUtf16File(SReportFiles(data).page);
    const std::vector<std::string> shown = sectionsOf(added, "Tepelně zpracované těleso");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(valueAfter(shown[0], "Těleso: "), "KruhTyč Ø100");
    EXPECT_EQ(valueAfter(shown[0], "Teploty jsou uvedeny v "), "°F");
    EXPECT_NE(shown[0].find(SReportFiles(data).Src("2DActualTemp.png")), std::string::npos);
    EXPECT_EQ(valueAfter(shown[1], "Těleso: "), "KruhTyč Ø60");
    EXPECT_EQ(valueAfter(shown[1], "Teploty jsou uvedeny v "), "°C");
    EXPECT_EQ(valueAfter(shown[1], " min při teplotě "), "550.00");
    for (const char* picture : {"Hardness.png", "2DCut.png", "2DTempCut.png"})
        EXPECT_NE(shown[1].find(SReportFiles(data).Src(picture)), std::string::npos) << picture;
    EXPECT_EQ(shown[1].find("2DActualTemp.png"), std::string::npos) << "the entry went to the body now added";
    programtest::ChooseDisplayUnits(0, 0);
    closeUnchanged(doc);
}

namespace
{
/// Where the steps of the two bodies' report keep what the first wrote, for the second.
fs::path twoBodiesProject()
{
    return g_home / u8"dvě tyče.DXS";
}

/// What the page says of the run of one entry's pictures, as the section that holds them reads.
struct SDescribedEntry
{
    ReportSection section;
    const char*   picture;      ///< a picture of the entry
    bool          body;         ///< a body section holds it, else a steel section
    const char*   unit;         ///< the section's temperature unit
    const char*   manganese;    ///< the steel's Mn (the body's model steel in a body section)
    const char*   name;         ///< the body's name
    const char*   diameter;     ///< its dimension
    const char*   quench;       ///< the medium of its first cooling section
    const char*   tempering;    ///< "120.00 550.00" for 2 h at 550 °C, "" for no tempering
};
} // namespace

// Each entry of a report of two steels and two bodies says what the run of its pictures was:
// 42CrMo4 with Mn 0.75, its round bar Ø60 quenched in oil and tempered 2 h at 550 °C, the
// cooling curves, the curve "KruhTyč - střed", the property contours and the cut added in °C;
// then Mn 1.5 typed on the steel page and the units switched to °F; the all-curves cycle run
// and added; a round bar Ø100 quenched in water, not tempered, run, and its structure, cut
// temperatures and body page added. The page has a steel section per steel and a body section
// per body, each in the units of its entries' pictures, and every entry stands in the section
// that describes its run; the single curve shows its window's numbers. The project is saved.
TEST(ReportNextStart, DISABLED_TwoSteelsAndTwoBodiesEachDescribedAsMade)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    CDurenoxWxDoc*  doc = jobOfTheRoundBar();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    for (const ReportSection section : {ReportSection::CoolingCurves, ReportSection::SingleCurveGraph})
        ASSERT_NO_FATAL_FAILURE(addEntry(*doc, section));
    ASSERT_NE(firstView<CResultView>(*doc), nullptr);
    ASSERT_NE(firstView<CResultView>(*doc)->Run(), nullptr);
    const SCurveResultNumbers centre = firstView<CResultView>(*doc)->Run()->entry.numbers;
    for (const ReportSection section : {ReportSection::MechanicalProperties, ReportSection::Cut})
        ASSERT_NO_FATAL_FAILURE(addEntry(*doc, section));

    ASSERT_NO_FATAL_FAILURE(typeSteelContent(*doc, wxS("Mn"), wxS("1.5")));
    programtest::ChooseDisplayUnits(1, 0);
    ASSERT_NO_FATAL_FAILURE(addEntry(*doc, ReportSection::AllCurvesGraph));
    ASSERT_NO_FATAL_FAILURE(runBar(data, L"KruhTyč Ø100", 100.0, "voda 20°C klid", 120.0,
                                   C2DFEMProject25::kNoTempering, 0.0));
    doc->UpdateAllViews();
    for (const ReportSection section :
         {ReportSection::Structure, ReportSection::TemperatureCut, ReportSection::ActualTemperature})
        ASSERT_NO_FATAL_FAILURE(addEntry(*doc, section));
    prompt.m_files = {twoBodiesProject()};
    ASSERT_TRUE(doc->SaveAs());
    const SWrittenReport report = writeReport(data, prompt, "dvě tyče.pdf");
    EXPECT_TRUE(prompt.ShownIds().empty());

    const std::vector<std::string> steels = sectionsOf(report.page, "Ocel");
    const std::vector<std::string> bodies = sectionsOf(report.page, "Tepelně zpracované těleso");
    ASSERT_EQ(steels.size(), 2u);
    ASSERT_EQ(bodies.size(), 2u);
    const SReportFiles files(data);
    // The structure's pictures are named by phase: the first its window shows.
    const std::vector<CContourResultView*> phasePanes = panesOf<CStructureView>(*doc);
    ASSERT_FALSE(phasePanes.empty());
    const char* const phases[] = {"Ferrite.png", "Pearlite.png", "Bainite.png", "Martensite.png", "Austenite.png"};
    const int         firstPhase = dynamic_cast<CStructureView&>(*phasePanes.front()).GetPhase();
    ASSERT_TRUE(firstPhase >= 0 && firstPhase < 5);
    const SDescribedEntry entries[] = {
        {ReportSection::CoolingCurves, "CoolingCurves.png", false, "°C", "0.750", "", "", "", ""},
        {ReportSection::SingleCurveGraph, "MechSingleCurve.png", false, "°C", "0.750", "", "", "", ""},
        {ReportSection::AllCurvesGraph, "MechAllCurves.png", false, "°F", "1.500", "", "", "", ""},
        {ReportSection::MechanicalProperties, "Hardness.png", true, "°C", "0.750", "KruhTyč Ø60", "60.0",
         "minerální olej A", "120.00 550.00"},
        {ReportSection::Cut, "2DCut.png", true, "°C", "0.750", "KruhTyč Ø60", "60.0", "minerální olej A",
         "120.00 550.00"},
        {ReportSection::Structure, phases[firstPhase], true, "°F", "1.500", "KruhTyč Ø100", "100.0", "voda 20°C klid",
         ""},
        {ReportSection::TemperatureCut, "2DTempCut.png", true, "°F", "1.500", "KruhTyč Ø100", "100.0",
         "voda 20°C klid", ""},
        {ReportSection::ActualTemperature, "2DActualTemp.png", true, "°F", "1.500", "KruhTyč Ø100", "100.0",
         "voda 20°C klid", ""},
    };
    for (const SDescribedEntry& entry : entries)
    {
        SCOPED_TRACE(static_cast<int>(entry.section));
        const std::string picture = entry.picture;
        const std::vector<std::string>& sections = entry.body ? bodies : steels;
        const auto holding = std::find_if(sections.begin(), sections.end(), [&](const std::string& aSection) {
            return aSection.find(files.Src(picture)) != std::string::npos;
        });
        ASSERT_NE(holding, sections.end()) << picture;
        EXPECT_EQ(std::count_if(sections.begin(), sections.end(),
                                [&](const std::string& aSection) { return aSection.find(files.Src(picture)) != std::string::npos; }),
                  1);
        const std::string& section = *holding;
        EXPECT_EQ(valueAfter(section, "Teploty jsou uvedeny v "), entry.unit);
        const std::vector<std::string> chemistry = cellsAfter(section, "B", 9);
        ASSERT_EQ(chemistry.size(), 9u);
        EXPECT_EQ(chemistry[3], entry.manganese);
        if (!entry.body)
            continue;
        EXPECT_EQ(valueAfter(section, "Těleso: "), entry.name);
        EXPECT_EQ(cellsAfter(section, "[mm]", 2), (std::vector<std::string>{"Průměr D", entry.diameter}));
        const std::vector<std::string> cooling = cellsAfter(section, "Doba [s]", 3);
        ASSERT_EQ(cooling.size(), 3u);
        EXPECT_EQ(cooling[2], entry.quench);
        const std::string tempering = *entry.tempering ? valueAfter(section, "Popouštění po dobu ") + " " +
                                                             valueAfter(section, " min při teplotě ")
                                                       : std::string();
        EXPECT_EQ(tempering, entry.tempering);
        EXPECT_EQ(section.find("Bez popouštění.") != std::string::npos, !*entry.tempering);
    }
    // The single curve shows its run's numbers, as its window showed them.
    const auto single = std::find_if(steels.begin(), steels.end(), [&](const std::string& aSection) {
        return aSection.find(files.Src("MechSingleCurve.png")) != std::string::npos;
    });
    ASSERT_NE(single, steels.end());
    EXPECT_EQ(curveNumbersOf(*single), pageNumbersOf(centre, 0));
    EXPECT_EQ(valueAfter(*single, "Ochlazovací křivka: "), "KruhTyč - střed");
    // The PDF says the same of both.
    for (const char* text : {"KruhTyč Ø60", "KruhTyč Ø100", "minerální olej A", "voda 20°C klid", "0.750", "1.500",
                             "Teploty jsou uvedeny v °C", "Teploty jsou uvedeny v °F"})
        EXPECT_NE(report.pdf.find(text), std::string::npos) << text << "\n" << report.pdf;
    std::ofstream(g_home / "page.html", std::ios::binary) << report.page;
    std::ofstream(g_home / "pdf.txt", std::ios::binary) << report.pdf;
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        CommandOutput("pdftoppm -r 70 -png " + Quoted(files.page.parent_path() / "dvě tyče.pdf") + " " +
                      Quoted(fs::path(folder) / "report-two-steels-two-bodies-pdf"));
    programtest::ChooseDisplayUnits(0, 0);
    closeUnchanged(doc);
}

// The next start, the units back in °C: the saved project's page written anew from its stored
// entries, and its PDF, are the ones written before.
TEST(ReportNextStart, DISABLED_TwoSteelsAndTwoBodiesTheSameAfterARestart)
{
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    CDurenoxWxDoc*  doc = openProject(twoBodiesProject());
    ASSERT_NE(doc, nullptr);
    const SWrittenReport report = writeReport(*doc->Document(), prompt, "po restartu.pdf");
    const std::vector<unsigned char> page = ReadBytes(g_home / "page.html");
    const std::vector<unsigned char> pdf = ReadBytes(g_home / "pdf.txt");
    EXPECT_EQ(report.page, std::string(page.begin(), page.end()));
    EXPECT_EQ(report.pdf, std::string(pdf.begin(), pdf.end()));
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

TEST(ReportInTheProgram, EachEntrySaysWhatRunItsPicturesShowAlsoAfterARestart)
{
    EXPECT_TRUE(runStarts("two-bodies", {"TwoSteelsAndTwoBodiesEachDescribedAsMade",
                                         "TwoSteelsAndTwoBodiesTheSameAfterARestart"}));
}

namespace
{
/// The pixels of the PNG picture at aPath, with its size; empty when it does not load.
std::string pixelsOf(const fs::path& aPath)
{
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(aPath.string()), wxBITMAP_TYPE_PNG))
        return {};
    return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) + ":" +
           std::string(reinterpret_cast<const char*>(image.GetData()),
                       static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight()) * 3);
}

/// What result window aView shows: its graph page drawn as a picture of one size, a contour
/// pane's plot drawn off screen, a table's cells; empty for a view that holds other views.
std::string shownBy(wxView& aView, const fs::path& aFile)
{
    if (auto* graph = dynamic_cast<CLabelView*>(&aView))
    {
        C2DGraphExporter exporter;
        exporter.SetSize(900, 600);
        exporter.SetType(3);
        return exporter.Export(aFile, graph->GetManager()) ? pixelsOf(aFile) : std::string("no picture");
    }
    if (auto* pane = dynamic_cast<CContourResultView*>(&aView))
        return pane->SaveContourPicture(aFile) ? pixelsOf(aFile) : std::string("no picture");
    if (auto* table = dynamic_cast<CTableView*>(&aView); table && table->GetGrid())
    {
        std::string cells;
        for (int row = 0; row < table->GetGrid()->GetNumberRows(); ++row)
            for (int col = 0; col < table->GetGrid()->GetNumberCols(); ++col)
                cells += table->GetGrid()->GetCellValue(row, col).utf8_string() + "|";
        return cells;
    }
    return {};
}

/// The rows of the text boxes of aView's page that hold no unit: the shares, the hardness and
/// the toughness.
std::vector<CString> rowsWithoutUnits(CLabelView& aView)
{
    std::vector<CString> rows;
    for (int i = 0; aView.GetManager() && i < aView.GetManager()->GetLabelCount(); ++i)
        if (const auto* text = dynamic_cast<const CTextLabel*>(aView.GetManager()->GetLabel(i)))
            for (int k = 0; k < text->GetTokenCount(); ++k)
            {
                const CString row = text->GetToken(k)->GetText();
                bool          unit = false;
                for (const wchar_t* word : {L"°", L"MPa", L"kpsi", L"Ac3", L"Ac1", L"Ms =", L"Mf =", L"minut"})
                    unit = unit || row.Find(word) >= 0;
                if (!unit && (row.Find(L"=") >= 0 || row.Find(L" HV ") >= 0))
                    rows.push_back(row);
            }
    return rows;
}

/// The kinds of ResultViewKind that are windows of results, and those that are not.
constexpr ResultViewKind kResultWindowKinds[] = {
    ResultViewKind::CurveResult, ResultViewKind::CycleResult, ResultViewKind::CycleResultTable,
    ResultViewKind::BodyCut,     ResultViewKind::BodyTempCut, ResultViewKind::BodyPoint,
    ResultViewKind::Mechanical,  ResultViewKind::Structure,   ResultViewKind::ThermalWork,
    ResultViewKind::ThermalBalance};
constexpr ResultViewKind kNoResultWindowKinds[] = {
    ResultViewKind::Root, ResultViewKind::RichText, ResultViewKind::CutPropertiesDialog,
    ResultViewKind::TemperatureCutDialog, ResultViewKind::StructureOptionsDialog,
    ResultViewKind::MechanicalOptionsDialog};
} // namespace

// Every result window shows its run whatever the pages do with the project's working data, and
// so does the picture its entry takes. Each window of the engineer's job opened as the user opens
// it (the curve's result, the all-curves cycle with its tables, the property and structure
// contours, the cut and its temperatures, the thermal balance and a point picked in the property
// window); the steel page looked at, nothing changed there (it puts its working data in the
// place the curve's window drew from), back, the units switched to °F and kpsi and back: every
// window shows what it showed, the curve's shares and hardness in °F too, and its entry taken
// again is the picture taken before (before, the curve's window showed 0 for every share and
// property, and so did its picture).
TEST(ReportInTheProgram, EveryResultWindowShowsItsRunAfterTheSteelPageAndAUnitSwitch)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    CDurenoxWxDoc*  doc = jobOfTheRoundBar();
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc& data = *doc->Document();
    for (const ReportSection section : {ReportSection::MechanicalProperties, ReportSection::Structure, ReportSection::Cut,
                                        ReportSection::TemperatureCut, ReportSection::AllCurvesGraph,
                                        ReportSection::SingleCurveGraph})
        ASSERT_NO_FATAL_FAILURE(addEntry(*doc, section));
    const SReportFiles report(data);
    const std::string  entryPicture = pixelsOf(report.files / "MechSingleCurve.png");
    ASSERT_FALSE(entryPicture.empty());
    auto* curve = firstView<CResultView>(*doc);
    ASSERT_TRUE(curve && curve->Run());
    const SCurveResultNumbers run = curve->Run()->entry.numbers;

    // The bar's balance, and a point picked in the property window.
    data.ShowThermalBalance(*data.projects[0]);
    programtest::Settle();
    const std::vector<CContourResultView*> properties = panesOf<CMechanicalView>(*doc);
    ASSERT_FALSE(properties.empty());
    CContourResultView& pane = *properties.front();
    CContourPaneFrame::GetOwnerFrame(pane.GetFrame())->Activate();
    pane.Activate(true);
    programtest::Settle();
    programtest::RunCommand(32847);
    ASSERT_EQ(data.pointPickMode, 1);
    const C2DFEMProject25& record = *pane.GetRecord();
    const C2DElement&      element = *record.elements[0];
    double                 x = 0.0, y = 0.0;
    for (int k = 0; k < element.nodes.GetSize(); ++k)
    {
        x += record.nodes[element.nodes[k] - 1]->x / element.nodes.GetSize();
        y += record.nodes[element.nodes[k] - 1]->y / element.nodes.GetSize();
    }
    const CPoint   at = static_cast<CContourManagerEx&>(*pane.GetManager()).BodyToScreen({x, y});
    wxMouseEvent   up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(at.x, at.y));
    up.SetEventObject(pane.GetCanvas());
    pane.GetCanvas()->GetEventHandler()->ProcessEvent(up);
    programtest::Settle();
    ASSERT_TRUE(data.GetResultWindows()->IsOpen(ResultViewKind::BodyPoint));

    // What every result window shows; every kind of result window is among them.
    const fs::path         pictures = g_home / "windows";
    fs::create_directories(pictures);
    std::map<wxView*, std::string> shown;
    std::set<ResultViewKind>       kinds;
    for (wxView* view : doc->GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() != ResultViewKind::Root)
        {
            kinds.insert(result->ResultKind());
            shown[view] = shownBy(*view, pictures / (std::to_string(shown.size()) + ".png"));
        }
    EXPECT_EQ(kinds, std::set<ResultViewKind>(std::begin(kResultWindowKinds), std::end(kResultWindowKinds)));
    for (int kind = 0; kind <= static_cast<int>(ResultViewKind::MechanicalOptionsDialog); ++kind)
        EXPECT_NE(std::count(std::begin(kResultWindowKinds), std::end(kResultWindowKinds), static_cast<ResultViewKind>(kind)) +
                      std::count(std::begin(kNoResultWindowKinds), std::end(kNoResultWindowKinds),
                                 static_cast<ResultViewKind>(kind)),
                  0)
            << "the kind " << kind << " is a result window or not";
    const std::vector<CString> curveRows = rowsWithoutUnits(*curve);
    ASSERT_GE(curveRows.size(), 6u);

    // The steel page looked at, nothing changed; back to the curve's window.
    doc->ShowInputFrame();
    wxDynamicCast(doc->GetFirstView(), CRootView)->GetTabCtrl()->SetSelection(static_cast<std::size_t>(ProjectPage::Steel));
    programtest::Settle();
    ASSERT_NE(data.metalurg.GetContext()->MechQuench.HV, run.quenched[0])
        << "the steel page puts its working data in the run's place";
    curve->GetFrame()->Raise();
    curve->Activate(true);
    programtest::Settle();
    // °F and kpsi: the shares and hardness as before; back in °C and MPa.
    programtest::ChooseDisplayUnits(1, 1);
    EXPECT_EQ(rowsWithoutUnits(*curve), curveRows);
    programtest::SaveWindowPicture(*curve->GetFrame(), "report-curve-window-after-steel-page-in-f");
    programtest::ChooseDisplayUnits(0, 0);
    for (auto& [view, before] : shown)
    {
        SCOPED_TRACE(static_cast<int>(dynamic_cast<IResultView*>(view)->ResultKind()));
        EXPECT_EQ(shownBy(*view, pictures / "again.png"), before);
    }
    EXPECT_EQ(rowsWithoutUnits(*curve), curveRows);

    // The curve's entry taken again: the picture taken before, the run's numbers.
    curve->GetFrame()->Raise();
    curve->Activate(true);
    programtest::Settle();
    ASSERT_EQ(doc->ActiveView(), ResultViewKind::CurveResult);
    programtest::RunCommand(32819);
    EXPECT_EQ(pixelsOf(report.files / "MechSingleCurve.png"), entryPicture);
    ASSERT_TRUE(data.ReportSettings().curveNumbers);
    EXPECT_EQ(*data.ReportSettings().curveNumbers, run);
    if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder)
        keep(report.files / "MechSingleCurve.png", "report-single-curve-after-steel-page-and-units");
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

// A project's name is data in the page's references: projects named with what a URL reads as
// syntax ("#" a fragment, "?" a query, "%" an escape), blanks and Czech letters, each saved
// with two entries and shown. Every src and href of the page, read as a browser reads it, names
// a picture file of the report, and the PDF holds both pictures.
TEST(ReportInTheProgram, APageRefersToItsPicturesWhateverTheProjectIsCalled)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    for (const char8_t* name : {u8"vzorek #3", u8"otázka?", u8"100% a %41", u8"mezera v názvu", u8"Žluťoučký kůň"})
    {
        const std::u8string text(name);
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const fs::path file = g_home / fs::path(text + u8".DXS");
        saveWithTwoEntries(prompt, file);
        auto* doc = openProject(file);
        ASSERT_NE(doc, nullptr);
        const SReportFiles report(*doc->Document());
        ASSERT_TRUE(fs::is_regular_file(report.page));
        const auto references = ResolvedReferences(report.page);
        EXPECT_EQ(references.size(), 2u);  // the cooling curves and the single curve
        for (const auto& [reference, picture] : references)
        {
            EXPECT_EQ(picture.parent_path(), report.files) << reference;
            EXPECT_TRUE(fs::is_regular_file(picture)) << reference;
        }
        const fs::path pdf = report.page.parent_path() / "zpráva.pdf";
        prompt.m_files = {pdf};
        programtest::RunCommand(32844);
        ASSERT_TRUE(fs::is_regular_file(pdf));
        EXPECT_EQ(PdfPictureWidths(pdf).size(), 2u);
        if (const char* folder = std::getenv("KALORIX_SCREENSHOTS"); folder && *folder && text == u8"vzorek #3")
            CommandOutput("pdftoppm -r 60 -l 1 -png " + Quoted(pdf) + " " + Quoted(fs::path(folder) / "report-vzorek-3-pdf"));
        EXPECT_TRUE(prompt.ShownIds().empty());
        closeUnchanged(doc);
    }
}

// The model's nickel holds the steel's nickel and copper: 42CrMo4 with Ni 0.10 and Cu 0.15,
// quenched, gives the model 0.25. Every place that shows that content names it "Ni + Cu":
// the point window's subtitle (and so its pictures), the body page's description, the body's
// section of the report and its PDF; none says "Ni" of it. (The result windows of the body
// that show no chemistry, the contour, cut and cycle windows, print no nickel.)
TEST(ReportInTheProgram, TheModelsNickelIsNamedWhatItHoldsWhereverItIsShown)
{
    clearReports();
    CScriptedPrompt prompt;
    CPromptScope    scope(prompt);
    SRecordedOpener viewer;
    CDurenoxWxDoc*  doc = resultsapp::CooledProject(coolingtest::QuenchedRod(), [](CChem25& aSteel) {
        aSteel.Ni = 0.10;
        aSteel.Cu = 0.15;
    });
    ASSERT_NE(doc, nullptr);
    CDurenoxDoc&           data = *doc->Document();
    const C2DFEMProject25& record = *data.projects[0];
    ASSERT_NEAR(record.metalurg.GetContext()->Ni, 0.25, 1e-12);
    const std::string nickel = ModelNickelName().ToUtf8();
    EXPECT_EQ(nickel, "Ni + Cu");

    // Each place: its text, how it names the model's nickel with its content, and how it would
    // name it "Ni" (the steel's own nickel is shown as "Ni" beside it in the report).
    struct SPlace
    {
        std::string place;
        std::string text;
        std::string named;
        std::string bare;
    };
    std::vector<SPlace> places;
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    ASSERT_NE(root, nullptr);
    auto* bodies = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies));
    ASSERT_NE(bodies, nullptr);
    places.push_back({"the body page's description", bodies->DescriptionText()->GetValue().utf8_string(),
                      nickel + " = 0.25", "\nNi = "});

    // A point picked in the body: the point window.
    CCoolingCurve25 curve;
    curve.name = L"zkopírovaná z tělesa";
    const C2DNode23& node = *record.nodes.GetAt(0);
    for (int k = 0; k < node.times.GetSize(); ++k)
    {
        curve.times.Add(node.times[k]);
        curve.temperatures.Add(node.temperatures[k]);
        curve.pointFlags.Add(1);
    }
    curve.temperMode = CCoolingCurve20::kNoTempering;
    data.pointPickMode = 1;
    data.CalcTemperingCondition(record, curve, &record.temperRegime);
    programtest::Settle();
    auto* point = firstView<CBodyPointResultView>(*doc);
    ASSERT_NE(point, nullptr);
    std::string subtitles;
    for (int i = 0; i < point->GetManager()->GetLabelCount(); ++i)
        if (auto* graph = dynamic_cast<C2DLabel*>(point->GetManager()->GetLabel(i)))
            subtitles += graph->GetGraphSet()->GetSubtitle().ToUtf8() + "\n";
    places.push_back({"the point window's subtitle", subtitles, "  " + nickel + "=0.250", " Ni="});
    point->GetFrame()->Close(true);
    programtest::Settle();

    // The body's entry in the report, shown and saved as PDF.
    doc->ShowInputFrame();
    ASSERT_TRUE(root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    programtest::RunCommand(32819);
    programtest::RunCommand(32820);
    const SReportFiles             report(data);
    const std::string              html = ReadUtf16File(report.page);
    const std::vector<std::string> body = cellsAfter(html, nickel, 15);
    ASSERT_EQ(body.size(), 15u);
    places.push_back({"the report's body section", nickel + " " + body[8], nickel + " 0.250", ""});
    const fs::path pdf = report.page.parent_path() / "zpráva.pdf";
    prompt.m_files = {pdf};
    programtest::RunCommand(32844);
    ASSERT_TRUE(fs::is_regular_file(pdf));
    places.push_back({"the PDF", CommandOutput("pdftotext -raw " + Quoted(pdf) + " -"), nickel, ""});

    for (const SPlace& place : places)
    {
        SCOPED_TRACE(place.place);
        EXPECT_NE(place.text.find(place.named), std::string::npos) << place.text;
        if (!place.bare.empty())
        {
            EXPECT_EQ(place.text.find(place.bare), std::string::npos) << place.text;
        }
    }
    EXPECT_TRUE(prompt.ShownIds().empty());
    closeUnchanged(doc);
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_report", g_home);
}
