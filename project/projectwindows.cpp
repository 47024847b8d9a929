#include "project/projectwindows.h"

#include <algorithm>

namespace
{
bool isContour(ResultViewKind aKind)
{
    return aKind == ResultViewKind::Mechanical || aKind == ResultViewKind::Structure;
}

/// The first view that matches aWanted, looked for again after every destruction (a destroyed
/// frame takes its views along).
template <class Pred> std::optional<SProjectViewInfo> firstView(const IProjectFrames& aFrames, Pred aWanted)
{
    for (const SProjectViewInfo& view : aFrames.Views())
        if (aWanted(view))
            return view;
    return std::nullopt;
}
} // namespace

std::optional<ResultViewKind> FrameViewKind(const IProjectFrames& aFrames, int aFrame)
{
    const auto view = firstView(aFrames, [aFrame](const SProjectViewInfo& v) { return v.frame == aFrame; });
    return view ? std::optional(view->kind) : std::nullopt;
}

bool CanCloseFrame(IProjectFrames& aFrames, int aFrame, bool aBusy)
{
    if (aFrames.IsThermalBalanceFrame(aFrame))
        return true;
    const std::optional<ResultViewKind> kind = FrameViewKind(aFrames, aFrame);
    if (!kind)
        return true;
    switch (*kind)
    {
    case ResultViewKind::Mechanical:
        // The property views share their plots' resources: all of them let go.
        for (const SProjectViewInfo& view : aFrames.Views())
            if (view.kind == ResultViewKind::Mechanical)
                aFrames.ReleasePlot(view.view);
        return true;
    case ResultViewKind::Structure:
        for (const SProjectViewInfo& view : aFrames.Views())
            if (view.kind == ResultViewKind::Structure && view.frame == aFrame)
                aFrames.ReleasePlot(view.view);
        return true;
    case ResultViewKind::CycleResult:
    case ResultViewKind::CycleResultTable:
    case ResultViewKind::BodyCut:
    case ResultViewKind::BodyTempCut:
    case ResultViewKind::CurveResult:
    case ResultViewKind::BodyPoint: return true;
    case ResultViewKind::RichText:
        if (aFrames.Views().size() > 1)
        {
            // A text window of a project with other windows is only hidden.
            aFrames.ActivateNext();
            aFrames.HideFrame(aFrame);
            return false;
        }
        return aFrames.SaveModified();
    case ResultViewKind::Root:
        // The pages take their input before the question, so that it covers what was typed.
        if (aBusy || !aFrames.RootViewAccepts(aFrame) || !aFrames.SaveModified())
            return false;
        DestroyFramesOfView(aFrames, aFrame);
        return true;
    default: return true;
    }
}

void DestroyFramesOfView(IProjectFrames& aFrames, int aKeep)
{
    if (FrameViewKind(aFrames, aKeep) != ResultViewKind::Root)
        return;
    for (const SProjectViewInfo& view : aFrames.Views())
        if (isContour(view.kind))
            aFrames.ReleasePlot(view.view);
    std::vector<int> destroyed;  // a frame that refuses to go is not asked again
    auto gone = [&destroyed](int aFrame) { return std::find(destroyed.begin(), destroyed.end(), aFrame) != destroyed.end(); };
    while (const auto view = firstView(aFrames, [&](const SProjectViewInfo& v) {
               return v.frame != aKeep && v.kind != ResultViewKind::RichText && !gone(v.frame);
           }))
    {
        destroyed.push_back(view->frame);
        aFrames.DestroyFrame(view->frame);
    }
}

void CloseAllButRootView(IProjectFrames& aFrames)
{
    std::vector<int> destroyed;
    auto gone = [&destroyed](int aFrame) { return std::find(destroyed.begin(), destroyed.end(), aFrame) != destroyed.end(); };
    while (const auto view = firstView(aFrames, [&](const SProjectViewInfo& v) {
               return v.kind != ResultViewKind::Root && v.kind != ResultViewKind::RichText && !gone(v.frame);
           }))
    {
        destroyed.push_back(view->frame);
        aFrames.DestroyFrame(view->frame);
    }
}

void CloseResultFrames(IProjectFrames& aFrames, bool aClose, std::optional<ResultViewKind> aKind)
{
    const auto first = firstView(aFrames, [](const SProjectViewInfo& v) { return v.kind != ResultViewKind::RichText; });
    if (!first)
        return;
    if (aKind)
    {
        if (first->kind == *aKind)
            DestroyFramesOfView(aFrames, first->frame);
        return;
    }
    DestroyFramesOfView(aFrames, first->frame);
    if (aClose)
        aFrames.SendClose(first->frame);
}
