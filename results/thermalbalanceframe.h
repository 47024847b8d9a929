// CThermalBalanceFrame: the project window of the thermal balance of a cooling calculation.
// Four panes in nested splitters: the power graph (upper left), the energies per sequence
// (upper right), the medium temperature (lower left) and the choice of surface parts (lower
// right). The frame keeps what the two tables switch on and rebuilds all four panes together.
#pragma once

#include "app/childframe.h"
#include "results/core/thermalbalance.h"

#include <wx/weakref.h>

class C2DFEMProject25;
class CDurenoxWxDoc;
class CMediumTemperatureView;
class CThermalWorkView;
class CViewBalanceSettings;
class CViewTempOverview;
class wxView;

class CThermalBalanceFrame : public CChildFrame
{
public:
    /// A new balance window of aRecord (one of aDoc's records, which must stay while the window
    /// is open), shown and filled; null when its views cannot be made.
    static CThermalBalanceFrame* Open(CDurenoxWxDoc& aDoc, const C2DFEMProject25& aRecord);
    /// The frame that holds aPane (a pane or any window inside one); null outside a balance frame.
    static CThermalBalanceFrame* GetOwnerFrame(wxWindow* aPane);

    /// Takes the pane views along that the document has not deleted yet.
    ~CThermalBalanceFrame() override;

    /// Refills both tables and rebuilds both graphs from the record and the choices.
    void UpdateAll();
    /// Deletes the pane views and then the power graph's view, which takes the frame along.
    void DeleteViews();

    const C2DFEMProject25& Record() const { return m_record; }
    SBalanceChoices&       Choices() { return m_choices; }

    CThermalWorkView*       WorkView() const;
    CViewTempOverview*      OverviewView() const;
    CMediumTemperatureView* MediumView() const;
    CViewBalanceSettings*   SettingsView() const;

private:
    CThermalBalanceFrame(CDurenoxWxDoc& aDoc, CThermalWorkView* aWorkView, const C2DFEMProject25& aRecord);
    /// The splitters with their panes and the views over them; false when a view failed.
    bool createPanes(CDurenoxWxDoc& aDoc);

    const C2DFEMProject25& m_record;   ///< Not owned: the document's
    SBalanceChoices        m_choices;
    wxWeakRef<wxView>      m_work;      ///< Owned by the framework (its deletion closes the frame)
    wxWeakRef<wxView>      m_overview;  ///< Owned: deleted with the frame unless gone before
    wxWeakRef<wxView>      m_medium;    ///< Owned, as m_overview
    wxWeakRef<wxView>      m_settings;  ///< Owned, as m_overview
};
