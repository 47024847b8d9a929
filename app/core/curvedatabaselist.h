// One page's copy of a curve database (cooling curves on the hardening page, tempering regimes
// on the tempering page): the document's list, the state of the files it came from, and the
// page's edits of the entries with the messages they show. The two databases differ only in
// their files, their record type and their message numbers.
#pragma once

#include "app/core/curvedatabase.h"
#include "platform/prompt.h"

#include <cstdint>
#include <filesystem>
#include <memory>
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

/// A page's curve database as the page window's database panel sees it, whatever its records:
/// the names and notes of the entries and the edits the panel offers.
class ICurveDatabase
{
public:
    virtual ~ICurveDatabase() = default;

    virtual int GetSize() const = 0;
    bool        IsEntry(int aIndex) const { return aIndex >= 0 && aIndex < GetSize(); }
    /// The entry's name and note; empty outside the list.
    virtual CString GetName(int aIndex) const = 0;
    virtual CString GetNote(int aIndex) const = 0;

    /// Reads the database of aFolder; false, with its message shown, when neither file can be
    /// read. A changed list that could not be saved stays as it is.
    virtual bool Load(const std::filesystem::path& aFolder) = 0;
    /// Writes the entries when they changed, to the folder they came from, then empties the
    /// list; false, with the failure shown, when they could not be written (the list stays).
    /// Changes given up at this close (GiveUpAtClose) are not written and show nothing.
    virtual bool Save() = 0;
    /// Writes the entries when they changed and keeps them, no longer changed; false, with the
    /// failure shown, when they could not be written (they stay changed).
    virtual bool Flush() = 0;
    /// The user agreed to lose the changes that could not be written should the window close
    /// (message 30045): the Save of that close writes none of them and shows nothing. Until
    /// then the list keeps them, shown and changed.
    virtual void GiveUpAtClose() = 0;
    /// The close did not happen: the changes stay, to be written as any other.
    virtual void KeepChanges() = 0;
    /// Asks the delete question; on OK writes the file, still with the entry, then removes it.
    virtual bool Delete(int aIndex) = 0;
    /// The combo's in-place edit of an entry's name.
    virtual void Rename(int aIndex, const CString& aName) = 0;
    /// The rename dialog's OK: false, with the duplicate-name message, while another entry has aName.
    virtual bool Edit(int aIndex, const CString& aName, const CString& aNote) = 0;
};

template <class TCurve>
class CCurveDatabaseList : public ICurveDatabase
{
public:
    /// Works on aList (the document's, not owned; must outlive this object).
    CCurveDatabaseList(CTypedPtrArray<TCurve>& aList, const SCurveDatabaseFiles& aFiles,
                       const SCurveDatabaseMessages& aMessages)
        : m_list(aList), m_state(aFiles), m_messages(aMessages)
    {
    }

    int GetSize() const override { return m_list.GetSize(); }
    /// nullptr outside the list.
    TCurve* GetEntry(int aIndex) const { return IsEntry(aIndex) ? m_list[aIndex] : nullptr; }
    CString GetName(int aIndex) const override { return IsEntry(aIndex) ? m_list[aIndex]->name : CString(); }
    CString GetNote(int aIndex) const override { return IsEntry(aIndex) ? m_list[aIndex]->note : CString(); }

    /// Reads the database of aFolder into the list; the not-found message (error icon) when
    /// neither of its files can be read.
    bool Load(const std::filesystem::path& aFolder) override
    {
        int message = 0;
        if (m_state.Load(aFolder, m_list, &message))
            return true;
        Prompts().Prompt(static_cast<std::uint32_t>(message), PromptButtons::Ok, PromptIcon::Error);
        return false;
    }

    /// Writes the list when this page changed it, to the folder it came from, then empties it.
    /// A failure is shown with its reason, and the list stays for the next try.
    bool Save() override
    {
        int     message = 0;
        CString path, reason;
        const bool saved = m_state.Save(m_list, &message, &path, &reason);
        return shown(saved, message, path, reason);
    }

    bool Flush() override
    {
        int     message = 0;
        CString path, reason;
        const bool written = m_state.Flush(m_list, &message, &path, &reason);
        return shown(written, message, path, reason);
    }

    void GiveUpAtClose() override { m_state.GiveUpAtClose(); }
    void KeepChanges() override { m_state.KeepChanges(); }

