#include "contour/plot/objectpagerules.h"

#include <array>

namespace ContourSpace
{

namespace
{
using F = EObjectFlag;
using G = EObjectGuard;

// Label numbers of the rows.
constexpr int kElements = 10313, kNodes = 10314, kOutline = 10315, kFill = 10316, kMaterials = 10317,
              kContour = 10318, kVectors = 10319, kGridH = 10320, kGridV = 10321, kGeometry = 10343,
              kPoints = 10345, kLines = 10346, kArcs = 10347, kCircles = 10348, kMacroEdges = 10353,
              kMacroNodes = 10354, kSplines = 10357;

/// A row before its swatch is known: swatches number the colour rows in grid order.
struct SRowSpec
{
    int   labelId;
    F     flag;
    bool  colour;
    G     guard;
};

std::vector<SObjectRow> Numbered(const std::vector<SRowSpec>& aSpecs)
{
    std::vector<SObjectRow> rows;
    int k = 0;
    for (const SRowSpec& s : aSpecs)
        rows.push_back({s.labelId, s.flag, s.colour ? k++ : -1, s.guard});
    return rows;
}

/// Mesh-family rows with the check-only row of a value body (or none) before fill.
std::vector<SObjectRow> MeshRows(const SRowSpec* aValueRow)
{
    std::vector<SRowSpec> specs = {{kElements, F::Elements, true, G::None},
                                   {kNodes, F::Nodes, true, G::None},
                                   {kOutline, F::Outline, true, G::None}};
    if (aValueRow)
        specs.push_back(*aValueRow);
    specs.push_back({kFill, F::Fill, true, G::None});
    specs.push_back({kGridH, F::GridH, true, G::Raster});
    specs.push_back({kGridV, F::GridV, true, G::Raster});
    return Numbered(specs);
}

/// Macro rows with the check-only row of a macro value body (or none) after the outline.
std::vector<SObjectRow> MacroRows(const SRowSpec* aValueRow)
{
    std::vector<SRowSpec> specs = {{kGeometry, F::Geometry, true, G::None},
                                   {kMacroEdges, F::MacroEdges, true, G::MacroData},
                                   {kMacroNodes, F::MacroNodes, true, G::MacroData},
                                   {kElements, F::Elements, true, G::Mesh},
                                   {kNodes, F::Nodes, true, G::Mesh},
                                   {kOutline, F::Outline, true, G::Mesh}};
    if (aValueRow)
        specs.push_back(*aValueRow);
    specs.push_back({kGridH, F::GridH, true, G::Raster});
    specs.push_back({kGridV, F::GridV, true, G::Raster});
    return Numbered(specs);
}

std::array<std::vector<SObjectRow>, 9> BuildTables()
{
    const SRowSpec contour{kContour, F::ContourLines, false, G::None};
    const SRowSpec vectors{kVectors, F::Vectors, false, G::None};
    const SRowSpec materials{kMaterials, F::Materials, false, G::None};
    const SRowSpec macroContour{kContour, F::ContourLines, false, G::Mesh};
    const SRowSpec macroMaterials{kMaterials, F::Materials, false, G::Mesh};
    return {MeshRows(nullptr),
            MeshRows(&contour),
            MeshRows(&vectors),
            Numbered({{kElements, F::Elements, true, G::None},
                      {kNodes, F::Nodes, true, G::None},
                      {kOutline, F::Outline, true, G::None},
                      {kGridH, F::GridH, true, G::Raster},
                      {kGridV, F::GridV, true, G::Raster},
                      {kFill, F::Fill, true, G::None},
                      {kSplines, F::Splines, true, G::Splines}}),
            MeshRows(&materials),
            Numbered({{kPoints, F::Points, true, G::Points},
                      {kLines, F::Lines, true, G::Lines},
                      {kArcs, F::Arcs, true, G::Arcs},
                      {kCircles, F::Circles, true, G::Circles}}),
            MacroRows(nullptr),
            MacroRows(&macroContour),
            MacroRows(&macroMaterials)};
}

constexpr F kGeometryFlags[] = {F::Points, F::Lines, F::Arcs, F::Circles};

/// The record's field behind one flag (not Geometry).
int& FlagField(CBodyProperties& p, F aFlag)
{
    switch (aFlag)
    {
    case F::Elements: return p.showElements;
    case F::Nodes: return p.showNodes;
    case F::Outline: return p.showOutline;
    case F::Fill: return p.showFill;
    case F::ContourLines: return p.showContourLines;
    case F::Vectors: return p.showVectors;
    case F::GridH: return p.showGridH;
    case F::GridV: return p.showGridV;
    case F::Materials: return p.showMaterials;
    case F::Points: return p.showPoints;
    case F::Lines: return p.showLines;
    case F::Arcs: return p.showArcs;
    case F::Circles: return p.showCircles;
    case F::MacroEdges: return p.showMacroEdges;
    case F::MacroNodes: return p.showMacroNodes;
    case F::Splines:
    case F::Geometry: break;
    }
    return p.showSplines;
}

/// The colour behind one flag; null for the check-only flags and Geometry. The macro edges
/// are drawn in the macro elements' reference colour, the macro nodes in the macro point colour.
COLORREF* ColourField(CBodyProperties& p, F aFlag)
{
    switch (aFlag)
    {
    case F::Elements: return &p.elementColour;
    case F::Nodes: return &p.nodeColour;
    case F::Outline: return &p.outlineColour;
    case F::Fill: return &p.fillColour;
    case F::GridH: return &p.gridHColour;
    case F::GridV: return &p.gridVColour;
    case F::Points: return &p.pointColour;
    case F::Lines: return &p.lineColour;
    case F::Arcs: return &p.arcColour;
    case F::Circles: return &p.circleColour;
    case F::MacroEdges: return &p.macroElementColour;
    case F::MacroNodes: return &p.macroEdgeColour;
    case F::Splines: return &p.splineColour;
    default: return nullptr;
    }
}

bool Allows(const CBodyProperties& p, G aGuard)
{
    switch (aGuard)
    {
    case G::None: return true;
    case G::Raster: return p.gridLinesPresent != 0;
    case G::Splines: return p.hasSplines != 0;
    case G::Points: return p.hasPoints != 0;
    case G::Lines: return p.hasLines != 0;
    case G::Arcs: return p.hasArcs != 0;
    case G::Circles: return p.hasCircles != 0;
    case G::MacroData: return p.hasMacroEdges != 0;
    case G::Mesh: return p.hasNodes != 0;
    }
    return false;
}

/// The guard a broadcast respects on every record, whatever the record's type.
G BroadcastGuard(F aFlag)
{
    switch (aFlag)
    {
    case F::GridH:
    case F::GridV: return G::Raster;
    case F::Points: return G::Points;
    case F::Lines: return G::Lines;
    case F::Arcs: return G::Arcs;
    case F::Circles: return G::Circles;
    case F::Splines: return G::Splines;
    default: return G::None;
    }
}

/// Sets a row's flag(s) on one record; Geometry sets all four.
void SetFlag(CBodyProperties& p, F aFlag, bool aOn)
{
    if (aFlag == F::Geometry)
    {
        for (F f : kGeometryFlags)
            FlagField(p, f) = aOn ? 1 : 0;
        return;
    }
    FlagField(p, aFlag) = aOn ? 1 : 0;
}

/// The check-only row that scalar, vector and material bodies keep exclusive with fill;
/// Fill itself for other types (no exclusion).
F ValueFlag(int aType)
{
    switch (aType)
    {
    case 1: return F::ContourLines;
    case 2: return F::Vectors;
    case 4: return F::Materials;
    default: return F::Fill;
    }
}

bool HasFillExclusion(int aType) { return ValueFlag(aType) != F::Fill; }

} // namespace

const std::vector<SObjectRow>& ObjectRows(int aType)
{
    static const auto tables = BuildTables();
    static const std::vector<SObjectRow> none;
    return aType >= 0 && aType < static_cast<int>(tables.size()) ? tables[aType] : none;
}

int ObjectRowCount(int aType) { return 1 + static_cast<int>(ObjectRows(aType).size()); }

CBodyProperties* CObjectPageRules::Record(int aPage) const
{
    return aPage >= 0 && aPage < static_cast<int>(m_records.size()) ? m_records[aPage] : nullptr;
}

const SObjectRow* CObjectPageRules::Row(int aPage, int aRow) const
{
    const CBodyProperties* p = Record(aPage);
    if (!p)
        return nullptr;
    const auto& rows = ObjectRows(p->typeCode);
    return aRow >= 1 && aRow <= static_cast<int>(rows.size()) ? &rows[aRow - 1] : nullptr;
}

bool CObjectPageRules::IsChecked(int aPage, int aRow) const
{
    const SObjectRow* row = Row(aPage, aRow);
    if (!row)
        return false;
    CBodyProperties& p = *Record(aPage);
    if (row->flag != F::Geometry)
        return FlagField(p, row->flag) != 0;
    for (F f : kGeometryFlags)
        if (FlagField(p, f))
            return true;
    return false;
}

bool CObjectPageRules::IsGreyed(int aPage, int aRow) const
{
    const SObjectRow* row = Row(aPage, aRow);
    return !row || !Record(aPage)->visible || !Allows(*Record(aPage), row->guard);
}

COLORREF CObjectPageRules::RowColour(int aPage, int aRow) const
{
    const SObjectRow* row = Row(aPage, aRow);
    if (!row || row->swatch < 0)
        return 0;
    CBodyProperties& p = *Record(aPage);
    if (row->flag != F::Geometry)
        return *ColourField(p, row->flag);
    COLORREF any = 0;
    for (F f : kGeometryFlags)
        any |= *ColourField(p, f);
    return any;
}

std::vector<COLORREF> CObjectPageRules::Swatches(int aPage) const
{
    std::vector<COLORREF> colours;
    if (!Record(aPage))
        return colours;
    const int count = ObjectRowCount(Record(aPage)->typeCode);
    for (int r = 1; r < count; ++r)
        if (Row(aPage, r)->swatch >= 0)
            colours.push_back(RowColour(aPage, r));
    return colours;
}

bool CObjectPageRules::ClickTypeLabel(int aPage)
{
    if (!Record(aPage) || !CanToggleObjects())
        return false;
    const bool on = !Record(aPage)->visible;
    for (CBodyProperties* p : m_records)
        p->visible = on ? 1 : 0;
    return true;
}

bool CObjectPageRules::ClickRowLabel(int aPage, int aRow)
{
    const SObjectRow* row = Row(aPage, aRow);
    if (!row || !Record(aPage)->visible)
        return false;
    const bool on = !IsChecked(aPage, aRow);
    if (row->flag == F::Geometry)
        for (F f : kGeometryFlags)
            Broadcast(f, on);
    else
        Broadcast(row->flag, on);
    const int type = Record(aPage)->typeCode;
    if (on && HasFillExclusion(type))
    {
        if (row->flag == ValueFlag(type))
            Broadcast(F::Fill, false);
        else if (row->flag == F::Fill)
            Broadcast(ValueFlag(type), false);
    }
    return true;
}

bool CObjectPageRules::ToggleAll(int aPage)
{
    CBodyProperties* p = Record(aPage);
    if (!p || !p->visible)
        return false;
    const int count = ObjectRowCount(p->typeCode);
    bool any = false;
    for (int r = 1; r < count; ++r)
        any = any || IsChecked(aPage, r);
    for (int r = 1; r < count; ++r)
    {
        const SObjectRow* row = Row(aPage, r);
        if (Allows(*p, row->guard))
            SetFlag(*p, row->flag, !any);
    }
    if (HasFillExclusion(p->typeCode))
        p->showFill = 0;
    return true;
}

bool CObjectPageRules::SetChecked(int aPage, int aRow, bool aOn)
{
    const SObjectRow* row = Row(aPage, aRow);
    if (!row || IsGreyed(aPage, aRow))
        return false;
    CBodyProperties& p = *Record(aPage);
    SetFlag(p, row->flag, aOn);
    if (!aOn || !HasFillExclusion(p.typeCode))
        return false;
    if (row->flag == ValueFlag(p.typeCode) && p.showFill)
    {
        p.showFill = 0;
        return true;
    }
    if (row->flag == F::Fill && FlagField(p, ValueFlag(p.typeCode)))
    {
        FlagField(p, ValueFlag(p.typeCode)) = 0;
        return true;
    }
    return false;
}

void CObjectPageRules::SetRowColour(int aPage, int aRow, COLORREF aColour)
{
    const SObjectRow* row = Row(aPage, aRow);
    if (!row || row->swatch < 0)
        return;
    CBodyProperties& p = *Record(aPage);
    if (row->flag != F::Geometry)
    {
        *ColourField(p, row->flag) = aColour;
        return;
    }
    for (F f : kGeometryFlags)
        *ColourField(p, f) = aColour;
}

void CObjectPageRules::SetShowObject(int aPage, bool aOn)
{
    if (CBodyProperties* p = Record(aPage))
        p->visible = aOn ? 1 : 0;
}

void CObjectPageRules::Broadcast(EObjectFlag aFlag, bool aOn)
{
    for (CBodyProperties* p : m_records)
        if (Allows(*p, BroadcastGuard(aFlag)))
            SetFlag(*p, aFlag, aOn);
}

int FirstBodyType(const std::vector<CBodyProperties*>& aRecords)
{
    for (const CBodyProperties* p : aRecords)
        if (p && p->typeCode != -1)
            return p->typeCode;
    return -1;
}

bool HasSymmetryPage(const std::vector<CBodyProperties*>& aRecords)
{
    const int type = FirstBodyType(aRecords);
    return type >= 1 && type <= 4;
}

} // namespace ContourSpace
