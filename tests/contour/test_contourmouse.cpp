// The plot's mouse and keyboard tools on a fake window of 400 x 300 pixels: every event in
// every tool state, flat and 3D, over each kind of object, gives its next state, cursor,
// capture and effect; Esc, the right button and double clicks per state; the rubber band, the
// 3D orbit and the copy tool.
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/plot/contourmanager.h"
#include "contour/model/mesh.h"
#include "contour/plot/datatip.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/profile.h"
#include "contour/plot/scale.h"
#include "contour/plot/snapingmanager.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/recordingtip.h"
#include "tests/contour/scripteddialogs.h"
#include "tests/contour/valuerecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr unsigned kArrow = 32512, kCross = 32515, kSizeAll = 32646;

/// Page objects that answer hits in a fixed pixel rectangle and count their drags.
template <class Base> class Stub : public Base
{
public:
    explicit Stub(CRect aArea) : area(aArea) {}
    bool HitTest(int x, int y) override { return this->IsVisible() && area.PtInRect({x, y}); }
    void BeginMove(int x, int y, COverlay& aOverlay) override
    {
        ++began;
        Base::BeginMove(x, y, aOverlay);
    }
    void MoveTo(int x, int y, COverlay& aOverlay) override
    {
        ++moved;
        Base::MoveTo(x, y, aOverlay);
    }
    void EndMove() override
    {
        ++ended;
        Base::EndMove();
    }

    CRect area;
    int   began = 0, moved = 0, ended = 0;
};

/// A colour legend that needs no context to lay itself out.
class StubScale : public Stub<CConScale>
{
public:
    using Stub::Stub;
    void Layout() override { ++laidOut; }
    int  laidOut = 0;
};

/// Counts the annotation style dialogs; every dialog answers Cancel.
class CountingDialogs : public CancellingPlotDialogs
{
public:
    int RunTextWindowStyle(IPlotWindow*, STextWindowStyleValues&) override { return ++textWindowStyles, IDCANCEL; }
    int RunProfileStyle(IPlotWindow*, SProfileStyleValues& v) override
    {
        profileStyleIds.push_back(v.selectedId);
        return IDCANCEL;
    }

    int              textWindowStyles = 0;
    std::vector<int> profileStyleIds;
};

class RecordingSnaping : public CSnapingManager
{
public:
    void SnapMove(int, int) override { ++moves; }
    bool SnapClick(int, int) override { return ++clicks, true; }
    int  moves = 0, clicks = 0;
};

/// The controller with its hooks recorded and its 3D and snapping switches open to the test.
class MousePlot : public CContourManager
{
public:
    RecordingSnaping* SwitchSnapingOn()
    {
        auto snaping = std::make_unique<RecordingSnaping>();
        RecordingSnaping* installed = snaping.get();
        m_snaping = std::move(snaping);
        m_snapingOn = true;
        return installed;
    }
    void OnNodeTip(const CMeshNode& aNode, CString& aText) override
    {
        if (nodeTips)
            aText.Format(L"node %d", aNode.GetIndex());
    }
    bool nodeTips = false;

    void SetPlacement(const double aBlock[10]) { std::copy(aBlock, aBlock + 10, m_placement); }
    void Set3D(bool aOn) { m_3DBody = aOn; }
    int  PreviousState() const { return m_prevToolState; }

    void OnViewChanged() override { calls.push_back("view changed"); }
    void OpenContextMenu(int, int) override { calls.push_back("menu"); }
    void EditTitleStyle() override { calls.push_back("title style"); }
    void EditScaleStyle() override { calls.push_back("scale style"); }
    void EditValueLabelStyle(CLabel*) override { calls.push_back("value label style"); }
    void EditBodyStyle(CBody* aBody) override { calls.push_back("body style " + std::to_string(aBody->GetId())); }
    void OnLButtonDownWorld(double x, double y) override { world.push_back({x, y}); }
    void OnLButtonUpWorld(double x, double y) override { world.push_back({x, y}); }
    void OnMouseMoveWorld(unsigned, double x, double y) override { world.push_back({x, y}); }

    std::vector<std::string> calls;
    std::vector<CDblPoint>   world;
};

/// Where the stand-in objects answer: the corners of the window, away from the bodies.
const CRect kTextWindowArea(10, 250, 60, 290);
const CRect kTitleArea(0, 0, 400, 20);
const CRect kLabelArea(300, 250, 340, 270);
const CRect kProfileLabelArea(200, 270, 240, 290);
const CRect kProfileArea(100, 270, 140, 290);
const CRect kScaleArea(350, 230, 390, 250);
const CPoint kAnchor(380, 280);
const CPoint kEmpty(250, 30);

