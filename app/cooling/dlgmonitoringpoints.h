// Dialog 104 "Teploty v monitorovacích bodech": the temperature histories of a 2D calculation's
// monitoring points in a graph, one highlighted, copied one or all into the project's cooling
// curves; and dialog 334 "Vybrat požadované 2D-těleso", the choice of one body among several.
#pragma once

#include <wx/dialog.h>

#include "platform/cstr.h"

#include <functional>
#include <optional>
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
    /// The names of the bodies to choose from, in list order; the first is selected.
    CDlgBodyTemperaturesImport(wxWindow* aParent, const std::vector<CString>& aNames);

    /// The position taken at OK; nullopt while the dialog was not closed with OK.
    std::optional<int> GetChosenIndex() const { return m_chosen; }
    wxChoice*          BodyBox() const { return m_bodies; }

    bool TransferDataFromWindow() override;

    /// The body choice of the document's import: the dialog over aParent, the position chosen
    /// at OK, nullopt when it was closed otherwise.
    static std::optional<int> Choose(wxWindow* aParent, const std::vector<CString>& aNames);

private:
    std::optional<int> m_chosen;
    wxChoice*          m_bodies = nullptr;
};
