// Random sequences of what a user does with the technical report of two projects of one name, in
// two folders, so that both go by one report folder: add and remove entries, show, save as PDF,
// delete the report, save, Save As onto a project's file with either answer, end the program and
// start it again, move a project's folder (its owner's too, which keeps the report; and the other
// project's onto the folder the owner left, whose path the record held). Each sequence
// comes from a fixed seed and runs in the program with its real windows and message boxes; a model
// of what each step should do (whose the report is, which entries it holds) follows it in plain
// C++. After each step: no file of a report that is another project's changed unless the user
// answered a question by yes, every entry added and not removed is on the page when it is shown
// next, and the pictures folder holds the pictures of the report's entries and no other (a removed
// entry's picture went with it).
#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "platform/prompt.h"
#include "project/document.h"
#include "project/reportfolder.h"
#include "report/builder/reportbuilder.h"
#include "reporttest.h"
#include "results/resultview.h"
#include "results/resultwindows.h"
#include "tests/app/messageboxes.h"
#include "tests/app/programtest.h"
#include "tests/results/resultsapptest.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
fs::path g_home;

/// What the user does in a step.
enum class Act
{
    Add,      ///< adds the entry of a window
    Remove,   ///< removes the entry of a window
    Show,     ///< shows the report
    Pdf,      ///< saves it as PDF
    Delete,   ///< deletes the report
    Save,     ///< saves the project (Ctrl+S) after a change
    SaveAs,   ///< a new project saved onto the project's file
    Restart,  ///< ends the program; the next step runs in a new start
    Move,     ///< moves the project's folder (the project closed)
};

const char* actName(Act aAct)
{
    switch (aAct)
    {
    case Act::Add: return "add";
    case Act::Remove: return "remove";
    case Act::Show: return "show";
    case Act::Pdf: return "pdf";
    case Act::Delete: return "delete";
    case Act::Save: return "save";
    case Act::SaveAs: return "save as";
    case Act::Restart: return "restart";
    case Act::Move: return "move";
    }
    return "?";
}

/// The entries the steps add and remove, as bits of a set.
constexpr unsigned kCoolingCurves = 1;  ///< the hardening page's graph
constexpr unsigned kCurveResult = 2;    ///< the result window of the current curve
constexpr unsigned kEntries[] = {kCoolingCurves, kCurveResult};

ReportSection sectionOf(unsigned aEntry)
{
    return aEntry == kCoolingCurves ? ReportSection::CoolingCurves : ReportSection::SingleCurveGraph;
}

/// The picture of an entry on the page.
const char* pictureOf(unsigned aEntry)
{
    return aEntry == kCoolingCurves ? "CoolingCurves.png" : "MechSingleCurve.png";
}

struct SStep
{
    Act      act = Act::Show;
    int      project = 0;     ///< 0 or 1
    unsigned entry = 0;       ///< Add, Remove
    bool     yes = false;     ///< the answer to the step's question (Enter otherwise)
    bool     withEntry = false;  ///< SaveAs: the new project has an entry of its own

    std::string Text() const
    {
        std::string text = std::string(actName(act)) + " in project " + std::to_string(project);
        if (act == Act::Add || act == Act::Remove)
            text += std::string(", ") + pictureOf(entry);
        if (act == Act::SaveAs)
            text += withEntry ? ", the new project with an entry" : ", the new project without entries";
        return text + (yes ? ", answered yes" : ", answered by Enter");
    }
};

