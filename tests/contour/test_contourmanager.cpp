// The plot controller without drawing: the order of its page objects and what a click hits,
// mirroring of the model's records, the material colour map, the model's extents and the
// saved plot state.
#include "contour/model/colormanager.h"
#include "contour/model/sim3d.h"
#include "contour/model/stepmanager.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{

/// A page object of one kind, hit inside its pixel rectangle; kinds 1 to 10 are bodies too, and
/// those are made on the body base, which the plot's body walks take them for.
template <class Base> class KindObjectOn : public Base
{
public:
    KindObjectOn(int aKind, CRect aBox = {}) : m_kind(aKind), m_box(aBox) {}
    bool IsType(int aKind) const override
    {
        return aKind == m_kind || (aKind == kKindAnyBody && m_kind >= kKindMesh && m_kind <= kKindMacroMaterial);
    }
    int  GetType() const override { return m_kind; }
    bool HitTest(int x, int y) override { return x >= m_box.left && x < m_box.right && y >= m_box.top && y < m_box.bottom; }

private:
    int   m_kind;
    CRect m_box;
};
using KindObject = KindObjectOn<CBaseObject>;

/// A body of one kind and no extent.
class KindBody : public KindObjectOn<CBody>
{
public:
    using KindObjectOn<CBody>::KindObjectOn;
    double GetMinX() const override { return 0.0; }
    double GetMaxX() const override { return 0.0; }
    double GetMinY() const override { return 0.0; }
    double GetMaxY() const override { return 0.0; }
};

/// The kinds of the plot's objects from head to tail.
std::vector<int> Kinds(const CContourManager& aPlot)
{
    std::vector<int> kinds;
    for (int i = 0; i < aPlot.GetObjectCount(); ++i)
        kinds.push_back(aPlot.GetObjectAt(i)->IsType(kKindTitle) ? kKindTitle : aPlot.GetObjectAt(i)->GetType());
    return kinds;
}

int Add(CContourManager& aPlot, int aKind, CRect aBox = {})
{
    const int id = aPlot.NewObjectId();
    if (aKind >= kKindMesh && aKind <= kKindMacroMaterial)
    {
        auto body = std::make_unique<KindBody>(aKind, aBox);
        body->SetId(id);
        aPlot.AddBody(std::move(body));
        return id;
    }
    auto o = std::make_unique<KindObject>(aKind, aBox);
    o->SetId(id);
    if (aKind == kKindLabel)
        aPlot.AddValueLabel(std::move(o));
    else
        aPlot.AddObject(std::move(o));
    return id;
}

} // namespace

// --- the page-object list --------------------------------------------------------------------

TEST(ContourPlotList, NewObjectsGoWhereTheirKindBelongs)
{
    struct Case
    {
        const char*      name;
        std::vector<int> added;     ///< kinds in the order added (the title is there first)
        std::vector<int> expected;  ///< kinds from head to tail
    };
    const Case cases[] = {
        {"first body goes before the title", {kKindScalar}, {kKindScalar, kKindTitle}},
        {"second body right after the first", {kKindScalar, kKindTextWindow, kKindMaterial},
         {kKindScalar, kKindMaterial, kKindTitle, kKindTextWindow}},
        {"first value label appended", {kKindTextWindow, kKindLabel}, {kKindTitle, kKindTextWindow, kKindLabel}},
        {"value label after the last value label, below later text windows",
         {kKindLabel, kKindTextWindow, kKindLabel},
         {kKindTitle, kKindLabel, kKindLabel, kKindTextWindow}},
        {"other objects appended", {kKindScalar, kKindProfile, kKindCoordinate},
         {kKindScalar, kKindTitle, kKindProfile, kKindCoordinate}},
    };
    for (const Case& c : cases)
    {
        CContourManager plot;
        for (int kind : c.added)
            Add(plot, kind);
        EXPECT_EQ(Kinds(plot), c.expected) << c.name;
    }
}

