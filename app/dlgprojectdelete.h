// The question before a project is deleted: dialog "Smazat projekt" with the choice to delete
// the project's technical report as well (offered only when the project has one). Enter answers
// "Storno".
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

class CDlgProjectDelete : public wxDialog
{
public:
    static constexpr int kTemplate = 322;       ///< the dialog's number (DestroyingDialog)
    static constexpr int kDeleteReport = 1376;  ///< check box "smazat i Technickou zprávu"

    explicit CDlgProjectDelete(wxWindow* aParent);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    bool m_deleteReport = false;  ///< the check box
    bool m_reportExists = false;  ///< set by the caller: the project has a report to delete

private:
    wxCheckBox* m_deleteReportBox = nullptr;  ///< Not owned (child window)
};
