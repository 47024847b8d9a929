// A curve database of the program (cooling curves, shown on the hardening page; tempering
// regimes, on the tempering page): its list, the state of the files it came from, the windows
// that show it and the edits of the entries with the messages they show. The two databases
// differ only in their files, their record type and their message numbers.
#pragma once

#include "app/core/curvedatabase.h"
#include "platform/prompt.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

/// The messages of one database that CCurveDatabaseState does not know.
struct SCurveDatabaseMessages
{
    std::uint32_t deleteQuestion;  ///< "… bude vymazán(a)!" with the entry's name
    std::uint32_t duplicateName;   ///< the rename dialog's refusal of a name another entry has
};

inline constexpr std::uint32_t          kDatabaseNameTaken = 3227;  ///< "Databáze obsahuje … "%s"!"
inline constexpr SCurveDatabaseMessages kCoolingCurveMessages{3238, 3082};
inline constexpr SCurveDatabaseMessages kRegimeCurveMessages{3239, 3083};

/// What changed in a database, for the windows that show it to keep their selection.
struct SCurveDatabaseChange
{
    enum class EKind
    {
        Entries,  ///< read anew or emptied: any entry may differ
        Added,    ///< entry `index` appended
        Removed,  ///< entry `index` removed; those after it moved up
        Edited,   ///< entry `index` has another name or note
    };
    SCurveDatabaseChange() = default;
    SCurveDatabaseChange(EKind aKind, int aIndex, std::vector<int> aNewIndexOf = {})
        : kind(aKind), index(aIndex), newIndexOf(std::move(aNewIndexOf))
    {
    }

    EKind kind = EKind::Entries;
    int   index = -1;
    /// Entries: where each entry went, when the entries were brought together with those of a
    /// file changed outside (-1: gone); empty when the entries were read anew.
    std::vector<int> newIndexOf;

    /// The entry that a window which had aSelection selected selects after this change; -1
    /// where its entry is gone or every entry may differ.
    int SelectionAfter(int aSelection) const;
    bool operator==(const SCurveDatabaseChange&) const = default;
};

/// A window that shows a database (a page's database box). Every open project window shows
/// the same databases; each hears of every change, whoever made it.
class ICurveDatabaseView
{
public:
    virtual ~ICurveDatabaseView() = default;
    virtual void OnDatabaseChanged(const SCurveDatabaseChange& aChange) = 0;
};

/// A curve database of the program as the windows see it, whatever its records: the names
/// and notes of the entries, the edits the database box offers, and when it is written.
class ICurveDatabase
{
public:
    virtual ~ICurveDatabase() = default;

    virtual int GetSize() const = 0;
    bool        IsEntry(int aIndex) const { return aIndex >= 0 && aIndex < GetSize(); }
    /// The entry's name and note, whole; empty outside the list.
    virtual CString GetName(int aIndex) const = 0;
    virtual CString GetNote(int aIndex) const = 0;

    /// aView shows the database from now on. The first window to show it reads it from
    /// aFolder (a list with changes not yet written is kept as it is, see Load).
    virtual void Open(ICurveDatabaseView& aView, const std::filesystem::path& aFolder) = 0;
    /// aView no longer shows it. Nothing is written or lost: the changes stay with the program.
    virtual void Close(ICurveDatabaseView& aView) = 0;
    virtual int  ViewCount() const = 0;

