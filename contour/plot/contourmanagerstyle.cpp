// The plot controller's display switches, the setters of title and legend, the host's
// commands, the value queries and the transfer of display settings between bodies.
#include "contour/plot/contourmanager.h"

#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymacrovalue.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "platform/archive.h"

#include <algorithm>

namespace ContourSpace
{

bool CContourManager::OnCommand(int aId)
{
    switch (aId)
    {
    case kCmdZoomBack: ZoomBack(); return true;
    case kCmdShowAll: ShowAll(); return true;
    case kCmdToggleElements: ToggleBodyElements(); return true;
    case kCmdScaleShow: OnScaleShow(); return true;
    case kCmdElementProbe: ToggleElementProbe(); return true;
    case kCmdRotateLeft:
        SetToolState(18);
        SetResourceCursor(10057);
        RotatePicture(90.0);
        Invalidate(true);
        return true;
    case kCmdRotateRight:
        SetToolState(19);
        SetResourceCursor(10058);
        RotatePicture(-90.0);
        Invalidate(true);
        return true;
    case kCmdResetPicture: ResetPicture(); return true;
    case kCmdAxisRanges: ChangeAxisRanges(); return true;
    case kCmdSaveToFile: OnSaveToFile(); return true;
    case kCmdCopyToClipboard: CopyToClipboard(0, 0); return true;
    default: return OnLabelCommand(aId) || OnToolCommand(aId);
    }
}

void CContourManager::ToggleBodyElements()
{
    const bool show = !AnyBodyShowsElements();
    for (const auto& o : m_objects)
    {
        if (auto* mesh = dynamic_cast<CBodyMesh*>(o.get()))
            mesh->SetShowElements(show);
        else if (auto* macro = dynamic_cast<CBodyMacro*>(o.get()))
            macro->SetShowElements(show);
    }
    Invalidate(true);
}

// --- title ---------------------------------------------------------------------------------

void CContourManager::SetTitleText(const CString& aText)
{
    if (CTitle* title = GetTitle())
        title->SetTitle(aText);
    Invalidate(true);
}

void CContourManager::SetCommentText(const CString& aText)
{
    if (CTitle* title = GetTitle())
        title->SetComment(aText);
    Invalidate(true);
}

void CContourManager::SetTitleColour(COLORREF aColour)
{
    if (CTitle* title = GetTitle())
        title->SetTitleColor(aColour);
    Invalidate(true);
}

void CContourManager::SetCommentColour(COLORREF aColour)
{
    if (CTitle* title = GetTitle())
        title->SetCommentColor(aColour);
    Invalidate(true);
}

void CContourManager::SetTitleFont(LOGFONT aFont)
{
    if (CTitle* title = GetTitle())
        title->SetTitleFont(aFont);
    Relayout();
    Invalidate(true);
}

void CContourManager::SetCommentFont(LOGFONT aFont)
{
    if (CTitle* title = GetTitle())
        title->SetCommentFont(aFont);
    Relayout();
    Invalidate(true);
}

void CContourManager::ShowTitle(bool aShow)
{
    CTitle* title = GetTitle();
    if (!title)
        return;
    if (aShow)
        title->Show();
    else
        title->Hide();
    LayoutViewport();
    UpdateObjectViewports();
    Relayout();
    Invalidate(true);
}

// --- legend --------------------------------------------------------------------------------

void CContourManager::SetScaleTitle(const CString& aText)
{
    if (CScale* scale = GetScale())
        scale->SetTitle(aText);
}

CScale* CContourManager::SetScaleLevelFont(LOGFONT aFont)
{
    CScale* scale = GetScale();
    if (scale)
        scale->SetLevelFont(aFont);
    return scale;
}

CScale* CContourManager::SetScaleTitleFont(LOGFONT aFont)
{
    CScale* scale = GetScale();
    if (scale)
        scale->SetTitleFont(aFont);
    return scale;
}

void CContourManager::UpdateScale()
{
    if (CScale* scale = GetScale())
    {
        scale->ResetPosition();
        const bool current = MakeCurrent();
        scale->Layout();
        if (current)
            ReleaseCurrent();
    }
    Invalidate(true);
}

void CContourManager::LayoutScale()
{
    if (CScale* scale = GetScale())
    {
        const bool current = MakeCurrent();
        scale->Layout();
        if (current)
            ReleaseCurrent();
    }
}

void CContourManager::OnScaleShow()
{
    CScale* scale = GetScale();
    if (!scale)
        return;
    if (scale->IsVisible())
        scale->Hide();
    else
        scale->Show();
    Invalidate(true);
}

// --- value queries -------------------------------------------------------------------------

bool CContourManager::ComputeValueRange(double* aMin, double* aMax, bool* aAllShown) const
{
    *aMin = kHugeValue;
    *aMax = -kHugeValue;
    *aAllShown = true;
    bool widened = false;
    auto widen = [&](double lo, double hi) {
        *aMin = std::min(*aMin, lo);
        *aMax = std::max(*aMax, hi);
        widened = true;
    };
    for (const auto& o : m_objects)
    {
        CBodyProperties p;
        if (auto* mesh = dynamic_cast<const CBodyMesh*>(o.get()); mesh && o->IsType(kKindMesh))
        {
            mesh->StoreProperties(&p);
            const bool visible = mesh->IsVisible();
            double lo = 0.0, hi = 0.0;
            mesh->GetValueRange(&lo, &hi);
            switch (p.typeCode)
            {
            case CFEMBody::Scalar:
                if (visible && p.showContourLines)
                    widen(lo, hi);
                else
                    *aAllShown = false;
                break;
            case CFEMBody::Vector:
                if (visible && p.showVectors)
                    widen(lo, hi);
                else
                    *aAllShown = false;
                break;
            case CFEMBody::Spline:
                if (!(visible && (p.showGridH || p.showGridV)))
                    *aAllShown = false;
                break;
            case CFEMBody::Material:
                if (!(visible && p.showMaterials))
                    *aAllShown = false;
                break;
            default: break;
            }
        }
        else if (auto* macro = dynamic_cast<const CBodyMacroScalar*>(o.get()))
        {
            macro->StoreProperties(&p);
            double lo = 0.0, hi = 0.0;
            macro->GetValueRange(&lo, &hi);
            if (macro->IsVisible() && p.showContourLines)
                widen(lo, hi);
            else
                *aAllShown = false;
        }
    }
    return widened;
}

bool CContourManager::HasValueDisplay() const
{
    double lo = 0.0, hi = 0.0;
    bool all = false;
    const bool ranged = ComputeValueRange(&lo, &hi, &all);
    for (const auto& o : m_objects)
    {
        if (!o->IsType(kKindAnyBody) || !o->IsVisible())
            continue;
        CBodyProperties p;
        static_cast<const CBody&>(*o).StoreProperties(&p);
        if ((o->IsType(kKindScalar) || o->IsType(kKindMacroScalar)) && p.showContourLines)
            return true;
        if (o->IsType(kKindVector) && p.showVectors && !(ranged && hi == 0.0))
            return true;
        if (o->IsType(kKindMaterial) && p.showMaterials)
            return true;
    }
    return false;
}

bool CContourManager::HasScalarBodies(bool* aHasVectors) const
{
    bool scalars = false, vectors = false;
    for (const auto& o : m_objects)
    {
        scalars = scalars || o->IsType(kKindScalar) || o->IsType(kKindMacroScalar);
        vectors = vectors || o->IsType(kKindVector);
    }
    if (aHasVectors)
        *aHasVectors = vectors;
    return scalars;
}

// --- body styles ---------------------------------------------------------------------------

void CContourManager::StoreBodyProperties(CBodyProperties& aProps, const CBody* aBody)
{
    if (aBody)
        aBody->StoreProperties(&aProps);
}

void CContourManager::CopyMeshBodyStyle(CBody* aTo, const CBody* aFrom)
{
    if (!aTo || !aFrom)
        return;
    CBodyProperties from, to;
    aFrom->StoreProperties(&from);
    aTo->StoreProperties(&to);
    to.name = from.name;
    to.angle = from.angle;
    to.role = from.role;
    to.showElements = from.showElements;
    to.showOutline = from.showOutline;
    to.showNodes = from.showNodes;
    to.showFill = from.showFill;
    to.fillColour = from.fillColour;
    aTo->ApplyProperties(&to);
    auto* meshTo = dynamic_cast<CBodyMesh*>(aTo);
    auto* meshFrom = dynamic_cast<const CBodyMesh*>(aFrom);
    if (meshTo && meshFrom)
        meshTo->SetLayerFlag(meshFrom->GetLayerFlag());
}

void CContourManager::CopyMacroBodyStyle(CBody* aTo, const CBody* aFrom)
{
    if (!aTo || !aFrom)
        return;
    CBodyProperties from, to;
    aFrom->StoreProperties(&from);
    aTo->StoreProperties(&to);
    const int objectId = to.objectId, typeCode = to.typeCode;
    if (dynamic_cast<const CBodyMacro*>(aFrom) && dynamic_cast<CBodyMacro*>(aTo))
        to = from;  // both of the macro family: every switch and colour
    else
    {
        to.name = from.name;
        to.angle = from.angle;
        to.role = from.role;
        to.visible = from.visible;
        to.showElements = from.showElements;
        to.showOutline = from.showOutline;
        to.showNodes = from.showNodes;
        to.showFill = from.showFill;
    }
    to.objectId = objectId;
    to.typeCode = typeCode;
    aTo->ApplyProperties(&to);
    auto* materialTo = dynamic_cast<CBodyMacroMaterial*>(aTo);
    auto* valueFrom = dynamic_cast<const CBodyMacroValue*>(aFrom);
    if (materialTo && valueFrom)
        materialTo->SetColorManager(*const_cast<CBodyMacroValue*>(valueFrom)->GetColorManager());
}

void CContourManager::ReadBodyStyle(int aKind, CArchive& ar, CBody* aBody)
{
    if (!aBody || CBody::IsMeshKind(aBody->GetType()) != CBody::IsMeshKind(aKind))
        return;
    std::unique_ptr<CBody> stored = CreateBodyOfKind(aKind);
    if (!stored)
        ar.ThrowError(CArchiveException::badClass, "stored body of kind " + std::to_string(aKind));
    stored->Serialize(ar);
    if (CBody::IsMeshKind(aKind))
        CopyMeshBodyStyle(aBody, stored.get());
    else
        CopyMacroBodyStyle(aBody, stored.get());
}

} // namespace ContourSpace
