#include "graph2d/labelmanager.h"

#include "graph2d/labeldata.h"
#include "graph2d/labelpage.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

KX_IMPLEMENT_SERIAL(CLabelManager, CObject, "CLabelManager", 1)

namespace
{
constexpr std::uint8_t ManagerVersion = 1;

labelpage::SLoad* g_load = nullptr;  // the page being loaded (user-interface thread only)

/// Pages without a window measure on a plain display-like device.
IDrawDevice& plainDevice()
{
    static CRecordingDevice device;
    return device;
}
} // namespace

// --- Loading context ---------------------------------------------------------------------------

namespace labelpage
{
SLoad* Current()
{
    return g_load;
}

CLabel* ReadLabel(CArchive& ar)
{
    SLoad* load = Current();
    if (!load)
        ar.ThrowError(CArchiveException::badClass, "label outside its page");
    const bool fresh = ar.PeekObjectReference() == CArchive::RefKind::NewObject;
    CObject*   object = ar.ReadObject(CLabel::GetThisClass());
    if (!object)
        ar.ThrowError(CArchiveException::badClass, "missing label");
    auto* label = static_cast<CLabel*>(object);
    if (fresh)
        load->labels.push_back(label);
    return label;
}

CLabelData* ReadData(CArchive& ar)
{
    SLoad* load = Current();
    if (!load)
        ar.ThrowError(CArchiveException::badClass, "label data outside its page");
    const bool fresh = ar.PeekObjectReference() == CArchive::RefKind::NewObject;
    CObject*   object = ar.ReadObject(CLabelData::GetThisClass());
    if (!object)
        ar.ThrowError(CArchiveException::badClass, "missing label data");
    auto* data = static_cast<CLabelData*>(object);
    if (fresh)
        load->datas.push_back(data);
    return data;
}

void Hold(std::unique_ptr<CObject> aObject)
{
    if (SLoad* load = Current(); load && aObject)
        load->held.push_back(std::move(aObject));
}

bool IsHeld(const CObject* aObject)
{
    SLoad* load = Current();
    return load && aObject &&
           std::any_of(load->held.begin(), load->held.end(), [&](const auto& aHeld) { return aHeld.get() == aObject; });
}

std::unique_ptr<CObject> TakeHeld(const CObject* aObject)
{
    SLoad* load = Current();
    if (!load || !aObject)
        return nullptr;
    for (auto it = load->held.begin(); it != load->held.end(); ++it)
        if (it->get() == aObject)
        {
            std::unique_ptr<CObject> taken = std::move(*it);
            load->held.erase(it);
            return taken;
        }
    return nullptr;
}
} // namespace labelpage

// --- Measuring device context -------------------------------------------------------------------

CLabelManager::CMeasureDC::CMeasureDC(const CLabelManager* aManager)
{
    ILabelHost* host = aManager ? aManager->GetHost() : nullptr;
    m_dc = std::make_unique<CDC>(host ? host->GetMeasureDevice() : plainDevice());
    if (aManager)
        aManager->PrepareDC(m_dc.get());
    else
    {
        m_dc->SetMapMode(MM_ANISOTROPIC);
        m_dc->SetWindowExt(GetLogicalExtent());
        m_dc->SetViewportExt(m_dc->GetDeviceCaps(HORZRES), m_dc->GetDeviceCaps(VERTRES));
    }
}

CLabelManager::CMeasureDC::~CMeasureDC() = default;

// --- Construction ----------------------------------------------------------------------------------

CLabelManager::CLabelManager(ILabelHost* aHost) : m_host(aHost)
{
    m_labels.reserve(10);
}

CLabelManager::~CLabelManager()
{
    std::vector<CLabel*> labels;
    labels.swap(m_labels);
    m_active = m_hovered = nullptr;
    for (CLabel* label : labels)
        delete label;
}

