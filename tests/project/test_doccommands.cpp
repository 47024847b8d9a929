// The document's commands without windows: enabling of the result commands, the depth rule,
// the phase split, the all-curves results, the structure command with its windows, deletions
// of the project and its report, the body import from other project files, and the rules of
// the project's windows.
#include "projectfixture.h"
#include "rodquench.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "project/bodies/monitoringpoint.h"
#include "project/curvecalc.h"
#include "project/projectwindows.h"
#include "project/resultwindows.h"
#include "project/structurerun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace
{
/// A temporary folder removed with the test.
struct TempFolder
{
    TempFolder()
    {
        m_path = fs::temp_directory_path() /
                 ("kalorix-doccmd-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        fs::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code error;
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_path, error);
    }
    const fs::path& path() const { return m_path; }
    static int&     counter()
    {
        static int n = 0;
        return n;
    }

private:
    fs::path m_path;
};

void writeText(const fs::path& aPath, const std::string& aText)
{
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath, std::ios::binary) << aText;
}

/// Result windows that record what they were given; every kind is provided unless told.
class RecordingWindows : public IResultWindows
{
public:
    bool Provides(ResultViewKind aKind) const override { return !missing.count(aKind); }
    bool IsOpen(ResultViewKind aKind) const override { return open.count(aKind) && open.at(aKind) > 0; }
    void Close(ResultViewKind aKind) override
    {
        log.push_back("close " + std::to_string(static_cast<int>(aKind)));
        open[aKind] = 0;
    }
    void ShowCurveResult(const SCurveResultData& aData) override
    {
        open[ResultViewKind::CurveResult] = 1;
        curveResults.push_back(aData);
    }
    void ShowBodyPointResult(SBodyPointResultData aData) override
    {
        open[ResultViewKind::BodyPoint] = 1;
        bodyPointMetals.push_back(std::move(aData.metal));
    }
    void ShowCycleResults(const SCycleResultData& aData) override
    {
        open[ResultViewKind::CycleResult] = 1;
        cycle = aData;
    }
    void ShowCutProperties(const SCutPropertiesData& aData) override
    {
        open[ResultViewKind::BodyCut] = 1;
        cut = aData;
    }
    void ShowCutTemperatures(const SCutTemperaturesData& aData) override
    {
        open[ResultViewKind::BodyTempCut] = 1;
        tempCut = aData;
    }
    void OpenStructureFrame(const SStructureFrameData& aData) override
    {
        ++open[ResultViewKind::Structure];
        structureFrames.push_back(aData.phases);
    }
    void OpenMechanicalFrame(const SMechanicalFrameData& aData) override
    {
        ++open[ResultViewKind::Mechanical];
        mechanical = aData;
    }
    void Cascade() override { log.push_back("cascade"); }
    std::optional<SCutPropertiesChoice> AskCutProperties(const C2DFEMProject25&) override { return cutChoice; }
    std::optional<int> AskTemperatureCut(const C2DFEMProject25&) override { return temperatureCut; }
    std::optional<std::array<bool, 5>> AskStructureOptions(const std::array<bool, 5>& aInitial) override
    {
        return structureChoice ? structureChoice : std::optional(aInitial);
    }
    std::optional<SMechanicalOptions> AskMechanicalOptions(bool, bool) override { return SMechanicalOptions{}; }
    void SetHardnessScale(int aScale) override { log.push_back("scale " + std::to_string(aScale)); }
    void DropPickedPoints() override { log.push_back("drop"); }
    std::optional<CCoolingCurve25> BodyPointCurve() const override { return std::nullopt; }
    void ShowThermalBalance(const C2DFEMProject25& aRecord) override
    {
        open[ResultViewKind::ThermalWork] = 1;
        balances.push_back(&aRecord);
    }

    std::vector<const C2DFEMProject25*>       balances;
    std::set<ResultViewKind>                  missing;
    std::map<ResultViewKind, int>             open;
    std::vector<std::string>                  log;
    std::vector<SCurveResultData>             curveResults;
    std::vector<std::unique_ptr<CMetal>>      bodyPointMetals;
    SCycleResultData                          cycle;
    SCutPropertiesData                        cut;
    SCutTemperaturesData                      tempCut;
    std::vector<std::vector<int>>             structureFrames;
    SMechanicalFrameData                      mechanical;
    std::optional<SCutPropertiesChoice>       cutChoice;
    std::optional<int>                        temperatureCut;
    std::optional<std::array<bool, 5>>        structureChoice;
};

/// A small own-calculation record with valid results: a bar of two nodes on one cut.
std::unique_ptr<C2DFEMProject25> resultRecord()
{
    auto record = std::make_unique<C2DFEMProject25>();
    record->source = C2DFEMProject25::kOwnCalculation;
    record->shapeType = kShapeBar;
    for (int i = 0; i < 2; ++i)
    {
        auto node = std::make_unique<C2DNode23>();
        node->x = 0.01 * i;
        node->quench.HV = 400.0 + i;
        node->temper.HV = -1.0;
        record->nodes.Add(std::move(node));
    }
    record->nodeCount = 2;
    auto cut = std::make_unique<C2DCut>();
    cut->nodes.Add(0);
    cut->nodes.Add(1);
    record->cuts.Add(std::move(cut));
    record->resultsValid = 1;
    record->hasQuenchResults = 1;
    record->hasMartensite = 1;
    record->temperMode = record->resultTemperMode = C2DFEMProject25::kNoTempering;
    return record;
}

struct SEnabling
{
    bool calc, curveResults, structure, property;
    friend bool operator==(const SEnabling&, const SEnabling&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SEnabling& e)
    {
        return os << "32827 " << e.calc << ", 32823 " << e.curveResults << ", 32825 " << e.structure << ", 32826 "
                  << e.property;
    }
};

SEnabling enablingOf(const CDurenoxDoc& aDoc)
{
    return {aDoc.OnUpdateCalcStructure(), aDoc.OnUpdateCurveResults(), aDoc.OnUpdateStructureContours(),
            aDoc.OnUpdatePropertyContours()};
}

void showPage(CDurenoxDoc& aDoc, int aFlag)
{
    aDoc.pageFlags.fill(0);
    aDoc.pageFlags[static_cast<std::size_t>(aFlag)] = 1;
}
constexpr int kBodyPage = 1, kHardeningPage = 2, kTemperingPage = 3;
} // namespace

// --- enabling ----------------------------------------------------------------------------------------

