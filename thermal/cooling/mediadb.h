// The cooling-media database of the databases folder: "media_cz.xmed", validated against
// "media.xsd" beside it, and its plain-text predecessor "media.med", which is read when the XML
// file cannot be. A database medium keeps its name, notice, coefficient table and medium
// temperature; every other field is the default.
//
//   <mediumDatabase xmlns:xsi=".." xsi:noNamespaceSchemaLocation="media.xsd" version="1.0">
//     <medium><name/><notice><line/>..</notice>
//             <points><point temperature=".." alpha=".."/>..</points><initTemp/></medium>
//
// A file of another version does not read: a later version may hold what this one cannot
// write back. The program writes the database by the rule of all its databases (the media
// dialogs' database state, app/core). Nothing here shows a message: failures are results and
// message ids for the caller.
#pragma once

#include "platform/collections.h"
#include "platform/cstr.h"
#include "project/records/coolingmedium.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Message ids of the media database (texts in the message catalogue).
enum : int
{
    kMediaMsgCannotOpen = 3016,  ///< "Soubor nelze otevřít!"
    kMediaMsgNotFound = 3179     ///< "Databáze ochlazovacích médií nebyla nalezena!"
};

inline constexpr const char* kMediaDatabaseFile = "media_cz.xmed";
inline constexpr const char* kMediaSchemaFile = "media.xsd";
inline constexpr const char* kMediaTextFile = "media.med";
inline constexpr const char* kMediaDatabaseVersion = "1.0";  ///< the only version this program reads

using CMediaList = CTypedPtrArray<CCoolingMedium22>;

/// One medium as the database files hold it.
struct SMediaDatabaseEntry
{
    CString             name;
    CString             note;          ///< lines joined by CR LF
    std::vector<double> temperatures;  ///< °C, of the coefficient table
    std::vector<double> coefficients;  ///< W m-2 K-1, one per temperature
    double              temperature = 20.0;  ///< the medium's, °C
};

/// What the database keeps of aMedium (its start temperature is the medium's).
SMediaDatabaseEntry MediaDatabaseEntry(const CCoolingMedium22& aMedium);
/// aMedium takes aEntry's name, notice, table and temperature (start and end); the rest stays.
void AssignMediaDatabaseEntry(CCoolingMedium22& aMedium, const SMediaDatabaseEntry& aEntry);
/// A database medium: the defaults with aEntry's fields.
std::unique_ptr<CCoolingMedium22> MediumOfDatabaseEntry(const SMediaDatabaseEntry& aEntry);
/// A number as the XML file writes it (C's "%.15le").
CString FormatMediaNumber(double aValue);

/// Parses and validates "media_cz.xmed" of aFolder against "media.xsd" beside it
/// (ReadDatabaseText). False, with aEntries unchanged and aWhy (may be null) saying why,
/// when either cannot be read (no regular file among them), the file is not well-formed or not
/// valid, its root is not "mediumDatabase", it is of another version, or it holds an entry that
/// cannot be stored (StoredEntryFault, or a number that is none: aWhy names it).
bool ReadMediaDatabaseEntries(const std::filesystem::path& aFolder, std::vector<SMediaDatabaseEntry>& aEntries,
                              CString* aWhy = nullptr);
/// ReadMediaDatabaseEntries of the text aText, as the file would read holding it (the schema of
/// aFolder).
bool ReadMediaDatabaseText(const std::filesystem::path& aFolder, std::string_view aText,
                           std::vector<SMediaDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// Why aEntry cannot be stored in the database's files (its name, its note, a row of its table
/// or its temperature, by the rules of project/records/storedvalues.h); nothing when it can.
/// The readers refuse a file that holds such an entry, and the writes refuse to store one.
std::optional<std::string> StoredEntryFault(const SMediaDatabaseEntry& aEntry);
/// The text of "media_cz.xmed" holding aEntries. Raises CException when it cannot be made.
std::string MediaDatabaseXmlText(const std::vector<SMediaDatabaseEntry>& aEntries);
/// The entries of "media.med" of aFolder, read whole. False, with aEntries unchanged and aWhy
/// (may be null) saying why, when the file cannot be read (no regular file among them) or does
/// not read whole as media of the text form (cut short, or something else in its place), or
/// holds an entry that cannot be stored (StoredEntryFault).
bool ReadMediaTextEntries(const std::filesystem::path& aFolder, std::vector<SMediaDatabaseEntry>& aEntries,
                          CString* aWhy = nullptr);
/// ReadMediaTextEntries of the text aText.
bool ReadMediaTextOfText(std::string_view aText, std::vector<SMediaDatabaseEntry>& aEntries, CString* aWhy = nullptr);
/// The text form of aEntries, as "media.med" holds it.
std::string MediaTextOfEntries(const std::vector<SMediaDatabaseEntry>& aEntries);

// --- the same for a list of media ---------------------------------------------------------------

/// Reads "media_cz.xmed" of aFolder into aList (replacing it). 0, with aList unchanged, when it
/// does not read (ReadMediaDatabaseEntries); else 1.
int LoadMediaDatabase(const std::filesystem::path& aFolder, CMediaList& aList);
/// The text of "media_cz.xmed" holding aList. Raises CException when it cannot be made.
std::string MediaDatabaseXmlText(const CMediaList& aList);
/// Writes aList to "media_cz.xmed" of aFolder (through a temporary file); "media.med" beside it
/// is left as it is. 1 on success, 0 when the file cannot be written. Takes no lock and reads
/// nothing first: for files of no running program (tests, tools).
int SaveMediaDatabase(const std::filesystem::path& aFolder, const CMediaList& aList);
/// Reads the text form "media.med" of aFolder into aList (replacing it). 0 with aList unchanged
/// when it does not read whole (ReadMediaTextEntries).
int LoadMediaText(const std::filesystem::path& aFolder, CMediaList& aList);
/// The text form of aList, as "media.med" holds it.
std::string MediaText(const CMediaList& aList);
