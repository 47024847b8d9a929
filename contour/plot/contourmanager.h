// CContourManager: the controller of one contour plot. It holds the plot's page objects in
// drawing order, turns a finite-element model into bodies and a legend, draws them with
// OpenGL into the window it is bound to, and keeps the zoom history of the view.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/model/dblpoint.h"
#include "contour/model/femmodel.h"
#include "contour/model/meshedge.h"
#include "contour/model/selrect.h"
#include "contour/model/stepmanager.h"
#include "contour/model/valuetypes.h"
#include "contour/model/win.h"
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/glfont.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/plothost.h"
#include "contour/plot/frameplayer.h"
#include "contour/plot/useroptions.h"
#include "contour/plot/wheelclock.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "ui/draw/dc.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

class CArchive;

namespace ContourSpace
{

class CBody;
class CBodyMacro;
class CBaseObject;
struct CBodyProperties;
class CColorManager;
class CCoordinate;
class CMarkManager;
class CScale;
class CSnapingManager;
class CTitle;
class IPlotWindow;
class CLabel;
class CMeshNode;
class CMeshElement;
struct CMacroSelEdge;
class IDataTip;
class CProfile;
class CProfileLabel;
class CTextLabel;
struct CPlotPicture;
struct CPlotMenu;

/// The bytes of a saved plot state (read only; every reader starts at their beginning).
using CPlotStateBytes = std::span<const std::uint8_t>;

/// A window message as the host hands it to FilterMessage: the kind and its arguments.
struct CPlotMessage
{
    enum Kind
    {
        Size,
        Paint,
        EraseBackground,
        SetCursor,
        KeyDown,
        Char,
        MouseMove,
        LButtonDown,
        LButtonUp,
        LButtonDblClk,
        RButtonDown,
        MouseWheel,
        RedrawRequest,
        Other,
    };
    /// Key state bits of mouse messages.
    static constexpr unsigned kLButton = 0x01, kRButton = 0x02, kShift = 0x04, kControl = 0x08, kMButton = 0x10;

    Kind     kind = Other;
    unsigned flags = 0;      ///< key state of mouse messages, key code of key messages
    int      x = 0, y = 0;   ///< client pixel (wheel: screen pixel); Size: the new size
    int      wheelDelta = 0;
    unsigned repeat = 0, keyFlags = 0;
    CDC*     dc = nullptr;   ///< EraseBackground
};

/// Bits of the saved plot state, in the order their pieces follow the mask.
enum PlotStatePiece : std::uint32_t
{
    kStateViewport = 0x001,
    kState3DView = 0x100,
    kStatePlacement = 0x002,
    kStateValueRange = 0x004,
    kState3DSteps = 0x008,
    kStateMirrorSteps = 0x010,
    kStateTitle = 0x020,
    kStateScale = 0x040,
    kStateBodies = 0x080,
};

/// The host's commands that the controller answers (OnCommand).
enum PlotCommand
{
    kCmdZoomBack = 39008,
    kCmdShowAll = 39009,
    kCmdToggleElements = 39010,
    kCmdScaleShow = 39011,
    kCmdScaleStyle = 39012,
    kCmdTitleShow = 39013,
    kCmdTitleStyle = 39014,
    kCmdPictureStyle = 39019,
    kCmdValueLabelStyle = 39025,
    kCmdElementProbe = 39018,
    kCmdRotateLeft = 39038,
    kCmdRotateRight = 39039,
    kCmdResetPicture = 39040,
    kCmdAxisRanges = 39041,
    kCmdNewValueLabel = 39020,
    kCmdNewTextWindow = 39024,
    kCmdTextWindowStyle = 39026,
    kCmdShowTextWindows = 39027,
    kCmdShowValueLabels = 39028,
    kCmdNewProfile = 39029,
    kCmdShowProfiles = 39030,
    kCmdProfileStyle = 39031,
    kCmdSaveToFile = 39022,
    kCmdCopyToClipboard = 39032,
};

/// Kinds of body picking, combined into the masks of FindBodyAtPixel and FindBodyInRect.
enum BodyHitKind : int
{
    kHitMacroEdges = 0x01,
    kHitMacroElements = 0x02,
    kHitMacroPoints = 0x04,
    kHitNodes = 0x08,
    kHitElementEdges = 0x10,
    kHitElements = 0x20,
    kHitWholeBody = 0x80,  ///< rectangle searches only
    kHitAllKinds = 0xFFFF,
};

/// The placement block: x max, x min, x max shown, x min shown, y max, y min, y max shown,
/// y min shown, value max, value min.
using CPlacementBlock = double[10];

/// The plot owns its page objects, its display-list registry, the mark and snapping managers
/// and private copies of the last model, mirror steps and 3D steps. It reaches its window only
/// through IPlotWindow (not owned; bound by Create, forgotten by Destroy). All calls come from
/// the GUI thread; the only other thread is the preparation coordinator of SetModel.
///
/// Navigation (zoom history, zoom, centre, wheel, picture turns and the coordinate services)
/// is defined in contourmanagernav.cpp.
class CContourManager : public IPlotHost
{
public:
    CContourManager();
    virtual ~CContourManager();
    CContourManager(const CContourManager&) = delete;
    CContourManager& operator=(const CContourManager&) = delete;

    // --- IPlotHost ------------------------------------------------------------------------
    COpenGLChecker& GetListRegistry() override { return *m_lists; }
    /// Asks the window for a repaint; nothing without a window.
    void     Invalidate(bool aErase) override;
    int      GetBodyCount() const override;
    CBody*   GetBodyAt(int aIndex) const override;
    COverlay& GetOverlay() override { return m_overlay; }

    // --- lifecycle ------------------------------------------------------------------------
    /// Binds to aWindow (not owned), lays out the viewport and takes the first view of the
    /// history; false when the window gives no OpenGL context (the plot stays unbound).
    virtual bool Create(IPlotWindow* aWindow);
    /// Deletes every page object and forgets the window.
    virtual void Destroy();
    bool         IsBound() const { return m_bound; }
    IPlotWindow* GetWindow() const { return m_window; }

    /// Routes a window message to its handler; false when the plot has no window or the kind
    /// is none it handles. aResult receives the handler's result.
    bool FilterMessage(const CPlotMessage& aMessage, long* aResult);
    /// The host's commands (PlotCommand); false for a command the plot does not know.
    virtual bool OnCommand(int aId);

