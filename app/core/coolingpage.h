// What the cooling-calculation page decides, without windows: which shape of the body list it
// edits, the initial temperature and its check, the dimension rows, the rows of the sequence
// grid with their cells and colours, the grid's popup menus and the sequence commands over every
// side, the enabling of the page's controls, and what the calculation is started with. The page
// window shows what this object gives and hands it the user's requests; the project document
// is the only store.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "project/bodies/shape.h"
#include "thermal/cooling/coolingcalc.h"
#include "ui/table/tablecells.h"

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CDurenoxDoc;

/// Commands of the sequence grid's popup menus.
enum ECoolingSequenceCommand : int
{
    kCmdMediumCopy = 32807,
    kCmdMediumPaste = 32808,
    kCmdSequenceAdd = 32809,
    kCmdSequenceInsert = 32810,
    kCmdSequenceCopy = 32811,
    kCmdSequencePaste = 32812,
    kCmdSequenceDelete = 32813,
    kCmdSequenceUp = 32814,
    kCmdSequenceDown = 32815,
    kCmdSequenceCopyAll = 32915,
    kCmdSequencePasteAll = 32916,
};

/// What a command or an edit of the page changed (bits).
enum : unsigned
{
    kCoolingNothing = 0,
    kCoolingModified = 1,    ///< the document changed (it is marked modified)
    kCoolingRefill = 2,      ///< the sequence grid must be filled again
    kCoolingScrollEnd = 4,   ///< the grid scrolls to its end after the refill
    kCoolingEnabling = 8,    ///< the enabling of the controls must be updated
};

/// Colours of the sequence grid.
inline constexpr COLORREF kSequenceSelected = RGB(255, 255, 0);
inline constexpr COLORREF kSequenceActive = RGB(255, 128, 0);
inline constexpr COLORREF kSequenceInactive = RGB(192, 192, 192);
inline constexpr COLORREF kSequenceMediaActive = RGB(153, 216, 234);
inline constexpr COLORREF kSequenceTextActive = RGB(0, 0, 0);
inline constexpr COLORREF kSequenceTextInactive = RGB(128, 128, 128);
inline constexpr COLORREF kSequenceTreeLines = RGB(0, 0, 255);

/// The copy slots of the application: they outlive a project, so a copy can be pasted into
/// another project's page. Each new copy replaces the previous one of its slot.
struct SCoolingCopySlots
{
    std::unique_ptr<CShape3153>       sequence;      ///< a clone keeping only the copied sequence
    std::unique_ptr<CShape3153>       allSequences;  ///< a whole clone
    std::unique_ptr<CCoolingMedium22> medium;
};
/// The slots of the running program; freed at exit.
SCoolingCopySlots& AppCoolingCopySlots();

/// The page's own fields as the user sees them.
struct SCoolingPageFields
{
    CString initialTemperature;   ///< edit 1247, display unit, user's separator
    bool    nonSymmetric = false; ///< check box 1249
    bool    nonUniform = false;   ///< check box 1376
    bool    deleteCurves = true;  ///< check box 1253
    bool    automaticSteps = true;///< check box 1410
};

/// Which controls are enabled.
struct SCoolingPageEnabling
{
    bool initialTemperature = true;  ///< edit 1247 and its label 1254
    bool temperatureDialog = false;  ///< button 1394
    bool nonSymmetric = false;       ///< check box 1249
};

/// One row of the dimension grid: the name and the value (mm) with its bounds.
struct SDimensionRow
{
    CString name;
    double  value = 0.0;
    double  minimum = 0.0;
    double  maximum = 0.0;
};

/// What a cell of the sequence grid holds.
enum class ESequenceCell
{
    Empty,
    Text,      ///< read-only text
    Value,     ///< an editable typed value (real or integer)
    CheckBox,  ///< check-box button
    Button,    ///< push button
};

struct SSequenceCell
{
    ESequenceCell   kind = ESequenceCell::Empty;
    CString         text;
    STableCellValue value;               ///< for Value
    bool            checked = false;     ///< for CheckBox
    COLORREF        background = CLR_DEFAULT;
    COLORREF        foreground = CLR_DEFAULT;
};

