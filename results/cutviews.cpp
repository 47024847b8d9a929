#include "results/cutviews.h"

#include "graph2d/wx/labelwnd.h"
#include "results/core/cutgraphs.h"

#include <wx/mdi.h>

wxIMPLEMENT_DYNAMIC_CLASS(CBodyCutResultView, C2DView);
wxIMPLEMENT_DYNAMIC_CLASS(CBodyTempCutResultView, C2DView);

void ActivateResultWindow(CLabelView& aView)
{
    if (CLabelWnd* canvas = aView.GetCanvas())
        canvas->Refresh();
    if (auto* frame = wxDynamicCast(aView.GetFrame(), wxMDIChildFrame))
        frame->Activate();
}

void CBodyCutResultView::Fill(const SCutPropertiesData& aData, const CString& aTemperingLabel)
{
    m_data = aData;
    m_data.record = nullptr;  // the record may go while the window stays
    m_temperingLabel = aTemperingLabel;
    m_filled = true;
}

void CBodyCutResultView::ShowQuantity(int aQuantity)
{
    m_quantity = aQuantity;
    if (!GetManager())
        return;
    if (m_filled)
        ShowCutQuantity(*GetManager(), m_data, m_temperingLabel, aQuantity);
    ActivateResultWindow(*this);
}

void CBodyCutResultView::FreeData()
{
    m_data = SCutPropertiesData();
    m_temperingLabel.Empty();
    m_filled = false;
}

void CBodyTempCutResultView::Fill(const SCutTemperaturesData& aData)
{
    m_data = aData;
    m_showMean = true;
    m_filled = true;
}

void CBodyTempCutResultView::ShowTemperatures()
{
    if (!GetManager())
        return;
    if (m_filled)
        ShowCutTemperatureGraph(*GetManager(), m_data, m_showMean);
    m_showMean = false;
    ActivateResultWindow(*this);
}

void CBodyTempCutResultView::FreeData()
{
    m_data = SCutTemperaturesData();
    m_filled = false;
}
