/*
 * Keeps the values of one cut in each view and draws them again on demand without going back to
 * the record. Fill copies the data and the body's shape and drops the record pointer; ShowQuantity
 * or ShowTemperatures then builds the page and brings the window forward. Each build reports to
 * m_units, which OnUpdate asks whether a unit used on the page has changed. After FreeData a view
 * offers neither a report run nor a cut picture until the next Fill.
 */
#include "results/cutviews.h"

#include "app/guihelpers.h"
#include "app/itembitmap.h"
#include "app/rootview.h"
#include "graph2d/wx/labelwnd.h"
#include "project/fem2d/femproject.h"
#include "results/core/cutgraphs.h"

#include <wx/mdi.h>

wxIMPLEMENT_DYNAMIC_CLASS(CBodyCutResultView, CGraphResultView);
wxIMPLEMENT_DYNAMIC_CLASS(CBodyTempCutResultView, CGraphResultView);

namespace
{
std::shared_ptr<const CShape3153> shapeOf(const C2DFEMProject25* aRecord)
{
    // Copies the shape, so the result stays valid after the record is gone; a null record gives a
    // null shape.
    return aRecord ? std::make_shared<const CShape3153>(aRecord->shape) : nullptr;
}

/// A cut view's run: its body as the document described it, with the shape it keeps.
std::optional<SReportRun> cutRun(bool aFilled, const SReportBody& aBody, const std::shared_ptr<const CShape3153>& aShape)
{
    if (!aFilled)
        return std::nullopt;
    SReportRun run;
    run.body = aBody;
    // The run shares ownership of the shape, so it stays usable when the view is filled again or
    // freed.
    run.shape = aShape;
    return run;
}

/// aShape's picture with cut aCut marked, as PNG.
bool saveCutBitmap(const CShape3153* aShape, int aCut, const std::filesystem::path& aPath)
{
    // Without a shape the bitmap is an empty one, which fails IsOk, and the function returns false
    // without writing.
    const wxBitmap bitmap = aShape ? LoadItemBitmap(aShape, aCut) : wxBitmap();
    return bitmap.IsOk() && CBitmapEx(bitmap).SaveAsPng(wxString::FromUTF8(aPath.string()));
}
} // namespace

CBodyCutResultView::CBodyCutResultView() = default;
CBodyCutResultView::~CBodyCutResultView() = default;
CBodyTempCutResultView::CBodyTempCutResultView() = default;
CBodyTempCutResultView::~CBodyTempCutResultView() = default;

void ActivateResultWindow(CLabelView& aView)
{
    if (CLabelWnd* canvas = aView.GetCanvas())
        canvas->Refresh();
    // Only a view whose frame is itself an MDI child is activated; for any other frame the canvas
    // is merely refreshed.
    if (auto* frame = wxDynamicCast(aView.GetFrame(), wxMDIChildFrame))
        frame->Activate();
}

void CBodyCutResultView::Fill(const SCutPropertiesData& aData)
{
    m_data = aData;
    m_shape = shapeOf(aData.record);
    // The tempering has to be read now, while the record is at hand; build only formats it as text
    // later.
    m_tempering = aData.record ? aData.record->ResultTempering() : SResultTempering();
    m_data.record = nullptr;  // the record may go while the window stays
    m_filled = true;
}

void CBodyCutResultView::build()
{
    if (!GetManager())
        return;
    // The tempering text is made anew at each build in the current temperature unit, so OnUpdate
    // watches the temperature unit besides the stress unit.
    if (m_filled)
        ShowCutQuantity(*GetManager(), m_data, ResultTemperingText(m_tempering, CurrentDisplayUnits().temperature),
                        m_quantity);
    m_units.Built();
}

void CBodyCutResultView::ShowQuantity(int aQuantity)
{
    // Stored before the manager is checked, so a view without a page still remembers the scale for
    // its next build.
    m_quantity = aQuantity;
    if (!GetManager())
        return;
    build();
    ActivateResultWindow(*this);
}

void CBodyCutResultView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    CGraphResultView::OnUpdate(aSender, aHint);
    if (wxDynamicCast(aHint, CValidityHint) || !m_filled || !m_units.Changed(kShowsTemperature | kShowsStress))
        return;
    RedrawWithoutFlicker(*this, [this] { build(); });
}

std::optional<SReportRun> CBodyCutResultView::ReportRun() const
{
    return cutRun(m_filled, m_data.body, m_shape);
}

bool CBodyCutResultView::SaveCutPicture(const std::filesystem::path& aPath)
{
    return m_filled && saveCutBitmap(m_shape.get(), m_data.cut, aPath);
}

// The page already drawn is not rebuilt here, and m_quantity stays for the next fill.
void CBodyCutResultView::FreeData()
{
    m_data = SCutPropertiesData();
    m_shape.reset();
    m_tempering = SResultTempering();
    m_filled = false;
}

void CBodyTempCutResultView::Fill(const SCutTemperaturesData& aData)
{
    m_data = aData;
    m_shape = shapeOf(aData.record);
    m_data.record = nullptr;
    m_showMean = true;
    m_filled = true;
}

void CBodyTempCutResultView::build(bool aShowMean)
{
    if (!GetManager())
        return;
    if (m_filled)
        ShowCutTemperatureGraph(*GetManager(), m_data, aShowMean);
    // Remembers what is on the page, whereas m_showMean says what the next ShowTemperatures will
    // draw. OnUpdate needs the former to repeat the same picture.
    m_meanShown = m_filled && aShowMean;
    m_units.Built();
}

void CBodyTempCutResultView::ShowTemperatures()
{
    if (!GetManager())
        return;
    // After Fill the first call builds with the mean and clears the flag, the second builds the
    // profile alone. When the manager is missing, the early return above leaves the flag set, so
    // the mean is still drawn later.
    build(m_showMean);
    m_showMean = false;
    ActivateResultWindow(*this);
}

void CBodyTempCutResultView::OnUpdate(wxView* aSender, wxObject* aHint)
{
    CGraphResultView::OnUpdate(aSender, aHint);
    if (wxDynamicCast(aHint, CValidityHint) || !m_filled || !m_units.Changed(kShowsTemperature))
        return;
    RedrawWithoutFlicker(*this, [this] { build(m_meanShown); });
}

std::optional<SReportRun> CBodyTempCutResultView::ReportRun() const
{
    return cutRun(m_filled, m_data.body, m_shape);
}

bool CBodyTempCutResultView::SaveCutPicture(const std::filesystem::path& aPath)
{
    return m_filled && saveCutBitmap(m_shape.get(), m_data.cut, aPath);
}

void CBodyTempCutResultView::FreeData()
{
    m_data = SCutTemperaturesData();
    m_shape.reset();
    m_filled = false;
}