/// The steps of a seed. The draw uses the generator's own numbers only, so a seed gives the same
/// steps everywhere.
std::vector<SStep> stepsOf(unsigned aSeed, int aCount)
{
    std::mt19937 random(aSeed);
    struct
    {
        Act      act;
        unsigned weight;
    } const weights[] = {{Act::Add, 6},  {Act::Remove, 3}, {Act::Show, 5},    {Act::Pdf, 2},  {Act::Delete, 1},
                         {Act::Save, 2}, {Act::SaveAs, 3}, {Act::Restart, 2}, {Act::Move, 2}};
    unsigned total = 0;
    for (const auto& w : weights)
        total += w.weight;
    std::vector<SStep> steps;
    for (int i = 0; i < aCount; ++i)
    {
        SStep    step;
        unsigned pick = random() % total;
        for (const auto& w : weights)
        {
            if (pick < w.weight)
            {
                step.act = w.act;
                break;
            }
            pick -= w.weight;
        }
        step.project = static_cast<int>(random() % 2);
        step.entry = kEntries[random() % 2];
        step.yes = random() % 5 < 2;
        step.withEntry = random() % 2 == 0;
        steps.push_back(step);
    }
    return steps;
}

/// What the steps so far should have made: the projects' files, and the report under their name
/// with its owner record as the rules of the program have it. Kept in the home between starts.
struct SModel
{
    unsigned    seed = 0;
    int         count = 0;
    int         step = -1;  ///< the next step; -1: the projects are yet to be made
    fs::path    project[2];
    bool        report = false;   ///< the report has files
    bool        page = false;     ///< its page is there
    int         owner = -1;       ///< the project its record names, wherever its file went; -1: none
    unsigned    excluded = 0;     ///< the projects its record says it is not of (bits 1 << project)
    unsigned    entries = 0;      ///< its stored entries
    int         moves = 0;        ///< folders moved so far, for new names
    int         ownerMoves = 0;   ///< of those, folders of the report's owner
    int         ontoOwnerPath = 0;  ///< of those, onto the folder the report's owner left
    bool        ownerFaults = false;  ///< an owner check failed: the sequence stops

    // Of this start only:
    int      open = -1;            ///< the project open in its window
    unsigned openEntries = 0;      ///< the entries that window holds
    bool     openChanged = false;  ///< its entries changed since it opened

    /// Whether project aProject finds the report its own (or finds none): not excluded, and
    /// either named by the record or the record names none. The record knows its owner's file
    /// by its identity too, so a moved owner stays the owner.
    bool Owns(int aProject) const
    {
        if (!report)
            return true;
        if (excluded & (1u << aProject))
            return false;
        return owner < 0 || owner == aProject;
    }
    /// The report is aProject's from now on (it wrote there).
    void Claim(int aProject)
    {
        report = true;
        owner = aProject;
        excluded &= ~(1u << aProject);
    }
    void Deleted()
    {
        report = page = false;
        owner = -1;
        excluded = entries = 0;
    }

    void Save(const fs::path& aFile) const
    {
        std::ofstream out(aFile, std::ios::binary);
        out << seed << ' ' << count << ' ' << step << ' ' << report << ' ' << page << ' ' << excluded << ' '
            << entries << ' ' << moves << ' ' << ownerFaults << ' ' << owner << ' ' << ownerMoves << ' '
            << ontoOwnerPath << '\n'
            << project[0].string() << '\n'
            << project[1].string() << '\n';
    }
    static SModel Load(const fs::path& aFile)
    {
        SModel        model;
        std::ifstream in(aFile, std::ios::binary);
        in >> model.seed >> model.count >> model.step >> model.report >> model.page >> model.excluded >>
            model.entries >> model.moves >> model.ownerFaults >> model.owner >> model.ownerMoves >> model.ontoOwnerPath;
        std::string line;
        std::getline(in, line);
        for (fs::path& file : model.project)
        {
            std::getline(in, line);
            file = line;
        }
        return model;
    }
};

fs::path modelFile()
{
    return g_home / "sequence.txt";
}

fs::path reportsFolder()
{
    return fs::path(CurrentSettings()->GetReportsPath().ToUtf8());
}

fs::path reportFolder()
{
    return reportsFolder() / u8"hřídel";
}

