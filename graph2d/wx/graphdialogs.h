// The export and import dialogs of a graph label. The export dialog writes chosen curves as
// text (formats 1 and 2) or as a graph file, or puts them on the clipboard as "2D graphs";
// the import dialog reads text files, graph files and "2D graphs" data into a tree where the
// user moves imported curves between axes, and hands them to the set only on OK.
// The decisions and the file formats are graph2d/graphfile.h's; pickers and messages go
// through the prompt interface.
#pragma once

#include "graph2d/graphfile.h"

#include <wx/dialog.h>

#include <memory>
#include <vector>

class C2DGraph;
class C2DGraphSet;
class CTreeCtrlEx;
class wxTreeListCtrl;
class wxButton;
class wxImageList;

/// The 16-pixel images of the graph trees: 0 subset, 1 curve, 2 imported axis, 3 imported curve.
wxImageList* CreateGraphTreeImages();

/// Dialog 1660 "Export".
class C2DExportDlg : public wxDialog
{
public:
    /// aSet (not owned) must outlive the dialog.
    C2DExportDlg(wxWindow* aParent, C2DGraphSet& aSet);

    /// The checked curves under checked subsets, in tree order.
    std::vector<const C2DGraph*> GetChosenCurves() const;
    /// "&Export...": asks for the file, writes it; true when written (the dialog then ends).
    bool ExportToFile();
    /// "Export do &schránky".
    bool ExportToClipboard();
    wxTreeListCtrl* GetTree() const { return m_tree; }

private:
    C2DGraphSet&    m_set;  ///< Not owned
    wxTreeListCtrl* m_tree = nullptr;
};

/// Dialog 1661 "Import".
class C2DImportDlg : public wxDialog
{
public:
    /// aSet (not owned) must outlive the dialog; it changes only on OK.
    C2DImportDlg(wxWindow* aParent, C2DGraphSet& aSet);
    ~C2DImportDlg() override;

    /// "&Import...": asks for a file and reads it into the tree.
    void ImportFromFile();
    /// Reads bytes of a graph file (aBinary) or a text file; a damaged one ends in the archive
    /// message with aName, and what was read before it stays in the tree.
    void ImportBytes(std::span<const std::uint8_t> aBytes, bool aBinary, const std::string& aName);
    /// "Import ze &schránky": "2D graphs" data of the clipboard; false when there is none.
    bool ImportFromClipboard();
    /// Whether the clipboard holds "2D graphs" data.
    static bool ClipboardHasGraphs();
    /// OK: the imported curves go into the set.
    bool TransferDataFromWindow() override;

    CTreeCtrlEx* GetTree() const { return m_tree; }
    int          GetPendingCurveCount() const { return static_cast<int>(m_pool.size()); }

private:
    void updateCommands();

    C2DGraphSet&                           m_set;  ///< Not owned
    CTreeCtrlEx*                           m_tree = nullptr;
    wxButton*                              m_clipboardButton = nullptr;
    std::vector<std::unique_ptr<C2DGraph>> m_pool;  ///< imported curves until OK takes them
};
