#include "ui/table/buttoncells.h"

void CGridCheckCell::Reset()
{
    CTableCellEx::Reset();
    m_checked = false;
}

void CGridTreeCellBaseEx::Reset()
{
    CTableCellEx::Reset();
    m_level = 0;
    m_hasChildren = false;
    m_expanded = true;
    m_lineColour = RGB(0, 0, 255);
}
