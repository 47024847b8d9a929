// The one rule by which the program reads and writes each of its databases (cooling curves,
// tempering regimes, cooling media): an XML file of the databases folder, read first, and the
// plain-text file of older installations beside it, read when the XML file cannot be.
//
// A write holds the database's lock ("<XML file>.lock") from its reading of the file to the
// rename of what it wrote, so two programs writing one database take turns; where the lock
// cannot be had, nothing is written. Under the lock it reads what the file holds now, as a load
// would: a file that exists but does not read as this version's database (damaged, empty, of a
// later version, another database's, no regular file) is never written over; where the file
// changed since the program last read or wrote it, the program's changes are applied to what
// it holds (MergeDatabase), entries recognised by name as every database's are. What another
// write left half done (its temporary file) goes. Changes that cannot be written stay with the
// program, as for a read-only file; the load and the write say which file did not do and why.
//
// Either file is read whole or not at all (a legacy file cut short, or something else in its
// place, does not read, as a damaged XML file does not), and the names of what is read lose the
// white space at their ends, as typed names do. Each reader takes only what its file can hold
// (project/records/storedvalues.h): a file with an entry that no file can hold does not read,
// and a write of such an entry is refused with the entry and why. Each text a write makes is
// read back as the next load would read it, and compared with what was to be stored, before it
// replaces a file (SaveWithFallback): what would not read back is not written. The legacy file
// goes once the XML file that the next load reads is written, but only where all it held is
// kept in what that file reads back: a legacy file that does not read whole, or holds an entry
// the program never had, is neither removed nor written over.
//
// The database itself (its entry type, files and formats) comes as TFile of CDatabaseFileState:
//
//   using Entry = ...;                          an entry as the files hold it (StoredForm, TakeContent)
//   const char* XmlFile() const;                "CoolingCurves_cz.xdxc"
//   const char* LegacyFile() const;             "CoolingCurves.dxc"
//   bool ReadXml(folder, std::vector<Entry>&, CString* why) const;     false: aEntries untouched
//   bool ReadLegacy(folder, std::vector<Entry>&, CString* why) const;  false: cannot be read
//   bool ReadXmlText(folder, text, std::vector<Entry>&, CString* why) const;  the XML file holding text
//   bool ReadLegacyText(text, std::vector<Entry>&, CString* why) const;       the legacy file holding text
//   std::string XmlText(const std::vector<Entry>&) const;              may raise CException
//   std::string LegacyText(const std::vector<Entry>&) const;
//   std::optional<std::string> StoredEntryFault(const Entry&);         why no file can hold it (found by ADL)
//
// Nothing here shows a message but the Tell functions, which the databases' windows call.
#pragma once

#include "app/core/curvedatabasemerge.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/fallbacksave.h"
#include "project/records/storedvalues.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A database file that did not read, or that could not be written: which file and why.
struct SDatabaseFailure
{
    std::filesystem::path file;  ///< empty: none
    CString               why;
};

/// What a write found beyond the list: the file had changed since the program read or wrote it,
/// so the list's changes were applied to the file's entries and the list became that.
struct SDatabaseWriteReport
{
    bool                                merged = false;
    std::vector<int>                    fromOurs;    ///< per entry now: the list's entry it is, -1: the file's only
    std::vector<int>                    newIndexOf;  ///< per entry the list had: its index now, -1 when gone
    std::vector<SCurveDatabaseConflict> conflicts;   ///< changes of the list that met changes made outside
    std::filesystem::path               file;        ///< the file that had changed
};

/// How long a write waits for another program's write of the same database.
inline constexpr std::chrono::milliseconds kDatabaseLockWait{10000};

/// The lock that a write of a database holds from its reading of the file to the rename of what
/// it wrote: an advisory lock (flock) on a file beside the database, "<database file>.lock" (of
/// the file a link names, where the database is a link), so that two programs writing one
/// database (also users sharing the folder) take turns and neither loses the other's entries. The lock file stays, open to every user; the system
/// releases the lock when its holder ends, however it ends, and the database itself is never
/// locked.
class CDatabaseWriteLock
{
public:
    CDatabaseWriteLock() = default;
    ~CDatabaseWriteLock();
    CDatabaseWriteLock(const CDatabaseWriteLock&) = delete;
    CDatabaseWriteLock& operator=(const CDatabaseWriteLock&) = delete;