    /// A copy of aCurve appended; -1 with message 3227 when an entry has exactly its name.
    int InsertCopy(const TCurve& aCurve)
    {
        for (const auto& entry : m_list)
            if (entry->name == aCurve.name)
            {
                Prompts().Prompt(kDatabaseNameTaken, PromptButtons::Ok, PromptIcon::Warning, {aCurve.name});
                return -1;
            }
        auto entry = std::make_unique<TCurve>();
        *entry = aCurve;
        m_state.SetChanged();
        return m_list.Add(std::move(entry));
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

    /// Asks the delete question; on OK writes the file, still with the entry, then removes it.
    bool Delete(int aIndex) override
    {
        if (!IsEntry(aIndex))
            return false;
        if (Prompts().Prompt(m_messages.deleteQuestion, PromptButtons::OkCancel, PromptIcon::Warning,
                             {m_list[aIndex]->name}) != PromptAnswer::Ok)
            return false;
        int     message = 0;
        CString path, reason;
        const bool written = m_state.Write(m_list, &message, &path, &reason);
        shown(written, message, path, reason);
        m_list.RemoveAt(aIndex);
        m_state.SetChanged();
        return true;
    }

    /// The combo's in-place edit of an entry's name; the same name changes nothing.
    void Rename(int aIndex, const CString& aName) override
    {
        if (!IsEntry(aIndex) || m_list[aIndex]->name == aName)
            return;
        m_list[aIndex]->name = aName;
        m_state.SetChanged();
    }

    void SetNote(int aIndex, const CString& aNote)
    {
        if (!IsEntry(aIndex) || m_list[aIndex]->note == aNote)
            return;
        m_list[aIndex]->note = aNote;
        m_state.SetChanged();
    }

    /// The rename dialog's OK: refused (duplicate-name message) while another entry has exactly
    /// aName; otherwise the entry takes the name and the note (a change only when they differ).
    bool Edit(int aIndex, const CString& aName, const CString& aNote) override
    {
        if (!IsEntry(aIndex))
            return false;
        for (int i = 0; i < m_list.GetSize(); ++i)
            if (i != aIndex && m_list[i]->name == aName)
            {
                Prompts().Prompt(m_messages.duplicateName);
                return false;
            }
        if (m_list[aIndex]->name == aName && m_list[aIndex]->note == aNote)
            return true;
        m_list[aIndex]->name = aName;
        m_list[aIndex]->note = aNote;
        m_state.SetChanged();
        return true;
    }

    CCurveDatabaseState& GetState() { return m_state; }

private:
    /// aWritten; a failure shown with its message, file and reason.
    static bool shown(bool aWritten, int aMessage, const CString& aPath, const CString& aReason)
    {
        if (!aWritten)
            Prompts().PromptFailure(static_cast<std::uint32_t>(aMessage), {aPath}, aReason);
        return aWritten;
    }

    CTypedPtrArray<TCurve>& m_list;  ///< Not owned: the document's
    CCurveDatabaseState     m_state;
    SCurveDatabaseMessages  m_messages;
};

/// "Změny databáze se nepodařilo uložit. Zavřít přesto …?": asked after a failed write before a
/// close, default No.
inline constexpr std::uint32_t kDatabaseCloseQuestion = 30045;
/// "… databáze zůstává načtená ze své dosavadní složky …": a database kept through a change of
/// the databases folder.
inline constexpr std::uint32_t kDatabaseKeptInItsFolder = 30046;

/// Before the windows that hold aDatabases close (a project window, or all at the program's
/// end): every database with unsaved changes is written (Flush); one without changes writes
/// nothing and never stands in the way. A write that fails is shown; then message 30045 asks
/// once whether to close all the same and lose those changes. No, the default, keeps the
/// windows and every change (false); Yes (true) gives the unwritten changes up at the close
/// (GiveUpAtClose): they go only with the window that shows them. The projects' own questions
/// come after this one, so a close they stop must give nothing up: KeepDatabaseChanges.
bool MayCloseDatabases(const std::vector<ICurveDatabase*>& aDatabases);
/// The close of the windows that hold aDatabases did not happen: whatever was given up at it
/// stays, shown and changed (KeepChanges).
void KeepDatabaseChanges(const std::vector<ICurveDatabase*>& aDatabases);

/// The databases folder changed: aDatabase is saved where it came from (Save) and may then be
/// read from the new folder (true). A changed list that cannot be written keeps its changes
/// and the folder it came from, which message 30046 says after the failure (false): it must
/// not be read again, or the changes would be lost.
bool SaveBeforeFolderChange(ICurveDatabase& aDatabase);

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