void CLabelManager::PrepareDC(CDC* aDC, const CRect* aViewport) const
{
    aDC->SetMapMode(MM_ANISOTROPIC);
    aDC->SetWindowOrg(0, 0);
    aDC->SetWindowExt(GetLogicalExtent());
    CRect viewport;
    if (aViewport && !aViewport->IsRectEmpty())
        viewport = *aViewport;
    else if (!m_host)
        viewport = CRect(0, 0, aDC->GetDeviceCaps(HORZRES), aDC->GetDeviceCaps(VERTRES));
    else if (aDC->IsPrinting())
    {
        // A centred part of the page with the window's proportions.
        const CRect client = m_host->GetClientRect();
        const int   horz = aDC->GetDeviceCaps(HORZRES), vert = aDC->GetDeviceCaps(VERTRES);
        const int   cw = std::max(client.Width(), 1), ch = std::max(client.Height(), 1);
        int         width = static_cast<int>(0.8 * horz);
        int         height = static_cast<int>(static_cast<long long>(ch) * width / cw);
        if (height > static_cast<int>(0.8 * vert))
        {
            height = static_cast<int>(0.8 * vert);
            width = static_cast<int>(static_cast<long long>(cw) * height / ch);
        }
        const int x0 = static_cast<int>(0.1 * horz), y0 = static_cast<int>(0.1 * vert);
        viewport = CRect(x0, y0, x0 + width, y0 + height);
    }
    else
        viewport = m_host->GetClientRect();
    aDC->SetViewportOrg(viewport.left, viewport.top);
    aDC->SetViewportExt(std::max(viewport.Width(), 1), std::max(viewport.Height(), 1));
}

// --- The list ----------------------------------------------------------------------------------------

void CLabelManager::insertLabel(CLabel* aLabel)
{
    const std::size_t n = m_labels.size();
    std::size_t       at = n;
    if (CLabel* owner = aLabel->GetOwner())
    {
        // Right after the owner and the labels of the same owner that follow it.
        bool passed = false;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!passed)
            {
                passed = m_labels[i] == owner;
                continue;
            }
            if (m_labels[i]->GetOwner() != owner)
            {
                at = i;
                break;
            }
        }
    }
    else if (n > 0 && aLabel->GetLayer() < m_labels.back()->GetLayer())
    {
        at = 0;
        for (std::size_t i = n - 1; i-- > 0;)
            if (m_labels[i]->GetLayer() <= aLabel->GetLayer())
            {
                at = i + 1;
                break;
            }
    }
    m_labels.insert(m_labels.begin() + static_cast<std::ptrdiff_t>(at), aLabel);
}

void CLabelManager::AddLabel(CLabel* aLabel, bool aShow)
{
    if (!aLabel || FindLabel(aLabel) >= 0)
        return;
    if (!aLabel->m_manager)
        aLabel->m_manager = this;
    const bool wasEmpty = m_labels.empty();
    insertLabel(aLabel);
    if (wasEmpty && aLabel->IsVisible())
    {
        m_active = aLabel;
        aLabel->SetActive(true, false);
    }
    if (aShow && m_host)
        aLabel->Redraw(true);
}

CLabel* CLabelManager::GetLabel(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetLabelCount())
        throw CInvalidArgException("label " + std::to_string(aIndex) + " of " + std::to_string(GetLabelCount()));
    return m_labels[static_cast<std::size_t>(aIndex)];
}

int CLabelManager::FindLabel(const CLabel* aLabel) const
{
    auto it = std::find(m_labels.begin(), m_labels.end(), aLabel);
    return it == m_labels.end() ? -1 : static_cast<int>(it - m_labels.begin());
}

bool CLabelManager::DetachLabel(CLabel* aLabel)
{
    const int index = FindLabel(aLabel);
    if (index < 0)
        return false;
    NotifyLabels(aLabel, LabelCode(LabelRemoved, 0), 0);
    if (m_active == aLabel)
        Deactivate();
    if (m_hovered == aLabel)
    {
        m_hovered = nullptr;
        m_hitCode = HitNone;
    }
    m_labels.erase(m_labels.begin() + index);
    // Nothing keeps a pointer to a label that leaves the page.
    for (CLabel* label : m_labels)
        if (label->GetOwner() == aLabel)
            label->SetOwner(nullptr);
    for (SGuide& guide : m_guides)
        if (guide.label == aLabel)
            guide = SGuide();
    return true;
}

void CLabelManager::RemoveLabel(int aIndex)
{
    CLabel* label = GetLabel(aIndex);
    CRect   rect;
    {
        CMeasureDC dc(this);
        rect = label->GetDeviceRect(dc.get());
    }
    DetachLabel(label);
    delete label;
    InvalidateRect(&rect, true);
}