    /// Takes the lock of the database file aDatabase, waiting up to aWait while another holder
    /// keeps it. False, with aWhy naming the lock file, when it is still kept then, or when the
    /// lock file can neither be opened nor made (another user's that this one may not open, a
    /// link or a folder in its place, a folder where no file can be made), or can be opened
    /// only for reading where the file system locks only what may be written: a write without
    /// the lock could lose another writer's entries. Where the file system offers no lock at
    /// all (some network homes), the write goes on without one, as every file of the program
    /// does there: true, and IsHeld is false.
    bool Take(const std::filesystem::path& aDatabase, std::chrono::milliseconds aWait, CString& aWhy);
    /// The lock is held (a file system without locks aside).
    bool IsHeld() const { return m_held; }
    /// Removes what writes of the file aFile (the database or its older form) left when they
    /// ended before their rename: their temporary files (IsReplacingTemporaryName), regular
    /// files only, older than the taking of this lock, so made by writers that have ended (a
    /// live one would hold the lock). Nothing without the lock.
    void RemoveUnfinishedWrites(const std::filesystem::path& aFile) const;

    static std::filesystem::path PathOf(const std::filesystem::path& aDatabase);

private:
    int                    m_fd = -1;  ///< the open lock file; -1 without one
    bool                   m_held = false;
    std::optional<timespec> m_heldSince;  ///< the lock file's time as the lock was taken (its file system's clock)
};

/// What a database knows of its files: the folder it came from, its entries as the program last
/// read or wrote them (the base of a merge), which file it read, and the lock wait of its writes.
template <class TFile>
class CDatabaseFileState
{
public:
    using Entry = typename TFile::Entry;

    explicit CDatabaseFileState(TFile aFile) : m_file(std::move(aFile)) {}

    const TFile& File() const { return m_file; }
    bool         IsLoaded() const { return m_loaded; }
    const std::filesystem::path& GetFolder() const { return m_folder; }
    std::filesystem::path        XmlPath() const { return m_folder / m_file.XmlFile(); }
    std::filesystem::path        LegacyPath() const { return m_folder / m_file.LegacyFile(); }
    /// How long a write waits for another's lock (tests shorten it).
    void SetLockWait(std::chrono::milliseconds aWait) { m_lockWait = aWait; }
    /// The entries were let go: nothing is known of the files until the next load.
    void Unload() { m_loaded = false; }

    /// The XML file of aFolder, else its legacy file, into aEntries (replacing them). False when
    /// neither reads; aEntries then keep what they held. aUnread (may be null): the file that
    /// exists but did not read, with why -- the XML file, else the legacy file; no file where
    /// every file there read.
    bool Load(const std::filesystem::path& aFolder, std::vector<Entry>& aEntries, SDatabaseFailure* aUnread = nullptr)
    {
        m_folder = aFolder;
        m_loaded = true;
        SDatabaseFailure unread;
        const EFile      read = readAsLoad(aEntries, unread);
        m_fromXml = read == EFile::Xml;
        m_base = aEntries;
        if (aUnread)
            *aUnread = std::move(unread);
        return read != EFile::None;
    }

