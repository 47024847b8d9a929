// CWheelClock: tells the wheel zoom whether its last step is long enough ago to start a new
// view in the zoom history. The time source is injected so that tests step the clock.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace ContourSpace
{

class CWheelClock
{
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    /// Signalled at once: the first wheel step always starts a new view.
    explicit CWheelClock(Now aNow = &Clock::now) : m_now(std::move(aNow)) {}

    /// True when no due time is set or it has passed.
    bool IsSignalled() const { return !m_due || m_now() >= *m_due; }
    /// Forgets the due time without signalling.
    void Cancel() { m_due = Clock::time_point::max(); }
    /// Signalled again aAfter from now.
    void SetDue(Clock::duration aAfter) { m_due = m_now() + aAfter; }
    void SetNow(Now aNow) { m_now = std::move(aNow); }

private:
    Now                              m_now;
    std::optional<Clock::time_point> m_due;
};

} // namespace ContourSpace
