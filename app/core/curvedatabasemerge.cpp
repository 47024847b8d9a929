#include "app/core/curvedatabasemerge.h"

#include "app/core/curvedatabase.h"
#include "femfiles/xml/xmldocument.h"
#include "project/records/storedvalues.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace
{
/// aText prefixed by its length, so that joined parts never run into each other.
std::string part(const std::string& aText)
{
    return std::to_string(aText.size()) + ':' + aText;
}

/// What an entry of the base is recognised by, from the surest to the loosest.
using MatchKey = std::string (*)(const SDatabaseStoredForm&);
constexpr MatchKey kMatchKeys[] = {
    [](const SDatabaseStoredForm& f) { return part(f.name.ToUtf8()) + part(f.note) + f.content; },  // unchanged
    [](const SDatabaseStoredForm& f) { return f.name.ToUtf8(); },                  // note or content changed
    [](const SDatabaseStoredForm& f) { return part(f.note) + f.content; },         // renamed
    [](const SDatabaseStoredForm& f) { return f.content; },                        // renamed and described
};

/// For each entry of aBase, the index of the entry of aNow that it became; -1 when it is gone.
/// Each key in turn pairs the entries it recognises, in order; an entry is paired once.
std::vector<int> matchEntries(const std::vector<SDatabaseStoredForm>& aBase, const std::vector<SDatabaseStoredForm>& aNow)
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

/// aStem with the mark of a version changed elsewhere, numbered past the names of aEntries
/// other than aSelf.
CString nameChangedElsewhere(const CString& aStem, const std::vector<SDatabaseStoredForm>& aEntries, std::size_t aSelf)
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

std::map<std::string, int> nameCounts(const std::vector<SDatabaseStoredForm>& aEntries)
{
    std::map<std::string, int> counts;
    for (const SDatabaseStoredForm& e : aEntries)
        ++counts[e.name.ToUtf8()];
    return counts;
}

bool changed(const SDatabaseStoredForm& aA, const SDatabaseStoredForm& aB)
{
    return !SameStoredForm(aA, aB);
}
} // namespace

std::string StoredNoteForm(const CString& aNote)
{
    std::string form;
    for (const CString& line : SplitNoteLines(aNote))
        form += part(line.ToUtf8());
    return form;
}

SDatabaseStoredForm StoredForm(const SCurveDatabaseEntry& aEntry)
{
    SDatabaseStoredForm form;
    form.name = aEntry.name;
    form.note = StoredNoteForm(aEntry.note);
    for (std::size_t i = 0; i < aEntry.times.size() && i < aEntry.temperatures.size(); ++i)
        form.content += FormatCurveNumber(aEntry.times[i]) + ' ' + FormatCurveNumber(aEntry.temperatures[i]) + ';';
    return form;
}

std::optional<std::string> StoredEntryFault(const SCurveDatabaseEntry& aEntry)
{
    return StoredTableEntryFault(aEntry.name, aEntry.note, {aEntry.times, EStoredQuantity::Time},
                                 {aEntry.temperatures, EStoredQuantity::Temperature}, "bod");
}

void TakeContent(SCurveDatabaseEntry& aTo, const SCurveDatabaseEntry& aFrom)
{
    aTo.times = aFrom.times;
    aTo.temperatures = aFrom.temperatures;
}

bool SameStoredForm(const SDatabaseStoredForm& aLeft, const SDatabaseStoredForm& aRight)
{
    return aLeft.name == aRight.name && aLeft.note == aRight.note && aLeft.content == aRight.content;
}