    // --- model loading ----------------------------------------------------------------------
    /// Keeps private copies of the model (given a pages manager when it has none), mirror and
    /// 3D steps; with a state, the steps the state carries replace the given ones.
    void SetModelData(const CFEMModel* aModel, const CSymetryManager* aSymmetry, const CSim3DManager* aSim3D,
                      const CPlotStateBytes* aState);
    /// Builds bodies, legend and coordinate symbol from aModel; takes and deletes all three.
    virtual void SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                          std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState);
    const CFEMModel*       GetModelCopy() const { return m_modelCopy.get(); }
    const CSymetryManager* GetSymmetryCopy() const { return m_symmetryCopy.get(); }
    const CSim3DManager*   GetSim3DCopy() const { return m_sim3DCopy.get(); }
    /// The coordinator of one model's preparation: holds the preparation lock until every
    /// threaded body has reported ready, then posts one repaint to the GUI thread.
    static void PreparationThread(CContourManager* aPlot);
    /// Returns once no preparation is under way.
    void WaitForPreparation();
    /// Body i of the last model reports ready (its notifier); outside the events the
    /// framework's invalid-argument exception. A second report of the same body is ignored.
    void SignalBodyEvent(int aIndex);
    int  GetBodyEventCount() const;

    /// Completes every scalar, vector, spline and material record of aModel by the mirror steps
    /// in order (each step doubles what the previous ones gave); other records stay.
    static void MirrorModel(CFEMModel& aModel, const CSymetryManager& aSymmetry);
    /// The material colour map of a model whose records are all material or macro material
    /// records; null otherwise, and null with the invalid-data message for a material number
    /// above 65,535.
    static std::unique_ptr<CColorManager> BuildMaterialColorManager(const CFEMModel& aModel);
    /// Extents and value range of the model's records into aBlock.
    static void ComputeModelExtents(const CFEMModel& aModel, CPlacementBlock& aBlock);
    /// Scale kind the model's records ask for: 0 none, 14 colour legend, 15 material legend.
    static int ScaleKindOf(const CFEMModel& aModel);
    /// A new body of the page-object kind; null for 8 and unknown kinds.
    static std::unique_ptr<CBody> CreateBodyOfKind(int aKind);
    /// A new body for a record's type code (0 to 8); null for other codes.
    static std::unique_ptr<CBody> CreateBodyForRecord(int aTypeCode);

    /// The application's colour map for the next SetModel (not owned; taken and cleared by it).
    void           SetPendingColorManager(CColorManager* aColours) { m_pendingColours = aColours; }
    CColorManager* GetPendingColorManager() const { return m_pendingColours; }
    void           ClearPendingColorManager() { m_pendingColours = nullptr; }
    CMarkManager*  GetMarkManager() const { return m_markManager.get(); }
    CSnapingManager* GetSnapingManager() const { return m_snaping.get(); }
    /// A new snapping manager of aClass takes over the present one's settings.
    void InstallSnapingManager(const CRuntimeClass* aClass);

    // --- page-object list ------------------------------------------------------------------
    int          GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    CBaseObject* GetObjectAt(int aIndex) const;
    /// Appended; gets the plot and the viewport.
    void AddObject(std::unique_ptr<CBaseObject> aObject);
    /// Directly after the last body, or at the head when there is none.
    void AddBody(std::unique_ptr<CBaseObject> aBody);
    /// Directly after the last value label, or appended when there is none.
    void AddValueLabel(std::unique_ptr<CBaseObject> aLabel);
    /// A new id, the viewport, appended; returns the id.
    virtual int AddPageObject(std::unique_ptr<CBaseObject> aObject);
    /// An id no page object has, counted per plot from 1.
    int NewObjectId();

    void MoveToEnd(int aId);
    void MoveToEndAttached(int aId);
    void MoveValueLabelToEnd(int aId);
    void MoveBodyToFront(int aId);
    void DeleteObjectById(int aId);
    /// Ends the drags (EndDrags), then removes bodies, labels, profiles and the coordinate
    /// symbol; title, legend and text windows stay.
    virtual void DeleteBodies();
    virtual void DeleteAllObjects();
    virtual void DeleteScale();

    /// Positions walk the bodies: -1 is none.
    int    GetFirstBodyPosition() const;
    CBody* GetNextBody(int& aPosition) const;
    CBody*       GetFirstBody() const;
    CBody*       FindBodyById(int aId) const;
    CBody*       FindBodyByName(const CString& aName) const;
    CTitle*      GetTitle() const;
    CScale*      GetScale() const;
    CCoordinate* GetCoordinateSymbol() const;
    CBaseObject* GetFirstProfile() const;
    CBaseObject* FindProfileById(int aId) const;
    CBaseObject* FindProfileLabelById(int aId) const;
    CBaseObject* FindTextWindowById(int aId) const;
    /// From the tail.
    CBaseObject* FindValueLabelById(int aId) const;
    // Hit tests from the tail: what is drawn on top is hit first.
    CBaseObject* TextWindowAt(int aX, int aY) const;
    CBaseObject* ValueLabelAt(int aX, int aY) const;
    CBaseObject* ProfileAt(int aX, int aY) const;
    CBaseObject* ProfileLabelAt(int aX, int aY) const;
    /// The first visible value label from the tail whose anchor aX, aY hits.
    CBaseObject* ValueLabelAnchorAt(int aX, int aY) const;
    /// The first object of aKind from the tail that aX, aY hits; null when none.
    CBaseObject* HitFromTail(int aKind, int aX, int aY) const;
    /// Id of the first selected object of the kind; false when none is selected.
    bool SelectedObjectId(int aKind, int* aId) const;
    bool HasObjectOfKind(int aKind) const;
    bool AnyVisibleOfKind(int aKind) const;
    bool HasBodies() const { return HasObjectOfKind(0); }
    bool AnyBodyVisible() const { return AnyVisibleOfKind(0); }
    bool AnyBodyShowsElements() const;
    /// The common GetType of the bodies; -1 when they differ or there is none.
    int  GetCommonBodyType() const;
    void DeselectAll();
    bool AnySelected() const;
    /// True when the object was not selected before (the caller repaints on a change).
    bool SelectTitleOnly();
    bool SelectScaleOnly();
    /// The body whose picking tests hit window pixel (x, y), from the tail; geometry bodies
    /// are never hit.
    CBody* BodyAtPixel(int aX, int aY) const;
    bool   IsBodyAtPixel(const CBody* aBody, int aX, int aY) const;
    /// The first body from the head (or after aPosition) that world point aWorld hits; -1.
    int FindBodyAt(CDblPoint aWorld) const;
    int FindNextBodyAt(int aPosition, CDblPoint aWorld) const;

