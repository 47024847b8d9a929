/*
 * Shows the temperature histories of one 2D record in a graph and copies one or all of them into
 * the document; a second, smaller dialog picks one name from a list. In the first, a choice runs
 * through Choose to drawGraph, and both copy buttons hand the record to CopyMonitoringCurves. They
 * share m_chosen, where -1 stands for no point. In the second, the position is stored only when OK
 * transfers the window's data.
 */
#include "app/cooling/dlgmonitoringpoints.h"

#include "app/core/appsettings.h"
#include "app/core/coolingmedia.h"
#include "ui/draw/wxtext.h"
#include "graph2d/graphset.h"
#include "graph2d/wx/labelwnd.h"
#include "platform/exceptions.h"
#include "project/document.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

CDlgMonitoringPoints::CDlgMonitoringPoints(wxWindow* aParent, const C2DFEMProject25& aRecord, CDurenoxDoc& aDoc,
                                           std::function<void()> aCurvesChanged)
    : wxDialog(aParent, wxID_ANY, wxS("Teploty v monitorovacích bodech"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_record(aRecord), m_doc(aDoc), m_curvesChanged(std::move(aCurvesChanged))
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_graph = new C2DGraphWnd(this, 1030, wxDefaultPosition, wxSize(640, 420));
    all->Add(m_graph, 1, wxEXPAND | wxALL, 6);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    m_points = new wxChoice(this, 1031);
    line->Add(m_points, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    line->Add(new wxButton(this, 1042, wxS("Kopírovat vybranou křivku")), 0, wxRIGHT, 4);
    line->Add(new wxButton(this, 1044, wxS("Kopírovat všechny křivky")), 0, wxRIGHT, 4);
    line->Add(new wxButton(this, wxID_CANCEL, wxS("Zavřít")), 0);
    all->Add(line, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);

    for (const auto& point : m_record.monitoringPoints)
        m_points->Append(ToWx(point->name));
    m_points->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Choose(m_points->GetSelection()); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyChosen(); }, 1042);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyAll(); }, 1044);
    // Comes last because Choose needs the filled list and the graph window. A record without
    // points passes -1, and the graph is still drawn.
    Choose(m_record.monitoringPoints.GetSize() > 0 ? 0 : -1);
    CentreOnParent();
}

void CDlgMonitoringPoints::Choose(int aPoint)
{
    // With three points, 0 to 2 are kept while 3 or -5 become -1, so the index can be passed on
    // without another range check.
    m_chosen = aPoint >= 0 && aPoint < m_record.monitoringPoints.GetSize() ? aPoint : -1;
    // SetSelection sends no choice event, so this cannot call Choose again.
    if (m_chosen >= 0 && m_points->GetSelection() != m_chosen)
        m_points->SetSelection(m_chosen);
    drawGraph();
}

void CDlgMonitoringPoints::drawGraph()
{
    if (C2DGraphSet* set = m_graph->GetGraphSet())
    {
        DrawMonitoringGraph(*set, m_record, m_chosen, CurrentTemperatureUnit());
        m_graph->Refresh();
    }
}

void CDlgMonitoringPoints::CopyChosen()
{
    // The index is tested first because -1 makes CopyMonitoringCurves take all points, as CopyAll
    // does. If nothing was copied, the dialog stays open and the hook is not called.
    if (m_chosen < 0 || CopyMonitoringCurves(m_record, m_chosen, m_doc) == 0)
        return;
    if (m_curvesChanged)
        m_curvesChanged();
    if (m_record.monitoringPoints.GetSize() == 1)
        EndModal(wxID_OK);
}

void CDlgMonitoringPoints::CopyAll()
{
    if (CopyMonitoringCurves(m_record, -1, m_doc) > 0 && m_curvesChanged)
        m_curvesChanged();
    // Closes even when nothing was copied; only the hook depends on the count.
    EndModal(wxID_OK);
}

CDlgBodyTemperaturesImport::CDlgBodyTemperaturesImport(wxWindow* aParent, const std::vector<CString>& aNames)
    : wxDialog(aParent, wxID_ANY, wxS("Vybrat požadované 2D-těleso"))
{
    auto* all = new wxBoxSizer(wxVERTICAL);
    m_bodies = new wxChoice(this, 1363, wxDefaultPosition, wxSize(320, -1));
    for (const CString& name : aNames)
        m_bodies->Append(ToWx(name));
    if (!aNames.empty())
        m_bodies->SetSelection(0);
    all->Add(m_bodies, 0, wxEXPAND | wxALL, 8);
    all->Add(new wxButton(this, wxID_OK, wxS("OK")), 0, wxALIGN_CENTER | wxBOTTOM, 8);
    SetSizerAndFit(all);
    CentreOnParent();
}

bool CDlgBodyTemperaturesImport::TransferDataFromWindow()
{
    const int selection = m_bodies->GetSelection();
    // Returning false keeps the dialog open, so OK cannot close it over an empty list.
    if (selection < 0)
        return false;
    m_chosen = selection;
    return true;
}

std::optional<int> CDlgBodyTemperaturesImport::Choose(wxWindow* aParent, const std::vector<CString>& aNames)
{
    CDlgBodyTemperaturesImport dialog(aParent, aNames);
    return dialog.ShowModal() == wxID_OK ? dialog.GetChosenIndex() : std::nullopt;
}
