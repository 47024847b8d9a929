// A database changed on two sides at once: by the program, in its list, and by another program
// (or another start of this one), in the file. Before the program writes the file it reads what
// the file holds now; where that is no longer what the program last read or wrote (the base),
// the program's own changes against the base -- entries added, renamed, given another note or
// another content -- are applied to what the file holds, and where one of them meets a change
// made outside to the same entry, that is said. Every database of the program (cooling curves,
// tempering regimes, cooling media) merges so: an entry is its name, its note and the rest of
// what the file keeps of it (a curve's points; a medium's table and temperature), compared as
// the file holds them.
//
// Entries carry no identity in the files: an entry of the base is found again on either side by
// what it holds -- the same entry whole, else the same name (its note or content changed), else
// the same note and content (renamed), else the same content (renamed and described).
#pragma once

#include "platform/cstr.h"
#include "project/records/storedvalues.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// One entry of a curve database as the files hold it.
struct SCurveDatabaseEntry
{
    CString             name;
    CString             note;  ///< lines joined by CR LF
    std::vector<double> times;         ///< s
    std::vector<double> temperatures;  ///< °C
};


/// An entry's fields as its database file holds them, each a text that compares as the file
/// does: what a merge recognises and compares entries by, whatever the database.
struct SDatabaseStoredForm
{
    CString     name;     ///< as the entry has it
    std::string note;     ///< the note's lines as written
    std::string content;  ///< the rest of what the file keeps of the entry, as written
};

/// The note's lines as a database file writes them, joined so that no two notes run alike.
std::string StoredNoteForm(const CString& aNote);
/// A curve entry as the XML file holds it: its content is its points.
SDatabaseStoredForm StoredForm(const SCurveDatabaseEntry& aEntry);
/// aTo takes the content of aFrom: the points.
void TakeContent(SCurveDatabaseEntry& aTo, const SCurveDatabaseEntry& aFrom);
/// Why aEntry cannot be stored in its database's files (its name, its note or a point, by the
/// rules of project/records/storedvalues.h); nothing when it can. The readers refuse a file
/// that holds such an entry, and the writes refuse to store one.
std::optional<std::string> StoredEntryFault(const SCurveDatabaseEntry& aEntry);

/// The stored forms of aEntries, in order (any entry type with StoredForm).
template <class TEntry>
std::vector<SDatabaseStoredForm> StoredForms(const std::vector<TEntry>& aEntries)
{
    std::vector<SDatabaseStoredForm> forms;
    forms.reserve(aEntries.size());
    for (const TEntry& e : aEntries)
        forms.push_back(StoredForm(e));
    return forms;
}

/// Whether the file holds aLeft and aRight alike: the same name, note lines and content.
bool SameStoredForm(const SDatabaseStoredForm& aLeft, const SDatabaseStoredForm& aRight);
template <class TEntry>
bool SameStoredEntry(const TEntry& aLeft, const TEntry& aRight)
{
    return SameStoredForm(StoredForm(aLeft), StoredForm(aRight));
}
/// SameStoredEntry for every entry, in order.
template <class TEntry>
bool SameStoredEntries(const std::vector<TEntry>& aLeft, const std::vector<TEntry>& aRight)
{
    if (aLeft.size() != aRight.size())
        return false;
    for (std::size_t i = 0; i < aLeft.size(); ++i)
        if (!SameStoredEntry(aLeft[i], aRight[i]))
            return false;
    return true;
}

/// Where a change of the program's met a change made outside to the same entry.
struct SCurveDatabaseConflict
{
    enum class EKind
    {
        RemovedThere,   ///< changed here, removed there: kept as changed here
        RemovedHereChangedThere,   ///< removed here, renamed or changed there (`other`: its name there): kept as there
        RenamedBoth,    ///< renamed here to `name`, there to `other`: the name given here holds
        ChangedBoth,    ///< note or content changed on both sides: the change made here holds, the
                        ///< file's version stays beside it, named `other`
        NameTwice,      ///< two entries named `name` came together in the file
    };
    EKind   kind = EKind::RemovedThere;
    CString name;   ///< the entry's name as the program shows it (removed here: as it was)
    CString other;  ///< RenamedBoth, RemovedHereChangedThere: the name the file gives it; ChangedBoth: the
                    ///< name of the file's version
    bool operator==(const SCurveDatabaseConflict&) const = default;
};

