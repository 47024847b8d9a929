#include "platform/fallbacksave.h"

#include "platform/exceptions.h"
#include "platform/file.h"

#include <system_error>

namespace
{
/// Writes the text of aMake to aPath; false, with the file and the reason in aResult (unless it
/// already names an earlier failure), when it cannot be.
bool writeText(const std::filesystem::path& aPath, const std::function<std::string()>& aMake,
               SFallbackSaveResult& aResult)
{
    try
    {
        const std::string text = aMake();
        WriteFileReplacing(aPath, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return true;
    }
    catch (const CException& e)
    {
        if (aResult.failedPath.empty())
        {
            aResult.failedPath = aPath;
            aResult.reason = CString::FromUtf8(FailureReason(e));
        }
        return false;
    }
}
} // namespace

SFallbackSaveResult SaveWithFallback(const SFallbackSave& aSave)
{
    SFallbackSaveResult result;
    const bool          mainWritten = writeText(aSave.mainPath, aSave.mainText, result);
    CString    why;
    const auto fallbackMayGo = [&] { return !aSave.fallbackMayGo || aSave.fallbackMayGo(why); };
    if (aSave.mainReads())
    {
        if (mainWritten)
        {
            std::error_code ec;
            if (fallbackMayGo())
                std::filesystem::remove(aSave.fallbackPath, ec);
            return {true, {}, {}};
        }
        // The old main file is what the next load reads: the fallback form would never be seen.
        if (result.failedPath.empty())
            result.failedPath = aSave.mainPath;
        return result;
    }
    if (!fallbackMayGo())
    {
        if (result.failedPath.empty())
            result = {false, aSave.fallbackPath, why};
        return result;
    }
    if (writeText(aSave.fallbackPath, aSave.fallbackText, result))
        return {true, {}, {}};
    return result;
}
