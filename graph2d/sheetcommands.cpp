#include "graph2d/sheetcommands.h"

#include "graph2d/graphlabel.h"

bool C2DLabelRoot::OpenPropertySheet(C2DGraphSubSet*, int, int)
{
    return false;
}

bool Run2DLabelSheetCommand(C2DLabel&, int)
{
    return false;
}
