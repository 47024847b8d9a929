// The plot controller's mouse and keyboard: a tool state says which mouse tool is armed or
// running, and each mouse event is dispatched on it (and on the plot being flat or 3D) to one
// tool operation. Commands arm the tools; Esc, a right click and a double click disarm them.
// What a tool shows while it runs (rubber band, drag outlines, the copy tool's node mark) goes
// into the plot's overlay, which every paint draws last.
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/bodymoving.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/pagedraw.h"
#include "contour/model/mesh.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/datatip.h"
#include "contour/plot/plotmenurules.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/scale.h"
#include "contour/plot/snapingmanager.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ContourSpace
{

namespace
{
// System cursors by their resource numbers.
constexpr unsigned kArrow = 32512;
constexpr unsigned kCross = 32515;
constexpr unsigned kSizeAll = 32646;
// The viewer's own cursors.
constexpr unsigned kNewCentreCursor = 10050;
constexpr unsigned kZoomOutCursor = 10051;
constexpr unsigned kZoomInCursor = 10052;
constexpr unsigned kZoomWindowCursor = 10053;
constexpr unsigned kCanDragCursor = 10054;
constexpr unsigned kDraggingCursor = 10055;
constexpr unsigned kFreeRotationCursor = 10056;
constexpr unsigned kOverBodyCursor = 10059;
constexpr unsigned kNothingToMoveCursor = 10060;
constexpr unsigned kNothingToMoveVCursor = 10061;
constexpr unsigned kNothingToMoveHCursor = 10062;
constexpr unsigned kNewValueLabelCursor = 10063;

constexpr unsigned kKeyEscape = 27;
constexpr unsigned kKeyDelete = 46;

// Commands that arm a tool.
constexpr int kCmdZoomWindow = 39007;
constexpr int kCmdZoomOut = 39015;
constexpr int kCmdZoomIn = 39016;
constexpr int kCmdNewCentre = 39017;
constexpr int kCmdCopyBody = 39023;
constexpr int kCmdMoveFree = 39034;
constexpr int kCmdMoveHorizontal = 39035;
constexpr int kCmdMoveVertical = 39036;
constexpr int kCmdRotateFree = 39037;

/// The rubber band keeps this many pixels inside the drawing area.
constexpr int kBandInset = 2;
/// Half size of the copy tool's node mark.
constexpr int kNodeMarkHalf = 4;

/// Tools that stay armed until Esc or a right click.
bool IsArmedTool(int aState)
{
    switch (aState)
    {
    case 0: case 3: case 4: case 6: case 16: case 18: case 19: case 20: case 34: case 35: case 36: return true;
    default: return false;
    }
}

/// States of a drag with the button held: the dragged object must outlive the release.
bool IsDragState(int aState)
{
    switch (aState)
    {
    case 1: case 7: case 8: case 10: case 11: case 17: case 21: case 22: case 23: case 37: return true;
    default: return false;
    }
}

/// Tools that a right click disarms (Esc leaves the new centre armed).
bool RightClickDisarms(int aState)
{
    // The limit of 34 leaves out the three move tools, 34 to 36, which a right click does not end.
    // State 2 is added by hand, as it is not an armed tool in the sense above.
    return aState == 2 || (IsArmedTool(aState) && aState < 34);
}

// Title and scale count as hit only while visible, so a hidden one never catches a click or
// changes the cursor.
CTitle* VisibleTitleAt(const CContourManager& aPlot, int aX, int aY)
{
    CTitle* title = aPlot.GetTitle();
    return title && title->IsVisible() && title->HitTest(aX, aY) ? title : nullptr;
}

CScale* VisibleScaleAt(const CContourManager& aPlot, int aX, int aY)
{
    CScale* scale = aPlot.GetScale();
    return scale && scale->IsVisible() && scale->HitTest(aX, aY) ? scale : nullptr;
}

void ReleaseCapture(IPlotWindow* aWindow)
{
    if (aWindow && aWindow->HasCapture())
        aWindow->ReleaseMouse();
}

/// The window pixel where node aNode of aBody is drawn, the picture's turn included.
CPoint NodePixel(const CBody& aBody, int aNode)
{
    // The node is turned about the body's rotation centre before it is mapped to the screen. With
    // the centre at (0, 0) and an angle of 90 degrees, the point (1, 0) becomes (0, 1).
    const CDblPoint p = aBody.GetWorldNodeList()->GetPoint(aNode);
    const CDblPoint c = aBody.GetRotationCentre();
    const double    a = aBody.GetAngle() * 3.141592653589793 / 180.0;
    const CDblPoint turned{c.x + (p.x - c.x) * std::cos(a) - (p.y - c.y) * std::sin(a),
                           c.y + (p.x - c.x) * std::sin(a) + (p.y - c.y) * std::cos(a)};
    return WorldToScreen(aBody.GetViewport(), turned);
}
} // namespace

void CContourManager::showTip(int aX, int aY, const CString& aText)
{
    if (!m_dataTip)
        return;
    // The tip is hidden before it is shown again, so one still standing at another place or with
    // another text does not linger.
    m_dataTip->Hide();
    m_dataTip->Show(aX, aY, aText);
}

// --- arming and disarming ---------------------------------------------------------------------

bool CContourManager::OnToolCommand(int aId)
{
    // Arming only sets the state and the cursor. The mouse is captured later, when a press starts
    // the operation; the copy tool is the exception and so has its own method.
    const auto arm = [this](int aState, unsigned aCursor) {
        m_toolState = aState;
        SetResourceCursor(aCursor);
    };
    switch (aId)
    {
    case kCmdZoomWindow: arm(0, kZoomWindowCursor); return true;
    case kCmdZoomIn: arm(3, kZoomInCursor); return true;
    case kCmdZoomOut: arm(4, kZoomOutCursor); return true;
    case kCmdNewCentre: arm(2, kNewCentreCursor); return true;
    case kCmdRotateFree: arm(16, kFreeRotationCursor); return true;
    case kCmdMoveFree: arm(34, kSizeAll); return true;
    case kCmdMoveHorizontal: arm(35, kSizeAll); return true;
    case kCmdMoveVertical: arm(36, kSizeAll); return true;
    case kCmdCopyBody: StartBodyCopyTool(); return true;
    default: return false;
    }
}

void CContourManager::StartBodyCopyTool()
{
    // The copy tool captures the mouse at once, without a button held, so that its node mark can
    // follow the pointer. The capture is given back by the press that ends the tool, or by a
    // double click.
    m_toolState = 9;
    SetResourceCursor(kCross);
    if (m_window)
        m_window->CaptureMouse();
}

void CContourManager::ToggleElementProbe()
{
    m_elementProbe = !m_elementProbe;
    // The flag and state 5 are changed together. Whatever ends the probe another way has to reset
    // the flag too, as the double click does, or the next toggle would switch off a probe that is
    // no longer running.
    m_toolState = m_elementProbe ? 5 : -1;
    SetResourceCursor(m_elementProbe ? kCross : kArrow);
}

void CContourManager::EnableInteraction(bool aOn)
{
    m_interaction = aOn;
    m_toolState = -1;
    SetResourceCursor(kArrow);
}

namespace
{
/// Ends the armed tool: a rubber band under way goes with its capture, so that neither
/// outlives the tool.
void Disarm(CContourManager& aPlot, std::unique_ptr<CSelRect>& aBand, int& aState)
{
    // Toggling the rectangle a second time with the same corners removes it from the overlay. This
    // must happen before the band is reset, since the band holds those corners.
    if (aBand)
    {
        aPlot.GetOverlay().ToggleRectangle(aBand->GetRect().TopLeft(), aBand->GetRect().BottomRight());
        aBand.reset();
        aPlot.Invalidate(true);
    }
    if (IPlotWindow* window = aPlot.GetWindow(); window && window->HasCapture())
        window->ReleaseMouse();
    aState = -1;
    aPlot.SetResourceCursor(kArrow);
}
} // namespace

void CContourManager::EndDrags()
{
    // Each object that a drag holds takes its figures out of the overlay as it ends.
    for (CBaseObject** dragged : {&m_dragLabel, &m_dragTextWindow, &m_dragProfile, &m_dragProfileLabel, &m_newLabel})
        if (CBaseObject* object = std::exchange(*dragged, nullptr))
            object->EndMove();
    if (CBaseObject* label = std::exchange(m_dragAnchorLabel, nullptr); label && label->IsType(kKindLabel))
        static_cast<CLabel*>(label)->EndMoveAnchor();
    m_profileDrag = m_anchorDrag = false;
    // This is worked out before the band is dropped below, because an active band counts as a drag
    // although state 0 is not a drag state.
    const bool dragging = IsDragState(m_toolState) || m_selRect;
    if (m_toolState == 1)
        if (CScale* scale = GetScale())
        {
            // The scale is not kept in a drag member; state 1 alone says that it is being dragged.
            // The layout is redone once its move has ended.
            scale->EndMove();
            LayoutScale();
        }
    // What is left there (the bodies' outlines that follow the mouse, the copy tool's mark,
    // hover and snapping marks) belongs to bodies that are about to go.
    m_selRect.reset();
    m_copyBody = nullptr;
    m_copyNode = -1;
    clearHover();
    // Clearing the overlay as a whole replaces toggling single figures. The band, copy and hover
    // members are reset with it, since a later toggle of a figure no longer there would draw it
    // anew.
    m_overlay.Clear();
    // Without a drag the tool state, cursor and capture stay as they are, so an armed tool
    // survives. That includes the copy tool in state 9, which still needs its capture.
    if (!dragging)
        return;
    ReleaseCapture(m_window);
    switch (m_toolState)
    {
    // A drag that belongs to a tool falls back to that tool: placing a label (7) returns to 6, and
    // rotating (17) or moving bodies (37) to the state remembered at the press. The other drags
    // end idle.
    case 7: m_toolState = 6; break;
    case 17:
    case 37: m_toolState = m_prevToolState; break;
    case 0: break;  // the zoom window stays armed
    default: m_toolState = -1; break;
    }
    if (m_toolState == -1)
        SetResourceCursor(kArrow);
    Invalidate(true);
}

void CContourManager::OnKeyDown(unsigned aKey, int /*aRepeat*/, unsigned /*aFlags*/)
{
    if (!m_interaction)
        return;
    // Esc acts only on armed tools. During a drag neither key does anything, because the drag
    // states are not armed tools and deleting is ruled out.
    if (aKey == kKeyEscape && IsArmedTool(m_toolState))
        Disarm(*this, m_selRect, m_toolState);
    else if (aKey == kKeyDelete && !IsDragState(m_toolState))
        DeleteSelectedAnnotations();  // never the object a drag still holds
}

void CContourManager::OnRButtonDown(unsigned /*aFlags*/, int aX, int aY)
{
    if (!m_interaction)
        return;
    if (m_window)
        m_window->SetFocus();
    if (m_player.IsVideo())
        return;  // the window shows frames, not the plot
    // After disarming, the state is -1 and the menu opens in the same click. The menu also opens
    // over the element probe, state 5, which stays on.
    if (RightClickDisarms(m_toolState))
        Disarm(*this, m_selRect, m_toolState);
    else if (m_toolState != -1 && m_toolState != 5)
        return;  // a drag or a tool that ends by itself
    OpenContextMenu(aX, aY);
}

void CContourManager::OpenContextMenu(int aX, int aY)
{
    if (!m_window)
        return;
    CPlotMenu menu = PlotContextMenu(PlotMenuStateOf(*this, m_window->IsDocumentView()));
    OnPrepareContextMenu(menu);
    m_window->TrackContextMenu(menu, aX, aY);
}

// --- the three mouse events -------------------------------------------------------------------

void CContourManager::OnLButtonDown(unsigned aFlags, int aX, int aY)
{
    // The press is reported in model coordinates before the interaction flag is tested, so the
    // hook hears of it even when the tools are switched off. Mouse moves are reported only with
    // interaction on.
    const CDblPoint model = WorldToBody(ScreenToWorld(m_win, aX, aY, true));
    OnLButtonDownWorld(model.x, model.y);
    if (!m_interaction)
        return;
    // While snapping is on, it takes the whole press when no tool is armed, so no object can be
    // selected or dragged. An armed tool still gets its press.
    if (m_toolState == -1 && m_snapingOn && m_snaping)
    {
        m_snaping->SnapClick(aX, aY);
        return;
    }
    // A 3D plot handles only selecting, zooming and the new centre. Presses for the other tools
    // are ignored there.
    if (Is3D())
    {
        switch (m_toolState)
        {
        case -1: Select3DDown(aFlags, aX, aY); break;
        case 0: ZoomWindowDown(aFlags, aX, aY); break;
        case 2: NewCentre3DDown(aFlags, aX, aY); break;
        case 3: ZoomIn3DDown(aFlags, aX, aY); break;
        case 4: ZoomOut3DDown(aFlags, aX, aY); break;
        default: break;
        }
        return;
    }
    if (m_window)
        m_window->SetFocus();
    switch (m_toolState)
    {
    case -1: SelectOrDragDown(aFlags, aX, aY); break;
    case 0: ZoomWindowDown(aFlags, aX, aY); break;
    case 2: NewCentreDown(aFlags, aX, aY); break;
    case 3: ZoomInDown(aFlags, aX, aY); break;
    case 4: ZoomOutDown(aFlags, aX, aY); break;
    case 5: ProbeElementDown(aFlags, aX, aY); break;
    case 6: NewValueLabelDown(aFlags, aX, aY); break;
    case 9: CopyBodyDown(aFlags, aX, aY); break;
    case 16: RotateFreeDown(aFlags, aX, aY); break;
    case 20: NewProfileDown(aFlags, aX, aY); break;
    case 34: MoveBodiesDown(aFlags, aX, aY, CBodyMoving::Free); break;
    case 35: MoveBodiesDown(aFlags, aX, aY, CBodyMoving::Horizontal); break;
    case 36: MoveBodiesDown(aFlags, aX, aY, CBodyMoving::Vertical); break;
    default: break;
    }
}

void CContourManager::OnMouseMove(unsigned aFlags, int aX, int aY)
{
    if (!m_interaction)
        return;
    const CDblPoint model = WorldToBody(ScreenToWorld(m_win, aX, aY, true));
    OnMouseMoveWorld(aFlags, model.x, model.y);
    // Unlike a press, a move is not used up by snapping: hover handling below still runs.
    if (m_toolState == -1 && m_snapingOn && m_snaping)
        m_snaping->SnapMove(aX, aY);
    if (Is3D())
    {
        switch (m_toolState)
        {
        // Hovering changes only the cursor and the rotation asks for its own repaint, so both
        // return here and skip the common repaint after the switch.
        case -1: Hover3DMove(aFlags, aX, aY); return;
        case 0: ZoomWindow3DMove(aFlags, aX, aY); break;
        case 1: DragScale3DMove(aFlags, aX, aY); break;
        case 10: DragTextWindowMove(aFlags, aX, aY); break;
        case 11: Rotate3DMove(aFlags, aX, aY); return;
        default: return;
        }
        // What the drag shows lives in the overlay: it appears with the next paint.
        Invalidate(true);
        return;
    }
    switch (m_toolState)
    {
    case -1: HoverMove(aFlags, aX, aY); break;
    case 0: ZoomWindowMove(aFlags, aX, aY); break;
    case 1: DragScaleMove(aFlags, aX, aY); break;
    case 7: PlaceValueLabelMove(aFlags, aX, aY); break;
    case 8: DragValueLabelMove(aFlags, aX, aY); break;
    case 9: CopyBodyMove(aFlags, aX, aY); break;
    case 10: DragTextWindowMove(aFlags, aX, aY); break;
    case 16: RotateFreeHover(aFlags, aX, aY); break;
    case 17: RotateFreeMove(aFlags, aX, aY); break;
    case 21: DragProfileMove(aFlags, aX, aY); break;
    case 22: DragProfileLabelMove(aFlags, aX, aY); break;
    case 23: DragValueLabelAnchorMove(aFlags, aX, aY); break;
    case 34: MoveBodiesHover(aFlags, aX, aY); break;
    // Horizontal and vertical moving share one hover handler, which reads the tool state to choose
    // the cursor.
    case 35:
    case 36: MoveBodiesHoverHV(aFlags, aX, aY); break;
    case 37: MoveBodiesMove(aFlags, aX, aY); break;
    default: break;
    }
    if (m_valueTipMode)
    {
        // The node under the mouse; a macro body answers with the node at its macro point.
        const int position = FindBodyAtPixel(aX, aY, kHitAllKinds);
        // A position of -1 means no body. The null pointer then fails both tests below, node stays
        // -1 and no tip is asked for.
        CBody*    body = position == -1 ? nullptr : static_cast<CBody*>(GetObjectAt(position));
        int       node = -1;
        if (auto* mesh = dynamic_cast<CBodyMesh*>(body))
            node = mesh->FindNodeAt(ScreenToWorld(m_win, aX, aY, true));
        else if (int point = -1; body && body->IsType(kKindMacro) &&
                                 static_cast<CBodyMacro*>(body)->HitMacroPointAt(aX, aY, &point))
            node = static_cast<CBodyMacro*>(body)->GetMacroPointNode(point);
        CString text;
        // A node of 0 or more implies that body is set, which makes the access safe from null. The
        // hook fills in the text, and an empty text means no tip.
        if (node >= 0)
            OnNodeTip(*body->GetWorldNodeList()->GetAt(node), text);
        if (!text.IsEmpty())
            showTip(aX, aY, text);
    }
    // A flat plot repaints on every move.
    Invalidate(true);
}

void CContourManager::OnLButtonUp(unsigned aFlags, int aX, int aY)
{
    // As with the press, the hook is told of the release before the interaction flag is tested.
    const CDblPoint model = WorldToBody(ScreenToWorld(m_win, aX, aY, true));
    OnLButtonUpWorld(model.x, model.y);
    if (!m_interaction)
        return;
    if (Is3D())
    {
        switch (m_toolState)
        {
        case 0: ZoomWindow3DUp(aFlags, aX, aY); break;
        case 1: DragScaleUp(aFlags, aX, aY); break;
        case 10: DragTextWindowUp(aFlags, aX, aY); break;
        case 11: Rotate3DUp(aFlags, aX, aY); break;
        default: break;
        }
        return;
    }
    switch (m_toolState)
    {
    // Releases are dispatched on the state that the press left behind. A tool that did its work on
    // the press, such as zooming in, has no entry here.
    case 0: ZoomWindowUp(aFlags, aX, aY); break;
    case 1: DragScaleUp(aFlags, aX, aY); break;
    case 7: PlaceValueLabelUp(aFlags, aX, aY); break;
    case 8: DragValueLabelUp(aFlags, aX, aY); break;
    case 10: DragTextWindowUp(aFlags, aX, aY); break;
    case 17: RotateFreeUp(aFlags, aX, aY); break;
    case 18: RotateLeftUp(aFlags, aX, aY); break;
    case 19: RotateRightUp(aFlags, aX, aY); break;
    case 21: DragProfileUp(aFlags, aX, aY); break;
    case 22: DragProfileLabelUp(aFlags, aX, aY); break;
    case 23: DragValueLabelAnchorUp(aFlags, aX, aY); break;
    case 37: MoveBodiesUp(aFlags, aX, aY); break;
    default: break;
    }
}

void CContourManager::OnLButtonDblClk(unsigned /*aFlags*/, int aX, int aY)
{
    if (!m_interaction)
        return;
    const bool bodies = HasBodies();
    if (Is3D())
    {
        // In 3D a double click does nothing while a tool is active; it neither disarms the tool
        // nor opens a style dialog.
        if (m_toolState != -1)
            return;
        if (CBaseObject* window = bodies ? TextWindowAt(aX, aY) : nullptr)
            EditTextWindowStyle(static_cast<CTextLabel*>(window));
        else if (VisibleTitleAt(*this, aX, aY))
            EditTitleStyle();
        else if (bodies && VisibleScaleAt(*this, aX, aY))
            EditScaleStyle();
        return;
    }
    if (m_window)
        m_window->SetFocus();
    if (m_toolState == 5)
    {
        // The probe ends and the double click goes on to the object under the mouse.
        m_elementProbe = false;
        Disarm(*this, m_selRect, m_toolState);
    }
    else if (m_toolState != -1)
    {
        // In a flat plot the double click that ends a tool is used up by it, so no style is edited
        // by the same click.
        Disarm(*this, m_selRect, m_toolState);
        return;
    }
    // The tests run in order of priority, as for a single press: text window, title, then what
    // needs a body. With no bodies only the title can be edited.
    if (CBaseObject* window = bodies ? TextWindowAt(aX, aY) : nullptr)
        EditTextWindowStyle(static_cast<CTextLabel*>(window));
    else if (VisibleTitleAt(*this, aX, aY))
        EditTitleStyle();
    else if (!bodies)
        return;
    else if (CBaseObject* label = ValueLabelAt(aX, aY))
        EditValueLabelStyle(static_cast<CLabel*>(label));
    else if (CBaseObject* profile = ProfileAt(aX, aY))
        EditProfileStyle(profile->GetId());
    else if (CBaseObject* profileLabel = ProfileLabelAt(aX, aY))
        EditProfileStyle(profileLabel->GetId());
    else if (VisibleScaleAt(*this, aX, aY))
        EditScaleStyle();
    else if (CBody* body = BodyAtPixel(aX, aY))
        EditBodyStyle(body);
}

void CContourManager::EditTitleStyle() { OnTitleStyle(); }
void CContourManager::EditScaleStyle() { OnScaleStyle(); }
void CContourManager::EditValueLabelStyle(CLabel* aLabel) { OnValueLabelStyle(aLabel); }
void CContourManager::EditBodyStyle(CBody* aBody) { OnPictureStyle(aBody); }

// --- selecting and dragging page objects ---------------------------------------------------------

namespace
{
/// A drag of aObject starts: the mouse is captured and the object follows it from (x, y).
void BeginDrag(CContourManager& aPlot, CBaseObject& aObject, int aX, int aY)
{
    // Capture keeps moves and the release coming when the pointer leaves the window; without it a
    // drag could miss its end.
    if (IPlotWindow* window = aPlot.GetWindow())
        window->CaptureMouse();
    aObject.BeginMove(aX, aY, aPlot.GetOverlay());
    aPlot.SetResourceCursor(kDraggingCursor);
}

/// The drag of aObject ends: it stays selected alone.
void EndDrag(CContourManager& aPlot, CBaseObject& aObject)
{
    if (IPlotWindow* window = aPlot.GetWindow(); window && window->HasCapture())
        window->ReleaseMouse();
    // Everything is deselected before the object is selected, so the order matters: the other way
    // round the object would lose its own selection.
    aPlot.DeselectAll();
    aObject.EndMove();
    aObject.Select();
    aPlot.SetResourceCursor(kCanDragCursor);
}

/// The drag of the object aDragged points to ends, and aRaise puts it on top of its group.
void FinishDrag(CContourManager& aPlot, CBaseObject*& aDragged, void (CContourManager::*aRaise)(int))
{
    // The member is cleared first, so the plot holds no dragged object while the move ends and the
    // order changes. If it was already empty, only the capture is given back.
    CBaseObject* object = std::exchange(aDragged, nullptr);
    if (!object)
        return ReleaseCapture(aPlot.GetWindow());
    EndDrag(aPlot, *object);
    (aPlot.*aRaise)(object->GetId());
    aPlot.Invalidate(true);
}
} // namespace

void CContourManager::SelectOrDragDown(unsigned /*aFlags*/, int aX, int aY)
{
    // The order of the tests decides which of several overlapping objects gets the press: text
    // windows come first and bodies last. Each branch that starts a drag also sets the state that
    // the move and release handlers are dispatched on.
    if (CBaseObject* window = TextWindowAt(aX, aY))
    {
        m_dragTextWindow = window;
        BeginDrag(*this, *window, aX, aY);
        m_toolState = 10;
        return;
    }
    if (VisibleTitleAt(*this, aX, aY))
    {
        if (SelectTitleOnly())
            Invalidate(true);
        return;
    }
    // Text windows and the title can exist without bodies and are tested before this point.
    // Everything after it needs a body.
    if (!HasBodies())
    {
        DeselectAll();
        Invalidate(true);
        return;
    }
    if (CBaseObject* label = ValueLabelAt(aX, aY))
    {
        m_dragLabel = label;
        BeginDrag(*this, *label, aX, aY);
        m_toolState = 8;
        return;
    }
    if (ValueLabelAnchorAt(aX, aY))
    {
        if (m_window)
            m_window->CaptureMouse();
        BeginValueLabelAnchorDrag(aX, aY);
        SetResourceCursor(kDraggingCursor);
        m_toolState = 23;
        return;
    }
    if (CBaseObject* profileLabel = ProfileLabelAt(aX, aY))
    {
        m_dragProfileLabel = profileLabel;
        BeginDrag(*this, *profileLabel, aX, aY);
        m_toolState = 22;
        return;
    }
    if (ProfileAt(aX, aY))
    {
        if (m_window)
            m_window->CaptureMouse();
        BeginProfileDrag(aX, aY);
        SetResourceCursor(kDraggingCursor);
        m_toolState = 21;
        return;
    }
    if (CScale* scale = VisibleScaleAt(*this, aX, aY))
    {
        // The scale is selected at the press, because its release handler, unlike EndDrag, does
        // not select anything.
        SelectScaleOnly();
        BeginDrag(*this, *scale, aX, aY);
        m_toolState = 1;
        return;
    }
    if (CBody* body = BodyAtPixel(aX, aY))
    {
        // A press on a body brings it to the front and then goes on to clear the selection. No
        // drag begins, so the state stays -1.
        MoveBodyToFront(body->GetId());
        Invalidate(true);
    }
    if (AnySelected())
    {
        DeselectAll();
        Invalidate(true);
    }
}

void CContourManager::Select3DDown(unsigned /*aFlags*/, int aX, int aY)
{
    if (CBaseObject* window = TextWindowAt(aX, aY))
    {
        m_dragTextWindow = window;
        BeginDrag(*this, *window, aX, aY);
        m_toolState = 10;
        return;
    }
    if (VisibleTitleAt(*this, aX, aY))
    {
        if (SelectTitleOnly())
            Invalidate(true);
        return;
    }
    if (!HasBodies())
    {
        DeselectAll();
        Invalidate(true);
        return;
    }
    if (CScale* scale = VisibleScaleAt(*this, aX, aY))
    {
        SelectScaleOnly();
        BeginDrag(*this, *scale, aX, aY);
        m_toolState = 1;
        return;
    }
    if (AnySelected())
    {
        DeselectAll();
        Invalidate(true);
    }
    // A press on empty space or on a body starts a rotation. The angles and the pixel at the start
    // are kept, since every move is measured from them and not from the previous move.
    m_rotateStartAzimuth = m_azimuth;
    m_rotateStartElevation = m_elevation;
    m_rotateStartX = aX;
    m_rotateStartY = aY;
    m_toolState = 11;
    if (m_window)
        m_window->CaptureMouse();
}

void CContourManager::HoverMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (!IsBound())
        return;
    const bool bodies = HasBodies();
    const bool title = VisibleTitleAt(*this, aX, aY) != nullptr;
    // The title hides the objects under it from the hover test, so over the title neither the drag
    // cursor for these objects nor a body's name appears.
    if (!title && bodies &&
        (ValueLabelAt(aX, aY) || ValueLabelAnchorAt(aX, aY) || ProfileLabelAt(aX, aY) || ProfileAt(aX, aY) ||
         VisibleScaleAt(*this, aX, aY)))
    {
        SetResourceCursor(kCanDragCursor);
        return;
    }
    CBody* body = title ? nullptr : BodyAtPixel(aX, aY);
    if (body && !body->GetName().IsEmpty())
        showTip(aX, aY, body->GetName());
    // A text window is tested last but takes precedence over title and body for the cursor. A
    // body's name tip can still show beneath it.
    if (TextWindowAt(aX, aY))
        SetResourceCursor(kCanDragCursor);
    else if (title || body)
        SetResourceCursor(kOverBodyCursor);
    else
        SetResourceCursor(kArrow);
}

