#include "graph2d/wx/graphdialogs.h"

#include "graph2d/graphset.h"
#include "graph2d/wx/treectrlex.h"

#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "ui/draw/wxtext.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/treelist.h>
#include <wx/utils.h>

namespace
{
constexpr int kExportId = 1780;
constexpr int kExportClipboardId = 1781;
constexpr int kImportId = 1782;
constexpr int kImportClipboardId = 1783;
constexpr int kTreeId = 1745;

std::string PathText(const std::filesystem::path& aPath)
{
    return aPath.string();
}

wxDataFormat GraphFormat()
{
    return wxDataFormat(kGraphClipboardFormat);
}

/// The data of an export tree item: a curve (not owned).
class CTreeItemPtrClient : public wxClientData
{
public:
    explicit CTreeItemPtrClient(void* aPointer) : m_pointer(aPointer) {}
    void* m_pointer;
};
} // namespace

wxImageList* CreateGraphTreeImages()
{
    auto*            images = new wxImageList(16, 16, true, 4);
    const wxArtID    ids[] = {wxART_FOLDER, wxART_NORMAL_FILE, wxART_NEW_DIR, wxART_NEW};
    for (const wxArtID& id : ids)
    {
        wxBitmap bitmap = wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(16, 16));
        if (!bitmap.IsOk())
            bitmap = wxBitmap(16, 16);
        images->Add(bitmap);
    }
    return images;
}

// --- Export ----------------------------------------------------------------------------------

C2DExportDlg::C2DExportDlg(wxWindow* aParent, C2DGraphSet& aSet)
    : wxDialog(aParent, 1660, L"Export", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_set(aSet)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, L"Grafy pro export:"), 0, wxBOTTOM, 4);
    m_tree = new wxTreeListCtrl(this, kTreeId, wxDefaultPosition, wxSize(260, 300), wxTL_CHECKBOX | wxTL_SINGLE);
    m_tree->AppendColumn(wxString(), 240);
    m_tree->SetImageList(CreateGraphTreeImages());
    left->Add(m_tree, 1, wxEXPAND);
    sizer->Add(left, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kExportId, L"&Export..."), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, kExportClipboardId, L"Export do &schránky"), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, L"Zrušit"), 0, wxEXPAND);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);

    // Subsets in list order, checked; their curves by name, checked when selected.
    for (int s = 0; s < m_set.GetSubSetCount(); ++s)
    {
        C2DGraphSubSet*         subset = m_set.GetSubSet(s);
        const wxTreeListItem    root = m_tree->AppendItem(m_tree->GetRootItem(), ToWx(subset->GetTitle()), 0, 0);
        m_tree->CheckItem(root);
        std::vector<CString>    names;
        std::vector<C2DGraph*>  curves;
        for (const auto& graph : subset->GetGraphs())
        {
            const std::size_t at = SortedInsertPosition(names, graph->GetName());
            names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), graph->GetName());
            curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(at), graph.get());
        }
        for (C2DGraph* curve : curves)
        {
            const wxTreeListItem item = m_tree->AppendItem(root, ToWx(curve->GetName()), 1, 1, new CTreeItemPtrClient(curve));
            m_tree->CheckItem(item, curve->IsSelected() ? wxCHK_CHECKED : wxCHK_UNCHECKED);
        }
        m_tree->Expand(root);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (ExportToFile())
            EndModal(wxID_OK);
    }, kExportId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (ExportToClipboard())
            EndModal(wxID_OK);
    }, kExportClipboardId);
}

std::vector<const C2DGraph*> C2DExportDlg::GetChosenCurves() const
{
    std::vector<const C2DGraph*> chosen;
    for (wxTreeListItem root = m_tree->GetFirstChild(m_tree->GetRootItem()); root.IsOk(); root = m_tree->GetNextSibling(root))
    {
        if (m_tree->GetCheckedState(root) == wxCHK_UNCHECKED)
            continue;
        for (wxTreeListItem item = m_tree->GetFirstChild(root); item.IsOk(); item = m_tree->GetNextSibling(item))
            if (m_tree->GetCheckedState(item) == wxCHK_CHECKED)
                if (auto* data = dynamic_cast<CTreeItemPtrClient*>(m_tree->GetItemData(item)))
                    chosen.push_back(static_cast<const C2DGraph*>(data->m_pointer));
    }
    return chosen;
}

bool C2DExportDlg::ExportToFile()
{
    SFileRequest request;
    request.filters = FiltersFromText(LoadCatalogueText(40139));
    int filter = 0;  // the type written: the one the name's extension chose, else the filter's
    request.chosenFilter = &filter;
    const std::optional<std::filesystem::path> picked = PickSaveFileFor(FileDialogKind::Reports, request, {});
    if (!picked)
        return false;
    const std::filesystem::path& path = *picked;
    const bool                   binary = filter == 2;
    wxBusyCursor                 wait;
    const auto                   chosen = GetChosenCurves();
    try
    {
        if (binary)
            WriteFileReplacing(path, WriteGraphArchive(chosen));
        else
        {
            const std::string text = WriteGraphText(chosen, filter == 1 ? 2 : 1);
            WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        }
    }
    catch (const CFileException&)
    {
        Prompts().Prompt(40141, PromptButtons::Ok, PromptIcon::Warning, {CString::FromUtf8(PathText(path))});
        return false;
    }
    return true;
}

bool C2DExportDlg::ExportToClipboard()
{
    const std::vector<std::uint8_t> bytes = WriteGraphArchive(GetChosenCurves());
    wxClipboardLocker               locker;
    if (!locker)
        return false;
    auto* data = new wxCustomDataObject(GraphFormat());
    data->SetData(bytes.size(), bytes.data());
    return wxTheClipboard->SetData(data);
}

