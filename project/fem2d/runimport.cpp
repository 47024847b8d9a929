#include "project/fem2d/runimport.h"

void CopyRunDescription(const FileLib::SRunData& aRun, C2DFEMProject25& aRecord)
{
    aRecord.elementCount = aRun.elementCount;
    aRecord.nodeCount = aRun.nodeCount;
    aRecord.stepCount = aRun.stepCount;
    aRecord.duration = aRun.endTime;
    aRecord.name = aRun.shortName;
    if (aRun.runKind != 0)
        aRecord.source = aRun.runKind;
}

void EmptyRecordLists(C2DFEMProject25& aRecord)
{
    aRecord.RemoveAll();
    aRecord.timeSteps.RemoveAll();
}

void MoveRunContents(FileLib::SRunData& aRun, C2DFEMProject25& aRecord)
{
    for (FileLib::SRunElement& e : aRun.elements)
    {
        auto element = std::make_unique<C2DElement>();
        element->id = e.number;
        for (int node : e.nodes)
            element->nodes.Add(node);
        aRecord.elements.Add(std::move(element));
    }
    for (FileLib::SRunNode& n : aRun.nodes)
    {
        auto node = std::make_unique<C2DNode23>();
        node->id = n.number;
        node->x = n.x;
        node->y = n.y;
        node->temperatures = std::move(n.temperatures);
        node->times = std::move(n.times);
        aRecord.nodes.Add(std::move(node));
    }
    aRecord.ShareNodeTimes();
    for (const FileLib::SRunStep& s : aRun.steps)
    {
        auto step = std::make_unique<C2DTimeStep>();
        step->time = s.time;
        for (const FileLib::SRunEdge& e : s.edges)
        {
            auto edge = std::make_unique<C2DEdge>();
            edge->heatFlow1 = e.e;
            edge->heatFlow2 = e.f;
            // The four ints in their stored order.
            edge->element = e.a;
            edge->localEdge = e.b;
            edge->edgeNodeCount = e.c;
            edge->macroEdge = e.d;
            step->surfaceEdges.Add(std::move(edge));
        }
        for (const FileLib::SRunMacroEdge& m : s.macroEdges)
        {
            auto condition = std::make_unique<C2DMacroEdgeCondition>();
            condition->macroEdge = m.medium;
            condition->mediumTemperature = m.value;
            step->conditions.Add(std::move(condition));
        }
        aRecord.timeSteps.Add(std::move(step));
    }
    for (const FileLib::SRunPoint& p : aRun.points)
    {
        auto point = std::make_unique<MonitoringPoint>();
        point->name = p.name;
        for (std::size_t k = 0; k < p.times.size(); ++k)
        {
            point->times.Add(p.times[k]);
            point->temperatures.Add(p.temperatures[k]);
        }
        aRecord.monitoringPoints.Add(std::move(point));
    }
    aRecord.maxTemperature = aRun.maxTemperature;
    aRecord.minTemperature = aRun.minTemperature;
    if (aRun.runKind == FileLib::SRunData::kForming)
        aRecord.bodyKind = aRun.geometryKind;
    aRun.ClearContents();
}

void PrepareImportedRecord(C2DFEMProject25& aRecord, const CMetalurg& aMetalurg, std::int64_t aNowSeconds)
{
    aRecord.hasQuenchResults = 0;
    aRecord.hasTemperResults = 0;
    aRecord.resultsValid = 0;
    aRecord.metalurg.Copy(aMetalurg);
    aRecord.timeStamp = aNowSeconds;
    aRecord.notice = CString();
}
