#include "graph2d/graphlabel.h"

void C2DLabel::OnExportExcel()
{
}
