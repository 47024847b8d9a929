#include "app/steelpage.h"

#include "app/core/appsettings.h"
#include "app/dlgcctedit.h"
#include "app/dlgmic.h"
#include "platform/archive.h"
#include "project/document.h"
#include "app/dlgtempcurve.h"
#include "app/dlgthermosheet.h"
#include "ui/draw/wxtext.h"
#include "graph2d/graphset.h"
#include "graph2d/wx/labelwnd.h"
#include "ui/draw/wxdraw.h"
#include "ui/draw/wxgdi.h"
#include "ui/table/tablectrlex.h"
#include "ui/table/tablevariants.h"
#include "ui/table/width.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace
{
constexpr COLORREF kGreyText = RGB(192, 192, 192);
constexpr COLORREF kMarked = RGB(255, 255, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGridLines = RGB(128, 128, 128);
constexpr int      kValuePrecision = 8;

/// One table row: name and limits read-only in grey, the value a checked real.
void setRow(CTableCtrlEx& aTable, int aRow, const SSteelInputRow& aInput, const CString& aLimits, double aValue,
            unsigned aTextFormat, std::optional<COLORREF> aBackground)
{
    STableItem item;
    item.row = aRow;
    item.state = TIS_READONLY;
    item.fgColour = kGreyText;
    item.format = aTextFormat;
    item.mask = TIF_TEXT | TIF_STATE | TIF_FGCOLOUR | TIF_FORMAT;
    if (aBackground)
    {
        item.mask |= TIF_BKCOLOUR;
        item.bkColour = *aBackground;
    }
    item.col = 0;
    item.text = aInput.name;
    aTable.SetItem(&item);
    item.col = 1;
    item.text = aLimits;
    aTable.SetItem(&item);

    item = STableItem();
    item.row = aRow;
    item.col = 2;
    item.mask = TIF_VALUE | TIF_FORMAT;
    item.format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    item.value = STableCellValue::Real(aValue, kValuePrecision, true, aInput.minimum, aInput.maximum);
    if (aBackground)
    {
        item.mask |= TIF_BKCOLOUR;
        item.bkColour = *aBackground;
    }
    aTable.SetItem(&item);
    aTable.SetRowHeight(aRow, std::max(18, aTable.GetCharHeight() + 8));
}

/// Column widths in proportion to their contents, filling the table's width; the name column
/// is never narrower than its longest name ("Teplota austenitizace"), the limits give way.
void fitColumns(CTableCtrlEx& aTable)
{
    const int width = aTable.GetClientSize().GetWidth();
    if (width <= 0)
        return;
    int names = width * 42 / 110;
    for (int r = 0; r < aTable.GetRowCount(); ++r)
        names = std::max(names, aTable.GetTextExtent(ToWx(aTable.GetItemText(r, 0))).GetWidth() + 12);
    const int values = width * 28 / 110;
    names = std::min(names, width - values - width / 5);
    aTable.SetColumnWidth(0, names);
    aTable.SetColumnWidth(1, width - names - values);
    aTable.SetColumnWidth(2, values);
}

CTableCtrlEx* makeTable(CTableCtrlEx* aTable, wxWindow* aParent, int aId, ITableListener* aListener)
{
    aTable->Create(aParent, aId, wxDefaultPosition, wxSize(340, 120), wxWANTS_CHARS | wxBORDER_SUNKEN);
    aTable->SetTableListener(aListener);
    aTable->EnableCellSelection(false);
    aTable->EnableDragGridSize(false);
    aTable->SetGridLineColour(wxColour(128, 128, 128));
    aTable->Bind(wxEVT_SIZE, [aTable](wxSizeEvent& aEvent) {
        aEvent.Skip();
        fitColumns(*aTable);
    });
    return aTable;
}
} // namespace

wxBitmapBundle PictureBundle(const char* aName)
{
    std::vector<wxString> folders;
    if (const CAppSettings* settings = CurrentSettings(); settings && !settings->GetDataFolder().IsEmpty())
        folders.push_back(ToWx(settings->GetDataFolder()) + wxS("pictures/"));
#ifdef KALORIX_SOURCE_DATA
    folders.push_back(wxString::FromUTF8(KALORIX_SOURCE_DATA "/pictures/"));
#endif
    for (const wxString& folder : folders)
    {
        const wxString path = folder + wxString::FromUTF8(aName) + wxS(".svg");
        if (wxFileName::FileExists(path))
            return LoadSvgPicture(PathFromWx(path), wxSize(16, 16));
    }
    return wxBitmapBundle();
}

CSteelPropertiesPage::CSteelPropertiesPage(CDurenoxDoc& aDoc)
    : CTabPage(112, 3044), m_doc(aDoc), m_logic(aDoc)
{
}

CSteelPropertiesPage::~CSteelPropertiesPage()
{
    // The graph window outlives the logic's diagram by a moment: its label leaves it now.
    m_graph.Release();
}

void CSteelPropertiesPage::SetHooks(SSteelPageHooks aHooks)
{
    m_logic.SetHooks(std::move(aHooks));
}

bool CSteelPropertiesPage::Create(wxWindow* aParent)
{
    if (!CTabPage::Create(aParent))
        return false;

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* groupBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Skupina ocelí "));
    m_steelList = new wxChoice(groupBox->GetStaticBox(), kSteelList);
    groupBox->Add(m_steelList, 0, wxEXPAND | wxALL, 4);
    left->Add(groupBox, 0, wxEXPAND | wxBOTTOM, 6);

    auto* chemistryBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS(" Chemické složení [%] "));
    m_composition = makeTable(new CTableCtrlEx(1, 3, 0, 0), chemistryBox->GetStaticBox(), kCompositionTable, this);
    chemistryBox->Add(m_composition, 1, wxEXPAND | wxALL, 4);
    left->Add(chemistryBox, 1, wxEXPAND | wxBOTTOM, 6);

    auto* austeniteBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Vlastnosti počáteční austenitické struktury "));
    m_austenit = static_cast<CInitAustenitTable*>(
        makeTable(new CInitAustenitTable(1, 3, 0, 0), austeniteBox->GetStaticBox(), kAustenitTable, this));
    m_austenit->SetMinSize(wxSize(-1, 3 * (GetCharHeight() + 8) + 6));
    m_austenit->SetRowMenu({{kCalculateMicrostructure, CString(L"Calculate microstructure")}});
    austeniteBox->Add(m_austenit, 0, wxEXPAND | wxALL, 4);
    left->Add(austeniteBox, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(new wxButton(this, kImport, wxS("Vložit chemické složení oceli")), 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(m_graph.Create(this, kGraph, wxSize(560, 380), m_logic.Graph()), 1, wxEXPAND | wxBOTTOM, 6);

    auto* editBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS(" Úpravy a korekce "));
    wxWindow* box = editBox->GetStaticBox();
    auto      addLine = [&](wxCheckBox*& aCheck, int aCheckId, const wxString& aCheckText, wxButton* aButton) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        aCheck = new wxCheckBox(box, aCheckId, aCheckText);
        line->Add(aCheck, 1, wxALIGN_CENTER_VERTICAL);
        line->Add(aButton, 0, wxLEFT, 8);
        editBox->Add(line, 0, wxEXPAND | wxALL, 3);
    };
    m_editDiagram = new wxBitmapButton(box, kEditDiagram, PictureBundle("edit-diagram"));
    m_editDiagram->SetToolTip(wxS("Upravit diagram"));
    addLine(m_useEditedDiagram, kUseEditedDiagram, wxS("použít upravený ARA-diagram"), m_editDiagram);
    m_editProperties = new wxButton(box, kEditProperties, wxS("Upravit vlastnosti oceli"));
    addLine(m_useEditedProperties, kUseEditedProperties, wxS("použít upravené vlastnosti oceli"), m_editProperties);
    m_editCurves = new wxBitmapButton(box, kEditCurves, PictureBundle("edit-curves"));
    m_editCurves->SetToolTip(wxS("Upravit křivky"));
    addLine(m_useEditedCurves, kUseEditedCurves, wxS("použít upravené popouštěcí křivky"), m_editCurves);
    right->Add(editBox, 0, wxEXPAND);

    auto* all = new wxBoxSizer(wxHORIZONTAL);
    all->Add(left, 0, wxEXPAND | wxALL, 8);
    all->Add(right, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizer(all);

    // The choice as the event gives it: the cell the gate took first refreshes the list.
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& aEvent) {
        m_logic.OnSteelChanged(aEvent.GetSelection());
        Refresh();
    }, kSteelList);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.OnUseEditedDiagram();
        Refresh();
    }, kUseEditedDiagram);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.OnUseEditedProperties();
        Refresh();
    }, kUseEditedProperties);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_logic.OnUseEditedCurves();
        Refresh();
    }, kUseEditedCurves);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnEditDiagram();
        Refresh();
    }, kEditDiagram);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnEditProperties();
        Refresh();
    }, kEditProperties);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnEditCurves();
        Refresh();
    }, kEditCurves);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnImportSteel();
        Refresh();
    }, kImport);

    SSteelPageHooks hooks;
    hooks.runPropertySheet = [this](CThermoMechanicalConditions& aConditions, const CChem25& aSteel,
                                    CCorrections& aCorrections) {
        CThermoPropertiesSheetWnd sheet(this, aConditions, aSteel, aCorrections);
        return sheet.ShowModal() == wxID_OK;
    };
    hooks.runDiagramEditor = [this](const SMetContext& aEdited, const SMetContext& aWorking, int aUseEdited,
                                    int aSteelGroup) -> std::optional<std::pair<SMetContext, bool>> {
        CCctEditorDialog editor(this, aEdited, aWorking, aUseEdited, aSteelGroup);
        if (editor.ShowModal() != wxID_OK)
            return std::nullopt;
        SMetContext result{};
        editor.Logic().GetEditedContext(result);
        return std::pair<SMetContext, bool>(result, editor.Logic().IsModified());
    };
    hooks.runTemperingEditor = [this] {
        CTempCurveDialog editor(this, m_doc);
        return editor.ShowModal() == wxID_OK;
    };
    m_logic.SetHooks(hooks);

    m_logic.OnInitDialog();
    Refresh();
    return true;
}

