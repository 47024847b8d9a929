#include "results/core/thermalbalance.h"

#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "femfiles/bodyintegrals.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "project/document.h"
#include "project/fem2d/femproject.h"
#include "project/fem2d/femrecordadapter.h"
#include "results/core/resultlabels.h"

#include <cmath>
#include <optional>

namespace
{
/// The colours of the surface parts in the medium graph; parts beyond six take them in turn.
constexpr COLORREF kPartColours[] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                     RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255)};

bool flagAt(const std::vector<int>& aFlags, std::size_t aIndex)
{
    if (aIndex >= aFlags.size())
        throw CInvalidArgException("thermal balance: no flag " + std::to_string(aIndex) + " of " +
                                   std::to_string(aFlags.size()));
    return aFlags[aIndex] != 0;
}

const CShape3153& shapeWithSides(const C2DFEMProject25& aRecord)
{
    if (aRecord.shape.GetSideCount() < 1)
        throw CInvalidArgException("thermal balance: the body '" + aRecord.name.ToUtf8() + "' has no surface part");
    return aRecord.shape;
}

/// Time of stored step aStep (the first node's history, as the nearest-step search reads it).
double stepTime(const C2DFEMProject25& aRecord, int aStep)
{
    return aRecord.nodes.GetAt(0)->times.GetAt(aStep);
}

/// The heat flows of the surface parts in the balance over the step that ends at stored step
/// aStep, W per m of the record: supplied (≥ 0) and removed (≤ 0), each edge by its sign.
struct SStepPower
{
    double in = 0.0;
    double out = 0.0;
};
SStepPower stepPower(const C2DFEMProject25& aRecord, int aStep, const SBalanceChoices& aChoices)
{
    SStepPower p;
    for (const auto& edge : aRecord.timeSteps.GetAt(aStep)->surfaceEdges)
    {
        if (!flagAt(aChoices.partInBalance, static_cast<std::size_t>(edge->macroEdge)))
            continue;
        const double q = edge->MeanHeatFlow();
        (q > 0 ? p.in : p.out) += q;
    }
    return p;
}

/// The medium temperature stored for surface part aPart at stored step aStep.
double storedMediumTemperature(const C2DFEMProject25& aRecord, int aStep, int aPart)
{
    return aRecord.timeSteps.GetAt(aStep)->conditions.GetAt(aPart)->mediumTemperature;
}

/// A graph over the whole page with one y axis titled aYTitle; time on x.
C2DGraphSubSet& newTimeGraph(CLabelManager& aPage, C2DLabel*& aGraph, const CString& aYTitle)
{
    while (aPage.GetLabelCount() > 0)
        aPage.RemoveLabel(0);
    aGraph = new C2DLabel(&aPage, nullptr);
    aGraph->SetPosition(0, 0, 2000, -2000);
    C2DGraphSet& set = *aGraph->GetGraphSet();
    SetPageGraphFont(set);
    set.SetXTitle(CStringEx(3047) + CStringEx(3068));
    auto* axis = new C2DGraphSubSet(C2DAxis::GetThisClass());
    axis->SetTitle(aYTitle);
    set.SetLeftTopSubSet(axis);
    return *axis;
}

void finishGraph(CLabelManager& aPage, C2DLabel* aGraph)
{
    aGraph->OnInitialUpdate();
    aPage.AddLabel(aGraph, false);
    aPage.Invalidate(true);
}

/// Adds the curve when it is wanted, else drops its points.
void addOrDrop(C2DGraphSubSet& aAxis, _2D_GRAPH_DATA aData, bool aWanted)
{
    if (aWanted && aData.points && aData.points->GetSize() > 0)
    {
        aAxis.AddGraph(aData);
        return;
    }
    if (aData.points)
    {
        for (int i = 0; i < aData.points->GetSize(); ++i)
            delete aData.points->GetAt(i);
        delete aData.points;
    }
}
} // namespace

