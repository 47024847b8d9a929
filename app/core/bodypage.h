// What the heat-treated body page decides, without windows: the body list with its rows and
// popup commands, the read-only description of a body, the stored times and the preview model
// of a body at one of them, the tempering the structure run applies next, and the enabling of
// the page's buttons. The page window (app/bodypage.h) shows what this object holds and hands
// it the user's requests; the project document is the only store, changed in place.
#pragma once

#include "contour/model/femmodel.h"
#include "platform/cstr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class C2DFEMProject25;
class CDurenoxDoc;

/// Commands of the body list's popup menu, in the order the menu shows them.
enum EBodyCommand : int
{
    kCmdBodyDelete = 32800,
    kCmdBodyInsert = 32801,
    kCmdBodyUp = 32802,
    kCmdBodyDown = 32803,
    kCmdBodyTemperingCopy = 32804,
    kCmdBodyTemperingPaste = 32805,
    kCmdBodyTemperingPasteDown = 32806,
};

/// One entry of the body list's popup menu.
struct SBodyMenuItem
{
    int           command = 0;
    std::uint32_t textId = 0;
    bool          enabled = false;
};

/// One body row of the list (row i + 1 shows body i).
struct SBodyRow
{
    CString name;
    CString type;    ///< "Kalorix", "FLUX", "Plastrom" or empty
    CString status;  ///< "STR&MECH" when the body has structure results, else "TEPLOTY"
};

/// The tempering fields of the page in the units the user sees.
struct STemperingFields
{
    double minutes = 60.0;
    double temperature = 500.0;  ///< display unit
    double length = 1.0;         ///< m, of the heat-treated region
};

/// The tempering the page copies from one body to others.
struct STemperingCopy
{
    int     regimeIndex = 0;
    CString regimeName;
    int     mode = 0;
    double  timeH = 1.0;
    double  temperatureC = 500.0;
};

/// Text of a stored time in the time-step combo: seven significant digits before "sec"
/// (0.5 → "0.500000 sec", 3600 → "3600.000 sec"); at least no decimals for large times.
CString FormatTimeStep(double aTime);
/// The printf format ("%.Nlf") of the preview's time: N decimals make the smallest positive
/// difference between consecutive stored times of the first node reach 1, at most 6. Zero or
/// negative differences (repeated or unordered times) do not count.
CString FormatPreviewTime(const C2DFEMProject25& aBody);
/// The read-only description of a body, lines ending with CR LF: creation time, steel group
/// and composition, grain size, for the program's own calculation the body, its dimensions
/// and cooling sections, and the tempering of a computed structure.
CString BuildBodyDescription(const C2DFEMProject25& aBody);
/// The contour kind of a body's preview: 0 axisymmetric, 1 plane, -1 the plot's default.
int PreviewModelKind(const C2DFEMProject25& aBody);

/// The preview of a body at one stored step: the model for the contour window and the title
/// text of the time.
struct SBodyPreview
{
    std::unique_ptr<ContourSpace::CFEMModel> model;
    CString                                  timeText;  ///< "Teploty v čase: … sec"
};
/// The preview of aBody at step aStep: one scalar body of the nodes and elements, the node
/// temperatures in the display unit (a node without a value at the step takes the lowest
/// temperature of the body and flags its elements), the range from the lowest to the initial
/// temperature. No model for a mesh whose elements name nodes it lacks.
SBodyPreview BuildPreviewModel(const C2DFEMProject25& aBody, int aStep, bool aGlobalScale, bool aFitView);

class CBodyPage
{
public:
    /// aDoc must outlive the page.
    explicit CBodyPage(CDurenoxDoc& aDoc);