TEST(ContourPlotList, ClicksHitWhatIsDrawnOnTopAndDragsBringItUp)
{
    CContourManager plot;
    const CRect box{10, 10, 50, 50};
    const int first = Add(plot, kKindTextWindow, box);
    const int second = Add(plot, kKindTextWindow, box);
    EXPECT_EQ(plot.TextWindowAt(20, 20)->GetId(), second);
    plot.MoveToEnd(first);  // the end of a drag
    EXPECT_EQ(plot.TextWindowAt(20, 20)->GetId(), first);
    EXPECT_EQ(plot.TextWindowAt(60, 60), nullptr);

    // Value labels stay in their block when dragged; the last one of the block is hit first.
    const int labelA = Add(plot, kKindLabel, box);
    const int labelB = Add(plot, kKindLabel, box);
    Add(plot, kKindTextWindow, {});
    plot.MoveValueLabelToEnd(labelA);
    EXPECT_EQ(plot.ValueLabelAt(20, 20)->GetId(), labelA);
    EXPECT_EQ(plot.GetObjectAt(plot.GetObjectCount() - 1)->GetType(), kKindTextWindow);
    EXPECT_EQ(plot.FindValueLabelById(labelB)->GetId(), labelB);

    // An unknown id takes the last object out and puts it back.
    const std::vector<int> before = Kinds(plot);
    plot.MoveToEnd(9999);
    EXPECT_EQ(Kinds(plot), before);
}

TEST(ContourPlotList, BodiesKeepTheirBlockAndIdsAreUniquePerPlot)
{
    CContourManager plot;
    const int scalar = Add(plot, kKindScalar);
    const int material = Add(plot, kKindMaterial);
    Add(plot, kKindTextWindow);
    EXPECT_EQ(scalar, 1);
    EXPECT_EQ(material, 2);
    plot.MoveBodyToFront(scalar);
    EXPECT_EQ(Kinds(plot), (std::vector<int>{kKindMaterial, kKindScalar, kKindTitle, kKindTextWindow}));
    EXPECT_EQ(plot.GetCommonBodyType(), -1);

    // An id taken by hand is skipped.
    auto taken = std::make_unique<KindObject>(kKindProfile);
    taken->SetId(4);
    plot.AddObject(std::move(taken));
    EXPECT_EQ(plot.NewObjectId(), 5);

    int position = plot.GetFirstBodyPosition();
    std::vector<int> bodies;
    while (position >= 0)
        bodies.push_back(plot.GetNextBody(position)->GetType());
    EXPECT_EQ(bodies, (std::vector<int>{kKindMaterial, kKindScalar}));
}

TEST(ContourPlotList, DeletingBodiesKeepsTitleLegendAndTextWindows)
{
    CContourManager plot;
    Add(plot, kKindScalar);
    Add(plot, kKindLabel);
    Add(plot, kKindProfile);
    Add(plot, kKindCoordinate);
    Add(plot, kKindTextWindow);
    plot.AddObject(std::make_unique<CConScale>());
    plot.DeleteBodies();
    EXPECT_EQ(Kinds(plot), (std::vector<int>{kKindTitle, kKindTextWindow, kKindColourScale}));
    plot.DeleteAllObjects();
    EXPECT_EQ(plot.GetObjectCount(), 0);
    // Without a title or legend the setters do nothing.
    plot.SetTitleText(L"Teplota");
    plot.SetScaleTitle(L"°C");
    EXPECT_EQ(plot.SetScaleLevelFont(LOGFONT{}), nullptr);
    plot.UpdateScale();
}

// --- mirroring -----------------------------------------------------------------------------

