// Dialog 128 "Úprava ARA diagramu": the tree table of the diagram lines, the preview and the
// buttons, bound to CDlgEdit, which decides everything. The preview graph (1075) is a
// placeholder that paints the editor's graph model until the graph window exists.
#pragma once

#include "app/core/cctedit.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

class CTableCtrlEx;

class CCctEditorDialog : public wxDialog, public ITableListener
{
public:
    static constexpr int kTable = 1074;
    static constexpr int kPreviewGraph = 1075;
    static constexpr int kPreview = 1189;
    static constexpr int kUndo = 1121;
    static constexpr int kRedo = 1147;
    static constexpr int kReset = 1050;

    /// The editor on the edited record's context and the working record's (see
    /// CDlgEdit::SetContexts), with the use-edited flag and the steel group.
    CCctEditorDialog(wxWindow* aParent, const SMetContext& aEdited, const SMetContext& aWorking, int aUseEdited,
                     int aSteelGroup);

    CDlgEdit&     Logic() { return m_logic; }
    CTableCtrlEx* Table() const { return m_table; }

    void OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

    /// Shows what the editor holds: cells, check boxes, open blocks, buttons, preview.
    void Refresh();

private:
    void buildTable();
    void fillTable();

    CDlgEdit      m_logic;
    CTableCtrlEx* m_table = nullptr;  ///< child windows, owned by the dialog
    wxWindow*     m_preview = nullptr;
    wxWindow*     m_undo = nullptr;
    wxWindow*     m_redo = nullptr;
    int           m_shownTable = -1;
};
