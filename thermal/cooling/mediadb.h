// The cooling-media database of the databases folder: "media_cz.xmed", validated against
// "media.xsd" beside it, and its plain-text predecessor "media.med", which is read when the XML
// file cannot be and written when the XML file cannot be. A database medium keeps its name,
// notice, coefficient table and medium temperature; every other field is the default.
//
//   <mediumDatabase xmlns:xsi=".." xsi:noNamespaceSchemaLocation="media.xsd" version="1.0">
//     <medium><name/><notice><line/>..</notice>
//             <points><point temperature=".." alpha=".."/>..</points><initTemp/></medium>
//
// Nothing here shows a message: failures are results and message ids for the caller.
#pragma once

#include "platform/collections.h"
#include "project/records/coolingmedium.h"

#include <filesystem>
#include <string>

/// Message ids of the media database (texts in the message catalogue).
enum : int
{
    kMediaMsgCannotOpen = 3016,  ///< "Soubor nelze otevřít!"
    kMediaMsgNotFound = 3179     ///< "Databáze ochlazovacích médií nebyla nalezena!"
};

using CMediaList = CTypedPtrArray<CCoolingMedium22>;

/// Reads "media_cz.xmed" of aFolder into aList (replacing it). 0, with aList unchanged, when the
/// schema or the file cannot be read, the file is not well-formed or not valid, or its root is
/// not "mediumDatabase"; else 1.
int LoadMediaDatabase(const std::filesystem::path& aFolder, CMediaList& aList);
/// The text of "media_cz.xmed" holding aList. Raises CException when it cannot be made.
std::string MediaDatabaseXmlText(const CMediaList& aList);
/// Writes aList to "media_cz.xmed" of aFolder (through a temporary file); after a success
/// "media.med" is deleted. 1 on success, 0 when the file cannot be written.
int SaveMediaDatabase(const std::filesystem::path& aFolder, const CMediaList& aList);
/// Reads the text form "media.med" of aFolder into aList (replacing it), media up to the first
/// that cannot be read. 0 with aList unchanged when the file cannot be opened.
int LoadMediaText(const std::filesystem::path& aFolder, CMediaList& aList);
/// The text form of aList, as "media.med" holds it.
std::string MediaText(const CMediaList& aList);
/// Writes aList in the text form to "media.med" of aFolder. 1, or 0 when it cannot be written.
int SaveMediaText(const std::filesystem::path& aFolder, const CMediaList& aList);

/// The database as the media dialogs use it: loaded once, saved once.
///
/// A file that exists but could not be read is never written over: its contents may be the
/// user's only copy of what the program failed to read, so saving goes to the other form. A save
/// counts only when the file that the next load reads holds the list.
class CMediaDatabase
{
public:
    explicit CMediaDatabase(std::filesystem::path aFolder) : m_folder(std::move(aFolder)) {}

    /// The XML file, else the text file. 0 with message kMediaMsgNotFound and an empty list when
    /// neither can be read.
    int Load(int* aMessageId = nullptr);
    /// The XML file, else (when the XML file does not read) the text file, never a file that
    /// failed to load (SaveWithFallback). 0 with message kMediaMsgCannotOpen and aReason = the
    /// file and the system's reason when the file that the next load reads could not be given
    /// the list; the list stays as it is.
    int Save(int* aMessageId = nullptr, CString* aReason = nullptr);

    CMediaList&       GetMedia() { return m_media; }
    const CMediaList& GetMedia() const { return m_media; }
    /// True when the XML file exists but could not be read by the last Load.
    bool IsXmlBlocked() const { return m_xmlBlocked; }

private:
    std::filesystem::path m_folder;
    CMediaList            m_media;
    bool                  m_xmlBlocked = false;
    bool                  m_textBlocked = false;
};
