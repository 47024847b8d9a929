// Taking a steel over from another project file.
#include "project/document.h"

#include "platform/archive.h"
#include "platform/file.h"

namespace
{
constexpr std::uint32_t kReadError = 3394;    // "Nastala chyba během čtení souboru!"
constexpr std::uint32_t kNoSuchSteel = 3395;  // "Projektový soubor neobsahuje vybranou ocel!"
} // namespace

bool CDurenoxDoc::ImportSteelFromProject(const std::filesystem::path& aPath, int aSteelGroup, CMetalurg& aComputed,
                                         CMetalurg& aEdited, CChem25& aSteel, CCorrections& aCorrections)
{
    // The loader's own messages speak of a project the user did not open: they are kept, not
    // shown, and this import says what went wrong.
    CScriptedPrompt quiet;
    auto             other = std::make_unique<CDurenoxDoc>();
    other->SetPrompt(&quiet);
    other->SetProgress(m_progress);
    bool withCorrections = true;
    try
    {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(aPath);
        // Files before "Durenox 2.5" (tagged 0 and 1, and the untagged oldest ones) hold no
        // corrections; what the loader gives them are defaults, not the steel's own.
        {
            CArchive                 probe(bytes, aPath.string());
            const SProjectFileHeader header = ReadProjectFileHeader(bytes, probe);
            const bool binary = header.headerKind == 0;
            const bool currentBinary = binary && header.versionIndex >= kKalorix_3_1_5_3 &&
                                       header.versionIndex <= kKalorix_3_4_0_1;
            if ((binary && !currentBinary) || (!binary && header.versionIndex < kDurenox_2_3))
                withCorrections = false;
        }
        other->DeleteContents();
        if (other->loadProject(bytes, aPath.string()))
        {
            // Damaged: what was read before the damage is made consistent with defaults,
            // which must not pass for the steel of that project.
            showMessage(kReadError, PromptIcon::Warning);
            return false;
        }
    }
    catch (const std::exception&)
    {
        showMessage(kReadError, PromptIcon::Warning);
        return false;
    }

    for (int i = 0; i < other->computedMetalurgs.GetSize(); ++i)
    {
        if (other->computedMetalurgs[i]->GetContext()->MetalurgType != aSteelGroup)
            continue;
        aComputed.Copy(*other->computedMetalurgs[i]);
        aEdited.Copy(*other->editedMetalurgs[i]);
        aSteel = *other->steels[i];
        if (withCorrections)
            aCorrections.Copy(*other->corrections[i]);
        return true;
    }
    showMessage(kNoSuchSteel, PromptIcon::Warning);
    return false;
}
