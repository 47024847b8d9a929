// The points of a page's active curve with their active flags (cooling curves on the hardening
// page, tempering regimes on the tempering page): the edits both pages' point menus make, and
// which of the menu's commands a table row offers.
#pragma once

#include "project/records/pointcurve.h"

#include <optional>

/// The point menu's commands in menu order: add, insert, delete, delete the inactive points,
/// switch a point, switch the points from here down. Each page numbers them from its own first
/// command.
enum class EPointMenu
{
    Add,
    Insert,
    Delete,
    DeleteInactive,
    Switch,
    SwitchDown,
};

/// The menu command aCommand of a page whose menu starts at aFirstCommand; none outside it.
std::optional<EPointMenu> PointMenuOf(int aCommand, int aFirstCommand);

/// Whether point aPoint is active; false outside aFlags.
bool IsFlagActive(const CDWordArray& aFlags, int aPoint);
/// Whether switching off or deleting point aPoint leaves at least two active points.
bool KeepsTwoActive(const CDWordArray& aFlags, int aPoint);
/// Whether aCommand is offered on table row aRow (row 1 shows point 0) of a curve of aCount
/// points with aFlags: add always; insert, delete and switch on a point row after the first;
/// deleting the inactive points there when the row's point is inactive and at least two are;
/// switching downwards on any point row when more than one point would then be active.
bool IsPointMenuOffered(EPointMenu aCommand, int aRow, int aCount, const CDWordArray& aFlags);

/// Inserts an active point at index aAt of aCurve (a record with times, temperatures and flags).
template <class TCurve>
void InsertCurvePoint(TCurve& aCurve, int aAt, double aTime, double aTemperature)
{
    aCurve.times.InsertAt(aAt, aTime);
    aCurve.temperatures.InsertAt(aAt, aTemperature);
    aCurve.pointFlags.InsertAt(aAt, 1);
}

/// Removes point aAt of aCurve with its flag.
template <class TCurve>
void RemoveCurvePoint(TCurve& aCurve, int aAt)
{
    aCurve.times.RemoveAt(aAt);
    aCurve.temperatures.RemoveAt(aAt);
    aCurve.pointFlags.RemoveAt(aAt);
}