/// A plot of two bodies of the unit square, A at model x 0 .. 1 and B at 2 .. 3 (A a plain
/// mesh when asked), a title, a legend, a text window, a value label, a profile with its label.
class Scene
{
public:
    explicit Scene(bool aPlainMeshA = false)
    {
        window.hasContext = true;
        EXPECT_TRUE(plot.Create(&window));
        plot.SetDataTip(&tip);
        plot.GetViewport().SetTitleHeight(20);
        m_model = std::make_unique<CFEMModel>();
        m_model->AddBody(square(aPlainMeshA ? CFEMBody::Mesh : CFEMBody::Scalar, 0, 100));
        m_model->AddBody(square(CFEMBody::Scalar, 2, 300));
        PlaceModel(*m_model, {0.0, 0.0}, {3.0, 1.0}, 0, 400);
        plot.SetPlacement(m_model->placement);
        for (int i = 0; i < 2; ++i)
        {
            std::unique_ptr<CBody> body = CContourManager::CreateBodyOfKind(i == 0 && aPlainMeshA ? kKindMesh : kKindScalar);
            auto* mesh = dynamic_cast<CBodyMesh*>(body.get());
            mesh->SetWin(plot.GetViewport());
            mesh->Load(m_model.get(), i, m_model->placement);
            mesh->WaitPrepared();
            mesh->UpdateWorldCoordinates(true);
            mesh->SetId(plot.NewObjectId());
            mesh->SetName(i == 0 ? L"A" : L"B");
            (i == 0 ? a : b) = mesh;
            plot.AddBody(std::move(body));
        }
        plot.DeleteObjectById(plot.GetTitle()->GetId());  // the plot's own title, in favour of the stand-in
        title = add(std::make_unique<Stub<CTitle>>(kTitleArea));
        scale = add(std::make_unique<StubScale>(kScaleArea));
        textWindow = add(std::make_unique<Stub<CTextLabel>>(kTextWindowArea));
        auto valueLabel = std::make_unique<Stub<CLabel>>(kLabelArea);
        label = valueLabel.get();
        plot.AddValueLabel(std::move(valueLabel));
        label->SetId(plot.NewObjectId());
        label->SetTurnedAnchor(ScreenToWorld(plot.GetViewport(), kAnchor.x, kAnchor.y, true));
        profile = add(std::make_unique<Stub<CProfile>>(kProfileArea));
        profileLabel = add(std::make_unique<Stub<CProfileLabel>>(kProfileLabelArea));
        profileLabel->SetProfileId(profile->GetId());
        for (const CPoint p : {kTextWindowArea.TopLeft(), kLabelArea.TopLeft(), kProfileArea.TopLeft(),
                               kProfileLabelArea.TopLeft(), kScaleArea.TopLeft(), kAnchor, kEmpty})
            EXPECT_EQ(plot.BodyAtPixel(p.x, p.y), nullptr) << "the stand-ins lie beside the bodies";
        EXPECT_NE(plot.BodyAtPixel(OnA().x, OnA().y), nullptr);
    }

    /// Window pixel of model point (x, y).
    CPoint Pixel(double x, double y) const { return WorldToScreen(plot.GetViewport(), a->ModelToView({x, y})); }
    CPoint OnA() const { return Pixel(0.4, 0.6); }
    CPoint OnB() const { return Pixel(2.6, 0.4); }
    int    Count(int aKind) const
    {
        int n = 0;
        for (int i = 0; i < plot.GetObjectCount(); ++i)
            n += plot.GetObjectAt(i)->IsType(aKind) ? 1 : 0;
        return n;
    }
    int IndexOf(const CBaseObject* aObject) const
    {
        for (int i = 0; i < plot.GetObjectCount(); ++i)
            if (plot.GetObjectAt(i) == aObject)
                return i;
        return -1;
    }

    void Down(CPoint p) { plot.OnLButtonDown(0, p.x, p.y); }
    void Move(CPoint p) { plot.OnMouseMove(0, p.x, p.y); }
    void Up(CPoint p) { plot.OnLButtonUp(0, p.x, p.y); }

    FakePlotWindow            window{400, 300};
    MousePlot                 plot;
    RecordingTip              tip;
    CBodyMesh*                a = nullptr;  ///< the bodies and objects are owned by the plot
    CBodyMesh*                b = nullptr;
    Stub<CTitle>*             title = nullptr;
    StubScale*                scale = nullptr;
    Stub<CTextLabel>*         textWindow = nullptr;
    Stub<CLabel>*             label = nullptr;
    Stub<CProfile>*           profile = nullptr;
    Stub<CProfileLabel>*      profileLabel = nullptr;

private:
    template <class T> T* add(std::unique_ptr<T> aObject)
    {
        T* added = aObject.get();
        plot.AddPageObject(std::move(aObject));
        return added;
    }

    static std::unique_ptr<CFEMBody> square(int aType, double x0, double aValue)
    {
        auto record = MeshRecord(aType, {{x0, 0}, {x0 + 1, 0}, {x0 + 1, 1}, {x0, 1}}, {{1, 2, 3}, {1, 3, 4}});
        if (aType == CFEMBody::Scalar)
            record->values.assign(4, aValue);
        return record;
    }

    std::unique_ptr<CFEMModel> m_model;
};

enum class Hit { TextWindow, Title, Label, Anchor, ProfileLabel, Profile, Scale, BodyA, BodyB, Empty };

CPoint PointOf(const Scene& s, Hit aHit)
{
    switch (aHit)
    {
    case Hit::TextWindow: return kTextWindowArea.TopLeft() + CPoint(5, 5);
    case Hit::Title: return {200, 10};
    case Hit::Label: return kLabelArea.TopLeft() + CPoint(5, 5);
    case Hit::Anchor: return kAnchor;
    case Hit::ProfileLabel: return kProfileLabelArea.TopLeft() + CPoint(5, 5);
    case Hit::Profile: return kProfileArea.TopLeft() + CPoint(5, 5);
    case Hit::Scale: return kScaleArea.TopLeft() + CPoint(5, 5);
    case Hit::BodyA: return s.OnA();
    case Hit::BodyB: return s.OnB();
    case Hit::Empty: return kEmpty;
    }
    return {};
}

struct Expect
{
    int      state;
    unsigned cursor;  ///< 0: the arrow the plot starts with, unchanged
    bool     captured;
};