/// The folder of the project file that the report's owner record names; empty when it names
/// none.
fs::path ownerFolder()
{
    const std::vector<unsigned char> bytes = ReadBytes(OwnerRecordPath(reportFolder()));
    const std::string                record(bytes.begin(), bytes.end());
    const std::string                owner = record.substr(0, record.find('\n'));
    const std::size_t                path = owner.find("] ");
    if (!owner.starts_with('[') || path == std::string::npos)
        return {};
    const std::string file = owner.substr(path + 2);
    return fs::path(std::u8string(file.begin(), file.end())).parent_path();
}

/// Every file of the report folder but its owner record, with its bytes and time of change.
std::map<std::string, std::pair<std::vector<unsigned char>, fs::file_time_type>> reportSnapshot()
{
    std::map<std::string, std::pair<std::vector<unsigned char>, fs::file_time_type>> files;
    std::error_code                                                                error;
    for (fs::recursive_directory_iterator it(reportFolder(), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().filename() != OwnerRecordPath(fs::path()))
            files[fs::relative(it->path(), reportFolder()).string()] = {ReadBytes(it->path()),
                                                                        fs::last_write_time(it->path())};
    return files;
}

/// The entries whose pictures the report's page refers to.
unsigned entriesOnPage()
{
    const fs::path page = reportFolder() / u8"hřídel.html";
    if (!fs::exists(page))
        return 0;
    const std::string html = ReadUtf16File(page);
    unsigned          entries = 0;
    for (unsigned entry : kEntries)
        if (html.find("src=\"" + UrlSegment("hřídel_files") + "/" + UrlSegment(pictureOf(entry)) + "\"") != std::string::npos)
            entries |= entry;
    return entries;
}

std::string entryNames(unsigned aEntries)
{
    std::string names;
    for (unsigned entry : kEntries)
        if (aEntries & entry)
            names += std::string(names.empty() ? "" : ", ") + pictureOf(entry);
    return "{" + names + "}";
}

/// Shows every message in the program's own message box and answers it there as the step says:
/// a question by its yes (Yes or OK) where the step answers yes, else by Enter (the keeping
/// answer); whether to replace a project file always by Yes; a message by Enter.
class CAnswersOnScreen : public CScriptedPrompt, public CYesInMessageBoxes
{
public:
    explicit CAnswersOnScreen(IPrompt& aProgram) : m_program(aProgram) { m_pressYes = false; }
    using CScriptedPrompt::Prompt;
    PromptAnswer Prompt(const SPromptRequest& aRequest) override
    {
        m_shown.push_back(aRequest);
        m_pressYes = aRequest.id == ID_REPLACE_FILE || (yes && aRequest.buttons != PromptButtons::Ok);
        return m_program.Prompt(aRequest);
    }

    bool yes = false;  ///< the step's answer

private:
    IPrompt& m_program;
};

/// Stands in for the desktop's viewer: takes every page.
struct SViewer
{
    SViewer()
    {
        SetReportOpener([](const fs::path&) { return true; });
    }
    ~SViewer() { SetReportOpener({}); }
};

CDurenoxWxDoc* openDoc()
{
    for (wxDocument* doc : MainFrame()->GetDocumentManager()->GetDocumentsVector())
        if (auto* project = wxDynamicCast(doc, CDurenoxWxDoc))
            return project;
    return nullptr;
}

void closeAll(SModel& aModel)
{
    for (wxDocument* doc : MainFrame()->GetDocumentManager()->GetDocumentsVector())
    {
        doc->Modify(false);
        EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(doc));
    }
    programtest::Settle();
    aModel.open = -1;
}

