// The curve databases of the databases folder: the cooling-curve database and the tempering-
// regime database. Both are XML files of one layout, validated against "curve.xsd" beside them,
// with the plain-text files of older installations read when the XML file cannot be read:
//
//   <?kalorix-database CoolingCurves?>
//   <curveDatabase xmlns:xsi=".." xsi:noNamespaceSchemaLocation="curve.xsd" version="1.0">
//     <curve><name/><notice><line/>..</notice><points><point time=".." temperature=".."/>..
//     </points></curve>..</curveDatabase>
//
// The processing instruction names the database the file holds, since both have one layout:
// the schema does not see it, and a file without it (as older installations wrote them) reads
// as either. A file of another version or of the other database does not read.
//
// Only a curve's name, notice (lines joined by CR LF) and points are kept; a curve read from a
// file has every point enabled and the other fields at their defaults. Nothing here shows a
// message: failures are results with message ids for the page.
#pragma once

#include "app/core/curvedatabasemerge.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/fallbacksave.h"
#include "project/records/pointcurve.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

/// File names and messages of one database.
struct SCurveDatabaseFiles
{
    const char* xmlFile;          ///< "CoolingCurves_cz.xdxc"
    const char* legacyFile;       ///< "CoolingCurves.dxc"
    int         notFoundMessage;  ///< shown when neither file can be read
    const char* databaseMark;     ///< "CoolingCurves": the XML file's mark of the database it holds
};

inline constexpr const char*         kCurveSchemaFile = "curve.xsd";
inline constexpr const char*         kCurveDatabaseVersion = "1.0";  ///< the only version this program reads
inline constexpr SCurveDatabaseFiles kCoolingCurveFiles{"CoolingCurves_cz.xdxc", "CoolingCurves.dxc", 3497,
                                                        "CoolingCurves"};
inline constexpr SCurveDatabaseFiles kRegimeCurveFiles{"RegimeCurves_cz.xdxc", "RegimeCurves.dxc", 3498,
                                                       "RegimeCurves"};
/// "Soubor %s nemohl být vytvořen." with the path: the file that the next load reads could not
/// be given the list.
inline constexpr int kCurveDatabaseWriteFailed = 40141;

/// aValue as C's "%.15e" with at least three exponent digits: 850 → 8.500000000000000e+002.
std::string FormatCurveNumber(double aValue);

/// The XML text of database aFiles: declaration, the database's mark, then the elements with
/// nothing between them. Points with a time or temperature that is not finite are left out (no
/// file could hold them in a form that reads back).
std::string CurveDatabaseXmlText(const SCurveDatabaseFiles& aFiles, const std::vector<SCurveDatabaseEntry>& aEntries);
/// Parses and validates the XML file aFolder/aFiles.xmlFile against aFolder/"curve.xsd". False,
/// with aEntries unchanged and aWhy (may be null) saying why, when either cannot be read, the
/// file is not valid, has no "curveDatabase" element, is of another version than
/// kCurveDatabaseVersion, is marked as the other database's, or holds a number that is not finite.
bool ReadCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                 std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// Writes the XML file through a temporary file; then deletes the legacy file. False when the
/// file could not be written (the old file is then untouched).
bool WriteCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                  const std::vector<SCurveDatabaseEntry>& aEntries);
/// Replaces aPath's content by aText through a temporary file. False when it cannot be written.
bool WriteCurveDatabaseBytes(const std::filesystem::path& aPath, const std::string& aText);
/// Saves aEntries so that the next load reads them (SaveWithFallback): the XML file unless it
/// failed to load (aXmlBlocked), else the legacy file (aLegacyText) unless that failed to load.
SFallbackSaveResult SaveCurveDatabaseFiles(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                           const std::vector<SCurveDatabaseEntry>& aEntries,
                                           std::function<std::string()> aLegacyText, bool aXmlBlocked,
                                           bool aLegacyBlocked);

