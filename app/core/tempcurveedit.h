// What the tempering-curve editor decides, without windows: the edited tempering curves of the
// current steel (martensite, bainite, pearlite, and a fourth curve kept but not shown), the
// current curve with its points, hardness scale and tempering time, the checks before the
// curves are stored, the graph, and the curves taken from the active tempering or from another
// project. The dialog shows what this object holds and hands it the user's requests; the
// document changes only on OK (and on Cancel, the use flag of a steel without curves in use).
#pragma once

#include "graph2d/graphset.h"
#include "project/records/steeltempering.h"
#include "ui/table/tablelistener.h"

#include <cstdint>
#include <vector>

class CDurenoxDoc;

/// What the editor knows of a hardness scale (0 HV, 1 HB, 2 HRC, 3 HSH).
struct SHardnessScaleInfo
{
    double        minimum;    ///< allowed hardness, inclusive
    double        maximum;
    std::uint32_t headerId;   ///< column header and y-axis title: "HV"
    std::uint32_t comboId;    ///< scale combo text: "HV <%d, %d>"
};

/// The scale's entry; HV for a scale outside 0 to 3.
const SHardnessScaleInfo& HardnessScaleInfo(int aScale);
/// The scale combo's text of aScale: "HV <70, 1865>".
CString HardnessScaleComboText(int aScale);

/// One row of the point table.
struct SCurvePointRow
{
    double temperature = 0.0;      ///< display unit
    double lowTemperature = 0.0;   ///< 100 °C in the display unit
    double highTemperature = 0.0;  ///< 800 °C in the display unit
    double hardness = 0.0;         ///< in the curve's scale
    bool   active = true;
};

/// The texts of a point-table row as the user left them.
struct SCurvePointText
{
    CString temperature;
    CString hardness;
};

/// The dialog's controls that the curve holds only once they are taken.
struct STempCurveControls
{
    bool   inUse = false;
    double timeHours = 1.0;
};

class CTempCurveDlg : public ITemperingPoints
{
public:
    /// The curves of aDoc's current steel (aDoc not owned; must outlive the editor).
    explicit CTempCurveDlg(CDurenoxDoc& aDoc);

    // ITemperingPoints: the current curve, for the table's keys and row menu.
    int  PointCount() const override;
    int  ActivePointCount() const override;
    bool IsPointActive(int aPoint) const override;

    CDurenoxDoc&            GetDocument() const { return m_doc; }
    const CTemperingCurves& GetCurves() const { return m_curves; }
    CTemperingCurves&       GetCurves() { return m_curves; }
    int                     GetCurrentCurve() const { return m_current; }
    const STemperCurve&     Current() const;
    STemperCurve&           Current();

    /// The start: the first of curves 0 to 2 in use becomes current, else martensite.
    void OnInitDialog();
    /// Whether the time, scale and their labels are enabled: the current curve is in use.
    bool EnableCurveControls() const;
    /// Whether "z aktivního popouštění" can be chosen: the document holds a tempering table.
    bool HasTemperingTable() const;
    /// Source of "Vložit": 0 the active tempering, 1 another project.
    int  GetSource() const { return m_source; }
    void SetSource(int aSource) { m_source = aSource; }

    // --- the point table ------------------------------------------------------------------------
    /// "Teplota\n[°C]" and the header of the current curve's scale.
    CString                     TemperatureHeader() const;
    CString                     HardnessHeader() const;
    std::vector<SCurvePointRow> FillCurveTable() const;
    /// Takes the table's texts into the current curve; a text that is no number keeps the
    /// point's value. The active flags stay.
    void ReadCurveTable(const std::vector<SCurvePointText>& aRows);
    /// False when an active point of curve aCurve lies outside its scale's range.
    bool CheckHardnessRange(int aCurve) const;
    /// False when two active points of curve aCurve have the same temperature.
    bool CheckDistinctTemperatures(int aCurve) const;

    // --- controls -------------------------------------------------------------------------------
    /// The time edit's check: 0 < aHours <= 1000, else message 3464.
    static bool CheckTemperTime(double aHours);
    void SetCurveInUse(bool aInUse);
    void SetTemperTime(double aHours);
    /// Curve combo: the current curve takes the controls and aCurve becomes current. False,
    /// with nothing changed, while the current curve has equal temperatures (3536); values
    /// out of their range show 3544, and the switch is still done.
    bool OnCurveChanged(int aCurve, const STempCurveControls& aControls,
                        const std::vector<SCurvePointText>& aRows);
    /// Scale combo: every active hardness converted to aScale. False, with nothing changed
    /// (3544), when a present value is out of its range or a value cannot be converted.
    bool OnScaleChanged(int aScale);

    // --- "Vložit" ---------------------------------------------------------------------------------
    /// Takes curves from the chosen source (a project file is picked through the prompt).
    /// True when the curves changed. Curves out of range afterwards show 3544 once.
    bool OnInsertCurves();
    /// Curves from the document's tempering table: for martensite, bainite and pearlite, a
    /// column positive in all nine rows gives the curve eight active points (100 to 800 °C),
    /// 3 h, in use, the table's scale; otherwise the curve is no longer in use. False when the
    /// document holds no table.
    bool CurvesFromActiveTempering();

    // --- point messages of the table (row = table row of the focus cell) -------------------------
    /// Returns the table row to focus.
    int  AddPoint();
    int  InsertPoint(int aFocusRow);
    /// -1 when nothing was deleted.
    int  DeletePoint(int aFocusRow);
    /// True when the point's flag changed.
    bool SwitchPoint(int aRow);

    // --- end ------------------------------------------------------------------------------------
    /// OK with the controls and the table: true when the curves were stored (or, with no curve
    /// in use, the steel's use flag cleared) and the dialog closes; false keeps it open
    /// (messages 3544, 3536, or question 3542 whose OK sorts the points).
    bool OnOK(const STempCurveControls& aControls, const std::vector<SCurvePointText>& aRows);
    /// Cancel: a steel whose curves are none in use no longer uses edited curves.
    void OnCancel();

    // --- graph ----------------------------------------------------------------------------------
    /// The curves in use with the current curve's scale, the current one in red with marks.
    void UpdateCurveGraph(C2DGraphSet& aGraph, bool aKeepZoom) const;

private:
    CTemperingCurves& steelCurves() const;
    /// The new active point of Add.
    STemperPoint pointAfterLast() const;

    CDurenoxDoc&     m_doc;  ///< Not owned
    CTemperingCurves m_curves;
    int              m_current = 0;
    int              m_source = 0;
};
