// The saved plot state: a mask and the pieces it names, always in one order. Every reader
// starts from the beginning of the bytes, skips the pieces before its own and checks every
// count against the bytes left, since a state comes from a file.
#include "contour/plot/contourmanager.h"

#include "contour/modelgl/body.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "platform/archive.h"

#include <string>

namespace ContourSpace
{

namespace
{
constexpr std::uint32_t kPieceOrder[] = {kStateViewport,   kState3DView, kStatePlacement, kStateValueRange,
                                         kState3DSteps,    kStateMirrorSteps, kStateTitle, kStateScale,
                                         kStateBodies};
constexpr int kColourScaleCode = 14;
constexpr int kDiscreteScaleCode = 15;

std::unique_ptr<CScale> NewScaleOfType(int aType)
{
    if (aType == kColourScaleCode)
        return std::make_unique<CConScale>();
    if (aType == kDiscreteScaleCode)
        return std::make_unique<CDisScale>();
    return nullptr;
}

/// Reads one piece and drops it.
void SkipPiece(CArchive& ar, std::uint32_t aPiece)
{
    switch (aPiece)
    {
    case kStateViewport:
    {
        CWin win;
        win.Serialize(ar);
        break;
    }
    case kState3DView: ar.Skip(2 * sizeof(std::int32_t) + sizeof(double)); break;
    case kStatePlacement: ar.Skip(10 * sizeof(double)); break;
    case kStateValueRange: ar.Skip(sizeof(std::int32_t) + 2 * sizeof(double)); break;
    case kState3DSteps:
        if (CContourManager::ReadStateInt(ar) != 0)
            ar.ReadOwned<CSim3DManager>();
        break;
    case kStateMirrorSteps:
        if (CContourManager::ReadStateInt(ar) != 0)
            ar.ReadOwned<CSymetryManager>();
        break;
    case kStateTitle:
    {
        CTitle title;
        title.Serialize(ar);
        break;
    }
    case kStateScale: CContourManager::ReadStateScale(ar, nullptr); break;
    default: break;
    }
}
} // namespace

int CContourManager::ReadStateInt(CArchive& ar)
{
    if (!ar.IsLoading())
        ar.ThrowError(CArchiveException::writeOnly, "plot state");
    std::int32_t value = 0;
    ar >> value;
    return value;
}

namespace
{
/// Reads the mask and the pieces before aPiece; false when the mask lacks aPiece.
bool SeekPiece(CArchive& ar, std::uint32_t aPiece)
{
    const auto mask = static_cast<std::uint32_t>(CContourManager::ReadStateInt(ar));
    for (std::uint32_t piece : kPieceOrder)
    {
        if (piece == aPiece)
            return (mask & piece) != 0;
        if (mask & piece)
            SkipPiece(ar, piece);
    }
    return false;
}

/// An archive over the state, standing at aPiece; null when the state lacks it.
std::unique_ptr<CArchive> OpenAt(const CPlotStateBytes& aState, std::uint32_t aPiece)
{
    auto ar = std::make_unique<CArchive>(aState, "plot state");
    if (!SeekPiece(*ar, aPiece))
        return nullptr;
    return ar;
}
} // namespace

bool CContourManager::SeekStatePiece(CArchive& ar, std::uint32_t aPiece)
{
    return SeekPiece(ar, aPiece);
}

int CContourManager::ReadStateMask(const CPlotStateBytes& aState)
{
    CArchive ar(aState, "plot state");
    return ReadStateInt(ar);
}

void CContourManager::ReadPlotStateViewport(const CPlotStateBytes& aState, CWin* aTarget)
{
    if (auto ar = OpenAt(aState, kStateViewport))
    {
        CWin scratch;
        (aTarget ? *aTarget : scratch).Serialize(*ar);
    }
}

bool CContourManager::ReadState3DView(const CPlotStateBytes& aState, int* aAzimuth, int* aElevation, double* aEye)
{
    auto ar = OpenAt(aState, kState3DView);
    if (!ar)
        return false;
    std::int32_t azimuth = 0, elevation = 0;
    double eye = 0.0;
    *ar >> azimuth >> elevation >> eye;
    *aAzimuth = azimuth;
    *aElevation = elevation;
    *aEye = eye;
    return true;
}

bool CContourManager::ReadStatePlacement(const CPlotStateBytes& aState, CPlacementBlock& aBlock)
{
    auto ar = OpenAt(aState, kStatePlacement);
    if (!ar)
    {
        std::fill(aBlock, aBlock + 10, 0.0);
        return false;
    }
    for (double& v : aBlock)
        *ar >> v;
    return true;
}

bool CContourManager::ReadStateValueRange(const CPlotStateBytes& aState, int* aGiven, double* aFirst, double* aSecond)
{
    auto ar = OpenAt(aState, kStateValueRange);
    if (!ar)
        return false;
    *aGiven = ReadStateInt(*ar);
    *ar >> *aFirst >> *aSecond;
    return true;
}

std::unique_ptr<CSim3DManager> CContourManager::ReadState3DSteps(const CPlotStateBytes& aState)
{
    auto ar = OpenAt(aState, kState3DSteps);
    if (!ar || ReadStateInt(*ar) == 0)
        return nullptr;
    return ar->ReadOwned<CSim3DManager>();
}

std::unique_ptr<CSymetryManager> CContourManager::ReadStateMirrorSteps(const CPlotStateBytes& aState)
{
    auto ar = OpenAt(aState, kStateMirrorSteps);
    if (!ar || ReadStateInt(*ar) == 0)
        return nullptr;
    return ar->ReadOwned<CSymetryManager>();
}

void CContourManager::ReadStateTitle(const CPlotStateBytes& aState, CTitle* aTarget)
{
    if (auto ar = OpenAt(aState, kStateTitle))
    {
        CTitle scratch;
        (aTarget ? *aTarget : scratch).Serialize(*ar);
    }
}

void CContourManager::ReadStateScale(CArchive& ar, CScale* aTarget)
{
    if (ReadStateInt(ar) == 0)
        return;
    const int type = ReadStateInt(ar);
    if (aTarget && aTarget->GetType() == type)
    {
        aTarget->Serialize(ar);
        return;
    }
    std::unique_ptr<CScale> scratch = NewScaleOfType(type);
    if (!scratch)
        ar.ThrowError(CArchiveException::badClass, "legend of type " + std::to_string(type));
    scratch->Serialize(ar);
}

void CContourManager::WriteStateScale(CArchive& ar, CScale* aScale)
{
    if (ar.IsLoading())
        ar.ThrowError(CArchiveException::readOnly, "plot state legend");
    ar << std::int32_t(aScale ? 1 : 0);
    if (!aScale)
        return;
    ar << std::int32_t(aScale->GetType());
    aScale->Serialize(ar);
}

void CContourManager::ReadStateBodies(const CPlotStateBytes& aState, CFEMModel* aModel)
{
    auto ar = OpenAt(aState, kStateBodies);
    if (!ar)
        return;
    const int count = ReadStateInt(*ar);
    // Each stored body needs at least a name, a type and its visible flag.
    static constexpr std::uint64_t kLeastBodyBytes = 1 + 4 + 4;
    if (count < 0)
        ar->ThrowError(CArchiveException::badIndex, "body count " + std::to_string(count));
    ar->CheckAvailable(std::uint64_t(count) * kLeastBodyBytes, "stored bodies");
    for (int i = 0; i < count; ++i)
    {
        CString name;
        *ar >> name;
        const int kind = ReadStateInt(*ar);
        std::unique_ptr<CBody> stored = CreateBodyOfKind(kind);
        if (!stored)
            ar->ThrowError(CArchiveException::badClass, "stored body of kind " + std::to_string(kind));
        CBody* target = aModel ? nullptr : FindBodyByName(name);
        if (target && target->GetType() == kind)
        {
            target->Serialize(*ar);
            continue;
        }
        if (target && CBody::IsMeshKind(target->GetType()) == CBody::IsMeshKind(kind))
        {
            ReadBodyStyle(kind, *ar, target);
            continue;
        }
        stored->Serialize(*ar);
        if (!aModel)
            continue;
        for (int r = 0; r < aModel->GetBodyCount(); ++r)
        {
            CFEMBody& record = *aModel->GetBody(r);
            if (record.name != name)
                continue;
            // What a stored body says of itself that a record carries too.
            CBodyProperties p;
            stored->StoreProperties(&p);
            record.visible = p.visible;
            record.showElements = p.showElements;
            record.showOutline = p.showOutline;
            record.showNodes = p.showNodes;
            record.showFill = p.showFill;
            record.fillColour = p.fillColour;
            break;
        }
    }
}

std::vector<std::uint8_t> CContourManager::WritePlotState(std::uint32_t aMask)
{
    CArchive ar("plot state");
    ar << std::int32_t(aMask);
    for (std::uint32_t piece : kPieceOrder)
    {
        if (!(aMask & piece))
            continue;
        switch (piece)
        {
        case kStateViewport: m_win.Serialize(ar); break;
        case kState3DView: ar << std::int32_t(m_azimuth) << std::int32_t(m_elevation) << m_eyeDistance; break;
        case kStatePlacement:
            for (double v : m_placement)
                ar << v;
            break;
        case kStateValueRange:
            ar << std::int32_t(m_valueRangeGiven ? 1 : 0) << m_placement[9] << m_placement[8];
            break;
        case kState3DSteps:
            ar << std::int32_t(m_sim3DCopy ? 1 : 0);
            if (m_sim3DCopy)
                ar.WriteObject(m_sim3DCopy.get());
            break;
        case kStateMirrorSteps:
            ar << std::int32_t(m_symmetryCopy ? 1 : 0);
            if (m_symmetryCopy)
                ar.WriteObject(m_symmetryCopy.get());
            break;
        case kStateTitle:
            if (CTitle* title = GetTitle())
                title->Serialize(ar);
            else
                CTitle().Serialize(ar);
            break;
        case kStateScale: WriteStateScale(ar, GetScale()); break;
        case kStateBodies:
            ar << std::int32_t(GetBodyCount());
            for (int i = 0; i < GetBodyCount(); ++i)
            {
                CBody* body = GetBodyAt(i);
                ar << body->GetName() << std::int32_t(body->GetType());
                body->Serialize(ar);
            }
            break;
        default: break;
        }
    }
    return ar.TakeBuffer();
}

} // namespace ContourSpace
