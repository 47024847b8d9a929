#include "app/core/curvedatabasemerge.h"

#include "app/core/curvedatabase.h"
#include "femfiles/xml/xmldocument.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace
{
/// An entry's fields as the XML file holds them, each one text that compares as the file does.
struct SStoredForm
{
    std::string name;
    std::string note;    ///< the note's lines
    std::string points;  ///< the finite points as written
};

/// aText prefixed by its length, so that joined parts never run into each other.
std::string part(const std::string& aText)
{
    return std::to_string(aText.size()) + ':' + aText;
}

SStoredForm storedForm(const SCurveDatabaseEntry& aEntry)
{
    SStoredForm form;
    form.name = aEntry.name.ToUtf8();
    for (const CString& line : SplitNoteLines(aEntry.note))
        form.note += part(line.ToUtf8());
    for (std::size_t i = 0; i < aEntry.times.size() && i < aEntry.temperatures.size(); ++i)
        if (std::isfinite(aEntry.times[i]) && std::isfinite(aEntry.temperatures[i]))
            form.points += FormatCurveNumber(aEntry.times[i]) + ' ' + FormatCurveNumber(aEntry.temperatures[i]) + ';';
    return form;
}

std::vector<SStoredForm> storedForms(const std::vector<SCurveDatabaseEntry>& aEntries)
{
    std::vector<SStoredForm> forms;
    forms.reserve(aEntries.size());
    for (const SCurveDatabaseEntry& e : aEntries)
        forms.push_back(storedForm(e));
    return forms;
}

/// What an entry of the base is recognised by, from the surest to the loosest.
using MatchKey = std::string (*)(const SStoredForm&);
constexpr MatchKey kMatchKeys[] = {
    [](const SStoredForm& f) { return part(f.name) + part(f.note) + f.points; },  // unchanged
    [](const SStoredForm& f) { return f.name; },                                 // note or points changed
    [](const SStoredForm& f) { return part(f.note) + f.points; },                // renamed
    [](const SStoredForm& f) { return f.points; },                               // renamed and described
};

/// For each entry of aBase, the index of the entry of aNow that it became; -1 when it is gone.
/// Each key in turn pairs the entries it recognises, in order; an entry is paired once.
std::vector<int> matchEntries(const std::vector<SStoredForm>& aBase, const std::vector<SStoredForm>& aNow)
{
    std::vector<int>  match(aBase.size(), -1);
    std::vector<bool> taken(aNow.size(), false);
    for (MatchKey key : kMatchKeys)
    {
        std::unordered_map<std::string, std::deque<int>> open;
        for (std::size_t j = 0; j < aNow.size(); ++j)
            if (!taken[j])
                open[key(aNow[j])].push_back(static_cast<int>(j));
        for (std::size_t i = 0; i < aBase.size(); ++i)
        {
            if (match[i] >= 0)
                continue;
            const auto found = open.find(key(aBase[i]));
            if (found == open.end() || found->second.empty())
                continue;
            match[i] = found->second.front();
            found->second.pop_front();
            taken[static_cast<std::size_t>(match[i])] = true;
        }
    }
    return match;
}

/// An entry of the base as changed here (aOurs) and in the file (aTheirs), field by field: a
/// field changed here holds, else the file's. A note or points that both sides changed apart
/// is a conflict (ChangedBoth, last in aConflicts): the file's version must then stay too.
SCurveDatabaseEntry mergeFields(const SStoredForm& aBaseForm, const SCurveDatabaseEntry& aOurs,
                                const SStoredForm& aOursForm, const SCurveDatabaseEntry& aTheirs,
                                const SStoredForm& aTheirsForm, std::vector<SCurveDatabaseConflict>& aConflicts)
{
    SCurveDatabaseEntry merged = aTheirs;
    const bool nameHere = aOursForm.name != aBaseForm.name;
    const bool noteHere = aOursForm.note != aBaseForm.note;
    const bool pointsHere = aOursForm.points != aBaseForm.points;
    if (nameHere)
    {
        merged.name = aOurs.name;
        if (aTheirsForm.name != aBaseForm.name && aTheirsForm.name != aOursForm.name)
            aConflicts.push_back({SCurveDatabaseConflict::EKind::RenamedBoth, aOurs.name, aTheirs.name});
    }
    if (noteHere)
        merged.note = aOurs.note;
    if (pointsHere)
    {
        merged.times = aOurs.times;
        merged.temperatures = aOurs.temperatures;
    }
    if ((noteHere && aTheirsForm.note != aBaseForm.note && aTheirsForm.note != aOursForm.note) ||
        (pointsHere && aTheirsForm.points != aBaseForm.points && aTheirsForm.points != aOursForm.points))
        aConflicts.push_back({SCurveDatabaseConflict::EKind::ChangedBoth, merged.name, {}});
    return merged;
}

/// aStem with the mark of a version changed elsewhere, numbered past the names of aEntries
/// other than aSelf.
CString nameChangedElsewhere(const CString& aStem, const std::vector<SCurveDatabaseEntry>& aEntries,
                             std::size_t aSelf)
{
    const CString stem = CurveDatabaseEntryName(aStem);
    for (int n = 1;; ++n)
    {
        const CString name = stem + (n == 1 ? CString(L" (jinde)")
                                            : CString(L" (jinde ") + CString::FromUtf8(std::to_string(n)) + L")");
        bool taken = false;
        for (std::size_t i = 0; i < aEntries.size() && !taken; ++i)
            taken = i != aSelf && CurveDatabaseEntryName(aEntries[i].name) == name;
        if (!taken)
            return name;
    }
}

std::map<std::string, int> nameCounts(const std::vector<SCurveDatabaseEntry>& aEntries)
{
    std::map<std::string, int> counts;
    for (const SCurveDatabaseEntry& e : aEntries)
        ++counts[e.name.ToUtf8()];
    return counts;
}
} // namespace