    /// Writes aEntries, under the database's lock, so that the next load reads them: the XML
    /// file (the legacy file only where the XML file is missing and cannot be written as one
    /// that reads), each only by a text that reads back as aEntries (readsBack), none where an
    /// entry cannot be stored (StoredEntryFault); the legacy file then goes where all it held
    /// is kept (legacyMayGo). What
    /// stands in the file's place is read first, as a load reads it: a file
    /// that exists but does not read is not written over, nor is a legacy file that does not
    /// read while there is no XML file; where what it holds is no longer what the program last
    /// read or wrote, aEntries' changes are applied to it, that is written, and aEntries become
    /// it (aReport says how). False with aFailure (the file and why) when the lock cannot be
    /// had, a file is in the way, or the file that the next load reads does not hold aEntries;
    /// aEntries are then left as they are.
    bool Write(std::vector<Entry>& aEntries, SDatabaseFailure* aFailure = nullptr, SDatabaseWriteReport* aReport = nullptr)
    {
        const auto failed = [aFailure](const std::filesystem::path& aFile, const CString& aWhy) {
            if (aFailure)
                *aFailure = {aFile, aWhy};
            return false;
        };
        if (!m_loaded)
            return failed(m_file.XmlFile(), CString(L"Databáze nebyla načtena."));
        // An entry that no file of the database can hold is not written, nor anything with it:
        // said by the rule the readers refuse it by, in the entry's terms. Whatever else would
        // not read back is found when the text is read back.
        for (std::size_t i = 0; i < aEntries.size(); ++i)
            if (const std::optional<std::string> fault = StoredEntryFault(aEntries[i]))
                return failed(XmlPath(), CString::FromUtf8(StoredEntryTitle(i + 1, aEntries[i].name) + ": " + *fault + "."));
        CDatabaseWriteLock lock;
        CString            why;
        if (!lock.Take(XmlPath(), m_lockWait, why))
            return failed(XmlPath(), why);
        lock.RemoveUnfinishedWrites(XmlPath());
        lock.RemoveUnfinishedWrites(LegacyPath());

        std::vector<Entry>                   inFile;
        std::filesystem::path                file;
        std::optional<SDatabaseMerge<Entry>> merge;
        const EFileNow                       now = readNow(inFile, file, why);
        if (now == EFileNow::Unreadable)
            return failed(file, why);
        if (now == EFileNow::Read && !SameStoredEntries(inFile, m_base))
            merge = MergeDatabase(m_base, aEntries, inFile);
        const std::vector<Entry>& written = merge ? merge->entries : aEntries;

        // Each text is read back as the next load would read it before it replaces a file; what
        // the file then holds decides whether the legacy file may go.
        std::vector<Entry> nowHeld;
        SFallbackSave      save;
        save.mainPath = XmlPath();
        save.mainText = [&] { return m_file.XmlText(written); };
        save.mainReadsBack = [&](const std::string& aText, CString& aWhy) {
            const auto read = [&](std::vector<Entry>& aRead, CString* aReason) {
                return m_file.ReadXmlText(m_folder, aText, aRead, aReason);
            };
            return readsBack(read, &TFile::XmlText, aText, written, nowHeld, aWhy);
        };
        save.mainReads = [&] {
            std::vector<Entry> read;
            return m_file.ReadXml(m_folder, read, nullptr);
        };
        save.fallbackPath = LegacyPath();
        save.fallbackText = [&] { return m_file.LegacyText(written); };
        save.fallbackReadsBack = [&](const std::string& aText, CString& aWhy) {
            const auto read = [&](std::vector<Entry>& aRead, CString* aReason) {
                return m_file.ReadLegacyText(aText, aRead, aReason);
            };
            return readsBack(read, &TFile::LegacyText, aText, written, nowHeld, aWhy);
        };
        save.fallbackMayGo = [&](CString& aWhy) { return legacyMayGo(nowHeld, aWhy); };
        const SFallbackSaveResult result = SaveWithFallback(save);
        if (!result.ok)
            return failed(result.failedPath, result.reason);

        // What the program knows of the file is what the next load reads: the legacy file
        // keeps fewer digits than the list has.
        std::vector<Entry> readBack = written;
        SDatabaseFailure   unread;
        const EFile        from = readAsLoad(readBack, unread);
        m_fromXml = from == EFile::Xml;
        m_base = std::move(readBack);
        if (merge)
        {
            if (aReport)
            {
                aReport->merged = true;
                aReport->fromOurs = merge->fromOurs;
                aReport->newIndexOf.assign(aEntries.size(), -1);
                for (std::size_t i = 0; i < merge->fromOurs.size(); ++i)
                    if (merge->fromOurs[i] >= 0 && static_cast<std::size_t>(merge->fromOurs[i]) < aEntries.size())
                        aReport->newIndexOf[static_cast<std::size_t>(merge->fromOurs[i])] = static_cast<int>(i);
                aReport->conflicts = std::move(merge->conflicts);
                aReport->file = file;
            }
            aEntries = std::move(merge->entries);
        }
        return true;
    }

private:
    enum class EFile
    {
        Xml,
        Legacy,
        None,
    };
    /// What readNow found.
    enum class EFileNow
    {
        Read,        ///< the file the program writes reads
        Missing,     ///< there is no file to read
        Unreadable,  ///< a file exists but does not read as this version's database
    };

    static bool present(const std::filesystem::path& aPath)
    {
        std::error_code ec;
        return std::filesystem::symlink_status(aPath, ec).type() != std::filesystem::file_type::not_found;
    }

