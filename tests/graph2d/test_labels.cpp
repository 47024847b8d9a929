// Label pages on a fake host: order, notifications, edges, hit codes, dragging with guides and
// anchoring, automatic size, the windows list and drawing through the recording backend.
#include "graph2d/labeldata.h"
#include "graph2d/textlabel.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The tests send mouse events through a fake host or call the labels and their manager directly,
// then compare edges, pixels and recorded drawing with numbers worked out by hand. The fixture's
// page spans 2000 by 2000 logical units with y running down into negative values, and shows them
// in 400 by 400 pixels, so one pixel is 5 units. The manager carries the label order, the active
// label, the drag and the pending repaint from one step to the next, so the order of calls within
// a test matters. Many expectations rest on the first label added to an empty page being the
// active one.
KX_IMPLEMENT_SERIAL(CBoxLabel, CLabel, "CBoxLabel", 1)

namespace
{
using Kind = SLabelEvent::Kind;

// Index 0 is drawn first, so the last label in the result lies on top of the others.
std::vector<CLabel*> Order(const CLabelManager& aManager)
{
    std::vector<CLabel*> order;
    for (int i = 0; i < aManager.GetLabelCount(); ++i)
        order.push_back(aManager.GetLabel(i));
    return order;
}
} // namespace

// --- Order ----------------------------------------------------------------------------------------

TEST_F(LabelPageFixture, LayersAndOwnersDecideTheDrawingOrder)
{
    CBoxLabel* a = Box(0, 0, 100, -100);
    CBoxLabel* b = Box(0, 0, 100, -100);
    CBoxLabel* low = Box(0, 0, 100, -100, 50);
    CBoxLabel* high = Box(0, 0, 100, -100, 200);
    CBoxLabel* e = Box(0, 0, 100, -100);
    CBoxLabel* ownedHigh = Box(0, 0, 100, -100, 200, a);
    CBoxLabel* owned = Box(0, 0, 100, -100, 128, a);
    // Layers sort the labels without an owner: 50 comes first, 200 last, and equal layers keep the
    // order in which they were added. Labels owned by a follow it directly, whatever their own
    // layer: ownedHigh has layer 200 and still comes before b, and before owned with 128, which
    // was added later.
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{low, a, ownedHigh, owned, b, e, high}));
    // The first visible label of the empty page became active, without a repaint.
    EXPECT_EQ(manager.GetActiveLabel(), a);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(host.invalidated.empty());
    // Seven labels give the valid indexes 0 to 6, so 7 is the first one past the end.
    EXPECT_THROW(manager.GetLabel(7), CInvalidArgException);
    EXPECT_THROW(manager.GetLabel(-1), CInvalidArgException);
}

TEST_F(LabelPageFixture, ClickingALabelBringsItToTheEndOfItsLayerAndRepaintsTheOverlap)
{
    CBoxLabel* a = Box(0, 0, 1000, -1000);       // pixels (0, 0) - (200, 200)
    CBoxLabel* b = Box(500, -500, 1500, -1500);  // pixels (100, 100) - (300, 300)
    CBoxLabel* top = Box(1800, -1800, 1900, -1900, 200);
    // Pixel (250, 250) lies in b only. The press makes b active but leaves the order alone,
    // because b is already the last of its layer; top stays behind it because its layer is higher.
    host.Mouse(Kind::LButtonDown, 250, 250);
    host.Mouse(Kind::LButtonUp, 250, 250);
    EXPECT_EQ(manager.GetActiveLabel(), b);
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{a, b, top}));

    // The first click caused repaints of its own, which must not be counted below.
    host.invalidated.clear();
    host.Mouse(Kind::LButtonDown, 50, 50);
    EXPECT_EQ(manager.GetActiveLabel(), a);
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{b, a, top}));
    std::vector<CRect> erased;
    for (const auto& inv : host.invalidated)
        if (inv.erase)
            erased.push_back(inv.rect);
    // Only the part of a that b had covered needs erasing: (0, 0) - (200, 200) and (100, 100) -
    // (300, 300) share (100, 100) - (200, 200). Invalidations without erase are left out of the
    // comparison.
    EXPECT_EQ(erased, (std::vector<CRect>{CRect(100, 100, 200, 200)}));
    EXPECT_TRUE(manager.IsFullRedrawPending());
    host.Mouse(Kind::LButtonUp, 50, 50);

    // A label of another layer next to it: nothing moves.
    host.Mouse(Kind::LButtonDown, 250, 250);
    host.Mouse(Kind::LButtonUp, 250, 250);
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{a, b, top}));
    // The second press finds b already active and last in its layer, so the order must come out
    // the same as after the first.
    host.Mouse(Kind::LButtonDown, 250, 250);
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{a, b, top}));
    host.Mouse(Kind::LButtonUp, 250, 250);
}