namespace
{
/// A record of aType: one triangle over (8, 2), (9, 2), (8, 3) with a value, a vector and a
/// material per node or element.
std::unique_ptr<CFEMBody> Triangle(int aType)
{
    auto r = MeshRecord(aType, {{8, 2}, {9, 2}, {8, 3}}, {{1, 2, 3}});
    r->values = {1, 2, 3};
    r->vectorX = {1, 0, 1};
    r->vectorY = {0, 1, 1};
    r->materials = {7};
    return r;
}

CFEMModel MirroredModel(int aType, std::vector<std::unique_ptr<CSymetryStepBase>> aSteps)
{
    CFEMModel model;
    model.AddBody(Triangle(aType));
    CSymetryManager steps;
    for (auto& s : aSteps)
        steps.AddStep(std::move(s));
    CContourManager::MirrorModel(model, steps);
    return model;
}

std::vector<std::unique_ptr<CSymetryStepBase>> Steps(std::unique_ptr<CSymetryStepBase> a,
                                                     std::unique_ptr<CSymetryStepBase> b = nullptr)
{
    std::vector<std::unique_ptr<CSymetryStepBase>> steps;
    steps.push_back(std::move(a));
    if (b)
        steps.push_back(std::move(b));
    return steps;
}
} // namespace

TEST(ContourPlotMirror, NodesAreReflectedAboutTheStepsLine)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<CSymetryStepBase> step;
        CDblPoint expected;  ///< the image of (8, 2)
    };
    Case cases[] = {
        {"line x = 5", std::make_unique<CSymetryStepContinous>(CDblPoint(5, 0), CDblPoint(5, 1)), {2, 2}},
        {"axis 1 (x axis)", std::make_unique<CSymetryStepDiscrete>(1), {8, -2}},
        {"axis 2 (y axis)", std::make_unique<CSymetryStepDiscrete>(2), {-8, 2}},
        {"line y = x", std::make_unique<CSymetryStepContinous>(CDblPoint(0, 0), CDblPoint(1, 1)), {2, 8}},
    };
    for (Case& c : cases)
    {
        const CFEMModel model = MirroredModel(CFEMBody::Scalar, Steps(std::move(c.step)));
        const CFEMBody& r = *model.GetBody(0);
        ASSERT_EQ(r.nodes->GetCount(), 6) << c.name;
        EXPECT_NEAR(r.nodes->GetAt(3)->GetX(), c.expected.x, 1e-12) << c.name;
        EXPECT_NEAR(r.nodes->GetAt(3)->GetY(), c.expected.y, 1e-12) << c.name;
        EXPECT_EQ(r.nodes->GetAt(3)->GetIndex(), 3) << c.name;
        ASSERT_EQ(r.elements->GetCount(), 2) << c.name;
        EXPECT_EQ(r.elements->GetAt(1)->GetNode(0), 3u) << c.name;
        EXPECT_EQ(r.values, (std::vector<double>{1, 2, 3, 1, 2, 3})) << c.name;
        EXPECT_TRUE(CheckFEMBody(r).empty()) << c.name << ": " << CheckFEMBody(r);
    }
}

TEST(ContourPlotMirror, TwoStepsQuadrupleAndVectorsTakeTwicePhiLessTheta)
{
    const CFEMModel both = MirroredModel(CFEMBody::Vector, Steps(std::make_unique<CSymetryStepDiscrete>(1),
                                                                 std::make_unique<CSymetryStepDiscrete>(2)));
    const CFEMBody& r = *both.GetBody(0);
    EXPECT_EQ(r.nodes->GetCount(), 12);
    EXPECT_EQ(r.elements->GetCount(), 4);
    // About the x axis (phi 0): (1, 0) stays, (0, 1) turns to (0, -1); then about the y axis
    // (phi 90 degrees): (1, 1) of node 2 becomes (-1, 1) at node 2 + 6.
    ASSERT_EQ(r.vectorX.size(), 12u);
    EXPECT_NEAR(r.vectorX[3], 1.0, 1e-12);
    EXPECT_NEAR(r.vectorY[4], -1.0, 1e-12);
    EXPECT_NEAR(r.vectorX[8], -1.0, 1e-12);
    EXPECT_NEAR(r.vectorY[8], 1.0, 1e-12);
    // A line at 30 degrees: theta 0 becomes 60 degrees, the length stays.
    const CFEMModel tilted = MirroredModel(
        CFEMBody::Vector,
        Steps(std::make_unique<CSymetryStepContinous>(CDblPoint(0, 0), CDblPoint(std::sqrt(3.0), 1.0))));
    const CFEMBody& t = *tilted.GetBody(0);
    EXPECT_NEAR(t.vectorX[3], 0.5, 1e-12);
    EXPECT_NEAR(t.vectorY[3], std::sqrt(3.0) / 2, 1e-12);
}

