// The frame player of a contour plot: instead of the plot, its window can show the frames of a
// frame source (pictures, with an optional text per frame), stepped, or played forwards and
// backwards by a thread of its own, with a toolbar of buttons, a slider and a text line. The
// program opens no frame source of its own: the player works once someone opens one.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ContourSpace
{

/// One frame: RGB bytes, three a pixel, rows from the top, no padding.
struct CFramePicture
{
    int                       width = 0;
    int                       height = 0;
    std::vector<std::uint8_t> rgb;
};

/// Frames numbered GetFirstFrame() to GetFirstFrame() + GetFrameCount() - 1. The play thread
/// reads them as well as the GUI thread.
class IFrameSource
{
public:
    virtual ~IFrameSource() = default;
    virtual int GetFirstFrame() const = 0;
    virtual int GetFrameCount() const = 0;
    /// The picture of aFrame; false when the source has none.
    virtual bool GetFrame(int aFrame, CFramePicture& aPicture) const = 0;
    /// True when the source carries one text per frame.
    virtual bool HasFrameTexts() const { return false; }
    virtual CString GetFrameText(int /*aFrame*/) const { return {}; }
};

/// The player's toolbar as the player and the plot see it. The Post calls may come from the
/// play thread: they only queue the change for the GUI thread.
class IPlayerBar
{
public:
    virtual ~IPlayerBar() = default;
    /// True while the toolbar has a window.
    virtual bool HasWindow() const = 0;
    /// Height of the toolbar's window in pixels.
    virtual int  GetBarHeight() const = 0;
    /// Size of one of its buttons.
    virtual CSize GetButtonSize() const = 0;
    virtual void DestroyBarWindow() = 0;
    /// The text line shows aText.
    virtual void PostFrameText(const CString& aText) = 0;
    /// The slider stands at aFrame.
    virtual void PostFramePosition(int aFrame) = 0;
};

/// The player's commands (the toolbar's buttons and its slider).
enum PlayerCommand
{
    kCmdFirstFrame = 39000,
    kCmdPlayBackwards = 39001,
    kCmdStopPlaying = 39002,
    kCmdPlayForwards = 39003,
    kCmdLastFrame = 39004,
    kCmdFrameSlider = 39006,
};

/// Play modes.
enum PlayMode
{
    kPlayStopped = 0,
    kPlayForwards = 1,
    kPlayBackwards = 2,
};

/// Whether player command aCommand applies: never without a video; the slider always with
/// one; first frame and play backwards when stopped after the first frame; play forwards and
/// last frame when stopped before the last; stop while playing.
bool PlayerCommandEnabled(int aCommand, bool aVideo, int aCurrent, int aFirst, int aCount, int aMode);

/// Where a frame of aWidth × aHeight is drawn in aPlot: scaled down to fit (never up), centred.
CRect FrameDrawRect(const CRect& aPlot, int aWidth, int aHeight);

/// One play step from aCurrent in aMode: the next frame, and whether the play ends there.
/// Past the last frame the play stops on the last, before the first on the first.
struct CPlayStep
{
    int  frame = 0;
    bool ends = false;
};
CPlayStep NextPlayFrame(int aCurrent, int aMode, int aFirst, int aCount);

/// A move of the toolbar's slider.
enum SliderMove
{
    kSliderLineLeft,
    kSliderLineRight,
    kSliderPageLeft,
    kSliderPageRight,
    kSliderTrack,
};
/// The slider's new position: a line moves by 1 and a page by 10, within aMin to aMax; tracking
/// takes the tracked position.
int SliderPosition(SliderMove aMove, int aPosition, int aTracked, int aMin, int aMax);

/// Where the player toolbar puts its text line and its slider: aItemLeft is the left edge of
/// the item after the buttons (39005) and aSeparator the width of the separator after it; the
/// text line takes the 100 pixels after the separator, the slider the rest of the bar at
/// aScrollHeight, centred in the bar's height.
struct CPlayerBarLayout
{
    CRect text;
    CRect slider;
};
CPlayerBarLayout PlayerBarLayout(int aItemLeft, int aSeparator, int aBarWidth, int aBarHeight, int aScrollHeight);
/// The size the toolbar asks for: 200 pixels after the separator, and its height with a
/// caption's height and 100 pixels more.
CSize PlayerBarWantedSize(int aItemLeft, int aSeparator, int aBarHeight, int aCaptionHeight);

/// The player: the open frame source, the current frame and the play thread. The GUI thread
/// calls everything; the play thread calls the step callback and the bar's Post calls.
class CFramePlayer
{
public:
    /// Called on the play thread at each step with the frame to show and the step's turn: a
    /// drawing queued for the GUI thread asks IsTurnCurrent(aTurn) before it draws.
    using StepCall = std::function<void(int aFrame, unsigned aTurn)>;

    CFramePlayer() = default;
    /// Stops a running play.
    virtual ~CFramePlayer();
    CFramePlayer(const CFramePlayer&) = delete;
    CFramePlayer& operator=(const CFramePlayer&) = delete;

    /// Takes aSource, shows its first frame and sets the video flag. aBar (not owned; may be
    /// null) is the toolbar, whose window its owner has made.
    void Open(std::unique_ptr<IFrameSource> aSource, IPlayerBar* aBar);
    /// Stops a running play, lets the source go and clears the video flag; the bar stays.
    void CloseVideo();
    bool IsVideo() const { return m_video; }
    const IFrameSource* GetSource() const { return m_source.get(); }
    IPlayerBar*         GetBar() const { return m_bar; }
    void                SetBar(IPlayerBar* aBar) { m_bar = aBar; }

    int  GetCurrentFrame() const;
    int  GetFirstFrame() const;
    int  GetLastFrame() const;
    int  GetPlayMode() const;
    bool IsCommandEnabled(int aCommand) const;

    /// Current frame := aFrame, clamped to the source's frames; what a play queued before is
    /// not shown any more.
    void SetCurrentFrame(int aFrame);
    /// Starts the play thread in aMode (kPlayForwards or kPlayBackwards): a step every 100 ms
    /// calls aStep with the current frame, posts it to the bar and moves on. False, and stopped,
    /// when the thread cannot start.
    bool Play(int aMode, StepCall aStep);
    /// Signals the play thread and returns once the mode is 0 and the thread has ended; what
    /// the play queued is not shown any more.
    void Stop();
    /// Whether a step of turn aTurn may still be shown: no Stop, frame choice or other source
    /// came since the step was made.
    bool IsTurnCurrent(unsigned aTurn) const;

protected:
    /// Starts the play thread running aRun; throws std::system_error when it cannot.
    virtual std::thread StartThread(std::function<void()> aRun);

private:
    void run(const StepCall& aStep, unsigned aTurn);

    std::unique_ptr<IFrameSource> m_source;
    IPlayerBar*                   m_bar = nullptr;  ///< not owned
    bool                          m_video = false;
    mutable std::mutex            m_lock;  ///< guards the mode, the current frame, the event and the turn
    std::condition_variable       m_changed;
    bool                          m_event = false;  ///< the play event: set to stop the thread
    int                           m_mode = kPlayStopped;
    int                           m_current = 0;
    unsigned                      m_turn = 0;  ///< grows at each Stop and frame choice
    std::thread                   m_thread;
};

} // namespace ContourSpace
