// The condition sheet of one side in one cooling sequence: the medium editor page and the media
// database page, both bound to their decisions without windows (CMediumEditor and
// CMediaDatabaseState, where each page has a medium of its own). The sheet's OK asks both
// pages, then copies the working medium into the section; Cancel leaves the section as it was.
#pragma once

#include "app/core/coolingmedia.h"
#include "app/core/sxcombologic.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

#include <filesystem>
#include <memory>

class C2DGraphWnd;
class CGridCtrlEx;
class CShape3153;
class CSXCombo;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

/// Fills a coefficient table control from a table (header row included).
void FillHtcTableCtrl(CGridCtrlEx& aControl, const SHtcTable& aTable, int aUnit);
/// Reads the data rows of a coefficient table control filled from aShown (ReadHtcRows).
SHtcTable ReadHtcTableCtrl(const CGridCtrlEx& aControl, int aUnit, const SHtcTable& aShown);

class CDlgDatabaseMedium;

/// Page "Ochlazovací médium" (dialog 125).
class CDlgCoolMedium : public CTabPage, public ITableListener
{
public:
    CDlgCoolMedium(CMediumEditor& aEditor, CMediaDatabaseState& aDatabase, int aUnit);

    /// Makes the controls once the sheet has created the page window.
    void BuildControls();
    bool OnActivatePage() override;
    bool MayLeave() override;

    /// Fields, table, graph and enabling from the working copy.
    void ShowMedium();
    /// Takes the fields and the table into the working copy. A box that fails its check is not
    /// taken (false), its text left as typed; with aValidate its message is shown and it takes
    /// the focus.
    bool TakeMedium(bool aValidate);

    CGridCtrlEx* Table() const { return m_table; }
    C2DGraphWnd* Graph() const { return m_graph; }
    wxChoice*    DatabaseBox() const { return m_databaseBox; }
    void         SelectModel(int aModel);
    void         TakeFromDatabase();
    void         AddToDatabase();
    /// "Teplota média": the fields taken (false when refused), then the medium-temperature
    /// dialog over the working copy; true after OK.
    bool         EditMediumTemperature();

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableMessage(int aTableId, int aMessage, int aTag) override;

protected:
    /// The numbers, names and table typed, into the working copy (its model stays).
    bool TakeTypedFields() override;
    /// The model, the special dependence, the flow direction, the body position and the
    /// database medium chosen, as the working copy and the database hold them.
    void ShowStoredChoices() override;

private:
    SMediumEditorFields fields() const;
    /// aFields and the table into the working copy; with aValidate a refused box shows its
    /// message and takes the focus. False when a box was refused.
    bool                take(const SMediumEditorFields& aFields, bool aValidate);
    void                showFields(const SMediumEditorFields& aFields);
    void                fillDatabaseBox();
    void                drawGraph();
    void                updateEnabling();

    CMediumEditor&       m_editor;
    CMediaDatabaseState& m_database;
    int                  m_unit;
    bool                 m_filling = false;
    wxRadioButton*       m_models[4] = {};
    wxTextCtrl*          m_name = nullptr;
    wxTextCtrl*          m_emissivity = nullptr;
    wxTextCtrl*          m_speed = nullptr;
    wxTextCtrl*          m_start = nullptr;
    wxTextCtrl*          m_end = nullptr;
    wxTextCtrl*          m_adaptive = nullptr;
    wxSpinButton*        m_adaptiveSpin = nullptr;
    wxTextCtrl*          m_activeLength = nullptr;
    wxTextCtrl*          m_notice = nullptr;
    wxChoice*            m_flowDirection = nullptr;
    wxChoice*            m_bodyPosition = nullptr;
    wxCheckBox*          m_special = nullptr;
    wxButton*            m_mediumTemperature = nullptr;
    wxChoice*            m_databaseBox = nullptr;
    wxTextCtrl*          m_databaseNotice = nullptr;
    CGridCtrlEx*         m_table = nullptr;
    C2DGraphWnd*         m_graph = nullptr;
};