    /// The entries of a file as the program takes them: names without the white space at their
    /// ends, as a name typed loses it, so that no entry differs from another by what no list
    /// shows. False, aEntries untouched, where the file does not read.
    bool readXml(std::vector<Entry>& aEntries, CString* aWhy) const { return readTaken(&TFile::ReadXml, aEntries, aWhy); }
    bool readLegacy(std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return readTaken(&TFile::ReadLegacy, aEntries, aWhy);
    }
    template <class TRead>
    bool readTaken(TRead aRead, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        std::vector<Entry> read;
        if (!(m_file.*aRead)(m_folder, read, aWhy))
            return false;
        for (Entry& e : read)
            e.name = CurveDatabaseEntryName(e.name);
        aEntries = std::move(read);
        return true;
    }

    /// Whether a file holding aText reads back, by aReadText as a load reads it, as holding
    /// aWritten (into aRead): the same entries with the same names and notes, and the same text
    /// when written again by aTextOf (so its numbers are the file's own, at its precision).
    /// False, with aWhy naming the entry where one is to blame, where it does not.
    template <class TRead>
    bool readsBack(TRead aReadText, std::string (TFile::*aTextOf)(const std::vector<Entry>&) const,
                   const std::string& aText, const std::vector<Entry>& aWritten, std::vector<Entry>& aRead,
                   CString& aWhy) const
    {
        std::vector<Entry> read;
        if (!aReadText(read, &aWhy))
            return false;
        for (Entry& e : read)
            e.name = CurveDatabaseEntryName(e.name);
        const auto refused = [&](std::size_t aIndex, const std::string& aWhat) {
            aWhy = CString::FromUtf8(StoredEntryTitle(aIndex + 1, aWritten[aIndex].name) + ": " + aWhat);
            return false;
        };
        for (std::size_t i = 0; i < aWritten.size(); ++i)
        {
            if (i >= read.size())
                return refused(i, "soubor by ho neobsahoval.");
            const SDatabaseStoredForm stored = StoredForm(read[i]);
            const SDatabaseStoredForm meant = StoredForm(aWritten[i]);
            if (stored.name != meant.name)
                return refused(i, "soubor by jeho název uložil jako „" + stored.name.ToUtf8() + "“.");
            if (stored.note != meant.note)
                return refused(i, "soubor by jeho poznámku uložil jinak.");
        }
        if (read.size() != aWritten.size() || (m_file.*aTextOf)(read) != aText)
        {
            aWhy = CString(L"Soubor by se nepřečetl tak, jak se zapsal.");
            return false;
        }
        aRead = std::move(read);
        return true;
    }

    /// Whether the legacy file may go (be removed, or written over): only where all it holds is
    /// kept, in aNowHeld (what the file that takes its place reads back) or among the entries
    /// the program last read or wrote (which the user may since have changed or removed). One
    /// that does not read whole, or holds an entry the program never had, stays; aWhy says why.
    bool legacyMayGo(const std::vector<Entry>& aNowHeld, CString& aWhy) const
    {
        if (!present(LegacyPath()))
            return true;
        std::vector<Entry> legacy;
        CString            why;
        if (!readLegacy(legacy, &why))
        {
            aWhy = CString(L"Soubor se nepřepíše, protože ho nelze přečíst celý: ") + why;
            return false;
        }
        const auto kept = [](const std::vector<Entry>& aIn, const Entry& aEntry) {
            return std::any_of(aIn.begin(), aIn.end(), [&](const Entry& e) { return SameStoredEntry(e, aEntry); });
        };
        for (const Entry& e : legacy)
            if (!kept(aNowHeld, e) && !kept(m_base, e))
            {
                aWhy = CString(L"Soubor se nepřepíše: obsahuje záznam „") + e.name + L"“, který program nenačetl.";
                return false;
            }
        return true;
    }

    /// As a load reads the folder: the XML file, else the legacy file, into aEntries; aUnread:
    /// the first that exists and does not read.
    EFile readAsLoad(std::vector<Entry>& aEntries, SDatabaseFailure& aUnread) const
    {
        CString why;
        if (readXml(aEntries, &why))
            return EFile::Xml;
        if (present(XmlPath()))
            aUnread = {XmlPath(), why};
        CString legacyWhy;
        if (readLegacy(aEntries, &legacyWhy))
            return EFile::Legacy;
        if (aUnread.file.empty() && present(LegacyPath()))
            aUnread = {LegacyPath(), legacyWhy};
        return EFile::None;
    }