bool CLabelManager::DeleteLabel(CLabel* aLabel)
{
    const int index = FindLabel(aLabel);
    if (index < 0)
        return false;
    RemoveLabel(index);
    return true;
}

void CLabelManager::ShowLabel(CLabel* aLabel, bool aShow)
{
    if (!aLabel)
        return;
    if (aShow)
    {
        aLabel->SetVisible(true);
        aLabel->Redraw(true);
    }
    else
    {
        NotifyLabels(aLabel, LabelCode(LabelHidden, 0), 0);
        if (m_active == aLabel)
            Deactivate();
        if (m_hovered == aLabel)
        {
            m_hovered = nullptr;
            m_hitCode = HitNone;
        }
        CMeasureDC dc(this);
        const CRect rect = aLabel->GetDeviceRect(dc.get());
        InvalidateRect(&rect, true);
        aLabel->SetVisible(false);
    }
    m_modified = true;
}

void CLabelManager::InitialUpdate()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->OnInitialUpdate();
}

void CLabelManager::NotifyLabels(CLabel* aSender, unsigned aCode, std::intptr_t aParam)
{
    // A label may fix its edges in reply, which notifies again; the list stays as it is.
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        if (m_labels[i] != aSender)
            m_labels[i]->OnLabelChanged(aSender, aCode, aParam);
}

void CLabelManager::BringToFront(CLabel* aLabel)
{
    const std::size_t n = m_labels.size();
    if (!m_host || n < 2)
        return;
    const int found = FindLabel(aLabel);
    if (found < 0)
        return;
    const std::size_t first = static_cast<std::size_t>(found);
    std::size_t       groupEnd = first + 1;
    while (groupEnd < n && m_labels[groupEnd]->GetOwner() == aLabel)
        ++groupEnd;
    if (groupEnd == n)
        return;
    const CLabel* next = m_labels[groupEnd];
    CLabel*       owner = aLabel->GetOwner();
    if (next->GetLayer() != aLabel->GetLayer() || (owner && next->GetOwner() != owner))
        return;
    // Pass every following label of the same layer (and owner), with the labels it owns.
    std::size_t            passEnd = groupEnd;
    std::set<const CLabel*> passed;
    while (passEnd < n)
    {
        const CLabel* label = m_labels[passEnd];
        const bool    ownedByPassed = label->GetOwner() && passed.count(label->GetOwner());
        const bool    sameLayer = label->GetLayer() == aLabel->GetLayer() && (!owner || label->GetOwner() == owner);
        if (!ownedByPassed && !sameLayer)
            break;
        passed.insert(label);
        ++passEnd;
    }
    std::vector<CLabel*> group(m_labels.begin() + static_cast<std::ptrdiff_t>(first),
                               m_labels.begin() + static_cast<std::ptrdiff_t>(groupEnd));
    std::vector<CLabel*> over(m_labels.begin() + static_cast<std::ptrdiff_t>(groupEnd),
                              m_labels.begin() + static_cast<std::ptrdiff_t>(passEnd));
    std::copy(over.begin(), over.end(), m_labels.begin() + static_cast<std::ptrdiff_t>(first));
    std::copy(group.begin(), group.end(), m_labels.begin() + static_cast<std::ptrdiff_t>(first + over.size()));

    // What the group covered of the labels it jumped over is painted again.
    CMeasureDC dc(this);
    CRgn       region;
    for (CLabel* passedLabel : over)
    {
        if (!passedLabel->IsVisible())
            continue;
        const CRect a = passedLabel->GetDeviceRect(dc.get());
        for (CLabel* member : group)
        {
            if (!member->IsVisible())
                continue;
            CRect common;
            if (common.IntersectRect(a, member->GetDeviceRect(dc.get())))
            {
                CRgn piece(common);
                region.CombineRgn(&region, &piece, RGN_OR);
            }
        }
    }
    if (!region.IsEmpty())
    {
        m_erase = true;
        m_fullRedraw = true;
        for (const CRect& r : region.GetRects())
            m_host->InvalidateRect(&r, true);
    }
}

void CLabelManager::Deactivate()
{
    if (m_active)
        m_active->SetActive(false, true);
    m_active = nullptr;
    SendSetCursor();
}