    // --- drawing ---------------------------------------------------------------------------
    virtual void OnBeforeDraw() {}
    /// One paint: the page objects, the title in its band, the overlay, then the buffer swap.
    virtual void OnDraw();
    virtual void OnAfterDraw() {}
    virtual void OnPaint();
    /// The page objects in the current projection; the overlay last, in window pixels.
    void DrawObjects();
    void SetupProjection2D();
    void SetupProjection3D();
    /// Title band and aspect from the title and the window's client size.
    void LayoutViewport();
    /// A copy of the viewport to every page object, the mark and the snapping manager.
    void UpdateObjectViewports();
    virtual void OnSize(unsigned aType, int aWidth, int aHeight);
    virtual void OnBeforeSize(unsigned /*aType*/, int /*aWidth*/, int /*aHeight*/) {}
    virtual void OnAfterSize(unsigned /*aType*/, int /*aWidth*/, int /*aHeight*/) {}
    /// OnSize with the window's client size.
    virtual void Relayout();
    /// True (nothing erased: OpenGL clears) unless the player shows frames.
    virtual bool OnEraseBackground(CDC* /*aDc*/) { return !m_player.IsVideo(); }
    virtual void OnRedrawRequest() { Invalidate(true); }
    virtual bool OnSetCursor();
    /// Sets the cursor by resource number when it is not the one set last.
    bool SetResourceCursor(unsigned aId);
    /// Every body rebuilds its display data (context current).
    void RebuildBodies();
    bool MakeCurrent();
    void ReleaseCurrent();
    /// The 3D eye point for the current azimuth, elevation and distance.
    void GetEyePoint(double aEye[3]) const;

    // --- mouse and keys: the tool state machine (contourmanagermouse.cpp) ----------------------
    // The events dispatch on the tool state (-1: none) to the tool operations below; figures a
    // tool shows while it runs go into the overlay.
    virtual void OnLButtonDown(unsigned aFlags, int aX, int aY);
    virtual void OnLButtonUp(unsigned aFlags, int aX, int aY);
    virtual void OnLButtonDblClk(unsigned aFlags, int aX, int aY);
    /// Disarms the armed tools, then opens the context menu (OpenContextMenu).
    virtual void OnRButtonDown(unsigned aFlags, int aX, int aY);
    virtual void OnMouseMove(unsigned aFlags, int aX, int aY);
    /// Esc disarms the armed tools; Delete deletes the selected annotations.
    virtual void OnKeyDown(unsigned aKey, int aRepeat, unsigned aFlags);
    virtual void OnChar(unsigned /*aKey*/, int /*aRepeat*/, unsigned /*aFlags*/) {}
    /// Commands that arm a tool (39007, 39015 to 39017, 39023, 39034 to 39037); false for others.
    bool OnToolCommand(int aId);
    /// The copy tool: tool state 9, cross cursor, the mouse captured.
    void StartBodyCopyTool();
    /// Ends every drag under way, and the rubber band, before the objects they hold go: each
    /// dragged object ends its move, the overlay is emptied, the capture of a drag released
    /// and the tool state is the one the drag's release gives. An armed tool stays armed.
    void EndDrags();
    /// Hooks with the model point of each mouse event (the first body's model coordinates),
    /// called before any tool acts and also while interaction is off; empty here.
    virtual void OnMouseMoveWorld(unsigned /*aFlags*/, double /*aX*/, double /*aY*/) {}
    virtual void OnLButtonDownWorld(double /*aX*/, double /*aY*/) {}
    virtual void OnLButtonUpWorld(double /*aX*/, double /*aY*/) {}
    /// Fills the value tip's text for a node under the mouse (a macro body's point comes as
    /// the record of its node); empty here.
    virtual void OnNodeTip(const CMeshNode& /*aNode*/, CString& /*aText*/) {}
    /// The same for an element; empty, and nothing calls it.
    virtual void OnElementTip(const CMeshElement& /*aElement*/, CString& /*aText*/) {}
    /// The right button's menu at window pixel aX, aY: built from the plot's state (see
    /// plotmenurules.h), offered to OnPrepareContextMenu, then handed to the window, which
    /// shows it and sends the chosen command back to OnCommand. Nothing without a window.
    virtual void OpenContextMenu(int aX, int aY);
    /// The menu just before it is shown; derived plots add or change entries here.
    virtual void OnPrepareContextMenu(CPlotMenu& /*aMenu*/) {}
    // Style dialogs a double click opens with the object under the mouse.
    virtual void EditTitleStyle();
    virtual void EditScaleStyle();
    virtual void EditValueLabelStyle(CLabel* aLabel);
    virtual void EditBodyStyle(CBody* aBody);
    /// The tip window (not owned; null: no tips).
    void      SetDataTip(IDataTip* aTip) { m_dataTip = aTip; }
    IDataTip* GetDataTip() const { return m_dataTip; }
    const CSelRect* GetRubberBand() const { return m_selRect.get(); }