    /// What the file that the program writes holds now, read as a load reads it, into
    /// aEntries; aFile: the file read, or the one that does not read, with aWhy. An XML file
    /// that exists is the file, whether it reads or not: the legacy file beside it is not what
    /// it holds. Nor is a legacy file the program did not read: with the XML file it read gone,
    /// there is nothing to read.
    EFileNow readNow(std::vector<Entry>& aEntries, std::filesystem::path& aFile, CString& aWhy) const
    {
        aFile = XmlPath();
        if (readXml(aEntries, &aWhy))
            return EFileNow::Read;
        if (present(aFile))
            return EFileNow::Unreadable;
        if (m_fromXml)
            return EFileNow::Missing;
        aFile = LegacyPath();
        if (!present(aFile))
            return EFileNow::Missing;
        return readLegacy(aEntries, &aWhy) ? EFileNow::Read : EFileNow::Unreadable;
    }

    TFile                     m_file;
    std::filesystem::path     m_folder;
    bool                      m_loaded = false;
    bool                      m_fromXml = false;  ///< the last load or write read the XML file
    std::vector<Entry>        m_base;             ///< the file's entries as it read when last read or written
    std::chrono::milliseconds m_lockWait = kDatabaseLockWait;
};

/// The records of a list after a merge: the entries the merge kept from aList (aFromOurs) stay
/// its records, with what the files do not hold, the others are new ones (aMake()); each takes
/// its entry through aAssign(record, entry).
template <class TRecord, class TEntry, class TMake, class TAssign>
CTypedPtrArray<TRecord> MergedRecords(const CTypedPtrArray<TRecord>& aList, const std::vector<int>& aFromOurs,
                                      const std::vector<TEntry>& aEntries, TMake aMake, TAssign aAssign)
{
    CTypedPtrArray<TRecord> merged;
    for (std::size_t i = 0; i < aEntries.size(); ++i)
    {
        std::unique_ptr<TRecord> record = aMake();
        const int                ours = i < aFromOurs.size() ? aFromOurs[i] : -1;
        if (ours >= 0 && ours < aList.GetSize())
            *record = *aList[ours];
        aAssign(*record, aEntries[i]);
        merged.Add(std::move(record));
    }
    return merged;
}

/// The messages of one database.
struct SDatabaseMessages
{
    std::uint32_t notFound;     ///< no file of the database read at the load (3497, 3498, 3179)
    std::uint32_t writeFailed;  ///< the file the next load reads does not hold the list (40141, 3016)
};

/// "Soubor %s nemohl být otevřen.": a database file that did not read at the load while the
/// other file did, with why.
inline constexpr std::uint32_t kDatabaseFileNotRead = 40143;
/// "Soubor databáze %s mezitím změnil jiný program. …:\n%s" with the file and one line per
/// change of the program's that met a change made outside (CurveDatabaseConflictText).
inline constexpr std::uint32_t kDatabaseChangedOutside = 30050;
/// The lines of kDatabaseChangedOutside, one per kind of SCurveDatabaseConflict, in its order.
inline constexpr std::uint32_t kDatabaseConflictLines[] = {30051, 30052, 30053, 30054, 30055};
/// The lines that say what became of each conflict, one a line.
CString CurveDatabaseConflictText(const std::vector<SCurveDatabaseConflict>& aConflicts);

/// After a load: where nothing read, the not-found message (with the file that exists but did
/// not read, and why); where the XML file did not read but the legacy file did,
/// kDatabaseFileNotRead with the XML file and why. Nothing where every file there read.
void TellDatabaseLoad(const SDatabaseMessages& aMessages, bool aRead, const SDatabaseFailure& aUnread);
/// A failed write: aMessages.writeFailed with the file (in the text, or where the text has no
/// place for it, before the reason) and why.
void TellDatabaseWriteFailure(const SDatabaseMessages& aMessages, const SDatabaseFailure& aFailure);
/// The changes of the program's that met changes made outside, if any (kDatabaseChangedOutside).
void TellDatabaseConflicts(const SDatabaseWriteReport& aReport);