TEST(ContourPlotMirror, OnlyValueAndSplineRecordsMirrorAndADegenerateLineIsSkipped)
{
    for (int type = CFEMBody::Mesh; type <= CFEMBody::MacroMaterial; ++type)
    {
        const CFEMModel model = MirroredModel(type, Steps(std::make_unique<CSymetryStepDiscrete>(1)));
        const bool mirrors = type >= CFEMBody::Scalar && type <= CFEMBody::Material;
        EXPECT_EQ(model.GetBody(0)->nodes->GetCount(), mirrors ? 6 : 3) << "type " << type;
    }
    const CFEMModel model = MirroredModel(CFEMBody::Material, Steps(std::make_unique<CSymetryStepContinous>(
                                                                  CDblPoint(5, 5), CDblPoint(5, 5))));
    EXPECT_EQ(model.GetBody(0)->nodes->GetCount(), 3);
    EXPECT_EQ(model.GetBody(0)->materials, std::vector<int>{7});
}

// --- model helpers -------------------------------------------------------------------------

TEST(ContourPlotModel, MaterialMapCoversTheNumbersInOrder)
{
    CFEMModel model;
    for (const std::vector<int>& materials : {std::vector<int>{3, -1}, std::vector<int>{1, 3}})
    {
        auto r = MeshRecord(CFEMBody::Material, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{1, 2, 3}, {2, 4, 3}});
        r->materials = materials;
        model.AddBody(std::move(r));
    }
    const auto colours = CContourManager::BuildMaterialColorManager(model);
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->GetColorCount(), 2);
    EXPECT_EQ(colours->GetColorId(0), 1);
    EXPECT_EQ(colours->GetColorId(1), 3);
    EXPECT_EQ(colours->GetIndexedColor(1), colours->GetColor(0));
    EXPECT_EQ(colours->GetIndexedColor(3), colours->GetColor(1));

    // A damaged file's material number beyond the map's range builds nothing.
    model.GetBody(1)->materials = {1, 70000};
    EXPECT_EQ(CContourManager::BuildMaterialColorManager(model), nullptr);
    // A model with another record type has no material map.
    model.GetBody(1)->materials = {1, 3};
    model.AddBody(Triangle(CFEMBody::Scalar));
    EXPECT_EQ(CContourManager::BuildMaterialColorManager(model), nullptr);
}

