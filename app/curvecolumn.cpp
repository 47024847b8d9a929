#include "app/curvecolumn.h"

#include "ui/commandids.h"
#include "ui/draw/wxtext.h"
#include "platform/stringtable.h"
#include "ui/table/buttoncells.h"
#include "ui/table/tablevariants.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace
{
CTableEx* makeTable(wxWindow* aParent, int aId, ITableListener* aListener, const wxSize& aSize)
{
    auto* table = new CTableEx(1, 2, 1, 0);
    table->Create(aParent, aId, wxDefaultPosition, aSize, wxWANTS_CHARS | wxBORDER_SUNKEN);
    table->SetTableListener(aListener);
    table->EnableCellSelection(false);
    table->EnableDragGridSize(false);
    table->SetGridLineColour(wxColour(128, 128, 128));
    return table;
}
} // namespace

SCurveColumn CreateCurveColumn(wxWindow* aPage, ITableListener* aListener, const SCurveColumnLayout& aLayout)
{
    SCurveColumn column;
    auto*        left = new wxBoxSizer(wxVERTICAL);
    auto*        listBox = new wxStaticBoxSizer(wxVERTICAL, aPage, aLayout.listTitle);
    column.list = makeTable(listBox->GetStaticBox(), aLayout.listId, aListener, wxSize(260, 140));
    listBox->Add(column.list, 1, wxEXPAND | wxALL, 4);
    left->Add(listBox, 1, wxEXPAND | wxBOTTOM, 6);

    auto*     activeBox = new wxStaticBoxSizer(wxVERTICAL, aPage, aLayout.activeTitle);
    wxWindow* active = activeBox->GetStaticBox();
    column.note = new wxTextCtrl(active, aLayout.noteId, wxEmptyString, wxDefaultPosition, wxSize(-1, 48),
                                 wxTE_MULTILINE);
    activeBox->Add(column.note, 0, wxEXPAND | wxALL, 4);
    column.points = makeTable(active, aLayout.pointsId, aListener, wxSize(260, 200));
    activeBox->Add(column.points, 1, wxEXPAND | wxALL, 4);
    activeBox->Add(new wxButton(active, aLayout.insertId, aLayout.insertLabel), 0, wxEXPAND | wxALL, 4);
    left->Add(activeBox, 2, wxEXPAND);
    column.sizer = left;
    return column;
}

void AppendMenuCommands(wxMenu& aMenu, std::initializer_list<std::pair<int, std::uint32_t>> aItems)
{
    for (const auto& [command, text] : aItems)
        aMenu.Append(CommandId(command), ToWx(CStringEx(text)));
}

void EnableMenuCommands(wxMenu& aMenu, const std::function<bool(int aCommand)>& aOffered)
{
    for (const wxMenuItem* item : aMenu.GetMenuItems())
        aMenu.Enable(item->GetId(), aOffered(CommandOfHighId(item->GetId())));
}

void ShowListRadio(CTableEx& aList, int aCount, int aActive)
{
    for (int i = 0; i < aCount; ++i)
        if (auto* radio = dynamic_cast<CGridRadioCell*>(aList.GetCell(i + 1, 0)))
            radio->m_checked = i == aActive;
    aList.Redraw();
}