TEST(DocCommands, EnablingOfTheResultCommandsOnTheBodyPage)
{
    const struct
    {
        const char*                               what;
        std::function<void(C2DFEMProject25&, CDurenoxDoc&)> change;
        SEnabling                                 expected;
    } cases[] = {
        {"valid results of a bar", [](auto&, auto&) {}, {true, true, true, true}},
        {"no current body", [](auto&, auto& d) { d.config.currentBody = -1; }, {false, false, false, false}},
        {"index past the list", [](auto&, auto& d) { d.config.currentBody = 1; }, {false, false, false, false}},
        {"rail 60E1", [](auto& r, auto&) { r.shapeType = kShapeRail60E1; }, {true, false, true, true}},
        {"rail 136RE", [](auto& r, auto&) { r.shapeType = kShapeRail136RE; }, {true, false, true, true}},
        {"profile TH29", [](auto& r, auto&) { r.shapeType = kShapeTH29; }, {true, true, true, true}},
        {"tempering asked since", [](auto& r, auto&) { r.temperMode = 1; }, {true, false, true, false}},
        {"regime tempering done",
         [](auto& r, auto& d) {
             d.CreateDefaultRegime();
             r.temperMode = r.resultTemperMode = 2;
         },
         {true, true, true, true}},
        // Without regimes the stored regime tempering means none: the results are another's.
        {"regime tempering done, every regime deleted since",
         [](auto& r, auto&) { r.temperMode = r.resultTemperMode = 2; }, {true, false, true, false}},
        {"outcome 2", [](auto& r, auto&) { r.metalurg.GetContext()->Outcome = 2; }, {true, false, true, false}},
        {"no cut", [](auto& r, auto&) { r.cuts.RemoveAll(); }, {true, false, true, true}},
        {"imported record", [](auto& r, auto&) { r.source = 4; }, {true, false, true, true}},
        {"results not valid", [](auto& r, auto&) { r.resultsValid = 0; }, {true, false, false, false}},
        {"no phase", [](auto& r, auto&) { r.hasMartensite = 0; }, {true, true, false, true}},
        // Every curve above Ac1/Ac3: no property to show along a cut or in a contour.
        {"no hardness value", [](auto& r, auto&) { for (auto& n : r.nodes) n->quench.HV = -1.0; }, {true, false, true, false}},
        {"no phase and no hardness value",
         [](auto& r, auto&) {
             r.hasMartensite = 0;
             for (auto& n : r.nodes)
                 n->quench.HV = -1.0;
         },
         {true, false, false, false}},
        {"tempered value only",
         [](auto& r, auto&) {
             r.hasTemperResults = 1;
             for (auto& n : r.nodes)
                 n->quench.HV = -1.0;
             r.nodes[1]->temper.HV = 300.0;
         },
         {true, true, true, true}},
        {"value beyond nodeCount only",
         [](auto& r, auto&) {
             r.nodes[0]->quench.HV = -1.0;
             r.nodeCount = 1;
         },
         {true, false, true, false}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDurenoxDoc      doc;
        RecordingWindows windows;
        doc.SetResultWindows(&windows);
        doc.projects.Add(resultRecord());
        doc.config.currentBody = 0;
        showPage(doc, kBodyPage);
        c.change(*doc.projects[0], doc);
        EXPECT_EQ(enablingOf(doc), c.expected);
    }
}

TEST(DocCommands, EnablingOnTheOtherPagesAndWithoutWindows)
{
    CDurenoxDoc      doc;
    doc.CreateDefaultCurve();
    doc.CreateDefaultRegime();
    RecordingWindows windows;
    doc.SetResultWindows(&windows);
    doc.projects.Add(resultRecord());
    doc.config.currentBody = 0;

    showPage(doc, kHardeningPage);
    doc.config.currentCoolingCurve = 0;
    EXPECT_EQ(enablingOf(doc), (SEnabling{true, true, false, false}));
    for (int curve : {-1, 1})
    {
        doc.config.currentCoolingCurve = curve;
        EXPECT_EQ(enablingOf(doc), (SEnabling{false, false, false, false})) << curve;
    }

    // The tempering page: the run has nothing to do there, with or without a regime's points.
    showPage(doc, kTemperingPage);
    doc.config.currentRegime = 0;
    EXPECT_EQ(enablingOf(doc), (SEnabling{false, false, false, false}));
    doc.regimes[0]->times.RemoveAll();
    doc.regimes[0]->temperatures.RemoveAll();
    EXPECT_EQ(enablingOf(doc), (SEnabling{false, false, false, false}));

    // The steel page enables none of them.
    showPage(doc, 4);
    EXPECT_EQ(enablingOf(doc), (SEnabling{false, false, false, false}));

    // Without result windows only the run, which needs none, stays.
    doc.SetResultWindows(nullptr);
    showPage(doc, kBodyPage);
    EXPECT_EQ(enablingOf(doc), (SEnabling{true, false, false, false}));
    doc.SetResultWindows(&windows);
    windows.missing = {ResultViewKind::CutPropertiesDialog, ResultViewKind::Structure};
    EXPECT_EQ(enablingOf(doc), (SEnabling{true, false, false, true}));
}

TEST(DocCommands, EnablingRightAfterOpen)
{
    TempFolder folder;
    CDurenoxDoc doc;
    doc.config.currentSteel = 2;
    doc.metalurg.Copy(*doc.computedMetalurgs[2]);
    doc.steels[2]->SetToMetal(doc.metalurg);
    auto record = WaterThenAirRod().BuildRecord(3, 1);
    auto cut = std::make_unique<C2DCut>();
    for (int i : {0, 1, 3})
        cut->nodes.Add(i);
    record->cuts.Add(std::move(cut));
    doc.projects.Add(std::move(record));
    doc.config.currentBody = 0;
    doc.CreateDefaultCurve();
    doc.config.currentCoolingCurve = 0;
    CInlineStructureRunHost host;
    ASSERT_EQ(doc.RunStructureCalculation(host), 1);
    ASSERT_TRUE(doc.OnSaveDocument(folder.path() / "rod.DXS").ok);

    CDurenoxDoc      opened;
    RecordingWindows windows;
    opened.SetResultWindows(&windows);
    ASSERT_TRUE(opened.OnOpenDocument(folder.path() / "rod.DXS").ok);
    showPage(opened, kBodyPage);  // the window keeps the page it showed
    EXPECT_EQ(enablingOf(opened), (SEnabling{true, true, true, true}));
    showPage(opened, kHardeningPage);
    EXPECT_EQ(enablingOf(opened), (SEnabling{true, true, false, false}));
}

// --- depth rule, phase split ----------------------------------------------------------------------------

TEST(DocCommands, DepthAndAxisTitleByShapeAndSide)
{
    // Nodes at (x, y) = (1, 2) with the cut's largest coordinates (5, 7).
    const struct
    {
        int                   type;
        bool                  side;
        std::optional<double> depth;
        std::uint32_t         title;
    } cases[] = {
        {kShapeBar, false, 5.0, 3321},       {kShapeBar, true, 4.0, 3322},      {kShapeCylinder, false, 5.0, 3323},
        {kShapeCylinder, true, 4.0, 3324},   {kShapeRod, false, 4.0, 3325},     {kShapeRod, true, 4.0, 3325},
        {kShapeRing, false, 5.0, 3326},      {kShapeRing, true, 4.0, 3327},     {kShapeTube, false, 4.0, 3328},
        {kShapeTube, true, 4.0, 3328},       {kShapeRail60E1, false, 5.0, 3325}, {kShapeRail60E2, true, 5.0, 3325},
        {kShapeRail136RE, false, 5.0, 3325}, {kShapeTH29, false, std::nullopt, 0}, {kShapeTK24, true, std::nullopt, 0},
        {kShapeNoBody, false, std::nullopt, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " side " << c.side);
        EXPECT_EQ(CDurenoxDoc::NodeDepth(c.type, c.side, 1.0, 2.0, 5.0, 7.0), c.depth);
        EXPECT_EQ(CDurenoxDoc::DepthAxisTitleId(c.type, c.side), c.title);
    }

    // The largest depth of a cut; indexes outside the record raise.
    auto record = resultRecord();
    record->nodes[1]->y = 0.03;
    EXPECT_DOUBLE_EQ(CDurenoxDoc::GetCutDepth(*record, 0, false), 0.03);
    EXPECT_DOUBLE_EQ(CDurenoxDoc::GetCutDepth(*record, 0, true), 0.01);
    record->shapeType = kShapeTH34;
    EXPECT_EQ(CDurenoxDoc::GetCutDepth(*record, 0, false), -DBL_MAX);
    EXPECT_THROW(CDurenoxDoc::GetCutDepth(*record, 1, false), CInvalidArgException);
    record->cuts[0]->nodes.Add(7);
    EXPECT_THROW(CDurenoxDoc::GetCutDepth(*record, 0, false), CInvalidArgException);
}

TEST(DocCommands, PhaseSplitOverStructureFrames)
{
    using Groups = std::vector<std::vector<int>>;
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({}), Groups{});
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({3}), (Groups{{3}}));
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({0, 4}), (Groups{{0, 4}}));
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({0, 2, 3}), (Groups{{0, 2, 3}}));
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({0, 1, 3, 4}), (Groups{{0, 1}, {3, 4}}));
    EXPECT_EQ(CDurenoxDoc::SplitStructurePhases({0, 1, 2, 3, 4}), (Groups{{0, 1, 2}, {3, 4}}));

    // Five checked phases: two frames, cascaded.
    CDurenoxDoc      doc;
    RecordingWindows windows;
    doc.SetResultWindows(&windows);
    auto record = resultRecord();
    record->hasFerrite = record->hasPearlite = record->hasBainite = record->hasAustenite = 1;
    doc.projects.Add(std::move(record));
    doc.config.currentBody = 0;
    doc.OnStructureContours();
    EXPECT_EQ(windows.structureFrames, (Groups{{0, 1, 2}, {3, 4}}));
    EXPECT_EQ(windows.log.back(), "cascade");
}