std::vector<SBalanceSequence> BalanceSequences(const C2DFEMProject25& aRecord)
{
    const CSide22&                side = *shapeWithSides(aRecord).GetSide(0);
    const C2DFemRecordAdapter     adapter(aRecord);
    std::vector<SBalanceSequence> sequences;
    double                        time = 0.0;
    for (int i = 0; i < side.GetSectionCount(); ++i)
    {
        const CCoolingSection22* section = side.GetSectionAt(i);
        if (!section->active)
            continue;
        SBalanceSequence s;
        s.section = section;
        s.sectionIndex = i;
        s.duration = section->duration;
        s.start = time;
        s.end = time += section->duration;
        s.firstStep = FileLib::FindNearestTimeIndex(adapter, s.start);
        s.endStep = FileLib::FindNearestTimeIndex(adapter, s.end);
        sequences.push_back(s);
    }
    return sequences;
}

std::vector<std::vector<SSideMedium>> BalanceSideMedia(const C2DFEMProject25& aRecord)
{
    // As the calculation did, sequence by sequence: each starts where this graph shows the
    // previous sequence's media at its end, from the temperatures stored for its last step (in
    // the first sequence the start state counts as one).
    const CShape3153&                     shape = shapeWithSides(aRecord);
    std::vector<std::vector<SSideMedium>> media;
    std::vector<std::optional<double>>    previousShown;
    for (const SBalanceSequence& s : BalanceSequences(aRecord))
    {
        media.push_back(SideMediaOfSection(shape, s.sectionIndex, media.empty() ? nullptr : &previousShown));
        std::vector<std::optional<double>> lastStored(static_cast<std::size_t>(shape.GetSideCount()));
        if (s.endStep > s.firstStep || media.size() == 1)
            for (int part = 0; part < shape.GetSideCount(); ++part)
                lastStored[static_cast<std::size_t>(part)] = storedMediumTemperature(aRecord, s.endStep, part);
        previousShown = ShownAtSectionEnd(shape, s.sectionIndex, media.back(), lastStored);
    }
    return media;
}

SBalanceChoices InitialBalanceChoices(const C2DFEMProject25& aRecord)
{
    const CShape3153& shape = shapeWithSides(aRecord);
    SBalanceChoices   choices;
    choices.partInBalance.assign(static_cast<std::size_t>(shape.GetSideCount()), 1);
    choices.partInMediumGraph = choices.partInBalance;
    choices.sequences.assign(BalanceSequences(aRecord).size(), 1);
    choices.factor = GetShapeSymmetryDivisor(shape.type, shape.symmetric);
    const bool elongated = shape.type == kShapeBar || shape.type == kShapeRod || (shape.type >= 4 && shape.type <= 11);
    choices.length = elongated ? aRecord.heatTreatedLength : 1.0;
    return choices;
}

SOverviewTable TempOverview(const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices)
{
    const std::vector<SBalanceSequence> sequences = BalanceSequences(aRecord);
    const double f = aChoices.factor;
    const double toKilo = aChoices.length / 1000.0;
    SOverviewTable table;
    for (std::size_t o = 0; o < sequences.size(); ++o)
    {
        const SBalanceSequence& s = sequences[o];
        double in = 0.0;
        double out = 0.0;
        for (int k = s.firstStep + 1; k <= s.endStep; ++k)
        {
            const double dt = stepTime(aRecord, k) - stepTime(aRecord, k - 1);
            const SStepPower p = stepPower(aRecord, k, aChoices);
            in += p.in * dt;
            out += p.out * dt;
        }
        SOverviewRow row;
        row.duration = s.duration;
        row.suppliedEnergy = std::fabs(f * in * toKilo);
        row.removedEnergy = std::fabs(f * out * toKilo);
        row.suppliedPower = std::fabs(f * in / s.duration * toKilo);
        row.removedPower = std::fabs(f * out / s.duration * toKilo);
        table.rows.push_back(row);
        if (flagAt(aChoices.sequences, o))
        {
            table.total.duration += row.duration;
            table.total.suppliedEnergy += row.suppliedEnergy;
            table.total.removedEnergy += row.removedEnergy;
            table.total.suppliedPower += row.suppliedPower;
            table.total.removedPower += row.removedPower;
        }
    }
    return table;
}