/// Project aProject open in its window, the other one closed.
CDurenoxWxDoc* openProject(SModel& aModel, int aProject)
{
    if (aModel.open == aProject)
        return openDoc();
    closeAll(aModel);
    auto* doc = wxDynamicCast(
        MainFrame()->GetDocumentManager()->CreateDocument(PathToWx(aModel.project[aProject]), wxDOC_SILENT),
        CDurenoxWxDoc);
    programtest::Settle();
    EXPECT_NE(doc, nullptr) << aModel.project[aProject];
    if (!doc)
        return nullptr;
    aModel.open = aProject;
    aModel.openEntries = aModel.report && aModel.Owns(aProject) ? aModel.entries : 0;
    aModel.openChanged = false;
    return doc;
}

/// The entries the window of aDoc holds.
unsigned entriesHeld(CDurenoxWxDoc& aDoc)
{
    unsigned entries = 0;
    for (unsigned entry : kEntries)
        if (aDoc.Document()->ReportSettings().HasSection(sectionOf(entry)))
            entries |= entry;
    return entries;
}

/// Makes the window of aEntry the active one: the input window on its hardening page, or the
/// result window of the current curve (computed where there is none).
bool activate(CDurenoxWxDoc& aDoc, unsigned aEntry)
{
    if (aEntry == kCoolingCurves)
    {
        aDoc.ShowInputFrame();
        programtest::Settle();
        auto* root = wxDynamicCast(aDoc.GetFirstView(), CRootView);
        if (!root || !root->SwitchToPage(ProjectPage::CoolingCurves))
            return false;
        programtest::Settle();
        return aDoc.ActiveView() == ResultViewKind::Root;
    }
    if (auto* view = wxDynamicCast(aDoc.FindView(wxCLASSINFO(CResultView)), CResultView))
    {
        view->GetFrame()->Raise();
        view->Activate(true);
        programtest::Settle();
    }
    else
    {
        // Computed from the hardening page, where the curve is chosen.
        aDoc.ShowInputFrame();
        auto* root = wxDynamicCast(aDoc.GetFirstView(), CRootView);
        if (!root || !root->SwitchToPage(ProjectPage::CoolingCurves))
            return false;
        programtest::Settle();
        programtest::RunCommand(32827);
    }
    return aDoc.ActiveView() == ResultViewKind::CurveResult;
}

/// The two projects "hřídel", each with its cooling curve, saved in folders of their own.
void makeProjects(SModel& aModel, CAnswersOnScreen& aPrompt)
{
    for (int i = 0; i < 2; ++i)
    {
        const fs::path folder = g_home / ("project" + std::to_string(i));
        fs::create_directories(folder);
        aModel.project[i] = folder / u8"hřídel.DXS";
        CDurenoxWxDoc* doc = resultsapp::NewProjectOnItsCoolingCurves();
        ASSERT_NE(doc, nullptr);
        aPrompt.m_files = {aModel.project[i]};
        ASSERT_TRUE(doc->SaveAs());
        doc->Modify(false);
        ASSERT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(doc));
        programtest::Settle();
    }
    ASSERT_TRUE(aPrompt.ShownIds().empty());
}

/// Runs the steps on the model's files and windows. A failure of the owner rules stops the
/// sequence (SModel::ownerFaults); a failure of the entries is told and the model takes the
/// program's entries from then on, so that the owner rules go on being tried.
class CStepRunner
{
public:
    CStepRunner(SModel& aModel, CAnswersOnScreen& aPrompt) : m_model(aModel), m_prompt(aPrompt) {}

