// Dialog 128 "Úprava ARA diagramu": the tree table of the diagram lines, the preview and the
// buttons, bound to CDlgEdit, which decides everything; the preview graph window 1075 shows the
// diagram that the logic builds. The dialog is the gate of its cells (CActionGate): no check
// box, tree box or button acts before the cell being typed is taken.
#pragma once

#include "app/core/cctedit.h"
#include "app/graphhost.h"
#include "ui/action/actiongate.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

class C2DGraphWnd;
class CTableCtrlEx;

class CCctEditorDialog : public wxDialog, public CActionGate, public ITableListener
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
    ~CCctEditorDialog() override;

    CDlgEdit&     Logic() { return m_logic; }
    CTableCtrlEx* Table() const { return m_table; }
    C2DGraphWnd*  PreviewWindow() const { return m_preview.Window(); }

    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

    /// Shows what the editor holds: cells, check boxes, open blocks, buttons, preview.
    void Refresh();

    wxWindow& GateWindow() override { return *this; }
    /// The check boxes and open blocks as the editor holds them.
    void ShowStoredChoices() override { Refresh(); }

private:
    void buildTable();
    void fillTable();

    CDlgEdit      m_logic;
    CTableCtrlEx* m_table = nullptr;  ///< child windows, owned by the dialog
    wxWindow*     m_undo = nullptr;
    wxWindow*     m_redo = nullptr;
    int           m_shownTable = -1;
    CGraphSetLink m_preview;  ///< window 1075 on the logic's diagram; after m_logic
};
