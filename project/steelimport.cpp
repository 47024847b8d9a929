// Taking a steel, or the tempering curves of a steel group, over from another project file.
#include "project/document.h"

#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/stringtable.h"

namespace
{
constexpr std::uint32_t kReadError = 3394;    // "Nastala chyba během čtení souboru!"
constexpr std::uint32_t kDamaged = 3418;      // "Projektový soubor Kalorix je poškozen!"
constexpr std::uint32_t kNotAProject = 30020; // "Soubor není projektovým souborem Kalorix."
constexpr std::uint32_t kNoSuchSteel = 3395;  // "Projektový soubor neobsahuje vybranou ocel!"
constexpr std::uint32_t kNoCurves = 3543;     // "Ve vybraném projektu nejsou k dispozci žádné popouštěcí křivky!"
} // namespace

bool CDurenoxDoc::readOtherProject(const std::filesystem::path& aPath, SOtherProject& aOther)
{
    // The loader's own messages speak of a project the user did not open: they are kept, not
    // shown, and the import says what went wrong.
    auto other = std::make_unique<CDurenoxDoc>();
    other->SetPrompt(&aOther.quiet);
    other->SetProgress(m_progress);
    CString why;
    try
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
        {
            CArchive probe(bytes, aPath.string());
            aOther.header = ReadProjectFileHeader(bytes, probe);
        }
        other->DeleteContents();
        if (!other->loadProject(bytes, aPath.string()))
        {
            aOther.doc = std::move(other);
            return true;
        }
        // Damaged: what was read before the damage is made consistent with defaults, which
        // must not pass for that project's data.
        why = CStringEx(kDamaged);
    }
    catch (const CArchiveException&)
    {
        why = CStringEx(kNotAProject);
    }
    catch (const std::exception& e)
    {
        // A file the reader refuses (no regular file, too large) is told with why.
        why = CString::FromUtf8(FailureReason(e));
    }
    SPromptRequest request;
    request.id = kReadError;
    request.reason = ProjectReadFailure(aPath, why);
    (m_prompt ? *m_prompt : Prompts()).Prompt(request);
    return false;
}

bool CDurenoxDoc::ImportSteelFromProject(const std::filesystem::path& aPath, int aSteelGroup, CMetalurg& aComputed,
                                         CMetalurg& aEdited, CChem25& aSteel, CCorrections& aCorrections)
{
    SOtherProject read;
    if (!readOtherProject(aPath, read))
        return false;
    const CDurenoxDoc& other = *read.doc;
    // Files before "Durenox 2.5" (tagged 0 and 1, and the untagged oldest ones) hold no
    // corrections; what the loader gives them are defaults, not the steel's own.
    const SProjectFileHeader& header = read.header;
    const bool withCorrections = header.headerKind == 0 ? header.IsCurrentBinary() : header.versionIndex >= kDurenox_2_3;

    for (int i = 0; i < other.computedMetalurgs.GetSize(); ++i)
    {
        if (other.computedMetalurgs[i]->GetContext()->MetalurgType != aSteelGroup)
            continue;
        aComputed.Copy(*other.computedMetalurgs[i]);
        aEdited.Copy(*other.editedMetalurgs[i]);
        aSteel = *other.steels[i];
        if (withCorrections)
            aCorrections.Copy(*other.corrections[i]);
        return true;
    }
    showMessage(kNoSuchSteel, PromptIcon::Warning);
    return false;
}

bool CDurenoxDoc::ImportTemperingCurvesFromProject(const std::filesystem::path& aPath, int aSteelGroup,
                                                   CTemperingCurves& aCurves, int* aCopied)
{
    if (aCopied)
        *aCopied = 0;
    SOtherProject read;
    if (!readOtherProject(aPath, read))
        return false;
    const CDurenoxDoc& other = *read.doc;
    // Tempering curves are stored from "Durenox 2.5.1" on; older files get defaults on loading,
    // which are no curves of that project.
    const SProjectFileHeader& header = read.header;
    const bool                binary = header.headerKind == 0;
    const bool withCurves = binary ? header.IsCurrentBinary()
                                   : header.versionIndex >= kDurenox_2_5_1 && header.versionIndex <= kKalorix_3_4_0_1;
    if (!withCurves)
    {
        showMessage(kNoCurves, PromptIcon::Warning);
        return true;
    }
    const bool wholeRecord = !binary && header.versionIndex == kDurenox_2_5_1;
    const int  steels = std::min(other.editedMetalurgs.GetSize(), other.temperingCurves.GetSize());
    int        copied = 0;
    bool       found = false;
    for (int i = 0; i < steels; ++i)
    {
        const CTemperingCurves& source = *other.temperingCurves[i];
        if (other.editedMetalurgs[i]->GetContext()->MetalurgType != aSteelGroup || source.useEditedCurves == 0)
            continue;
        found = true;
        if (wholeRecord)
            aCurves = source;
        for (int c = 0; c < CTemperingCurves::kFerrite; ++c)
        {
            const STemperCurve& curve = source.phaseCurves[static_cast<std::size_t>(c)];
            if (curve.defined == 0)
                continue;
            STemperCurve& target = aCurves.phaseCurves[static_cast<std::size_t>(c)];
            target.points = curve.points;
            target.temperTime = curve.temperTime;
            target.defined = curve.defined;
            target.hardnessScale = curve.hardnessScale;
            ++copied;
        }
    }
    if (aCopied)
        *aCopied = copied;
    if (wholeRecord && !found)
        showMessage(kNoSuchSteel, PromptIcon::Warning);
    else if (copied == 0)
        showMessage(kNoCurves, PromptIcon::Warning);
    return true;
}