/// Where a grid row lies: sequence k, the row in its block (0 to 4, then 5 + side), the side of
/// a side row (-1 otherwise).
struct SSequencePlace
{
    int sequence = -1;
    int rowInBlock = -1;
    int side = -1;
};

/// One row of the sequence grid: its place, its tree level (1 heading, 2 settings, 3 sides) and
/// its four cells (column 0 is the tree column).
struct SSequenceRow
{
    SSequencePlace               place;
    int                          treeLevel = 1;
    std::array<SSequenceCell, 4> cells;
};

/// The blocks of the sequence grid that open and close by their tree boxes: a sequence's
/// heading (row 0 of its block) holds the whole block, its sides' heading (row 4) the side rows.
/// The closed ones are kept by sequence, so that a refill of the grid keeps them closed.
class CSequenceBlocks
{
public:
    static bool IsHead(const SSequencePlace& aPlace) { return aPlace.rowInBlock == 0 || aPlace.rowInBlock == 4; }
    bool        IsOpen(const SSequencePlace& aPlace) const;
    /// A click on a head's box: the block opens or closes. False for a row that heads nothing.
    bool        Toggle(const SSequencePlace& aPlace);
    /// Per row of aRows whether it shows: not when a block above it in its sequence is closed.
    std::vector<bool> ShownRows(const std::vector<SSequenceRow>& aRows) const;
    /// Every block open (another body's sequences).
    void Clear() { m_closed.clear(); }

private:
    std::set<std::pair<int, int>> m_closed;  ///< (sequence, head row) of the closed blocks
};

/// One entry of a popup menu; a command of 0 is a separator.
struct SMenuEntry
{
    int           command = 0;
    std::uint32_t textId = 0;
    bool          enabled = true;
};

/// What the condition sheet edits: side and sequence, and its title.
struct SConditionTarget
{
    int     side = 0;
    int     sequence = 0;
    CString title;
};

/// The end time of a sequence as the grid shows it: 7 significant digits, i.e. 7 − d decimals
/// for d digits of the integer part (1 below 1), never fewer than 0; the user's separator.
CString FormatSequenceEndTime(double aSeconds);

/// The arguments of a failed run's message, in the message's order, numbers with the user's
/// decimal separator.
std::vector<CString> CoolingRunMessageArgs(const SCoolingRunResult& aResult);

class CCoolingPage
{
public:
    /// aDoc and aSlots must outlive the page.
    CCoolingPage(CDurenoxDoc& aDoc, SCoolingCopySlots& aSlots);

    CDurenoxDoc& GetDocument() const { return m_doc; }

    // --- load and save ------------------------------------------------------------------------
    /// Selects the shape of the document's current entry (the symmetric record when the entry
    /// shows it or has no other) and fills the fields from it. An empty body list first gets
    /// the default bodies. False when there is still no shape.
    bool Load();
    /// The shape the page edits; null before Load or without a body list.
    CShape3153* GetShape() const { return m_shape; }
    /// False when the document no longer holds the shape the page edits (a new or opened
    /// project replaced the body list): the page must Load before it touches the shape.
    bool HoldsCurrentShape() const;
    /// The entry of the body list the page shows (the current index, 0 when out of range).
    int GetSlot() const;
    SCoolingPageFields&       Fields() { return m_fields; }
    const SCoolingPageFields& Fields() const { return m_fields; }
    /// Stores the fields into the document: the variant flag, the use of the non-uniform
    /// temperature and the initial temperature the user typed (each marking the document
    /// modified when it changes). A typed temperature that is no number (38132) or lies outside
    /// (0, 1500] °C in the display unit (3221) is refused: false, with its message when
    /// aValidate, and nothing of the fields stored.
    bool Save(bool aValidate = true);

