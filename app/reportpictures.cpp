#include "app/reportpictures.h"

#include "app/bodypage.h"
#include "app/durenoxapp.h"
#include "app/durenoxwxdoc.h"
#include "app/guihelpers.h"
#include "app/hardeningpage.h"
#include "app/itembitmap.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/labelview.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/prompt.h"
#include "project/document.h"

#include <wx/docmdi.h>

wxView* CReportPictures::activeView() const
{
    CMainFrame* main = MainFrame();
    auto*       frame = main ? wxDynamicCast(main->GetActiveChild(), wxDocMDIChildFrame) : nullptr;
    return frame && frame->GetDocument() == &m_doc ? frame->GetView() : nullptr;
}

bool CReportPictures::saveActiveGraph(ResultViewKind aKind, const std::filesystem::path& aPath) const
{
    wxView*           view = activeView();
    const auto*       result = dynamic_cast<const IResultView*>(view);
    auto*             graph = wxDynamicCast(view, CLabelView);
    if (!result || result->ResultKind() != aKind || !graph || !graph->GetCanvas())
        return false;
    const wxSize size = graph->GetCanvas()->GetClientSize();
    return ExportReportGraph(aPath, graph->GetManager(), size.GetWidth(), size.GetHeight());
}

bool CReportPictures::SaveSingleCurveGraph(const std::filesystem::path& aPath)
{
    return saveActiveGraph(ResultViewKind::CurveResult, aPath);
}

bool CReportPictures::SaveAllCurvesGraph(const std::filesystem::path& aPath)
{
    return saveActiveGraph(ResultViewKind::CycleResult, aPath);
}

bool CReportPictures::SaveCutGraph(bool aTemperature, const std::filesystem::path& aPath)
{
    return saveActiveGraph(aTemperature ? ResultViewKind::BodyTempCut : ResultViewKind::BodyCut, aPath);
}

bool CReportPictures::SaveCutPicture(bool aTemperature, const std::filesystem::path& aPath)
{
    auto* result = dynamic_cast<IResultView*>(activeView());
    return result && result->ResultKind() == (aTemperature ? ResultViewKind::BodyTempCut : ResultViewKind::BodyCut) &&
           result->SaveCutPicture(aPath);
}

std::vector<IResultView*> CReportPictures::contourPanes(ResultViewKind aKind, bool aActiveFrame) const
{
    CMainFrame* main = MainFrame();
    wxWindow*   active = main ? main->GetActiveChild() : nullptr;
    auto        inActive = [active](wxWindow* aPane) {
        for (wxWindow* w = aPane; w; w = w->GetParent())
            if (w == active)
                return true;
        return false;
    };
    std::vector<IResultView*> panes;
    for (wxView* view : m_doc.GetViewsVector())
        if (auto* result = dynamic_cast<IResultView*>(view); result && result->ResultKind() == aKind &&
                                                             (!aActiveFrame || inActive(view->GetFrame())))
            panes.push_back(result);
    return panes;
}

std::vector<int> CReportPictures::contourCodes(ResultViewKind aKind, bool aActiveFrame) const
{
    std::vector<int> codes;
    for (IResultView* pane : contourPanes(aKind, aActiveFrame))
        codes.push_back(pane->ContourCode());
    return codes;
}

bool CReportPictures::saveContourPane(ResultViewKind aKind, bool aActiveFrame, int aIndex,
                                      const std::filesystem::path& aPath) const
{
    const std::vector<IResultView*> panes = contourPanes(aKind, aActiveFrame);
    return aIndex >= 0 && aIndex < static_cast<int>(panes.size()) &&
           panes[static_cast<std::size_t>(aIndex)]->SaveContourPicture(aPath);
}

std::vector<int> CReportPictures::MechanicalPanes()
{
    return contourCodes(ResultViewKind::Mechanical, true);
}

bool CReportPictures::SaveMechanicalPane(int aPane, const std::filesystem::path& aPath)
{
    return saveContourPane(ResultViewKind::Mechanical, true, aPane, aPath);
}

