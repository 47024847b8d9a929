// A reader of untrusted files in a process of its own. Libraries that parse damaged files may
// read out of bounds, leak or loop; run in a child process they harm that process only, and the
// program gets back what the child wrote, or nothing.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <optional>
#include <string>
#include <vector>

/// What a reader process may take.
struct SReaderLimits
{
    std::chrono::milliseconds time{10000};  ///< from the start to its exit
    std::size_t               outputBytes = 0;  ///< most it may write to its standard output
};

/// Runs aProgram with aArguments and returns what it wrote to its standard output, when it
/// ended by itself with exit status 0 within aLimits. Nothing when it could not start, died of a
/// signal, failed, wrote more or ran longer. The child has /dev/null for standard input and
/// error and no other descriptor of this process; it is always ended (SIGKILL) and reaped
/// before the function returns. Safe in a process with threads (posix_spawn).
std::optional<std::string> RunReaderProcess(const std::filesystem::path& aProgram,
                                            const std::vector<std::string>& aArguments,
                                            const SReaderLimits& aLimits);
