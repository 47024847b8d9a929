// The object page of the body property sheet, without its window: which rows a body type
// shows, what each row's check box and colour button stand for, and what a click does to the
// records of the sheet. The page's grid draws what these rules answer and calls them on clicks;
// the records belong to the sheet, the rules only edit them in place.
#pragma once

#include "contour/modelgl/body.h"
#include "platform/gditypes.h"

#include <vector>

namespace ContourSpace
{

/// What a row's check box switches. Geometry is the four geometry flags of a macro body at once.
enum class EObjectFlag
{
    Elements, Nodes, Outline, Fill, ContourLines, Vectors, GridH, GridV, Materials,
    Points, Lines, Arcs, Circles, MacroEdges, MacroNodes, Splines, Geometry
};

/// The record flag without which a row is greyed.
enum class EObjectGuard { None, Raster, Splines, Points, Lines, Arcs, Circles, MacroData, Mesh };

/// One value row of the grid (row 0, "Typ", is not listed).
struct SObjectRow
{
    int          labelId = 0;     ///< catalogue number of the row's label
    EObjectFlag  flag = EObjectFlag::Elements;
    int          swatch = -1;     ///< image of the colour button; -1: check box only
    EObjectGuard guard = EObjectGuard::None;
};

/// The catalogue number of the "Typ" label of row 0.
inline constexpr int kObjectTypeLabel = 10312;

/// The value rows of body type aType (0 to 8) in grid order, row 1 first; empty for other types.
const std::vector<SObjectRow>& ObjectRows(int aType);
/// Rows of the grid including row 0.
int ObjectRowCount(int aType);

/// Rules over the sheet's records: one per body, in display order, not owned.
class CObjectPageRules
{
public:
    explicit CObjectPageRules(std::vector<CBodyProperties*> aRecords) : m_records(std::move(aRecords)) {}

    /// The records' row aRow (1-based, as in the grid) of page aPage; null outside the table.
    const SObjectRow* Row(int aPage, int aRow) const;
    /// Whether the row's check box shows checked ("Geometrie": any of the four flags).
    bool IsChecked(int aPage, int aRow) const;
    /// Greyed rows (hidden body, or the row's guard flag is 0) ignore clicks and broadcasts.
    bool IsGreyed(int aPage, int aRow) const;
    /// The row's colour ("Geometrie": the OR of the four geometry colours); 0 without colour.
    COLORREF RowColour(int aPage, int aRow) const;
    /// The page's swatch colours, image k at index k.
    std::vector<COLORREF> Swatches(int aPage) const;
    /// "zobrazit Objekt" can be switched only while the sheet shows more than one body.
    bool CanToggleObjects() const { return m_records.size() > 1; }

    /// "Typ" clicked in column 0: every body takes the opposite of this page's visibility.
    /// Returns whether anything changed (nothing with a single body).
    bool ClickTypeLabel(int aPage);
    /// A row label clicked on a visible body: the row's opposite state goes to every body of the
    /// sheet, with the fill exclusion of scalar, vector and material bodies.
    bool ClickRowLabel(int aPage, int aRow);
    /// Toggle-all in column 1 of row 0 on a visible body: every available row of this body takes
    /// the opposite of "any row checked"; value bodies keep fill off.
    bool ToggleAll(int aPage);
    /// The check box of a row in column 1 now shows aOn: this body's flag follows, with the fill
    /// exclusion. Returns whether another row changed too (the grid is then redrawn).
    bool SetChecked(int aPage, int aRow, bool aOn);
    /// The colour button's answer: the row's colour ("Geometrie": all four).
    void SetRowColour(int aPage, int aRow, COLORREF aColour);
    /// "zobrazit Objekt" of one page.
    void SetShowObject(int aPage, bool aOn);

    /// One of the sixteen broadcasts: flag aFlag := aOn on every record whose guard allows it.
    void Broadcast(EObjectFlag aFlag, bool aOn);

private:
    CBodyProperties*       Record(int aPage) const;
    std::vector<CBodyProperties*> m_records;
};

/// The type of the first record with a type, -1 when none.
int FirstBodyType(const std::vector<CBodyProperties*>& aRecords);
/// The sheet has a symmetry page when its first body is a scalar, vector, spline or material body.
bool HasSymmetryPage(const std::vector<CBodyProperties*>& aRecords);

} // namespace ContourSpace