void CLabelManager::ActivateHovered()
{
    if (m_hovered == m_active)
        return;
    if (m_active)
        m_active->SetActive(false, true);
    m_active = m_hovered;
    if (m_active)
    {
        m_active->SetActive(true, true);
        BringToFront(m_active);
    }
}

void CLabelManager::Invalidate(bool aErase)
{
    InvalidateRect(nullptr, aErase);
}

void CLabelManager::InvalidateRect(const CRect* aDeviceRect, bool aErase)
{
    // A pending erase stays until the paint: a later plain invalidation must not leave the
    // place of a removed or moved label unpainted.
    m_erase = m_erase || aErase;
    m_fullRedraw = true;
    if (m_host)
        m_host->InvalidateRect(aDeviceRect, aErase);
}

void CLabelManager::SendSetCursor()
{
    if (m_host)
        m_host->SendSetCursor();
}

// --- Drawing --------------------------------------------------------------------------------------------

void CLabelManager::Draw(CDC* aDC, const CRect* aViewport)
{
    PrepareDC(aDC, aViewport);
    const bool savedErase = m_erase, savedFull = m_fullRedraw;
    const bool paper = aDC->IsPrinting() || aDC->IsMetafile();
    const bool clip = !aDC->IsMetafile() && !aDC->IsPrintPreview();
    if (paper)
        m_erase = m_fullRedraw = true;
    else if (!m_fullRedraw && std::none_of(m_labels.begin(), m_labels.end(), [](const CLabel* l) { return l->IsDirty(); }))
        m_fullRedraw = true;

    if (m_erase && m_fullRedraw)
    {
        CBrush  white(RGB(255, 255, 255));
        CPen*   oldPen = aDC->SelectObject(GetStockPen(NULL_PEN));
        CBrush* oldBrush = aDC->SelectObject(&white);
        aDC->Rectangle(0, 0, 2000, -2000);
        aDC->SelectObject(oldPen);
        aDC->SelectObject(oldBrush);
    }

    auto hasArea = [aDC](CLabel* aLabel) {
        const CRect r = aLabel->GetRect(aDC);
        return r.left < r.right && r.bottom < r.top;
    };
    for (std::size_t i = 0; i < m_labels.size(); ++i)
    {
        CLabel* label = m_labels[i];
        if (!label->IsVisible() || !(m_fullRedraw || label->IsDirty()) || !hasArea(label))
            continue;
        if (clip)
        {
            // Labels above this one are not painted over.
            CRgn region(label->GetDeviceRect(aDC));
            for (std::size_t j = i + 1; j < m_labels.size(); ++j)
                if (m_labels[j]->IsVisible() && hasArea(m_labels[j]))
                {
                    CRgn above(m_labels[j]->GetDeviceRect(aDC));
                    region.CombineRgn(&region, &above, RGN_DIFF);
                }
            aDC->SelectClipRgn(&region);
        }
        label->DrawBackground(aDC);
        label->DrawContents(aDC);
        label->DrawFrame(aDC);
        if (clip)
            aDC->SelectClipRgn(nullptr);
    }
    if (paper)
    {
        m_erase = savedErase;
        m_fullRedraw = savedFull;
    }
    else
        m_erase = m_fullRedraw = false;
}

void CLabelManager::DrawPicture(CDC* aDC, CSize aSizePx)
{
    aDC->SetMapMode(MM_ANISOTROPIC);
    aDC->SetWindowOrg(0, 0);
    aDC->SetWindowExt(GetLogicalExtent());
    aDC->SetViewportOrg(0, 0);
    aDC->SetViewportExt(std::max(aSizePx.cx, 1), std::max(aSizePx.cy, 1));
    m_picture = true;
    for (std::size_t i = 0; i < m_labels.size(); ++i)
    {
        CLabel* label = m_labels[i];
        if (!label->IsVisible())
            continue;
        label->DrawBackground(aDC);
        label->DrawContents(aDC);
        label->DrawFrame(aDC);
    }
    m_picture = false;
}

void CLabelManager::CopyMetafile(CSize aHimetric)
{
    if (!m_host || !s_copyHook)
        return;
    CSize size = aHimetric;
    if (size.cx == 0 && size.cy == 0)
        size = m_host->GetClientRect().Size();
    else
    {
        CMeasureDC dc(this);
        dc->HIMETRICtoDP(&size);
        size = CSize(std::abs(size.cx), std::abs(size.cy));
    }
    s_copyHook(*this, size);
}

