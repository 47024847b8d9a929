// Taking the final node temperatures of a matching body over from another project file, and
// the tests whether a stored body still fits a shape.
#include "project/document.h"

#include "platform/exceptions.h"

namespace
{
constexpr std::uint32_t kNoBody = 3692;     // "Projektový soubor neobsahuje žádné vhodné těleso!"
constexpr double        kMachineEpsilon = 2.220446e-16;

/// The profile name of aShape's point selection; nullopt without a selection, or when the
/// shape lacks a side the name needs.
std::optional<CString> profileName(const CShape3153& aShape)
{
    if (!aShape.pointsData)
        return std::nullopt;
    try
    {
        return aShape.pointsData->GetProfileName(aShape);
    }
    catch (const CInvalidArgException&)
    {
        return std::nullopt;
    }
}
} // namespace

bool MatchNamedObject(const CShape3153* aShape, int aCount, const CString& aProfileName, int aStoredCount)
{
    if (!aShape || aCount != aStoredCount)
        return false;
    const auto name = profileName(*aShape);
    return name && name->CompareNoCase(aProfileName) == 0;
}

bool MatchBodyShape(const CShape3153* aTarget, int aNodeCount, const CShape3153* aCandidate, int aCandidateNodes)
{
    if (aNodeCount != aCandidateNodes || !aTarget || !aCandidate)
        return false;
    if (aTarget->type != aCandidate->type || aTarget->symmetric != aCandidate->symmetric)
        return false;
    const auto targetName = profileName(*aTarget);
    const auto candidateName = profileName(*aCandidate);
    if (!targetName || !candidateName || targetName->CompareNoCase(*candidateName) != 0)
        return false;
    for (int i = 0; i < aTarget->GetSideCount(); ++i)
    {
        if (i >= aCandidate->GetSideCount() || !aTarget->GetSide(i) || !aCandidate->GetSide(i))
            return false;
        if (std::abs(aTarget->GetSideValue(i) - aCandidate->GetSideValue(i)) > kMachineEpsilon)
            return false;
    }
    return true;
}

bool CDurenoxDoc::ImportBodiesFromProject(const std::filesystem::path& aPath, const CShape3153& aTarget,
                                          int aNodeCount, const BodyChooser& aChooser, SImportedBody& aBody)
{
    SOtherProject read;
    if (!readOtherProject(aPath, read))
        return false;
    const CDurenoxDoc& other = *read.doc;
    // Only the layouts that store 2D calculations of the current bodies hold candidates.
    const bool current =
        read.header.headerKind == 0 ? read.header.IsCurrentBinary() : read.header.versionIndex >= kDurenox_2_5_1;
    if (!current)
        return false;

    std::vector<const C2DFEMProject25*> candidates;
    for (const auto& record : other.projects)
    {
        if (!record || !MatchBodyShape(&aTarget, aNodeCount, &record->shape, record->nodes.GetSize()))
            continue;
        // A node without any stored temperature has no final temperature to give.
        const bool histories = std::all_of(record->nodes.begin(), record->nodes.end(),
                                           [](const auto& aNode) { return aNode && aNode->historyCount() > 0; });
        if (histories)
            candidates.push_back(record.get());
    }
    if (candidates.empty())
    {
        showMessage(kNoBody, PromptIcon::Warning);
        return false;
    }
    const C2DFEMProject25* chosen = candidates.front();
    if (candidates.size() > 1)
    {
        std::vector<CString> names;
        for (const C2DFEMProject25* record : candidates)
            names.push_back(record->name);
        const std::optional<int> pick = aChooser ? aChooser(names) : std::nullopt;
        if (!pick || *pick < 0 || *pick >= static_cast<int>(candidates.size()))
            return false;  // a cancelled choice takes nothing
        chosen = candidates[static_cast<std::size_t>(*pick)];
    }

    SImportedBody body;
    body.name = chosen->name;
    for (const auto& node : chosen->nodes)
        body.temperatures.push_back(node->temperatures[node->historyCount() - 1]);
    body.profileName = profileName(chosen->shape).value_or(CString());
    aBody = std::move(body);
    return true;
}