CString FormatSevenDigits(double aValue)
{
    int digits = 0;
    for (double v = std::trunc(aValue); std::trunc(v / 10.0) >= 1.0; v /= 10.0)
        ++digits;
    if (std::trunc(aValue) >= 1.0)
        ++digits;
    if (aValue < 1.0)
        ++digits;
    return FormatUserNumber(aValue, std::max(0, 7 - digits));
}

bool OverviewClick(SBalanceChoices& aChoices, int aRow, int aCol, int aRowCount, bool aChecked)
{
    if (aRow < 0)
        return false;
    if (aRow == 0)
    {
        switch (aCol)
        {
        case 0:
            aChoices.sequences.assign(aChoices.sequences.size(), aChoices.selectAll);
            aChoices.selectAll = !aChoices.selectAll;
            return true;
        case 4: aChoices.supplied = !aChoices.supplied; return true;
        case 5: aChoices.removed = !aChoices.removed; return true;
        default: return false;
        }
    }
    if (aCol != 0 || aRow >= aRowCount - 1)
        return false;
    flagAt(aChoices.sequences, static_cast<std::size_t>(aRow - 1));
    aChoices.sequences[static_cast<std::size_t>(aRow - 1)] = aChecked ? 1 : 0;
    return true;
}

bool SettingsClick(SBalanceChoices& aChoices, int aRow, int aCol, int aRowCount, bool aChecked)
{
    if (aRow < 1 || aRow >= aRowCount || (aCol != 1 && aCol != 2))
        return false;
    std::vector<int>& flags = aCol == 1 ? aChoices.partInBalance : aChoices.partInMediumGraph;
    flagAt(flags, static_cast<std::size_t>(aRow - 1));
    flags[static_cast<std::size_t>(aRow - 1)] = aChecked ? 1 : 0;
    return true;
}

void ShowThermalWork(CLabelManager& aPage, const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices)
{
    const std::vector<SBalanceSequence> sequences = BalanceSequences(aRecord);
    C2DLabel*       graph = nullptr;
    C2DGraphSubSet& axis = newTimeGraph(aPage, graph, CStringEx(3561));
    C2DGraphSet&    set = *graph->GetGraphSet();
    const double    f = aChoices.factor;
    const double    toKilo = aChoices.length / 1000.0;
    for (std::size_t o = 0; o < sequences.size(); ++o)
    {
        const SBalanceSequence& s = sequences[o];
        const bool              counted = flagAt(aChoices.sequences, o);
        if (o + 1 < sequences.size())
            set.AddXCheckPoint(s.end);
        CString supplyName;
        supplyName.Format(CStringEx(3562).GetString(), static_cast<int>(o + 1));
        CString removeName;
        removeName.Format(CStringEx(3563).GetString(), static_cast<int>(o + 1));
        _2D_GRAPH_DATA supplied = ResultLineData(supplyName, supplyName, new CObArray, RGB(255, 0, 0), 50);
        _2D_GRAPH_DATA removed = ResultLineData(removeName, removeName, new CObArray, RGB(0, 0, 255), 50);
        bool anySupplied = false;
        bool anyRemoved = false;
        // Each step's power over its own interval: a change of medium shows where it happens.
        for (int k = s.firstStep + 1; k <= s.endStep; ++k)
        {
            const SStepPower p = stepPower(aRecord, k, aChoices);
            anySupplied = anySupplied || p.in > 0;
            anyRemoved = anyRemoved || p.out < 0;
            for (const double x : {stepTime(aRecord, k - 1), stepTime(aRecord, k)})
            {
                supplied.points->Add(new C2DPoint(x, std::fabs(f * p.in * toKilo)));
                removed.points->Add(new C2DPoint(x, std::fabs(f * p.out * toKilo)));
            }
        }
        addOrDrop(axis, supplied, anySupplied && counted && aChoices.supplied);
        addOrDrop(axis, removed, anyRemoved && counted && aChoices.removed);
    }
    if (!sequences.empty())
    {
        if (aChoices.sequences.front())
            set.SetXMin(0.0);
        if (aChoices.sequences.back())
            set.SetXMax(sequences.back().end);
    }
    finishGraph(aPage, graph);
}

