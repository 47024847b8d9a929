// Tab page 4 "Teploty 2D-těles": the heat-treated bodies of the project with the current one's
// note, description, tempering after quenching and a contour preview of its temperatures at a
// stored time. The controls are bound to CBodyPage (app/core/bodypage.h), which decides
// everything; the import of a further body goes through the import dialog.
#pragma once

#include "app/core/bodypage.h"
#include "app/tabpage.h"
#include "ui/table/tablelistener.h"

#include <wx/menu.h>

#include <filesystem>
#include <functional>

class CDurenoxDoc;
class CTableEx;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace ContourSpace
{
class CContourWnd;
}

class CImportDlg : public CTabPage, public ITableListener
{
public:
    static constexpr int kBalance = 1000;
    static constexpr int kProfile = 1032;
    static constexpr int kMinutes = 1054;
    static constexpr int kTemperature = 1055;
    static constexpr int kMinutesLabel = 1056;
    static constexpr int kUnitLabel = 1057;
    static constexpr int kBodyList = 1099;
    static constexpr int kPreview = 1100;
    static constexpr int kTimeStep = 1101;
    static constexpr int kDescription = 1104;
    static constexpr int kNoTempering = 1110;
    static constexpr int kTempering = 1111;
    static constexpr int kRegime = 1112;
    static constexpr int kRegimeTempering = 1114;
    static constexpr int kNote = 1158;
    static constexpr int kGlobalScale = 1159;
    static constexpr int kLength = 1367;

    /// The page of aDoc (not owned; must outlive the page).
    explicit CImportDlg(CDurenoxDoc& aDoc);
    ~CImportDlg() override;

    bool Create(wxWindow* aParent);

    /// What closes the document's result windows after a body was deleted (may stay empty).
    void SetCloseResultFrames(std::function<void()> aClose) { m_closeResultFrames = std::move(aClose); }

    bool OnActivatePage() override;
    bool MayLeave() override;
    bool UpdatePage() override;
    void ShowStoredValues() override;

    /// The preview of the current body at stored step aStep; false without a current body.
    bool BuildPreview(int aStep);
    CString BuildBodyDescription() const;
    /// The preview as a PNG picture of the window's size; false (and a message with the path
    /// and the system's error number) when it cannot be made or written.
    bool SavePreviewImage(const CString& aPath);
    /// Stops the preview's plot before the window goes (the root view closes).
    void ReleasePreview();

    // What the user does, also for tests that drive the page.
    void SelectBody(int aRow);
    void RunCommand(int aCommand, int aRow);
    void SelectTimeStep(int aStep);
    void ClickBalance();
    void ClickProfile();

    CBodyPage&                 Logic() { return m_logic; }
    CTableEx*                  BodyList() const { return m_list; }
    ContourSpace::CContourWnd* PreviewWindow() const { return m_preview; }
    wxChoice*                  TimeStepCombo() const { return m_steps; }
    wxTextCtrl*                DescriptionText() const { return m_description; }
    wxButton*                  BalanceButton() const { return m_balance; }
    wxButton*                  ProfileButton() const { return m_profile; }
    wxTextCtrl*                MinutesField() const { return m_minutes; }
    wxRadioButton*             ModeButton(int aMode) const { return m_modes[aMode]; }

    // ITableListener
    bool OnTableEndEdit(int aTableId, int aRow, int aCol) override;
    void OnTableNotify(int aTableId, int aCode, int aRow, int aCol) override;
    void OnTableCommand(int aTableId, int aCommandId, int aRow, int aCol) override;
    void OnTableButtonClick(int aTableId, int aRow, int aCol) override;

protected:
    /// The minutes and the temperature typed, into the body they show.
    bool TakeTypedFields() override;
    /// The list's radio on the current body, its tempering mode and regime, the preview's step
    /// and scale as the preview shows them.
    void ShowStoredChoices() override;

private:
    void build();
    void refreshAll();
    void fillBodyList();
    void layoutColumns();
    void showBodyTexts();
    void fillTimeSteps();
    void loadTempering();
    void updateTemperingControls();
    void updateButtons();
    void insertBody();
    /// Mode aMode or the regime combo chosen: the typed fields, then the choice, are taken.
    void takeChoice(int aMode);
    bool storeTemperingTime();
    /// The tempering fields as typed; a text that is no number counts as outside its range.
    STemperingFields typedTempering() const;
    int  selectedStep() const;

    CDurenoxDoc&               m_doc;  ///< Not owned
    CBodyPage                  m_logic;
    std::function<void()>      m_closeResultFrames;
    int                        m_importFileType = 2;  ///< the kind last chosen in the import dialog
    CTableEx*                  m_list = nullptr;      ///< child windows, owned by the page
    wxTextCtrl*                m_note = nullptr;
    wxTextCtrl*                m_description = nullptr;
    wxRadioButton*             m_modes[3] = {};
    wxChoice*                  m_regimes = nullptr;
    wxTextCtrl*                m_minutes = nullptr;
    wxTextCtrl*                m_temperature = nullptr;
    wxStaticText*              m_minutesLabel = nullptr;
    wxStaticText*              m_unitLabel = nullptr;
    wxTextCtrl*                m_length = nullptr;
    ContourSpace::CContourWnd* m_preview = nullptr;
    wxChoice*                  m_steps = nullptr;
    wxCheckBox*                m_globalScale = nullptr;
    wxButton*                  m_balance = nullptr;
    wxButton*                  m_profile = nullptr;
    wxMenu                     m_menu;
    bool                       m_filling = false;
    int                        m_previewStep = -1;        ///< the step the preview shows
    bool                       m_previewGlobalScale = false;  ///< the preview's scale is global
};