// --- all-curves results ------------------------------------------------------------------------------------

namespace
{
/// A new project of steel 2 with the default curve, its messages and windows recorded.
struct AllCurves : ::testing::Test
{
    AllCurves()
    {
        doc.SetPrompt(&prompt);
        doc.SetResultWindows(&windows);
        doc.config.currentSteel = 2;
        doc.metalurg.Copy(*doc.computedMetalurgs[2]);
        doc.steels[2]->SetToMetal(doc.metalurg);
        doc.CreateDefaultCurve();
    }

    CDurenoxDoc      doc;
    CScriptedPrompt  prompt;
    RecordingWindows windows;
};
} // namespace

TEST_F(AllCurves, ResultsWithAnUntemperedCurve)
{
    // Curve 0 quenched only; curve 1 the same curve tempered at 600 °C for 2 h.
    auto tempered = std::make_unique<CCoolingCurve25>(*doc.curves[0]);
    tempered->name = L"popuštěná";
    tempered->temperMode = CCoolingCurve20::kSimpleTempering;
    tempered->temperTime = 2.0;
    tempered->temperTemperature = 600.0;
    doc.curves.Add(std::move(tempered));

    ASSERT_TRUE(doc.CalcAllCurveResults());
    EXPECT_TRUE(prompt.ShownIds().empty());
    const SCycleResultData& r = windows.cycle;
    EXPECT_EQ(r.values[0], (std::vector<double>{0.0, 1.0}));
    for (std::size_t k = 1; k < 13; ++k)
        ASSERT_EQ(r.values[k].size(), 2u) << k;
    for (std::size_t k = 7; k < 13; ++k)
        EXPECT_EQ(r.values[k][0], 0.0) << "untempered curve, value " << k;
    EXPECT_GT(r.values[1][0], 0.0);
    EXPECT_EQ(r.values[1][0], r.values[1][1]) << "the same quench";
    EXPECT_GT(r.values[7][1], 0.0);
    EXPECT_LT(r.values[7][1], r.values[1][1]) << "tempering softens";
    EXPECT_TRUE(r.hasTemperResults);
    EXPECT_FALSE(r.noTemperValues);
    EXPECT_EQ(r.names.size(), 2u);

    // Only the untempered curve: the table marks tempering results as missing.
    doc.curves.RemoveAt(1, 1);
    ASSERT_TRUE(doc.CalcAllCurveResults());
    EXPECT_FALSE(windows.cycle.hasTemperResults);
    EXPECT_TRUE(windows.cycle.noTemperValues);

    // A regime tempering in a project without regimes is none, as the hardening page shows it.
    doc.curves[0]->temperMode = CCoolingCurve20::kRegimeTempering;
    doc.curves[0]->regimeIndex = 1;
    ASSERT_TRUE(doc.regimes.IsEmpty());
    ASSERT_TRUE(doc.CalcAllCurveResults());
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_FALSE(windows.cycle.hasTemperResults);

    // A curve whose regime was deleted while others stay: 3344 once, and no window.
    doc.CreateDefaultRegime();
    windows.cycle = {};
    EXPECT_FALSE(doc.CalcAllCurveResults());
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3344}));
    EXPECT_TRUE(windows.cycle.values[0].empty());
}