TEST(ContourPlotModel, ExtentsAndValueRangeByRecordType)
{
    struct Case
    {
        const char* name;
        int         type;
        bool        withValues;
        bool        visible;
        double      expected[4];  ///< x max, x min, value max, value min
    };
    const Case cases[] = {
        {"mesh", CFEMBody::Mesh, true, true, {9, 8, 1, 0}},
        {"scalar with values", CFEMBody::Scalar, true, true, {9, 8, 3, 1}},
        {"scalar without values", CFEMBody::Scalar, false, true, {9, 8, 1, 0}},
        {"material", CFEMBody::Material, true, true, {9, 8, 1, 0}},
    };
    for (const Case& c : cases)
    {
        CFEMModel model;
        auto r = Triangle(c.type);
        if (!c.withValues)
            r->values.clear();
        model.AddBody(std::move(r));
        CPlacementBlock block;
        CContourManager::ComputeModelExtents(model, block);
        EXPECT_EQ(block[0], c.expected[0]) << c.name;
        EXPECT_EQ(block[1], c.expected[1]) << c.name;
        EXPECT_EQ(block[2], block[0]) << c.name;
        EXPECT_EQ(block[7], block[5]) << c.name;
        EXPECT_EQ(block[8], c.expected[2]) << c.name;
        EXPECT_EQ(block[9], c.expected[3]) << c.name;
    }
    // An invisible value record does not count; a flagged element's nodes neither.
    CFEMModel model;
    auto hidden = Triangle(CFEMBody::Scalar);
    hidden->visible = 0;
    model.AddBody(std::move(hidden));
    auto shown = MeshRecord(CFEMBody::Scalar, {{0, 0}, {1, 0}, {0, 1}, {5, 5}}, {{1, 2, 3}, {2, 4, 3}});
    shown->values = {10, 20, 30, 99};
    shown->elements->GetAt(1)->SetExcluded(1);
    model.AddBody(std::move(shown));
    CPlacementBlock block;
    CContourManager::ComputeModelExtents(model, block);
    EXPECT_EQ(block[0], 5.0);
    EXPECT_EQ(block[8], 30.0);
    EXPECT_EQ(block[9], 10.0);
    // A damaged record (a value short) is not read at all.
    auto damaged = Triangle(CFEMBody::Scalar);
    damaged->nodes->GetAt(0)->SetXY(500, 0);
    damaged->values.pop_back();
    model.AddBody(std::move(damaged));
    CContourManager::ComputeModelExtents(model, block);
    EXPECT_EQ(block[0], 5.0);
    EXPECT_EQ(block[8], 30.0);
}

TEST(ContourPlotModel, ScaleKindFollowsTheLastRecordThatAsks)
{
    struct Case
    {
        std::vector<int> types;
        int              expected;
    };
    const Case cases[] = {
        {{CFEMBody::Geometry}, 0},
        {{CFEMBody::Mesh, CFEMBody::Spline}, 0},
        {{CFEMBody::Scalar}, kKindColourScale},
        {{CFEMBody::Scalar, CFEMBody::Material}, kKindDiscreteScale},
        {{CFEMBody::MacroMaterial, CFEMBody::Vector}, kKindColourScale},
    };
    for (const Case& c : cases)
    {
        CFEMModel model;
        for (int t : c.types)
            model.AddBody(Triangle(t));
        EXPECT_EQ(CContourManager::ScaleKindOf(model), c.expected);
    }
}

// --- the saved plot state ------------------------------------------------------------------

namespace
{
/// A plot with every piece of state set to something other than its default.
void FillState(CContourManager& aPlot)
{
    CFEMModel model;
    CSymetryManager symmetry;
    symmetry.AddStep(std::make_unique<CSymetryStepContinous>(CDblPoint(1, 2), CDblPoint(3, 4)));
    CSim3DManager sim3D;
    sim3D.AddStep(std::make_unique<CSim3DPlane>(12.5));
    aPlot.SetModelData(&model, &symmetry, &sim3D, nullptr);
    aPlot.GetViewport().SetZoomX(2.5);
    aPlot.GetViewport().SetOriginY(-0.25);
    aPlot.SetViewAngles(30, 10);
    aPlot.SetTitleText(L"Teplota po 10 s");
    auto scale = std::make_unique<CConScale>();
    scale->SetTitle(L"°C");
    aPlot.AddObject(std::move(scale));
}
} // namespace

