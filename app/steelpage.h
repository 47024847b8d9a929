// Tab page 0 "Vlastnosti oceli": the controls of the steel page bound to CSteelPropertiesDlg,
// which decides everything; the graph window 1018 shows the diagram that the logic builds.
#pragma once

#include "app/core/steelproperties.h"
#include "app/graphhost.h"
#include "app/tabpage.h"
#include "ui/commandids.h"
#include "ui/table/tablelistener.h"

#include <wx/bmpbndl.h>

#include <memory>

class C2DGraphWnd;
class CDurenoxDoc;
class CInitAustenitTable;
class CTableCtrlEx;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxChoice;

/// The picture of data/pictures/aName.svg at 16 × 16 pixels; an empty bundle when the file is
/// not there.
wxBitmapBundle PictureBundle(const char* aName);

class CSteelPropertiesPage : public CTabPage, public ITableListener
{
public:
    // Control ids of the page.
    static constexpr int kSteelList = 1001;
    static constexpr int kCompositionTable = 1051;
    static constexpr int kAustenitTable = 1128;
    static constexpr int kImport = 1077;
    static constexpr int kGraph = 1018;
    static constexpr int kUseEditedDiagram = 1076;
    static constexpr int kEditDiagram = 1007;
    static constexpr int kUseEditedProperties = 1037;
    static constexpr int kEditProperties = 1021;
    static constexpr int kUseEditedCurves = 1024;
    static constexpr int kEditCurves = 1022;
    /// The initial-austenite table's menu 331: "Calculate microstructure".
    static constexpr int kCalculateMicrostructure = CommandId(32852);

    /// The page of aDoc (not owned; must outlive the page).
    explicit CSteelPropertiesPage(CDurenoxDoc& aDoc);
    ~CSteelPropertiesPage() override;

    /// Creates the controls and shows the project's current steel.
    bool Create(wxWindow* aParent);

    bool OnActivatePage() override;
    bool MayLeave() override;
    bool UpdatePage() override;
    void ShowStoredValues() override;
    /// The data transfer the document asks for before its window closes.
    bool StoreToDocument();

    CSteelPropertiesDlg& Logic() { return m_logic; }
    CTableCtrlEx*        CompositionTable() const { return m_composition; }
    CInitAustenitTable*  AustenitTable() const { return m_austenit; }
    C2DGraphWnd*         GraphWindow() const { return m_graph.Window(); }
    /// The windows the page opens; the default ones run the program's dialogs.
    void SetHooks(SSteelPageHooks aHooks);

    /// Opens the microstructure sheet on the project's record; OK writes the sheet back into
    /// the record and, after "take over", the resulting grain size and residual strain into the
    /// initial-austenite table. Cancel leaves the record unchanged. Returns 0.
    int OpenMicrostructureSheet();

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;

    /// Shows what the page's logic holds: list, tables, check boxes, buttons, diagram.
    void Refresh();

protected:
    /// The steel list and the check boxes as the logic holds them.
    void ShowStoredChoices() override { Refresh(); }

private:
    void fillComposition();
    void fillAustenit();

    CDurenoxDoc&        m_doc;  ///< Not owned
    CSteelPropertiesDlg m_logic;
    wxChoice*           m_steelList = nullptr;  ///< child windows, owned by the page
    CTableCtrlEx*       m_composition = nullptr;
    CInitAustenitTable* m_austenit = nullptr;
    wxCheckBox*         m_useEditedDiagram = nullptr;
    wxCheckBox*         m_useEditedProperties = nullptr;
    wxCheckBox*         m_useEditedCurves = nullptr;
    wxBitmapButton*     m_editDiagram = nullptr;
    wxButton*           m_editProperties = nullptr;
    wxBitmapButton*     m_editCurves = nullptr;
    int                 m_shownTables = -1;  ///< table generation the grids show
    CGraphSetLink       m_graph;             ///< window 1018 on the logic's diagram; after m_logic
};