TEST_F(AllCurves, ResultsWithoutAnyPropertyAreRefused)
{
    // A curve that stays above Ac3, as a cooling sequence of 0 s leaves it: no properties.
    auto hot = std::make_unique<CCoolingCurve25>(*doc.curves[0]);
    hot->name = L"0 s";
    hot->temperatures[0] = 1000.0;
    hot->temperatures[1] = 990.0;
    hot->times[1] = 10.0;

    // Beside a curve with properties it shows "-"; alone it gives no window but 3600.
    doc.curves.Add(std::make_unique<CCoolingCurve25>(*hot));
    ASSERT_TRUE(doc.CalcAllCurveResults());
    EXPECT_TRUE(prompt.ShownIds().empty());
    EXPECT_GT(windows.cycle.values[1][0], 0.0);
    for (std::size_t k = 1; k < 13; ++k)
        EXPECT_LT(windows.cycle.values[k][1], DBL_EPSILON) << k;

    doc.curves.RemoveAt(0, 1);
    windows.cycle = {};
    windows.open.clear();
    EXPECT_FALSE(doc.CalcAllCurveResults());
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3600});
    EXPECT_FALSE(windows.IsOpen(ResultViewKind::CycleResult));
    EXPECT_TRUE(windows.cycle.values[0].empty());
}

// --- the structure command ---------------------------------------------------------------------------------

namespace
{
class StopHost : public IStructureRunHost
{
public:
    bool Execute(CStructureRun& aRun) override
    {
        ++executed;
        if (cancel)
            return false;
        CNullProgress progress;
        aRun.SetThreadCount(1);
        aRun.Run(progress);
        return aRun.GetOutcome() == CStructureRun::Outcome::kFinished;
    }
    int  executed = 0;
    bool cancel = false;
};

class RecordingViews : public IDocumentViews
{
public:
    bool ValidateInput() override { return valid; }
    void UpdateViews() override { log.push_back("update"); }
    void ShowInputFrame() override { log.push_back("input"); }
    void ActivateNext() override { log.push_back("next"); }
    std::optional<ResultViewKind> ActiveView() const override { return ResultViewKind::Root; }
    void RefreshCombos() override {}
    void ShowMonitoringPoints(const C2DFEMProject25& aRecord) override { pointsOf = &aRecord; }
    bool valid = true;
    const C2DFEMProject25* pointsOf = nullptr;
    std::vector<std::string> log;
};

class CommandFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetPrompt(&prompt);
        doc.SetResultWindows(&windows);
        doc.SetViews(&views);
        doc.SetStructureRunHost(&host);
        doc.config.currentSteel = 2;
        doc.metalurg.Copy(*doc.computedMetalurgs[2]);
        doc.steels[2]->SetToMetal(doc.metalurg);
        doc.projects.Add(WaterThenAirRod().BuildRecord(2, 1));
        doc.config.currentBody = 0;
        doc.CreateDefaultCurve();
        doc.CreateDefaultRegime();
        showPage(doc, kBodyPage);
    }
    C2DFEMProject25& record() { return *doc.projects[0]; }

    CDurenoxDoc      doc;
    CScriptedPrompt  prompt;
    RecordingWindows windows;
    RecordingViews   views;
    StopHost         host;
};
} // namespace

TEST_F(CommandFixture, StructureRunTwiceAndCancelled)
{
    doc.OnCalcStructure();
    ASSERT_EQ(host.executed, 1);
    EXPECT_EQ(record().resultsValid, 1);
    EXPECT_EQ(views.log.back(), "input");
    EXPECT_EQ(doc.busy, 0);

    // Several windows of the old results are open. The repeat question answered No: the run
    // does not go ahead, and they stay.
    windows.open[ResultViewKind::Mechanical] = 2;
    windows.open[ResultViewKind::Structure] = 2;
    windows.open[ResultViewKind::BodyCut] = 1;
    record().timeStamp = 7;
    doc.SetModifiedFlag(false);
    prompt.m_answers = {PromptAnswer::No};
    doc.OnCalcStructure();
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3402}));
    EXPECT_EQ(record().timeStamp, 7) << "No keeps the stamp";
    EXPECT_FALSE(doc.IsModified());
    for (ResultViewKind kind : {ResultViewKind::Mechanical, ResultViewKind::Structure, ResultViewKind::BodyCut})
        EXPECT_TRUE(windows.IsOpen(kind));

    // A cancelled run changes nothing; as it went ahead, every window of the old results went
    // before it, not only the first of a kind.
    record().temperMode = C2DFEMProject25::kSimpleTempering;
    host.cancel = true;
    doc.OnCalcStructure();
    for (ResultViewKind kind : {ResultViewKind::Mechanical, ResultViewKind::Structure, ResultViewKind::BodyCut})
        EXPECT_FALSE(windows.IsOpen(kind));
    EXPECT_EQ(host.executed, 2);
    EXPECT_EQ(record().timeStamp, 7);
    EXPECT_EQ(record().resultTemperMode, C2DFEMProject25::kNoTempering);
    EXPECT_FALSE(doc.IsModified());

    // Input the pages refuse: nothing runs.
    views.valid = false;
    host.cancel = false;
    doc.OnCalcStructure();
    EXPECT_EQ(host.executed, 2);
}

TEST_F(CommandFixture, DeletedRegimeOnTheHardeningPage)
{
    showPage(doc, kHardeningPage);
    doc.config.currentCoolingCurve = 0;
    doc.curves[0]->temperMode = CCoolingCurve20::kRegimeTempering;
    doc.curves[0]->regimeIndex = 0;
    doc.OnCalcStructure();
    ASSERT_EQ(windows.curveResults.size(), 1u);
    EXPECT_EQ(doc.quenchResult, 1);
    EXPECT_EQ(doc.temperResult, 1);
    EXPECT_EQ(doc.quenchShown, 1);

    // The regime is deleted while another stays: no tempering curve, and the old result
    // window closes.
    doc.regimes.Add(std::make_unique<CTemperingCurve20>(*doc.regimes[0]));
    doc.regimes.RemoveAt(0, 1);
    doc.curves[0]->regimeIndex = -1;  // as deleting a regime leaves its curves
    EXPECT_EQ(doc.RecalcTemperingCondition(false, 0), kCurveCalcNoRegime);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3344}));
    EXPECT_FALSE(windows.IsOpen(ResultViewKind::CurveResult));
    EXPECT_EQ(doc.quenchResult + doc.temperResult, 0);
    EXPECT_THROW(doc.RecalcTemperingCondition(false, 5), CInvalidArgException);

    // At a point of the body the body's own tempering curve counts: without one the same.
    CCoolingCurve25 curve = *doc.curves[0];
    prompt.m_shown.clear();
    EXPECT_EQ(doc.CalcTemperingCondition(record(), curve, nullptr), kCurveCalcNoRegime);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3344}));
    EXPECT_TRUE(windows.bodyPointMetals.empty());

    // The last regime deleted too: the curve is quenched only, as the page shows it.
    doc.DeleteRegimes();
    EXPECT_EQ(doc.RecalcTemperingCondition(false, 0), 0);
    EXPECT_EQ(doc.quenchResult, 1);
    EXPECT_EQ(doc.temperResult, 0);
}

