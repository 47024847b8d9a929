// Record files of forming runs (".RAN", ".RTE", ".RTF", ".RPT"): a sequence of records, each
// the serialized contents of one object without its class record.
//
// Byte layout (little-endian):
//   int32 N (records); N times: int32 tag (the writer's, skipped), int32 L, L bytes body.
// An empty record file is the 4-byte value 0.
//
// The forming program writes these files while it runs. Every access opens the file with an
// exclusive advisory lock (flock) and closes it again, so nothing is held between calls.
#pragma once

#include "platform/object.h"

#include <cstdint>
#include <filesystem>
#include <vector>

class CArchive;

namespace FileLib
{
/// One record file opened under the lock for the life of the object, its records indexed once
/// from their headers. Counts and lengths are checked against the file's size before anything
/// is allocated; a record body is read from its own bytes only, when asked for.
class CRecordFileReader
{
public:
    /// Opens the file and indexes its records; IsOpen() tells whether that worked (a missing
    /// or locked file is not open).
    explicit CRecordFileReader(const std::filesystem::path& aPath);
    ~CRecordFileReader();
    CRecordFileReader(const CRecordFileReader&) = delete;
    CRecordFileReader& operator=(const CRecordFileReader&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    /// The stored N, or 0 when the file is not open or shorter than 4 bytes.
    int  GetStoredCount() const { return m_storedCount; }
    /// Records whose header and body lie inside the file (at most N; stops at the first that
    /// does not fit).
    int  GetCompleteCount() const { return static_cast<int>(m_records.size()); }
    /// Length of complete record i's body in bytes.
    std::uint32_t GetBodyLength(int aIndex) const { return m_records.at(static_cast<std::size_t>(aIndex)).length; }
    /// The body of complete record i. Raises CArchiveException for another i or a read error.
    std::vector<std::uint8_t> ReadBody(int aIndex) const;
    /// Lets aObject read record i's body (its own Serialize, no class record). Raises
    /// CArchiveException when the record is incomplete or the object finds it short or wrong.
    void ReadInto(CObject& aObject, int aIndex) const;

private:
    struct SRecord
    {
        std::uint64_t offset;
        std::uint32_t length;
    };

    std::filesystem::path m_path;
    int                   m_fd = -1;  ///< open and locked while the object lives
    std::vector<SRecord>  m_records;
    int                   m_storedCount = 0;
};

/// Read access to one record file by path. Keeps no file open between calls.
class CFileManager : public CObject
{
public:
    CFileManager() = default;
    /// Stores the path and runs SetFile.
    CFileManager(const std::filesystem::path& aPath, bool aCreate);

    /// Stores the path. When the file cannot be opened and aCreate is set, creates it as an
    /// empty record file when it does not exist; otherwise (a file another program holds, a
    /// folder that cannot be written) shows message 3016 and leaves the file as it is.
    void SetFile(const std::filesystem::path& aPath, bool aCreate);
    const std::filesystem::path& GetFile() const { return m_path; }

    /// N, or 0 when the file cannot be opened (missing, locked by another holder, too short).
    int GetRecordCount() const;
    /// Fills aObject from record aIndex (0-based): 1 on success; 0 when aIndex is not in
    /// 0 .. N-1 or the record does not lie inside the file; 0 with message 3016 when the file
    /// cannot be opened. An exception of the object's own reading reaches the caller.
    int ReadRecord(CObject& aObject, int aIndex) const;

private:
    std::filesystem::path m_path;
};

/// Opens or creates the file "PlastromFileManager" in aFolder (the program's runtime folder),
/// the counterpart of the forming program's named mutex, and keeps it open; never locked.
/// 1 when it is open, else 0. A second call while open keeps the first handle.
int OpenFileManagerMutex(const std::filesystem::path& aFolder);
/// Closes the kept file; returns 1.
int CloseFileManagerMutex();
/// True while OpenFileManagerMutex holds the file.
bool IsFileManagerMutexOpen();
} // namespace FileLib