/// The lock that a write of a database holds from its reading of the file to the rename of what
/// it wrote: an advisory lock (flock) on a file beside the database, "<XML file>.lock", so that
/// two programs writing one database (also users sharing the folder) take turns and neither
/// loses the other's entries. The lock file stays, open to every user; the system releases the
/// lock when its holder ends, however it ends, and the database itself is never locked.
class CCurveDatabaseWriteLock
{
public:
    CCurveDatabaseWriteLock() = default;
    ~CCurveDatabaseWriteLock();
    CCurveDatabaseWriteLock(const CCurveDatabaseWriteLock&) = delete;
    CCurveDatabaseWriteLock& operator=(const CCurveDatabaseWriteLock&) = delete;

    /// Takes the lock of database aFiles in aFolder, waiting up to aWait while another holder
    /// keeps it; false, with aWhy, when it is still kept then. Where no lock is to be had (the
    /// lock file cannot be made or opened, a file system without locks) the write goes on
    /// without one, as every file of the program does there: true.
    bool Take(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
              std::chrono::milliseconds aWait, CString& aWhy);

    static std::filesystem::path PathOf(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles);

private:
    int m_fd = -1;  ///< the open lock file; -1 without one
};

/// How long a write waits for another program's write of the same database.
inline constexpr std::chrono::milliseconds kCurveDatabaseLockWait{10000};

/// The entry of a curve record (name, note, points).
SCurveDatabaseEntry ToCurveDatabaseEntry(const CPointCurve& aCurve);

// --- the operations on a document list, for either record type ---------------------------------

/// aCurve takes aEntry's name, note and points; points that differ replace the curve's, every
/// one enabled, while the same points keep their flags.
template <class TCurve>
void AssignCurveDatabaseEntry(TCurve& aCurve, const SCurveDatabaseEntry& aEntry)
{
    aCurve.name = aEntry.name;
    aCurve.note = aEntry.note;
    const SCurveDatabaseEntry now = ToCurveDatabaseEntry(aCurve);
    if (now.times == aEntry.times && now.temperatures == aEntry.temperatures &&
        aCurve.times.GetSize() == aCurve.temperatures.GetSize())
        return;
    aCurve.times.RemoveAll();
    aCurve.temperatures.RemoveAll();
    for (std::size_t i = 0; i < aEntry.times.size() && i < aEntry.temperatures.size(); ++i)
    {
        aCurve.times.Add(aEntry.times[i]);
        aCurve.temperatures.Add(aEntry.temperatures[i]);
    }
    SetActiveFlags(aCurve.pointFlags, aCurve.GetPointCount());
}

/// Reads the XML database into aList (replacing it); false leaves aList untouched.
template <class TCurve>
bool ReadCurveDatabaseXml(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                          CTypedPtrArray<TCurve>& aList)
{
    std::vector<SCurveDatabaseEntry> entries;
    if (!ReadCurveDatabaseXmlEntries(aFolder, aFiles, entries))
        return false;
    CTypedPtrArray<TCurve> read;
    for (const SCurveDatabaseEntry& e : entries)
    {
        auto curve = std::make_unique<TCurve>();
        AssignCurveDatabaseEntry(*curve, e);
        read.Add(std::move(curve));
    }
    aList = std::move(read);
    return true;
}

/// The entries of the records of aList.
template <class TCurve>
std::vector<SCurveDatabaseEntry> ToCurveDatabaseEntries(const CTypedPtrArray<TCurve>& aList)
{
    std::vector<SCurveDatabaseEntry> entries;
    for (const auto& curve : aList)
        entries.push_back(ToCurveDatabaseEntry(*curve));
    return entries;
}

/// Writes aList to the XML file; false when it could not be written.
template <class TCurve>
bool WriteCurveDatabaseXml(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                           const CTypedPtrArray<TCurve>& aList)
{
    return WriteCurveDatabaseXmlEntries(aFolder, aFiles, ToCurveDatabaseEntries(aList));
}

/// Appends the records of the legacy file to aList, up to the first that cannot be read (a
/// count or number that cannot be read ends reading too). False when the file cannot be opened.
template <class TCurve>
bool ReadCurveDatabaseLegacy(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                             CTypedPtrArray<TCurve>& aList)
{
    std::ifstream in(aFolder / aFiles.legacyFile, std::ios::binary);
    if (!in)
        return false;
    while (in.good())
    {
        auto curve = std::make_unique<TCurve>();
        if (!curve->ReadText(in))
            break;
        aList.Add(std::move(curve));
    }
    return true;
}