// A stored tempering the runs cannot take — a regime gone while others stay, a time or a
// temperature outside the limits the pages keep — is refused by the single-curve run and by
// the run of all curves, each with its one message and no result window; the quench alone is
// left for a caller that only reads it.
TEST_F(CommandFixture, CurveRunsRefuseATemperingTheyCannotTake)
{
    showPage(doc, kHardeningPage);
    doc.config.currentCoolingCurve = 0;
    doc.OnCalcStructure();  // the diagram, as the steel page leaves it, with its Ac1
    ASSERT_GT(doc.metalurg.GetContext()->Ac1, 600.0);
    ASSERT_LT(doc.metalurg.GetContext()->Ac1, 900.0);
    const struct
    {
        const char*   what;
        int           mode, regime;
        double        hours, temperatureC;
        std::uint32_t message;
        int           code;
    } cases[] = {
        {"a regime past the list", CCoolingCurve20::kRegimeTempering, 1, 2.0, 550.0, 3344, kCurveCalcNoRegime},
        {"a deleted regime", CCoolingCurve20::kRegimeTempering, -1, 2.0, 550.0, 3344, kCurveCalcNoRegime},
        {"2 min", CCoolingCurve20::kSimpleTempering, 0, 2.0 / 60.0, 550.0, 3529, kCurveCalcBadRegime},
        {"900 °C above Ac1", CCoolingCurve20::kSimpleTempering, 0, 2.0, 900.0, 3530, kCurveCalcBadRegime},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCoolingCurve25& curve = *doc.curves[0];
        curve.temperMode = c.mode;
        curve.regimeIndex = c.regime;
        curve.temperTime = c.hours;
        curve.temperTemperature = c.temperatureC;

        // The single-curve command; the window of an earlier result closes.
        windows.open[ResultViewKind::CurveResult] = 1;
        prompt.m_shown.clear();
        doc.OnCalcStructure();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        EXPECT_FALSE(windows.IsOpen(ResultViewKind::CurveResult));
        EXPECT_EQ(doc.quenchResult + doc.temperResult, 0);

        // The command of all curves.
        prompt.m_shown.clear();
        doc.OnCurveResults();
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        EXPECT_FALSE(windows.IsOpen(ResultViewKind::CycleResult));

        // Return only: the quench is there to read, the refusal says why nothing more.
        prompt.m_shown.clear();
        SCurveCalcMessage why;
        EXPECT_EQ(doc.RecalcTemperingCondition(true, 0, &why), c.code);
        EXPECT_EQ(why.id, c.message);
        EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{c.message});
        EXPECT_EQ(doc.quenchResult, 1);
        EXPECT_EQ(doc.temperResult, 0);
        EXPECT_GT(doc.metalurg.GetContext()->MechQuench.HV, 100.0);
    }
    // The bounds of 3530 are those the page names, in the unit the user reads.
    doc.SetTemperatureUnit([] { return 1; });
    prompt.m_shown.clear();
    doc.OnCalcStructure();
    ASSERT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3530});
    EXPECT_EQ(prompt.m_shown[0].args.at(0), CString(L"212"));
    EXPECT_EQ(prompt.m_shown[0].args.at(2), CString(L"°F"));
}

