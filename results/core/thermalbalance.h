// What the thermal-balance window shows, decided without a window: the cooling sequences of a
// 2D calculation record, the energies and mean powers per sequence, the choices the window's
// two tables edit, and the power and medium-temperature graphs as labels of a label page.
//
// Terms: the surface parts are the sides of the record's shape; the cooling sequences are the
// active sections of the first side, between the stored steps k_s and k_e nearest to their
// start and end time: a sequence holds the steps k_s < k ≤ k_e, stored step k being the step
// that ends at its time t(k). A boundary edge of step k carries two heat flows per unit length
// of the body whose mean over the step's own length t(k) − t(k−1) gives the heat that came in
// (C2DEdge::MeanHeatFlow): positive is heat supplied to the body, negative heat removed from
// it. Whole-body values are the record's values times f (the shape's symmetry) and L (the
// length of the heat-treated region).
#pragma once

#include "platform/cstr.h"
#include "project/bodies/sidemedia.h"

#include <vector>

class C2DFEMProject25;
class CCoolingSection22;
class CLabelManager;

/// One active cooling section of the first side.
struct SBalanceSequence
{
    const CCoolingSection22* section = nullptr;  ///< Not owned: the record's
    int    sectionIndex = 0;                     ///< of section in the first side's list
    double duration = 0.0;                       ///< s
    double start = 0.0;                          ///< s from the start of cooling
    double end = 0.0;                            ///< s
    int    firstStep = 0;                        ///< k_s: the state at the start
    int    endStep = 0;                          ///< k_e: the last step
};

/// The active sections of the record's first side in order, with their steps. A shape without
/// sides raises CInvalidArgException.
std::vector<SBalanceSequence> BalanceSequences(const C2DFEMProject25& aRecord);

/// Per active sequence, each surface part's medium and where it started, as the calculation
/// decided them (SideMediaOfSection) from the shape and the temperatures the run stored.
std::vector<std::vector<SSideMedium>> BalanceSideMedia(const C2DFEMProject25& aRecord);

/// What the window's tables switched on; all on when the window opens.
struct SBalanceChoices
{
    std::vector<int> partInBalance;      ///< per surface part: its heat flows count
    std::vector<int> partInMediumGraph;  ///< per surface part: its medium temperature is drawn
    std::vector<int> sequences;          ///< per active sequence: drawn and counted in the totals
    bool supplied = true;                ///< the power graph shows the supplied power
    bool removed = true;                 ///< the power graph shows the removed power
    int  selectAll = 0;                  ///< what the next click on the "Sekvence" header sets
    double factor = 1.0;                 ///< f: the shape's symmetry divisor
    double length = 1.0;                 ///< L, m: the heat-treated length of bars, rods, tubes and profiles
};

/// Every flag on, f and L of the record's shape.
SBalanceChoices InitialBalanceChoices(const C2DFEMProject25& aRecord);

/// One row of the overview table, in display units (s, kJ, kW), all values ≥ 0.
struct SOverviewRow
{
    double duration = 0.0;
    double suppliedEnergy = 0.0;
    double removedEnergy = 0.0;
    double suppliedPower = 0.0;
    double removedPower = 0.0;
};

/// The overview: one row per active sequence and the total of the checked ones (the power
/// total sums their mean powers).
struct SOverviewTable
{
    std::vector<SOverviewRow> rows;
    SOverviewRow              total;
};
SOverviewTable TempOverview(const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices);

/// aValue with seven digits in all (30 → "30.00000", 0.5 → "0.500000"); 10⁷ or more has no
/// decimals. The user's decimal separator.
CString FormatSevenDigits(double aValue);

/// A click on the overview's cell (aRow, aCol) of a table of aRowCount rows; aChecked the
/// clicked check box's new state. True when a choice changed (the window is then rebuilt).
bool OverviewClick(SBalanceChoices& aChoices, int aRow, int aCol, int aRowCount, bool aChecked);
/// The same for the settings table (a row per surface part after the header).
bool SettingsClick(SBalanceChoices& aChoices, int aRow, int aCol, int aRowCount, bool aChecked);

/// Empties aPage and builds the graph of supplied and removed power over time.
void ShowThermalWork(CLabelManager& aPage, const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices);
/// Empties aPage and builds the graph of the medium temperature at each surface part: a
/// medium that ramps as a line from its start to its end temperature, any other by its stored
/// steps, each at its own time (the first sequence from the start state, a tank from its start
/// temperature).
void ShowMediumTemperature(CLabelManager& aPage, const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices);
