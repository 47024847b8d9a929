#include "rolling/schedulegrid.h"

#include <cmath>
#include <optional>

namespace
{
CString text(const char* aUtf8)
{
    return CString::FromUtf8(aUtf8);
}

/// aA / aB when it is a finite number.
std::optional<double> quotient(double aA, double aB)
{
    const double q = aA / aB;
    return std::isfinite(q) && aB != 0 ? std::optional<double>(q) : std::nullopt;
}

bool isContinuous(int aMill)
{
    return aMill != kReversingHead && aMill != kReversingTail;
}
} // namespace

std::vector<SRollingColumn> RollingColumns(int aProduct, int aMill)
{
    const double mm = 1e-3, mm2 = 1e-6;
    if (isContinuous(aMill) && aProduct != kLong)
        return {{text("Distance\nto the next\nstand [mm]"), kDistance, mm},
                {text("Rolling\ntemperature\n[°C]"), kRollingTemperature, 1},
                {text("Temperature\nbefore the \nnext pass [°C]"), kTemperatureBeforeNext, 1},
                {text("Exit\nspeed [m/s]"), kExitSpeed, 1},
                {text("Thickness\n[mm]"), kThickness, mm},
                {text("Width\n[mm]"), kWidth, mm},
                {text("Length\n[m]"), kLength, 1},
                {text("Roll\ndiameter\n[mm]"), kRollDiameter, mm}};
    if (isContinuous(aMill))
        return {{text("Distance\nto the next\nstand [mm]"), kDistance, mm},
                {text("Rolling\ntemperature[°C]"), kRollingTemperature, 1},
                {text("Temperature\nbefore the next\npass [°C]"), kTemperatureBeforeNext, 1},
                {text("Exit\nspeed [m/s]"), kExitSpeed, 1},
                {text("Cross-section\narea\n[mm2]"), kArea, mm2},
                {text("Length\n[m]"), kLength, 1},
                {text("Roll\ndiameter\n[mm]"), kRollDiameter, mm}};
    std::vector<SRollingColumn> columns = {
        {text("Distance\nto the next\nstand [mm]"), kDistance, mm},
        {text("Rolling\ntemperature[°C]"), kRollingTemperature, 1},
        {text("Temperature\nbefore the\nnext pass [°C]"), kTemperatureBeforeNext, 1},
        {text("Entry\nspeed [m/s]"), kEntrySpeed, 1},
        {text("Exit\nspeed [m/s]"), kExitSpeed, 1}};
    if (aProduct == kLong)
        columns.push_back({text("Cross-section\narea\n[mm2]"), kArea, mm2});
    else
    {
        columns.push_back({text("Thickness\n[mm]"), kThickness, mm});
        columns.push_back({text("Width\n[mm]"), kWidth, mm});
    }
    columns.push_back({text("Reduction\n[%]"), kReduction, 1});
    columns.push_back({text("Length\n[m]"), kLength, 1});
    columns.push_back({text("Reversing\ntime [s]"), kReversingTime, 1});
    columns.push_back({text("Roll\ndiameter\n[mm]"), kRollDiameter, mm});
    return columns;
}

int RollingColumnOf(const std::vector<SRollingColumn>& aColumns, EPassField aField)
{
    for (std::size_t c = 0; c < aColumns.size(); ++c)
        if (aColumns[c].field == aField)
            return static_cast<int>(c);
    return -1;
}

std::vector<CString> DeformationHeaders()
{
    return {text("Temperature\nduring\ndeformation [°C]"), text("Tempreature\nbefore the next\ndeformation [°C]"),
            text("Time till\nthe next\ndeformation [s]"), text("Logarithmic\nstrain [-]"), text("Strain\nrate [1/s]")};
}

SCellRange ScheduleCellRange(int aTableColumn, int aFirstRange)
{
    return aTableColumn <= aFirstRange ? SCellRange{599.9999, 1300.1} : SCellRange{0.0, 1e7};
}

ECellLook RollingCellLook(const std::vector<SRollingColumn>& aColumns, int aMill, int aGridRow, int aRowCount,
                          int aGridColumn)
{
    if (aGridColumn < 0 || aGridColumn >= static_cast<int>(aColumns.size()))
        return ECellLook::ReadOnly;
    const EPassField field = aColumns[static_cast<std::size_t>(aGridColumn)].field;
    if (aGridRow == aRowCount - 1 && (field == kDistance || field == kTemperatureBeforeNext))
        return ECellLook::Held;
    if (field == kExitSpeed && isContinuous(aMill))
        return ECellLook::ReadOnly;
    return ECellLook::Editable;
}

ECellLook DeformationCellLook(int aGridRow, int aRowCount, int aGridColumn)
{
    return aGridRow == aRowCount - 1 && (aGridColumn == 1 || aGridColumn == 2) ? ECellLook::Held : ECellLook::Editable;
}

SRowRules RollingRowRules(int aProduct, int aMill)
{
    const auto columns = RollingColumns(aProduct, aMill);
    return {static_cast<int>(columns.size()), 3, 600.0, 300.0,
            {{RollingColumnOf(columns, kDistance), 1000.0}, {RollingColumnOf(columns, kTemperatureBeforeNext), 600.0}}};
}

SRowRules DeformationRowRules()
{
    return {5, 2, 600.0, 1.0, {{1, 600.0}, {2, 1.0}}};
}