void ExpectOutcome(const Scene& s, const Expect& e)
{
    EXPECT_EQ(s.plot.GetToolState(), e.state);
    EXPECT_EQ(s.window.cursor, e.cursor ? e.cursor : kArrow);
    EXPECT_EQ(s.window.captured, e.captured);
}
} // namespace

// --- button down ---------------------------------------------------------------------------------

TEST(MouseTools, ButtonDownInEachStateOverEachObject)
{
    struct Row
    {
        int         state;
        bool        in3D;
        Hit         hit;
        Expect      expect;
        const char* effect;  ///< checked below by name
    };
    const Row rows[] = {
        // No tool: the first object hit is selected or dragged.
        {-1, false, Hit::TextWindow, {10, 10055, true}, "text window drag"},
        {-1, false, Hit::Title, {-1, 0, false}, "title selected"},
        {-1, false, Hit::Label, {8, 10055, true}, "value label drag"},
        {-1, false, Hit::Anchor, {23, 10055, true}, "anchor drag"},
        {-1, false, Hit::ProfileLabel, {22, 10055, true}, "profile label drag"},
        {-1, false, Hit::Profile, {21, 10055, true}, "profile selected"},
        {-1, false, Hit::Scale, {1, 10055, true}, "scale drag"},
        {-1, false, Hit::BodyA, {-1, 0, false}, "A on top"},
        {-1, false, Hit::Empty, {-1, 0, false}, "nothing selected"},
        // Armed tools.
        {0, false, Hit::BodyA, {0, 0, true}, "band"},
        {2, false, Hit::Empty, {-1, kArrow, false}, "view changed"},
        {3, false, Hit::Empty, {3, 0, false}, "view changed"},
        {4, false, Hit::Empty, {4, 0, false}, "view changed"},
        {5, false, Hit::BodyA, {5, 0, false}, "tip"},
        {5, false, Hit::Empty, {5, 0, false}, "no tip"},
        {6, false, Hit::BodyA, {7, 10055, true}, "label added"},
        {6, false, Hit::Empty, {6, 0, false}, "nothing added"},
        {16, false, Hit::BodyA, {17, 10055, true}, "previous 16"},
        {16, false, Hit::Empty, {16, 0, false}, "nothing"},
        {20, false, Hit::BodyA, {20, 0, false}, "profile added"},
        {20, false, Hit::Empty, {20, 0, false}, "nothing added"},
        {34, false, Hit::BodyA, {37, 10055, true}, "previous 34"},
        {35, false, Hit::BodyB, {37, 10055, true}, "previous 35"},
        {36, false, Hit::BodyA, {37, 10055, true}, "previous 36"},
        {34, false, Hit::Empty, {34, 0, false}, "nothing"},
        // Drag states and the states no command enters do nothing on a press.
        {8, false, Hit::BodyA, {8, 0, false}, "nothing"},
        {11, false, Hit::BodyA, {11, 0, false}, "nothing"},
        {18, false, Hit::BodyA, {18, 0, false}, "nothing"},
        {12, false, Hit::BodyA, {12, 0, false}, "nothing"},
        // 3D: a reduced set; an empty place starts the orbit.
        {-1, true, Hit::TextWindow, {10, 10055, true}, "text window drag"},
        {-1, true, Hit::Title, {-1, 0, false}, "title selected"},
        {-1, true, Hit::Scale, {1, 10055, true}, "scale drag"},
        {-1, true, Hit::Label, {11, 0, true}, "nothing selected"},
        {-1, true, Hit::BodyA, {11, 0, true}, "nothing selected"},
        {0, true, Hit::Empty, {0, 0, true}, "band"},
        {2, true, Hit::Empty, {-1, kArrow, false}, "view moved quietly"},
        {3, true, Hit::Empty, {3, 0, false}, "view moved quietly"},
        {4, true, Hit::Empty, {4, 0, false}, "view moved quietly"},
        {5, true, Hit::BodyA, {5, 0, false}, "no tip"},
        {6, true, Hit::BodyA, {6, 0, false}, "nothing added"},
        {16, true, Hit::BodyA, {16, 0, false}, "nothing"},
        {34, true, Hit::BodyA, {34, 0, false}, "nothing"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "state " << row.state << (row.in3D ? " 3D " : " 2D ") << row.effect);
        Scene s;
        s.plot.Set3D(row.in3D);
        s.plot.SetToolState(row.state);
        s.title->Deselect();
        s.scale->Select();  // something selected before the press
        const int history = s.plot.GetHistoryCount();
        const int labels = s.Count(kKindLabel), profiles = s.Count(kKindProfile);
        s.Down(PointOf(s, row.hit));
        ExpectOutcome(s, row.expect);

        const std::string effect = row.effect;
        if (effect == "text window drag")
        {
            EXPECT_EQ(s.textWindow->began, 1);
        }
        if (effect == "value label drag")
        {
            EXPECT_EQ(s.label->began, 1);
        }
        if (effect == "profile label drag")
        {
            EXPECT_EQ(s.profileLabel->began, 1);
        }
        if (effect == "title selected")
        {
            EXPECT_TRUE(s.title->IsSelected() && !s.scale->IsSelected());
        }
        if (effect == "scale drag")
        {
            EXPECT_TRUE(s.scale->IsSelected() && s.scale->began == 1);
        }
        if (effect == "profile selected")
        {
            EXPECT_TRUE(s.profile->IsSelected());
        }
        if (effect == "nothing selected")
        {
            EXPECT_FALSE(s.plot.AnySelected());
        }
        if (effect == "A on top")
        {
            EXPECT_EQ(s.IndexOf(s.a), s.IndexOf(s.b) + 1) << "A becomes the top-most body";
            EXPECT_FALSE(s.plot.AnySelected());
        }
        if (effect == "band")
        {
            ASSERT_NE(s.plot.GetRubberBand(), nullptr);
        }
        if (effect == "view changed" || effect == "view moved quietly")
        {
            EXPECT_EQ(s.plot.GetHistoryCount(), history + 1);
            const bool hooked = !s.plot.calls.empty() && s.plot.calls.back() == "view changed";
            EXPECT_EQ(hooked, effect == "view changed");
        }
        if (effect == "tip")
        {
            ASSERT_EQ(s.tip.shown.size(), 1u);
            EXPECT_EQ(s.tip.shown[0].rfind(L"Body A, Element ", 0), 0u) << std::string(s.tip.shown[0].begin(), s.tip.shown[0].end());
            EXPECT_NE(s.tip.shown[0].find(L"value 100.000000"), std::wstring::npos);
        }
        if (effect == "no tip")
        {
            EXPECT_TRUE(s.tip.shown.empty());
        }
        if (effect == "label added")
        {
            EXPECT_EQ(s.Count(kKindLabel), labels + 1);
        }
        if (effect == "profile added")
        {
            EXPECT_EQ(s.Count(kKindProfile), profiles + 1);
        }
        if (effect == "nothing added")
        {
            EXPECT_EQ(s.Count(kKindLabel), labels);
            EXPECT_EQ(s.Count(kKindProfile), profiles);
        }
        if (effect.rfind("previous ", 0) == 0)
        {
            EXPECT_EQ(s.plot.PreviousState(), std::stoi(effect.substr(9)));
        }
        if (effect != "view changed")
        {
            EXPECT_EQ(s.plot.GetHistoryCount(), history + (effect == "view moved quietly" ? 1 : 0));
        }
    }
}

