// The plot controller's lifecycle, its window messages and its list of page objects.
#include "contour/plot/contourmanager.h"

#include "contour/model/marks.h"
#include "contour/modelgl/body.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/scale.h"
#include "contour/plot/snapingmanager.h"
#include "contour/plot/title.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"

#include <algorithm>

namespace ContourSpace
{

KX_IMPLEMENT_SERIAL(CSnapingManager, CObject, "CSnapingManager", 0)

namespace
{
IPlotDialogs* g_dialogs = nullptr;

bool IsBody(const CBaseObject& o) { return o.IsType(kKindAnyBody); }
} // namespace

CContourManager::CContourManager()
    : m_lists(std::make_unique<COpenGLChecker>()), m_fonts(*m_lists),
      m_self(std::make_shared<CContourManager*>(this))
{
    m_originXHistory.Add(0.0);
    m_originYHistory.Add(0.0);
    m_zoomXHistory.Add(0.9);
    m_zoomYHistory.Add(0.9);
    m_win.SetZoomX(m_zoomXHistory.GetAt(0));
    m_win.SetZoomY(m_zoomYHistory.GetAt(0));
    m_win.SetOriginX(m_originXHistory.GetAt(0));
    m_win.SetOriginY(m_originYHistory.GetAt(0));
    m_toolState = -1;
    AddObject(std::make_unique<CTitle>());
    m_toolName = LoadCatalogueText(10336);
    m_blankName = LoadCatalogueText(10337);
    m_markManager = std::make_unique<CMarkManager>();
    InstallSnapingManager(CSnapingManager::GetThisClass());
}

CContourManager::~CContourManager()
{
    m_player.Stop();
    m_self.reset();
    // The bodies stop their preparation as they go, which lets the coordinator end; they go
    // before the mark manager they point to.
    DeleteAllObjects();
    closeBodyEvents();
    m_markManager.reset();
    m_modelCopy.reset();
    m_symmetryCopy.reset();
    m_sim3DCopy.reset();
    m_snaping.reset();
}

void CContourManager::Invalidate(bool aErase)
{
    if (m_window)
        m_window->RequestRepaint(aErase);
}

int CContourManager::GetBodyCount() const
{
    return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return IsBody(*o); }));
}

CBody* CContourManager::GetBodyAt(int aIndex) const
{
    int n = 0;
    for (const auto& o : m_objects)
        if (IsBody(*o) && n++ == aIndex)
            return static_cast<CBody*>(o.get());
    return nullptr;
}

// --- lifecycle ---------------------------------------------------------------------------

bool CContourManager::Create(IPlotWindow* aWindow)
{
    if (!aWindow)
        return false;
    m_window = aWindow;
    m_win.SetHwnd(aWindow);
    LayoutViewport();
    UpdateObjectViewports();
    ApplyHistoryEntry(0);
    SetResourceCursor(32512);  // the arrow
    if (!m_window->MakeCurrent())
    {
        m_window = nullptr;
        m_win.SetHwnd(nullptr);
        return false;
    }
    m_window->ReleaseCurrent();
    m_bound = true;
    return true;
}

void CContourManager::Destroy()
{
    CloseVideo();
    DeleteAllObjects();
    // The coordinator posts to the window: it ends before the window is forgotten.
    closeBodyEvents();
    m_cursorId = 0;
    m_bound = false;
    m_window = nullptr;
    m_win.SetHwnd(nullptr);
}

bool CContourManager::FilterMessage(const CPlotMessage& m, long* aResult)
{
    if (!m_win.GetHwnd())
        return false;
    long result = 1;
    switch (m.kind)
    {
    case CPlotMessage::Size: OnSize(m.flags, m.x, m.y); result = 0; break;
    case CPlotMessage::Paint: OnPaint(); result = 0; break;
    case CPlotMessage::EraseBackground: result = OnEraseBackground(m.dc) ? 1 : 0; break;
    case CPlotMessage::SetCursor: result = OnSetCursor() ? 1 : 0; break;
    case CPlotMessage::KeyDown: OnKeyDown(m.flags, static_cast<int>(m.repeat), m.keyFlags); break;
    case CPlotMessage::Char: OnChar(m.flags, static_cast<int>(m.repeat), m.keyFlags); break;
    case CPlotMessage::MouseMove: OnMouseMove(m.flags, m.x, m.y); break;
    case CPlotMessage::LButtonDown: OnLButtonDown(m.flags, m.x, m.y); break;
    case CPlotMessage::LButtonUp: OnLButtonUp(m.flags, m.x, m.y); break;
    case CPlotMessage::LButtonDblClk: OnLButtonDblClk(m.flags, m.x, m.y); break;
    case CPlotMessage::RButtonDown: OnRButtonDown(m.flags, m.x, m.y); break;
    case CPlotMessage::MouseWheel:
        OnMouseWheel(m.flags, static_cast<short>(m.wheelDelta), m.x, m.y);
        result = 0;
        break;
    case CPlotMessage::RedrawRequest: OnRedrawRequest(); break;
    default: return false;
    }
    if (aResult)
        *aResult = result;
    return true;
}