TEST_F(LabelPageFixture, AnOwnedLabelMovesOnlyAmongTheLabelsOfItsOwner)
{
    CBoxLabel* owner = Box(0, 0, 1000, -1000);
    CBoxLabel* first = Box(0, 0, 400, -400, 128, owner);
    CBoxLabel* second = Box(0, 0, 400, -400, 128, owner);
    CBoxLabel* other = Box(1500, -1500, 1900, -1900);
    // Pixel (10, 10) is the logical point (50, -50), which lies inside owner, first and second at
    // once; the hit goes to the one drawn last.
    host.Mouse(Kind::LButtonDown, 10, 10);  // on second (topmost of the three)
    host.Mouse(Kind::LButtonUp, 10, 10);
    EXPECT_EQ(manager.GetActiveLabel(), second);
    manager.BringToFront(first);
    // Only the two siblings change places. An owned label must not leave its owner's group, so
    // other stays behind all three.
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{owner, second, first, other}));
    // The owner's group goes after the other label of its layer.
    manager.BringToFront(owner);
    // The group moves as one block, and second and first keep the order they had inside it.
    EXPECT_EQ(Order(manager), (std::vector<CLabel*>{other, owner, second, first}));
}

// --- Edges and notifications -----------------------------------------------------------------------------

TEST_F(LabelPageFixture, EdgeSettersAnnounceTheirCodesBeforeTheChange)
{
    // The observer is a separate label on the same page that collects the codes sent while another
    // label changes. It also serves as the target of the relative setters.
    CBoxLabel* observer = Box(1500, -1500, 1900, -1900);
    struct SCase
    {
        const char* what;
        bool        oppositeSet;
        // The lambdas capture nothing, so they convert to plain function pointers. The second
        // argument is the observer, which only the relative setters use.
        void (*op)(CLabel*, CLabel*);
        unsigned code;
    };
    // The upper half of a code holds one bit for each edge that moves: 1 top, 2 left, 4 bottom, 8
    // right. Setting an edge whose opposite is free moves both, so SetTop gives 0x10001 with a
    // fixed bottom but 0x50001 (1 + 4) with a free one. Freeing an edge announces that edge alone,
    // and SetPosition announces all four (0xF).
    const SCase cases[] = {
        {"SetTop", true, [](CLabel* l, CLabel*) { l->SetTop(-10); }, 0x10001},
        {"SetTop", false, [](CLabel* l, CLabel*) { l->SetTop(-10); }, 0x50001},
        {"SetLeft", true, [](CLabel* l, CLabel*) { l->SetLeft(10); }, 0x20001},
        {"SetLeft", false, [](CLabel* l, CLabel*) { l->SetLeft(10); }, 0xA0001},
        {"SetBottom", true, [](CLabel* l, CLabel*) { l->SetBottom(-900); }, 0x40001},
        {"SetBottom", false, [](CLabel* l, CLabel*) { l->SetBottom(-900); }, 0x50001},
        {"SetRight", true, [](CLabel* l, CLabel*) { l->SetRight(900); }, 0x80001},
        {"SetRight", false, [](CLabel* l, CLabel*) { l->SetRight(900); }, 0xA0001},
        {"SetTopRelative", true, [](CLabel* l, CLabel* o) { l->SetTopRelative(o, EdgeBottom); }, 0x10001},
        {"SetLeftRelative", false, [](CLabel* l, CLabel* o) { l->SetLeftRelative(o, EdgeRight); }, 0xA0001},
        {"SetBottomRelative", false, [](CLabel* l, CLabel* o) { l->SetBottomRelative(o, EdgeTop); }, 0x50001},
        {"SetRightRelative", true, [](CLabel* l, CLabel* o) { l->SetRightRelative(o, EdgeLeft); }, 0x80001},
        {"FreeTop", true, [](CLabel* l, CLabel*) { l->FreeTop(); }, 0x10001},
        {"FreeLeft", false, [](CLabel* l, CLabel*) { l->FreeLeft(); }, 0x20001},
        {"FreeBottom", true, [](CLabel* l, CLabel*) { l->FreeBottom(); }, 0x40001},
        {"FreeRight", false, [](CLabel* l, CLabel*) { l->FreeRight(); }, 0x80001},
        {"SetPosition", false, [](CLabel* l, CLabel*) { l->SetPosition(0, 0, 10, -10); }, 0xF0001},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + (c.oppositeSet ? " (opposite set)" : " (opposite free)"));
        auto* label = new CBoxLabel(&manager);
        manager.AddLabel(label, false);
        if (c.oppositeSet)
        {
            // All four edges get set here, so each operation finds its opposite edge fixed.
            // Without this step the new label has no edge set at all, which is the other half of
            // the table.
            label->SetBottom(-500);  // opposite of top
            label->SetTop(-100);     // opposite of bottom
            label->SetRight(500);
            label->SetLeft(100);
        }
        // The setup above goes through the same setters, so its codes are dropped before the one
        // operation under test.
        observer->codes.clear();
        c.op(label, observer);
        EXPECT_EQ(observer->codes, (std::vector<unsigned>{c.code}));
        manager.DeleteLabel(label);
    }
    auto* label = new CBoxLabel(&manager);
    manager.AddLabel(label, false);
    observer->codes.clear();
    label->SetEdgeRelative(3, observer, EdgeTop);  // no such edge: nothing
    // The first call names a bad edge of the label itself, this one a bad edge of the target.
    // Either must be refused before anything is announced, and the label's top stays unset.
    label->SetEdgeRelative(EdgeTop, observer, 16);
    EXPECT_TRUE(observer->codes.empty());
    EXPECT_FALSE(label->IsEdgeAnchored(EdgeTop));
    EXPECT_FALSE(label->IsEdgeAnchored(3));
}