// --- drags to their end --------------------------------------------------------------------------

TEST(MouseTools, DragsFollowTheMouseAndEndInTheirStateWithTheObjectSelected)
{
    struct Row
    {
        int         state;
        bool        in3D;
        Hit         press;
        Expect      afterRelease;
        const char* what;
    };
    const Row rows[] = {
        {-1, false, Hit::TextWindow, {-1, 10054, false}, "text window"},
        {-1, false, Hit::Label, {-1, 10054, false}, "value label"},
        {-1, false, Hit::ProfileLabel, {-1, 10054, false}, "profile label"},
        {-1, false, Hit::Scale, {-1, 10054, false}, "scale"},
        {-1, false, Hit::Anchor, {-1, 10054, false}, "anchor"},
        {-1, false, Hit::Profile, {-1, 10054, false}, "profile"},
        {6, false, Hit::BodyA, {6, 10063, false}, "new value label"},
        {16, false, Hit::BodyA, {16, 10055, false}, "free rotation"},
        {34, false, Hit::BodyA, {34, 10054, false}, "move"},
        {36, false, Hit::BodyA, {36, 10054, false}, "move"},
        {-1, true, Hit::TextWindow, {-1, 10054, false}, "text window"},
        {-1, true, Hit::Scale, {-1, 10054, false}, "scale"},
        {-1, true, Hit::Empty, {-1, 0, false}, "orbit"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.what << (row.in3D ? " 3D" : " 2D"));
        Scene s;
        s.plot.Set3D(row.in3D);
        s.plot.SetToolState(row.state);
        const CPoint p = PointOf(s, row.press);
        const int    labels = s.Count(kKindLabel);
        s.Down(p);
        ASSERT_TRUE(s.window.captured);
        const int repaints = s.window.repaints;
        s.Move(p + CPoint(3, 2));
        EXPECT_GT(s.window.repaints, repaints) << "what the drag shows appears with a repaint";
        s.Up(p + CPoint(3, 2));
        ExpectOutcome(s, row.afterRelease);

        const std::string what = row.what;
        if (what == "text window")
        {
            EXPECT_TRUE(s.textWindow->moved == 1 && s.textWindow->ended == 1 && s.textWindow->IsSelected());
        }
        if (what == "value label")
        {
            EXPECT_TRUE(s.label->moved == 1 && s.label->ended == 1 && s.label->IsSelected());
        }
        if (what == "profile label")
        {
            EXPECT_TRUE(s.profileLabel->moved == 1 && s.profileLabel->ended == 1 && s.profileLabel->IsSelected());
            EXPECT_EQ(s.IndexOf(s.profileLabel), s.plot.GetObjectCount() - 1) << "on top of the list";
        }
        if (what == "scale")
        {
            EXPECT_TRUE(s.scale->ended == 1 && s.scale->laidOut == 1);
        }
        if (what == "anchor")
        {
            EXPECT_EQ(s.Count(kKindLabel), labels - 1) << "released off every body, the label goes";
        }
        if (what == "profile")
        {
            EXPECT_EQ(s.Count(kKindProfile), 0) << "released off every body, the profile goes";
        }
        if (what == "new value label")
        {
            EXPECT_EQ(s.Count(kKindLabel), labels + 1);
        }
        if (what == "free rotation")
        {
            EXPECT_NE(s.a->GetAngle(), 0.0);
        }
        EXPECT_TRUE(s.plot.GetOverlay().IsEmpty())
            << "the drag's figures leave the overlay";
    }
}

TEST(MouseTools, QuarterTurnsTurnOnEveryReleaseAndStayArmed)
{
    Scene s;
    s.plot.SetToolState(18);
    s.Down(s.OnA());
    s.Up(s.OnA());
    EXPECT_EQ(s.a->GetAngle(), 90.0);
    EXPECT_EQ(s.plot.GetToolState(), 18);
    s.plot.SetToolState(19);
    s.Up(s.OnA());
    s.Up(s.OnA());
    EXPECT_EQ(s.a->GetAngle(), -90.0);
    EXPECT_EQ(s.plot.GetToolState(), 19);
}