    /// Reads the database of aFolder; false, with its message shown, when neither file can be
    /// read. A changed list that could not be saved stays as it is.
    virtual bool Load(const std::filesystem::path& aFolder) = 0;
    /// Writes the entries when they changed, to the folder they came from, then empties the
    /// list; false, with the failure shown, when they could not be written (the list stays).
    virtual bool Save() = 0;
    /// Writes the entries when they changed and keeps them, no longer changed; false, with the
    /// failure shown, when they could not be written (they stay changed). Changes given up at
    /// the program's end (GiveUpAtClose) are not written and show nothing.
    virtual bool Flush() = 0;
    /// The user agreed to lose the changes that could not be written should the program end
    /// (message 30045): no Flush writes them. Until then the list keeps them, shown and changed.
    virtual void GiveUpAtClose() = 0;
    /// The end did not happen: the changes stay, to be written as any other.
    virtual void KeepChanges() = 0;
    /// Asks the delete question; on OK removes the entry and writes the entries (Flush).
    virtual bool Delete(int aIndex) = 0;
    /// Whether entry aIndex may be named aName: false, with the duplicate-name message, while
    /// another entry has exactly that name (the rename dialog's check and the combo's).
    virtual bool MayTakeName(int aIndex, const CString& aName) = 0;
    /// The combo's in-place edit of an entry's name (checked by MayTakeName as the edit ends).
    virtual void Rename(int aIndex, const CString& aName) = 0;
    /// The rename dialog's OK: false, with the duplicate-name message, while another entry has aName.
    virtual bool Edit(int aIndex, const CString& aName, const CString& aNote) = 0;
};

/// One curve database of the program (cooling curves, tempering regimes): its entries, the
/// state of the files they came from, the windows that show them and the edits with the
/// messages they show. There is one of each for the program, so that every open project
/// window sees and changes the same entries and none writes over another's changes.
template <class TCurve>
class CCurveDatabaseList : public ICurveDatabase
{
public:
    CCurveDatabaseList(const SCurveDatabaseFiles& aFiles, const SCurveDatabaseMessages& aMessages)
        : m_state(aFiles), m_messages(aMessages)
    {
    }
    CCurveDatabaseList(const CCurveDatabaseList&) = delete;
    CCurveDatabaseList& operator=(const CCurveDatabaseList&) = delete;

    const CTypedPtrArray<TCurve>& GetList() const { return m_list; }
    int GetSize() const override { return m_list.GetSize(); }
    /// nullptr outside the list.
    const TCurve* GetEntry(int aIndex) const { return IsEntry(aIndex) ? m_list[aIndex] : nullptr; }
    CString GetName(int aIndex) const override { return IsEntry(aIndex) ? m_list[aIndex]->name : CString(); }
    CString GetNote(int aIndex) const override { return IsEntry(aIndex) ? m_list[aIndex]->note : CString(); }

    void Open(ICurveDatabaseView& aView, const std::filesystem::path& aFolder) override
    {
        // With no window showing it, the file may have been replaced meanwhile.
        if (m_views.empty())
            Load(aFolder);
        m_views.push_back(&aView);
    }

    void Close(ICurveDatabaseView& aView) override { std::erase(m_views, &aView); }
    int  ViewCount() const override { return static_cast<int>(m_views.size()); }

    /// Reads the database of aFolder into the list; the not-found message (error icon) when
    /// neither of its files can be read, a file that exists but did not read named with why
    /// (TellDatabaseLoad).
    bool Load(const std::filesystem::path& aFolder) override
    {
        SDatabaseFailure unread;
        const bool       read = m_state.Load(aFolder, m_list, nullptr, &unread);
        notify({});
        TellDatabaseLoad(messages(), read, unread);
        return read;
    }

    /// Writes the list when it changed, to the folder it came from, then empties it. A failure
    /// is shown with its reason, and the list stays for the next try.
    bool Save() override
    {
        int                       message = 0;
        CString                   path, reason;
        SCurveDatabaseWriteReport report;
        const bool                saved = m_state.Save(m_list, &message, &path, &reason, &report);
        if (saved)
            notify({});
        TellDatabaseConflicts(report);
        return shown(saved, path, reason);
    }

    bool Flush() override
    {
        int                       message = 0;
        CString                   path, reason;
        SCurveDatabaseWriteReport report;
        const bool                written = m_state.Flush(m_list, &message, &path, &reason, &report);
        merged(report);
        return shown(written, path, reason);
    }

    void GiveUpAtClose() override { m_state.GiveUpAtClose(); }
    void KeepChanges() override { m_state.KeepChanges(); }