TEST_F(LabelPageFixture, FollowersLetGoWhenTheirLabelMovesHidesOrLeaves)
{
    enum class Op { Move, Hide, Remove };
    for (Op op : {Op::Move, Op::Hide, Op::Remove})
    {
        SCOPED_TRACE(static_cast<int>(op));
        CBoxLabel* leader = Box(100, -100, 900, -500);
        CBoxLabel* follower = Box(100, -600, 900, -800);
        follower->SetTopRelative(leader, EdgeBottom);
        follower->SetLeftRelative(leader, EdgeLeft);
        // Anchoring pulls the follower's top from -600 up to the leader's bottom at -500. Its
        // bottom is fixed and stays at -800, so the label grows.
        EXPECT_EQ(Rect(follower), CRect(100, -500, 900, -800));
        switch (op)
        {
        case Op::Move: leader->SetPosition(1000, -1000, 1500, -1200); break;
        case Op::Hide: manager.ShowLabel(leader, false); break;
        case Op::Remove: manager.DeleteLabel(leader); break;
        }
        // The follower keeps the place it had while anchored. Letting go turns the relative edge
        // into a plain number, -500, and does not return it to the -600 from before the anchor.
        EXPECT_EQ(Rect(follower), CRect(100, -500, 900, -800));
        EXPECT_FALSE(follower->GetCoord(EdgeTop).IsRelative());
        EXPECT_FALSE(follower->GetCoord(EdgeLeft).IsRelative());
        // The modified flag is only required after hiding and deleting; a direct SetPosition is
        // exempt.
        EXPECT_TRUE(manager.IsModified() || op == Op::Move);
        // Taking out index 0 until the page is empty works because the remaining labels move down.
        // The next round must not find labels left over from this one.
        while (manager.GetLabelCount() > 0)
            manager.RemoveLabel(0);
    }
}

TEST_F(LabelPageFixture, OnlyTheEdgesThatChangeReleaseTheirFollowers)
{
    CBoxLabel* leader = Box(100, -100, 900, -500);
    CBoxLabel* follower = Box(100, -600, 900, -800);
    follower->SetTopRelative(leader, EdgeBottom);
    // The leader's top moves, its bottom stays: the follower keeps following the bottom.
    leader->SetTop(-50);
    EXPECT_EQ(follower->GetCoord(EdgeTop).GetRelativeLabel(), leader);
    leader->SetBottom(-550);
    // The leader's bottom went on to -550, but the follower was released first and keeps the old
    // -500.
    EXPECT_EQ(Rect(follower).top, -500);
    EXPECT_FALSE(follower->GetCoord(EdgeTop).IsRelative());

    // With a free bottom, moving the top moves the bottom too.
    CBoxLabel* free = Box(1000, -100, 1200, -300);
    free->FreeBottom();  // natural height 100: bottom at -200
    CBoxLabel* under = Box(1000, -300, 1200, -400);
    under->SetTopRelative(free, EdgeBottom);
    EXPECT_EQ(Rect(under).top, -200);
    free->SetTop(-600);
    // The free bottom lies 100 below the top, so it goes from -200 to -700. The label under it
    // must be released even though only SetTop was called.
    EXPECT_EQ(Rect(under).top, -200);
    EXPECT_FALSE(under->GetCoord(EdgeTop).IsRelative());
}

TEST_F(LabelPageFixture, AnchorsThatWouldMakeAnEdgeFollowItselfAreRefused)
{
    CBoxLabel* a = Box(100, -100, 300, -300);
    CBoxLabel* b = Box(100, -400, 300, -600);
    b->SetTopRelative(a, EdgeBottom);
    // b's top already follows a's bottom, so this anchor would close a circle of two edges with no
    // value to start from. The call is refused and the edge keeps its plain number.
    a->SetBottomRelative(b, EdgeTop);
    EXPECT_FALSE(a->GetCoord(EdgeBottom).IsRelative());
    a->SetTopRelative(a, EdgeTop);
    EXPECT_FALSE(a->GetCoord(EdgeTop).IsRelative());
    // Through a free edge: a's top follows its bottom, which would follow b's top, which
    // follows a's top.
    a->FreeTop();
    b->SetTopRelative(a, EdgeTop);
    a->SetBottomRelative(b, EdgeTop);
    EXPECT_FALSE(a->GetCoord(EdgeBottom).IsRelative());
    // The refused anchor leaves the bottom at -300, and the free top lies one natural height of
    // 100 above it, at -200.
    EXPECT_EQ(Rect(a), CRect(100, -200, 300, -300));
}