// --- Input -------------------------------------------------------------------------------------------------

void CLabelManager::hoverAt(const CPoint& aPoint)
{
    CMeasureDC dc(this);
    m_hovered = nullptr;
    m_hitCode = HitNone;
    for (std::size_t i = m_labels.size(); i-- > 0;)
    {
        CLabel* label = m_labels[i];
        if (!label->IsVisible())
            continue;
        const int code = label->HitTest(dc.get(), aPoint.x, aPoint.y);
        if (code == HitNone)
            continue;
        m_hovered = label;
        m_hitCode = code;
        // A handle resizes only edges that can be moved: free edges follow the contents.
        const bool horizontal = label->IsEdgeAnchored(EdgeLeft) && label->IsEdgeAnchored(EdgeRight);
        const bool vertical = label->IsEdgeAnchored(EdgeTop) && label->IsEdgeAnchored(EdgeBottom);
        if ((code == HitLeft || code == HitRight) && !horizontal)
            m_hitCode = HitInside;
        else if ((code == HitTop || code == HitBottom) && !vertical)
            m_hitCode = HitInside;
        else if (code >= HitTopLeft && code <= HitBottomLeft && !(horizontal && vertical))
            m_hitCode = HitInside;
        return;
    }
}

bool CLabelManager::WndProc(const SLabelEvent& aEvent)
{
    using Kind = SLabelEvent::Kind;
    if (!m_host)
        return false;
    if (aEvent.IsButtonPress())
        m_host->SetFocus();
    if (m_exclusive)
        return m_active ? m_active->WndProc(aEvent) : false;
    if (m_hovered && m_hovered->WndProc(aEvent))
        return true;
    if (m_locked)
        return false;
    switch (aEvent.kind)
    {
    case Kind::EraseBackground:
        m_erase = m_fullRedraw = true;
        return false;
    case Kind::SetCursor:
    {
        int cursor = CursorArrow;
        if (m_hovered && m_hovered == m_active)
            switch (m_hitCode)
            {
            case HitInside: cursor = m_dragging ? CursorMove : CursorArrow; break;
            case HitTopRight:
            case HitBottomLeft: cursor = CursorSizeNESW; break;
            case HitTop:
            case HitBottom: cursor = CursorSizeNS; break;
            case HitLeft:
            case HitRight: cursor = CursorSizeWE; break;
            case HitTopLeft:
            case HitBottomRight: cursor = CursorSizeNWSE; break;
            default: break;
            }
        m_host->SetCursor(cursor);
        return true;
    }
    case Kind::NcHitTest:
        if (!m_dragging)
            hoverAt(aEvent.point);
        return false;
    case Kind::LButtonDown:
        ActivateHovered();
        m_dragging = true;
        m_dragStart = aEvent.point;
        m_host->SendSetCursor();
        return true;
    case Kind::RButtonDown:
        ActivateHovered();
        return true;
    case Kind::MouseMove:
        if (m_dragging && m_active)
            dragStep(aEvent.point);
        return false;
    case Kind::LButtonUp:
        drop(aEvent.point);
        return true;
    default:
        return false;
    }
}

bool CLabelManager::OnCmdMsg(int aCommand)
{
    if (m_host && m_active && m_active->OnCmdMsg(aCommand))
        return true;
    switch (aCommand)
    {
    case ID_LABEL_COPY_METAFILE:
    case ID_EXPORT_BMP:
    case ID_EXPORT_JPEG:
    case ID_EXPORT_GIF:
    case ID_EXPORT_PNG:
        return s_commandHook && s_commandHook(*this, aCommand);
    default:
        return false;
    }
}

// --- Dragging ----------------------------------------------------------------------------------------------

void CLabelManager::clearGuides()
{
    m_guides.fill(SGuide());
}