    // Tool operations (flags and window pixel of the event).
    virtual void SelectOrDragDown(unsigned aFlags, int aX, int aY);
    virtual void Select3DDown(unsigned aFlags, int aX, int aY);
    virtual void HoverMove(unsigned aFlags, int aX, int aY);
    virtual void Hover3DMove(unsigned aFlags, int aX, int aY);
    virtual void ZoomWindowDown(unsigned aFlags, int aX, int aY);
    /// The band's corner stays 2 pixels inside the drawing area below the title band.
    virtual void ZoomWindowMove(unsigned aFlags, int aX, int aY);
    virtual void ZoomWindow3DMove(unsigned aFlags, int aX, int aY);
    virtual void ZoomWindowUp(unsigned aFlags, int aX, int aY);
    virtual void ZoomWindow3DUp(unsigned aFlags, int aX, int aY);
    virtual void NewCentreDown(unsigned aFlags, int aX, int aY);
    virtual void NewCentre3DDown(unsigned aFlags, int aX, int aY);
    virtual void ZoomInDown(unsigned aFlags, int aX, int aY);
    virtual void ZoomOutDown(unsigned aFlags, int aX, int aY);
    virtual void ZoomIn3DDown(unsigned aFlags, int aX, int aY);
    virtual void ZoomOut3DDown(unsigned aFlags, int aX, int aY);
    virtual void ProbeElementDown(unsigned aFlags, int aX, int aY);
    virtual void NewValueLabelDown(unsigned aFlags, int aX, int aY);
    virtual void PlaceValueLabelMove(unsigned aFlags, int aX, int aY);
    virtual void PlaceValueLabelUp(unsigned aFlags, int aX, int aY);
    virtual void CopyBodyMove(unsigned aFlags, int aX, int aY);
    /// Only a scalar body is copied; the tool ends at the first click in any case.
    virtual void CopyBodyDown(unsigned aFlags, int aX, int aY);
    virtual void DragTextWindowMove(unsigned aFlags, int aX, int aY);
    virtual void DragTextWindowUp(unsigned aFlags, int aX, int aY);
    virtual void DragValueLabelMove(unsigned aFlags, int aX, int aY);
    virtual void DragValueLabelUp(unsigned aFlags, int aX, int aY);
    virtual void DragProfileLabelMove(unsigned aFlags, int aX, int aY);
    virtual void DragProfileLabelUp(unsigned aFlags, int aX, int aY);
    virtual void DragScaleMove(unsigned aFlags, int aX, int aY);
    virtual void DragScale3DMove(unsigned aFlags, int aX, int aY);
    virtual void DragScaleUp(unsigned aFlags, int aX, int aY);
    virtual void DragProfileMove(unsigned aFlags, int aX, int aY);
    virtual void DragProfileUp(unsigned aFlags, int aX, int aY);
    virtual void DragValueLabelAnchorMove(unsigned aFlags, int aX, int aY);
    virtual void DragValueLabelAnchorUp(unsigned aFlags, int aX, int aY);
    /// One degree a pixel from the press; azimuth in (0, 360], elevation in [0, 180].
    virtual void Rotate3DMove(unsigned aFlags, int aX, int aY);
    virtual void Rotate3DUp(unsigned aFlags, int aX, int aY);
    virtual void RotateFreeDown(unsigned aFlags, int aX, int aY);
    virtual void RotateFreeHover(unsigned aFlags, int aX, int aY);
    virtual void RotateFreeMove(unsigned aFlags, int aX, int aY);
    virtual void RotateFreeUp(unsigned aFlags, int aX, int aY);
    virtual void RotateLeftUp(unsigned aFlags, int aX, int aY);
    virtual void RotateRightUp(unsigned aFlags, int aX, int aY);
    virtual void NewProfileDown(unsigned aFlags, int aX, int aY);
    /// aMode: 0 free, 1 vertical, 2 horizontal.
    virtual void MoveBodiesDown(unsigned aFlags, int aX, int aY, int aMode);
    virtual void MoveBodiesHover(unsigned aFlags, int aX, int aY);
    virtual void MoveBodiesHoverHV(unsigned aFlags, int aX, int aY);
    virtual void MoveBodiesMove(unsigned aFlags, int aX, int aY);
    virtual void MoveBodiesUp(unsigned aFlags, int aX, int aY);
    /// Every mesh-family body ends its move; the view follows by the move's offset as a new
    /// entry of the zoom history.
    void EndBodyMove(int aX, int aY);

    // --- picks, selections and marks of bodies (contourmanagerselect.cpp, contourmanagermarks.cpp)
    // What derived plots let the user mark. Every permission query here declines, so in this
    // program nothing is highlighted or marked; derived plots grant what they need.
    /// Bodies in list order whose picking tests of a kind in aKinds (BodyHitKind) hit window
    /// pixel aX, aY: the first one's position (-1: none); FindNextBodyAtPixel gives the next
    /// one after aPosition and leaves aPosition on it (null, -1: none).
    int    FindBodyAtPixel(int aX, int aY, int aKinds) const;
    /// Whether a picking test of a kind in aKinds of aBody hits world point aWorld (only mesh
    /// and macro bodies answer).
    static bool HitsBody(CBody& aBody, CDblPoint aWorld, int aKinds);
    /// Whether a rectangle search of a kind in aKinds of aBody finds something in aRect.
    static bool FindsInRect(CBody& aBody, const CRect& aRect, int aKinds);
    CBody* FindNextBodyAtPixel(int& aPosition, int aX, int aY, int aKinds) const;
    /// The same for the rectangle searches over aRect (window pixels, either corner order).
    int    FindBodyInRect(const CRect& aRect, int aKinds) const;
    CBody* FindNextBodyInRect(int& aPosition, const CRect& aRect, int aKinds) const;
    /// Picks at a window pixel: the item under it has its mark toggled; true when one was
    /// found there. The hover of the kind is forgotten.
    bool SelectMacroEdgeAt(int aX, int aY);
    bool SelectMacroElementAt(int aX, int aY);
    bool SelectNodeAt(int aX, int aY);
    bool SelectEdgeAt(int aX, int aY);
    /// Every item of the kind inside the rectangle is marked; true when any was found.
    bool SelectMacroEdgesInRect(int aLeft, int aTop, int aRight, int aBottom);
    bool SelectMacroElementsInRect(int aLeft, int aTop, int aRight, int aBottom);
    bool SelectNodesInRect(int aLeft, int aTop, int aRight, int aBottom);
    bool SelectEdgesInRect(int aLeft, int aTop, int aRight, int aBottom);
    // The items of a list marked where permitted, then the body rebuilt (context current).
    void SelectMacroEdges(CBodyMacro& aBody, const CArray<CMacroSelEdge*>& aRefs);
    void SelectMacroElements(CBodyMacro& aBody, const CArray<int>& aElements);
    void SelectNodes(CBody& aBody, const CArray<int>& aNodes);
    void SelectElementEdges(CBody& aBody, const CElementEdgeArray& aEdges);
    /// Toggles each edge's highlight in the overlay through the body that owns it (by id).
    void DrawEdgesXor(const CElementEdgeArray& aEdges);
    /// The flag of the hover calls that forgets the highlighted items.
    static constexpr unsigned kHoverForget = 1;
    /// Highlights the element edges under the pixel (aFlags kHoverForget: forgets the
    /// highlighted ones); the old highlight goes, the new one comes.
    void HoverEdge(int aX, int aY, unsigned aFlags);