TEST_F(LabelPageFixture, FreeEdgesFollowTheOppositeEdgeInsideThePage)
{
    struct SCase
    {
        unsigned freeEdge;
        int      oppositeValue;
        int      expected;
    };
    // A free edge lies one natural size from its opposite and is held inside 0 to 2000 across and
    // 0 to -2000 down. A bottom of -500 puts the top at -400, but a bottom of -50 would give 50
    // and is held at 0. A right edge for left 1900 would be 2100 and stops at 2000.
    const SCase cases[] = {
        {EdgeTop, -500, -400},    {EdgeTop, -50, 0},          {EdgeLeft, 600, 400},  {EdgeLeft, 100, 0},
        {EdgeBottom, -100, -200}, {EdgeBottom, -1950, -2000}, {EdgeRight, 100, 300}, {EdgeRight, 1900, 2000},
    };
    for (const SCase& c : cases)
    {
        auto* label = new CBoxLabel(&manager);  // natural size 200 x 100
        manager.AddLabel(label, false);
        label->SetEdge(OppositeEdge(c.freeEdge), c.oppositeValue);
        CLabelManager::CMeasureDC dc(&manager);
        EXPECT_EQ(label->GetEdge(dc.get(), c.freeEdge), c.expected) << c.freeEdge << " " << c.oppositeValue;
        // An edge code that names none of the four edges reads as -1 and does not throw.
        EXPECT_EQ(label->GetEdge(dc.get(), 16), -1);
        manager.DeleteLabel(label);
    }
}

// --- Hit codes and cursors --------------------------------------------------------------------------------------

TEST_F(LabelPageFixture, HitCodesAndTheResizeDowngradeOfFreeEdges)
{
    CBoxLabel* label = Box(500, -500, 1500, -1500);  // pixels (100, 100) - (300, 300)
    struct SCase
    {
        CPoint at;
        int    fixed;       // all four edges set
        int    freeRight;   // the width follows the contents
        int    freeBottom;  // the height follows the contents
    };
    // A side can be dragged only if its own direction is fixed: with a free width, top and bottom
    // still resize but left and right count as inside. A corner needs both directions, so one free
    // edge is enough to turn it into inside. The right and bottom borders are exclusive: 299 still
    // hits, while 99 is already outside on the left.
    const SCase cases[] = {
        {{101, 101}, HitTopLeft, HitInside, HitInside},
        {{298, 101}, HitTopRight, HitInside, HitInside},
        {{298, 298}, HitBottomRight, HitInside, HitInside},
        {{101, 298}, HitBottomLeft, HitInside, HitInside},
        {{200, 100}, HitTop, HitTop, HitInside},
        {{200, 299}, HitBottom, HitBottom, HitInside},
        {{100, 200}, HitLeft, HitInside, HitLeft},
        {{299, 200}, HitRight, HitInside, HitRight},
        {{200, 200}, HitInside, HitInside, HitInside},
        {{99, 200}, HitNone, HitNone, HitNone},
    };
    // Hit codes are read through a real mouse move, since the manager works them out from the last
    // pointer position.
    auto codeAt = [&](CPoint p) {
        host.Mouse(Kind::MouseMove, p.x, p.y);
        return manager.GetHitCode();
    };
    for (const SCase& c : cases)
        EXPECT_EQ(codeAt(c.at), c.fixed) << c.at.x << "," << c.at.y;
    // Free edges are placed by the contents; the label keeps the same pixels here.
    label->size = CSize(1000, 1000);
    label->FreeRight();
    for (const SCase& c : cases)
        EXPECT_EQ(codeAt(c.at), c.freeRight) << c.at.x << "," << c.at.y;
    // The right edge is fixed again first, so that the last column tests a free height alone.
    label->SetRight(1500);
    label->FreeBottom();
    for (const SCase& c : cases)
        EXPECT_EQ(codeAt(c.at), c.freeBottom) << c.at.x << "," << c.at.y;
    codeAt({99, 200});
    EXPECT_EQ(manager.GetHoveredLabel(), nullptr);
}