TEST(ContourPlotState, EveryPieceReadsBackInMaskOrder)
{
    CContourManager plot;
    FillState(plot);
    const std::vector<std::uint8_t> bytes = plot.WritePlotState(0x1FF & ~kStateBodies);
    const CPlotStateBytes state(bytes);
    EXPECT_EQ(CContourManager::ReadStateMask(state), int(0x1FF & ~kStateBodies));

    CWin win;
    CContourManager::ReadPlotStateViewport(state, &win);
    EXPECT_EQ(win.GetZoomX(), 2.5);
    EXPECT_EQ(win.GetOriginY(), -0.25);
    int azimuth = 0, elevation = 0;
    double eye = 0;
    ASSERT_TRUE(CContourManager::ReadState3DView(state, &azimuth, &elevation, &eye));
    EXPECT_EQ(azimuth, 30);
    EXPECT_EQ(elevation, 10);
    EXPECT_EQ(eye, 3.0);
    const auto sim3D = CContourManager::ReadState3DSteps(state);
    ASSERT_NE(sim3D, nullptr);
    EXPECT_FALSE(*sim3D != *plot.GetSim3DCopy());
    const auto symmetry = CContourManager::ReadStateMirrorSteps(state);
    ASSERT_NE(symmetry, nullptr);
    EXPECT_FALSE(*symmetry != *plot.GetSymmetryCopy());
    CTitle title;
    CContourManager::ReadStateTitle(state, &title);
    EXPECT_EQ(title.GetTitle(), CString(L"Teplota po 10 s"));

    // The legend piece is the last but one: reaching it reads every piece before it.
    CArchive ar(state);
    ASSERT_TRUE(plot.SeekStatePiece(ar, kStateScale));
    CConScale scale;
    CContourManager::ReadStateScale(ar, &scale);
    EXPECT_EQ(scale.GetTitle(), CString(L"°C"));
    EXPECT_TRUE(ar.AtEnd());

    // A mask without a piece reads as absent.
    const std::vector<std::uint8_t> small = plot.WritePlotState(kStateViewport);
    CPlacementBlock block;
    EXPECT_FALSE(CContourManager::ReadStatePlacement(CPlotStateBytes(small), block));
    EXPECT_EQ(CContourManager::ReadState3DSteps(CPlotStateBytes(small)), nullptr);
}

TEST(ContourPlotState, TheLegendPieceAloneCarriesALegendAcrossARebuild)
{
    CConScale written;
    written.SetTitle(L"Tvrdost HV");
    CArchive out;
    CContourManager::WriteStateScale(out, &written);
    const std::vector<std::uint8_t> bytes = out.TakeBuffer();

    CArchive in(bytes);
    CConScale read;
    CContourManager::ReadStateScale(in, &read);
    EXPECT_EQ(read.GetTitle(), CString(L"Tvrdost HV"));
    EXPECT_TRUE(in.AtEnd());
    // A legend of another type reads into a scratch legend: the archive stays in step.
    CArchive other(bytes);
    CDisScale discrete;
    CContourManager::ReadStateScale(other, &discrete);
    EXPECT_TRUE(other.AtEnd());
    EXPECT_EQ(discrete.GetTitle(), CString());
    // Writing into a loading archive is refused.
    CArchive loading(bytes);
    EXPECT_THROW(CContourManager::WriteStateScale(loading, &written), CArchiveException);
}