// The structure run tempers a body as its stored tempering means in the project: a regime
// tempering without any regime is none, a simple one stays simple whether regimes exist or
// not, and a regime index outside the regimes is a regime tempering without its curve.
TEST_F(CommandFixture, StructureRunTempersAsTheStoredTemperingMeans)
{
    struct Case
    {
        const char* what;
        int         mode;
        int         regime;
        bool        withRegimes;
        int         appliedMode;  // resultTemperMode after the run, -1: the run refused (3344)
    };
    const Case cases[] = {
        {"none", 0, 0, true, 0},
        {"simple, no regimes", 1, -1, false, 1},
        {"regime, no regimes", 2, 0, false, 0},
        {"regime deleted, no regimes", 2, -1, false, 0},
        {"regime", 2, 0, true, 2},
        {"regime deleted", 2, -1, true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (!c.withRegimes)
            doc.DeleteRegimes();
        else if (doc.regimes.IsEmpty())
            doc.CreateDefaultRegime();
        record().temperMode = c.mode;
        record().regimeIndex = c.regime;
        record().resultsValid = 0;
        record().hasQuenchResults = 0;
        record().resultTemperMode = -1;
        prompt.m_shown.clear();
        doc.OnCalcStructure();
        EXPECT_EQ(record().temperMode, c.mode) << "the stored choice stays";
        if (c.appliedMode < 0)
        {
            EXPECT_EQ(record().resultTemperMode, -1);
            continue;
        }
        EXPECT_EQ(record().resultTemperMode, c.appliedMode);
        EXPECT_EQ(record().hasTemperResults != 0, c.appliedMode != 0);
        EXPECT_EQ(TemperingOf(record(), doc.regimes).mode, c.appliedMode);
    }
}

TEST_F(CommandFixture, ThermalBalanceOfTheOwnCalculationOnTheBodyPage)
{
    // Again while open: the open window closes first and the views follow.
    doc.ShowCurrentBodyThermalBalance();
    doc.ShowCurrentBodyThermalBalance();
    ASSERT_EQ(windows.balances.size(), 2u);
    EXPECT_EQ(windows.balances[1], &record());
    EXPECT_EQ(windows.log, std::vector<std::string>{"close " + std::to_string(static_cast<int>(ResultViewKind::ThermalWork))});
    doc.OnThermalBalance();
    EXPECT_EQ(windows.balances.size(), 3u);

    // Nothing for an imported body or on another page; the import dialog's call checks the index.
    record().source = C2DFEMProject25::kFormingImport;
    doc.ShowCurrentBodyThermalBalance();
    doc.OnThermalBalance();
    record().source = C2DFEMProject25::kOwnCalculation;
    showPage(doc, kHardeningPage);
    doc.ShowCurrentBodyThermalBalance();
    EXPECT_EQ(windows.balances.size(), 3u);
    showPage(doc, kBodyPage);
    doc.config.currentBody = 1;
    doc.ShowCurrentBodyThermalBalance();
    EXPECT_THROW(doc.OnThermalBalance(), CInvalidArgException);
    EXPECT_EQ(windows.balances.size(), 3u);
}

TEST_F(CommandFixture, CutPropertiesAndTemperatures)
{
    auto cut = std::make_unique<C2DCut>();
    for (int i : {0, 1, 3})
        cut->nodes.Add(i);
    record().cuts.Add(std::move(cut));
    doc.OnCalcStructure();
    ASSERT_EQ(record().resultsValid, 1);

    windows.cutChoice = SCutPropertiesChoice{0, 1, 0, 0.0, 30.0};
    doc.OnCurveResults();
    const SCutPropertiesData& data = windows.cut;
    ASSERT_EQ(data.depth.size(), 3u);
    EXPECT_DOUBLE_EQ(data.depth[0], 0.03);  // the axis node of the 30 mm radius rod
    EXPECT_DOUBLE_EQ(data.depth[2], 0.0);
    EXPECT_EQ(data.axisTitleId, 3325u);
    EXPECT_EQ(data.values[0].size(), 3u);
    EXPECT_TRUE(data.values[6].empty()) << "after quenching only";
    EXPECT_GT(data.means[0], 0.0);
    EXPECT_EQ(data.means[6], 0.0);
    EXPECT_DOUBLE_EQ(data.depthTo, 0.03);

    // A rod's temperatures go along cut 0 without a question.
    doc.ShowCutTemperatures(1);
    EXPECT_EQ(windows.tempCut.temperature.size(), 3u);
    EXPECT_EQ(windows.tempCut.firstNodeTemperature, record().nodes[0]->temperatures[1]);
    EXPECT_THROW(doc.CalcCutTemperatures(record(), 0, 10000), CInvalidArgException);
}

// Button 1032 on an imported record: its monitoring points open their dialog, or the
// message that it has none.
TEST_F(CommandFixture, CutTemperaturesOfAnImportedRecordShowItsMonitoringPoints)
{
    record().source = C2DFEMProject25::kFormingImport;
    doc.ShowCutTemperatures(0);
    EXPECT_EQ(prompt.ShownIds(), std::vector<std::uint32_t>{3559});
    EXPECT_EQ(views.pointsOf, nullptr);

    record().monitoringPoints.Add(std::make_unique<MonitoringPoint>());
    doc.ShowCutTemperatures(0);
    EXPECT_EQ(views.pointsOf, &record());
    EXPECT_EQ(prompt.ShownIds().size(), 1u);

    // Another source does nothing.
    views.pointsOf = nullptr;
    record().source = 3;
    doc.ShowCutTemperatures(0);
    EXPECT_EQ(views.pointsOf, nullptr);
    EXPECT_EQ(prompt.ShownIds().size(), 1u);
}

// --- deletions ---------------------------------------------------------------------------------------------

TEST(DocCommands, ReportEntriesAndReportDeletion)
{
    TempFolder  folder;
    CDurenoxDoc doc;
    CScriptedPrompt prompt;
    doc.SetPrompt(&prompt);
    const fs::path reports = folder.path() / "Reports";
    doc.SetReportsFolder(reports);
    // Saved: a report of its name made before owner records were kept is its own.
    ASSERT_TRUE(doc.OnSaveDocument(folder.path() / "tyč.DXS").ok);
    const fs::path report = reports / "tyč";
    auto writeReport = [&] {
        writeText(report / "tyč.html", "page");
        writeText(report / "tyč.pdf", "pdf");
        writeText(report / "tyč_files" / "a.png", "png");
    };
    writeReport();
    CReportSettings& settings = doc.ReportSettings();
    settings.reportExists = true;
    settings.SetSection(ReportSection::Cut, true);
    settings.SetSection(ReportSection::Structure, true);

    // Another kind remains: nothing deleted.
    doc.OnRemoveReportEntry(ResultViewKind::BodyCut);
    EXPECT_TRUE(fs::exists(report / "tyč.html"));
    // An entry not added since the project opened, and a view that gives none: said, nothing
    // changes.
    doc.OnRemoveReportEntry(ResultViewKind::BodyTempCut);
    doc.OnRemoveReportEntry(std::nullopt);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30038, 30038}));
    EXPECT_TRUE(settings.HasSection(ReportSection::Structure));
    // The last entry would take the whole report folder: Enter (the default) keeps it and the
    // entry, Yes deletes it.
    prompt.m_shown.clear();
    doc.OnRemoveReportEntry(ResultViewKind::Structure);
    EXPECT_TRUE(fs::exists(report / "tyč_files" / "a.png"));
    EXPECT_TRUE(settings.HasSection(ReportSection::Structure));
    prompt.m_answers = {PromptAnswer::Yes};
    doc.OnRemoveReportEntry(ResultViewKind::Structure);
    EXPECT_FALSE(fs::exists(report));
    EXPECT_FALSE(settings.reportExists);
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{30037, 30037}));
    prompt.m_shown.clear();

    // 32841: Enter (the default answer) and Cancel keep it, OK deletes it and resets the
    // settings.
    writeReport();
    settings.SetSection(ReportSection::CoolingCurves, true);
    prompt.m_answers.clear();
    doc.OnDeleteReport();
    EXPECT_TRUE(fs::exists(report / "tyč.html"));
    EXPECT_FALSE(settings.IsEmpty());
    prompt.m_answers = {PromptAnswer::Cancel, PromptAnswer::Ok};
    doc.OnDeleteReport();
    EXPECT_TRUE(fs::exists(report));
    doc.OnDeleteReport();
    EXPECT_FALSE(fs::exists(report));
    EXPECT_TRUE(settings.IsEmpty());
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3630, 3630, 3630}));

    // A report folder that links elsewhere: nothing outside the reports folder is touched.
    writeText(folder.path() / "elsewhere" / "tyč.html", "other");
    fs::create_directory_symlink(folder.path() / "elsewhere", report);
    EXPECT_EQ(doc.DeleteReport(), ReportRemoval::Failed);
    EXPECT_TRUE(fs::exists(folder.path() / "elsewhere" / "tyč.html"));

    // Without a project name nothing is deleted, the reports folder least of all.
    doc.SetTitle(L"");
    EXPECT_EQ(doc.DeleteReport(), ReportRemoval::Removed);
    EXPECT_TRUE(fs::exists(reports));
}

