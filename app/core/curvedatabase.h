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
// as either. It is read as XML reads it (any white space after the target). A file of another
// version or of the other database does not read. Both files are read and written by the rule
// of every database of the program (CDatabaseFileState).
//
// Only a curve's name, notice (lines joined by CR LF) and points are kept; a curve read from a
// file has every point enabled and the other fields at their defaults. Nothing here shows a
// message: failures are results with message ids for the page.
#pragma once

#include "app/core/curvedatabasemerge.h"
#include "app/core/databasefile.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "project/records/pointcurve.h"

#include <chrono>
#include <filesystem>
#include <memory>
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
/// nothing between them.
std::string CurveDatabaseXmlText(const SCurveDatabaseFiles& aFiles, const std::vector<SCurveDatabaseEntry>& aEntries);
/// Parses and validates the XML file aFolder/aFiles.xmlFile against aFolder/"curve.xsd". False,
/// with aEntries unchanged and aWhy (may be null) saying why, when either cannot be read (no
/// regular file among them), the file is not valid, has no "curveDatabase" element, is of
/// another version than kCurveDatabaseVersion, is marked as the other database's, or holds an
/// entry that cannot be stored (StoredEntryFault, or a number that is none: aWhy names it).
bool ReadCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                 std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// ReadCurveDatabaseXmlEntries of the text aText, as the file would read holding it (the schema
/// of aFolder).
bool ReadCurveDatabaseXmlText(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                              std::string_view aText, std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// Writes the XML file through a temporary file; the legacy file beside it is left as it is
/// (only a database's own write, which reads it first, may take it away). False when the file
/// could not be written (the old file is then untouched).
bool WriteCurveDatabaseXmlEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                  const std::vector<SCurveDatabaseEntry>& aEntries);
/// Replaces aPath's content by aText through a temporary file. False when it cannot be written.
bool WriteCurveDatabaseBytes(const std::filesystem::path& aPath, const std::string& aText);
/// The entries of the legacy file aFolder/aFiles.legacyFile, read whole. False, with aEntries
/// unchanged and aWhy (may be null) saying why, when the file cannot be read (no regular file
/// among them) or does not read whole as curves of the text form (cut short, or something else
/// in its place), or holds an entry that cannot be stored (StoredEntryFault).
bool ReadCurveDatabaseLegacyEntries(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                                    std::vector<SCurveDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// ReadCurveDatabaseLegacyEntries of the text aText.
bool ReadCurveDatabaseLegacyText(std::string_view aText, std::vector<SCurveDatabaseEntry>& aEntries,
                                 CString* aWhy = nullptr);
/// aEntries in the legacy form (records "#CURVE i" from 0).
std::string CurveDatabaseLegacyEntriesText(const std::vector<SCurveDatabaseEntry>& aEntries);

/// The files of a curve database as CDatabaseFileState reads and writes them.
class CCurveDatabaseFile
{
public:
    using Entry = SCurveDatabaseEntry;

    explicit CCurveDatabaseFile(const SCurveDatabaseFiles& aFiles) : m_files(aFiles) {}

    const SCurveDatabaseFiles& Files() const { return m_files; }
    const char* XmlFile() const { return m_files.xmlFile; }
    const char* LegacyFile() const { return m_files.legacyFile; }
    bool ReadXml(const std::filesystem::path& aFolder, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadCurveDatabaseXmlEntries(aFolder, m_files, aEntries, aWhy);
    }
    bool ReadLegacy(const std::filesystem::path& aFolder, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadCurveDatabaseLegacyEntries(aFolder, m_files, aEntries, aWhy);
    }
    bool ReadXmlText(const std::filesystem::path& aFolder, std::string_view aText, std::vector<Entry>& aEntries,
                     CString* aWhy) const
    {
        return ReadCurveDatabaseXmlText(aFolder, m_files, aText, aEntries, aWhy);
    }
    bool ReadLegacyText(std::string_view aText, std::vector<Entry>& aEntries, CString* aWhy) const
    {
        return ReadCurveDatabaseLegacyText(aText, aEntries, aWhy);
    }
    std::string XmlText(const std::vector<Entry>& aEntries) const { return CurveDatabaseXmlText(m_files, aEntries); }
    std::string LegacyText(const std::vector<Entry>& aEntries) const { return CurveDatabaseLegacyEntriesText(aEntries); }

private:
    SCurveDatabaseFiles m_files;
};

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

/// Appends to aList a new record per entry of aEntries.
template <class TCurve>
void AppendCurveRecords(const std::vector<SCurveDatabaseEntry>& aEntries, CTypedPtrArray<TCurve>& aList)
{
    for (const SCurveDatabaseEntry& e : aEntries)
    {
        auto curve = std::make_unique<TCurve>();
        AssignCurveDatabaseEntry(*curve, e);
        aList.Add(std::move(curve));
    }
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
    AppendCurveRecords(entries, read);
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

/// Appends the records of the legacy file to aList. False, with aList unchanged, when the file
/// does not read whole (ReadCurveDatabaseLegacyEntries).
template <class TCurve>
bool ReadCurveDatabaseLegacy(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                             CTypedPtrArray<TCurve>& aList)
{
    std::vector<SCurveDatabaseEntry> entries;
    if (!ReadCurveDatabaseLegacyEntries(aFolder, aFiles, entries))
        return false;
    AppendCurveRecords(entries, aList);
    return true;
}

/// aList in the legacy form (records "#CURVE i" from 0).
template <class TCurve>
std::string CurveDatabaseLegacyText(const CTypedPtrArray<TCurve>& aList)
{
    return CurveDatabaseLegacyEntriesText(ToCurveDatabaseEntries(aList));
}

/// Writes aList in the legacy form; false when it cannot be written.
template <class TCurve>
bool WriteCurveDatabaseLegacy(const std::filesystem::path& aFolder, const SCurveDatabaseFiles& aFiles,
                              const CTypedPtrArray<TCurve>& aList)
{
    return WriteCurveDatabaseBytes(aFolder / aFiles.legacyFile, CurveDatabaseLegacyText(aList));
}

/// What a write found beyond the list (SDatabaseWriteReport).
using SCurveDatabaseWriteReport = SDatabaseWriteReport;

/// What the program knows of a curve database it loaded (CDatabaseFileState: the folder, the
/// entries as it last read or wrote them, the file it read) and whether the list changed since.
///
/// A file that does not read as this version's database when the program writes is never
/// written over: it may be the user's only copy of what the program could not read, or another
/// program's. A list that did not change writes nothing. A save counts only when the file that
/// the next load reads holds the list; a changed list that could not be saved stays, changed,
/// for the next try. Another program (or another start of this one) may write the file
/// meanwhile: a write holds the database's lock, reads what the file holds and, where that
/// changed, writes the list's own changes into it.
class CCurveDatabaseState
{
public:
    explicit CCurveDatabaseState(const SCurveDatabaseFiles& aFiles) : m_file(CCurveDatabaseFile(aFiles)) {}

    /// XML, else the legacy file, from aFolder into aList. False with aMessageId = the files'
    /// not-found message when neither can be read (aList keeps what it held). aUnread (may be
    /// null): the file that exists but did not read, with why (CDatabaseFileState::Load). A
    /// changed list that a save could not write is kept as it is (reading would lose the
    /// changes), and nothing is read.
    template <class TCurve>
    bool Load(const std::filesystem::path& aFolder, CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr,
              SDatabaseFailure* aUnread = nullptr)
    {
        setMessage(aMessageId, 0);
        if (aUnread)
            *aUnread = {};
        if (m_file.IsLoaded() && m_changed)
            return true;
        m_changed = false;
        std::vector<SCurveDatabaseEntry> entries = ToCurveDatabaseEntries(aList);
        if (!m_file.Load(aFolder, entries, aUnread))
        {
            setMessage(aMessageId, m_file.File().Files().notFoundMessage);
            return false;
        }
        CTypedPtrArray<TCurve> read;
        AppendCurveRecords(entries, read);
        aList = std::move(read);
        return true;
    }

    /// Writes aList to the folder it was loaded from so that the next load reads it
    /// (CDatabaseFileState::Write): under the database's lock, never over a file that does not
    /// read as this version's database; where the file no longer holds what the program last
    /// read or wrote, aList's changes are applied to what it holds, that is written, and aList
    /// becomes it (aReport says how). False with aMessageId = kCurveDatabaseWriteFailed, aPath =
    /// the file that could not be written and aReason = why when the file that the next load
    /// reads does not hold the list; the list is then left as it is.
    template <class TCurve>
    bool Write(CTypedPtrArray<TCurve>& aList, int* aMessageId = nullptr, CString* aPath = nullptr,
               CString* aReason = nullptr, SCurveDatabaseWriteReport* aReport = nullptr)
    {
        setMessage(aMessageId, 0);
        std::vector<SCurveDatabaseEntry> entries = ToCurveDatabaseEntries(aList);
        SDatabaseFailure                 failure;
        SCurveDatabaseWriteReport        report;
        if (!m_file.Write(entries, &failure, &report))
        {
            setMessage(aMessageId, kCurveDatabaseWriteFailed);
            if (aPath)
                *aPath = CString::FromUtf8(failure.file.string());
            if (aReason)
                *aReason = failure.why;
            return false;
        }
        if (report.merged)
            aList = MergedRecords(aList, report.fromOurs, entries, [] { return std::make_unique<TCurve>(); },
                                  [](TCurve& aCurve, const SCurveDatabaseEntry& aEntry) {
                                      AssignCurveDatabaseEntry(aCurve, aEntry);
                                  });
        if (aReport)
            *aReport = std::move(report);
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
        if (m_file.IsLoaded() && m_changed && !Write(aList, aMessageId, aPath, aReason, aReport))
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
        m_file.Unload();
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
    /// How long a write waits for another's lock (tests shorten it).
    void SetLockWait(std::chrono::milliseconds aWait) { m_file.SetLockWait(aWait); }
    const std::filesystem::path& GetFolder() const { return m_file.GetFolder(); }
    const SCurveDatabaseFiles&   GetFiles() const { return m_file.File().Files(); }

private:
    static void setMessage(int* aMessageId, int aValue)
    {
        if (aMessageId)
            *aMessageId = aValue;
    }

    CDatabaseFileState<CCurveDatabaseFile> m_file;
    bool                                   m_changed = false;
    bool                                   m_givenUp = false;  ///< the changes go unwritten when the program ends
};