namespace
{
std::vector<double> newRow(const SRowRules& aRules)
{
    std::vector<double> row(static_cast<std::size_t>(aRules.columns), aRules.secondValue);
    for (int c = 0; c < aRules.firstRange && c < aRules.columns; ++c)
        row[static_cast<std::size_t>(c)] = aRules.firstValue;
    return row;
}
} // namespace

bool AppendGridRow(SScheduleGrid& aGrid, const SRowRules& aRules)
{
    if (static_cast<int>(aGrid.size()) >= kMaxScheduleRows)
        return false;
    // The former last row's held cells become its own again.
    if (!aGrid.empty())
        for (const auto& [column, value] : aRules.unlocked)
            aGrid.back().at(static_cast<std::size_t>(column)) = value;
    aGrid.push_back(newRow(aRules));
    return true;
}

bool InsertGridRow(SScheduleGrid& aGrid, int aRow, const SRowRules& aRules)
{
    if (static_cast<int>(aGrid.size()) >= kMaxScheduleRows || aRow < 0 || aRow >= static_cast<int>(aGrid.size()))
        return false;
    aGrid.insert(aGrid.begin() + aRow, newRow(aRules));
    return true;
}

bool DeleteGridRow(SScheduleGrid& aGrid, int aRow)
{
    if (aRow < 0 || aRow >= static_cast<int>(aGrid.size()))
        return false;
    aGrid.erase(aGrid.begin() + aRow);
    return true;
}

void ReadGridIntoBlock(const SScheduleGrid& aGrid, SRollingBlock& aBlock, const SRollingPageValues& aPage)
{
    const auto columns = RollingColumns(aBlock.product, aBlock.mill);
    SPassTable table;
    for (std::size_t r = 0; r < aGrid.size() && r < kMaxScheduleRows; ++r)
    {
        SPassRow row;
        for (std::size_t c = 0; c < columns.size() && c < aGrid[r].size(); ++c)
            row[columns[c].field] = aGrid[r][c] * columns[c].toSI;
        if (r + 1 == aGrid.size())
        {
            row[kDistance] = aPage.distanceAfterLast;
            row[kTemperatureBeforeNext] = aPage.finalTemperature;
            if (isContinuous(aBlock.mill))
                row[kExitSpeed] = aPage.lastStandSpeed;
        }
        table.push_back(row);
    }
    aBlock.CurrentTable() = table;
}

SScheduleGrid GridOfBlock(const SRollingBlock& aBlock)
{
    const auto    columns = RollingColumns(aBlock.product, aBlock.mill);
    SScheduleGrid grid;
    for (const SPassRow& row : aBlock.CurrentTable())
    {
        std::vector<double> cells;
        for (const SRollingColumn& c : columns)
            cells.push_back(row[c.field] / c.toSI);
        grid.push_back(cells);
    }
    return grid;
}

SDeformationTable DeformationsOfGrid(const SScheduleGrid& aGrid, double aLastTemperature, double aLastTime)
{
    SDeformationTable table;
    for (std::size_t r = 0; r < aGrid.size() && r < kMaxScheduleRows; ++r)
    {
        const auto&     g = aGrid[r];
        SDeformationRow row{g.at(0), g.at(1), g.at(2), g.at(3), g.at(4)};
        if (r + 1 == aGrid.size())
            row.temperatureBeforeNext = aLastTemperature, row.timeTillNext = aLastTime;
        table.push_back(row);
    }
    return table;
}

SScheduleGrid GridOfDeformations(const SDeformationTable& aTable)
{
    SScheduleGrid grid;
    for (const SDeformationRow& r : aTable)
        grid.push_back({r.temperature, r.temperatureBeforeNext, r.timeTillNext, r.strain, r.strainRate});
    return grid;
}

void RecomputeSchedule(SRollingBlock& aBlock, const SRollingPageValues& aPage, SEditedCell aEdited)
{
    SPassTable& rows = aBlock.CurrentTable();
    const int   product = aBlock.product;
    const bool  flat = product == kFlat;
    double      previousLength = aBlock.EntryLength();
    double      previousArea = aBlock.EntryArea();
    double      previousSize = flat ? aBlock.entryThicknessFlat : aBlock.entryAreaLong;
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        SPassRow&    row = rows[k];
        const double area = PassArea(row, product);
        if (auto elongation = quotient(previousArea, area))
            row[kLength] = previousLength * *elongation;
        if (!isContinuous(aBlock.mill))
        {
            const double size = flat ? row[kThickness] : row[kArea];
            if (auto reduction = quotient(previousSize - size, previousSize))
                row[kReduction] = 100.0 * *reduction;
            if (aEdited.row == static_cast<int>(k))
            {
                if (aEdited.field == kEntrySpeed)
                {
                    if (auto elongation = quotient(previousArea, area))
                        row[kExitSpeed] = row[kEntrySpeed] * *elongation;
                }
                else if (aEdited.field == kExitSpeed)
                {
                    if (auto shrink = quotient(area, previousArea))
                        row[kEntrySpeed] = row[kExitSpeed] * *shrink;
                }
            }
            previousSize = size;
        }
        previousLength = row[kLength];
        previousArea = area;
    }
    if (isContinuous(aBlock.mill) && !rows.empty())
    {
        const double lastArea = PassArea(rows.back(), product);
        for (SPassRow& row : rows)
            if (auto flow = quotient(lastArea, PassArea(row, product)))
                row[kExitSpeed] = aPage.lastStandSpeed * *flow;
        rows.back()[kExitSpeed] = aPage.lastStandSpeed;
    }
}
