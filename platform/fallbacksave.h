// Saving a store that lives in a main file and in an older fallback form that loading reads only
// when the main file cannot be read (the curve and media databases: XML, else plain text).
//
// A save counts only when the file that the next load reads holds the data. Writing the fallback
// form while the old main file still reads would report success and lose the change at the next
// load, so that is a failure, with the main file's reason.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <functional>
#include <string>

/// The two files of a store and how to write and check them.
struct SFallbackSave
{
    std::filesystem::path        mainPath;
    std::function<std::string()> mainText;     ///< may raise CException
    std::function<bool()>        mainReads;    ///< true when loading would read the main file as it now is
    std::filesystem::path        fallbackPath;
    std::function<std::string()> fallbackText;  ///< may raise CException
    /// Whether the fallback file may be removed or written over: false, with why, where that
    /// would lose something it holds. Empty: it may.
    std::function<bool(CString& aWhy)> fallbackMayGo;
};

/// How a save went.
struct SFallbackSaveResult
{
    bool                  ok = false;
    std::filesystem::path failedPath;  ///< on failure: the file that could not be written
    CString               reason;      ///< on failure: the system's reason (may be empty)
};

/// Replaces the main file (WriteFileReplacing); when it then reads, the save succeeds and the
/// fallback file is removed, unless fallbackMayGo says it holds what would be lost: then it
/// stays. When the main file does not read even as written (it cannot be written, or its
/// schema is missing, say), the fallback file is written instead, and the next load reads that.
/// Any other outcome fails, naming the first file that could not be written: the main file
/// could not be replaced while its old content still reads, or the fallback file could not be
/// written or may not be written over (with fallbackMayGo's reason). A file that could not be
/// written is left as it was.
SFallbackSaveResult SaveWithFallback(const SFallbackSave& aSave);