void CLabelManager::dragStep(const CPoint& aPoint)
{
    CLabel* label = m_active;
    m_dragShown = true;
    m_host->SetCapture();

    CMeasureDC dc(this);
    CRect      r = label->GetDeviceRect(dc.get());
    const int  x = aPoint.x, y = aPoint.y;
    switch (m_hitCode)
    {
    case HitInside: r.OffsetRect(x - m_dragStart.x, y - m_dragStart.y); break;
    case HitTopLeft: r.left = x; r.top = y; break;
    case HitTopRight: r.top = y; r.right = x; break;
    case HitBottomRight: r.bottom = y; r.right = x; break;
    case HitBottomLeft: r.left = x; r.bottom = y; break;
    case HitTop: r.top = y; break;
    case HitBottom: r.bottom = y; break;
    case HitLeft: r.left = x; break;
    case HitRight: r.right = x; break;
    default: return;
    }

    // The rectangle stays in the window.
    const CRect client = m_host->GetClientRect();
    if (m_hitCode == HitInside)
    {
        if (r.right > client.right)
            r.OffsetRect(client.right - r.right, 0);
        if (r.left < client.left)
            r.OffsetRect(client.left - r.left, 0);
        if (r.bottom > client.bottom)
            r.OffsetRect(0, client.bottom - r.bottom);
        if (r.top < client.top)
            r.OffsetRect(0, client.top - r.top);
    }
    else
    {
        r.left = std::clamp(r.left, client.left, client.right);
        r.right = std::clamp(r.right, client.left, client.right);
        r.top = std::clamp(r.top, client.top, client.bottom);
        r.bottom = std::clamp(r.bottom, client.top, client.bottom);
    }
    m_dragRect = r;

    // Edges of other labels that the rectangle's edges meet exactly.
    clearGuides();
    if (!r.IsRectEmpty())
    {
        for (CLabel* other : m_labels)
        {
            if (other == label || !other->IsVisible())
                continue;
            CRect d = other->GetDeviceRect(dc.get());
            d.NormalizeRect();
            const bool xOverlap = d.left < r.right && r.left < d.right;
            const bool yOverlap = d.top < r.bottom && r.top < d.bottom;
            auto horizontal = [&](SGuide& g, int yEdge) {
                if (g.label || !xOverlap)
                    return;
                if (d.top == yEdge)
                    g.otherEdge = EdgeTop;
                else if (d.bottom == yEdge)
                    g.otherEdge = EdgeBottom;
                else
                    return;
                g.label = other;
                g.coord = yEdge;
                g.start = std::max(d.left, r.left);
                g.end = std::min(d.right, r.right);
            };
            auto vertical = [&](SGuide& g, int xEdge) {
                if (g.label || !yOverlap)
                    return;
                if (d.left == xEdge)
                    g.otherEdge = EdgeLeft;
                else if (d.right == xEdge)
                    g.otherEdge = EdgeRight;
                else
                    return;
                g.label = other;
                g.coord = xEdge;
                g.start = std::max(d.top, r.top);
                g.end = std::min(d.bottom, r.bottom);
            };
            horizontal(m_guides[GuideTop], r.top);
            horizontal(m_guides[GuideBottom], r.bottom);
            vertical(m_guides[GuideLeft], r.left);
            vertical(m_guides[GuideRight], r.right);
        }
    }
    m_host->RefreshOverlay();
}

std::vector<CRect> CLabelManager::GetGuideRects() const
{
    std::vector<CRect> rects;
    for (int i = 0; i < 4; ++i)
    {
        const SGuide& g = m_guides[static_cast<std::size_t>(i)];
        if (!g.label)
            continue;
        const int c = g.coord;
        switch (i)
        {
        case GuideTop:
        {
            const int shift = g.otherEdge == EdgeTop ? 1 : 0;
            rects.emplace_back(g.start, c - 1 + shift, g.end, c + 1 + shift);
            break;
        }
        case GuideBottom:
        {
            const int shift = g.otherEdge == EdgeBottom ? 1 : 0;
            rects.emplace_back(g.start, c - 1 - shift, g.end, c + 1 - shift);
            break;
        }
        case GuideLeft:
        {
            const int shift = g.otherEdge == EdgeLeft ? 1 : 0;
            rects.emplace_back(c - 1 + shift, g.start, c + 1 + shift, g.end);
            break;
        }
        default:
        {
            const int shift = g.otherEdge == EdgeRight ? 1 : 0;
            rects.emplace_back(c - 1 - shift, g.start, c + 1 - shift, g.end);
            break;
        }
        }
    }
    return rects;
}

