// The plot controller's side of the annotations: the commands of value labels, profiles and
// text windows, their creation on a body, the drags that tie them to a body, their style
// dialogs, their turning with the picture and the Delete key.
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/pagefonts.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/profile.h"
#include "contour/plot/scale.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/valuelabel.h"
#include "platform/stringtable.h"

#include <cmath>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kNewTextWindowText = 10342;
constexpr unsigned      kValueLabelCursor = 10063;
constexpr unsigned      kProfileCursor = 10064;

// Checks the kind tag, not the C++ type: aKind must be the kind that belongs to T, since
// static_cast verifies nothing. Null passes through as null.
template <class T> T* As(CBaseObject* aObject, int aKind)
{
    return aObject && aObject->IsType(aKind) ? static_cast<T*>(aObject) : nullptr;
}

/// The measuring segments through the body's outline around window pixel (x, y), in world
/// and in model coordinates; false off the body's outline on any side. Both lines carry the
/// body's id.
bool SegmentAt(CBody& aBody, int aX, int aY, SProfileLine& aModel, SProfileLine& aWorld)
{
    auto* mesh = dynamic_cast<CBodyMesh*>(&aBody);
    if (!mesh)
        return false;
    OUTLINECROSSINGS c;
    mesh->FindOutlineCrossings(&c, aX, aY);
    // Written as a negated comparison so that NaN is rejected as well as infinite or huge values.
    for (const double side : {c.right, c.left, c.above, c.below})
        if (!(std::abs(side) < 1e300))
            return false;  // open on that side: no segment to measure
    // The order is body id, 0, centre x and y, then the right and left x and the upper and lower
    // y. The model line below must follow the same order.
    aWorld = {aBody.GetId(), 0, c.x, c.y, c.right, c.left, c.above, c.below};
    // Each end is converted as a full point, paired with the centre's other coordinate, because a
    // turned body mixes x and y. Only the coordinate along the measured direction is kept.
    const CDblPoint centre = aBody.ViewToModel({c.x, c.y});
    aModel = {aBody.GetId(),
              0,
              centre.x,
              centre.y,
              aBody.ViewToModel({c.right, c.y}).x,
              aBody.ViewToModel({c.left, c.y}).x,
              aBody.ViewToModel({c.x, c.above}).y,
              aBody.ViewToModel({c.x, c.below}).y};
    return true;
}

/// The value of the body at world point aWorld (as drawn); 0 for bodies without values.
double ValueAt(CBody& aBody, CDblPoint aWorld)
{
    auto* mesh = dynamic_cast<CBodyMesh*>(&aBody);
    return mesh ? mesh->GetValueAtPoint(aWorld) : 0.0;
}

/// aLabel stands on aBody at world point aWorld (as drawn): anchor, model point, value, body.
void TakeBodyPoint(CLabel& aLabel, CBody& aBody, CDblPoint aWorld)
{
    // The anchor is set first because the model point is computed from what GetAnchor then
    // returns. The value is looked up at aWorld itself, the point as drawn.
    aLabel.SetTurnedAnchor(aWorld);
    aLabel.SetModelPoint(aBody.ViewToModel(aLabel.GetAnchor()));
    aLabel.SetBodyId(aBody.GetId());
    aLabel.SetNumber(ValueAt(aBody, aWorld));
}
} // namespace

// Returns true for the commands handled here, even if a dialog was cancelled, and false for any
// other id. New value labels and profiles are not created here: their commands only set the tool
// state and the cursor.
bool CContourManager::OnLabelCommand(int aId)
{
    // Shows every object of aKinds when none of aDeciding is visible, else hides them all.
    const auto toggle = [this](int aDeciding, std::initializer_list<int> aKinds) {
        // Decided once, before any object changes. With one of three labels visible, the first
        // call hides all three and the next shows all three.
        const bool show = !AnyVisibleOfKind(aDeciding);
        for (const auto& o : m_objects)
            for (const int kind : aKinds)
                if (o->IsType(kind))
                    o->SetVisible(show);
        Invalidate(true);
    };
    switch (aId)
    {
    case kCmdNewTextWindow: NewTextWindow(); return true;
    case kCmdTextWindowStyle: EditTextWindowStyle(nullptr); return true;
    case kCmdShowTextWindows: toggle(kKindTextWindow, {kKindTextWindow}); return true;
    case kCmdNewValueLabel:
        SetToolState(6);
        SetResourceCursor(kValueLabelCursor);
        return true;
    case kCmdShowValueLabels: toggle(kKindLabel, {kKindLabel}); return true;
    case kCmdNewProfile:
        SetToolState(20);
        SetResourceCursor(kProfileCursor);
        return true;
    // Profiles alone decide, and their labels follow, so the two can't end up in opposite states
    // through this command.
    case kCmdShowProfiles: toggle(kKindProfile, {kKindProfile, kKindProfileLabel}); return true;
    case kCmdProfileStyle: EditProfileStyle(0); return true;
    default: return false;
    }
}

