// The plot controller's display switches, the setters of title and legend, the style
// commands and their dialogs, the host's commands, the value queries and the transfer of
// display settings between bodies.
#include "contour/plot/contourmanager.h"

#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymacrovalue.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/bodystore.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotdialogs.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "platform/archive.h"

#include <algorithm>

namespace ContourSpace
{

namespace
{
/// Writes every body's display settings into its record of aModel, so that a plot built
/// again from the model shows them. The bodies stand in the order of the records that make
/// one (type codes 0 to 8).
void StoreBodyDisplays(CFEMModel* aModel, const CContourManager& aPlot)
{
    if (!aModel)
        return;
    int pos = aPlot.GetFirstBodyPosition();
    for (int i = 0; i < aModel->GetBodyCount() && pos != -1; ++i)
    {
        CFEMBody& record = *aModel->GetBody(i);
        if (record.type < CFEMBody::Mesh || record.type > CFEMBody::MacroMaterial)
            continue;
        if (const CBody* body = aPlot.GetNextBody(pos))
            StoreBodyDisplay(record, *body);
    }
}
} // namespace

bool CContourManager::OnCommand(int aId)
{
    switch (aId)
    {
    case kCmdZoomBack: ZoomBack(); return true;
    case kCmdShowAll: ShowAll(); return true;
    case kCmdToggleElements: ToggleBodyElements(); return true;
    case kCmdScaleShow: OnScaleShow(); return true;
    case kCmdScaleStyle: OnScaleStyle(); return true;
    case kCmdTitleShow: OnTitleShow(); return true;
    case kCmdTitleStyle: OnTitleStyle(); return true;
    case kCmdPictureStyle: OnPictureStyle(nullptr); return true;
    case kCmdValueLabelStyle: OnValueLabelStyle(nullptr); return true;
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
    default: return OnLabelCommand(aId) || OnToolCommand(aId) || OnPlayerCommand(aId);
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
    StoreBodyDisplays(m_modelCopy.get(), *this);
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
    // The band counts only lines that are shown, so both go with the title.
    title->SetVisible(aShow);
    title->ShowTitle(aShow);
    title->ShowComment(aShow);
    LayoutViewport();
    UpdateObjectViewports();
    const bool current = MakeCurrent();
    RebuildBodies();
    if (CScale* scale = GetScale())
        layoutScale(*scale, current);
    if (current)
        ReleaseCurrent();
    Invalidate(true);
}

void CContourManager::OnTitleShow()
{
    if (const CTitle* title = GetTitle())
        ShowTitle(!title->IsVisible());
}

void CContourManager::OnTitleStyle()
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    CTitle*       title = GetTitle();
    if (!dialogs || !title)
        return;
    STitleValues values;
    values.titleFont = title->GetTitleFont();
    values.commentFont = title->GetCommentFont();
    values.titleColour = title->GetTitleColor();
    values.commentColour = title->GetCommentColor();
    values.title = title->GetTitle();
    values.comment = title->GetComment();
    values.showTitle = title->IsTitleShown();
    values.showComment = title->IsCommentShown();
    values.fillColour = title->GetBackColor();
    values.lineColour = title->GetFrameColor();
    if (dialogs->RunTitle(m_window, values) != IDOK)
        return;
    title->SetTitleFont(values.titleFont);
    title->SetCommentFont(values.commentFont);
    title->SetTitleColor(values.titleColour);
    title->SetCommentColor(values.commentColour);
    title->SetTitle(values.title);
    title->SetComment(values.comment);
    title->ShowTitle(values.showTitle);
    title->ShowComment(values.showComment);
    title->SetBackColor(values.fillColour);
    title->SetFrameColor(values.lineColour);
    title->Show();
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
        layoutScale(*scale, current);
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
        layoutScale(*scale, current);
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

namespace
{
/// What both legend dialogs show of a legend: title, fonts, colours and the title's switch.
template <class TValues> void TakeLegendStyle(const CScale& aLegend, TValues& aValues)
{
    aValues.title = aLegend.GetTitle();
    aValues.levelFont = aLegend.GetLevelFont();
    aValues.titleFont = aLegend.GetTitleFont();
    aValues.showTitle = aLegend.IsTitleShown();
    aValues.titleColour = aLegend.GetTitleColor();
    aValues.levelColour = aLegend.GetLevelColor();
}

template <class TValues> void GiveLegendStyle(const TValues& aValues, CScale& aLegend)
{
    aLegend.SetTitle(aValues.title);
    aLegend.SetLevelFont(aValues.levelFont);
    aLegend.SetTitleFont(aValues.titleFont);
    aLegend.ShowTitle(aValues.showTitle);
    aLegend.SetTitleColor(aValues.titleColour);
    aLegend.SetLevelColor(aValues.levelColour);
}
} // namespace

void CContourManager::OnScaleStyle()
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    CScale*       scale = GetScale();
    if (!dialogs || !scale)
        return;
    if (auto* ramp = dynamic_cast<CConScale*>(scale))
    {
        SColourScaleValues values;
        TakeLegendStyle(*ramp, values);
        values.range = ramp->GetColorRange();
        values.decimals = ramp->GetDecimals();
        values.valueRangeGiven = m_valueRangeGiven;
        if (dialogs->RunColourScale(values) != IDOK)
            return;
        const bool current = MakeCurrent();
        for (const auto& o : m_objects)
            if (auto* mesh = dynamic_cast<CBodyMesh*>(o.get()); mesh && o->IsType(kKindMesh))
                mesh->SetColorRange(values.range);
            else if (auto* value = dynamic_cast<CBodyMacroValue*>(o.get()); value && o->IsType(kKindMacroValue))
                value->SetColorRange(values.range);
        if (current)
            ReleaseCurrent();
        ramp->SetColorRange(values.range);
        GiveLegendStyle(values, *ramp);
        ramp->SetDecimals(values.decimals);
        LayoutScale();
        SetValueLabelDecimals(values.decimals);
    }
    else if (auto* boxes = dynamic_cast<CDisScale*>(scale))
    {
        SDiscreteScaleValues values;
        TakeLegendStyle(*boxes, values);
        values.colours = *boxes->GetColorManager();
        if (dialogs->RunDiscreteScale(values) != IDOK)
            return;
        const bool current = MakeCurrent();
        for (const auto& o : m_objects)
            if (auto* mesh = dynamic_cast<CBodyMesh*>(o.get()); mesh && o->IsType(kKindMesh))
            {
                mesh->SetColorManager(values.colours);
                mesh->Rebuild();
            }
            else if (auto* value = dynamic_cast<CBodyMacroValue*>(o.get()); value && o->IsType(kKindMacroValue))
            {
                value->SetColorManager(values.colours);
                value->Rebuild();
            }
        GiveLegendStyle(values, *boxes);
        boxes->SetColorManager(values.colours);
        boxes->Layout();
        if (current)
            ReleaseCurrent();
    }
    else
        return;
    Invalidate(true);
}

bool CContourManager::OnValueLabelStyle(CLabel* aSelected)
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    if (!dialogs)
        return false;
    SValueLabelStyleValues values;
    values.selectedId = aSelected ? aSelected->GetId() : 0;
    for (const auto& o : m_objects)
        if (o->IsType(kKindLabel))
            values.labels.push_back(std::make_unique<CLabel>(static_cast<CLabel&>(*o)));
    // The decimals the dialog starts with: the colour legend's, else the first label's.
    const int scaleDecimals = GetScaleDecimals();
    values.decimals = scaleDecimals >= 0 ? scaleDecimals : values.labels.empty() ? 0 : values.labels.front()->GetDecimals();
    if (dialogs->RunValueLabelStyle(m_window, values) == IDCANCEL)
        return false;
    for (const auto& copy : values.labels)
        if (CBaseObject* label = copy ? FindValueLabelById(copy->GetId()) : nullptr; label && label->IsType(kKindLabel))
            static_cast<CLabel*>(label)->CopyFrom(*copy);
    if (auto* ramp = dynamic_cast<CConScale*>(GetScale()))
    {
        ramp->SetDecimals(values.decimals);
        LayoutScale();
    }
    Invalidate(true);
    return true;
}