TEST(MouseTools, MovingThePictureShiftsTheViewByTheDrag)
{
    Scene s;
    s.plot.SetToolState(35);  // horizontally only
    const CPoint from = s.OnA();
    const CDblPoint before = ScreenToWorld(s.plot.GetViewport(), from.x, from.y, true);
    const int history = s.plot.GetHistoryCount();
    s.Down(from);
    s.Move(from + CPoint(40, 30));
    s.Up(from + CPoint(40, 30));
    EXPECT_EQ(s.plot.GetHistoryCount(), history + 1);
    EXPECT_EQ(s.plot.GetToolState(), 35);
    // The model point that was under the press now lies 40 pixels to the right, same height.
    const CPoint after = WorldToScreen(s.plot.GetViewport(), before);
    EXPECT_NEAR(after.x, from.x + 40, 1);
    EXPECT_NEAR(after.y, from.y, 1);
    EXPECT_TRUE(s.plot.GetOverlay().IsEmpty());
}

// --- hover ---------------------------------------------------------------------------------------

TEST(MouseTools, HoverShowsCursorsAndTheBodyNameAndAFlatPlotRepaintsOnEveryMove)
{
    struct Row
    {
        int      state;
        bool     in3D;
        Hit      hit;
        unsigned cursor;
    };
    const Row rows[] = {
        {-1, false, Hit::TextWindow, 10054}, {-1, false, Hit::Title, 10059}, {-1, false, Hit::Label, 10054},
        {-1, false, Hit::Anchor, 10054},     {-1, false, Hit::Profile, 10054}, {-1, false, Hit::ProfileLabel, 10054},
        {-1, false, Hit::Scale, 10054},      {-1, false, Hit::BodyB, 10059},  {-1, false, Hit::Empty, kArrow},
        {16, false, Hit::BodyA, 10054},      {16, false, Hit::Empty, 10056},  {34, false, Hit::BodyA, 10054},
        {34, false, Hit::Empty, 10060},      {35, false, Hit::Empty, 10062},  {36, false, Hit::Empty, 10061},
        {36, false, Hit::BodyB, 10054},      {-1, true, Hit::Title, 10054},   {-1, true, Hit::TextWindow, 10054},
        {-1, true, Hit::Scale, 10054},       {-1, true, Hit::BodyA, kArrow},  {-1, true, Hit::Label, kArrow},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "state " << row.state << (row.in3D ? " 3D " : " 2D ") << int(row.hit));
        Scene s;
        s.plot.Set3D(row.in3D);
        s.plot.SetToolState(row.state);
        s.window.cursor = 0;
        const int repaints = s.window.repaints;
        s.Move(PointOf(s, row.hit));
        EXPECT_EQ(s.window.cursor, row.cursor == kArrow ? 0u : row.cursor) << "the arrow was set already";
        EXPECT_EQ(s.window.repaints > repaints, !row.in3D);
        const bool named = row.state == -1 && !row.in3D && row.hit == Hit::BodyB;
        EXPECT_EQ(s.tip.shown, named ? std::vector<std::wstring>{L"B"} : std::vector<std::wstring>{});
    }
}

// --- Esc, the right button, double clicks ---------------------------------------------------------

TEST(MouseTools, EscRightClickAndDoubleClickPerState)
{
    struct Row
    {
        int  state;
        int  afterEsc;
        int  afterRight;
        bool menu;
        int  afterDouble;  ///< a double click on the title
        bool titleStyle;
    };
    const Row rows[] = {
        {-1, -1, -1, true, -1, true},  {0, -1, -1, true, -1, false},   {2, 2, -1, true, -1, false},
        {3, -1, -1, true, -1, false},  {4, -1, -1, true, -1, false},   {5, 5, 5, true, -1, true},
        {6, -1, -1, true, -1, false},  {9, 9, 9, false, -1, false},    {16, -1, -1, true, -1, false},
        {18, -1, -1, true, -1, false}, {19, -1, -1, true, -1, false},  {20, -1, -1, true, -1, false},
        {34, -1, 34, false, -1, false}, {35, -1, 35, false, -1, false}, {36, -1, 36, false, -1, false},
        {8, 8, 8, false, -1, false},   {37, 37, 37, false, -1, false},
    };
    const CPoint onTitle = PointOf(Scene(), Hit::Title);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "state " << row.state);
        {
            Scene s;
            s.plot.SetToolState(row.state);
            s.plot.SetResourceCursor(10053);  // any but the arrow
            s.window.cursor = 0;
            s.plot.OnKeyDown(27, 1, 0);
            EXPECT_EQ(s.plot.GetToolState(), row.afterEsc);
            EXPECT_EQ(s.window.cursor, row.afterEsc != row.state ? kArrow : 0u);
        }
        {
            Scene s;
            s.plot.SetToolState(row.state);
            s.plot.OnRButtonDown(0, 5, 5);
            EXPECT_EQ(s.plot.GetToolState(), row.afterRight);
            EXPECT_EQ(!s.plot.calls.empty() && s.plot.calls.back() == "menu", row.menu);
        }
        {
            Scene s;
            s.plot.SetToolState(row.state);
            if (row.state == 5)
                s.plot.ToggleElementProbe();
            s.plot.OnLButtonDblClk(0, onTitle.x, onTitle.y);
            EXPECT_EQ(s.plot.GetToolState(), row.afterDouble);
            EXPECT_EQ(s.plot.calls == std::vector<std::string>{"title style"}, row.titleStyle);
            EXPECT_FALSE(s.plot.GetElementProbe());
        }
    }
}