std::vector<int> CReportPictures::StructureViews()
{
    return contourCodes(ResultViewKind::Structure, false);
}

bool CReportPictures::SaveStructureView(int aView, const std::filesystem::path& aPath)
{
    return saveContourPane(ResultViewKind::Structure, false, aView, aPath);
}

bool CReportPictures::SaveCoolingCurvesGraph(const std::filesystem::path& aPath, int aCurve)
{
    for (wxView* view : m_doc.GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView))
            if (auto* page = dynamic_cast<CHardeningDlg*>(root->GetPage(ProjectPage::CoolingCurves)))
                return page->ExportGraphImage(aPath, aCurve);
    return false;
}

bool CReportPictures::SaveActualTemperatures(const std::filesystem::path& aPath)
{
    for (wxView* view : m_doc.GetViewsVector())
        if (auto* root = wxDynamicCast(view, CRootView))
            if (auto* page = dynamic_cast<CImportDlg*>(root->GetPage(ProjectPage::Bodies)))
                return page->SavePreviewImage(CString::FromUtf8(aPath.string()));
    return false;
}

bool CReportPictures::SaveShapePicture(const CShape3153& aShape, const std::filesystem::path& aPath)
{
    // A shape without a picture has none to take; one that cannot be written is told, as the
    // report's other pictures are.
    const wxBitmap bitmap = LoadItemBitmap(&aShape, -1);
    if (!bitmap.IsOk())
        return false;
    if (CBitmapEx(bitmap).SaveAsPng(wxString::FromUTF8(aPath.string())))
        return true;
    Prompts().Prompt(40147, PromptButtons::Ok, PromptIcon::Warning);
    return false;
}

std::optional<SReportRun> CReportPictures::RunOf(ReportSection aSection)
{
    const CDurenoxDoc* doc = m_doc.Document();
    if (!doc)
        return std::nullopt;
    const auto activeRun = [this](ResultViewKind aKind) -> std::optional<SReportRun> {
        const auto* view = dynamic_cast<const IResultView*>(activeView());
        return view && view->ResultKind() == aKind ? view->ReportRun() : std::nullopt;
    };
    switch (aSection)
    {
    case ReportSection::SingleCurveGraph: return activeRun(ResultViewKind::CurveResult);
    case ReportSection::AllCurvesGraph: return activeRun(ResultViewKind::CycleResult);
    case ReportSection::Cut: return activeRun(ResultViewKind::BodyCut);
    case ReportSection::TemperatureCut: return activeRun(ResultViewKind::BodyTempCut);
    case ReportSection::MechanicalProperties:
    case ReportSection::Structure:
    {
        // The panes taken are those of one record: the first tells its run.
        const bool mechanical = aSection == ReportSection::MechanicalProperties;
        const std::vector<IResultView*> panes =
            contourPanes(mechanical ? ResultViewKind::Mechanical : ResultViewKind::Structure, mechanical);
        return panes.empty() ? std::nullopt : panes.front()->ReportRun();
    }
    case ReportSection::CoolingCurves:
    {
        // The graph of the cooling curves is input: the steel they would be run with now.
        const int steel = doc->config.currentSteel;
        if (steel < 0 || steel >= doc->steels.GetSize())
            return std::nullopt;
        SReportRun run;
        run.steel = DescribeSteel(*doc->steels[steel], doc->steels[steel]->steelGroup);
        return run;
    }
    case ReportSection::ActualTemperature:
    {
        // The body page shows the current body's temperatures.
        const int body = doc->config.currentBody;
        if (body < 0 || body >= doc->projects.GetSize() || !doc->projects[body])
            return std::nullopt;
        const C2DFEMProject25& record = *doc->projects[body];
        SReportRun             run;
        run.body = DescribeBody(record, doc->regimes);
        run.shape = std::make_shared<const CShape3153>(record.shape);
        return run;
    }
    }
    return std::nullopt;
}