void CContourManager::Hover3DMove(unsigned /*aFlags*/, int aX, int aY)
{
    const bool bodies = HasBodies();
    const bool draggable =
        VisibleTitleAt(*this, aX, aY) || (bodies && (TextWindowAt(aX, aY) || VisibleScaleAt(*this, aX, aY)));
    SetResourceCursor(draggable ? kCanDragCursor : kArrow);
}

void CContourManager::DragTextWindowMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_dragTextWindow)
        m_dragTextWindow->MoveTo(aX, aY, m_overlay);
}

void CContourManager::DragTextWindowUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    // The state returns to idle before the object is released and raised, so nothing called from
    // there sees a drag still running.
    m_toolState = -1;
    FinishDrag(*this, m_dragTextWindow, &CContourManager::MoveToEndAttached);
}

void CContourManager::DragValueLabelMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_dragLabel)
        m_dragLabel->MoveTo(aX, aY, m_overlay);
}

void CContourManager::DragValueLabelUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    m_toolState = -1;
    FinishDrag(*this, m_dragLabel, &CContourManager::MoveValueLabelToEnd);
}

void CContourManager::DragProfileLabelMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_dragProfileLabel)
        m_dragProfileLabel->MoveTo(aX, aY, m_overlay);
}

void CContourManager::DragProfileLabelUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    m_toolState = -1;
    FinishDrag(*this, m_dragProfileLabel, &CContourManager::MoveToEnd);
}