TEST(ContourPlotState, DamagedStatesRaiseArchiveErrors)
{
    auto withMask = [](std::uint32_t aMask, auto aRest) {
        CArchive ar;
        ar << std::int32_t(aMask);
        aRest(ar);
        return ar.TakeBuffer();
    };
    // A body count far beyond the bytes left: refused before anything is read or made.
    const auto huge = withMask(kStateBodies, [](CArchive& ar) { ar << std::int32_t(0x7FFFFFFF); });
    CContourManager plot;
    EXPECT_THROW(plot.ReadStateBodies(CPlotStateBytes(huge), nullptr), CArchiveException);
    // A 3D piece whose object is a mirror list, not a 3D list.
    const auto wrongClass = withMask(kState3DSteps, [](CArchive& ar) {
        ar << std::int32_t(1);
        CSymetryManager symmetry;
        ar.WriteObject(&symmetry);
    });
    EXPECT_THROW(CContourManager::ReadState3DSteps(CPlotStateBytes(wrongClass)), CArchiveException);
    // A legend of an unknown type, and a state cut short.
    const auto badLegend = withMask(kStateScale, [](CArchive& ar) { ar << std::int32_t(1) << std::int32_t(99); });
    CArchive ar(badLegend);
    EXPECT_THROW(
        {
            plot.SeekStatePiece(ar, kStateScale);
            CContourManager::ReadStateScale(ar, nullptr);
        },
        CArchiveException);
    const auto cut = withMask(kStateViewport | kStatePlacement, [](CArchive& a) { a << 1.0; });
    CPlacementBlock block;
    EXPECT_THROW(CContourManager::ReadStatePlacement(CPlotStateBytes(cut), block), CArchiveException);
    // A viewport panned beyond any view, and a 3D turn of two hundred million segments.
    const auto farView = withMask(kStateViewport, [](CArchive& a) { a << 1.0 << 1.0 << 1e199 << 0.0; });
    CWin win;
    EXPECT_THROW(CContourManager::ReadPlotStateViewport(CPlotStateBytes(farView), &win), CArchiveException);
    EXPECT_EQ(win.GetOriginX(), 0.0);
    const auto hugeTurn = withMask(kState3DSteps, [](CArchive& ar) {
        ar << std::int32_t(1);
        CSim3DManager steps;
        steps.AddStep(std::make_unique<CSim3DRotate>(0.0, 360.0, 200000000));
        ar.WriteObject(&steps);
    });
    EXPECT_THROW(CContourManager::ReadState3DSteps(CPlotStateBytes(hugeTurn)), CArchiveException);
}

TEST(ContourPlotState, LegendPlacesAndLengthsThatDoNotFitAreRefused)
{
    struct Case
    {
        const char*                  what;
        std::function<void(CScale&)> breakIt;
    };
    const Case cases[] = {
        {"y near the end of int", [](CScale& s) { s.SetPosition(0, 0x7FFFFFF0); }},
        {"x far to the left", [](CScale& s) { s.SetPosition(-2000000, 50); }},
        {"negative height", [](CScale& s) { s.SetSize(20, -150); }},
        {"huge width", [](CScale& s) { s.SetSize(0x40000000, 150); }},
        {"home beyond any screen", [](CScale& s) { s.SetHome(0, 5000000); }},
        {"text gap", [](CScale& s) { s.SetTextGap(0x7FFFFFFF); }},
    };
    for (const Case& c : cases)
        for (const bool discrete : {false, true})
        {
            std::unique_ptr<CScale> written =
                discrete ? std::unique_ptr<CScale>(std::make_unique<CDisScale>()) : std::make_unique<CConScale>();
            CArchive out;
            CContourManager::WriteStateScale(out, written.get());
            const std::vector<std::uint8_t> sound = out.TakeBuffer();
            c.breakIt(*written);
            CArchive broken;
            CContourManager::WriteStateScale(broken, written.get());
            const std::vector<std::uint8_t> bytes = broken.TakeBuffer();

            CConScale ramp;
            CArchive soundIn(sound);
            EXPECT_NO_THROW(CContourManager::ReadStateScale(soundIn, &ramp)) << c.what;
            CArchive in(bytes);
            EXPECT_THROW(CContourManager::ReadStateScale(in, &ramp), CArchiveException) << c.what << discrete;
        }
}

// --- window messages and model copies ------------------------------------------------------