    void Run(const SStep& aStep)
    {
        SModel& m = m_model;
        const int p = aStep.project;
        if (aStep.act == Act::Move)
        {
            closeAll(m);
            const bool ofOwner = m.report && m.owner == p;
            if (ofOwner)
                ++m.ownerMoves;
            fs::path folder = g_home / ("project" + std::to_string(p) + "-moved" + std::to_string(++m.moves));
            // Answered yes, another project goes onto the folder of the file the report's record
            // names (its owner moved away first where it is still there): that path names a file
            // that is not the owner's now.
            std::error_code error;
            const fs::path  recorded = m.report && m.owner >= 0 && !ofOwner ? ownerFolder() : fs::path();
            if (aStep.yes && !recorded.empty())
            {
                if (recorded == m.project[m.owner].parent_path())
                {
                    const fs::path away =
                        g_home / ("project" + std::to_string(m.owner) + "-moved" + std::to_string(++m.moves));
                    fs::rename(recorded, away);
                    m.project[m.owner] = away / u8"hřídel.DXS";
                    ++m.ownerMoves;
                }
                if (!fs::exists(recorded, error))
                {
                    folder = recorded;
                    ++m.ontoOwnerPath;
                }
            }
            fs::rename(m.project[p].parent_path(), folder);
            m.project[p] = folder / u8"hřídel.DXS";
            return;
        }
        CDurenoxWxDoc* doc = aStep.act == Act::SaveAs ? nullptr : openProject(m, p);
        if (aStep.act != Act::SaveAs && !doc)
        {
            ownerFault("the project did not open");
            return;
        }
        if (doc && entriesHeld(*doc) != m.openEntries)
        {
            ADD_FAILURE() << "the opened project holds the entries " << entryNames(entriesHeld(*doc)) << ", its report "
                          << entryNames(m.openEntries);
            m.openEntries = entriesHeld(*doc);
            if (m.report && m.Owns(p))
                m.entries = m.openEntries;
        }
        m_before = m;
        const bool own = m.Owns(p);
        const auto before = reportSnapshot();
        m_prompt.yes = aStep.yes;
        m_prompt.m_shown.clear();
        std::vector<std::uint32_t> expected;
        bool                       answeredYes = false;  ///< a question of another's report answered yes
        switch (aStep.act)
        {
        case Act::Add:
        {
            if (!activate(*doc, aStep.entry))
            {
                ownerFault("the window of the entry could not be made active");
                return;
            }
            m_prompt.m_shown.clear();
            programtest::RunCommand(32819);
            if (own)
                added(p, aStep.entry);
            else
            {
                expected = {30031};
                if (aStep.yes)
                {
                    answeredYes = true;
                    m.Claim(p);
                    m.entries = m.openEntries;
                    m.page = false;
                    added(p, aStep.entry);
                }
                else
                    expected.push_back(30033);
            }
            break;
        }
        case Act::Remove:
        {
            if (!activate(*doc, aStep.entry))
            {
                ownerFault("the window of the entry could not be made active");
                return;
            }
            m_prompt.m_shown.clear();
            programtest::RunCommand(32824);
            if (!(m.openEntries & aStep.entry))
                expected = {30038};
            else if (m.openEntries == aStep.entry)
            {
                expected = {30037};
                if (aStep.yes)
                {
                    m.Deleted();
                    m.openEntries = 0;
                }
            }
            else
            {
                m.openEntries &= ~aStep.entry;
                m.entries = m.openEntries;
                m.openChanged = true;
            }
            break;
        }
        case Act::Show:
        {
            const bool enabled = m.openEntries != 0 || (own && m.report && m.page);
            EXPECT_EQ(programtest::CommandEnabled(32820), enabled) << "the show command";
            if (!enabled)
                return;
            programtest::RunCommand(32820);
            if (!own)
            {
                expected = {30031};
                if (aStep.yes)
                {
                    answeredYes = true;
                    m.Claim(p);
                    m.entries = m.openEntries;
                }
                else
                    expected.push_back(30034);
            }
            else if (m.openChanged || !m.page)
                m.Claim(p);
            if (own || aStep.yes)
            {
                m.page = true;
                checkPage();
            }
            break;
        }
        case Act::Pdf:
        {
            const fs::path pdf = g_home / ("zpráva " + std::to_string(m.step) + ".pdf");
            m_prompt.m_files = {pdf};
            programtest::RunCommand(32844);
            if (!own || (m.openEntries == 0 && !m.page))
                expected = {20101};
            else
            {
                if (m.openChanged || !m.page)
                {
                    m.Claim(p);
                    m.page = true;
                    checkPage();
                }
                EXPECT_TRUE(fs::exists(pdf)) << "no PDF";
            }
            break;
        }
        case Act::Delete:
        {
            programtest::RunCommand(32841);
            expected = {own ? 3630u : 30032u};
            if (aStep.yes)
            {
                answeredYes = !own;
                m.Deleted();
                m.openEntries = 0;
                m.openChanged = false;
            }
            else if (!own)
                expected.push_back(30036);
            break;
        }
        case Act::Save:
        {
            doc->Modify(true);
            programtest::RunCommand(57603);
            EXPECT_FALSE(doc->IsModified()) << "not saved";
            break;
        }
        case Act::SaveAs:
        {
            closeAll(m);
            CDurenoxWxDoc* made = resultsapp::NewProjectOnItsCoolingCurves();
            if (!made)
            {
                ownerFault("no new project");
                return;
            }
            if (aStep.withEntry)
                programtest::RunCommand(32819);
            m_prompt.m_shown.clear();
            m_prompt.m_files = {m.project[p]};
            EXPECT_TRUE(made->SaveAs());
            programtest::Settle();
            expected = {ID_REPLACE_FILE};
            const bool asks = !own;
            if (asks)
                expected.push_back(aStep.withEntry ? 30024 : 30025);
            if (!asks || aStep.yes)
            {
                answeredYes = asks;
                if (aStep.withEntry)
                {
                    const unsigned excluded = m.report ? m.excluded : 0;
                    m.Claim(p);
                    m.excluded = excluded & ~(1u << p);
                    m.entries = kCoolingCurves;
                    m.page = false;
                }
                else if (m.report)
                    m.Deleted();
            }
            else
                m.excluded |= 1u << p;
            made->Modify(false);
            EXPECT_TRUE(MainFrame()->GetDocumentManager()->CloseDocument(made));
            programtest::Settle();
            // The new project's own report, kept under its title where it stayed.
            std::error_code error;
            for (const fs::directory_entry& entry : fs::directory_iterator(reportsFolder(), error))
                if (entry.path().filename().string().starts_with("Nový"))
                    fs::remove_all(entry.path(), error);
            break;
        }
        case Act::Restart:
        case Act::Move: break;
        }
        programtest::Settle();
        if (m_prompt.ShownIds() != expected)
        {
            std::ostringstream shown;
            for (std::uint32_t id : m_prompt.ShownIds())
                shown << id << ' ';
            std::ostringstream wanted;
            for (std::uint32_t id : expected)
                wanted << id << ' ';
            ownerFault("the program asked " + shown.str() + "where " + wanted.str() + "was expected (the report " +
                       (own ? "this project's" : "another's") + ")");
        }
        if (m_prompt.m_neverReady)
            ownerFault("a message box never got the keyboard");
        if (!own && !answeredYes && reportSnapshot() != before)
            ownerFault("another project's report changed without a yes");
        checkPictures();
    }

private:
    void added(int aProject, unsigned aEntry)
    {
        m_model.Claim(aProject);
        m_model.openEntries |= aEntry;
        m_model.entries = m_model.openEntries;
        m_model.openChanged = true;
    }
    /// Every entry of the report, and no other, is on the page.
    void checkPage()
    {
        const unsigned onPage = entriesOnPage();
        if (onPage != m_model.entries)
        {
            ADD_FAILURE() << "the page shows " << entryNames(onPage) << " where the report holds "
                          << entryNames(m_model.entries);
            m_model.entries = onPage;
        }
    }
    /// The pictures folder holds the picture of each entry of the report and no other.
    void checkPictures()
    {
        unsigned        inFolder = 0;
        std::error_code error;
        for (const fs::directory_entry& file : fs::directory_iterator(reportFolder() / u8"hřídel_files", error))
        {
            unsigned entry = 0;
            for (unsigned e : kEntries)
                if (file.path().filename() == pictureOf(e))
                    entry = e;
            if (!entry)
                ADD_FAILURE() << "the pictures folder holds " << file.path().filename() << ", no entry's picture";
            inFolder |= entry;
        }
        const unsigned stored = m_model.report ? m_model.entries : 0;
        if (inFolder != stored)
            ADD_FAILURE() << "the pictures folder holds " << entryNames(inFolder) << " where the report holds "
                          << entryNames(stored);
    }
    /// A failure of the owner rules, told with what the model held before the step: the
    /// sequence stops, as the model no longer says what the program should do.
    void ownerFault(const std::string& aWhat)
    {
        ADD_FAILURE() << aWhat << "; before the step the report " << (m_before.report ? "had files" : "had none")
                      << ", its record named project " << m_before.owner << " and excluded the projects "
                      << m_before.excluded << " (bits), the projects were \"" << m_before.project[0].string()
                      << "\" and \"" << m_before.project[1].string() << "\"";
        m_model.ownerFaults = true;
    }