void CContourManager::DragScaleMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (CScale* scale = GetScale())
        scale->MoveTo(aX, aY, m_overlay);
    Invalidate(true);
}

void CContourManager::DragScale3DMove(unsigned aFlags, int aX, int aY)
{
    DragScaleMove(aFlags, aX, aY);
}

void CContourManager::DragScaleUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    ReleaseCapture(m_window);
    if (CScale* scale = GetScale())
        scale->EndMove();
    // The layout is redone only after EndMove has finished the drag, the same order that EndDrags
    // keeps.
    LayoutScale();
    SetResourceCursor(kCanDragCursor);
    m_toolState = -1;
    Invalidate(true);
}

void CContourManager::DragProfileMove(unsigned /*aFlags*/, int aX, int aY)
{
    DragProfileEnd(aX, aY);
    Invalidate(true);
}

void CContourManager::DragProfileUp(unsigned /*aFlags*/, int aX, int aY)
{
    ReleaseCapture(m_window);
    DeselectAll();
    SetResourceCursor(kCanDragCursor);
    m_toolState = -1;
    FinishProfileDrag(aX, aY);
    Invalidate(true);
    // The profile drag may leave a tip standing, so it is hidden once the drag is finished.
    if (m_dataTip)
        m_dataTip->Hide();
}

