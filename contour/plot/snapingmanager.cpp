#include "contour/plot/snapingmanager.h"

#include "contour/modelgl/body.h"
#include "contour/modelgl/overlay.h"
#include "contour/modelgl/snapping.h"
#include "contour/plot/contourmanager.h"

#include <array>
#include <vector>

namespace ContourSpace
{

namespace
{
/// Kinds in the order a body's winner is taken.
constexpr std::array<int, kSnapKinds> kKindPriority = {SNAP_PERPENDICULAR, SNAP_END_POINT, SNAP_MID_POINT,
                                                       SNAP_ON_EDGE};

std::vector<CBody*> Bodies(const IPlotHost* aHost)
{
    std::vector<CBody*> bodies;
    for (int i = 0; aHost && i < aHost->GetBodyCount(); ++i)
        if (CBody* body = aHost->GetBodyAt(i))
            bodies.push_back(body);
    return bodies;
}
} // namespace

void CSnapingManager::Copy(const CSnapingManager& aOther)
{
    m_win = aOther.m_win;
    m_plot = aOther.m_plot;
    m_host = aOther.m_host;
}

void CSnapingManager::SetManager(CContourManager* aPlot)
{
    m_plot = aPlot;
    m_host = aPlot;
}

void CSnapingManager::SnapMove(int aX, int aY)
{
    const std::vector<CBody*> bodies = Bodies(m_host);
    const CDblPoint           cursor = ScreenToWorld(m_win, aX, aY, true);
    for (CBody* body : bodies)
        for (CSnapingType* target : body->GetSnaping().Targets())
            target->FindAll(cursor);

    // Per kind the first target, in body and target order, that found something.
    CSnapingType* chosen[kSnapKinds] = {};
    const CBody*  chosenBody[kSnapKinds] = {};
    for (CBody* body : bodies)
        for (CSnapingType* target : body->GetSnaping().Targets())
            for (int k = 0; k < kSnapKinds; ++k)
                if (!chosen[k] && target->HasFound(k))
                {
                    chosen[k] = target;
                    chosenBody[k] = body;
                }

    const std::vector<COverlayFigure> before = m_host ? m_host->GetOverlay().Figures() : std::vector<COverlayFigure>();
    bool settled = false;  // the winning body is behind us
    for (CBody* body : bodies)
    {
        int winKind = -1;
        if (!settled)
            for (int k : kKindPriority)
                if (chosenBody[k] == body)
                {
                    winKind = k;
                    break;
                }
        for (CSnapingType* target : body->GetSnaping().Targets())
            for (int k = 0; k < kSnapKinds; ++k)
            {
                if (winKind == k && chosen[k] == target)
                {
                    if (target->FoundChanged(k))
                    {
                        target->EraseShown(k);
                        target->DrawFound(k);
                    }
                    continue;
                }
                // Before the winner nothing was found, so every shown marker there has changed.
                target->EraseShown(k);
                target->ResetFound(k);
            }
        settled = settled || winKind >= 0;
    }
    for (CBody* body : bodies)
        for (CSnapingType* target : body->GetSnaping().Targets())
            for (int k = 0; k < kSnapKinds; ++k)
                target->CommitFound(k);
    if (m_host && m_host->GetOverlay().Figures() != before)
        m_host->Invalidate(false);
}

bool CSnapingManager::SnapClick(int aX, int aY)
{
    for (CBody* body : Bodies(m_host))
    {
        const CSnaping& set = body->GetSnaping();
        CSnapingType* const edges[] = {set.GetOutline(), set.GetMeshEdge(), set.GetMacroEdge()};
        // Perpendicular, end point and middle on the edge targets, the mesh node, then on edge.
        std::vector<std::pair<CSnapingType*, int>> order;
        for (int k : {SNAP_PERPENDICULAR, SNAP_END_POINT, SNAP_MID_POINT})
            for (CSnapingType* target : edges)
                order.emplace_back(target, k);
        order.emplace_back(set.GetMeshNode(), SNAP_ON_EDGE);
        for (CSnapingType* target : edges)
            order.emplace_back(target, SNAP_ON_EDGE);
        for (auto [target, k] : order)
            if (target->HasShown(k))
            {
                target->ApplyShown(k);
                return true;
            }
    }
    return NoTargetClick(aX, aY);
}

} // namespace ContourSpace
