// What the CCT (ARA) diagram editor decides, without windows: the tree table of the seven
// transformation lines (times shown as e^S s, stored as ln t), the precision of its cells, the
// check of the lines against each other, the recalculation with the ferrite rule, undo and
// redo through CUndoRedoManager, Reset, and the preview graph. The dialog window binds its grid,
// buttons and graph to this object.
#pragma once

#include "graph2d/graphset.h"
#include "metallurgy/metal.h"
#include "metallurgy/undoredo.h"
#include "project/records/corrections.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// Significant digits of a time t (s) in the table: a = log10 t, raised by 1 when it has at
/// most one decimal; 3 below 2, ceil(a) up to 7, 3 above.
int CctTimePrecision(double aTime);
/// Significant digits of a temperature: the digits before the point, plus one unless the
/// value is a power of ten.
int CctTemperaturePrecision(double aTemperature);

/// The messages of the first group of the line rules that refuses the context's diagram (F
/// times, F temperatures, P_S times, P_F temperatures, B_S times, B_F temperatures), every
/// failing comparison of that group in order; empty when all pass.
std::vector<std::uint32_t> CctCheckMessages(const SMetContext& aContext);

/// Blocks of the tree table: F, P_S, P_F, B_S, B_F (four rows each, from row 1) and M_S (row 21).
enum ECctBlock : int
{
    kCctF, kCctPS, kCctPF, kCctBS, kCctBF, kCctMS,
    kCctBlockCount
};
constexpr int kCctRowCount = 22;  ///< header row 0 and rows 1 to 21
constexpr int kCctColumnCheck = 0;
constexpr int kCctColumnTree = 1;
constexpr int kCctColumnLabel = 2;
constexpr int kCctColumnTime = 3;
constexpr int kCctColumnTemperature = 4;

/// The block of a table row (1 to 21); -1 for the header and rows outside.
int CctBlockOfRow(int aRow);
/// The head row of a block.
int CctHeadRow(int aBlock);

/// One editable cell as the table shows it.
struct SCctCell
{
    bool   editable = false;
    double value = 0.0;    ///< s, or the display unit
    double minimum = 0.0;  ///< range of the typed value
    double maximum = 0.0;
    int    precision = 0;  ///< significant digits
};

class CDlgEdit
{
public:
    CDlgEdit();
    ~CDlgEdit();
    CDlgEdit(const CDlgEdit&) = delete;
    CDlgEdit& operator=(const CDlgEdit&) = delete;

    // --- set-up by the caller ---
    /// The edited context becomes aEdited with the steel data (composition, grain size,
    /// residual deformation, austenitizing) of aWorking; the working context becomes aWorking.
    void SetContexts(const SMetContext& aEdited, const SMetContext& aWorking);
    void SetUseEditedDiagram(int aUse) { m_useEdited = aUse; }
    void SetSteelGroup(int aGroup) { m_group = aGroup; }
    /// Called before every calculation: the window takes its controls' data.
    void SetTakeDialogData(std::function<void()> aTake) { m_takeData = std::move(aTake); }

    /// Calculates the opened diagram, records it as the first undo step and fills the table.
    void OnInitDialog();

    // --- results ---
    void GetEditedContext(SMetContext& aContext) const { aContext = m_edited; }
    /// True once an undo step was added (an edit or Reset).
    bool IsModified() const { return m_modified; }

    // --- the table ---
    SCctCell Cell(int aRow, int aColumn) const;
    /// Whether the head row of a block carries a check box (F only for groups 21 and 31, and 17
    /// with the ferrite criterion at least 0.2; P_F and M_S never).
    bool HasCheckBox(int aBlock) const;
    bool IsChecked(int aBlock) const { return m_checked[static_cast<std::size_t>(aBlock)]; }
    /// The F block's texts are grey for groups 41 and 51.
    bool IsFerriteGrey() const { return m_group == 41 || m_group == 51; }
    bool IsExpanded(int aBlock) const { return m_expanded[static_cast<std::size_t>(aBlock)]; }
    /// Counts table refills.
    int  TableGeneration() const { return m_tableGeneration; }

    /// An entry the table accepted in (aRow, aColumn): stored as a new undo step of its block.
    void OnEndEdit(int aRow, int aColumn, double aValue);
    /// A click in column 0 of a head row; aChecked is the check box's new state.
    void OnCheckClicked(int aRow, bool aChecked);
    /// A click on the tree box of a head row; true when the block was expanded or collapsed.
    bool OnTreeClicked(int aRow);

    // --- buttons ---
    bool CanUndo() const { return m_manager && m_manager->CanUndo(); }
    bool CanRedo() const { return m_manager && m_manager->CanRedo(); }
    void OnUndo();
    void OnRedo();
    /// "Náhled diagramu": the check, and the preview when it passes.
    void OnPreview();
    /// True when the dialog may end with OK.
    bool OnOK();
    void OnReset();

    /// The check of the current step's lines against each other, then the calculation with
    /// the ferrite rule; false (with the messages shown) when a rule or the model refuses.
    bool CheckDiagram();

    C2DGraphSet&       Graph() { return m_graph; }
    int                GraphGeneration() const { return m_graphGeneration; }
    const CUndoRedoManager* Manager() const { return m_manager.get(); }

private:
    /// The model on the edited context; the ferrite rule walks back through the steps when
    /// the groups that need the ferrite line lose it. False when the model refused.
    bool calculate();
    int  calcDiagram(SMetContext& aContext, int aKeep);
    bool needsFerrite() const;
    void fillTable();
    void storeBlock(int aBlock);
    void addStep(std::unique_ptr<CUndoRedoCurves> aStep);
    void linesFromStep(bool aWithMf);
    void drawPreview();
    void showMessage(std::uint32_t aId);
    const CUndoRedoCurves& currentStep() const;

    struct SBlockCells
    {
        double upperTime = 0, upperTemperature = 0, noseTime = 0, noseTemperature = 0, lowerTime = 0;
    };

    int                               m_useEdited = 0;
    SMetContext                       m_edited{};
    SMetContext                       m_working{};
    CMetal                            m_metal;
    CCorrections                      m_corrections;  ///< default: switched off
    int                               m_group = 0;
    std::unique_ptr<CUndoRedoManager> m_manager;
    bool                              m_modified = false;
    std::function<void()>             m_takeData;
    std::array<SBlockCells, kCctBlockCount> m_cells{};  ///< temperatures in the display unit
    std::array<bool, kCctBlockCount>  m_checked{};
    std::array<bool, kCctBlockCount>  m_expanded{};
    C2DGraphSet                       m_graph;
    int                               m_tableGeneration = 0;
    int                               m_graphGeneration = 0;
};