void ShowMediumTemperature(CLabelManager& aPage, const C2DFEMProject25& aRecord, const SBalanceChoices& aChoices)
{
    const CShape3153& shape = shapeWithSides(aRecord);
    const std::size_t n = BalanceSequences(aRecord).size();
    CString           title;
    title.Format(CStringEx(3596).GetString(), GetTemperatureUnitLabel().GetString());
    C2DLabel*       graph = nullptr;
    C2DGraphSubSet& axis = newTimeGraph(aPage, graph, title);
    C2DGraphSet&    set = *graph->GetGraphSet();
    const C2DFemRecordAdapter adapter(aRecord);
    const std::vector<std::vector<SSideMedium>> media = BalanceSideMedia(aRecord);
    // A tank or flow around several parts is drawn once, by the first part drawn.
    const auto drawnBefore = [&](int aPart, std::size_t aSequence) {
        if (aSequence >= media.size())
            return false;
        const std::vector<SSideMedium>& parts = media[aSequence];
        for (int q = 0; q < aPart; ++q)
            if (flagAt(aChoices.partInMediumGraph, static_cast<std::size_t>(q)) &&
                parts[static_cast<std::size_t>(q)].medium == parts[static_cast<std::size_t>(aPart)].medium)
                return true;
        return false;
    };
    for (int part = 0; part < shape.GetSideCount(); ++part)
    {
        if (!flagAt(aChoices.partInMediumGraph, static_cast<std::size_t>(part)))
            continue;
        const CSide22&        side = *shape.GetSide(part);
        double                time = 0.0;
        std::size_t           o = 0;
        for (int i = 0; i < side.GetSectionCount(); ++i)
        {
            const CCoolingSection22& section = *side.GetSectionAt(i);
            if (!section.active)
                continue;
            const double start = time;
            const double end = time += section.duration;
            const int    ks = FileLib::FindNearestTimeIndex(adapter, start);
            const int    ke = FileLib::FindNearestTimeIndex(adapter, end);
            if (o + 1 < n)
                set.AddXCheckPoint(end);
            _2D_GRAPH_DATA data = ResultLineData(side.name, side.name, new CObArray,
                                                kPartColours[static_cast<std::size_t>(part) % std::size(kPartColours)], 50);
            const CCoolingMedium22& medium = section.medium;
            const auto              add = [&](double aTime, double aValue) {
                data.points->Add(new C2DPoint(aTime, ConvertTemperature(aValue, true)));
            };
            if (medium.ShownAsRamp())
            {
                // A linear course from the start to the end temperature across the sequence's steps;
                // with one step only (T1 = T0) its one point is the start temperature.
                const double t0 = stepTime(aRecord, ks);
                const double t1 = stepTime(aRecord, ke);
                const int    m = ke - ks;
                for (int j = 0; m >= 0 && j <= m; ++j)
                {
                    const double x = m == 0 ? t0 : t0 + section.duration * j / m;
                    const double share = t1 > t0 ? (x - t0) / (t1 - t0) : 0.0;
                    add(x, medium.startTemperature + (medium.endTemperature - medium.startTemperature) * share);
                }
            }
            else
            {
                // Each stored step's medium temperature at its own time, the step that ends
                // there. The sequence starts from the start state in the first sequence, and a
                // tank from its start temperature; what another medium had at a later
                // sequence's start is not stored.
                if (o == 0)
                    add(stepTime(aRecord, ks), storedMediumTemperature(aRecord, ks, part));
                else if (medium.TakesUpHeat() && !medium.heatEnergy.useMassFlow && o < media.size())
                    add(stepTime(aRecord, ks), media[o][static_cast<std::size_t>(part)].start);
                for (int k = ks + 1; k <= ke; ++k)
                    add(stepTime(aRecord, k), storedMediumTemperature(aRecord, k, part));
            }
            addOrDrop(axis, data, flagAt(aChoices.sequences, o) && !drawnBefore(part, o));
            ++o;
        }
    }
    finishGraph(aPage, graph);
}