bool CContourManager::OnSetCursor()
{
    if (m_window && m_cursorId != 0)
        m_window->SetCursorResource(m_cursorId);
    return true;
}

bool CContourManager::SetResourceCursor(unsigned aId)
{
    if ((aId & 0xFFFF) == (m_cursorId & 0xFFFF))
        return false;
    m_cursorId = aId;
    if (m_window)
        m_window->SetCursorResource(aId);
    return true;
}

bool CContourManager::MakeCurrent()
{
    return m_window && m_window->MakeCurrent();
}

void CContourManager::ReleaseCurrent()
{
    if (m_window)
        m_window->ReleaseCurrent();
}

void CContourManager::InstallSnapingManager(const CRuntimeClass* aClass)
{
    std::unique_ptr<CObject> made(aClass ? aClass->CreateObject() : nullptr);
    auto* manager = dynamic_cast<CSnapingManager*>(made.get());
    if (!manager)
        return;
    made.release();
    std::unique_ptr<CSnapingManager> next(manager);
    if (m_snaping)
        next->Copy(*m_snaping);
    next->SetWin(m_win);
    next->SetManager(this);
    m_snaping = std::move(next);
}

void SetPlotDialogs(IPlotDialogs* aDialogs) { g_dialogs = aDialogs; }
IPlotDialogs* GetPlotDialogs() { return g_dialogs; }

// --- the page-object list ------------------------------------------------------------------

CBaseObject* CContourManager::GetObjectAt(int aIndex) const
{
    return aIndex >= 0 && aIndex < GetObjectCount() ? m_objects[size_t(aIndex)].get() : nullptr;
}

void CContourManager::insertAt(int aIndex, std::unique_ptr<CBaseObject> aObject, bool aSetWin)
{
    if (!aObject)
        return;
    aObject->SetManager(this);
    if (aSetWin)
        aObject->SetWin(m_win);
    m_objects.insert(m_objects.begin() + aIndex, std::move(aObject));
}

std::unique_ptr<CBaseObject> CContourManager::takeAt(int aIndex)
{
    std::unique_ptr<CBaseObject> o = std::move(m_objects[size_t(aIndex)]);
    m_objects.erase(m_objects.begin() + aIndex);
    return o;
}

int CContourManager::indexOfId(int aId) const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (m_objects[size_t(i)]->GetId() == aId)
            return i;
    return -1;
}

int CContourManager::lastIndexOfKind(int aKind) const
{
    for (int i = GetObjectCount() - 1; i >= 0; --i)
        if (m_objects[size_t(i)]->IsType(aKind))
            return i;
    return -1;
}

void CContourManager::AddObject(std::unique_ptr<CBaseObject> aObject)
{
    insertAt(GetObjectCount(), std::move(aObject), true);
}

void CContourManager::AddBody(std::unique_ptr<CBaseObject> aBody)
{
    insertAt(lastIndexOfKind(kKindAnyBody) + 1, std::move(aBody), true);
}

void CContourManager::AddValueLabel(std::unique_ptr<CBaseObject> aLabel)
{
    const int last = lastIndexOfKind(kKindLabel);
    insertAt(last < 0 ? GetObjectCount() : last + 1, std::move(aLabel), true);
}

int CContourManager::AddPageObject(std::unique_ptr<CBaseObject> aObject)
{
    if (!aObject)
        return 0;
    const int id = NewObjectId();
    aObject->SetId(id);
    AddObject(std::move(aObject));
    return id;
}

int CContourManager::NewObjectId()
{
    do
        ++m_lastObjectId;
    while (indexOfId(m_lastObjectId) >= 0);
    return m_lastObjectId;
}

std::unique_ptr<CBaseObject> CContourManager::takeIdOrLast(int aId)
{
    if (m_objects.empty())
        return nullptr;
    const int i = indexOfId(aId);
    return takeAt(i >= 0 ? i : GetObjectCount() - 1);
}

void CContourManager::MoveToEnd(int aId)
{
    if (auto o = takeIdOrLast(aId))
        insertAt(GetObjectCount(), std::move(o), false);
}