SDatabaseMergePlan PlanDatabaseMerge(const std::vector<SDatabaseStoredForm>& aBase,
                                     const std::vector<SDatabaseStoredForm>& aOurs,
                                     const std::vector<SDatabaseStoredForm>& aTheirs)
{
    using EKind = SCurveDatabaseConflict::EKind;
    const std::vector<int> toOurs = matchEntries(aBase, aOurs);
    const std::vector<int> toTheirs = matchEntries(aBase, aTheirs);
    std::vector<int>       baseOfTheirs(aTheirs.size(), -1);
    for (std::size_t k = 0; k < aBase.size(); ++k)
        if (toTheirs[k] >= 0)
            baseOfTheirs[static_cast<std::size_t>(toTheirs[k])] = static_cast<int>(k);

    SDatabaseMergePlan               plan;
    std::vector<SDatabaseStoredForm> merged;  ///< per step: the entry it makes, as the file will hold it
    std::vector<bool>                placed(aOurs.size(), false);
    std::vector<std::pair<std::size_t, std::size_t>> addedThere;  ///< (step, index in aTheirs)
    std::vector<std::pair<std::size_t, std::size_t>> changedElsewhere;  ///< (step, index of its conflict)
    const auto add = [&](const SDatabaseMergeStep& aStep, const SDatabaseStoredForm& aForm) {
        plan.steps.push_back(aStep);
        merged.push_back(aForm);
        if (aStep.ours >= 0)
            placed[static_cast<std::size_t>(aStep.ours)] = true;
    };
    const auto theirsOnly = [](std::size_t aTheirs) {
        SDatabaseMergeStep step;
        step.theirs = static_cast<int>(aTheirs);
        return step;
    };

    // The file's entries in its order, each with what was done to it here.
    for (std::size_t j = 0; j < aTheirs.size(); ++j)
    {
        const int k = baseOfTheirs[j];
        if (k < 0)
        {
            addedThere.emplace_back(plan.steps.size(), j);
            add(theirsOnly(j), aTheirs[j]);
            continue;
        }
        const std::size_t b = static_cast<std::size_t>(k);
        const int         o = toOurs[b];
        if (o < 0)
        {
            // Removed here: it goes, unless the file changed it meanwhile.
            if (changed(aTheirs[j], aBase[b]))
            {
                plan.conflicts.push_back({EKind::RemovedHereChangedThere, aBase[b].name, aTheirs[j].name});
                add(theirsOnly(j), aTheirs[j]);
            }
            continue;
        }
        const std::size_t   u = static_cast<std::size_t>(o);
        SDatabaseMergeStep  step = theirsOnly(j);
        SDatabaseStoredForm form = aTheirs[j];
        step.ours = o;
        if (!changed(aOurs[u], aBase[b]))
        {
            add(step, form);
            continue;
        }
        // Field by field: a field changed here holds, else the file's. A note or content that
        // both sides changed apart is a conflict: the file's version must then stay too.
        const SDatabaseStoredForm& base = aBase[b];
        const SDatabaseStoredForm& ours = aOurs[u];
        const SDatabaseStoredForm& theirs = aTheirs[j];
        step.name = ours.name != base.name;
        step.note = ours.note != base.note;
        step.content = ours.content != base.content;
        if (step.name)
        {
            form.name = ours.name;
            if (theirs.name != base.name && theirs.name != ours.name)
                plan.conflicts.push_back({EKind::RenamedBoth, ours.name, theirs.name});
        }
        if (step.note)
            form.note = ours.note;
        if (step.content)
            form.content = ours.content;
        const bool both = (step.note && theirs.note != base.note && theirs.note != ours.note) ||
                          (step.content && theirs.content != base.content && theirs.content != ours.content);
        if (both)
            plan.conflicts.push_back({EKind::ChangedBoth, form.name, {}});
        add(step, form);
        if (both)
        {
            // Changed on both sides: the file's version stays beside the program's, under a
            // name of its own given once every entry is in.
            changedElsewhere.emplace_back(plan.steps.size(), plan.conflicts.size() - 1);
            add(theirsOnly(j), theirs);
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
        SDatabaseMergeStep ours;
        ours.ours = static_cast<int>(u);
        const int k = baseOfOurs[u];
        if (k >= 0)
        {
            if (!changed(aOurs[u], aBase[static_cast<std::size_t>(k)]))
                continue;  // removed there, untouched here
            plan.conflicts.push_back({EKind::RemovedThere, aOurs[u].name, {}});
            add(ours, aOurs[u]);
            continue;
        }
        // Added here: one that the file gained alike (added there too) is not written twice.
        const auto same = std::find_if(addedThere.begin(), addedThere.end(), [&](const auto& aAdded) {
            return plan.steps[aAdded.first].ours < 0 && !changed(aTheirs[aAdded.second], aOurs[u]);
        });
        if (same != addedThere.end())
            plan.steps[same->first].ours = static_cast<int>(u);
        else
            add(ours, aOurs[u]);
    }

    for (const auto& [index, conflict] : changedElsewhere)
    {
        const CString name = nameChangedElsewhere(merged[index].name, merged, index);
        plan.steps[index].ownName = name;
        merged[index].name = name;
        plan.conflicts[conflict].other = name;
    }

    // Names that neither side had twice and the merge brings together.
    const std::map<std::string, int> oursCount = nameCounts(aOurs);
    const std::map<std::string, int> theirsCount = nameCounts(aTheirs);
    const auto count = [](const std::map<std::string, int>& aCounts, const std::string& aName) {
        const auto found = aCounts.find(aName);
        return found == aCounts.end() ? 0 : found->second;
    };
    for (const auto& [name, n] : nameCounts(merged))
        if (n > 1 && n > count(oursCount, name) && n > count(theirsCount, name))
            plan.conflicts.push_back({EKind::NameTwice, CString::FromUtf8(name), {}});
    return plan;
}