    SModel&           m_model;
    SModel            m_before;  ///< the model before the step
    CAnswersOnScreen& m_prompt;
};
} // namespace

// One start of the program in a sequence: its steps up to the next end of the program.
TEST(ReportSequenceStart, DISABLED_Steps)
{
    SModel model = SModel::Load(modelFile());
    ASSERT_GT(model.count, 0);
    IPrompt&         program = Prompts();
    CAnswersOnScreen prompt(program);
    CPromptScope     scope(prompt);
    SViewer          viewer;
    if (model.step < 0)
    {
        makeProjects(model, prompt);
        model.step = 0;
        model.ownerFaults = ::testing::Test::HasFailure();  // no sequence without its projects
        model.Save(modelFile());
    }
    const std::vector<SStep> steps = stepsOf(model.seed, model.count);
    CStepRunner              runner(model, prompt);
    while (model.step < model.count && !model.ownerFaults)
    {
        const SStep& step = steps[static_cast<std::size_t>(model.step)];
        SCOPED_TRACE("seed " + std::to_string(model.seed) + ", step " + std::to_string(model.step) + ": " +
                     step.Text());
        ++model.step;
        if (step.act == Act::Restart)
            break;
        runner.Run(step);
        model.Save(modelFile());
    }
    closeAll(model);
    model.Save(modelFile());
}

