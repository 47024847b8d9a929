// The symmetry and 3D page's rules: reading the sheet's lists, writing the mirror steps and the
// revolving steps, the enabling of the page's controls and the rotation dialog's checks.
#include "contour/plot/symmetrypagerules.h"

#include "contour/model/sim3d.h"
#include "contour/model/symmetry.h"
#include "platform/stringtable.h"

#include <gtest/gtest.h>

using namespace ContourSpace;

namespace
{
std::unique_ptr<CSymetryManager> mirror(std::initializer_list<int> aAxes)
{
    auto list = std::make_unique<CSymetryManager>();
    for (int axis : aAxes)
        list->AddStep(std::make_unique<CSymetryStepDiscrete>(axis));
    return list;
}

std::unique_ptr<CSim3DManager> revolved(double aSweep, int aSegments, int aBodies = 1)
{
    auto list = std::make_unique<CSim3DManager>();
    for (int i = 0; i < aBodies; ++i)
        list->AddStep(std::make_unique<CSim3DRotate>(0.0, aSweep, aSegments));
    return list;
}

SSymmetryPage page(int aKind, int aFirstType = 1)
{
    SSymmetryPage p;
    p.modelKind = aKind;
    p.firstBodyType = aFirstType;
    return p;
}

constexpr int Y = CSymetryStepDiscrete::kYAxis, X = CSymetryStepDiscrete::kXAxis;
} // namespace

TEST(SymmetryPageRead, ChoiceAndBodyFlagFromTheSheetsLists)
{
    struct Case
    {
        const char* what;
        int         kind;
        std::vector<int> axes;  // empty: no mirror list
        bool        view;
        EMirrorChoice choice;
        bool        body3D;
    } cases[] = {
        {"nothing", kModelRotation, {}, false, EMirrorChoice::None, false},
        {"view only", kModelRotation, {}, true, EMirrorChoice::None, true},
        {"view only, other kind", 5, {}, true, EMirrorChoice::None, false},
        {"one step about Y", kModelRotation, {Y}, false, EMirrorChoice::AboutY, false},
        {"one step about X with view", kModelRotation, {X}, true, EMirrorChoice::AboutX, true},
        {"two steps", kModelExtrusion, {Y, X}, false, EMirrorChoice::Both, false},
        {"two steps with view", kModelExtrusion, {Y, X}, true, EMirrorChoice::Both, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SSymmetryPage p = page(c.kind);
        std::unique_ptr<CSymetryManager> m;
        if (!c.axes.empty())
        {
            m = std::make_unique<CSymetryManager>();
            for (int axis : c.axes)
                m->AddStep(std::make_unique<CSymetryStepDiscrete>(axis));
        }
        const auto v = c.view ? revolved(90, 9) : nullptr;
        p.Read(m.get(), v.get());
        EXPECT_EQ(p.choice, c.choice);
        EXPECT_EQ(p.body3D, c.body3D);
    }
}

TEST(SymmetryPageRead, RotationModelWithOneAxisTwoStepOpensAboutY)
{
    SSymmetryPage p = page(kModelRotation);
    const auto m = mirror({Y});
    p.Read(m.get(), nullptr);
    EXPECT_EQ(p.choice, EMirrorChoice::AboutY);
    EXPECT_FALSE(p.body3D);
    EXPECT_EQ(LoadCatalogueText(p.Body3DCaption()).ToUtf8(), "Otočení");
    EXPECT_EQ(LoadCatalogueText(page(kModelExtrusion).Body3DCaption()).ToUtf8(), "Protažení");
    EXPECT_EQ(page(7).Body3DCaption(), 0);
    EXPECT_FALSE(p.CanBody3D());  // about Y on a rotation model
    EXPECT_TRUE(p.CanMirrorY());
}

TEST(SymmetryPageWrite, MirrorStepsPerChoice)
{
    SSymmetryPage p = page(kModelRotation);
    auto m = mirror({X, X, X});
    p.choice = EMirrorChoice::Both;
    p.WriteMirror(m);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->GetCount(), 2);
    EXPECT_TRUE(static_cast<CSymetryStepDiscrete*>(m->GetStep(0))->IsYAxis());
    EXPECT_TRUE(static_cast<CSymetryStepDiscrete*>(m->GetStep(1))->IsXAxis());

    p.choice = EMirrorChoice::AboutX;
    p.WriteMirror(m);
    ASSERT_EQ(m->GetCount(), 1);
    EXPECT_TRUE(static_cast<CSymetryStepDiscrete*>(m->GetStep(0))->IsXAxis());

    p.choice = EMirrorChoice::None;
    p.WriteMirror(m);
    EXPECT_FALSE(m);

    p.choice = EMirrorChoice::AboutY;  // a list is made when the sheet has none
    p.WriteMirror(m);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetCount(), 1);
}