TEST(MouseTools, EscAndTheRightButtonEndARubberBandWithItsCapture)
{
    for (const bool right : {false, true})
    {
        Scene s;
        ASSERT_TRUE(s.plot.OnToolCommand(39007));
        s.Down({100, 100});
        s.Move({150, 140});
        ASSERT_FALSE(s.plot.GetOverlay().IsEmpty());
        if (right)
            s.plot.OnRButtonDown(0, 150, 140);
        else
            s.plot.OnKeyDown(27, 1, 0);
        EXPECT_EQ(s.plot.GetToolState(), -1);
        EXPECT_FALSE(s.window.captured);
        EXPECT_EQ(s.plot.GetRubberBand(), nullptr);
        EXPECT_TRUE(s.plot.GetOverlay().IsEmpty());
    }
}

TEST(MouseTools, DoubleClickOpensTheStyleOfTheObjectUnderTheMouse)
{
    struct Row
    {
        bool        in3D;
        Hit         hit;
        const char* call;  ///< "" none, "text window" / "profile N" through the dialogs
    };
    const Row rows[] = {
        {false, Hit::TextWindow, "text window"}, {false, Hit::Title, "title style"},
        {false, Hit::Label, "value label style"}, {false, Hit::Profile, "profile"},
        {false, Hit::ProfileLabel, "profile label"}, {false, Hit::Scale, "scale style"},
        {false, Hit::BodyB, "body style"},        {false, Hit::Empty, ""},
        {true, Hit::TextWindow, "text window"},  {true, Hit::Title, "title style"},
        {true, Hit::Scale, "scale style"},       {true, Hit::BodyB, ""},
        {true, Hit::Label, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.call << (row.in3D ? " 3D " : " 2D ") << int(row.hit));
        Scene            s;
        CountingDialogs  dialogs;
        SetPlotDialogs(&dialogs);
        s.plot.Set3D(row.in3D);
        const CPoint p = PointOf(s, row.hit);
        s.plot.OnLButtonDblClk(0, p.x, p.y);
        SetPlotDialogs(nullptr);
        const std::string call = row.call;
        EXPECT_EQ(dialogs.textWindowStyles, call == "text window" ? 1 : 0);
        if (call == "profile")
        {
            EXPECT_EQ(dialogs.profileStyleIds, std::vector<int>{s.profile->GetId()});
        } else if (call == "profile label")
            EXPECT_EQ(dialogs.profileStyleIds, std::vector<int>{s.profileLabel->GetId()});
        else
        {
            EXPECT_TRUE(dialogs.profileStyleIds.empty());
        }
        std::vector<std::string> expected;
        if (call == "body style")
            expected = {"body style " + std::to_string(s.b->GetId())};
        else if (call.find("style") != std::string::npos)
            expected = {call};
        EXPECT_EQ(s.plot.calls, expected);
    }
}

// --- interaction off, commands -------------------------------------------------------------------

TEST(MouseTools, WithInteractionOffOnlyTheModelPointHooksOfTheButtonsRun)
{
    Scene s;
    s.plot.SetToolState(3);
    s.plot.EnableInteraction(false);
    EXPECT_EQ(s.plot.GetToolState(), -1);
    EXPECT_EQ(s.window.cursor, kArrow);
    s.plot.SetToolState(3);
    const int history = s.plot.GetHistoryCount(), repaints = s.window.repaints;
    const CPoint p = s.OnA();
    s.Down(p);
    s.Move(p);
    s.Up(p);
    s.plot.OnKeyDown(27, 1, 0);
    s.plot.OnRButtonDown(0, p.x, p.y);
    s.plot.OnLButtonDblClk(0, p.x, p.y);
    EXPECT_EQ(s.plot.GetToolState(), 3);
    EXPECT_EQ(s.plot.GetHistoryCount(), history);
    EXPECT_EQ(s.window.repaints, repaints);
    EXPECT_TRUE(s.plot.calls.empty());
    ASSERT_EQ(s.plot.world.size(), 2u) << "button down and up, not the move";
    const CDblPoint model = s.a->ViewToModel(ScreenToWorld(s.plot.GetViewport(), p.x, p.y, true));
    EXPECT_DOUBLE_EQ(s.plot.world[0].x, model.x);
    EXPECT_DOUBLE_EQ(s.plot.world[0].y, model.y);
    EXPECT_NEAR(model.x, 0.4, 0.01);

    s.plot.EnableInteraction(true);
    s.Move(p);
    EXPECT_EQ(s.plot.world.size(), 3u);
}

TEST(MouseTools, CommandsArmTheirToolsWithTheirCursors)
{
    struct Row
    {
        int      command;
        int      state;
        unsigned cursor;
        bool     captured;
    };
    const Row rows[] = {
        {39007, 0, 10053, false}, {39015, 4, 10051, false},  {39016, 3, 10052, false},
        {39017, 2, 10050, false}, {39023, 9, kCross, true},  {39034, 34, kSizeAll, false},
        {39035, 35, kSizeAll, false}, {39036, 36, kSizeAll, false}, {39037, 16, 10056, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.command);
        Scene s;
        EXPECT_TRUE(s.plot.OnCommand(row.command)) << "the host's commands reach the tools";
        ExpectOutcome(s, {row.state, row.cursor, row.captured});
    }
    Scene s;
    EXPECT_FALSE(s.plot.OnToolCommand(39008));
    EXPECT_TRUE(s.plot.OnCommand(39018));
    ExpectOutcome(s, {5, kCross, false});
    s.plot.OnCommand(39018);
    ExpectOutcome(s, {-1, kArrow, false});
}