void CContourManager::DragValueLabelAnchorMove(unsigned /*aFlags*/, int aX, int aY)
{
    DragValueLabelAnchor(aX, aY);
    Invalidate(true);
}

void CContourManager::DragValueLabelAnchorUp(unsigned /*aFlags*/, int aX, int aY)
{
    ReleaseCapture(m_window);
    DeselectAll();
    SetResourceCursor(kCanDragCursor);
    m_toolState = -1;
    FinishValueLabelAnchor(aX, aY);
    Invalidate(true);
    if (m_dataTip)
        m_dataTip->Hide();
}

// --- the view ------------------------------------------------------------------------------------

void CContourManager::ZoomWindowDown(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_window)
        m_window->CaptureMouse();
    startBand(aX, aY);
}

void CContourManager::ZoomWindowMove(unsigned /*aFlags*/, int aX, int aY)
{
    // Moves with the tool armed but no button pressed have no band yet and are ignored.
    if (!m_selRect)
        return;
    const CRect client = m_win.GetRect();
    const int   top = client.top + m_win.GetTitleHeight();
    // Clamping keeps the corner inside the drawing area below the title. With a client top of 0, a
    // title height of 20 and an inset of 2, a mouse at y 15 gives 22; with a right edge of 400, x
    // 405 gives 398.
    if (aY <= top)
        aY = top + kBandInset;
    if (aY >= client.bottom)
        aY = client.bottom - kBandInset;
    if (aX <= client.left)
        aX = client.left + kBandInset;
    if (aX >= client.right)
        aX = client.right - kBandInset;
    moveBandCorner(aX, aY);
    Invalidate(true);
}

