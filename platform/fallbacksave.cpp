#include "platform/fallbacksave.h"

#include "platform/exceptions.h"
#include "platform/file.h"

#include <system_error>

namespace
{
/// How a file's write went.
enum class EWrite
{
    Written,
    NotReadBack,  ///< its text would not read back: the file was not touched
    Failed,       ///< its text could not be made or written
};

/// Makes the text of aMake and replaces aPath by it where it reads back; the file and the
/// reason go into aResult when it is not written.
EWrite writeText(const std::filesystem::path& aPath, const std::function<std::string()>& aMake,
                 const std::function<bool(const std::string&, CString&)>& aReadsBack, SFallbackSaveResult& aResult)
{
    CString why;
    EWrite  outcome = EWrite::Failed;
    try
    {
        const std::string text = aMake();
        if (aReadsBack && !aReadsBack(text, why))
            outcome = EWrite::NotReadBack;
        else if (ReplaceFileReadingBack(aPath, text, {}, why))
            outcome = EWrite::Written;
    }
    catch (const CException& e)
    {
        why = CString::FromUtf8(FailureReason(e));
    }
    if (outcome != EWrite::Written)
        aResult = {false, aPath, why};
    return outcome;
}
} // namespace

bool ReplaceFileReadingBack(const std::filesystem::path& aPath, const std::string& aText,
                            const std::function<bool(const std::string&, CString&)>& aReadsBack, CString& aWhy)
{
    if (aReadsBack && !aReadsBack(aText, aWhy))
        return false;
    try
    {
        WriteFileReplacing(aPath, std::span(reinterpret_cast<const std::uint8_t*>(aText.data()), aText.size()));
    }
    catch (const CException& e)
    {
        aWhy = CString::FromUtf8(FailureReason(e));
        return false;
    }
    return true;
}

SFallbackSaveResult SaveWithFallback(const SFallbackSave& aSave)
{
    SFallbackSaveResult result;
    CString             why;
    const auto          fallbackMayGo = [&] { return !aSave.fallbackMayGo || aSave.fallbackMayGo(why); };
    const EWrite        main = writeText(aSave.mainPath, aSave.mainText, aSave.mainReadsBack, result);
    if (main == EWrite::Written)
    {
        std::error_code ec;
        if (fallbackMayGo())
            std::filesystem::remove(aSave.fallbackPath, ec);
        return {true, {}, {}};
    }
    // The old main file is what the next load reads: the fallback form would never be seen.
    if (aSave.mainReads())
        return result;
    // Only a text that reads back may take the fallback file's place, and only where what it
    // holds goes with it.
    const auto readsBackAndMayGo = [&](const std::string& aText, CString& aWhy) {
        if (aSave.fallbackReadsBack && !aSave.fallbackReadsBack(aText, aWhy))
            return false;
        if (!fallbackMayGo())
        {
            aWhy = why;
            return false;
        }
        return true;
    };
    const SFallbackSaveResult mainFailure = result;
    if (writeText(aSave.fallbackPath, aSave.fallbackText, readsBackAndMayGo, result) == EWrite::Written)
        return {true, {}, {}};
    // The first file that could not be written is told, unless the main file never was the
    // place of the data (its text did not read back, its schema missing, say): then the
    // fallback file's failure is.
    return main == EWrite::NotReadBack ? result : mainFailure;
}
