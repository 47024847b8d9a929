// The rules of a project's windows without any window: which frames close with which, what
// happens when the user closes one, and which plots are released first. The shell's document
// implements IProjectFrames over its views and frames; tests use fakes.
#pragma once

#include "project/resultwindows.h"

#include <functional>
#include <optional>
#include <vector>

/// One view of the project, in the order the views were added.
struct SProjectViewInfo
{
    int            view = 0;   ///< the view's own number, stable while it lives
    int            frame = 0;  ///< the frame that holds it
    ResultViewKind kind = ResultViewKind::Root;
};

/// The project's views and frames as the window rules see them.
class IProjectFrames
{
public:
    virtual ~IProjectFrames() = default;

    virtual std::vector<SProjectViewInfo> Views() const = 0;
    /// True for the thermal-balance frame of the cooling calculation.
    virtual bool IsThermalBalanceFrame(int aFrame) const = 0;
    /// Destroys a frame with its views at once (no question).
    virtual void DestroyFrame(int aFrame) = 0;
    /// Asks a frame to close, as its close box does.
    virtual void SendClose(int aFrame) = 0;
    /// Hides a frame; it stays with its views.
    virtual void HideFrame(int aFrame) = 0;
    /// The next project window becomes the active one.
    virtual void ActivateNext() = 0;
    /// A contour view releases its plot before its frame goes.
    virtual void ReleasePlot(int aView) = 0;
    /// The input frame's pages take what the user typed and write what they keep of the
    /// workspace; false when one refuses (the frame stays). Asked before SaveModified.
    virtual bool RootViewAccepts(int aFrame) = 0;
    /// The question whether to save a changed project; false when the user cancelled.
    virtual bool SaveModified() = 0;
};

/// The kind of the first view of aFrame; nullopt for a frame without views.
std::optional<ResultViewKind> FrameViewKind(const IProjectFrames& aFrames, int aFrame);

/// Whether aFrame may close now; releases plots and destroys the other frames on the way as the
/// input frame's closing demands. aBusy: work on the project runs.
bool CanCloseFrame(IProjectFrames& aFrames, int aFrame, bool aBusy);

/// When aKeep shows the input pages: every contour view releases its plot, then every frame of
/// the project but aKeep and the text windows is destroyed.
void DestroyFramesOfView(IProjectFrames& aFrames, int aKeep);
/// Destroys every frame of a view that is neither the input pages nor a text window.
void CloseAllButRootView(IProjectFrames& aFrames);
/// Takes the first view that is no text window. Without aKind: DestroyFramesOfView with its
/// frame, then (aClose) asks that frame to close. With aKind: DestroyFramesOfView with its frame
/// when that view is of aKind.
void CloseResultFrames(IProjectFrames& aFrames, bool aClose, std::optional<ResultViewKind> aKind = std::nullopt);