void CContourManager::ZoomWindow3DMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_selRect)
        moveBandCorner(aX, aY);
}

void CContourManager::ZoomWindow3DUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    if (!m_selRect)
        return;
    ReleaseCapture(m_window);
    // The rectangle is copied out because the band is destroyed before the zoom uses it. The old
    // outline is toggled away with the same corners first. The state stays 0, so another window
    // can be drawn straight away.
    const CRect band = m_selRect->GetRect();
    m_overlay.ToggleRectangle(band.TopLeft(), band.BottomRight());
    m_selRect.reset();
    ZoomToRect(band);
    Invalidate(true);
    UpdateObjectViewports();
}

void CContourManager::ZoomWindowUp(unsigned aFlags, int aX, int aY)
{
    // The test is repeated here, so that a release without a band does not report a view change.
    if (!m_selRect)
        return;
    ZoomWindow3DUp(aFlags, aX, aY);
    OnViewChanged();
}

void CContourManager::NewCentre3DDown(unsigned /*aFlags*/, int aX, int aY)
{
    CentreAt(aX, aY);
    SetResourceCursor(kArrow);
    // The new centre is a one-shot tool: it goes idle after a single press, while the zoom tools
    // stay armed.
    m_toolState = -1;
    Invalidate(true);
}

void CContourManager::NewCentreDown(unsigned aFlags, int aX, int aY)
{
    NewCentre3DDown(aFlags, aX, aY);
    OnViewChanged();
}