TEST(ReportInTheProgram, RandomSequencesKeepAnotherProjectsReportAndEveryEntry)
{
    int ownerMoves = 0;
    int ontoOwnerPath = 0;
    for (const unsigned seed : {1u, 2u, 10u})
    {
        const fs::path home = g_home / ("sequence-" + std::to_string(seed));
        fs::remove_all(home);
        fs::create_directories(home);
        SModel start;
        start.seed = seed;
        start.count = 36;
        start.Save(home / "sequence.txt");
        for (int starts = 0; starts < start.count + 1; ++starts)
        {
            const bool   passed = programtest::RunNextStart(home, "ReportSequenceStart.DISABLED_Steps");
            const SModel model = SModel::Load(home / "sequence.txt");
            EXPECT_TRUE(passed) << "seed " << seed << ": a step before step " << model.step << " failed";
            if (model.ownerFaults || model.step >= model.count)
            {
                ownerMoves += model.ownerMoves;
                ontoOwnerPath += model.ontoOwnerPath;
                break;
            }
        }
        fs::remove_all(home);
    }
    // The seeds move the report's owner too, which keeps its report wherever it goes.
    EXPECT_GE(ownerMoves, 2);
    // And the other project onto the folder the owner left, which finds the report another's.
    EXPECT_GE(ontoOwnerPath, 1);
}

int main(int argc, char** argv)
{
    RegisterResultViews();
    return programtest::RunSuite(argc, argv, "kalorix_reportsequences", g_home);
}