CString CurveDatabaseEntryName(const CString& aName)
{
    CString name = aName;
    return name.Trim();
}

bool SameStoredEntry(const SCurveDatabaseEntry& aLeft, const SCurveDatabaseEntry& aRight)
{
    const SStoredForm left = storedForm(aLeft);
    const SStoredForm right = storedForm(aRight);
    return left.name == right.name && left.note == right.note && left.points == right.points;
}

bool SameStoredEntries(const std::vector<SCurveDatabaseEntry>& aLeft, const std::vector<SCurveDatabaseEntry>& aRight)
{
    return std::equal(aLeft.begin(), aLeft.end(), aRight.begin(), aRight.end(), SameStoredEntry);
}

SCurveDatabaseMerge MergeCurveDatabase(const std::vector<SCurveDatabaseEntry>& aBase,
                                       const std::vector<SCurveDatabaseEntry>& aOurs,
                                       const std::vector<SCurveDatabaseEntry>& aTheirs)
{
    using EKind = SCurveDatabaseConflict::EKind;
    const std::vector<SStoredForm> base = storedForms(aBase);
    const std::vector<SStoredForm> ours = storedForms(aOurs);
    const std::vector<SStoredForm> theirs = storedForms(aTheirs);
    const std::vector<int>         toOurs = matchEntries(base, ours);
    const std::vector<int>         toTheirs = matchEntries(base, theirs);
    std::vector<int>               baseOfTheirs(aTheirs.size(), -1);
    for (std::size_t k = 0; k < aBase.size(); ++k)
        if (toTheirs[k] >= 0)
            baseOfTheirs[static_cast<std::size_t>(toTheirs[k])] = static_cast<int>(k);
    const auto changed = [](const SStoredForm& a, const SStoredForm& b) {
        return a.name != b.name || a.note != b.note || a.points != b.points;
    };

    SCurveDatabaseMerge merge;
    std::vector<bool>   placed(aOurs.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> addedThere;  ///< (index in merge.entries, in aTheirs)
    std::vector<std::pair<std::size_t, std::size_t>> changedElsewhere;  ///< (index in merge.entries, of its conflict)
    const auto          add = [&](const SCurveDatabaseEntry& aEntry, int aFromOurs) {
        merge.entries.push_back(aEntry);
        merge.fromOurs.push_back(aFromOurs);
        if (aFromOurs >= 0)
            placed[static_cast<std::size_t>(aFromOurs)] = true;
    };

    // The file's entries in its order, each with what was done to it here.
    for (std::size_t j = 0; j < aTheirs.size(); ++j)
    {
        const int k = baseOfTheirs[j];
        if (k < 0)
        {
            addedThere.emplace_back(merge.entries.size(), j);
            add(aTheirs[j], -1);
            continue;
        }
        const std::size_t b = static_cast<std::size_t>(k);
        const int         o = toOurs[b];
        if (o < 0)
        {
            // Removed here: it goes, unless the file changed it meanwhile.
            if (changed(theirs[j], base[b]))
            {
                merge.conflicts.push_back({EKind::RemovedHereChangedThere, aBase[b].name, aTheirs[j].name});
                add(aTheirs[j], -1);
            }
            continue;
        }
        const std::size_t u = static_cast<std::size_t>(o);
        if (!changed(ours[u], base[b]))
        {
            add(aTheirs[j], o);
            continue;
        }
        const std::size_t conflicts = merge.conflicts.size();
        add(mergeFields(base[b], aOurs[u], ours[u], aTheirs[j], theirs[j], merge.conflicts), o);
        if (merge.conflicts.size() > conflicts && merge.conflicts.back().kind == EKind::ChangedBoth)
        {
            // Changed on both sides: the file's version stays beside the program's, under a
            // name of its own given once every entry is in.
            changedElsewhere.emplace_back(merge.entries.size(), merge.conflicts.size() - 1);
            add(aTheirs[j], -1);
        }
    }

    // The program's entries the file does not hold: those removed there but changed here, and
    // those added here, in the program's order.
    std::vector<int> baseOfOurs(aOurs.size(), -1);
    for (std::size_t k = 0; k < aBase.size(); ++k)
        if (toOurs[k] >= 0)
            baseOfOurs[static_cast<std::size_t>(toOurs[k])] = static_cast<int>(k);
    for (std::size_t u = 0; u < aOurs.size(); ++u)
    {
        if (placed[u])
            continue;
        const int k = baseOfOurs[u];
        if (k >= 0)
        {
            if (!changed(ours[u], base[static_cast<std::size_t>(k)]))
                continue;  // removed there, untouched here
            merge.conflicts.push_back({EKind::RemovedThere, aOurs[u].name, {}});
            add(aOurs[u], static_cast<int>(u));
            continue;
        }
        // Added here: one that the file gained alike (added there too) is not written twice.
        const auto same = std::find_if(addedThere.begin(), addedThere.end(), [&](const auto& aAdded) {
            return merge.fromOurs[aAdded.first] < 0 && !changed(theirs[aAdded.second], ours[u]);
        });
        if (same != addedThere.end())
            merge.fromOurs[same->first] = static_cast<int>(u);
        else
            add(aOurs[u], static_cast<int>(u));
    }

    for (const auto& [index, conflict] : changedElsewhere)
    {
        merge.entries[index].name = nameChangedElsewhere(merge.entries[index].name, merge.entries, index);
        merge.conflicts[conflict].other = merge.entries[index].name;
    }

    // Names that neither side had twice and the merge brings together.
    const std::map<std::string, int> oursCount = nameCounts(aOurs);
    const std::map<std::string, int> theirsCount = nameCounts(aTheirs);
    const auto count = [](const std::map<std::string, int>& aCounts, const std::string& aName) {
        const auto found = aCounts.find(aName);
        return found == aCounts.end() ? 0 : found->second;
    };
    for (const auto& [name, n] : nameCounts(merge.entries))
        if (n > 1 && n > count(oursCount, name) && n > count(theirsCount, name))
            merge.conflicts.push_back({EKind::NameTwice, CString::FromUtf8(name), {}});
    return merge;
}