// The window joins the page before its dialog opens, because EditTextWindowStyle gathers the
// windows from m_objects and writes the results back by id. If the dialog is cancelled or
// unavailable, the window is removed again.
void CContourManager::NewTextWindow()
{
    auto        window = std::make_unique<CTextLabel>();
    const CRect client = m_win.GetRect();
    // The middle of the client area in pixels: (400, 300) for 800 by 600.
    window->SetPosition((client.right - client.left) / 2, (client.bottom - client.top) / 2);
    window->SetFlags(0);
    window->AddRow(LoadCatalogueText(kNewTextWindowText), 0, PageFont(10));
    // Taken before the move, which leaves the unique_ptr empty.
    CTextLabel* added = window.get();
    const int   id = AddPageObject(std::move(window));
    if (!EditTextWindowStyle(added))
        DeleteObjectById(id);
}

// The dialog edits copies, so cancelling leaves the page untouched. Returns false on cancel or
// when there are no dialogs, which NewTextWindow takes as the sign to drop its window.
bool CContourManager::EditTextWindowStyle(CTextLabel* aPreselected)
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    if (!dialogs)
        return false;
    STextWindowStyleValues values;
    values.preselectedId = aPreselected ? aPreselected->GetId() : 0;
    for (const auto& o : m_objects)
        if (o->IsType(kKindTextWindow))
            values.windows.push_back(std::make_unique<CTextLabel>(static_cast<CTextLabel&>(*o)));
    if (dialogs->RunTextWindowStyle(m_window, values) == IDCANCEL)
        return false;
    // Copies find their originals by id; an empty slot or an id no longer on the page is skipped.
    for (const auto& copy : values.windows)
        if (copy)
            if (auto* window = As<CTextLabel>(FindTextWindowById(copy->GetId()), kKindTextWindow))
                window->CopyFrom(*copy);
    Invalidate(true);
    return true;
}

// Profiles are collected through their labels, so a profile without a label isn't offered. Entry i
// of profiles belongs to entry i of labels. An aProfileId of 0 is passed by the menu command,
// which has no particular profile in mind.
bool CContourManager::EditProfileStyle(int aProfileId)
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    if (!dialogs)
        return false;
    SProfileStyleValues values;
    values.selectedId = aProfileId;
    for (const auto& o : m_objects)
        if (o->IsType(kKindProfileLabel))
        {
            const auto& label = static_cast<const CProfileLabel&>(*o);
            if (auto* profile = As<CProfile>(FindProfileById(label.GetProfileId()), kKindProfile))
            {
                values.profiles.push_back(std::make_unique<CProfile>(*profile));
                values.labels.push_back(std::make_unique<CProfileLabel>(label));
            }
        }
    if (dialogs->RunProfileStyle(m_window, values) == IDCANCEL)
        return false;
    for (const auto& copy : values.profiles)
        if (copy)
            if (auto* profile = As<CProfile>(FindProfileById(copy->GetId()), kKindProfile))
                profile->CopyFrom(*copy);
    for (const auto& copy : values.labels)
        if (copy)
            if (auto* label = As<CProfileLabel>(FindProfileLabelById(copy->GetId()), kKindProfileLabel))
                label->CopyFrom(*copy);
    Invalidate(true);
    return true;
}