    /// The six rubber-band selections. A press clears the kind's marks unless Ctrl
    /// (CPlotMessage::kControl) is held, then tries a pick: true when it picked, else a band starts there (false). The
    /// release marks what the band holds (true).
    enum class BandKind { MacroEdges, MacroElements, Nodes, ElementEdges, MacroPoints, MacroSegments };
    bool RubberBandDown(BandKind aKind, unsigned aFlags, int aX, int aY);
    bool RubberBandUp(BandKind aKind, unsigned aFlags, int aX, int aY);
    /// The band's corner follows the mouse; while no band is drawn the kind's item under the
    /// mouse is highlighted: the form without a kind takes the kind of the last press.
    void RubberBandMove(int aX, int aY, unsigned aFlags);
    void RubberBandMove(BandKind aKind, int aX, int aY, unsigned aFlags);

    /// Marking helpers: each asks its permission query first and changes nothing when refused.
    /// The caller rebuilds the body, except where a rebuild flag says otherwise.
    void ToggleNodeMark(CBody* aBody, int aNode);
    void ToggleElementEdgeMark(CBody* aBody, const CElementEdge& aEdge);
    void ToggleMacroItemMark(CBodyMacro* aBody, int aMacroPoint);
    void ToggleMacroItemMark(CBodyMacro* aBody, int aMacroPoint, bool aRebuild);
    void ToggleMacroItemMark(CBodyMacro* aBody, CMacroSelEdge& aRef, bool aRebuild);
    /// Every macro body's macro-edge references, nodes, or every body's element edges lose
    /// their marks; each body is rebuilt (aRebuild: false leaves that to the caller).
    void ClearMacroEdgeMarks(bool aRebuild = true);
    void ClearMacroNodeMarks();
    void ClearElementEdgeMarks();
    /// The highlight of the item of the kind under the pixel (aFlags kHoverForget: forget it): the
    /// old one goes, the new one comes where its query permits; nothing there, none stays.
    /// Macro items: HoverMacroNode macro points, HoverMacroEdge and HoverMacroSegment macro
    /// edges, HoverMacroItem macro elements.
    void HoverMacroEdge(int aX, int aY, unsigned aFlags);
    void HoverMacroNode(int aX, int aY, unsigned aFlags);
    void HoverMacroItem(int aX, int aY, unsigned aFlags);
    void HoverNode(int aX, int aY, unsigned aFlags);
    void HoverMacroSegment(int aX, int aY, unsigned aFlags);
    enum class MacroItem { Point, Edge, Element };
    /// Toggles one highlight in the overlay: a node, an element edge, a macro item.
    void DrawMarkXor(CBody* aBody, int aNode);
    void DrawMarkXor(CBody* aBody, const CElementEdge& aEdge);
    void DrawMarkXor(CBodyMacro* aBody, MacroItem aKind, int aIndex);
    /// The macro point under the pixel has its mark toggled; true when there was one.
    bool PickMacroNode(int aX, int aY);
    /// The macro edge under the pixel goes to OnMacroItemsPicked; true when there was one.
    bool PickMacroSegment(int aX, int aY);

    // Permission queries (body: its object id).
    virtual bool CanHighlightNode(int /*aNode*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkNode(int /*aNode*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightElement(int /*aElement*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkElement(int /*aElement*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightElementEdge(const CElementEdge& /*aEdge*/) { return false; }
    virtual bool CanMarkElementEdge(const CElementEdge& /*aEdge*/) { return false; }
    virtual bool CanHighlightMacroPoint(int /*aPoint*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkMacroPoint(int /*aPoint*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightMacroEdge(int /*aMacroEdge*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkMacroEdge(int /*aMacroEdge*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightMacroElement(int /*aElement*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkMacroElement(int /*aElement*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightMacroSegment(int /*aMacroEdge*/, int /*aBodyId*/) { return false; }
    virtual bool CanMarkMacroSegment(int /*aMacroEdge*/, int /*aBodyId*/) { return false; }
    virtual bool CanHighlightBody(int /*aBodyId*/) { return false; }
    virtual bool CanMarkBody(int /*aBodyId*/) { return false; }
    // Notifications, empty here.
    /// After a node's mark was toggled.
    virtual void OnNodeMarkToggled(int /*aNode*/, bool /*aMarked*/, int /*aBodyId*/) {}
    /// The macro items PickMacroSegment picked.
    virtual void OnMacroItemsPicked(const CUIntArray& /*aItems*/) {}
    /// After an element edge's mark was toggled.
    virtual void OnElementEdgeMarkToggled(const CElementEdge& /*aEdge*/) {}
    /// After a body's mark was toggled.
    virtual void OnBodyMarkToggled(bool /*aMarked*/, int /*aBodyId*/) {}

    // --- navigation (contourmanagernav.cpp) ---------------------------------------------------
    /// The viewport takes entry aIndex of the zoom history.
    void ApplyHistoryEntry(int aIndex);
    void CentreAt(int aX, int aY);
    void ZoomInAt(int aX, int aY);
    void ZoomOutAt(int aX, int aY);
    /// aRect: the rubber band in window pixels.
    void ZoomToRect(const CRect& aRect);
    void ZoomBack();
    void ShowAll();
    virtual void OnMouseWheel(unsigned aFlags, short aDelta, int aX, int aY);
    void ChangeAxisRanges();
    void RotatePicture(double aDegrees);
    void BeginRotateBodies(int aX, int aY);
    void TrackRotateBodies(int aX, int aY);
    void EndRotateBodies();
    void DragBodies(int aX, int aY);
    void ResetPicture();
    virtual CDblPoint WorldToBody(CDblPoint aPoint);
    virtual CDblPoint BodyToWorld(CDblPoint aPoint);
    virtual CPoint    WorldToScreenPoint(CDblPoint aPoint);
    virtual CPoint    BodyToScreen(CDblPoint aPoint);
    /// After the view operations; nothing here.
    virtual void OnViewChanged() {}
    int  GetHistoryCount() const { return m_originXHistory.GetSize(); }
    /// The zoom history keeps its first entry only, and the viewport takes it.
    void ReturnToFirstView();
    void SetWheelClock(CWheelClock::Now aNow) { m_wheelClock.SetNow(std::move(aNow)); }

