#include "platform/exceptions.h"

#include <sstream>

namespace
{
const char* fileCauseName(CFileException::Cause aCause)
{
    switch (aCause)
    {
    case CFileException::none: return "no error";
    case CFileException::genericException: return "error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::tooManyOpenFiles: return "too many open files";
    case CFileException::accessDenied: return "access denied";
    case CFileException::invalidFile: return "invalid file";
    case CFileException::removeCurrentDir: return "cannot remove the current folder";
    case CFileException::directoryFull: return "folder full";
    case CFileException::badSeek: return "bad seek";
    case CFileException::hardIO: return "hardware I/O error";
    case CFileException::sharingViolation: return "sharing violation";
    case CFileException::lockViolation: return "lock violation";
    case CFileException::diskFull: return "disk full";
    case CFileException::endOfFile: return "unexpected end of file";
    }
    return "error";
}

std::string fileMessage(CFileException::Cause aCause, const std::string& aFileName, const std::string& aDetail)
{
    std::ostringstream s;
    s << fileCauseName(aCause);
    if (!aFileName.empty())
        s << ": " << aFileName;
    if (!aDetail.empty())
        s << " (" << aDetail << ")";
    return s.str();
}

std::string archiveMessage(CArchiveException::Cause aCause, const std::string& aFileName,
                           const std::string& aDetail, std::uint64_t aOffset)
{
    std::ostringstream s;
    s << "archive error: " << ArchiveCauseName(aCause);
    if (!aDetail.empty())
        s << ": " << aDetail;
    if (!aFileName.empty())
        s << " in " << aFileName;
    if (aOffset != UINT64_MAX)
        s << " at offset " << aOffset;
    return s.str();
}
} // namespace

const char* ArchiveCauseName(CArchiveException::Cause aCause)
{
    switch (aCause)
    {
    case CArchiveException::none: return "no error";
    case CArchiveException::genericException: return "error";
    case CArchiveException::readOnly: return "archive is read only";
    case CArchiveException::endOfFile: return "unexpected end of data";
    case CArchiveException::writeOnly: return "archive is write only";
    case CArchiveException::badIndex: return "bad index";
    case CArchiveException::badClass: return "bad class";
    case CArchiveException::badSchema: return "bad schema";
    case CArchiveException::bufferFull: return "buffer full";
    }
    return "error";
}

CFileException::CFileException(Cause aCause, const std::string& aFileName, const std::string& aDetail)
    : CException(fileMessage(aCause, aFileName, aDetail)), m_cause(aCause), m_fileName(aFileName),
      m_detail(aDetail)
{
}

CArchiveException::CArchiveException(Cause aCause, const std::string& aFileName, const std::string& aDetail,
                                     std::uint64_t aOffset)
    : CException(archiveMessage(aCause, aFileName, aDetail, aOffset)), m_cause(aCause), m_fileName(aFileName),
      m_detail(aDetail), m_offset(aOffset)
{
}

std::string FailureReason(const std::exception& aError)
{
    const auto* file = dynamic_cast<const CFileException*>(&aError);
    return file && !file->m_detail.empty() ? file->m_detail : aError.what();
}