// Returns null, with nothing added, off every body or on one of kind kKindGeometry. The page owns
// the label; the returned pointer is only a reference to it.
CLabel* CContourManager::PlaceValueLabelAt(int aX, int aY)
{
    CBody* body = BodyAtPixel(aX, aY);
    if (!body || body->IsType(kKindGeometry))
        return nullptr;
    auto label = std::make_unique<CLabel>();
    label->SetId(NewObjectId());
    // The pivot is the midpoint of two pairs of placement limits, converted to view coordinates;
    // limits of 0 and 10 give 5. CreateProfileAt uses the same pivot, so labels and profiles turn
    // together.
    const CDblPoint middle{(m_placement[0] + m_placement[1]) / 2, (m_placement[4] + m_placement[5]) / 2};
    label->SetRotationCentre(body->ModelToView(middle));
    label->SetRotationAngle(body->GetAngle());
    CLabel* added = label.get();
    AddValueLabel(std::move(label));
    const CDblPoint world = ScreenToWorld(m_win, aX, aY, true);
    // The pivot and angle are already set at this point, since the clicked position is a point on
    // the body as turned. The untuned anchor is then read back through GetAnchor for the model
    // point.
    added->SetTurnedAnchor(world);
    added->SetBodyId(body->GetId());
    added->Place(aX, aY, added->GetAnchor(), body->ViewToModel(added->GetAnchor()), ValueAt(*body, world),
                 GetScaleDecimals(), m_overlay);
    return added;
}

// Creates a profile and its label as a pair sharing the same lines, pivot and angle, and tied by
// the profile's id. Nothing is created off a body or where the outline is open on some side.
void CContourManager::CreateProfileAt(int aX, int aY)
{
    CBody*       body = BodyAtPixel(aX, aY);
    SProfileLine model, world;
    // model and world are filled only when SegmentAt succeeds, so they must not be read past a
    // failed test.
    if (!body || !SegmentAt(*body, aX, aY, model, world))
        return;
    const CDblPoint middle{(m_placement[0] + m_placement[1]) / 2, (m_placement[4] + m_placement[5]) / 2};
    const CDblPoint pivot = body->ModelToView(middle);
    const double    angle = body->GetAngle();

    auto profile = std::make_unique<CProfile>();
    profile->SetId(NewObjectId());
    profile->SetModelLine(model);
    profile->SetPlotLine(world);
    profile->SetRotationCentre(pivot);
    profile->SetRotationAngle(angle);
    // The new profile takes over the decimals of the first one on the page. It isn't in the list
    // yet, so it can't find itself, and this comes before its length text is read.
    if (auto* first = As<CProfile>(GetFirstProfile(), kKindProfile))
        profile->SetDecimals(first->GetDecimals());
    // Text and id are copied out now because profile is empty once it has been moved into
    // AddObject.
    const CString text = profile->GetLengthText();
    const int     profileId = profile->GetId();
    DeselectAll();
    AddObject(std::move(profile));

    auto label = std::make_unique<CProfileLabel>();
    label->SetId(NewObjectId());
    label->SetModelLine(model);
    label->SetPlotLine(world);
    label->SetPosition(aX, aY);
    label->SetProfileId(profileId);
    label->SetRotationCentre(pivot);
    label->SetRotationAngle(angle);
    CProfileLabel* added = label.get();
    AddObject(std::move(label));
    added->SetBaseText(text);
}

// Starts a drag that DragProfileEnd continues and FinishProfileDrag closes. m_dragProfile refers
// to the profile without owning it; m_profileDrag says whether the profile currently stands on a
// measurable body.
bool CContourManager::BeginProfileDrag(int aX, int aY)
{
    auto* profile = As<CProfile>(ProfileAt(aX, aY), kKindProfile);
    if (!profile)
        return false;
    profile->Select();
    profile->BeginMove(aX, aY, m_overlay);
    m_dragProfile = profile;
    m_profileDrag = true;
    return true;
}

