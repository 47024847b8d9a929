// What every page does with the graph its window shows when it builds that graph anew: the
// zoom steps of the old graph go (they name ranges and subsets that no longer exist), and the
// labels that show the graph are told, so that their windows draw it again (a graph window
// keeps its picture until a label asks for a redraw).
#pragma once

class C2DGraphSet;

/// Data-change flags a rebuilt graph announces: titles, font, axes and grid. (0x20, curve
/// names only, would leave the graph label's picture as it is.)
constexpr unsigned kGraphRebuiltFlags = 0x1 | 0x2 | 0x4 | 0x8;

/// Before a rebuild: back to the unzoomed ranges, then every subset removed.
void StartGraphRebuild(C2DGraphSet& aGraph);
/// After a rebuild: every label that shows aGraph draws it again.
void AnnounceGraphRebuilt(C2DGraphSet& aGraph);