/// How a merge puts one entry of its result together.
struct SDatabaseMergeStep
{
    int  theirs = -1;      ///< the file's entry it starts from; -1: the program's entry `ours` as it is
    int  ours = -1;        ///< the program's entry it is; -1: one of the file's only
    bool name = false;     ///< the name of `ours` replaces the file's
    bool note = false;     ///< the note of `ours` replaces the file's
    bool content = false;  ///< the content of `ours` replaces the file's
    std::optional<CString> ownName;  ///< the name of a version changed elsewhere, kept beside the program's
};

/// The steps of a merge, in the order of its result, and what met a change made outside.
struct SDatabaseMergePlan
{
    std::vector<SDatabaseMergeStep>     steps;
    std::vector<SCurveDatabaseConflict> conflicts;
};

/// aOurs's changes against aBase applied to aTheirs. Per entry of aBase: unchanged here, the
/// file's entry holds; changed here, the fields changed here replace the file's (a field changed
/// on both sides to different values is a conflict: the change made here holds, and the file's
/// version follows it as an entry of its own, its name marked " (jinde)"); removed here,
/// it goes unless the file changed it (then it stays, a conflict); removed there, it goes unless
/// it was changed here (then it stays, a conflict). Entries added here follow the file's, except
/// one that the file already holds alike. Two entries of one name that only the merge brings
/// together are a conflict. The result is in the file's order, entries kept or added here after
/// the file's.
SDatabaseMergePlan PlanDatabaseMerge(const std::vector<SDatabaseStoredForm>& aBase,
                                     const std::vector<SDatabaseStoredForm>& aOurs,
                                     const std::vector<SDatabaseStoredForm>& aTheirs);

/// The file's entries with the program's changes applied.
template <class TEntry>
struct SDatabaseMerge
{
    std::vector<TEntry> entries;  ///< to be written and shown
    std::vector<int> fromOurs;    ///< per entry: the index of the program's entry it is, -1 for one of the file's only
    std::vector<SCurveDatabaseConflict> conflicts;
};

/// PlanDatabaseMerge over entries of any database (an entry type with `name`, `note`,
/// StoredForm and TakeContent), carried out.
template <class TEntry>
SDatabaseMerge<TEntry> MergeDatabase(const std::vector<TEntry>& aBase, const std::vector<TEntry>& aOurs,
                                     const std::vector<TEntry>& aTheirs)
{
    SDatabaseMergePlan     plan = PlanDatabaseMerge(StoredForms(aBase), StoredForms(aOurs), StoredForms(aTheirs));
    SDatabaseMerge<TEntry> merge;
    for (const SDatabaseMergeStep& step : plan.steps)
    {
        TEntry entry = step.theirs >= 0 ? aTheirs[static_cast<std::size_t>(step.theirs)]
                                        : aOurs[static_cast<std::size_t>(step.ours)];
        if (step.theirs >= 0 && step.ours >= 0)
        {
            const TEntry& ours = aOurs[static_cast<std::size_t>(step.ours)];
            if (step.name)
                entry.name = ours.name;
            if (step.note)
                entry.note = ours.note;
            if (step.content)
                TakeContent(entry, ours);
        }
        if (step.ownName)
            entry.name = *step.ownName;
        merge.entries.push_back(std::move(entry));
        merge.fromOurs.push_back(step.ours);
    }
    merge.conflicts = std::move(plan.conflicts);
    return merge;
}

/// The merge of a curve database.
using SCurveDatabaseMerge = SDatabaseMerge<SCurveDatabaseEntry>;
inline SCurveDatabaseMerge MergeCurveDatabase(const std::vector<SCurveDatabaseEntry>& aBase,
                                              const std::vector<SCurveDatabaseEntry>& aOurs,
                                              const std::vector<SCurveDatabaseEntry>& aTheirs)
{
    return MergeDatabase(aBase, aOurs, aTheirs);
}