TEST(DocCommands, DeletingTheProjectOnlyOnceItsFileIsGone)
{
    TempFolder      folder;
    CDurenoxDoc     doc;
    CScriptedPrompt prompt;
    doc.SetPrompt(&prompt);
    int closed = 0;
    SDeleteProjectHooks hooks;
    hooks.askDelete = [](bool) -> std::optional<bool> { return false; };
    hooks.closeResultFrames = [&closed] { ++closed; };

    // Never saved, or its file deleted meanwhile: no file is there, which is nothing that
    // failed; the project is emptied and its windows close.
    const fs::path gone = folder.path() / "gone.DXS";
    for (const bool saved : {false, true})
    {
        SCOPED_TRACE(saved ? "deleted meanwhile" : "never saved");
        if (saved)
        {
            ASSERT_TRUE(doc.OnSaveDocument(gone).ok);
            fs::remove(gone);
        }
        doc.CreateDefaultCurve();
        doc.projects.Add(resultRecord());
        closed = 0;
        EXPECT_TRUE(doc.OnDeleteProject(hooks));
        EXPECT_TRUE(prompt.ShownIds().empty());
        EXPECT_EQ(doc.curves.GetSize(), 0);
        EXPECT_EQ(doc.projects.GetSize(), 0);
        EXPECT_EQ(closed, 1);
    }
    closed = 0;
    doc.CreateDefaultCurve();

    // A file that cannot be deleted (its folder is read-only) keeps the project.
    const fs::path locked = folder.path() / "locked";
    fs::create_directories(locked);
    doc.projects.RemoveAll();
    ASSERT_TRUE(doc.OnSaveDocument(locked / "p.DXS").ok);
    doc.projects.Add(resultRecord());
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0)
    {
        EXPECT_FALSE(doc.OnDeleteProject(hooks));
        EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3052}));
        EXPECT_TRUE(fs::exists(locked / "p.DXS"));
        EXPECT_EQ(doc.projects.GetSize(), 1);
        EXPECT_EQ(closed, 0);
    }
    fs::permissions(locked, fs::perms::owner_all);

    // A folder has taken the file's name since (and the test may run as root, whom permissions
    // do not stop): the deletion fails and the project stays.
    fs::remove(locked / "p.DXS");
    fs::create_directory(locked / "p.DXS");
    prompt.m_shown.clear();
    EXPECT_FALSE(doc.OnDeleteProject(hooks));
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3052}));
    EXPECT_TRUE(fs::is_directory(locked / "p.DXS"));
    EXPECT_EQ(doc.projects.GetSize(), 1);
    EXPECT_EQ(doc.curves.GetSize(), 1);
    EXPECT_EQ(closed, 0);
    fs::remove(locked / "p.DXS");
    doc.projects.RemoveAll();  // the hand-made record carries no storable body
    ASSERT_TRUE(doc.OnSaveDocument(locked / "p.DXS").ok);
    doc.projects.Add(resultRecord());

    // The file goes: now the project is emptied and its windows close.
    EXPECT_TRUE(doc.OnDeleteProject(hooks));
    EXPECT_FALSE(fs::exists(locked / "p.DXS"));
    EXPECT_EQ(doc.curves.GetSize(), 0);
    EXPECT_EQ(doc.projects.GetSize(), 0);
    EXPECT_EQ(closed, 1);
}

TEST(DocCommands, AReportThatCannotGoLeavesTheProjectEmptiedSavedOrNot)
{
    // The report's folder is a link, which leads out of the reports folder: it is not deleted.
    for (const bool saved : {false, true})
    {
        SCOPED_TRACE(saved ? "saved" : "never saved");
        TempFolder      folder;
        CDurenoxDoc     doc;
        CScriptedPrompt prompt;
        doc.SetPrompt(&prompt);
        doc.SetReportsFolder(folder.path() / "Reports");
        ASSERT_TRUE(doc.OnNewDocument());
        if (saved)
            ASSERT_TRUE(doc.OnSaveDocument(folder.path() / "Nový.DXS").ok);
        fs::create_directories(folder.path() / "Reports");
        fs::create_directories(folder.path() / "elsewhere");
        fs::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "Reports" / "Nový");
        writeText(folder.path() / "elsewhere" / "Nový.html", "page");
        doc.CreateDefaultCurve();
        int                 closed = 0;
        SDeleteProjectHooks hooks;
        hooks.askDelete = [](bool) -> std::optional<bool> { return true; };
        hooks.closeResultFrames = [&closed] { ++closed; };
        EXPECT_TRUE(doc.OnDeleteProject(hooks));
        // Never saved, the project owns no report on disk: the one under its title is not offered.
        EXPECT_EQ(prompt.ShownIds(), saved ? std::vector<std::uint32_t>{3648} : std::vector<std::uint32_t>{});
        EXPECT_TRUE(fs::exists(folder.path() / "elsewhere" / "Nový.html"));
        EXPECT_EQ(doc.curves.GetSize(), 0);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(fs::exists(folder.path() / "Nový.DXS"));
    }
}

// --- body import ---------------------------------------------------------------------------------------------

namespace
{
/// A rod record with the given diameter, its nodes' last temperatures 100 + node index.
std::unique_ptr<C2DFEMProject25> rodRecord(const wchar_t* aName, double aDiameter)
{
    auto record = WaterThenAirRod().BuildRecord(2, 1);
    record->name = aName;
    record->shape.sides[0]->value = aDiameter;
    for (int i = 0; i < record->nodes.GetSize(); ++i)
        record->nodes[i]->temperatures[record->nodes[i]->historyCount() - 1] = 100.0 + i;
    return record;
}

fs::path saveProject(const fs::path& aPath, std::vector<std::unique_ptr<C2DFEMProject25>> aRecords)
{
    CDurenoxDoc doc;
    for (auto& record : aRecords)
        doc.projects.Add(std::move(record));
    EXPECT_TRUE(doc.OnSaveDocument(aPath).ok);
    return aPath;
}
} // namespace

