// Saving a store that lives in a main file and in an older fallback form that loading reads only
// when the main file cannot be read (the curve and media databases: XML, else plain text).
//
// A file is replaced only by a text that reads back: each text is read, as the next load would
// read the file holding it, and compared with what was to be stored before it replaces
// anything. A save counts only when the file that the next load reads holds the data: writing
// the fallback form while the old main file still reads would report success and lose the
// change at the next load, so that is a failure, with the main file's reason.
#pragma once

#include "platform/cstr.h"

#include <filesystem>
#include <functional>
#include <string>

/// The two files of a store and how to write and check them.
struct SFallbackSave
{
    std::filesystem::path        mainPath;
    std::function<std::string()> mainText;  ///< may raise CException
    /// Whether a main file holding aText would read as holding what is to be stored; false,
    /// with why (the entry, where one is to blame), where it would not.
    std::function<bool(const std::string& aText, CString& aWhy)> mainReadsBack;
    /// Whether the main file as it now is reads (the next load reads it, not the fallback).
    std::function<bool()>        mainReads;
    std::filesystem::path        fallbackPath;
    std::function<std::string()> fallbackText;  ///< may raise CException
    /// As mainReadsBack, for the fallback file.
    std::function<bool(const std::string& aText, CString& aWhy)> fallbackReadsBack;
    /// Whether the fallback file may be removed or written over, now that what the next load
    /// reads is the text last read back: false, with why, where that would lose something it
    /// holds. Empty: it may.
    std::function<bool(CString& aWhy)> fallbackMayGo;
};

/// How a save went.
struct SFallbackSaveResult
{
    bool                  ok = false;
    std::filesystem::path failedPath;  ///< on failure: the file that could not be written
    CString               reason;      ///< on failure: why (may be empty)
};

/// Replaces aPath by aText (WriteFileReplacing) only when aReadsBack says that it reads back;
/// otherwise the file stays as it is. False, with why, when it does not read back or cannot be
/// written.
bool ReplaceFileReadingBack(const std::filesystem::path& aPath, const std::string& aText,
                            const std::function<bool(const std::string&, CString&)>& aReadsBack, CString& aWhy);

/// Replaces the main file by a text that reads back; the save then succeeds and the fallback
/// file is removed, unless fallbackMayGo says it holds what would be lost: then it stays. Where
/// the main file neither can be replaced so nor reads as it is (it is missing, or its schema
/// is, say), the fallback file is written instead, by a text that reads back, and the next load
/// reads that. Any other outcome fails, naming the first file that could not be written and
/// why: the main text does not read back (an entry the file cannot hold, say) or cannot be
/// written while the old main file still reads, or the fallback text does not read back,
/// cannot be written or may not be written over (with fallbackMayGo's reason). A file that
/// was not written is left as it was.
SFallbackSaveResult SaveWithFallback(const SFallbackSave& aSave);