TEST_F(LabelPageFixture, CursorsShowWhatAPressWouldDoToTheActiveLabel)
{
    // As the first label on the page this one is active, so its borders shape the cursor without a
    // click.
    Box(500, -500, 1500, -1500);
    CBoxLabel* other = Box(1600, -1600, 1900, -1900);
    struct SCase
    {
        CPoint at;
        int    cursor;
    };
    // Diagonally opposite corners share a cursor, as do opposite sides. The inside shows the plain
    // arrow until the button goes down.
    const SCase cases[] = {{{101, 101}, CursorSizeNWSE}, {{298, 298}, CursorSizeNWSE}, {{298, 101}, CursorSizeNESW},
                           {{101, 298}, CursorSizeNESW}, {{200, 100}, CursorSizeNS},   {{200, 299}, CursorSizeNS},
                           {{100, 200}, CursorSizeWE},   {{299, 200}, CursorSizeWE},   {{200, 200}, CursorArrow},
                           {{50, 50}, CursorArrow}};
    for (const SCase& c : cases)
    {
        host.Mouse(Kind::SetCursor, c.at.x, c.at.y);
        EXPECT_EQ(host.cursor, c.cursor) << c.at.x << "," << c.at.y;
    }
    host.Mouse(Kind::SetCursor, 350, 350);  // over a label that is not active
    EXPECT_EQ(host.cursor, CursorArrow);
    (void)other;
    host.Mouse(Kind::LButtonDown, 200, 200);
    EXPECT_EQ(host.cursor, CursorMove);
    host.Mouse(Kind::LButtonUp, 200, 200);
    EXPECT_EQ(host.cursor, CursorArrow);
    // A locked page shapes no cursor and starts no drag.
    manager.SetLocked(true);
    EXPECT_FALSE(host.Mouse(Kind::LButtonDown, 350, 350));
    EXPECT_FALSE(manager.IsDragging());
}

// --- Dragging ------------------------------------------------------------------------------------------------------