bool CSteelPropertiesPage::OnActivatePage()
{
    const bool ok = m_logic.OnActivatePage();
    Refresh();
    return ok;
}

bool CSteelPropertiesPage::MayLeave()
{
    const bool ok = m_logic.MayLeave();
    Refresh();
    return ok;
}

void CSteelPropertiesPage::ShowStoredValues()
{
    m_logic.ShowStoredValues();
    Refresh();
}

bool CSteelPropertiesPage::UpdatePage()
{
    return StoreToDocument();
}

bool CSteelPropertiesPage::StoreToDocument()
{
    return m_logic.StoreToDocument();
}

bool CSteelPropertiesPage::OnTableEndEdit(int aTableId, int aRow, int aCol)
{
    if (aCol != 2)
        return true;
    CTableCtrlEx* table = aTableId == kCompositionTable ? m_composition : m_austenit;
    STableItem    item;
    item.row = aRow;
    item.col = aCol;
    item.mask = TIF_VALUE;
    if (!table->GetItem(&item))
        return true;
    if (aTableId == kCompositionTable)
        m_logic.OnCompositionEdited(aRow, item.value.realValue);
    else
        m_logic.OnAustenitEdited(aRow, item.value.realValue);
    m_shownTables = -1;
    Refresh();
    return true;
}