    /// A copy of aCurve appended, named by CurveDatabaseEntryName; -1 with message 3227 when
    /// an entry has that name.
    int InsertCopy(const TCurve& aCurve)
    {
        const CString name = CurveDatabaseEntryName(aCurve.name);
        if (nameTaken(-1, name))
        {
            Prompts().Prompt(kDatabaseNameTaken, PromptButtons::Ok, PromptIcon::Warning, {name});
            return -1;
        }
        auto entry = std::make_unique<TCurve>();
        *entry = aCurve;
        entry->name = name;
        const int index = m_list.Add(std::move(entry));
        changed({SCurveDatabaseChange::EKind::Added, index});
        return index;
    }

    /// A new record assigned from entry aIndex; nullptr outside the list.
    std::unique_ptr<TCurve> CopyOf(int aIndex) const
    {
        if (!IsEntry(aIndex))
            return nullptr;
        auto copy = std::make_unique<TCurve>();
        *copy = *m_list[aIndex];
        return copy;
    }

    /// Asks the delete question; on OK removes the entry and writes the list (Flush), so that the
    /// removal meets what the file holds as any other change does.
    bool Delete(int aIndex) override
    {
        if (!IsEntry(aIndex))
            return false;
        if (Prompts().Prompt(m_messages.deleteQuestion, PromptButtons::OkCancel, PromptIcon::Warning,
                             {m_list[aIndex]->name}) != PromptAnswer::Ok)
            return false;
        m_list.RemoveAt(aIndex);
        changed({SCurveDatabaseChange::EKind::Removed, aIndex});
        Flush();
        return true;
    }

    bool MayTakeName(int aIndex, const CString& aName) override
    {
        if (!nameTaken(aIndex, CurveDatabaseEntryName(aName)))
            return true;
        Prompts().Prompt(m_messages.duplicateName);
        return false;
    }

    /// The combo's in-place edit of an entry's name (CurveDatabaseEntryName); the same name
    /// changes nothing, though the windows hear of it when the box shows it otherwise.
    void Rename(int aIndex, const CString& aName) override
    {
        if (!IsEntry(aIndex))
            return;
        const CString name = CurveDatabaseEntryName(aName);
        if (m_list[aIndex]->name == name)
        {
            if (name != aName)
                notify({SCurveDatabaseChange::EKind::Edited, aIndex});
            return;
        }
        m_list[aIndex]->name = name;
        changed({SCurveDatabaseChange::EKind::Edited, aIndex});
    }

    void SetNote(int aIndex, const CString& aNote)
    {
        if (!IsEntry(aIndex) || m_list[aIndex]->note == aNote)
            return;
        m_list[aIndex]->note = aNote;
        changed({SCurveDatabaseChange::EKind::Edited, aIndex});
    }

    /// The rename dialog's OK: refused (duplicate-name message) while another entry has the
    /// name; otherwise the entry takes the name (CurveDatabaseEntryName) and the note as typed
    /// (a change only when they differ).
    bool Edit(int aIndex, const CString& aName, const CString& aNote) override
    {
        const CString name = CurveDatabaseEntryName(aName);
        if (!IsEntry(aIndex) || !MayTakeName(aIndex, name))
            return false;
        if (m_list[aIndex]->name == name && m_list[aIndex]->note == aNote)
            return true;
        m_list[aIndex]->name = name;
        m_list[aIndex]->note = aNote;
        changed({SCurveDatabaseChange::EKind::Edited, aIndex});
        return true;
    }