void CLabelManager::drop(const CPoint& aPoint)
{
    m_dragging = false;
    if (m_dragShown)
    {
        m_host->ReleaseCapture();
        m_dragShown = false;
        CLabel* label = m_active;
        CMeasureDC dc(this);
        const CRect old = label ? label->GetDeviceRect(dc.get()) : CRect();
        const CRect r = m_dragRect;
        if (label && r != old && r.left <= r.right && r.top <= r.bottom)
        {
            InvalidateRect(&old, true);
            CPoint corners[2] = {r.TopLeft(), r.BottomRight()};
            dc->DPtoLP(corners, 2);
            const int left = corners[0].x, top = corners[0].y, right = corners[1].x, bottom = corners[1].y;
            const int code = m_hitCode;
            if (code == HitInside)
            {
                // Anchored edges go with the label; free ones keep following its contents.
                const int edges[4][2] = {{EdgeTop, top}, {EdgeLeft, left}, {EdgeBottom, bottom}, {EdgeRight, right}};
                for (const auto& e : edges)
                    if (label->IsEdgeAnchored(static_cast<unsigned>(e[0])))
                        label->SetEdge(static_cast<unsigned>(e[0]), e[1]);
            }
            else
            {
                auto fix = [&](unsigned aEdge, int aValue, unsigned aOpposite, int aOppositeValue) {
                    label->SetEdge(aEdge, aValue);
                    if (!label->IsEdgeAnchored(aOpposite))
                        label->SetEdge(aOpposite, aOppositeValue);
                };
                if (code == HitTopLeft || code == HitTop || code == HitTopRight)
                    fix(EdgeTop, top, EdgeBottom, bottom);
                if (code == HitTopLeft || code == HitLeft || code == HitBottomLeft)
                    fix(EdgeLeft, left, EdgeRight, right);
                if (code == HitBottomLeft || code == HitBottom || code == HitBottomRight)
                    fix(EdgeBottom, bottom, EdgeTop, top);
                if (code == HitTopRight || code == HitRight || code == HitBottomRight)
                    fix(EdgeRight, right, EdgeLeft, left);
            }
            // Matched edges are tied together: the free one follows the anchored one.
            const unsigned ownEdges[4] = {EdgeTop, EdgeBottom, EdgeLeft, EdgeRight};
            for (int i = 0; i < 4; ++i)
            {
                const SGuide g = m_guides[static_cast<std::size_t>(i)];
                if (!g.label)
                    continue;
                const bool otherSet = g.label->IsEdgeAnchored(g.otherEdge);
                const bool ownSet = label->IsEdgeAnchored(ownEdges[i]);
                if (otherSet && !ownSet)
                    g.label->SetEdgeRelative(g.otherEdge, label, ownEdges[i]);
                else if (!otherSet && ownSet)
                    label->SetEdgeRelative(ownEdges[i], g.label, g.otherEdge);
            }
            label->Redraw(true);
            m_modified = true;
        }
        clearGuides();
        m_host->RefreshOverlay();
    }
    hoverAt(aPoint);
    m_host->SendSetCursor();
}

// --- Windows list ------------------------------------------------------------------------------------------

std::vector<CLabel*> CLabelManager::GetListedLabels(const CLabel* aOwnerFilter) const
{
    std::vector<CLabel*> listed;
    for (CLabel* label : m_labels)
    {
        if (aOwnerFilter && label->GetOwner() != aOwnerFilter)
            continue;
        if (label->GetName().IsEmpty())
            continue;
        listed.push_back(label);
    }
    return listed;
}

// --- Archive -----------------------------------------------------------------------------------------------

void CLabelManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << ManagerVersion << static_cast<std::int32_t>(m_labels.size());
        for (const CLabel* label : m_labels)
            ar.WriteObject(label);
        ar << std::int32_t{m_locked};
        return;
    }
    loadPage(ar);
}

