// Tab page 2 "Výpočet ochlazování": the controls of the cooling-calculation page bound to
// CCoolingPage, which decides everything: the body, its initial temperature and dimensions, the
// sequence grid with its menus, and the start of the calculation behind its progress dialog.
//
// Not yet here: the pictures of the profiles and rails, and the non-uniform temperature dialog
// (button disabled).
#pragma once

#include "app/core/coolingpage.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/menu.h>

#include <functional>

class CCoolingCalcPage;
class CTableCtrlEx;
class CTableHardCalc;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CCoolingCalcDlg : public CTabPage, public ITableListener
{
public:
    static constexpr int kPicture = 1243;
    static constexpr int kShapeCombo = 1244;
    static constexpr int kDimensionGrid = 1246;
    static constexpr int kInitialTemperature = 1247;
    static constexpr int kNonSymmetric = 1249;
    static constexpr int kSequenceGrid = 1250;
    static constexpr int kRun = 1251;
    static constexpr int kDeleteCurves = 1253;
    static constexpr int kTemperatureLabel = 1254;
    static constexpr int kPointPage = 1255;
    static constexpr int kNonUniform = 1376;
    static constexpr int kTemperatureDialog = 1394;
    static constexpr int kAutomaticSteps = 1410;

    /// The page of aDoc (not owned; must outlive the page).
    explicit CCoolingCalcDlg(CDurenoxDoc& aDoc);

    bool Create(wxWindow* aParent);

    bool OnActivatePage() override;
    bool MayLeave() override;
    bool UpdatePage() override;

    CCoolingPage&   Logic() { return m_logic; }
    CTableCtrlEx*   DimensionGrid() const { return m_dimensions; }
    CTableHardCalc* SequenceGrid() const { return m_sequences; }
    wxChoice*       ShapeCombo() const { return m_shapeCombo; }
    wxTextCtrl*     InitialTemperatureBox() const { return m_temperature; }
    wxCheckBox*     AutomaticStepsBox() const { return m_automaticSteps; }
    wxCheckBox*     NonUniformBox() const { return m_nonUniform; }
    wxButton*       TemperatureDialogButton() const { return m_temperatureDialog; }
    /// The monitoring-point page of the current shape; null for a shape without one.
    CCoolingCalcPage* PointPage() const { return m_pointPage; }

    /// Called when a run has ended, before its results replace the project's: the shell closes
    /// the project's windows that show results.
    void SetBeforeStore(std::function<void()> aHook) { m_beforeStore = std::move(aHook); }
    /// Called after a run stored its results (the shell refills the toolbar's curve combo,
    /// refreshes the project's views and brings the input window to the front).
    void SetAfterRun(std::function<void()> aHook) { m_afterRun = std::move(aHook); }
    /// Gives the settings a run starts with (folders and step control), read when the run
    /// starts; the page adds its check boxes.
    void SetRunSettings(std::function<SCoolingCalcSettings()> aSettings) { m_runSettings = std::move(aSettings); }

    /// Label, load, combo, both grids and the enabling.
    void Rebuild();
    /// Button 1251: asks when points are chosen, then runs the calculation.
    void OnCalcCoolingCurves();
    /// Button 1394: the non-uniform initial temperature of the current shape in its dialog, on
    /// a copy that replaces the shape at OK.
    void OnInitTempDistribution();
    /// The condition sheet of the side row aRow; true when it changed the medium.
    bool OpenCondition(int aRow);
    /// The run is done (on the GUI thread, the progress dialog still open): stores its results.
    void OnCalcFinished(CCoolingCalc& aCalc);

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

protected:
    /// The monitoring points' depths and the initial temperature typed, into the shape.
    bool TakeTypedFields() override;
    /// The shape combo, the check boxes, the sequence grid's check cells and the point page's
    /// tick boxes as the page holds them.
    void ShowStoredChoices() override;

private:
    void showFields();
    /// The check boxes as the fields hold them.
    void showChecks();
    /// What was typed (the point page's depths, the initial temperature) into the shape; with
    /// aValidate a refused value shows its message and keeps the focus in its field. False when
    /// refused: nothing of the fields is stored.
    bool takeTyped(bool aValidate);
    /// takeTyped, then the choices of the check boxes.
    bool takeFields(bool aValidate);
    void fillDimensions();
    void fillSequences();
    void sizeColumns();
    void updateEnabling();
    void apply(unsigned aResult);
    /// True (after showing the document's bodies anew) when the document no longer holds the
    /// shape the controls show.
    bool stale();

    CDurenoxDoc&                m_doc;
    CCoolingPage                m_logic;
    CSequenceBlocks             m_blocks;  ///< closed blocks of the sequence grid
    std::function<void()>       m_beforeStore;
    std::function<void()>       m_afterRun;
    std::function<SCoolingCalcSettings()> m_runSettings;
    wxChoice*                   m_shapeCombo = nullptr;
    wxTextCtrl*                 m_temperature = nullptr;
    wxStaticText*               m_temperatureLabel = nullptr;
    wxStaticBitmap*             m_shapePicture = nullptr;
    wxCheckBox*                 m_nonSymmetric = nullptr;
    wxCheckBox*                 m_nonUniform = nullptr;
    wxCheckBox*                 m_deleteCurves = nullptr;
    wxCheckBox*                 m_automaticSteps = nullptr;
    wxButton*                   m_temperatureDialog = nullptr;
    CTableCtrlEx*               m_dimensions = nullptr;
    CTableHardCalc*             m_sequences = nullptr;
    wxWindow*                   m_pointHolder = nullptr;  ///< where the point page goes
    CCoolingCalcPage*           m_pointPage = nullptr;
    wxMenu                      m_sequenceMenu;
    bool                        m_filling = false;
};
