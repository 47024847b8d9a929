#include "project/batchtest.h"

#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/curvecalc.h"
#include "project/document.h"
#include "project/projectwindows.h"
#include "ui/text/numbertext.h"

namespace
{
constexpr std::uint32_t kSkippedProjects = 20103;  // "… vynechány:\n%s"
constexpr std::uint32_t kAllCurvesQuestion = 20109;  // "Calculate all curves?"
constexpr std::uint32_t kSaveTitle = 30030;          // "Uložit pod jménem"

const char* const kTitles[] = {"Project name", "Curve name", "Hv", "Hb", "Hrc", "Hsh", "Re", "Rm", "Ferrite",
                               "Bainite", "Martensite", "Pearlite", "Austenite", "Hv after tempering",
                               "Hb after tempering", "Hrc after tempering", "Hsh after tempering",
                               "Re after tempering", "Rm after tempering"};
/// The columns of the phases: ferrite, bainite, martensite, pearlite, austenite.
constexpr int kShareColumns[] = {0, 2, 3, 1, 4};

SWorkbookCell number(double aValue)
{
    return {CString(), RoundHalfUp(aValue, 0)};
}
} // namespace

SWorkbookPlan BatchWorkbook(const std::vector<SBatchResult>& aResults)
{
    SWorkbookSheet sheet;
    sheet.name = L"Results";
    auto& titles = sheet.table.emplace_back();
    for (const char* title : kTitles)
        titles.push_back({CString::FromUtf8(title), 0.0});
    for (const SBatchResult& result : aResults)
    {
        auto& row = sheet.table.emplace_back();
        row.push_back({result.project, 0.0});
        row.push_back({result.curve, 0.0});
        for (double v : result.quenched)
            row.push_back(number(v));
        for (int k : kShareColumns)
            row.push_back(number(result.shares[static_cast<std::size_t>(k)]));
        // A missing tempering leaves its cells empty, but for the reason; an empty text would be a 0.
        if (result.noTemperedValues)
        {
            if (!result.noTemperedValues->IsEmpty())
                row.push_back({*result.noTemperedValues, 0.0});
        }
        else
            for (double v : result.tempered)
                row.push_back(number(v));
    }
    SWorkbookPlan plan;
    plan.sheets.push_back(std::move(sheet));
    return plan;
}

void CDurenoxDoc::prepareBatchSteel()
{
    const int s = config.currentSteel;
    const CMetalurg& first = *editedMetalurgs.GetAt(s);
    useEditedDiagram = first.GetUseEditedDiagram();
    const CMetalurg& source = useEditedDiagram && first.IsDiagramEdited() ? first : *computedMetalurgs.GetAt(s);
    metalurg.Copy(source);
    metalurg.SetUseEditedDiagram(useEditedDiagram);
    steels.GetAt(s)->SetToMetal(metalurg);
    temperingCurves.GetAt(s)->CopyToMetalurg(*metalurg.GetContext(), metalurgTemperTables);
}

std::optional<std::filesystem::path> CDurenoxDoc::OnBatchTest(IProjectFrames& aFrames, const SFileRequest& aOpen)
{
    SFileRequest request;
    request.title = aOpen.title;
    request.folder = aOpen.folder;
    request.filters = {{L"Kalorix projekt", L"*.DXS;*.dxs"}};
    const auto files = prompt().PickFiles(request);
    if (!files)
    {
        CloseResultFrames(aFrames, true);
        return std::nullopt;
    }
    const bool allCurves =
        prompt().Prompt(kAllCurvesQuestion, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes;
    // The projects replace the document's: a changed project is saved first, or kept on Cancel.
    if (!aFrames.SaveModified())
        return std::nullopt;

    std::optional<std::filesystem::path> held;
    std::vector<SBatchResult>            results;
    CString                              skipped;
    for (const std::filesystem::path& file : *files)
    {
        const CString name = CString::FromUtf8(file.stem().string());
        const SProjectFileResult opened = OnOpenDocument(file);
        if (opened.ok)
            held = file;
        const int steel = config.currentSteel;
        const int current = config.currentCoolingCurve;
        const bool steelValid = steel >= 0 && steel < steels.GetSize() && steel < editedMetalurgs.GetSize() &&
                                steel < computedMetalurgs.GetSize() && steel < temperingCurves.GetSize() &&
                                steel < corrections.GetSize();
        if (!opened.ok || opened.damaged || !steelValid || (!allCurves && (current < 0 || current >= curves.GetSize())))
        {
            skipped += (skipped.IsEmpty() ? CString() : CString(L"\n")) + CString::FromUtf8(file.filename().string());
            continue;
        }
        std::vector<int> indexes;
        for (int i = allCurves ? 0 : current; i < (allCurves ? curves.GetSize() : current + 1); ++i)
            indexes.push_back(i);
        for (int i : indexes)
        {
            prepareBatchSteel();
            SCurveCalcMessage noTemper;
            RecalcTemperingCondition(true, i, &noTemper);
            const CCoolingCurve25& curve = *curves.GetAt(i);
            const SMetContext&     c = *metalurg.GetContext();
            SBatchResult           row{name, curve.name, {}, {}, {}, std::nullopt};
            row.quenched = {c.MechQuench.HV, c.MechQuench.HB, c.MechQuench.HRC,
                            c.MechQuench.HSH, c.MechQuench.Re, c.MechQuench.Rm};
            row.shares = {c.XF, c.XP, c.XB, c.XM, c.XA};
            const int mode = TemperingOf(curve, regimes).mode;
            if (mode == CCoolingCurve20::kSimpleTempering || mode == CCoolingCurve20::kRegimeTempering)
            {
                // A tempering the run refused or that failed leaves no values, not zeros.
                if (temperResult)
                    row.tempered = {c.MechTemper.HV, c.MechTemper.HB, c.MechTemper.HRC,
                                    c.MechTemper.HSH, c.MechTemper.Re, c.MechTemper.Rm};
                else
                    row.noTemperedValues = noTemper.id ? FormatPromptText(noTemper.id, noTemper.args) : CString();
            }
            results.push_back(row);
        }
    }
    if (!skipped.IsEmpty())
        showMessage(kSkippedProjects, PromptIcon::Warning, {skipped});

    SFileRequest save;
    save.title = CStringEx(kSaveTitle);
    // The workbook goes beside the projects it sums up.
    save.folder = files->empty() ? std::filesystem::path() : files->front().parent_path();
    save.fileName = L"Results.xlsx";
    save.filters = {{L"Excel file", L"*.xlsx"}};
    if (const auto chosen = PickSaveFile(prompt(), save, ".xlsx"))
    {
        try
        {
            WriteWorkbook(BatchWorkbook(results), *chosen);
        }
        catch (const CWorkbookError& e)
        {
            prompt().PromptFailure(ID_WORKBOOK_FAILED, {CString::FromUtf8(chosen->string())}, CString::FromUtf8(e.what()));
        }
    }
    CloseResultFrames(aFrames, true);
    return held;
}