TEST_F(LabelPageFixture, DragStepsAndDropsMoveAndResize)
{
    struct SCase
    {
        const char* what;
        CPoint      from;
        CPoint      to;
        CRect       pixels;  // the label afterwards
    };
    // The label starts at pixels (100, 100) - (200, 150).
    const SCase cases[] = {
        {"move", {150, 125}, {170, 135}, {120, 110, 220, 160}},
        {"top-left", {101, 101}, {90, 95}, {90, 95, 200, 150}},
        {"top-right", {199, 101}, {210, 90}, {100, 90, 210, 150}},
        {"bottom-right", {199, 149}, {230, 180}, {100, 100, 230, 180}},
        {"bottom-left", {101, 149}, {80, 170}, {80, 100, 200, 170}},
        {"top", {150, 100}, {150, 80}, {100, 80, 200, 150}},
        {"bottom", {150, 149}, {150, 190}, {100, 100, 200, 190}},
        {"left", {100, 125}, {60, 125}, {60, 100, 200, 150}},
        {"right", {199, 125}, {240, 125}, {100, 100, 240, 150}},
        {"moved back inside", {150, 125}, {390, 125}, {300, 100, 400, 150}},
        {"cut at the window", {199, 125}, {450, 125}, {100, 100, 400, 150}},
        {"where it started", {150, 125}, {150, 125}, {100, 100, 200, 150}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        CBoxLabel* label = Box(500, -500, 1000, -750);
        manager.SetModified(false);
        host.Drag(c.from, c.to);
        EXPECT_FALSE(manager.IsDragging());
        EXPECT_FALSE(manager.IsDragRectShown());
        EXPECT_FALSE(host.captured);
        EXPECT_EQ(DeviceRect(label), c.pixels);
        // At 5 units per pixel nothing is lost in rounding: pixel (120, 110) becomes (600, -550).
        EXPECT_EQ(Rect(label), CRect(c.pixels.left * 5, -c.pixels.top * 5, c.pixels.right * 5, -c.pixels.bottom * 5));
        // Only the case that drops where it started may leave the page unmodified.
        EXPECT_EQ(manager.IsModified(), c.pixels != CRect(100, 100, 200, 150));
        manager.DeleteLabel(label);
    }
}

TEST_F(LabelPageFixture, APressWithoutMovementOrAMoveBackChangesNothing)
{
    CBoxLabel* label = Box(500, -500, 1000, -750);
    // The press starts the drag, but the drag rectangle appears only once the pointer has moved.
    host.Mouse(Kind::LButtonDown, 150, 125);
    EXPECT_TRUE(manager.IsDragging());
    EXPECT_FALSE(manager.IsDragRectShown());
    host.Mouse(Kind::MouseMove, 180, 140);
    EXPECT_TRUE(manager.IsDragRectShown());
    // The pointer has gone 30 to the right and 15 down, and the rectangle is the label shifted by
    // that much.
    EXPECT_EQ(manager.GetDragRect(), CRect(130, 115, 230, 165));
    EXPECT_EQ(DeviceRect(label), CRect(100, 100, 200, 150));  // the label waits for the drop
    host.Mouse(Kind::MouseMove, 150, 125);
    // The move and the return repaint the screen themselves. Clearing here leaves only what the
    // drop does, and a drop at the starting point must do nothing.
    host.invalidated.clear();
    host.Mouse(Kind::LButtonUp, 150, 125);
    EXPECT_EQ(Rect(label), CRect(500, -500, 1000, -750));
    EXPECT_FALSE(manager.IsModified());
    EXPECT_TRUE(host.invalidated.empty());
}

TEST_F(LabelPageFixture, GuidesMarkEdgesThatMeetAndAreDrawnBesideThem)
{
    Box(500, -500, 1000, -750);                      // pixels (100, 100) - (200, 150)
    CBoxLabel* other = Box(1250, -500, 1750, -1000);  // pixels (250, 100) - (350, 200)
    CBoxLabel* below = Box(0, -1500, 2000, -1600);    // pixels (0, 300) - (400, 320)
    host.Mouse(Kind::LButtonDown, 150, 125);
    // Moving by 50 puts the dragged label at (150, 100) - (250, 150), so its right edge meets the
    // other's left edge at 250. The guide runs from 100 to 150, the stretch both edges share, and
    // is drawn one pixel to each side of 250.
    host.Mouse(Kind::MouseMove, 200, 125);
    const auto& right = manager.GetGuide(CLabelManager::GuideRight);
    EXPECT_EQ(right.label, other);
    EXPECT_EQ(right.otherEdge, EdgeLeft);
    EXPECT_EQ(right.coord, 250);
    EXPECT_EQ(right.start, 100);
    EXPECT_EQ(right.end, 150);
    EXPECT_EQ(manager.GetGuide(CLabelManager::GuideTop).label, nullptr);  // touches only a corner
    EXPECT_EQ(manager.GetGuideRects(), (std::vector<CRect>{CRect(249, 100, 251, 150)}));

    // Its bottom on the top of the label below; their left edges meet only at a corner.
    host.Mouse(Kind::MouseMove, 50, 275);
    const auto& bottom = manager.GetGuide(CLabelManager::GuideBottom);
    EXPECT_EQ(bottom.label, below);
    EXPECT_EQ(bottom.otherEdge, EdgeTop);
    EXPECT_EQ(manager.GetGuide(CLabelManager::GuideLeft).label, nullptr);
    EXPECT_EQ(manager.GetDragRect(), CRect(0, 250, 100, 300));
    EXPECT_EQ(manager.GetGuideRects(), (std::vector<CRect>{CRect(0, 299, 100, 301)}));
    // On the other label's bottom from below: the band moves up beside that edge.
    host.Mouse(Kind::MouseMove, 300, 225);
    EXPECT_EQ(manager.GetDragRect(), CRect(250, 200, 350, 250));
    EXPECT_EQ(manager.GetGuide(CLabelManager::GuideTop).label, other);
    EXPECT_EQ(manager.GetGuide(CLabelManager::GuideTop).otherEdge, EdgeBottom);
    // The left edges are both at 250, but one ends at 200 where the other begins. They share no
    // length, so there is no guide.
    EXPECT_EQ(manager.GetGuide(CLabelManager::GuideLeft).otherEdge, 0u);
    EXPECT_EQ(manager.GetGuideRects(), (std::vector<CRect>{CRect(250, 199, 350, 201)}));
    EXPECT_GT(host.overlayRefreshes, 0);
    host.Mouse(Kind::LButtonUp, 50, 275);
    EXPECT_TRUE(manager.GetGuideRects().empty());
}

TEST_F(LabelPageFixture, ADropAnchorsTheFreeEdgeToTheFixedOne)
{
    // The other label's bottom is fixed, the dropped label's top is free: the other follows.
    CBoxLabel* other = Box(500, -500, 1000, -800);  // pixels (100, 100) - (200, 160)
    // Only left and bottom are set, so right and top are free and follow the contents. That makes
    // the top the free edge which the drop below needs.
    auto*      dropped = new CBoxLabel(&manager);    // 200 x 100: 40 x 20 pixels
    dropped->SetLeft(500);
    dropped->SetBottom(-1000);  // pixels (100, 180) - (140, 200)
    manager.AddLabel(dropped, false);
    // Moving up by 20 brings the free top from pixel 180 to 160, exactly onto the other label's
    // fixed bottom.
    host.Drag({120, 190}, {120, 170});
    EXPECT_EQ(DeviceRect(dropped), CRect(100, 160, 140, 180));
    EXPECT_EQ(other->GetCoord(EdgeBottom).GetRelativeLabel(), dropped);
    EXPECT_EQ(other->GetCoord(EdgeBottom).GetRelativeEdge(), EdgeTop);
    EXPECT_FALSE(dropped->IsEdgeAnchored(EdgeTop));
    // The dropped bottom is now -900 and its free top -800, the value the other bottom had before,
    // so the new anchor moves nothing.
    EXPECT_EQ(Rect(other).bottom, -800);

    // The fixed edge of the dropped label follows the other's free edge.
    CBoxLabel* head = Box(1500, -100, 1700, -200);  // pixels (300, 20) - (340, 40)
    head->FreeBottom();
    CBoxLabel* moved = Box(1500, -400, 1900, -600);  // pixels (300, 80) - (380, 120)
    // Here the roles are reversed: the dropped label's top is the fixed edge and goes from pixel
    // 80 to 40, onto the free bottom of head. Its bottom moves along, so the height of 200 stays.
    host.Drag({350, 100}, {350, 60});
    EXPECT_EQ(moved->GetCoord(EdgeTop).GetRelativeLabel(), head);
    EXPECT_EQ(moved->GetCoord(EdgeTop).GetRelativeEdge(), EdgeBottom);
    EXPECT_EQ(Rect(moved), CRect(1500, -200, 1900, -400));

    // Moving the dropped label lets its followers go where they are.
    host.Drag({120, 170}, {120, 190});
    EXPECT_FALSE(other->GetCoord(EdgeBottom).IsRelative());
    EXPECT_EQ(Rect(other).bottom, -800);
}

// --- Automatic size, hiding, windows list -------------------------------------------------------------------------

TEST_F(LabelPageFixture, AutomaticWidthAndHeightAskWhichEdgeStays)
{
    CBoxLabel* label = Box(500, -500, 1000, -750);  // natural size 200 x 100
    host.fixedChoice = 1;  // "Pravý": the right edge stays
    label->OnAutoWidth();
    EXPECT_EQ(host.asked, std::vector<bool>{true});
    EXPECT_EQ(host.presetChoice, 1);
    EXPECT_FALSE(label->IsEdgeAnchored(EdgeLeft));
    // The right edge stays at 1000, so the natural width of 200 puts the left edge at 800.
    EXPECT_EQ(Rect(label), CRect(800, -500, 1000, -750));
    EXPECT_TRUE(manager.IsModified());

    // The width stops following: the free edge is fixed where it is, without asking.
    label->OnAutoWidth();
    EXPECT_EQ(host.asked.size(), 1u);
    EXPECT_TRUE(label->IsEdgeAnchored(EdgeLeft));
    EXPECT_EQ(Rect(label), CRect(800, -500, 1000, -750));

    host.fixedChoice = 0;  // "Horní": the top stays
    label->OnAutoHeight();
    // The flag tells which question was asked: true for the width, false for the height.
    EXPECT_EQ(host.asked.back(), false);
    EXPECT_FALSE(label->IsEdgeAnchored(EdgeBottom));
    EXPECT_EQ(Rect(label), CRect(800, -500, 1000, -600));

    host.fixedOk = false;  // cancelled: nothing changes
    label->OnAutoHeight();
    label->OnAutoWidth();
    // The earlier second call had fixed the width again, so this call has to ask. The cancelled
    // answer must leave both side edges set.
    EXPECT_TRUE(label->IsEdgeAnchored(EdgeLeft) && label->IsEdgeAnchored(EdgeRight));
}

TEST_F(LabelPageFixture, TheWindowsListShowsNamedLabelsOfTheOwner)
{
    CBoxLabel* graph = Box(0, 0, 1000, -1000);
    graph->SetName(L"Graf");
    CBoxLabel* legend = Box(0, 0, 500, -500, 128, graph);
    legend->SetName(L"Legenda");
    Box(0, 0, 500, -500, 128, graph);  // unnamed
    CBoxLabel* note = Box(1000, 0, 1500, -500);
    note->SetName(L"Poznámka");
    // Without an owner the list takes every named label, owned ones included. With graph as owner
    // it takes only what graph owns, not graph itself, and the unnamed label appears in neither
    // list.
    EXPECT_EQ(manager.GetListedLabels(nullptr), (std::vector<CLabel*>{graph, legend, note}));
    EXPECT_EQ(manager.GetListedLabels(graph), (std::vector<CLabel*>{legend}));
    // Hiding the active label leaves no label active.
    manager.ShowLabel(graph, false);
    EXPECT_FALSE(graph->IsVisible());
    EXPECT_EQ(manager.GetActiveLabel(), nullptr);
    EXPECT_TRUE(host.invalidated.back().erase);
    manager.ShowLabel(graph, true);
    EXPECT_TRUE(graph->IsVisible());
}

TEST(LabelManagerHost, MovingALabelToANewPageKeepsItAlive)
{
    CFakeHost host;
    // The old page is made with new and not deleted here, because moving the label away takes it
    // down. After SetManager the test no longer touches oldPage, anchor or follower.
    auto*     oldPage = new CLabelManager(&host);
    auto*     moved = new CBoxLabel(oldPage);
    moved->SetPosition(100, -100, 500, -500);
    oldPage->AddLabel(moved, false);
    auto* anchor = new CBoxLabel(oldPage);
    anchor->SetPosition(600, -100, 900, -700);
    oldPage->AddLabel(anchor, false);
    moved->SetBottomRelative(anchor, EdgeBottom);
    auto* follower = new CBoxLabel(oldPage);
    follower->SetPosition(100, -800, 500, -900);
    oldPage->AddLabel(follower, false);
    follower->SetTopRelative(moved, EdgeBottom);

    CLabelManager newPage(&host);
    moved->SetManager(&newPage);  // the old page goes with its other labels
    newPage.AddLabel(moved, false);
    EXPECT_EQ(moved->GetManager(), &newPage);
    CLabelManager::CMeasureDC dc(&newPage);
    // The bottom was -500 at first and became -700 by following the anchor. That value must
    // survive as a plain number, since the anchor does not come along to the new page.
    EXPECT_EQ(moved->GetRect(dc.get()), CRect(100, -100, 500, -700));
    EXPECT_FALSE(moved->GetCoord(EdgeBottom).IsRelative());
}

// --- Drawing -----------------------------------------------------------------------------------------------------

namespace
{
// The results point at the device's own records, so read them before the device is cleared.
std::vector<const SDrawRecord*> FillsOf(const CRecordingDevice& aDevice, COLORREF aColour)
{
    std::vector<const SDrawRecord*> fills;
    for (const SDrawRecord* r : aDevice.Records(SDrawRecord::Kind::Fill))
        if (r->fill.colour == aColour)
            fills.push_back(r);
    return fills;
}
} // namespace

TEST_F(LabelPageFixture, AnEmptyPagePaintsWhite)
{
    CRecordingDevice screen(CFakeHost::Caps(400, 400));
    CDC              dc(screen);
    manager.Invalidate(true);
    manager.Draw(&dc);
    const auto white = FillsOf(screen, RGB(255, 255, 255));
    ASSERT_EQ(white.size(), 1u);
    EXPECT_EQ(white[0]->points.front().x, 0.0);
    EXPECT_EQ(white[0]->points.front().y, 0.0);
    // Drawing to the screen uses up both pending flags; the next repaint starts without them.
    EXPECT_FALSE(manager.IsErasePending());
    EXPECT_FALSE(manager.IsFullRedrawPending());
}

TEST_F(LabelPageFixture, LabelsAreClippedByTheLabelsAboveAndOnlyDirtyOnesRedraw)
{
    CBoxLabel* below = Box(0, 0, 1000, -1000);
    below->SetBkColor(RGB(1, 2, 3));
    CBoxLabel* above = Box(500, -500, 1500, -1500);
    above->SetBkColor(RGB(4, 5, 6));
    CRecordingDevice screen(CFakeHost::Caps(400, 400));
    CDC              dc(screen);
    manager.Invalidate(true);
    manager.Draw(&dc);
    const auto first = FillsOf(screen, RGB(1, 2, 3));
    ASSERT_EQ(first.size(), 1u);
    // The label above covers (100, 100) - (300, 300), which cuts the lower right quarter out of
    // (0, 0) - (200, 200). The remaining L shape is the only area the lower label may paint.
    CRgn expected(CRect(0, 0, 200, 200));
    CRgn cut(CRect(100, 100, 300, 300));
    expected.CombineRgn(&expected, &cut, RGN_DIFF);
    EXPECT_TRUE(first[0]->clipped);
    EXPECT_EQ(first[0]->clip, expected.GetRects());
    // The active label shows its four corner handles.
    EXPECT_EQ(FillsOf(screen, RGB(0, 120, 215)).size(), 4u);

    screen.Clear();
    // Only this label is marked, so the lower one is skipped even though the two overlap.
    above->Redraw(true);
    manager.Draw(&dc);
    EXPECT_TRUE(FillsOf(screen, RGB(1, 2, 3)).empty());
    EXPECT_EQ(FillsOf(screen, RGB(4, 5, 6)).size(), 1u);

    // Deactivating redraws the label without its handles.
    manager.Deactivate();
    screen.Clear();
    manager.Draw(&dc);
    EXPECT_EQ(FillsOf(screen, RGB(1, 2, 3)).size(), 1u);
    EXPECT_TRUE(FillsOf(screen, RGB(4, 5, 6)).empty());
    EXPECT_TRUE(FillsOf(screen, RGB(0, 120, 215)).empty());
    // A plain repaint without dirty labels draws every label, backgrounds only when erasing.
    screen.Clear();
    manager.Draw(&dc);
    EXPECT_TRUE(FillsOf(screen, RGB(1, 2, 3)).empty());
    // Each of the two labels draws its frame once, which shows that both were drawn although
    // neither filled its background.
    EXPECT_EQ(screen.Records(SDrawRecord::Kind::Stroke).size(), 2u);  // both frames
}

TEST_F(LabelPageFixture, PrintingMapsTheWindowsProportionsOntoThePage)
{
    host.client = CRect(0, 0, 400, 200);
    SDeviceCaps caps = CFakeHost::Caps(1000, 1400);
    caps.technology = DT_RASPRINTER;
    CRecordingDevice printer(caps);
    CDC              dc(printer);
    manager.PrepareDC(&dc);
    CPoint corners[2] = {{0, 0}, {2000, -2000}};
    dc.LPtoDP(corners, 2);
    // The margins are a tenth of the paper: 100 of 1000 and 140 of 1400. The remaining width of
    // 800 is used in full, and the window's proportion of 400 to 200 makes the height half of
    // that, 400, so the far corner is (900, 540).
    EXPECT_EQ(corners[0], CPoint(100, 140));
    EXPECT_EQ(corners[1], CPoint(900, 540));
    // Printing leaves the screen's pending state as it was.
    Box(0, 0, 1000, -1000);
    manager.Draw(&dc);
    EXPECT_FALSE(manager.IsFullRedrawPending());
    // The box is the first label on the page and therefore active, yet its corner handles belong
    // to the screen and must not be printed.
    EXPECT_TRUE(FillsOf(printer, RGB(0, 120, 215)).empty());
}