// One step of the drag rather than its end: m_dragProfile stays set, so it can be called for every
// pointer move.
void CContourManager::DragProfileEnd(int aX, int aY)
{
    auto* profile = As<CProfile>(m_dragProfile, kKindProfile);
    if (!profile)
        return;
    profile->DragTo(aX, aY);
    // The body is looked up under the profile's centre, which need not be where the pointer holds
    // it.
    const CPoint centre = profile->GetCentreMousePoint(aX, aY);
    CBody*       body = BodyAtPixel(centre.x, centre.y);
    SProfileLine model, world;
    if (body && SegmentAt(*body, centre.x, centre.y, model, world))
    {
        profile->SetModelLine(model);
        profile->SetPlotLine(world);
        profile->ShowDragFeedback(m_overlay, true);
        m_profileDrag = true;
    }
    else
    {
        // The mark follows the pointer for as long as the profile is off every body.
        profile->ShowDragFeedback(m_overlay, false);
        m_profileDrag = false;
    }
    // Off a body, model and world hold no values, so the label must not take them over.
    if (!m_profileDrag)
        return;
    for (const auto& o : m_objects)
        if (o->IsType(kKindProfileLabel) && static_cast<CProfileLabel&>(*o).GetProfileId() == profile->GetId())
        {
            auto& label = static_cast<CProfileLabel&>(*o);
            label.SetModelLine(model);
            label.SetPlotLine(world);
            label.SetBaseText(profile->GetLengthText());
            showTip(aX, aY, label.GetText());
        }
}

// Dropped on a body, the profile is measured once more and moved to the end of the list. Dropped
// elsewhere, it is deleted together with its label.
void CContourManager::FinishProfileDrag(int aX, int aY)
{
    auto* profile = As<CProfile>(m_dragProfile, kKindProfile);
    // Cleared before any exit, so no path can leave it pointing at a profile deleted below.
    m_dragProfile = nullptr;
    if (!profile)
        return;
    // Read while the move is still in progress, before EndMove closes it.
    const CPoint centre = profile->GetCentreMousePoint(aX, aY);
    profile->EndMove();
    const int id = profile->GetId();
    CProfileLabel* label = nullptr;
    for (const auto& o : m_objects)
        if (o->IsType(kKindProfileLabel) && static_cast<CProfileLabel&>(*o).GetProfileId() == id)
            label = static_cast<CProfileLabel*>(o.get());
    if (!m_profileDrag)
    {
        if (label)
            DeleteObjectById(label->GetId());
        // Uses the id saved above; profile must not be touched after this call.
        DeleteObjectById(id);
        return;
    }
    m_profileDrag = false;
    SProfileLine model, world;
    // The body is the one the profile already holds from its last good step, not a new search
    // under the pointer. If the measurement fails, the previous lines stay.
    CBody*       body = FindBodyById(profile->GetBodyId());
    if (body && SegmentAt(*body, centre.x, centre.y, model, world))
    {
        profile->SetModelLine(model);
        profile->SetPlotLine(world);
        if (label)
        {
            label->SetModelLine(model);
            label->SetPlotLine(world);
            label->SetBaseText(profile->GetLengthText());
        }
    }
    // Objects are painted in list order, so the end of the list lies on top.
    MoveToEnd(id);
}

CBaseObject* CContourManager::ValueLabelAnchorAt(int aX, int aY) const
{
    // Searched from the back, so of overlapping anchors the one painted last, on top, is found.
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsType(kKindLabel) && static_cast<const CLabel&>(**it).HitAnchor(aX, aY))
            return it->get();
    return nullptr;
}

bool CContourManager::BeginValueLabelAnchorDrag(int aX, int aY)
{
    auto* label = As<CLabel>(ValueLabelAnchorAt(aX, aY), kKindLabel);
    if (!label)
        return false;
    label->BeginMoveAnchor(aX, aY, m_overlay);
    m_dragAnchorLabel = label;
    m_anchorDrag = true;
    return true;
}

// Over a body the label takes that body's id, model point and value. Off every body it keeps the
// last ones but still follows the pointer, and m_anchorDrag records which case applies.
void CContourManager::DragValueLabelAnchor(int aX, int aY)
{
    auto* label = As<CLabel>(m_dragAnchorLabel, kKindLabel);
    if (!label)
        return;
    const CPoint anchor = label->GetAnchorMousePoint(aX, aY);
    CBody*       body = BodyAtPixel(anchor.x, anchor.y);
    m_anchorDrag = body != nullptr;
    if (body)
        TakeBodyPoint(*label, *body, ScreenToWorld(m_win, anchor.x, anchor.y, true));
    label->MoveAnchorTo(aX, aY, m_overlay, false, m_anchorDrag);
    if (m_anchorDrag)
        showTip(aX, aY, label->GetText());
}