namespace
{
/// Takes apart what a refused page created, without following its pointers.
void discard(labelpage::SLoad& aLoad)
{
    for (CLabel* label : aLoad.labels)
        delete label;  // while loading, a label leaves its data alone
    for (CLabelData* data : aLoad.datas)
    {
        data->SetAutoDelete(false);
        data->DropLabelsUnchecked();
        delete data;
    }
    aLoad.labels.clear();
    aLoad.datas.clear();
}

/// True when an edge's value would be computed from itself.
bool edgeLoops(const CLabel* aLabel, unsigned aEdge)
{
    std::set<std::pair<const CLabel*, unsigned>> seen;
    const CLabel* label = aLabel;
    unsigned      edge = aEdge;
    while (label)
    {
        if (!seen.insert({label, edge}).second)
            return true;
        const CLabelCoord* c = &label->GetCoord(edge);
        if (!c->IsSet())
            c = &label->GetCoord(OppositeEdge(edge));
        if (!c->IsSet() || !c->IsRelative())
            return false;
        label = c->GetRelativeLabel();
        edge = c->GetRelativeEdge();
    }
    return false;
}
} // namespace

void CLabelManager::loadPage(CArchive& ar)
{
    if (labelpage::Current())
        ar.ThrowError(CArchiveException::badClass, "label page inside a label page");
    if (!m_labels.empty())
        ar.ThrowError(CArchiveException::badClass, "label page loaded twice");
    labelpage::SLoad load;
    load.manager = this;
    g_load = &load;
    try
    {
        std::uint8_t version = 0;
        ar >> version;
        if (version != ManagerVersion)
            ar.ThrowError(CArchiveException::badSchema, "label page version " + std::to_string(version));
        std::int32_t count = 0;
        ar >> count;
        if (count < 0)
            ar.ThrowError(CArchiveException::badIndex, "label count " + std::to_string(count));
        ar.CheckAvailable(static_cast<std::uint64_t>(count) * 2, "labels");
        std::vector<CLabel*> list;
        std::set<const CLabel*> inList;
        for (std::int32_t i = 0; i < count; ++i)
        {
            CLabel* label = labelpage::ReadLabel(ar);
            if (!inList.insert(label).second)
                ar.ThrowError(CArchiveException::badIndex, "label listed twice");
            list.push_back(label);
        }
        std::int32_t locked = 0;
        ar >> locked;

        // Everything the page refers to belongs to it.
        if (!load.held.empty())
            ar.ThrowError(CArchiveException::badClass, "object read ahead of an owner that never took it");
        if (load.labels.size() != list.size() ||
            !std::all_of(load.labels.begin(), load.labels.end(), [&](const CLabel* l) { return inList.count(l) != 0; }))
            ar.ThrowError(CArchiveException::badClass, "label not listed by its page");
        const std::set<const CLabelData*> datas(load.datas.begin(), load.datas.end());
        for (const CLabel* label : list)
        {
            if (label->GetOwner() && (label->GetOwner() == label || !inList.count(label->GetOwner())))
                ar.ThrowError(CArchiveException::badClass, "label owner outside the page");
            for (unsigned edge : {EdgeTop, EdgeLeft, EdgeBottom, EdgeRight})
            {
                const CLabelCoord& c = label->GetCoord(edge);
                if (c.IsRelative() && !inList.count(c.GetRelativeLabel()))
                    ar.ThrowError(CArchiveException::badClass, "label anchored outside the page");
            }
            if (CLabelData* data = label->GetData())
            {
                if (!datas.count(data))
                    ar.ThrowError(CArchiveException::badClass, "label data outside the page");
                const auto& shown = data->Labels();
                if (std::find(shown.begin(), shown.end(), label) == shown.end())
                    ar.ThrowError(CArchiveException::badClass, "label data that does not list its label");
            }
        }
        for (const CLabelData* data : load.datas)
            for (const CLabel* label : data->Labels())
                if (!inList.count(label) || label->GetData() != data)
                    ar.ThrowError(CArchiveException::badClass, "label data listing a label that does not show it");
        for (const CLabel* label : list)
            for (unsigned edge : {EdgeTop, EdgeLeft, EdgeBottom, EdgeRight})
                if (edgeLoops(label, edge))
                    ar.ThrowError(CArchiveException::badSchema, "label edges that follow each other in a loop");

        load.labels.clear();
        load.datas.clear();
        g_load = nullptr;
        for (CLabel* label : list)
            AddLabel(label, false);
        m_locked = locked != 0;
    }
    catch (...)
    {
        discard(load);
        g_load = nullptr;
        throw;
    }
}
