#include "contour/plot/frameplayer.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace ContourSpace
{

bool PlayerCommandEnabled(int aCommand, bool aVideo, int aCurrent, int aFirst, int aCount, int aMode)
{
    if (!aVideo)
        return false;
    const bool stopped = aMode == kPlayStopped;
    const int  last = aFirst + aCount - 1;
    switch (aCommand)
    {
    case kCmdFirstFrame:
    case kCmdPlayBackwards: return stopped && aCurrent > aFirst;
    case kCmdStopPlaying: return aMode == kPlayForwards || aMode == kPlayBackwards;
    case kCmdPlayForwards:
    case kCmdLastFrame: return stopped && aCurrent < last;
    case kCmdFrameSlider: return true;
    default: return false;
    }
}

CRect FrameDrawRect(const CRect& aPlot, int aWidth, int aHeight)
{
    const int width = aPlot.right - aPlot.left, height = aPlot.bottom - aPlot.top;
    if (aWidth <= 0 || aHeight <= 0)
        return {aPlot.left, aPlot.top, aPlot.left, aPlot.top};
    const double scale = std::min({1.0, double(width) / aWidth, double(height) / aHeight});
    const int halfX = int(scale * aWidth) / 2, halfY = int(scale * aHeight) / 2;
    const int cx = (aPlot.left + aPlot.right) / 2, cy = (aPlot.top + aPlot.bottom) / 2;
    return {cx - halfX, cy - halfY, cx + halfX, cy + halfY};
}

CPlayStep NextPlayFrame(int aCurrent, int aMode, int aFirst, int aCount)
{
    const int next = aMode == kPlayBackwards ? aCurrent - 1 : aCurrent + 1;
    if (next >= aFirst + aCount)
        return {aFirst + aCount - 1, true};
    if (next < aFirst)
        return {aFirst, true};
    return {next, false};
}

int SliderPosition(SliderMove aMove, int aPosition, int aTracked, int aMin, int aMax)
{
    int position = aPosition;
    switch (aMove)
    {
    case kSliderLineLeft: position -= 1; break;
    case kSliderLineRight: position += 1; break;
    case kSliderPageLeft: position -= 10; break;
    case kSliderPageRight: position += 10; break;
    case kSliderTrack: position = aTracked; break;
    }
    return std::clamp(position, aMin, std::max(aMin, aMax));
}

CPlayerBarLayout PlayerBarLayout(int aItemLeft, int aSeparator, int aBarWidth, int aBarHeight, int aScrollHeight)
{
    const int textLeft = aItemLeft + aSeparator;
    const int sliderLeft = textLeft + 100;
    const int sliderTop = (aBarHeight - aScrollHeight) / 2;
    CPlayerBarLayout layout;
    layout.text = {textLeft, 0, sliderLeft, aBarHeight};
    layout.slider = {sliderLeft, sliderTop, std::max(sliderLeft, aBarWidth), sliderTop + aScrollHeight};
    return layout;
}

CSize PlayerBarWantedSize(int aItemLeft, int aSeparator, int aBarHeight, int aCaptionHeight)
{
    return {aItemLeft + aSeparator + 200, aBarHeight + aCaptionHeight + 100};
}

// --- CFramePlayer ---------------------------------------------------------------------------

CFramePlayer::~CFramePlayer()
{
    Stop();
}

void CFramePlayer::Open(std::unique_ptr<IFrameSource> aSource, IPlayerBar* aBar)
{
    CloseVideo();
    m_source = std::move(aSource);
    m_bar = aBar;
    m_video = m_source != nullptr;
    std::lock_guard lock(m_lock);
    m_current = m_source ? m_source->GetFirstFrame() : 0;
}

void CFramePlayer::CloseVideo()
{
    Stop();
    m_source.reset();
    m_video = false;
}

int CFramePlayer::GetCurrentFrame() const
{
    std::lock_guard lock(m_lock);
    return m_current;
}

int CFramePlayer::GetFirstFrame() const
{
    return m_source ? m_source->GetFirstFrame() : 0;
}

int CFramePlayer::GetLastFrame() const
{
    return m_source ? m_source->GetFirstFrame() + m_source->GetFrameCount() - 1 : -1;
}

int CFramePlayer::GetPlayMode() const
{
    std::lock_guard lock(m_lock);
    return m_mode;
}

bool CFramePlayer::IsCommandEnabled(int aCommand) const
{
    if (!m_source)
        return false;
    std::lock_guard lock(m_lock);
    return PlayerCommandEnabled(aCommand, m_video, m_current, m_source->GetFirstFrame(), m_source->GetFrameCount(),
                                m_mode);
}

void CFramePlayer::SetCurrentFrame(int aFrame)
{
    if (!m_source)
        return;
    std::lock_guard lock(m_lock);
    m_current = std::clamp(aFrame, GetFirstFrame(), std::max(GetFirstFrame(), GetLastFrame()));
    ++m_turn;
}

bool CFramePlayer::Play(int aMode, StepCall aStep)
{
    if (!m_source || (aMode != kPlayForwards && aMode != kPlayBackwards))
        return false;
    Stop();
    unsigned turn = 0;
    {
        std::lock_guard lock(m_lock);
        m_event = false;
        m_mode = aMode;
        turn = m_turn;
    }
    try
    {
        m_thread = StartThread([this, step = std::move(aStep), turn] { run(step, turn); });
    }
    catch (const std::system_error&)
    {
        // No thread will ever end this play: it has not begun.
        std::lock_guard lock(m_lock);
        m_mode = kPlayStopped;
        return false;
    }
    return true;
}

std::thread CFramePlayer::StartThread(std::function<void()> aRun)
{
    return std::thread(std::move(aRun));
}

void CFramePlayer::Stop()
{
    {
        std::unique_lock lock(m_lock);
        m_event = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_mode == kPlayStopped; });
        ++m_turn;
    }
    if (m_thread.joinable())
        m_thread.join();
}

bool CFramePlayer::IsTurnCurrent(unsigned aTurn) const
{
    std::lock_guard lock(m_lock);
    return aTurn == m_turn;
}

void CFramePlayer::run(const StepCall& aStep, unsigned aTurn)
{
    const int first = m_source->GetFirstFrame(), count = m_source->GetFrameCount();
    std::unique_lock lock(m_lock);
    while (!m_changed.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_event; }))
    {
        const int frame = m_current;
        lock.unlock();
        if (aStep)
            aStep(frame, aTurn);
        if (m_bar)
            m_bar->PostFramePosition(frame);
        lock.lock();
        const CPlayStep next = NextPlayFrame(m_current, m_mode, first, count);
        m_current = next.frame;
        if (next.ends)
            m_event = true;
    }
    m_event = false;  // an auto-reset event: the signal that ended this play is used up
    m_mode = kPlayStopped;
    m_changed.notify_all();
}

} // namespace ContourSpace