    // --- display switches, title and legend --------------------------------------------------
    virtual void ToggleBodyElements();
    /// On: tool state 5 with the cross cursor; off: state -1 with the arrow.
    virtual void ToggleElementProbe();
    bool         GetElementProbe() const { return m_elementProbe; }
    virtual void SetTitleText(const CString& aText);
    virtual void SetCommentText(const CString& aText);
    virtual void SetTitleColour(COLORREF aColour);
    virtual void SetCommentColour(COLORREF aColour);
    virtual void SetTitleFont(LOGFONT aFont);
    virtual void SetCommentFont(LOGFONT aFont);
    /// The title and both its lines shown (or hidden), the viewport laid out anew for the
    /// band, the bodies rebuilt and the legend laid out; nothing without a title.
    virtual void ShowTitle(bool aShow);
    /// The legend setters do nothing on a plot without a legend.
    void    SetScaleTitle(const CString& aText);
    CScale* SetScaleLevelFont(LOGFONT aFont);
    CScale* SetScaleTitleFont(LOGFONT aFont);
    /// Back to its home position and laid out, then a repaint.
    void UpdateScale();
    void LayoutScale();
    void OnScaleShow();

    // --- style commands (contourmanagerstyle.cpp) ----------------------------------------------
    // Each runs its dialog of GetPlotDialogs() on copies and applies the answer on OK; Cancel,
    // or no dialogs installed, changes nothing.
    /// Command 39019: the body property sheet, opened on aInitial's page (null: the first).
    /// Changed mirror or 3D steps rebuild the plot from the kept model: the view returns to
    /// the first zoom entry and the legend keeps its style. Otherwise each body takes its
    /// record. The value range is computed again, and a legend whose visibility followed the
    /// bodies' value display follows it again. Nothing on a plot without a kept model.
    virtual void OnPictureStyle(CBody* aInitial);
    /// Command 39012: the dialog of the legend's kind; nothing without a legend.
    virtual void OnScaleStyle();
    /// Command 39013: a shown title is hidden, a hidden one shown (ShowTitle).
    virtual void OnTitleShow();
    /// Command 39014.
    virtual void OnTitleStyle();
    /// Command 39025 (null) and the double click on a value label: every value label edited
    /// at once, written back by id; the colour legend takes the chosen decimals. True on OK.
    virtual bool OnValueLabelStyle(CLabel* aSelected);
    /// A kept legend range block after new data bounds aData: the data bounds and every
    /// automatic end follow aData, the other ends stay; a lower end above the upper one is
    /// moved one below it.
    static CColorRange FollowDataRange(const CColorRange& aData, CColorRange aKept);

    // --- value labels, profiles and text windows (contourmanagerlabels.cpp) -------------------
    /// Commands 39020, 39024 and 39026 to 39031; false for any other.
    bool OnLabelCommand(int aId);
    /// A new text window in the middle of the window, then its style dialog; removed again
    /// when the dialog is cancelled.
    void NewTextWindow();
    /// The style dialogs edit copies of every object of their kind and write them back by id
    /// on OK (true); Cancel changes nothing. aPreselected / aProfileId: the object the dialog
    /// starts with (null, 0: none).
    bool EditTextWindowStyle(CTextLabel* aPreselected);
    bool EditProfileStyle(int aProfileId);
    /// A value label on the body under aX, aY (not a geometry body), placed and dragged from
    /// there until its EndMove; null without such a body.
    CLabel* PlaceValueLabelAt(int aX, int aY);
    /// A profile and its label across the body under aX, aY; nothing without a body.
    void CreateProfileAt(int aX, int aY);
    /// The profile under aX, aY is selected and taken for a drag (false: none there).
    bool BeginProfileDrag(int aX, int aY);
    void DragProfileEnd(int aX, int aY);
    /// Dropped off every body the profile and its label go; else they take their new place.
    void FinishProfileDrag(int aX, int aY);
    /// The value label whose anchor is under aX, aY is taken for an anchor drag (false: none).
    bool BeginValueLabelAnchorDrag(int aX, int aY);
    void DragValueLabelAnchor(int aX, int aY);
    /// Dropped off every body the label goes; else it takes the value where it was dropped.
    void FinishValueLabelAnchor(int aX, int aY);
    /// Decimals of the colour legend; -1 without one.
    int  GetScaleDecimals() const;
    void SetValueLabelDecimals(int aDecimals);
    /// Every value label, profile and profile label turns by aDegrees (counter-clockwise, the
    /// picture's whole angle) about world point aCentre; the picture turns call it.
    void TurnAnnotations(CDblPoint aCentre, double aDegrees);
    /// Every value label, profile and profile label stands unturned again.
    void ResetAnnotationRotation();
    /// The Delete key: the first selected value label, text window, profile label (with its
    /// profile) and profile (with its label) go, by id; true when anything went.
    bool DeleteSelectedAnnotations();

    // --- pictures and the clipboard (contourmanagerpicture.cpp) -------------------------------
    /// The plot drawn once more into a picture of aWidth x aHeight pixels, both rounded down to
    /// multiples of 4; (0, 0) is the plot's window area with the legend where it stands. With
    /// a window the picture is drawn in the window's context, else in one of its own; the
    /// window's plot is as before afterwards. False (aPicture untouched) when no off-screen
    /// surface could be made or the size is below 4 pixels: callers show kPictureExportFailed.
    bool RenderToBitmap(int aWidth, int aHeight, CPlotPicture& aPicture);
    /// As RenderToBitmap, with every page object's pixel sizes (lines, fonts, margins)
    /// multiplied by the print factors while it draws.
    bool RenderToDib(int aWidth, int aHeight, CPlotPicture& aPicture, double aScaleX, double aScaleY);
    /// Mesh-family and macro bodies free their display lists, legends theirs (context current).
    void ReleaseBodyLists();
    /// Mesh-family and macro bodies rebuild their display data; legends go back to their home
    /// position first when aReset, then lay themselves out (context current).
    void RebuildBodyLists(bool aReset);
    /// The print factors of every page object.
    void SetPrintScale(double aScaleX, double aScaleY);
    void SetPrinting(bool aOn) { m_printing = aOn; }
    /// Command 39022: asks for a file (pictures, and DXF when the first body is a mesh-family
    /// body) and saves the plot there.
    void OnSaveToFile();
    /// Saves the plot as the file and type ChoosePlotFile makes of aPath; a
    /// failure is shown as kPictureExportFailed (DXF: its own message) and gives false.
    bool SaveToFile(const std::filesystem::path& aPath);
    /// The visible mesh bodies' outlines as a DXF drawing in the plot's length unit; a failure
    /// is shown and leaves any old file.
    bool ExportDxf(const std::filesystem::path& aPath);
    /// Command 39032: the picture of aWidth x aHeight (0, 0: the window area) on the clipboard,
    /// then a repaint; a failure is shown as kPictureExportFailed and gives false.
    bool CopyToClipboard(int aWidth, int aHeight);

