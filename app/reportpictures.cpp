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
    const wxBitmap bitmap = LoadItemBitmap(&aShape, -1);
    return bitmap.IsOk() && CBitmapEx(bitmap).SaveAsPng(wxString::FromUTF8(aPath.string()));
}
