#include "app/curvedatabasepanel.h"

#include "app/core/curvedatabaselist.h"
#include "app/sxcombo.h"
#include "ui/draw/wxtext.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
constexpr int kNameLength = 20;  ///< what the combo lets the user type
} // namespace

CCurveDatabasePanel::CCurveDatabasePanel(ICurveDatabasePage& aLogic, std::filesystem::path aFolder, SIds aIds,
                                         STexts aTexts, EditEntry aEditEntry, std::function<void()> aProjectChanged)
    : m_logic(aLogic),
      m_folder(std::move(aFolder)),
      m_ids(aIds),
      m_texts(std::move(aTexts)),
      m_editEntry(std::move(aEditEntry)),
      m_projectChanged(std::move(aProjectChanged))
{
}

CCurveDatabasePanel::~CCurveDatabasePanel()
{
    if (m_open)
        m_logic.Database().Close(*this);
}

wxSizer* CCurveDatabasePanel::Create(wxWindow* aPage, EButtons aButtons)
{
    m_page = aPage;
    auto*     box = new wxStaticBoxSizer(wxVERTICAL, aPage, m_texts.box);
    wxWindow* parent = box->GetStaticBox();
    m_combo = new CSXCombo(parent, m_ids.combo, this);
    m_combo->SetTypedLimit(kNameLength);
    const bool beside = aButtons == EButtons::Beside;
    m_note = new wxTextCtrl(parent, m_ids.note, wxEmptyString, wxDefaultPosition, wxSize(-1, beside ? 52 : 44),
                            wxTE_MULTILINE | wxTE_READONLY);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, label] : {std::pair{m_ids.add, m_texts.add}, std::pair{m_ids.remove, m_texts.remove},
                                    std::pair{m_ids.rename, m_texts.rename}})
        buttons->Add(new wxButton(parent, id, label), 0, wxEXPAND | wxALL, 2);
    if (beside)
    {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* entry = new wxBoxSizer(wxVERTICAL);
        entry->Add(m_combo, 0, wxEXPAND | wxALL, 3);
        entry->Add(m_note, 1, wxEXPAND | wxALL, 3);
        line->Add(entry, 1, wxEXPAND);
        line->Add(buttons, 0, wxEXPAND | wxLEFT, 6);
        box->Add(line, 1, wxEXPAND);
    }
    else
    {
        box->Add(m_combo, 0, wxEXPAND | wxALL, 3);
        box->Add(m_note, 0, wxEXPAND | wxALL, 3);
        box->Add(buttons, 0, wxEXPAND);
    }

    aPage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int added = m_logic.OnInsertToDatabase();
        if (added >= 0)
            FillDatabaseCombo(added);
    }, m_ids.insert);
    aPage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_logic.OnAddFromDatabase(m_combo->GetCurSel()) && m_projectChanged)
            m_projectChanged();
    }, m_ids.add);
    aPage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_logic.Database().Delete(m_combo->GetCurSel()))
            FillDatabaseCombo(-1);
    }, m_ids.remove);
    aPage->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int index = m_combo->GetCurSel();
        if (m_logic.Database().IsEntry(index) && m_editEntry && m_editEntry(index))
            FillDatabaseCombo(index);
    }, m_ids.rename);
    return box;
}

void CCurveDatabasePanel::Open()
{
    if (!m_open)
        m_logic.Database().Open(*this, m_folder);
    m_open = true;
    FillDatabaseCombo(-1);
}

void CCurveDatabasePanel::FillDatabaseCombo(int aSelection)
{
    const ICurveDatabase& database = m_logic.Database();
    std::vector<CString>  names;
    for (int i = 0; i < database.GetSize(); ++i)
        names.push_back(database.GetName(i));
    const int count = static_cast<int>(names.size());
    m_combo->SetItems(names, aSelection >= 0 && aSelection < count ? aSelection : (count > 0 ? 0 : -1));
    UpdateDatabaseControls();
}

void CCurveDatabasePanel::UpdateDatabaseControls()
{
    const ICurveDatabase& database = m_logic.Database();
    m_note->ChangeValue(ToWx(database.GetNote(m_combo->GetCurSel())));
    const bool any = database.GetSize() > 0;
    for (int id : {m_ids.remove, m_ids.add, m_ids.note, m_ids.combo, m_ids.rename})
        if (wxWindow* w = m_page->FindWindow(id))
            w->Enable(any);
}

void CCurveDatabasePanel::OnSXComboNotify(int aControlId, SXComboCode aCode)
{
    if (aControlId != m_ids.combo)
        return;
    const int index = m_combo->GetCurSel();
    if (aCode == SXComboCode::TextEdited)
    {
        CString text;
        m_combo->GetLBText(index, text);
        // Every window shows the new name, this one too (OnDatabaseChanged).
        m_logic.Database().Rename(index, text);
    }
    UpdateDatabaseControls();
}

bool CCurveDatabasePanel::MayTakeTypedText(int aControlId, int aIndex, const CString& aText)
{
    return aControlId != m_ids.combo || m_logic.Database().MayTakeName(aIndex, aText);
}

bool CCurveDatabasePanel::TakeTypedName()
{
    return !m_combo || m_combo->EndEdit();
}

void CCurveDatabasePanel::ShowChosenEntry()
{
    if (m_combo)
        m_combo->ShowChosen();
}

void CCurveDatabasePanel::OnDatabaseChanged(const SCurveDatabaseChange& aChange)
{
    if (m_combo)
        FillDatabaseCombo(aChange.SelectionAfter(m_combo->GetCurSel()));
}