/// aList in the legacy form (records "#CURVE i" from 0).
template <class TCurve>
std::string CurveDatabaseLegacyText(const CTypedPtrArray<TCurve>& aList)
{
    std::ostringstream out(std::ios::binary);
    for (int i = 0; i < aList.GetSize(); ++i)
        aList[i]->WriteText(out, i);
    return out.str();
}

/// Writes aList in the legacy form; false when it cannot be written.
template <class TCurve>
bool WriteCurveDatabaseLegacy(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                              const CTypedPtrArray<TCurve>& aList)
{
    return WriteCurveDatabaseBytes(aFolder / aFiles.legacyFile, CurveDatabaseLegacyText(aList));
}

/// A curve list in the records of a merge: the entries the merge kept from aList stay its
/// records (with what the files do not hold), the others are new.
template <class TCurve>
CTypedPtrArray<TCurve> MergedCurveList(const CTypedPtrArray<TCurve>& aList, const SCurveDatabaseMerge& aMerge)
{
    CTypedPtrArray<TCurve> merged;
    for (std::size_t i = 0; i < aMerge.entries.size(); ++i)
    {
        auto      curve = std::make_unique<TCurve>();
        const int ours = aMerge.fromOurs[i];
        if (ours >= 0 && ours < aList.GetSize())
            *curve = *aList[ours];
        AssignCurveDatabaseEntry(*curve, aMerge.entries[i]);
        merged.Add(std::move(curve));
    }
    return merged;
}

/// What a write found beyond the list: the file had changed since the program read or wrote it,
/// so the list's changes were applied to the file's entries and the list became that.
struct SCurveDatabaseWriteReport
{
    bool                                merged = false;
    std::vector<int>                    newIndexOf;  ///< per entry the list had: its index now, -1 when gone
    std::vector<SCurveDatabaseConflict> conflicts;   ///< changes of the list that met changes made outside
    std::filesystem::path               file;        ///< the file that had changed
};

/// What the program knows of a database it loaded: the folder it came from, which of its
/// files exist but could not be read, the entries as it last read or wrote them, and whether
/// the list changed since.
///
/// A file that exists but failed to load is never written over: it may be the user's only copy
/// of what the program could not read; nor is one that does not read as this version's database
/// when the program writes (another program may have put it there). A list that did not change
/// writes nothing. A save counts only when the file that the next load reads holds the list; a
/// changed list that could not be saved stays, changed, for the next try. Another program (or another start of
/// this one) may write the file meanwhile: a write first reads what the file holds and, where
/// that changed, writes the list's own changes into it (MergeCurveDatabase), holding the
/// database's lock (CCurveDatabaseWriteLock) from that reading to the rename.
class CCurveDatabaseState
{
public:
    explicit CCurveDatabaseState(const SCurveDatabaseFiles& aFiles) : m_files(aFiles) {}

    /// XML, else the legacy file, from aFolder into aList. False with aMessageId = the files'
    /// not-found message when neither can be read (aList keeps what it held). A changed list
    /// that a save could not write is kept as it is (reading would lose the changes).
    template <class TCurve>
    bool Load(const std::filesystem::path& aFolder, CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr)
    {
        setMessage(aMessageId, 0);
        if (m_loaded && m_changed)
            return true;
        m_folder = aFolder;
        m_loaded = true;
        m_changed = false;
        std::error_code ec;
        m_xmlBlocked = false;
        m_legacyBlocked = false;
        const bool read = loadInto(aList);
        m_base = ToCurveDatabaseEntries(aList);
        if (read)
            return true;
        m_legacyBlocked = std::filesystem::exists(aFolder / m_files.legacyFile, ec);
        setMessage(aMessageId, m_files.notFoundMessage);
        return false;
    }

