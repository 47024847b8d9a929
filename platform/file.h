// Whole-file reading and safe replacing of files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

/// The whole content of a file. Raises CFileException when it cannot be opened or read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& aPath);

/// The file that aPath finally names: symbolic links followed, one after the other, to the
/// first path that is no link (which need not exist). Raises CFileException on a loop.
std::filesystem::path ResolveLinkTarget(const std::filesystem::path& aPath);

/// Replaces the file that aPath names (through symbolic links, which stay) by aData, so that a
/// failed write never leaves a half-written file in place of the old one:
/// - a file that exists and that the user may not write (read-only) is refused (accessDenied);
/// - the data goes to a new file of a unique name beside the target, created exclusively and
///   without following links, with the old file's permissions and group (a new file: 0666 less
///   the umask); it is synced, renamed over the target, and the folder is synced;
/// - on any failure the temporary file is removed and the target is left as it was.
/// Raises CFileException, with the system's reason, naming aPath.
void WriteFileReplacing(const std::filesystem::path& aPath, std::span<const std::uint8_t> aData);