void CContourManager::ZoomIn3DDown(unsigned /*aFlags*/, int aX, int aY)
{
    Invalidate(true);
    ZoomInAt(aX, aY);
}

void CContourManager::ZoomOut3DDown(unsigned /*aFlags*/, int aX, int aY)
{
    Invalidate(true);
    ZoomOutAt(aX, aY);
}

void CContourManager::ZoomInDown(unsigned aFlags, int aX, int aY)
{
    // The flat version does the same zoom as the 3D one and then reports the changed view; the 3D
    // version reports nothing.
    ZoomIn3DDown(aFlags, aX, aY);
    OnViewChanged();
}

void CContourManager::ZoomOutDown(unsigned aFlags, int aX, int aY)
{
    ZoomOut3DDown(aFlags, aX, aY);
    OnViewChanged();
}

void CContourManager::Rotate3DMove(unsigned /*aFlags*/, int aX, int aY)
{
    // One pixel is one degree. Starting at 350, a drag of 20 pixels right gives 370 and wraps to
    // 10; starting at 10, a drag of 10 left gives 0, which becomes 360.
    int azimuth = m_rotateStartAzimuth + (aX - m_rotateStartX);
    if (azimuth >= 360)
        azimuth -= 360;
    if (azimuth <= 0)
        azimuth += 360;
    m_azimuth = azimuth;
    // The elevation does not wrap but stops at its limits: from 170, a drag of 30 pixels down
    // gives 180, not 200.
    m_elevation = std::clamp(m_rotateStartElevation + (aY - m_rotateStartY), 0, 180);
    Invalidate(true);
}