// --- rubber band, orbit, copy tool --------------------------------------------------------------

TEST(MouseTools, ZoomBandStaysTwoPixelsInsideTheDrawingAreaAndZoomsOnRelease)
{
    Scene s;
    s.plot.OnToolCommand(39007);
    s.Down({100, 100});
    struct Case
    {
        CPoint mouse, corner;
    };
    for (const Case& c : {Case{{-50, -50}, {2, 22}}, Case{{500, 500}, {398, 298}}, Case{{0, 20}, {2, 22}},
                          Case{{400, 300}, {398, 298}}, Case{{1, 21}, {1, 21}}, Case{{150, 120}, {150, 120}}})
    {
        s.Move(c.mouse);
        EXPECT_EQ(s.plot.GetRubberBand()->GetRect(), CRect(100, 100, c.corner.x, c.corner.y)) << c.mouse.x;
        ASSERT_EQ(s.plot.GetOverlay().Figures().size(), 1u) << "one band at a time";
        EXPECT_EQ(s.plot.GetOverlay().Figures()[0].points[2], c.corner);
    }
    const int history = s.plot.GetHistoryCount();
    s.Up({150, 120});
    EXPECT_EQ(s.plot.GetHistoryCount(), history + 1);
    EXPECT_EQ(s.plot.GetRubberBand(), nullptr);
    EXPECT_TRUE(s.plot.GetOverlay().IsEmpty());
    EXPECT_FALSE(s.window.captured);
    EXPECT_EQ(s.plot.GetToolState(), 0);
    EXPECT_EQ(s.plot.calls, std::vector<std::string>{"view changed"});

    // A click without a drag zooms nothing but still passes the view on.
    s.Down({200, 200});
    s.Up({200, 200});
    EXPECT_EQ(s.plot.GetHistoryCount(), history + 1);
    EXPECT_EQ(s.plot.calls.size(), 2u);
}

TEST(MouseTools, OrbitTurnsOneDegreeAPixelWithinItsLimits)
{
    struct Case
    {
        int azimuth, elevation;
        CPoint drag;
        int expectAzimuth, expectElevation;
    };
    const Case cases[] = {
        {10, 68, {-10, 0}, 360, 68},  {45, 68, {800, 0}, 485, 68},  {45, 68, {-800, 0}, -395, 68},
        {45, 68, {316, 0}, 1, 68},    {45, 68, {-50, 0}, 355, 68},  {0, 68, {0, 0}, 360, 68},
        {45, 68, {0, 500}, 45, 180},  {45, 68, {0, -500}, 45, 0},   {45, 68, {5, 12}, 50, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.azimuth << " + " << c.drag.x);
        Scene s;
        s.plot.Set3D(true);
        s.plot.SetViewAngles(c.azimuth, c.elevation);
        s.Down(kEmpty);
        ASSERT_EQ(s.plot.GetToolState(), 11);
        s.Move(kEmpty + c.drag);
        EXPECT_EQ(s.plot.GetAzimuth(), c.expectAzimuth);
        EXPECT_EQ(s.plot.GetElevation(), c.expectElevation);
        s.Up(kEmpty + c.drag);
        ExpectOutcome(s, {-1, 0, false});
    }
}

TEST(MouseTools, CopyToolMarksTheNearestNodeAndCopiesOnlyScalarBodies)
{
    for (const bool plainMesh : {false, true})
    {
        SCOPED_TRACE(plainMesh ? "mesh body" : "scalar body");
        Scene s(plainMesh);
        s.plot.StartBodyCopyTool();
        s.Move(s.OnA());
        ASSERT_EQ(s.plot.GetOverlay().Figures().size(), 2u) << "the node mark's two diagonals";
        const CPoint mark = s.plot.GetOverlay().Figures()[0].points[0] + CPoint(4, 4);
        EXPECT_EQ(mark, s.Pixel(0, 1)) << "the node nearest to (0.4, 0.6)";
        s.Move(s.OnA() + CPoint(1, 0));
        EXPECT_EQ(s.plot.GetOverlay().Figures().size(), 2u) << "the old mark goes";
        const int bodies = s.plot.GetBodyCount();
        s.Down(s.OnA());
        ExpectOutcome(s, {-1, kArrow, false});
        EXPECT_TRUE(s.plot.GetOverlay().IsEmpty());
        if (plainMesh)
        {
            EXPECT_EQ(s.plot.GetBodyCount(), bodies) << "a body without values is not copied";
            EXPECT_EQ(s.b->GetReferencePoint().y, 0.0) << "the pivot stays";
            continue;
        }
        ASSERT_EQ(s.plot.GetBodyCount(), bodies + 1);
        CBody* copy = s.plot.GetBodyAt(2);
        EXPECT_TRUE(copy->IsType(kKindScalar));
        EXPECT_NE(copy->GetId(), s.a->GetId());
        EXPECT_DOUBLE_EQ(s.b->GetReferencePoint().x, 0.0);
        EXPECT_DOUBLE_EQ(s.b->GetReferencePoint().y, 1.0) << "every body turns about the node";
    }
    Scene s;
    s.plot.StartBodyCopyTool();
    s.Down(kEmpty);
    ExpectOutcome(s, {-1, kArrow, false});
}

// --- snapping and the value tip ------------------------------------------------------------------