    CCurveDatabaseState& GetState() { return m_state; }

private:
    /// Whether an entry other than aExcept is named aName (names are read as they are typed,
    /// without the white space at their ends).
    bool nameTaken(int aExcept, const CString& aName) const
    {
        for (int i = 0; i < m_list.GetSize(); ++i)
            if (i != aExcept && m_list[i]->name == aName)
                return true;
        return false;
    }
    /// The messages of the database's files.
    SDatabaseMessages messages() const
    {
        return {static_cast<std::uint32_t>(m_state.GetFiles().notFoundMessage),
                static_cast<std::uint32_t>(kCurveDatabaseWriteFailed)};
    }
    /// aWritten; a failure shown with its file and reason (TellDatabaseWriteFailure).
    bool shown(bool aWritten, const CString& aPath, const CString& aReason) const
    {
        if (!aWritten)
            TellDatabaseWriteFailure(messages(), {std::filesystem::path(aPath.ToUtf8()), aReason});
        return aWritten;
    }
    void changed(const SCurveDatabaseChange& aChange)
    {
        m_state.SetChanged();
        notify(aChange);
    }
    /// A write that brought in the file's changes: the windows show the entries as they are now,
    /// and the user hears of the changes of the program's that met changes made outside.
    void merged(const SCurveDatabaseWriteReport& aReport)
    {
        if (!aReport.merged)
            return;
        notify({SCurveDatabaseChange::EKind::Entries, -1, aReport.newIndexOf});
        TellDatabaseConflicts(aReport);
    }
    void notify(const SCurveDatabaseChange& aChange)
    {
        // A copy: a window may close while it hears of the change.
        const std::vector<ICurveDatabaseView*> views = m_views;
        for (ICurveDatabaseView* view : views)
            view->OnDatabaseChanged(aChange);
    }

    CTypedPtrArray<TCurve>           m_list;
    CCurveDatabaseState              m_state;
    SCurveDatabaseMessages           m_messages;
    std::vector<ICurveDatabaseView*> m_views;  ///< Not owned: the windows that show the list
};

/// "Změny databáze se nepodařilo uložit. Zavřít přesto …?": asked at the program's end after a
/// failed write, default No.
inline constexpr std::uint32_t kDatabaseCloseQuestion = 30045;
/// "… databáze zůstává načtená ze své dosavadní složky …": a database kept through a change of
/// the databases folder.
inline constexpr std::uint32_t kDatabaseKeptInItsFolder = 30046;

/// Before the program ends: every database with unsaved changes is written (Flush); one
/// without changes writes nothing and never stands in the way. A write that fails is shown;
/// then message 30045 asks once whether to end all the same and lose those changes. No, the
/// default, keeps the program and every change (false); Yes (true) gives the unwritten
/// changes up (GiveUpAtClose): they go only when the program does. The projects' own questions
/// come after this one, so an end they stop must give nothing up: KeepDatabaseChanges.
///
/// A project window's close asks nothing of the databases: it writes their changes
/// (FlushDatabases), and what cannot be written stays with the program, shown by every
/// project window, until the end.
bool MayCloseDatabases(const std::vector<ICurveDatabase*>& aDatabases);
/// The end of the program did not happen: whatever was given up at it stays, shown and
/// changed (KeepChanges).
void KeepDatabaseChanges(const std::vector<ICurveDatabase*>& aDatabases);
/// A project window closes: the changes of aDatabases are written (Flush), a failure shown;
/// what cannot be written stays.
void FlushDatabases(const std::vector<ICurveDatabase*>& aDatabases);

/// The databases folder changed: aDatabase is saved where it came from (Save) and may then be
/// read from the new folder (true). A changed list that cannot be written keeps its changes
/// and the folder it came from, which message 30046 says after the failure (false): it must
/// not be read again, or the changes would be lost.
bool SaveBeforeFolderChange(ICurveDatabase& aDatabase);
/// Every database of aDatabases that SaveBeforeFolderChange lets go read from aFolder.
void MoveDatabasesToFolder(const std::vector<ICurveDatabase*>& aDatabases, const std::filesystem::path& aFolder);

/// What a page offers the database panel of its window: its database, and the copies between
/// the database and the page's own curves.
class ICurveDatabasePage
{
public:
    virtual ~ICurveDatabasePage() = default;

    virtual ICurveDatabase& Database() = 0;
    /// The active curve copied into the database: the new entry's index; -1 when nothing was
    /// added (no active curve, or message 3227 for an entry of the same name).
    virtual int OnInsertToDatabase() = 0;
    /// Entry aIndex copied into the project as its new active curve; false outside the list.
    virtual bool OnAddFromDatabase(int aIndex) = 0;
};