    /// Combo 1244: the names of the entries' shown shapes.
    std::vector<CString> GetSlotNames() const;
    /// Combo 1244 changed: saves, makes aSlot current, marks modified, loads. False (nothing
    /// switched) for a slot outside the list or when the save refused the fields.
    bool SelectSlot(int aSlot);
    /// Check box 1249 clicked: saves with the variant, loads the other record of the entry,
    /// marks modified. False (the fields' variant as before) when the save refused the fields.
    bool SwitchVariant(bool aNonSymmetric);
    /// Label 1254: "Počáteční teplota [°C]".
    static CString InitialTemperatureLabel();
    /// Enabling; aTemperatureDialog tells whether the non-uniform temperature dialog exists.
    SCoolingPageEnabling GetEnabling(bool aTemperatureDialog) const;

    // --- dimensions -----------------------------------------------------------------------------
    /// The rows of the dimension grid, after the ring and tube limits were adjusted.
    std::vector<SDimensionRow> GetDimensionRows();
    /// End of an edit: every value goes to the side of its row in both records of the entry,
    /// whose limits and depth limits follow; marks modified.
    void StoreDimensions(const std::vector<double>& aValues);

    // --- sequence grid --------------------------------------------------------------------------
    int GetSequenceCount() const;
    int GetSideCount() const;
    /// The place of grid row aRow; sequence -1 outside the grid.
    SSequencePlace Locate(int aRow) const;
    /// Every row of the grid: m · (n + 5) for m sequences and n sides.
    std::vector<SSequenceRow> GetSequenceRows() const;
    int  GetSelectedSequence() const { return m_selected; }
    void SetSelectedSequence(int aSequence) { m_selected = aSequence; }

    /// Right click on row aRow: the sequence becomes the selected one and its menu is returned
    /// (the sequence menu on rows 0 to 4, the medium menu on side rows); empty outside.
    std::vector<SMenuEntry> OpenMenu(int aRow);
    /// Whether a command is offered on row aRow.
    bool IsCommandEnabled(int aCommand, int aRow) const;
    /// A menu command on row aRow; refused (kCoolingNothing) when it is not enabled there.
    unsigned ExecuteCommand(int aCommand, int aRow);

    /// Check box of row 1 of sequence aSequence: the active flag of every side.
    unsigned SetSequenceActive(int aSequence, bool aActive);
    /// End of an edit of row 2: the duration (s) of every side's section.
    unsigned SetSequenceDuration(int aSequence, double aSeconds);
    /// End of an edit of row 3: the step count of every side's section.
    unsigned SetSequenceSteps(int aSequence, int aSteps);
    /// Button or double click of side row aRow: what the condition sheet edits; none for
    /// other rows.
    std::optional<SConditionTarget> GetConditionTarget(int aRow) const;

    // --- the calculation ------------------------------------------------------------------------
    /// The question before a run (3245 replacing, 3244 adding curves); none when the shape
    /// has no point chosen or the project has no curves yet.
    std::optional<std::uint32_t> GetRunQuestion() const;
    /// The calculation of the current shape with the page's check boxes; null without a shape.
    std::unique_ptr<CCoolingCalc> CreateCalculation(SCoolingCalcSettings aSettings) const;
    /// Why the current shape cannot be run before anything is computed (sides of different
    /// sequence counts, a medium without its table: CCoolingCalc::CheckBeforeRun); kDone when
    /// it can, or without a shape.
    SCoolingRunResult CheckRun() const;

private:
    CShape3153* symmetricOf(int aSlot) const;
    CShape3153* nonSymmetricOf(int aSlot) const;
    /// A copied sequence fits when it has the type and the side count of the current shape.
    bool fits(const CShape3153* aCopy) const;
    double endTime(int aSequence) const;
    void   modified();

    CDurenoxDoc&       m_doc;
    SCoolingCopySlots& m_slots;
    CShape3153*        m_shape = nullptr;  ///< Not owned: a record of the document's body list
    SCoolingPageFields m_fields;
    double             m_shownInitialTemperature = 0.0;  ///< what Load filled the field with (display unit)
    int                m_selected = -1;
};