// Parallels FinishProfileDrag: m_anchorDrag, left by the last step, decides whether the label is
// kept or deleted.
void CContourManager::FinishValueLabelAnchor(int aX, int aY)
{
    auto* label = As<CLabel>(m_dragAnchorLabel, kKindLabel);
    m_dragAnchorLabel = nullptr;
    if (!label)
        return;
    const CPoint anchor = label->GetAnchorMousePoint(aX, aY);
    label->EndMoveAnchor();
    label->Select();
    if (!m_anchorDrag)
    {
        DeleteObjectById(label->GetId());
        // The label is gone after the deletion, so nothing below may run.
        return;
    }
    m_anchorDrag = false;
    // Takes the point once more at the final position, on the body the label already refers to.
    if (CBody* body = FindBodyById(label->GetBodyId()))
        TakeBodyPoint(*label, *body, ScreenToWorld(m_win, anchor.x, anchor.y, true));
    MoveValueLabelToEnd(label->GetId());
}

// Returns -1 when the page has no scale of the colour kind; PlaceValueLabelAt passes that on to
// the label.
int CContourManager::GetScaleDecimals() const
{
    auto* scale = As<CConScale>(GetScale(), kKindColourScale);
    return scale ? scale->GetDecimals() : -1;
}

// Reaches hidden value labels too, but requests no repaint, which is up to the caller.
void CContourManager::SetValueLabelDecimals(int aDecimals)
{
    for (const auto& o : m_objects)
        if (o->IsType(kKindLabel))
            static_cast<CLabel&>(*o).SetDecimals(aDecimals);
}

// Gives value labels, profiles and profile labels one common pivot and angle. Text windows are
// left alone, as they stand on no body. No repaint is requested here.
void CContourManager::TurnAnnotations(CDblPoint aCentre, double aDegrees)
{
    for (const auto& o : m_objects)
        if (auto* label = As<CLabel>(o.get(), kKindLabel))
        {
            label->SetRotationCentre(aCentre);
            label->SetRotationAngle(aDegrees);
        }
        else if (auto* profile = As<CProfile>(o.get(), kKindProfile))
        {
            profile->SetRotationCentre(aCentre);
            profile->SetRotationAngle(aDegrees);
        }
        else if (auto* profileLabel = As<CProfileLabel>(o.get(), kKindProfileLabel))
        {
            profileLabel->SetRotationCentre(aCentre);
            profileLabel->SetRotationAngle(aDegrees);
        }
}

void CContourManager::ResetAnnotationRotation()
{
    for (const auto& o : m_objects)
        if (auto* label = As<CLabel>(o.get(), kKindLabel))
            label->ResetRotation();
        else if (auto* profile = As<CProfile>(o.get(), kKindProfile))
            profile->ResetRotation();
        else if (auto* profileLabel = As<CProfileLabel>(o.get(), kKindProfileLabel))
            profileLabel->ResetRotation();
}

// Removes at most one selected object of each kind per call, and a profile always goes together
// with a label tied to it. Returns whether anything was deleted.
bool CContourManager::DeleteSelectedAnnotations()
{
    bool deleted = false;
    int  id = 0;
    for (const int kind : {kKindLabel, kKindTextWindow})
        if (SelectedObjectId(kind, &id))
        {
            DeleteObjectById(id);
            deleted = true;
        }
    if (SelectedObjectId(kKindProfileLabel, &id))
    {
        // The profile goes first, while the label still exists to tell its id.
        if (auto* label = As<CProfileLabel>(FindProfileLabelById(id), kKindProfileLabel))
            DeleteObjectById(label->GetProfileId());
        DeleteObjectById(id);
        deleted = true;
    }
    // Asked only now, so a profile already removed along with its label isn't handled twice.
    if (SelectedObjectId(kKindProfile, &id))
    {
        for (const auto& o : m_objects)
            if (o->IsType(kKindProfileLabel) && static_cast<CProfileLabel&>(*o).GetProfileId() == id)
            {
                DeleteObjectById(o->GetId());
                // The deletion changes m_objects, so the loop must stop here: its iterators may no
                // longer be valid.
                break;
            }
        DeleteObjectById(id);
        deleted = true;
    }
    if (deleted)
        Invalidate(true);
    return deleted;
}

} // namespace ContourSpace