void CContourManager::Rotate3DUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    ReleaseCapture(m_window);
    m_toolState = -1;
    Invalidate(true);
}

// --- tools on the bodies ---------------------------------------------------------------------------

void CContourManager::ProbeElementDown(unsigned /*aFlags*/, int aX, int aY)
{
    CBody* body = BodyAtPixel(aX, aY);
    auto*  mesh = dynamic_cast<CBodyMesh*>(body);
    // Only mesh bodies have elements to probe. A press elsewhere, or on a mesh point outside its
    // elements, shows nothing and leaves the probe on.
    if (!mesh)
        return;
    const CDblPoint world = ScreenToWorld(m_win, aX, aY, true);
    const int       element = mesh->FindElementAt(world);
    if (element < 0)
        return;
    CString text;
    text.Format(L"Body %s, Element %i, value %lf", body->GetName().GetString(), element,
                mesh->GetValueAt(element, world));
    showTip(aX, aY, text);
}

void CContourManager::NewValueLabelDown(unsigned /*aFlags*/, int aX, int aY)
{
    CLabel* label = PlaceValueLabelAt(aX, aY);
    // If no label could be placed, the tool stays armed in state 6 and the next press tries again.
    if (!label)
        return;
    m_newLabel = label;
    SetResourceCursor(kDraggingCursor);
    m_toolState = 7;
    if (m_window)
        m_window->CaptureMouse();
}

void CContourManager::PlaceValueLabelMove(unsigned /*aFlags*/, int aX, int aY)
{
    if (m_newLabel)
        m_newLabel->MoveTo(aX, aY, m_overlay);
}

void CContourManager::PlaceValueLabelUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    // The old selection is cleared even if no new label is held. Afterwards the tool returns to
    // state 6, so one arming can place several labels.
    DeselectAll();
    if (CBaseObject* label = std::exchange(m_newLabel, nullptr))
    {
        label->EndMove();
        label->Select();
    }
    SetResourceCursor(kNewValueLabelCursor);
    m_toolState = 6;
    Invalidate(true);
    ReleaseCapture(m_window);
}

namespace
{
/// Whether aBody (maybe gone with a new model while the tool was armed) is still the plot's.
bool HoldsBody(const CContourManager& aPlot, const CBody* aBody)
{
    // Only addresses are compared. The pointer being checked is never followed, which matters
    // because its body may already have been destroyed.
    for (int pos = aPlot.GetFirstBodyPosition(); pos != -1;)
        if (aPlot.GetNextBody(pos) == aBody)
            return true;
    return false;
}

/// The copy tool's cross over the node it would take.
void ToggleCopyNodeMark(COverlay& aOverlay, const CBody& aBody, int aNode)
{
    // The pixel is worked out anew for each call, so drawing and erasing meet only while the
    // body's view, centre and angle are the same at both calls.
    const CPoint p = NodePixel(aBody, aNode);
    DrawXorCross(aOverlay, p.x, p.y, RGB(0, 0, 0), kNodeMarkHalf);
}
} // namespace

void CContourManager::CopyBodyMove(unsigned /*aFlags*/, int aX, int aY)
{
    // The old mark is toggled away before the members are reset, and only if its body is still
    // there, as finding its pixel needs the body itself.
    if (m_copyBody && m_copyNode >= 0 && HoldsBody(*this, m_copyBody))
        ToggleCopyNodeMark(m_overlay, *m_copyBody, m_copyNode);
    m_copyBody = nullptr;
    m_copyNode = -1;
    CBody* body = BodyAtPixel(aX, aY);
    auto*  mesh = dynamic_cast<CBodyMesh*>(body);
    // Only meshes offer a node. Over anything else the result is -1 and the tool keeps no
    // candidate, so a press there copies nothing.
    const int node = mesh ? mesh->FindNearestNode(ScreenToWorld(m_win, aX, aY, true)) : -1;
    if (node < 0)
        return;
    m_copyBody = body;
    m_copyNode = node;
    ToggleCopyNodeMark(m_overlay, *body, node);
}

