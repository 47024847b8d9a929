// The four panes of the thermal-balance window (CThermalBalanceFrame), each a view of the
// project over one splitter pane. They keep nothing of their own but the display units the
// medium's graph was built in: what they show comes from the builders of core/thermalbalance.h
// over the frame's record and choices, and a click in a table changes the frame's choices and
// has the frame rebuild every pane.
#pragma once

#include "app/durenoxwxdoc.h"
#include "graph2d/wx/labelview.h"
#include "results/graphresultview.h"
#include "platform/cstr.h"
#include "results/core/shownunits.h"
#include "results/core/thermalbalance.h"
#include "ui/table/tablelistener.h"
#include "ui/table/tableview.h"

class CThermalBalanceFrame;
class wxGridEvent;

/// The supplied and removed power over time (upper left).
class CThermalWorkView : public CGraphResultView
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::ThermalWork; }
    void ShowGraph();

protected:
    /// The page starts empty: ShowGraph fills it.
    void CreateLabels() override {}

    wxDECLARE_DYNAMIC_CLASS(CThermalWorkView);
};

/// The medium temperature at each surface part over time (lower left).
class CMediumTemperatureView : public CGraphResultView
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::ThermalBalance; }
    void ShowGraph();
    /// A validity question is not the view's; after any other update the graph is built again
    /// when the temperature unit changed, without bringing the window to the front.
    void OnUpdate(wxView* aSender, wxObject* aHint = nullptr) override;

protected:
    void CreateLabels() override {}

private:
    CShownUnits m_units;

    wxDECLARE_DYNAMIC_CLASS(CMediumTemperatureView);
};

/// A table pane of the balance window: its grid reports clicks on check boxes (after they
/// toggled) and on other cells to OnClickGrid.
class CBalanceTableView : public CTableView, public IResultView, public ITableListener
{
public:
    ResultViewKind ResultKind() const override { return ResultViewKind::ThermalBalance; }

    /// The grid with the given id, its clicks bound to OnClickGrid.
    void CreateBalanceGrid(unsigned aGridId);
    virtual void Fill() = 0;
    virtual void OnClickGrid(int aRow, int aCol) = 0;

    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

protected:
    CThermalBalanceFrame* owner() const;
    /// Whether the check box in (aRow, aCol) is checked; false for another cell.
    bool isChecked(int aRow, int aCol) const;

private:
    void onCellClick(wxGridEvent& aEvent);

    wxDECLARE_ABSTRACT_CLASS(CBalanceTableView);
};

/// Energies and mean powers per cooling sequence with the total of the checked ones (upper
/// right). Grid id 100.
class CViewTempOverview : public CBalanceTableView
{
public:
    void Fill() override;
    /// Header "Sekvence": all sequences off, then on; headers of columns 4 and 5: the supplied
    /// and removed series; a sequence's check box: that sequence.
    void OnClickGrid(int aRow, int aCol) override;
    static CString FormatSevenDigits(double aValue) { return ::FormatSevenDigits(aValue); }

private:
    /// The power columns of the sequence rows show whether their series is drawn.
    void colourPowerColumns(int aSequences);

    wxDECLARE_DYNAMIC_CLASS(CViewTempOverview);
};

/// The surface parts with whether each counts in the balance and is drawn in the medium
/// graph (lower right). Grid id 101.
class CViewBalanceSettings : public CBalanceTableView
{
public:
    void Fill() override;
    void OnClickGrid(int aRow, int aCol) override;

    wxDECLARE_DYNAMIC_CLASS(CViewBalanceSettings);
};
