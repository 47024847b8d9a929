// How long a test waits for something that must happen (a window drawn, a thread finished)
// before it counts as failed; kept apart from waitfor.h so that suites without a toolkit use it
// too.
#pragma once

#include <chrono>

/// Generous, for a loaded two-core machine with a software X server.
inline constexpr std::chrono::milliseconds kWaitLimit{60000};