TEST(MouseTools, SnapingTakesClicksAndMovesOfTheIdleStateOnlyWhileSwitchedOn)
{
    Scene             s;
    RecordingSnaping* snaping = s.plot.SwitchSnapingOn();
    const CPoint      p = PointOf(s, Hit::TextWindow);

    s.Down(p);
    EXPECT_EQ(snaping->clicks, 1);
    EXPECT_EQ(s.textWindow->began, 0) << "a click the snapping manager takes goes no further";
    EXPECT_EQ(s.plot.GetToolState(), -1);
    s.Move(p);
    EXPECT_EQ(snaping->moves, 1);
    EXPECT_EQ(s.window.cursor, 10054u) << "the hover goes on after the snapping manager";

    s.plot.OnCommand(39016);
    s.Down(p);
    s.Move(p);
    EXPECT_EQ(snaping->clicks, 1);
    EXPECT_EQ(snaping->moves, 1);
}

TEST(MouseTools, ValueTipShowsTheHooksTextForTheNodeUnderTheMouse)
{
    Scene s;
    s.plot.nodeTips = true;
    s.b->SetShowNodes(true);
    s.plot.OnCommand(39016);  // a tool without a tip of its own
    const CPoint corner = s.Pixel(3, 1);  // node 2 of B's square
    s.Move(corner);
    EXPECT_TRUE(s.tip.shown.empty()) << "the value tip is off";
    s.plot.SetValueTipMode(1);
    s.Move(corner);
    EXPECT_EQ(s.tip.shown, std::vector<std::wstring>{L"node 2"});
    s.Move(kEmpty);
    s.plot.nodeTips = false;
    s.Move(corner);
    EXPECT_EQ(s.tip.shown.size(), 1u) << "nothing under the mouse, or an empty text, shows no tip";
}

// --- objects that go while a tool holds them ------------------------------------------------------

TEST(MouseTools, DeleteWaitsForTheEndOfADragAndTheCopyToolSurvivesANewModel)
{
    {
        Scene s;
        const CPoint p = PointOf(s, Hit::Profile);
        s.Down(p);  // the profile is selected and dragged
        ASSERT_EQ(s.plot.GetToolState(), 21);
        s.plot.OnKeyDown(46, 1, 0);
        EXPECT_EQ(s.Count(kKindProfile), 1) << "the dragged profile stays while the button is held";
        s.Up(p);
        EXPECT_EQ(s.plot.GetToolState(), -1);
        EXPECT_FALSE(s.window.captured);
        s.profileLabel->Select();
        s.plot.OnKeyDown(46, 1, 0);
        EXPECT_EQ(s.Count(kKindProfile), 0) << "after the release Delete acts";
    }
    {
        Scene s;
        s.plot.StartBodyCopyTool();
        s.Move(s.OnA());
        s.plot.DeleteBodies();  // a new model comes while the tool is armed
        s.Move(kEmpty);
        s.Down(kEmpty);
        EXPECT_EQ(s.plot.GetBodyCount(), 0);
        ExpectOutcome(s, {-1, kArrow, false});
    }
}

TEST(MouseTools, ANewModelEndsEveryDragAndReleasesTheMouse)
{
    struct Row
    {
        int         state;
        bool        in3D;
        Hit         press;
        int         dragState;
        int         stateAfter;  ///< what the drag's release would give
        const char* what;
    };
    const Row rows[] = {
        {-1, false, Hit::TextWindow, 10, -1, "text window"},
        {-1, false, Hit::Label, 8, -1, "value label"},
        {-1, false, Hit::ProfileLabel, 22, -1, "profile label"},
        {-1, false, Hit::Scale, 1, -1, "scale"},
        {-1, false, Hit::Anchor, 23, -1, "anchor"},
        {-1, false, Hit::Profile, 21, -1, "profile"},
        {6, false, Hit::BodyA, 7, 6, "new value label"},
        {16, false, Hit::BodyA, 17, 16, "free rotation"},
        {34, false, Hit::BodyA, 37, 34, "move"},
        {0, false, Hit::Empty, 0, 0, "zoom window"},
        {-1, true, Hit::Empty, 11, -1, "orbit"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Scene s;
        s.plot.Set3D(row.in3D);
        s.plot.SetToolState(row.state);
        const CPoint p = PointOf(s, row.press);
        s.Down(p);
        s.Move(p + CPoint(3, 2));
        ASSERT_EQ(s.plot.GetToolState(), row.dragState);
        ASSERT_TRUE(s.window.captured);
        Stub<CTextLabel>* textWindow = s.textWindow;  // text windows outlive a model

        auto model = std::make_unique<CFEMModel>();
        auto record = MeshRecord(CFEMBody::Scalar, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 2, 3}, {1, 3, 4}});
        record->values.assign(4, 50.0);
        model->AddBody(std::move(record));
        s.plot.SetModel(std::move(model), nullptr, nullptr, nullptr);
        s.plot.WaitForPreparation();
        s.window.RunPosted();

        EXPECT_EQ(s.plot.GetToolState(), row.stateAfter);
        EXPECT_FALSE(s.window.captured);
        EXPECT_TRUE(s.plot.GetOverlay().IsEmpty());
        EXPECT_EQ(s.plot.GetRubberBand(), nullptr);
        if (row.press == Hit::TextWindow)
        {
            EXPECT_EQ(textWindow->ended, 1);
        }
        // The pointer goes on and the button comes up: nothing that went is touched.
        s.Move(p + CPoint(9, 5));
        s.Up(p + CPoint(9, 5));
        EXPECT_EQ(s.plot.GetToolState(), row.stateAfter);
        EXPECT_EQ(s.plot.GetBodyCount(), 1);
    }
}
