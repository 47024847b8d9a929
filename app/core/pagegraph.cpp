#include "app/core/pagegraph.h"

#include "graph2d/graphset.h"

void StartGraphRebuild(C2DGraphSet& aGraph)
{
    aGraph.ZoomReset();
    aGraph.RemoveAllSubSets();
}

void AnnounceGraphRebuilt(C2DGraphSet& aGraph)
{
    aGraph.NotifyLabelsDataChanged(nullptr, kGraphRebuiltFlags, 0);
}