TEST(ContourPlotMessages, OnlyABoundPlotHandlesMessagesWithTheirResults)
{
    CContourManager plot;
    CPlotMessage move;
    move.kind = CPlotMessage::MouseMove;
    long result = -1;
    EXPECT_FALSE(plot.FilterMessage(move, &result));  // before Create: the host's default runs

    FakePlotWindow window(400, 300);
    ASSERT_TRUE(plot.Create(&window));
    EXPECT_EQ(window.cursor, 32512u);
    struct Case
    {
        CPlotMessage::Kind kind;
        bool               handled;
        long               result;
    };
    const Case cases[] = {
        {CPlotMessage::MouseMove, true, 1},  {CPlotMessage::LButtonDown, true, 1},
        {CPlotMessage::KeyDown, true, 1},    {CPlotMessage::Char, true, 1},
        {CPlotMessage::MouseWheel, true, 0}, {CPlotMessage::RedrawRequest, true, 1},
        {CPlotMessage::Other, false, -1},
    };
    for (const Case& c : cases)
    {
        CPlotMessage m;
        m.kind = c.kind;
        result = -1;
        EXPECT_EQ(plot.FilterMessage(m, &result), c.handled) << c.kind;
        EXPECT_EQ(result, c.result) << c.kind;
    }
    EXPECT_GE(window.repaints, 1);  // the redraw request
    plot.Destroy();
    EXPECT_FALSE(plot.FilterMessage(move, &result));
    EXPECT_EQ(plot.GetObjectCount(), 0);

    // A window without an OpenGL context leaves the plot unbound.
    FakePlotWindow blind(400, 300);
    blind.hasContext = false;
    CContourManager other;
    EXPECT_FALSE(other.Create(&blind));
    EXPECT_FALSE(other.IsBound());
}

TEST(ContourPlotModel, ModelDataIsCopiedAndTheStateStepsReplaceTheGivenOnes)
{
    CFEMModel model;
    model.AddBody(Triangle(CFEMBody::Scalar));
    CSymetryManager symmetry;
    symmetry.AddStep(std::make_unique<CSymetryStepDiscrete>(1));
    CContourManager plot;
    plot.SetModelData(&model, &symmetry, nullptr, nullptr);
    ASSERT_NE(plot.GetModelCopy(), nullptr);
    EXPECT_NE(plot.GetModelCopy()->pages, nullptr);
    EXPECT_EQ(model.pages, nullptr);
    EXPECT_EQ(plot.GetModelCopy()->GetBody(0)->nodes->GetCount(), 3);
    symmetry.DeleteAll();
    EXPECT_EQ(plot.GetSymmetryCopy()->GetCount(), 1);
    EXPECT_EQ(plot.GetSim3DCopy(), nullptr);

    // A state with 3D steps and without mirror steps.
    CContourManager source;
    CSim3DManager sim3D;
    sim3D.AddStep(std::make_unique<CSim3DRotate>(0.0, 180.0, 12));
    source.SetModelData(&model, nullptr, &sim3D, nullptr);
    const auto bytes = source.WritePlotState(kState3DSteps | kStateMirrorSteps);
    const CPlotStateBytes state(bytes);
    CSymetryManager given;
    given.AddStep(std::make_unique<CSymetryStepDiscrete>(2));
    plot.SetModelData(&model, &given, nullptr, &state);
    EXPECT_EQ(plot.GetSymmetryCopy(), nullptr);
    ASSERT_NE(plot.GetSim3DCopy(), nullptr);
    EXPECT_FALSE(*plot.GetSim3DCopy() != sim3D);
}

TEST(ContourPlotSwitches, ElementsToggleOnEveryBodyTogether)
{
    CContourManager plot;
    auto a = std::make_unique<CBodyMesh>();
    auto b = std::make_unique<CBodyMesh>();
    CBodyMesh* first = a.get();
    CBodyMesh* second = b.get();
    plot.AddBody(std::move(a));
    plot.AddBody(std::move(b));
    second->SetShowElements(true);
    ASSERT_TRUE(plot.AnyBodyShowsElements());
    EXPECT_TRUE(plot.OnCommand(kCmdToggleElements));
    EXPECT_FALSE(first->GetShowElements());
    EXPECT_FALSE(second->GetShowElements());
    plot.ToggleBodyElements();
    EXPECT_TRUE(first->GetShowElements());
    EXPECT_TRUE(second->GetShowElements());
    EXPECT_FALSE(plot.OnCommand(12345));
}
