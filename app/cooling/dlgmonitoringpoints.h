// Dialog 104 "Teploty v monitorovacích bodech": the temperature histories of a 2D calculation's
// monitoring points in a graph, one highlighted, copied one or all into the project's cooling
// curves; and dialog 334 "Vybrat požadované 2D-těleso", the choice of one body among several.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <vector>

class C2DFEMProject25;
class C2DGraphWnd;
class CDurenoxDoc;
class wxChoice;

class CDlgMonitoringPoints : public wxDialog
{
public:
    /// aRecord and aDoc must outlive the dialog; aCurvesChanged (may be empty) refills the
    /// toolbar's curve combo after a copy.
    CDlgMonitoringPoints(wxWindow* aParent, const C2DFEMProject25& aRecord, CDurenoxDoc& aDoc,
                         std::function<void()> aCurvesChanged = {});

    int          GetChosen() const { return m_chosen; }
    void         Choose(int aPoint);
    /// "Kopírovat vybranou křivku": the dialog closes when the record has a single point.
    void         CopyChosen();
    /// "Kopírovat všechny křivky": then the dialog closes.
    void         CopyAll();
    C2DGraphWnd* Graph() const { return m_graph; }
    wxChoice*    PointBox() const { return m_points; }

private:
    void drawGraph();

    const C2DFEMProject25& m_record;
    CDurenoxDoc&           m_doc;
    std::function<void()>  m_curvesChanged;
    int                    m_chosen = -1;
    C2DGraphWnd*           m_graph = nullptr;
    wxChoice*              m_points = nullptr;
};

class CDlgBodyTemperaturesImport : public wxDialog
{
public:
    /// The candidates' names in list order; the first is chosen until OK takes the box's.
    CDlgBodyTemperaturesImport(wxWindow* aParent, const std::vector<const C2DFEMProject25*>& aCandidates);

    /// The index taken at OK; 0 when the dialog was closed otherwise.
    int GetChosenIndex() const { return m_chosen; }
    /// The chosen body; an index outside the candidates raises CInvalidArgException.
    const C2DFEMProject25& GetChosenBody() const;
    wxChoice*              BodyBox() const { return m_bodies; }

    bool TransferDataFromWindow() override;

private:
    std::vector<const C2DFEMProject25*> m_candidates;
    int                                 m_chosen = 0;
    wxChoice*                           m_bodies = nullptr;
};