    /// Writes aList to the folder it was loaded from so that the next load reads it: the XML
    /// file, else (when the XML file failed to load) the legacy file, never a file that failed to
    /// load. Where the file no longer holds what the program last read or wrote, aList's changes
    /// are applied to what it holds, that is written, and aList becomes it (aReport says how).
    /// An XML file that exists but does not read as this version's database now (damaged, empty,
    /// of a later version, of the other database) is not written over either. The write holds
    /// the database's lock from its reading of the file to the rename (CCurveDatabaseWriteLock).
    /// False with aMessageId = kCurveDatabaseWriteFailed, aPath = the file that could not be
    /// written and aReason = why when the file that the next load reads does not hold the list;
    /// the list is then left as it is.
    template <class TCurve>
    bool Write(CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr, CString* aPath = nullptr,
               CString* aReason = nullptr, SCurveDatabaseWriteReport* aReport = nullptr)
    {
        setMessage(aMessageId, 0);
        const auto failed = [&](const std::filesystem::path& aFile, const CString& aWhy) {
            setMessage(aMessageId, kCurveDatabaseWriteFailed);
            if (aPath)
                *aPath = CString::FromUtf8(aFile.string());
            if (aReason)
                *aReason = aWhy;
            return false;
        };
        CCurveDatabaseWriteLock lock;
        CString                 why;
        if (m_loaded && !lock.Take(m_folder, m_files, m_lockWait, why))
            return failed(m_folder / m_files.xmlFile, why);

        std::vector<SCurveDatabaseEntry>   entries = ToCurveDatabaseEntries(aList);
        std::vector<SCurveDatabaseEntry>   inFile;
        std::filesystem::path              file;
        std::optional<SCurveDatabaseMerge> merge;
        const EFileNow                     now = readNow<TCurve>(inFile, file, why);
        if (now == EFileNow::Unreadable)
            return failed(file, why);
        if (now == EFileNow::Read && !SameStoredEntries(inFile, m_base))
            merge = MergeCurveDatabase(m_base, entries, inFile);
        CTypedPtrArray<TCurve> merged;
        if (merge)
        {
            merged = MergedCurveList(aList, *merge);
            entries = merge->entries;
        }
        const CTypedPtrArray<TCurve>& written = merge ? merged : aList;
        const SFallbackSaveResult     result = SaveCurveDatabaseFiles(
            m_folder, m_files, entries, [&written] { return CurveDatabaseLegacyText(written); }, m_xmlBlocked,
            m_legacyBlocked);
        if (!result.ok)
            return failed(result.failedPath, result.reason);
        m_legacyBlocked = false;  // gone, or just written
        // What the program knows of the file is what it reads back as: the legacy file keeps
        // fewer digits than the list has.
        std::vector<SCurveDatabaseEntry> readBack;
        std::filesystem::path            readFrom;
        m_base = readNow<TCurve>(readBack, readFrom, why) == EFileNow::Read ? std::move(readBack) : std::move(entries);
        m_fromXml = readFrom == m_folder / m_files.xmlFile;
        if (merge)
        {
            if (aReport)
            {
                aReport->merged = true;
                aReport->newIndexOf.assign(static_cast<std::size_t>(aList.GetSize()), -1);
                for (std::size_t i = 0; i < merge->fromOurs.size(); ++i)
                    if (merge->fromOurs[i] >= 0 && merge->fromOurs[i] < aList.GetSize())
                        aReport->newIndexOf[static_cast<std::size_t>(merge->fromOurs[i])] = static_cast<int>(i);
                aReport->conflicts = std::move(merge->conflicts);
                aReport->file = file;
            }
            aList = std::move(merged);
        }
        return true;
    }

    /// Writes aList when it changed and keeps it, no longer changed. False (with the message of
    /// Write) when a changed list could not be written; it then stays changed. Changes given up
    /// (GiveUpAtClose) are not written and stay changed, without a message, until KeepChanges.
    template <class TCurve>
    bool Flush(CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr, CString* aPath = nullptr,
               CString* aReason = nullptr, SCurveDatabaseWriteReport* aReport = nullptr)
    {
        setMessage(aMessageId, 0);
        if (m_givenUp)
            return true;
        if (m_loaded && m_changed && !Write(aList, aMessageId, aPath, aReason, aReport))
            return false;
        m_changed = false;
        return true;
    }

    /// Flush, then empties aList. False (with the message of Write) when a changed list could
    /// not be written; the list then stays, still changed, so that the next Save tries again.
    /// Changes given up (GiveUpAtClose) are not written: the list goes as its file has it,
    /// without a message.
    template <class TCurve>
    bool Save(CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr, CString* aPath = nullptr,
              CString* aReason = nullptr, SCurveDatabaseWriteReport* aReport = nullptr)
    {
        setMessage(aMessageId, 0);
        if (m_givenUp)
            m_changed = false;
        else if (!Flush(aList, aMessageId, aPath, aReason, aReport))
            return false;
        aList.RemoveAll();
        m_loaded = false;
        m_givenUp = false;
        return true;
    }