void CContourManager::CopyBodyDown(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    SetResourceCursor(kArrow);
    // The tool ends with this press whatever happens, with or without a node. Both members are
    // emptied as they are read, so no stale body stays behind.
    m_toolState = -1;
    CBody* body = std::exchange(m_copyBody, nullptr);
    const int node = std::exchange(m_copyNode, -1);
    if (body && node >= 0 && HoldsBody(*this, body))
    {
        ToggleCopyNodeMark(m_overlay, *body, node);
        // Only a body with values is copied as one: a scalar copy of a mesh, material or
        // macro body would carry values it never had.
        if (auto* scalar = dynamic_cast<CBodyScalar*>(body))
        {
            // The chosen node becomes the anchor in model coordinates, and every body of the plot,
            // not just the copied one, gets it as reference point before the copy is made.
            m_anchorPoint = scalar->ViewToModel(scalar->GetWorldNodeList()->GetPoint(node));
            for (int pos = GetFirstBodyPosition(); pos != -1;)
                GetNextBody(pos)->SetReferencePoint(m_anchorPoint);
            auto copy = std::make_unique<CBodyScalar>();
            copy->CopyScalarFrom(*scalar);
            // The copy gets its own id before it is rebuilt and handed over; after the move into
            // AddBody the local pointer is empty and must not be used.
            copy->SetId(NewObjectId());
            copy->Rebuild();
            AddBody(std::move(copy));
        }
    }
    ReleaseCapture(m_window);
    Invalidate(true);
}

void CContourManager::RotateFreeDown(unsigned /*aFlags*/, int aX, int aY)
{
    // A press beside the bodies leaves the tool armed in state 16 and starts nothing. Over a body,
    // state 16 is remembered so that the release, or EndDrags, can return to it.
    if (!BodyAtPixel(aX, aY))
        return;
    BeginRotateBodies(aX, aY);
    m_prevToolState = 16;
    m_toolState = 17;
    SetResourceCursor(kDraggingCursor);
    if (m_window)
        m_window->CaptureMouse();
    Invalidate(true);
}

void CContourManager::RotateFreeHover(unsigned /*aFlags*/, int aX, int aY)
{
    SetResourceCursor(BodyAtPixel(aX, aY) ? kCanDragCursor : kFreeRotationCursor);
}

void CContourManager::RotateFreeMove(unsigned /*aFlags*/, int aX, int aY)
{
    TrackRotateBodies(aX, aY);
}

void CContourManager::RotateFreeUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    EndRotateBodies();
    m_toolState = m_prevToolState;
    Invalidate(true);
    ReleaseCapture(m_window);
}

void CContourManager::RotateLeftUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    // The quarter turn happens on the release alone, with no press handler and no capture. The
    // state is left as it is, so each further click turns the picture again.
    RotatePicture(90.0);
    Invalidate(true);
}

void CContourManager::RotateRightUp(unsigned /*aFlags*/, int /*aX*/, int /*aY*/)
{
    RotatePicture(-90.0);
    Invalidate(true);
}

void CContourManager::NewProfileDown(unsigned /*aFlags*/, int aX, int aY)
{
    CreateProfileAt(aX, aY);
    Invalidate(true);
}

void CContourManager::MoveBodiesDown(unsigned /*aFlags*/, int aX, int aY, int aMode)
{
    if (BodyAtPixel(aX, aY))
    {
        // The press must hit a body, but then all bodies start to move, so the picture shifts as a
        // whole. The mode limits the direction for the horizontal and vertical tools.
        for (int pos = GetFirstBodyPosition(); pos != -1;)
            GetNextBody(pos)->StartMoving(aX, aY, m_overlay, aMode);
        // The state is saved before it becomes 37, so the release can go back to whichever of the
        // three move tools was armed.
        m_prevToolState = m_toolState;
        m_toolState = 37;
        SetResourceCursor(kDraggingCursor);
        if (m_window)
            m_window->CaptureMouse();
    }
    Invalidate(true);
}

void CContourManager::MoveBodiesHover(unsigned /*aFlags*/, int aX, int aY)
{
    SetResourceCursor(BodyAtPixel(aX, aY) ? kCanDragCursor : kNothingToMoveCursor);
}

void CContourManager::MoveBodiesHoverHV(unsigned /*aFlags*/, int aX, int aY)
{
    const unsigned nothing = m_toolState == 36 ? kNothingToMoveVCursor : kNothingToMoveHCursor;
    SetResourceCursor(BodyAtPixel(aX, aY) ? kCanDragCursor : nothing);
}

void CContourManager::MoveBodiesMove(unsigned /*aFlags*/, int aX, int aY)
{
    DragBodies(aX, aY);
}

void CContourManager::MoveBodiesUp(unsigned /*aFlags*/, int aX, int aY)
{
    // The move is completed while the state is still 37; then the earlier tool is armed again for
    // another drag.
    EndBodyMove(aX, aY);
    m_toolState = m_prevToolState;
    SetResourceCursor(kCanDragCursor);
    Invalidate(true);
    ReleaseCapture(m_window);
}

void CContourManager::EndBodyMove(int /*aX*/, int /*aY*/)
{
    double dx = 0.0, dy = 0.0;
    bool   moved = false;
    for (int pos = GetFirstBodyPosition(); pos != -1;)
    {
        CBody* body = GetNextBody(pos);
        auto*  moving = dynamic_cast<CBodyMoving*>(body);
        if (!moving)
            continue;
        // The outline that followed the mouse goes with the drag.
        moving->DrawMoving(m_overlay);
        body->EndMove();
        moving->GetViewDisplacement(dx, dy);
        moved = true;
    }
    // With no movable body, or no view recorded yet, there is no entry to build on and the history
    // stays as it is.
    if (!moved || m_originXHistory.GetSize() == 0)
        return;
    // The view follows the move as a new view of the history; the last body's offset counts.
    const int last = m_originXHistory.GetUpperBound();
    // The four history lists run in parallel and must grow together. If the last entry has x
    // origin 10 and dx is 5, the new entry has 15, with both zoom values copied unchanged, and it
    // is then applied as entry last + 1.
    m_originXHistory.Add(m_originXHistory.GetAt(last) + dx);
    m_originYHistory.Add(m_originYHistory.GetAt(last) + dy);
    m_zoomXHistory.Add(m_zoomXHistory.GetAt(last));
    m_zoomYHistory.Add(m_zoomYHistory.GetAt(last));
    ApplyHistoryEntry(last + 1);
    UpdateObjectViewports();
}

} // namespace ContourSpace