void CSteelPropertiesPage::OnTableCommand(int aTableId, int aCommandId, int /*aRow*/, int /*aCol*/)
{
    if (aTableId == kAustenitTable && aCommandId == kCalculateMicrostructure)
        OpenMicrostructureSheet();
}

int CSteelPropertiesPage::OpenMicrostructureSheet()
{
    CMic sheet(this);
    sheet.Logic().LoadFromRecord(m_doc.microstructure);
    const bool confirmed = sheet.ShowModal() == wxID_OK;
    if (EditChangedStored({&m_doc.microstructure}, [&] {
            if (confirmed)
                sheet.Logic().StoreToRecord(m_doc.microstructure);
            return confirmed;
        }))
        m_doc.SetModifiedFlag();
    if (!confirmed)
        return 0;
    if (sheet.Logic().takeOver)
    {
        m_logic.TakeOverMicrostructure(sheet.Logic().resultGrainSize, sheet.Logic().resultResidualStrain);
        m_shownTables = -1;
        Refresh();
    }
    return 0;
}

void CSteelPropertiesPage::fillComposition()
{
    const std::vector<int> shown = m_logic.ShownCompositionRows();
    m_composition->SetRowCount(static_cast<int>(shown.size()));
    m_composition->SetColumnCount(3);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        const SSteelInputRow& row = m_logic.CompositionRows()[static_cast<std::size_t>(shown[i])];
        setRow(*m_composition, static_cast<int>(i), row, CompositionLimitText(row),
               m_logic.GetCompositionCell(static_cast<int>(i)), DT_CENTER | DT_SINGLELINE,
               row.marked ? kMarked : kWhite);
    }
    fitColumns(*m_composition);
    m_composition->Redraw();
}

void CSteelPropertiesPage::fillAustenit()
{
    const std::vector<int> shown = m_logic.ShownAustenitRows();
    m_austenit->SetRowCount(static_cast<int>(shown.size()));
    m_austenit->SetColumnCount(3);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        const SSteelInputRow& row = m_logic.AustenitRows()[static_cast<std::size_t>(shown[i])];
        setRow(*m_austenit, static_cast<int>(i), row, AustenitLimitText(row), m_logic.GetAustenitCell(static_cast<int>(i)),
               DT_SINGLELINE, std::nullopt);
    }
    fitColumns(*m_austenit);
    m_austenit->Redraw();
}

void CSteelPropertiesPage::Refresh()
{
    if (!m_steelList)
        return;
    m_steelList->Clear();
    for (const auto& [name, group] : m_logic.SteelList())
        m_steelList->Append(ToWx(name));
    m_steelList->SetSelection(m_logic.GetListSelection());
    if (m_shownTables != m_logic.TableGeneration())
    {
        fillComposition();
        fillAustenit();
        m_shownTables = m_logic.TableGeneration();
    }
    m_useEditedDiagram->SetValue(m_logic.GetUseEditedDiagram());
    m_useEditedProperties->SetValue(m_logic.GetUseEditedProperties());
    m_useEditedCurves->SetValue(m_logic.GetUseEditedCurves());
    m_editDiagram->Enable(m_logic.IsEditDiagramEnabled());
    m_editProperties->Enable(m_logic.IsEditPropertiesEnabled());
    m_editCurves->Enable(m_logic.IsEditCurvesEnabled());
    Layout();
}