    // --- the frame player (contourmanagerplayer.cpp) --------------------------------------------
    // While the player has a video the window shows its current frame instead of the plot.
    CFramePlayer& GetPlayer() { return m_player; }
    /// Stops the player and lets its frames go; a document view lays itself out anew.
    void CloseVideo();
    /// The current frame in the plot rectangle (scaled down only, centred) on white, and its
    /// text to the toolbar; makes the context current itself.
    void DrawCurrentFrame();
    /// The same for frame aFrame (a play step draws the frame it showed the toolbar).
    void DrawFrame(int aFrame);
    /// The window's client area, less the player toolbar's height while it has a window.
    CRect GetPlotRect() const;
    /// Player commands 39000 to 39004, and 39006 with the slider's aPosition; false for others.
    bool OnPlayerCommand(int aId, int aPosition = 0);
    bool IsPlayerCommandEnabled(int aId) const { return m_player.IsCommandEnabled(aId); }
    /// The smallest window that shows aRows × aColumns of the toolbar's buttons; (0, 0) while
    /// the toolbar has no window. For a host that limits its window's size; none here does.
    virtual CSize GetToolbarSize(int aRows, int aColumns) const;

    // --- value queries ---------------------------------------------------------------------
    bool ComputeValueRange(double* aMin, double* aMax, bool* aAllShown) const;
    bool HasValueDisplay() const;
    bool HasScalarBodies(bool* aHasVectors = nullptr) const;

    // --- body styles -------------------------------------------------------------------------
    /// Reads a stored body of aKind from ar and hands its display settings to aBody when both
    /// are of the mesh family or both not.
    static void ReadBodyStyle(int aKind, CArchive& ar, CBody* aBody);
    static void CopyMeshBodyStyle(CBody* aTo, const CBody* aFrom);
    static void CopyMacroBodyStyle(CBody* aTo, const CBody* aFrom);
    static void StoreBodyProperties(CBodyProperties& aProps, const CBody* aBody);

    // --- saved plot state --------------------------------------------------------------------
    static int  ReadStateInt(CArchive& ar);
    static int  ReadStateMask(const CPlotStateBytes& aState);
    static void ReadPlotStateViewport(const CPlotStateBytes& aState, CWin* aTarget);
    /// Reads the pieces before aPiece (skipping them) and leaves ar at aPiece; false when the
    /// mask lacks it.
    bool SeekStatePiece(CArchive& ar, std::uint32_t aPiece);
    /// The 3D or mirror steps of the state (null when the piece is absent or says none).
    static std::unique_ptr<CSim3DManager>   ReadState3DSteps(const CPlotStateBytes& aState);
    static std::unique_ptr<CSymetryManager> ReadStateMirrorSteps(const CPlotStateBytes& aState);
    /// The placement block; false (zeros) when absent.
    static bool ReadStatePlacement(const CPlotStateBytes& aState, CPlacementBlock& aBlock);
    /// Range flag and the two bounds; false when absent.
    static bool ReadStateValueRange(const CPlotStateBytes& aState, int* aGiven, double* aFirst, double* aSecond);
    static bool ReadState3DView(const CPlotStateBytes& aState, int* aAzimuth, int* aElevation, double* aEye);
    static void ReadStateTitle(const CPlotStateBytes& aState, CTitle* aTarget);
    /// The scale piece at ar into aTarget when the types agree, else into a discarded legend.
    static void ReadStateScale(CArchive& ar, CScale* aTarget);
    static void WriteStateScale(CArchive& ar, CScale* aScale);
    /// The body states by name into the plot's bodies (or, with aModel, into its records).
    void ReadStateBodies(const CPlotStateBytes& aState, CFEMModel* aModel);
    /// The whole state of this plot with the pieces of aMask.
    std::vector<std::uint8_t> WritePlotState(std::uint32_t aMask);

    // --- accessors ---------------------------------------------------------------------------
    CWin&        GetViewport() { return m_win; }
    const CWin&  GetViewport() const { return m_win; }
    const double* GetPlacement() const { return m_placement; }
    bool  Is3D() const { return m_3DBody || m_surface3D; }
    bool  Has3DBody() const { return m_3DBody; }
    int   GetAzimuth() const { return m_azimuth; }
    int   GetElevation() const { return m_elevation; }
    void  SetViewAngles(int aAzimuth, int aElevation)
    {
        m_azimuth = aAzimuth;
        m_elevation = aElevation;
    }
    double GetEyeDistance() const { return m_eyeDistance; }
    int   GetToolState() const { return m_toolState; }
    void  SetToolState(int aState)
    {
        m_prevToolState = m_toolState;
        m_toolState = aState;
    }
    bool  GetValueRangeGiven() const { return m_valueRangeGiven; }
    /// Also disarms every tool (state -1, arrow cursor).
    void  EnableInteraction(bool aOn);
    bool  IsInteractionEnabled() const { return m_interaction; }
    void  SetValueTipMode(int aMode) { m_valueTipMode = aMode; }
    int   GetValueTipMode() const { return m_valueTipMode; }
    void  SetLayoutFlag(bool aOn) { m_layout = aOn; }
    const CString& GetToolName() const { return m_toolName; }
    const CString& GetBlankName() const { return m_blankName; }
    CUserOptions&  GetUserOptions() { return m_userOptions; }
    bool  GetSnapingSwitch() const { return m_snapingOn; }
    bool  IsPrinting() const { return m_printing; }
    bool  WasPaintedOnce() const { return m_paintedOnce; }
    CGLFontManager& GetFontManager() { return m_fonts; }
    /// The device the page objects measure their texts on, on screen and off alike.
    CDC& GetMeasureDC() { return m_measureDc; }

protected:
    // Bodies of one model's preparation: how many report ready, and which did.
    struct PreparationState
    {
        std::vector<bool>   fired;   ///< one per body event
        std::vector<CBody*> bodies;  ///< the body that took event i (not owned), null before
        int                 pending = 0;
        int                 generation = 0;  ///< counts the models, so late reports are dropped
        bool                started = false;  ///< the coordinator holds the preparation lock
    };
    /// Body aIndex of model aGeneration is ready; reports of another model are dropped.
    void bodyReady(int aGeneration, int aIndex);
    /// Whether body aBody has finished its preparation (a body without event always has).
    bool isBodyReady(const CBody* aBody);