TEST(DocCommands, BodyImportFromAnotherProject)
{
    TempFolder      folder;
    CDurenoxDoc     doc;
    CScriptedPrompt prompt;
    doc.SetPrompt(&prompt);
    const auto      target = rodRecord(L"cíl", 60.0);
    const int       nodes = target->nodes.GetSize();
    std::vector<std::vector<CString>> asked;
    std::optional<int>                answer = 1;
    const BodyChooser chooser = [&](const std::vector<CString>& aNames) {
        asked.push_back(aNames);
        return answer;
    };

    // One match (the other rod is 1e-9 mm thicker): taken without asking.
    const fs::path one = saveProject(folder.path() / "one.DXS", [] {
        std::vector<std::unique_ptr<C2DFEMProject25>> r;
        r.push_back(rodRecord(L"tenčí", 60.0 + 1e-9));
        r.push_back(rodRecord(L"stejná", 60.0));
        return r;
    }());
    SImportedBody body;
    ASSERT_TRUE(doc.ImportBodiesFromProject(one, target->shape, nodes, chooser, body));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(body.name, CString(L"stejná"));
    ASSERT_EQ(body.temperatures.size(), static_cast<std::size_t>(nodes));
    EXPECT_EQ(body.temperatures[2], 102.0);
    EXPECT_FALSE(body.profileName.IsEmpty());

    // Two matches: asked, in file order; the second taken; a cancelled choice takes nothing.
    const fs::path two = saveProject(folder.path() / "two.DXS", [] {
        std::vector<std::unique_ptr<C2DFEMProject25>> r;
        r.push_back(rodRecord(L"první", 60.0));
        r.push_back(rodRecord(L"druhá", 60.0));
        return r;
    }());
    ASSERT_TRUE(doc.ImportBodiesFromProject(two, target->shape, nodes, chooser, body));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<CString>{L"první", L"druhá"}));
    EXPECT_EQ(body.name, CString(L"druhá"));
    answer.reset();
    body = {};
    EXPECT_FALSE(doc.ImportBodiesFromProject(two, target->shape, nodes, chooser, body));
    EXPECT_TRUE(body.name.IsEmpty());
    EXPECT_TRUE(prompt.ShownIds().empty());

    // Another node count, or only a thicker rod: 3692. A damaged or missing file: 3394.
    EXPECT_FALSE(doc.ImportBodiesFromProject(one, target->shape, nodes + 1, chooser, body));
    const std::vector<std::uint8_t> bytes = ReadFileBytes(one);
    std::ofstream(folder.path() / "cut.DXS", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    EXPECT_FALSE(doc.ImportBodiesFromProject(folder.path() / "cut.DXS", target->shape, nodes, chooser, body));
    EXPECT_FALSE(doc.ImportBodiesFromProject(folder.path() / "none.DXS", target->shape, nodes, chooser, body));
    EXPECT_EQ(prompt.ShownIds(), (std::vector<std::uint32_t>{3692, 3394, 3394}));
    EXPECT_TRUE(body.name.IsEmpty());

    // The named-object test of a stored initial temperature.
    const CString profile = target->shape.pointsData->GetProfileName(target->shape);
    CString       lower = profile;
    lower.MakeLower();
    EXPECT_TRUE(MatchNamedObject(&target->shape, nodes, lower, nodes));
    EXPECT_FALSE(MatchNamedObject(&target->shape, nodes, lower, nodes - 1));
    EXPECT_FALSE(MatchNamedObject(nullptr, nodes, lower, nodes));
}

// --- window rules ------------------------------------------------------------------------------------------

namespace
{
/// Views and frames of a project as plain records; destroying a frame removes its views.
class FakeFrames : public IProjectFrames
{
public:
    int add(ResultViewKind aKind, int aFrame = -1)
    {
        const int frame = aFrame >= 0 ? aFrame : nextFrame++;
        views.push_back({nextView++, frame, aKind});
        return frame;
    }
    std::vector<SProjectViewInfo> Views() const override { return views; }
    bool IsThermalBalanceFrame(int aFrame) const override { return aFrame == thermal; }
    void DestroyFrame(int aFrame) override
    {
        log.push_back("destroy " + std::to_string(aFrame));
        std::erase_if(views, [aFrame](const SProjectViewInfo& v) { return v.frame == aFrame; });
    }
    void SendClose(int aFrame) override { log.push_back("close " + std::to_string(aFrame)); }
    void HideFrame(int aFrame) override { log.push_back("hide " + std::to_string(aFrame)); }
    void ActivateNext() override { log.push_back("next"); }
    void ReleasePlot(int aView) override { log.push_back("release " + std::to_string(aView)); }
    bool RootViewAccepts(int) override { return accepts; }
    bool SaveModified() override
    {
        log.push_back("save?");
        return saveAnswer;
    }

    std::vector<SProjectViewInfo> views;
    std::vector<std::string>      log;
    int  nextFrame = 1, nextView = 1, thermal = -1;
    bool accepts = true, saveAnswer = true;
};
} // namespace

TEST(ProjectWindows, ClosingFrames)
{
    FakeFrames f;
    const int  root = f.add(ResultViewKind::Root);
    const int  mech1 = f.add(ResultViewKind::Mechanical);
    const int  mech2 = f.add(ResultViewKind::Mechanical);
    const int  structure = f.add(ResultViewKind::Structure);
    f.add(ResultViewKind::Structure, structure);
    const int  text = f.add(ResultViewKind::RichText);
    const int  cut = f.add(ResultViewKind::BodyCut);

    // Result windows close without a question; a property window releases every property plot,
    // a structure window only those in it.
    EXPECT_TRUE(CanCloseFrame(f, cut, false));
    EXPECT_TRUE(CanCloseFrame(f, mech1, false));
    EXPECT_EQ(f.log, (std::vector<std::string>{"release 2", "release 3"}));
    f.log.clear();
    EXPECT_TRUE(CanCloseFrame(f, structure, false));
    EXPECT_EQ(f.log, (std::vector<std::string>{"release 4", "release 5"}));
    (void)mech2;

    // A text window of a project with other windows is hidden, not closed.
    f.log.clear();
    EXPECT_FALSE(CanCloseFrame(f, text, false));
    EXPECT_EQ(f.log, (std::vector<std::string>{"next", "hide " + std::to_string(text)}));

    // The input frame stays while busy or while its pages refuse; no question is asked then.
    f.log.clear();
    EXPECT_FALSE(CanCloseFrame(f, root, true));
    f.accepts = false;
    EXPECT_FALSE(CanCloseFrame(f, root, false));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.views.size(), 7u);

    // Cancelled save question: everything stays.
    f.accepts = true;
    f.saveAnswer = false;
    EXPECT_FALSE(CanCloseFrame(f, root, false));
    EXPECT_EQ(f.log, (std::vector<std::string>{"save?"}));
    EXPECT_EQ(f.views.size(), 7u);

    // Otherwise the question first, then every other window but the text one goes.
    f.log.clear();
    f.saveAnswer = true;
    EXPECT_TRUE(CanCloseFrame(f, root, false));
    EXPECT_EQ(f.log.front(), "save?");
    ASSERT_EQ(f.views.size(), 2u);
    EXPECT_EQ(f.views[0].kind, ResultViewKind::Root);
    EXPECT_EQ(f.views[1].kind, ResultViewKind::RichText);
}

TEST(ProjectWindows, ClosingResultFrames)
{
    FakeFrames f;
    const int  root = f.add(ResultViewKind::Root);
    f.add(ResultViewKind::CycleResult);
    f.add(ResultViewKind::RichText);
    f.add(ResultViewKind::Structure);

    // With a class that is not the first view's: nothing.
    CloseResultFrames(f, true, ResultViewKind::CycleResult);
    EXPECT_EQ(f.views.size(), 4u);
    // Without: the result windows go and the input frame is asked to close.
    CloseResultFrames(f, true);
    EXPECT_EQ(f.views.size(), 2u);
    EXPECT_EQ(f.log.back(), "close " + std::to_string(root));

    // Before the cooling calculation: everything but the input pages and the text.
    f.add(ResultViewKind::BodyPoint);
    f.add(ResultViewKind::Mechanical);
    CloseAllButRootView(f);
    EXPECT_EQ(f.views.size(), 2u);

    // A thermal-balance frame always closes; a frame without views too.
    f.thermal = 99;
    EXPECT_TRUE(CanCloseFrame(f, 99, true));
}