void CContourManager::MoveToEndAttached(int aId)
{
    if (auto o = takeIdOrLast(aId))
        AddObject(std::move(o));
}

void CContourManager::MoveValueLabelToEnd(int aId)
{
    if (auto o = takeIdOrLast(aId))
        AddValueLabel(std::move(o));
}

void CContourManager::MoveBodyToFront(int aId)
{
    if (auto o = takeIdOrLast(aId))
        AddBody(std::move(o));
}

void CContourManager::DeleteObjectById(int aId)
{
    const int i = indexOfId(aId);
    if (i >= 0)
        takeAt(i).reset();
}

void CContourManager::deleteWhere(bool (*aPredicate)(const CBaseObject&))
{
    // Taken out of the list first: a body that goes may still report ready to the plot.
    std::vector<std::unique_ptr<CBaseObject>> gone;
    for (int i = GetObjectCount() - 1; i >= 0; --i)
        if (aPredicate(*m_objects[size_t(i)]))
            gone.push_back(takeAt(i));
    gone.clear();
}

void CContourManager::DeleteBodies()
{
    EndDrags();
    WaitForPreparation();
    const bool current = MakeCurrent();
    deleteWhere([](const CBaseObject& o) {
        return o.IsType(kKindLabel) || o.IsType(kKindAnyBody) || o.IsType(kKindProfile) ||
               o.IsType(kKindProfileLabel) || o.IsType(kKindCoordinate);
    });
    if (current)
        ReleaseCurrent();
    Invalidate(true);
}

void CContourManager::DeleteAllObjects()
{
    deleteWhere([](const CBaseObject&) { return true; });
}

void CContourManager::DeleteScale()
{
    const int i = [this] {
        for (int k = 0; k < GetObjectCount(); ++k)
            if (m_objects[size_t(k)]->IsType(kKindAnyScale))
                return k;
        return -1;
    }();
    if (i >= 0)
        takeAt(i).reset();
}

int CContourManager::GetFirstBodyPosition() const
{
    for (int i = 0; i < GetObjectCount(); ++i)
        if (IsBody(*m_objects[size_t(i)]))
            return i;
    return -1;
}

CBody* CContourManager::GetNextBody(int& aPosition) const
{
    CBaseObject* o = GetObjectAt(aPosition);
    int next = aPosition + 1;
    while (next < GetObjectCount() && !IsBody(*m_objects[size_t(next)]))
        ++next;
    aPosition = next < GetObjectCount() ? next : -1;
    return o && IsBody(*o) ? static_cast<CBody*>(o) : nullptr;
}

namespace
{
template <class T> T* FirstOf(const std::vector<std::unique_ptr<CBaseObject>>& aList, int aKind)
{
    for (const auto& o : aList)
        if (o->IsType(aKind))
            return static_cast<T*>(o.get());
    return nullptr;
}

template <class T> T* FirstOfId(const std::vector<std::unique_ptr<CBaseObject>>& aList, int aKind, int aId)
{
    for (const auto& o : aList)
        if (o->IsType(aKind) && o->GetId() == aId)
            return static_cast<T*>(o.get());
    return nullptr;
}
} // namespace

CBody* CContourManager::GetFirstBody() const { return FirstOf<CBody>(m_objects, kKindAnyBody); }
CBody* CContourManager::FindBodyById(int aId) const { return FirstOfId<CBody>(m_objects, kKindAnyBody, aId); }
CTitle* CContourManager::GetTitle() const { return FirstOf<CTitle>(m_objects, kKindTitle); }
CScale* CContourManager::GetScale() const { return FirstOf<CScale>(m_objects, kKindAnyScale); }
CCoordinate* CContourManager::GetCoordinateSymbol() const { return FirstOf<CCoordinate>(m_objects, kKindCoordinate); }
CBaseObject* CContourManager::GetFirstProfile() const { return FirstOf<CBaseObject>(m_objects, kKindProfile); }
CBaseObject* CContourManager::FindProfileById(int aId) const
{
    return FirstOfId<CBaseObject>(m_objects, kKindProfile, aId);
}
CBaseObject* CContourManager::FindProfileLabelById(int aId) const
{
    return FirstOfId<CBaseObject>(m_objects, kKindProfileLabel, aId);
}
CBaseObject* CContourManager::FindTextWindowById(int aId) const
{
    return FirstOfId<CBaseObject>(m_objects, kKindTextWindow, aId);
}