    /// The list changed (entry added, renamed, described or removed).
    void SetChanged() { m_changed = true; }
    /// The user agreed to lose the changes that could not be written, should the program end:
    /// no Flush or Save writes them. Until then the list keeps them, shown and changed, so that
    /// an end that does not happen loses nothing.
    void GiveUpAtClose() { m_givenUp = m_changed; }
    /// The end did not happen: the changes stay, to be written as any other.
    void KeepChanges() { m_givenUp = false; }
    bool IsChanged() const { return m_changed; }
    bool IsGivenUpAtClose() const { return m_givenUp; }
    bool IsXmlBlocked() const { return m_xmlBlocked; }
    /// How long a write waits for another's lock (tests shorten it).
    void SetLockWait(std::chrono::milliseconds aWait) { m_lockWait = aWait; }
    const std::filesystem::path& GetFolder() const { return m_folder; }

private:
    static void setMessage(int* aMessageId, int aValue)
    {
        if (aMessageId)
            *aMessageId = aValue;
    }

    /// The XML file, else the legacy file, of m_folder into aList; false when neither reads (aList
    /// keeps what it held). Notes whether an XML file that exists failed to read.
    template <class TCurve>
    bool loadInto(CTypedPtrArray<TCurve>& aList)
    {
        m_fromXml = ReadCurveDatabaseXml(m_folder, m_files, aList);
        if (m_fromXml)
            return true;
        std::error_code ec;
        m_xmlBlocked = std::filesystem::exists(m_folder / m_files.xmlFile, ec);
        CTypedPtrArray<TCurve> legacy;
        if (!ReadCurveDatabaseLegacy(m_folder, m_files, legacy))
            return false;
        aList = std::move(legacy);
        return true;
    }

    /// What readNow found.
    enum class EFileNow
    {
        Read,        ///< the file the program writes reads
        Missing,     ///< there is no file to read
        Unreadable,  ///< the XML file exists but does not read as this version's database
    };

    /// What the file that the program writes holds now, read as a load reads it, into aEntries;
    /// aFile: the file read, or the one that does not read, with aWhy. An XML file that failed
    /// to load is not looked at (it is never written); otherwise one that exists is the file,
    /// whether it reads or not: the legacy file beside it is not what it holds. Nor is a legacy
    /// file the program did not read: with the XML file it read gone, there is nothing to read.
    template <class TCurve>
    EFileNow readNow(std::vector<SCurveDatabaseEntry>& aEntries, std::filesystem::path& aFile, CString& aWhy) const
    {
        if (!m_loaded)
            return EFileNow::Missing;
        if (!m_xmlBlocked)
        {
            aFile = m_folder / m_files.xmlFile;
            if (ReadCurveDatabaseXmlEntries(m_folder, m_files, aEntries, &aWhy))
                return EFileNow::Read;
            std::error_code ec;
            if (std::filesystem::symlink_status(aFile, ec).type() != std::filesystem::file_type::not_found)
                return EFileNow::Unreadable;
            if (m_fromXml)
                return EFileNow::Missing;
        }
        CTypedPtrArray<TCurve> legacy;
        if (!ReadCurveDatabaseLegacy(m_folder, m_files, legacy))
            return EFileNow::Missing;
        aEntries = ToCurveDatabaseEntries(legacy);
        aFile = m_folder / m_files.legacyFile;
        return EFileNow::Read;
    }

    SCurveDatabaseFiles   m_files;
    std::filesystem::path m_folder;
    bool                  m_loaded = false;
    bool                  m_changed = false;
    bool                  m_givenUp = false;  ///< the changes go unwritten when the program ends
    bool                  m_xmlBlocked = false;
    bool                  m_fromXml = false;  ///< the load read the XML file
    bool                  m_legacyBlocked = false;
    std::vector<SCurveDatabaseEntry> m_base;  ///< the file's entries as it read when last read or written
    std::chrono::milliseconds        m_lockWait = kCurveDatabaseLockWait;
};