    // --- body list --------------------------------------------------------------------------
    int                  GetBodyCount() const;
    /// The current body's index; -1 for none.
    int                  GetCurrentIndex() const;
    C2DFEMProject25*     GetCurrentBody() const;
    std::vector<SBodyRow> GetRows() const;
    /// Makes body aIndex current when it is one (the list's filling); -1 otherwise.
    int                  SetCurrent(int aIndex);
    /// A click on the radio of row aRow: true when another body became current.
    bool                 SelectRow(int aRow);
    /// Every body takes the name at its position (the list's end of an edit); a changed name
    /// marks the document modified.
    void                 SetNames(const std::vector<CString>& aNames);
    /// The current body's note; modified.
    void                 SetNote(const CString& aNote);

    /// The popup menu for a right click on row aRow (rows from 1, 0 the header).
    std::vector<SBodyMenuItem> GetMenu(int aRow) const;
    bool                       IsCommandEnabled(int aCommand, int aRow) const;
    /// A popup command on row aRow other than insert; true when the bodies changed (the list
    /// is filled again). Delete asks 3303 first.
    bool ExecuteCommand(int aCommand, int aRow);
    bool HasTemperingCopy() const { return m_copy.has_value(); }

    // --- time steps and preview --------------------------------------------------------------
    /// The texts of the current body's stored times (of its first node); empty without.
    std::vector<CString> GetTimeSteps() const;
    /// The preview of the current body at aStep; no model without a current body. The
    /// fit-view request is used once.
    SBodyPreview BuildPreview(int aStep, bool aGlobalScale);
    void         RequestFitView() { m_fitView = true; }

    // --- tempering after quenching -------------------------------------------------------------
    /// The fields of the current body (60 min, 500 °C and 1 m without one); the fields belong
    /// to that body from now on.
    STemperingFields LoadTemperingTime() const;
    /// Checks each field the user typed (IsTypedOverShown: it no longer shows what
    /// LoadTemperingTime filled it with; 3529, 3530, 3464 through the prompts; false on the
    /// first failure, nothing stored) and stores them into the body they were loaded for;
    /// modified then. A field only shown is neither checked nor stored: a stored value out of
    /// range keeps nobody on the page, the run refuses it. A body made current since (a run
    /// puts its new body first) never takes them; a body deleted since takes nothing. Fields
    /// never loaded go to the current body.
    bool StoreTemperingTime(const STemperingFields& aFields);
    /// Tempering bounds in the display unit: 100 °C and the steel's Ac1, truncated; no upper
    /// bound (INT_MAX) while the steel has no Ac1.
    std::pair<int, int> TemperatureBounds() const;
    /// The current body's tempering as TemperingOf reads it: its mode (no tempering for a
    /// regime tempering in a project without regimes) and its regime (-1 for none, also when
    /// the stored index lies outside the regimes). Nothing is written.
    int  GetTemperingMode() const;
    int  GetRegimeIndex() const;
    bool HasRegimes() const;
    std::vector<CString> GetRegimeNames() const;
    /// The user's choice of mode and regime (-1 none) for the current body: written only when
    /// it means another tempering than the body's (StoreTempering); modified then.
    void SetTempering(int aMode, int aRegime);

    // --- buttons -------------------------------------------------------------------------------
    /// Caption of button 1032: 3042 for the own calculation, 3050 for the forming program; 0
    /// keeps the caption.
    std::uint32_t ProfileButtonTextId() const;
    bool          IsProfileButtonEnabled() const;
    bool          IsBalanceEnabled() const;
    bool          IsLengthEnabled() const;

private:
    C2DFEMProject25* body(int aIndex) const;
    bool             deleteBody(int aRow);
    void             moveBody(int aFrom, int aTo);

    /// The body the tempering fields were last loaded for.
    C2DFEMProject25* temperingFieldsBody() const;

    CDurenoxDoc&                  m_doc;  ///< Not owned
    std::optional<STemperingCopy> m_copy;
    /// Set by LoadTemperingTime: the body its fields show (null: none), compared by address
    /// only, never read through. Not owned.
    mutable std::optional<const C2DFEMProject25*> m_fieldsBody;
    /// Set with it: what the fields were filled with.
    mutable std::optional<STemperingFields> m_shownFields;
    bool                          m_fitView = true;
};
