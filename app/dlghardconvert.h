// The hardness converter "Konvertor tvrdostí": one hardness value of a scale converted into
// the program's other three scales; a converted value can be copied to the clipboard. The rows
// and the copy rule come from app/core/hardconvert.h. The dialog is the gate of its value
// (CActionGate): another scale or a copy comes after the value typed is taken.
#pragma once

#include "platform/cstr.h"
#include "ui/action/actiongate.h"
#include "ui/table/tablelistener.h"

#include <wx/dialog.h>

#include <optional>
#include <vector>

class CHardnessTable;
struct SHardnessRow;
class wxChoice;
class wxTextCtrl;

class CDlgHardConvert : public wxDialog, public CActionGate, private ITableListener
{
public:
    static constexpr int kValue = 1201;  ///< edit "Původní tvrdost"
    static constexpr int kScale = 1191;  ///< combo of the source scale
    static constexpr int kTable = 1193;  ///< the converted values
    static constexpr int kClose = 1203;  ///< "Zavřít"
    static constexpr std::uint32_t kHelpContext = 0x10000 + 105;

    explicit CDlgHardConvert(wxWindow* aParent);

    /// Reads the source value and scale from the controls. A text that is no whole number
    /// empties the converted values, shows 61712 and keeps the previous value (false).
    bool ReadData();
    /// Shows the source value and scale.
    void ShowData();
    /// Fills the table for the source value and scale.
    void FillTable();
    /// Copies the focus cell's text when it is a converted value (column 1); false otherwise
    /// or when the clipboard cannot be opened.
    bool CopyFocusCell();

    /// Rows and texts of the table as shown (tests, screenshots).
    int     GetRowCount() const;
    CString GetCellText(int aRow, int aColumn) const;
    /// Moves the table's focus cell.
    void    SetFocusCell(int aRow, int aColumn);
    wxTextCtrl*     GetValueEdit() const { return m_valueEdit; }
    wxChoice*       GetScaleCombo() const { return m_scaleCombo; }
    CHardnessTable* GetTable() const { return m_table; }

    int m_scale = 0;    ///< source scale: 0 HV, 1 HB, 2 HRC, 3 HSH
    int m_value = 600;  ///< source value

    wxWindow& GateWindow() override { return *this; }
    /// The value typed, a whole number in the source scale shown: converted, else its message.
    bool TakeTypedFields() override;
    /// The source scale as the dialog holds it.
    void ShowStoredChoices() override;

private:
    // The table's Ctrl+C and its copy menu both copy.
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableMessage(int aTableId, int aMessage, int aTag) override;

    void createTable();
    void showRows(const std::vector<SHardnessRow>& aRows);
    void layoutColumns();

    /// The value typed in the scale the dialog holds; false (message shown, the converted
    /// values emptied, the text kept) when it is no whole number.
    bool takeValue();
    void onValueEntered();

    wxTextCtrl* m_valueEdit = nullptr;   ///< Not owned (child window)
    wxChoice*   m_scaleCombo = nullptr;  ///< Not owned (child window)
    CHardnessTable* m_table = nullptr;   ///< Not owned (child window)
    bool        m_checking = false;      ///< a check of the value is showing its message
};
