// Drawing of axes: joins the drawing layer in the next step.
#include "graph2d/axis.h"

#include <cfloat>

const LOGFONT* CAxis::GetFont(CDC*) { return nullptr; }
void CAxis::SelectFont(CDC*) {}
void CAxis::ReleaseFont(CDC*) {}
int  CAxis::GetLabelWidth(CDC*) { return 0; }
int  CAxis::GetLabelHeight(CDC*) { return 0; }
int  CAxis::GetTextWidth(CDC*, const CString&) { return 0; }
int  CAxis::GetTextHeight(CDC*, const CString&) { return 0; }
void CAxis::DrawText(CDC*, const CString&, int, int, int) {}
bool CAxis::DrawVertical(CDC*, int, int, int, int, int, int) { return false; }
bool CAxis::DrawHorizontal(CDC*, int, int, int, int, int, int, bool) { return false; }
C2DCheckPoint* CAxis::FindNearestCheckPoint(bool, CDC*, int, int, CPoint*, double*) { return nullptr; }
double CAxis::GetNearestCheckPoint(bool, CDC*, int, int, CPoint*, double*, CString*) { return DBL_MAX; }
const LOGFONT* C2DAxis::GetFont(CDC*) { return nullptr; }