CBody* CContourManager::FindBodyByName(const CString& aName) const
{
    for (const auto& o : m_objects)
        if (IsBody(*o) && static_cast<const CBody&>(*o).GetName() == aName)
            return static_cast<CBody*>(o.get());
    return nullptr;
}

CBaseObject* CContourManager::FindValueLabelById(int aId) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsType(kKindLabel) && (*it)->GetId() == aId)
            return it->get();
    return nullptr;
}

CBaseObject* CContourManager::HitFromTail(int aKind, int aX, int aY) const
{
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->IsType(aKind) && (*it)->HitTest(aX, aY))
            return it->get();
    return nullptr;
}

CBaseObject* CContourManager::TextWindowAt(int aX, int aY) const { return HitFromTail(kKindTextWindow, aX, aY); }
CBaseObject* CContourManager::ValueLabelAt(int aX, int aY) const { return HitFromTail(kKindLabel, aX, aY); }
CBaseObject* CContourManager::ProfileAt(int aX, int aY) const { return HitFromTail(kKindProfile, aX, aY); }
CBaseObject* CContourManager::ProfileLabelAt(int aX, int aY) const
{
    return HitFromTail(kKindProfileLabel, aX, aY);
}

bool CContourManager::SelectedObjectId(int aKind, int* aId) const
{
    for (const auto& o : m_objects)
        if (o->IsType(aKind) && o->IsSelected())
        {
            if (aId)
                *aId = o->GetId();
            return true;
        }
    return false;
}

bool CContourManager::HasObjectOfKind(int aKind) const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [aKind](const auto& o) { return o->IsType(aKind); });
}

bool CContourManager::AnyVisibleOfKind(int aKind) const
{
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [aKind](const auto& o) { return o->IsType(aKind) && o->IsVisible(); });
}

bool CContourManager::AnyBodyShowsElements() const
{
    for (const auto& o : m_objects)
        if (auto* mesh = dynamic_cast<const CBodyMesh*>(o.get()); mesh && mesh->GetShowElements())
            return true;
    return false;
}

int CContourManager::GetCommonBodyType() const
{
    int common = -1;
    bool first = true;
    for (const auto& o : m_objects)
    {
        if (!IsBody(*o))
            continue;
        if (first)
            common = o->GetType();
        else if (o->GetType() != common)
            return -1;
        first = false;
    }
    return common;
}

void CContourManager::DeselectAll()
{
    for (const auto& o : m_objects)
        o->Deselect();
}

bool CContourManager::AnySelected() const
{
    return std::any_of(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->IsSelected(); });
}

namespace
{
bool SelectOnly(CContourManager& aPlot, CBaseObject* aObject)
{
    if (!aObject)
        return false;
    const bool was = aObject->IsSelected();
    aPlot.DeselectAll();
    aObject->Select();
    return !was;
}
} // namespace

bool CContourManager::SelectTitleOnly() { return SelectOnly(*this, GetTitle()); }
bool CContourManager::SelectScaleOnly() { return SelectOnly(*this, GetScale()); }

CBody* CContourManager::BodyAtPixel(int aX, int aY) const
{
    const CDblPoint p = ScreenToWorld(m_win, aX, aY, true);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if (IsBody(**it) && HitsBody(static_cast<CBody&>(**it), p, kHitAllKinds))
            return static_cast<CBody*>(it->get());
    return nullptr;
}

bool CContourManager::IsBodyAtPixel(const CBody* aBody, int aX, int aY) const
{
    return aBody && HitsBody(const_cast<CBody&>(*aBody), ScreenToWorld(m_win, aX, aY, true), kHitAllKinds);
}

int CContourManager::FindBodyAt(CDblPoint aWorld) const
{
    return FindNextBodyAt(-1, aWorld);
}

int CContourManager::FindNextBodyAt(int aPosition, CDblPoint aWorld) const
{
    for (int i = aPosition + 1; i < GetObjectCount(); ++i)
        if (IsBody(*m_objects[size_t(i)]) && HitsBody(static_cast<CBody&>(*m_objects[size_t(i)]), aWorld, kHitAllKinds))
            return i;
    return -1;
}

void CContourManager::clearHover()
{
    m_hoverNodeBody = nullptr;
    m_hoverEdgeBody = nullptr;
    m_hoverElementBody = nullptr;
    m_hoverNode = m_hoverElement = m_hoverIndex1 = m_hoverIndex2 = -1;
    m_hoverNodes.RemoveAll();
    m_hoverElements.RemoveAll();
    m_hoverMeshEdges.RemoveAll();
    m_hoverElementEdges.RemoveAll();
}

} // namespace ContourSpace
