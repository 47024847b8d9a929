// Exceptions of the framework layer: file, archive and invalid-argument errors.
//
// Readers and writers throw these; they never touch the user interface. The caller that
// talks to the user catches them and shows the message that fits.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

/// Base of every exception of the framework layer. what() gives an English description
/// with the place where the error happened.
class CException : public std::runtime_error
{
public:
    explicit CException(const std::string& aWhat) : std::runtime_error(aWhat) {}
};

/// An error while opening, reading or writing a file.
class CFileException : public CException
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14
    };

    CFileException(Cause aCause, const std::string& aFileName, const std::string& aDetail = {});

    Cause       m_cause;     ///< what went wrong
    std::string m_fileName;  ///< UTF-8 path of the file concerned (may be empty)
    std::string m_detail;    ///< further description, e.g. the system's error text
};

/// An error in the object archive: truncated data, unknown class, wrong schema, bad index.
class CArchiveException : public CException
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        readOnly = 2,      ///< tried to write into a loading archive
        endOfFile = 3,     ///< the data ended before the record did
        writeOnly = 4,     ///< tried to read from a storing archive
        badIndex = 5,      ///< an object or class index that the archive does not hold
        badClass = 6,      ///< an unknown class, or one the field cannot hold
        badSchema = 7,     ///< a schema or version the reader does not accept
        bufferFull = 8
    };

    CArchiveException(Cause aCause, const std::string& aFileName, const std::string& aDetail = {},
                      std::uint64_t aOffset = UINT64_MAX);

    Cause         m_cause;     ///< what went wrong
    std::string   m_fileName;  ///< UTF-8 name of the archive's file (may be empty)
    std::string   m_detail;    ///< what was being read
    std::uint64_t m_offset;    ///< byte offset in the archive, UINT64_MAX when unknown
};

/// An argument outside the range the operation accepts (an index outside an array, ...).
class CInvalidArgException : public CException
{
public:
    explicit CInvalidArgException(const std::string& aDetail) : CException("invalid argument: " + aDetail) {}
};

/// Name of an archive-exception cause, for messages and tests.
const char* ArchiveCauseName(CArchiveException::Cause aCause);

/// The reason of a failure as the user is told it, UTF-8: the system's error text of a file
/// error ("Permission denied", "No space left on device"), else the error's description.
std::string FailureReason(const std::exception& aError);