TEST(SymmetryPageEnabling, ThreeDBoxesExcludeEachOtherAndFollowTheFirstBody)
{
    SSymmetryPage p = page(kModelRotation);
    p.SetBody3D(true);
    EXPECT_FALSE(p.CanMirrorY());
    EXPECT_FALSE(p.CanSurface3D());
    EXPECT_TRUE(p.Dialog3DEnabled());
    p.SetSurface3D(true);
    EXPECT_FALSE(p.body3D);
    EXPECT_FALSE(p.CanBody3D());
    EXPECT_TRUE(p.CanMirrorY());
    p.SetBody3D(true);
    EXPECT_FALSE(p.surface3D);

    SSymmetryPage extrusion = page(kModelExtrusion);
    extrusion.choice = EMirrorChoice::Both;
    extrusion.body3D = true;
    EXPECT_TRUE(extrusion.CanMirrorY());
    EXPECT_TRUE(extrusion.Dialog3DEnabled());

    EXPECT_FALSE(page(kModelExtrusion, 2).CanBody3D());    // vector field first
    EXPECT_FALSE(page(kModelRotation, 4).CanSurface3D());  // material body first
    EXPECT_TRUE(page(kModelRotation, 4).CanBody3D());
    SSymmetryPage other = page(9);
    EXPECT_FALSE(other.CanMirrorY() || other.CanBody3D());
    EXPECT_TRUE(other.CanSurface3D());
}

TEST(RotationValues, ReadsTheFirstRevolvingStep)
{
    struct Case { double sweep; int choice; } cases[] = {
        {90, 0}, {180.0000005, 1}, {270, 2}, {360, 3}, {181, 4}, {179.99, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sweep);
        SRotationValues r;
        const auto v = revolved(c.sweep, 24);
        r.Read(v.get());
        EXPECT_TRUE(r.enabled);
        EXPECT_EQ(r.angleChoice, c.choice);
        EXPECT_DOUBLE_EQ(r.angle, c.sweep);
        EXPECT_EQ(r.segments, 24);
    }
    SRotationValues none;
    none.enabled = true;
    none.Read(nullptr);
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.segments, 9);
}

TEST(RotationValues, RefusesSegmentsAndAnglesOutOfRange)
{
    struct Case { int choice, segments; double angle; bool sound; } cases[] = {
        {0, 1, 0, true}, {3, 360, 0, true}, {4, 9, 360, true}, {4, 9, 0.001, true},
        {0, 0, 90, false}, {1, 361, 90, false}, {2, -5, 90, false},
        {4, 9, 0, false}, {4, 9, -10, false}, {4, 9, 360.5, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.choice << " " << c.segments << " " << c.angle);
        SRotationValues r;
        r.enabled = true;
        r.angleChoice = c.choice;
        r.segments = c.segments;
        r.angle = c.angle;
        auto v = revolved(45, 5);
        EXPECT_EQ(r.Check(), c.sound ? 0u : kRotationValuesRefused);
        EXPECT_EQ(r.Write(v, 1), r.Check());
        ASSERT_TRUE(v);
        if (!c.sound)  // the dialog stays; the sheet keeps what it had
        {
            EXPECT_DOUBLE_EQ(static_cast<CSim3DRotate*>(v->GetStep(0))->GetSweepAngle(), 45.0);
        }
    }
    EXPECT_FALSE(LoadCatalogueText(kRotationValuesRefused).IsEmpty());
}

TEST(RotationValues, WritesEveryBodysStepOrDeletesTheList)
{
    SRotationValues r;
    r.enabled = true;
    r.angleChoice = 3;
    r.segments = 12;
    r.angle = 17;
    std::unique_ptr<CSim3DManager> v;
    ASSERT_EQ(r.Write(v, 3), 0u);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const auto* step = static_cast<CSim3DRotate*>(v->GetStep(i));
        EXPECT_EQ(step->GetStartAngle(), 0.0);
        EXPECT_EQ(step->GetSweepAngle(), 360.0);
        EXPECT_EQ(step->GetSegmentCount(), 12);
    }
    EXPECT_EQ(r.angle, 360.0);  // the edit box shows the chosen button's angle

    r.enabled = false;
    r.segments = 0;  // values of a disabled dialog do not matter
    EXPECT_EQ(r.Write(v, 3), 0u);
    EXPECT_FALSE(v);
}

TEST(PlaneDepths, DefaultListIsTenMillimetresAndGoesWhenUnchecked)
{
    std::unique_ptr<CSim3DManager> v;
    EXPECT_EQ(ReadPlaneDepths(v, 3), (std::vector<double>{10.0, 10.0, 10.0}));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetCount(), 3);
    WritePlaneDepths(false, {10.0, 10.0, 10.0}, v);
    EXPECT_FALSE(v);

    v = std::make_unique<CSim3DManager>();
    v->AddStep(std::make_unique<CSim3DPlane>(0.12));
    v->AddStep(std::make_unique<CSim3DPlane>(0.5));
    const auto depths = ReadPlaneDepths(v, 7);  // the list decides the rows, not the body count
    ASSERT_EQ(depths.size(), 2u);
    EXPECT_DOUBLE_EQ(depths[0], 120.0);
    WritePlaneDepths(true, {150.0, 2.5}, v);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(static_cast<CSim3DPlane*>(v->GetStep(0))->GetDepth(), 0.15);
    EXPECT_DOUBLE_EQ(static_cast<CSim3DPlane*>(v->GetStep(1))->GetDepth(), 0.0025);
}