    /// Index of the object with aId, -1 when none.
    int  indexOfId(int aId) const;
    int  lastIndexOfKind(int aKind) const;
    void insertAt(int aIndex, std::unique_ptr<CBaseObject> aObject, bool aSetWin);
    std::unique_ptr<CBaseObject> takeAt(int aIndex);
    /// The object with aId taken out of the list, or the last one when no object has the id.
    std::unique_ptr<CBaseObject> takeIdOrLast(int aId);
    void deleteWhere(bool (*aPredicate)(const CBaseObject&));
    /// Stops and forgets the coordinator of the last model and its body events.
    void closeBodyEvents();
    void clearHover();
    /// aText as the data tip at window pixel aX, aY; nothing without a tip window.
    void showTip(int aX, int aY, const CString& aText);
    /// Whether the permission query of a macro item kind lets aBody's item aIndex be
    /// highlighted (aMark: marked).
    bool mayTouchMacroItem(MacroItem aKind, bool aMark, int aIndex, const CBody& aBody);
    /// aBody rebuilds its display with the plot's context current, then a repaint.
    void rebuildBody(CBody& aBody);
    /// The highlighted macro item is toggled off and forgotten.
    void eraseMacroHover();
    /// One hover of a macro item kind (see HoverMacroEdge).
    void hoverMacroItem(MacroItem aKind, bool aSegment, int aX, int aY, unsigned aFlags);
    /// The hover of the items that a band of aKind selects.
    void hoverBandItems(BandKind aKind, int aX, int aY, unsigned aFlags);
    /// A band of one pixel at (aX, aY) in the overlay, in place of one whose release never came.
    void startBand(int aX, int aY);
    /// The band's moving corner goes to (aX, aY): its old figure leaves the overlay, the new
    /// one comes.
    void moveBandCorner(int aX, int aY);
    /// The title's band and pass after the plot.
    void drawTitle();
    /// The page objects in the current projection, then the title in its band, in the context
    /// current now; aHooks: with OnBeforeDraw and OnAfterDraw. The overlay is not drawn.
    void drawScene(bool aHooks);
    /// Lays aScale out when the plot's own context is current (aCurrent). Its colour bar is a
    /// display list of that context: made while another one is current, it would draw nothing
    /// here and its predecessor would be freed there. Without the context the scale waits for
    /// the next drawing in the window, which lays it out first.
    void layoutScale(CScale& aScale, bool aCurrent);

    std::unique_ptr<CSnapingManager> m_snaping;
    bool                     m_bound = false;
    IPlotWindow*             m_window = nullptr;  ///< not owned
    // The preparation lock is held by the coordinator while bodies are prepared.
    std::mutex               m_preparationLock;
    mutable std::mutex       m_eventLock;  ///< guards m_events
    std::condition_variable  m_eventsDone;
    PreparationState         m_events;
    std::thread              m_coordinator;
    std::unique_ptr<CMarkManager> m_markManager;
    CColorManager*           m_pendingColours = nullptr;  ///< not owned
    std::unique_ptr<CFEMModel>       m_modelCopy;
    std::unique_ptr<CSymetryManager> m_symmetryCopy;
    std::unique_ptr<CSim3DManager>   m_sim3DCopy;
    // Objects the mouse tools drag (not owned; they live in the list).
    CBaseObject* m_dragLabel = nullptr;
    CBaseObject* m_dragTextWindow = nullptr;
    CBaseObject* m_dragProfile = nullptr;
    CBaseObject* m_dragProfileLabel = nullptr;
    CBaseObject* m_dragAnchorLabel = nullptr;
    std::vector<std::unique_ptr<CBaseObject>> m_objects;  ///< drawing order, owned
    CWin         m_win;
    bool         m_valueRangeGiven = false;
    bool         m_interaction = true;
    CString      m_toolName;
    CString      m_blankName;
    int          m_valueTipMode = 0;
    bool         m_layout = true;
    CPlacementBlock m_placement = {};
    CBaseObject* m_newLabel = nullptr;  ///< not owned
    CArray<double> m_originXHistory;
    CArray<double> m_originYHistory;
    CArray<double> m_zoomXHistory;
    CArray<double> m_zoomYHistory;
    bool         m_profileDrag = false;
    bool         m_anchorDrag = false;
    int          m_toolState = -1;
    int          m_prevToolState = -1;
    unsigned     m_cursorId = 0;
    std::unique_ptr<CSelRect> m_selRect;
    std::optional<BandKind>   m_bandKind;  ///< of the last rubber-band press
    CBody*       m_copyBody = nullptr;  ///< not owned
    int          m_copyNode = -1;
    CDblPoint    m_anchorPoint;
    bool         m_3DBody = false;
    bool         m_surface3D = false;
    int          m_azimuth = 45;
    int          m_elevation = 68;
    int          m_rotateStartAzimuth = 45;
    int          m_rotateStartElevation = 68;
    int          m_rotateStartX = 0;
    int          m_rotateStartY = 0;
    double       m_eyeDistance = 3.0;
    bool         m_elementProbe = false;
    CUserOptions m_userOptions;
    // What the mouse hovers over (not owned).
    CBody*       m_hoverNodeBody = nullptr;
    int          m_hoverNode = -1;
    CBody*       m_hoverEdgeBody = nullptr;
    CBody*       m_hoverElementBody = nullptr;
    int          m_hoverElement = -1;
    int          m_hoverIndex1 = -1;
    int          m_hoverIndex2 = -1;
    CArray<unsigned> m_hoverNodes;
    CArray<unsigned> m_hoverElements;
    CArray<CMeshEdge>    m_hoverMeshEdges;
    CArray<CElementEdge> m_hoverElementEdges;
    bool         m_snapingOn = false;
    bool         m_printing = false;
    std::unique_ptr<COpenGLChecker> m_lists;
    bool         m_paintedOnce = false;
    bool         m_scaleStale = false;  ///< the scale waits to be laid out in the plot's context
    CWheelClock  m_wheelClock;
    CGLFontManager m_fonts;
    int          m_lastObjectId = 0;
    COverlay     m_overlay;
    CFontMeasureDevice m_measureDevice;
    CDC          m_measureDc{m_measureDevice};
    IDataTip*    m_dataTip = nullptr;  ///< not owned
    /// Calls posted to the GUI thread reach the plot only while this lives.
    std::shared_ptr<CContourManager*> m_self;
    CFramePlayer m_player;  ///< its play thread ends before the plot goes
};

} // namespace ContourSpace
