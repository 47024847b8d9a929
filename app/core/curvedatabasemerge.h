// A curve database changed on two sides at once: by the program, in its list, and by another
// program (or another start of this one), in the file. Before the program writes the file it
// reads what the file holds now; where that is no longer what the program last read or wrote
// (the base), the program's own changes against the base -- entries added, renamed, given
// another note or removed -- are applied to what the file holds, and where one of them meets a
// change made outside to the same entry, that is said.
//
// Entries carry no identity in the files: an entry of the base is found again on either side by
// what it holds -- the same entry whole, else the same name (its note or points changed), else
// the same note and points (renamed), else the same points (renamed and described).
#pragma once

#include "platform/cstr.h"

#include <vector>

/// One entry as the files hold it.
struct SCurveDatabaseEntry
{
    CString             name;
    CString             note;  ///< lines joined by CR LF
    std::vector<double> times;         ///< s
    std::vector<double> temperatures;  ///< °C
};

/// A name as an entry takes it wherever it is typed or brought in: without blanks at its ends,
/// which no list shows and which would let two entries look alike.
CString CurveDatabaseEntryName(const CString& aName);

/// Whether the XML file holds aLeft and aRight alike: the same name, note lines and points as
/// written (points that are not finite are not written).
bool SameStoredEntry(const SCurveDatabaseEntry& aLeft, const SCurveDatabaseEntry& aRight);
/// SameStoredEntry for every entry, in order.
bool SameStoredEntries(const std::vector<SCurveDatabaseEntry>& aLeft, const std::vector<SCurveDatabaseEntry>& aRight);

/// Where a change of the program's met a change made outside to the same entry.
struct SCurveDatabaseConflict
{
    enum class EKind
    {
        RemovedThere,   ///< changed here, removed there: kept as changed here
        RemovedHereChangedThere,   ///< removed here, renamed or changed there (`other`: its name there): kept as there
        RenamedBoth,    ///< renamed here to `name`, there to `other`: the name given here holds
        ChangedBoth,    ///< note or points changed on both sides: the change made here holds, the
                        ///< file's version stays beside it, named `other`
        NameTwice,      ///< two entries named `name` came together in the file
    };
    EKind   kind = EKind::RemovedThere;
    CString name;   ///< the entry's name as the program shows it (removed here: as it was)
    CString other;  ///< RenamedBoth, RemovedHereChangedThere: the name the file gives it; ChangedBoth: the
                    ///< name of the file's version
    bool operator==(const SCurveDatabaseConflict&) const = default;
};

/// The file's entries with the program's changes applied.
struct SCurveDatabaseMerge
{
    std::vector<SCurveDatabaseEntry> entries;  ///< to be written and shown, in the file's order,
                                               ///< entries kept or added here after the file's
    std::vector<int> fromOurs;  ///< per entry: the index of the program's entry it is, -1 for one of the file's only
    std::vector<SCurveDatabaseConflict> conflicts;
};

/// aOurs's changes against aBase applied to aTheirs. Per entry of aBase: unchanged here, the
/// file's entry holds; changed here, the fields changed here replace the file's (a field changed
/// on both sides to different values is a conflict: the change made here holds, and the file's
/// version follows it as an entry of its own, its name marked " (jinde)"); removed here,
/// it goes unless the file changed it (then it stays, a conflict); removed there, it goes unless
/// it was changed here (then it stays, a conflict). Entries added here follow the file's, except
/// one that the file already holds alike. Two entries of one name that only the merge brings
/// together are a conflict.
SCurveDatabaseMerge MergeCurveDatabase(const std::vector<SCurveDatabaseEntry>& aBase,
                                       const std::vector<SCurveDatabaseEntry>& aOurs,
                                       const std::vector<SCurveDatabaseEntry>& aTheirs);
