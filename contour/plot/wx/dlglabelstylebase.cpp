/*
 * Runs the common part of a label style dialog and leaves the data to virtual methods of the
 * derived dialog. The constructor builds the controls and binds them; onInit then asks for the
 * starting copy, fills the list, embeds the font bar and loads the copy. From there m_current says
 * which copy the text field and the bar edit, and each edit goes to the derived dialog before the
 * controls are refreshed from it.
 */
#include "contour/plot/wx/dlglabelstylebase.h"

#include "contour/plot/labeldialogrules.h"
#include "contour/plot/wx/dlgfontctrl.h"
#include "platform/exceptions.h"
#include "ui/draw/wxtext.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ContourSpace
{

namespace
{
constexpr int kListId = 10096, kPlaceholderId = 10097, kTextId = 10098, kOriginalId = 10099, kDecimalsId = 10119;
} // namespace

CDlgLabelStyleBase::CDlgLabelStyleBase(wxWindow* aParent, const wxString& aCaption, int aBarFlags)
    : wxDialog(aParent, wxID_ANY, aCaption), m_barFlags(aBarFlags)
{
    m_list = std::make_unique<CStyleCopyList>(this, kListId, [this](int aRow) { onRowClicked(aRow); });
    m_list->Window()->SetMinSize(FromDIP(wxSize(170, 200)));

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Text a styl "));
    wxWindow* box = group->GetStaticBox();
    m_text = new wxTextCtrl(box, kTextId, wxString(), wxDefaultPosition, FromDIP(wxSize(200, -1)));
    wxArrayString decimals;
    // Entry i stands at position i, so a list position is the number of decimals itself: choosing
    // "3" gives selection 3 and calls takeDecimals(3). Another first entry or step would break
    // this.
    for (int i = 0; i <= kMaxLabelDecimals; ++i)
        decimals.push_back(wxString::Format(wxS("%i"), i));
    m_decimalsList = new wxChoice(box, kDecimalsId, wxDefaultPosition, wxDefaultSize, decimals);
    m_placeholder = new wxStaticText(box, kPlaceholderId, wxString());

    auto* textRow = new wxBoxSizer(wxHORIZONTAL);
    textRow->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    textRow->Add(new wxButton(box, kOriginalId, wxS("Původní")), 0, wxALIGN_CENTER_VERTICAL);
    auto* decimalsRow = new wxBoxSizer(wxHORIZONTAL);
    decimalsRow->Add(m_decimalsList, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    decimalsRow->Add(new wxStaticText(box, wxID_ANY, wxS("počet desetinných míst")), 0, wxALIGN_CENTER_VERTICAL);
    group->Add(textRow, 0, wxEXPAND | wxALL, FromDIP(4));
    group->Add(decimalsRow, 0, wxEXPAND | wxALL, FromDIP(4));
    group->Add(m_placeholder, 0, wxALL, FromDIP(4));

    LayOutStyleDialog(*this, *m_list, group);

    // The virtual methods cannot be used from this constructor, because the derived object does
    // not exist yet; filling waits for the init event.
    Bind(wxEVT_INIT_DIALOG, &CDlgLabelStyleBase::onInit, this);
    m_text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_loading)
            return;
        takeText(FromWx(m_text->GetValue()));
        m_list->SetRowText(m_current, currentText());
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        restoreText();
        m_loading = true;
        m_text->ChangeValue(ToWx(currentText()));
        m_loading = false;
        m_list->SetRowText(m_current, currentText());
    }, kOriginalId);
    m_decimalsList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        // A change of decimals can alter the text of every copy, so the whole list is filled
        // again, not just the current row.
        takeDecimals(m_decimalsList->GetSelection());
        fillList();
        loadCurrent();
    });
    Bind(EVT_FONTBAR_CHANGED, [this](wxCommandEvent& aEvent) {
        // The second test rules out a match of two null pointers while there is no bar.
        if (aEvent.GetEventObject() == m_bar && m_bar)
            takeFromBar(*m_bar);
    });
}

CDlgLabelStyleBase::~CDlgLabelStyleBase() = default;

void CDlgLabelStyleBase::onInit(wxInitDialogEvent& aEvent)
{
    // Comes first because startIndex and startDecimals may index the copies.
    if (copyCount() == 0)
        throw CInvalidArgException("the label style dialog has no label");
    m_current = startIndex();
    m_decimalsList->SetSelection(startDecimals());
    fillList();
    // The bar is made once and kept if the init event comes again. When embedding fails it is
    // deleted and m_bar stays null, and the dialog works on without it.
    if (!m_bar)
    {
        auto* bar = new CDlgFontCtrl(this, m_barFlags);
        if (bar->CreateEmbedded(m_placeholder, this))
            m_bar = bar;
        else
            delete bar;
    }
    loadCurrent();
    // Comes after the bar is in place, so that the smallest window size is worked out with it.
    GetSizer()->SetSizeHints(this);
    aEvent.Skip();
}

void CDlgLabelStyleBase::fillList()
{
    std::vector<CStyleCopyList::SRow> rows;
    for (int i = 0; i < copyCount(); ++i)
        rows.push_back(row(i));
    m_list->Fill(rows, m_current);
}

void CDlgLabelStyleBase::loadCurrent()
{
    if (m_bar)
        showInBar(*m_bar);
    m_loading = true;
    m_text->ChangeValue(ToWx(currentText()));
    m_loading = false;
}

void CDlgLabelStyleBase::onRowClicked(int aRow)
{
    if (aRow < 0 || aRow >= copyCount())
        return;
    m_current = aRow;
    // The callback passes just a row, not whether its check box changed, so the visibility of all
    // copies is read again on each click.
    for (int i = 0; i < copyCount(); ++i)
        showCopy(i, m_list->IsChecked(i));
    loadCurrent();
}

} // namespace ContourSpace