/// Page "Databáze ochlazovacích médií" (dialog 126): one database medium at a time, the one the
/// list shows as this page's (CMediaDatabaseState::Show). What the user changes here goes into
/// that medium; a selection on the editor page never moves it.
class CDlgDatabaseMedium : public CTabPage, public ITableListener, public ISXComboListener
{
public:
    /// aRequireTwoPoints: the sheet's page wants two table points before it may be left.
    CDlgDatabaseMedium(CMediaDatabaseState& aDatabase, int aUnit, bool aRequireTwoPoints = true);

    /// Makes the controls once the sheet has created the page window.
    void BuildControls();
    bool OnActivatePage() override;
    bool MayLeave() override;

    /// The editor added a medium: the page fills itself again when it is next shown.
    void MarkModified() { m_modified = true; }
    /// The shown medium in the controls; a temperature the user typed and that was not taken
    /// yet stays in its box.
    void ShowSelected();
    /// The temperature the user typed into the shown medium; with aValidate a text that is no
    /// temperature within range is refused (38132, 3464). True when nothing was typed.
    bool TakeTypedTemperature(bool aValidate);

    CGridCtrlEx* Table() const { return m_table; }
    CSXCombo*    NameBox() const { return m_names; }
    CMediaDatabaseState& Database() { return m_database; }

    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableMessage(int aTableId, int aMessage, int aTag) override;
    /// A name typed for a medium renames that medium; a medium chosen from the list is shown.
    void OnSXComboNotify(int aControlId, SXComboCode aCode) override;

protected:
    /// The name typed into the names box, and the temperature typed, into the medium they
    /// were typed for; a temperature that is no number within range is refused (38132, 3464).
    bool TakeTypedFields() override;
    /// The names box on the shown medium.
    void ShowStoredChoices() override;

private:
    void fillNames();
    void drawGraph();
    void updateEnabling();

    CMediaDatabaseState& m_database;
    int                  m_unit;
    bool                 m_requireTwoPoints;
    bool                 m_modified = false;
    bool                 m_filling = false;
    CSXCombo*            m_names = nullptr;
    wxTextCtrl*          m_notice = nullptr;
    wxTextCtrl*          m_temperature = nullptr;
    CGridCtrlEx*         m_table = nullptr;
    C2DGraphWnd*         m_graph = nullptr;
};

/// The sheet (dialog 133) over side aSide in sequence aSequence of aShape.
class CDlgCoolingCondition : public CTabSheet
{
public:
    CDlgCoolingCondition(wxWindow* aParent, const wxString& aCaption, CShape3153& aShape, int aSide, int aSequence,
                         const std::filesystem::path& aDatabaseFolder);

    CDlgCoolMedium*     EditorPage() const { return m_editorPage; }
    CDlgDatabaseMedium* DatabasePage() const { return m_databasePage; }
    CMediumEditor&      Editor() { return *m_editor; }

    /// Both pages accept, then the working medium replaces the section's.
    bool TransferDataFromWindow() override;
    /// After OK: whether the section's medium changed.
    bool Changed() const { return m_changed; }

private:
    std::unique_ptr<CMediumEditor>       m_editor;
    std::unique_ptr<CMediaDatabaseState> m_database;
    CDlgCoolMedium*                      m_editorPage = nullptr;
    CDlgDatabaseMedium*                  m_databasePage = nullptr;
    bool                                 m_changed = false;  ///< OK changed the section's medium
};

/// Dialog 324: the media database on its own (document command 32845). OK writes the list when
/// it changed, without the two-point rule of the sheet's page; Storno discards it.
class CDlgDatabaseMediumGlobal : public wxDialog
{
public:
    CDlgDatabaseMediumGlobal(wxWindow* aParent, const std::filesystem::path& aDatabaseFolder);

    CDlgDatabaseMedium*  Page() const { return m_page; }
    CMediaDatabaseState& Database() { return *m_database; }

    bool TransferDataFromWindow() override;

private:
    std::unique_ptr<CMediaDatabaseState> m_database;
    CDlgDatabaseMedium*                  m_page = nullptr;
};