// --- Import ----------------------------------------------------------------------------------

C2DImportDlg::C2DImportDlg(wxWindow* aParent, C2DGraphSet& aSet)
    : wxDialog(aParent, 1661, L"Import", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_set(aSet)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, L"Grafy:"), 0, wxBOTTOM, 4);
    m_tree = new CTreeCtrlEx(this, kTreeId);
    m_tree->SetMinSize(wxSize(260, 300));
    m_tree->AssignImageList(CreateGraphTreeImages());
    left->Add(m_tree, 1, wxEXPAND);
    sizer->Add(left, 1, wxEXPAND | wxALL, 8);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kImportId, L"&Import..."), 0, wxEXPAND | wxBOTTOM, 4);
    m_clipboardButton = new wxButton(this, kImportClipboardId, L"Import ze &schránky");
    buttons->Add(m_clipboardButton, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, L"Zrušit"), 0, wxEXPAND);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);

    const wxTreeItemId top = m_tree->GetRootItem();
    for (int s = 0; s < m_set.GetSubSetCount(); ++s)
    {
        C2DGraphSubSet*    subset = m_set.GetSubSet(s);
        const wxTreeItemId root = m_tree->AppendItem(top, ToWx(subset->GetTitle()), 0, 0, new CTreeItemPtr(subset));
        for (const auto& graph : subset->GetGraphs())
            m_tree->InsertSorted(root, ToWx(graph->GetName()), 1, graph.get());
        m_tree->Expand(root);
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportFromFile(); }, kImportId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ImportFromClipboard(); }, kImportClipboardId);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& aEvent) {
        if (aEvent.GetActive())
            updateCommands();
        aEvent.Skip();
    });
    updateCommands();
}

C2DImportDlg::~C2DImportDlg() = default;

void C2DImportDlg::updateCommands()
{
    m_clipboardButton->Enable(ClipboardHasGraphs());
}

bool C2DImportDlg::ClipboardHasGraphs()
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(GraphFormat());
}

void C2DImportDlg::ImportBytes(std::span<const std::uint8_t> aBytes, bool aBinary, const std::string& aName)
{
    std::vector<SImportedAxis> axes;
    bool                       damaged = false;
    {
        wxBusyCursor wait;
        try
        {
            if (aBinary)
                ReadGraphArchive(aBytes, aName, axes);
            else
                ReadGraphText(aBytes, aName, axes);
        }
        catch (const CArchiveException&)
        {
            damaged = true;
        }
    }
    // What was read, also before an error, goes into the tree.
    for (SImportedAxis& axis : axes)
    {
        if (axis.curves.empty())
            continue;
        const wxTreeItemId root = m_tree->AppendItem(m_tree->GetRootItem(), ToWx(axis.title), 2, 2);
        for (auto& curve : axis.curves)
        {
            m_tree->InsertSorted(root, ToWx(curve->GetName()), 3, curve.get());
            m_pool.push_back(std::move(curve));
        }
        m_tree->Expand(root);
    }
    if (damaged)
        Prompts().Prompt(61840, PromptButtons::Ok, PromptIcon::Warning, {CString::FromUtf8(aName)});
}

void C2DImportDlg::ImportFromFile()
{
    SFileRequest request;
    request.filters = FiltersFromText(LoadCatalogueText(40142));
    int filter = 0;
    request.chosenFilter = &filter;
    const std::optional<std::filesystem::path> path = PickFileFor(FileDialogKind::Imports, request);
    if (!path)
        return;
    std::vector<std::uint8_t> bytes;
    try
    {
        bytes = ReadFileBytes(*path);
    }
    catch (const CFileException& e)
    {
        SPromptRequest refused;
        refused.id = 40143;
        refused.args = {CString::FromUtf8(PathText(*path))};
        refused.reason = CString::FromUtf8(FailureReason(e));
        Prompts().Prompt(refused);
        return;
    }
    ImportBytes(bytes, filter == 1, PathText(*path));
}

bool C2DImportDlg::ImportFromClipboard()
{
    std::vector<std::uint8_t> bytes;
    {
        wxClipboardLocker locker;
        if (!locker || !wxTheClipboard->IsSupported(GraphFormat()))
            return false;
        wxCustomDataObject data(GraphFormat());
        if (!wxTheClipboard->GetData(data))
            return false;
        const auto* begin = static_cast<const std::uint8_t*>(data.GetData());
        bytes.assign(begin, begin + data.GetSize());
    }
    ImportBytes(bytes, true, kGraphClipboardFormat);
    return true;
}

bool C2DImportDlg::TransferDataFromWindow()
{
    std::vector<SImportTarget> targets;
    wxTreeItemIdValue          rootCookie;
    const wxTreeItemId         top = m_tree->GetRootItem();
    for (wxTreeItemId root = m_tree->GetFirstChild(top, rootCookie); root.IsOk(); root = m_tree->GetNextChild(top, rootCookie))
    {
        SImportTarget target;
        target.subset = static_cast<C2DGraphSubSet*>(m_tree->GetItemPointer(root));
        target.title = CString(m_tree->GetItemText(root).ToStdWstring());
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = m_tree->GetFirstChild(root, cookie); item.IsOk(); item = m_tree->GetNextChild(root, cookie))
            if (m_tree->GetItemImage(item) == 3)
                target.curves.push_back(static_cast<C2DGraph*>(m_tree->GetItemPointer(item)));
        targets.push_back(std::move(target));
    }
    TakeOverImport(m_set, targets, m_pool);
    return true;
}