// --- the picture style ---------------------------------------------------------------------

namespace
{
/// Whether a body record asks for a display of values that its kind has: the legend then has
/// something to explain.
bool AsksForValues(const CBodyProperties& aRecord)
{
    switch (aRecord.typeCode)
    {
    case CFEMBody::Scalar:
    case CFEMBody::MacroScalar: return aRecord.showContourLines != 0;
    case CFEMBody::Vector: return aRecord.showVectors != 0;
    case CFEMBody::Spline: return aRecord.showGridH || aRecord.showGridV || aRecord.showFill;
    case CFEMBody::Material:
    case CFEMBody::MacroMaterial: return aRecord.showMaterials != 0;
    default: return false;
    }
}

/// Whether an edited step list differs from the kept one (either may be absent).
template <class TSteps> bool StepsChanged(const TSteps* aKept, const TSteps* aEdited)
{
    if (!aKept || !aEdited)
        return aKept != aEdited;
    return *aKept != *aEdited;
}
} // namespace

void CContourManager::OnPictureStyle(CBody* aInitial)
{
    IPlotDialogs* dialogs = GetPlotDialogs();
    if (!dialogs || !m_modelCopy)
        return;
    WaitForPreparation();
    CScale* scale = GetScale();
    const bool showedValues = HasValueDisplay();
    const bool scaleFollowedValues = scale && scale->IsVisible() == showedValues;
    auto*      ramp = dynamic_cast<CConScale*>(scale);
    const CColorRange savedRange = ramp ? ramp->GetColorRange() : CColorRange();

    SBodySheetValues values;
    values.toolName = m_toolName;
    values.blankName = m_blankName;
    const CCoordinate* symbol = GetCoordinateSymbol();
    values.coordinateSymbol = symbol && symbol->IsVisible();
    values.model = std::make_unique<CFEMModel>(*m_modelCopy);
    if (m_symmetryCopy)
        values.symmetry = std::make_unique<CSymetryManager>(*m_symmetryCopy);
    if (m_sim3DCopy)
        values.sim3D = std::make_unique<CSim3DManager>(*m_sim3DCopy);
    int index = 0;
    for (int pos = GetFirstBodyPosition(); pos != -1; ++index)
    {
        CBody* body = GetNextBody(pos);
        values.bodies.emplace_back();
        body->StoreProperties(&values.bodies.back());
        if (body == aInitial)
            values.firstPage = index;
    }
    if (dialogs->RunBodySheet(m_window, values) != IDOK)
        return;

    if (values.model)
    {
        m_surface3D = values.model->surfaceIn3D != 0;
        m_modelCopy->surfaceIn3D = values.model->surfaceIn3D;
    }
    const bool rebuild = StepsChanged(m_symmetryCopy.get(), values.symmetry.get()) ||
                         StepsChanged(m_sim3DCopy.get(), values.sim3D.get());
    m_symmetryCopy = std::move(values.symmetry);
    m_sim3DCopy = std::move(values.sim3D);

    if (rebuild)
    {
        // The legend's style goes across the new model through its piece of the plot state.
        CArchive out;
        WriteStateScale(out, scale);
        const std::vector<std::uint8_t> legend = out.TakeBuffer();
        DeleteBodies();
        ReturnToFirstView();
        SetModel(std::make_unique<CFEMModel>(*m_modelCopy),
                 m_symmetryCopy ? std::make_unique<CSymetryManager>(*m_symmetryCopy) : nullptr,
                 m_sim3DCopy ? std::make_unique<CSim3DManager>(*m_sim3DCopy) : nullptr, nullptr);
        WaitForPreparation();
        scale = GetScale();
        ramp = dynamic_cast<CConScale*>(scale);
        CArchive in{CPlotStateBytes(legend)};
        ReadStateScale(in, scale);
        for (const CBodyProperties& record : values.bodies)
            if (CBody* body = FindBodyByName(record.name))
            {
                body->ApplyProperties(&record);
                if (body->IsType(kKindMesh))
                    body->ResetRotation();
            }
    }
    else
        for (const CBodyProperties& record : values.bodies)
            if (CBody* body = FindBodyById(record.objectId))
            {
                body->ApplyProperties(&record);
                body->SetSurface3D(m_surface3D);
                if (body->IsType(kKindMesh))
                    body->ResetRotation();
            }

    double lo = 0.0, hi = 0.0;
    bool   allShown = false;
    // With no value shown at all there are no bounds to follow: the legend keeps its range.
    if (ComputeValueRange(&lo, &hi, &allShown) && ramp)
    {
        if (lo == hi)
            hi = lo + 1.0;
        ramp->SetColorRange(FollowDataRange(CColorRange::ForData(lo, hi), savedRange));
    }
    const bool current = MakeCurrent();
    RebuildBodies();
    if (scale)
        layoutScale(*scale, current);
    if (ramp)
        for (const auto& o : m_objects)
            if (auto* mesh = dynamic_cast<CBodyMesh*>(o.get()); mesh && o->IsType(kKindMesh))
                mesh->SetColorRange(ramp->GetColorRange());
    if (current)
        ReleaseCurrent();
    StoreBodyDisplays(m_modelCopy.get(), *this);
    if (CCoordinate* shown = GetCoordinateSymbol())
        shown->SetVisible(values.coordinateSymbol);
    if (scale && scaleFollowedValues)
        scale->SetVisible(std::any_of(values.bodies.begin(), values.bodies.end(), AsksForValues));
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
