/*
 * Builds the modal sheet that edits a graph set, together with its pages, and runs it for a
 * request. An editing page passes each control event to its logic object; the axis, layout, grid
 * and curve pages then copy the logic's state back into their controls with showState(), while the
 * titles page repaints its preview. Changes reach the sheet through the modified callback, which
 * enables the Apply button. Leaving a page, OK and Apply first ask the current page to commit
 * typed text, and a refusal stops them. RunSheet() adds the pages, calls Prepare() and only then
 * shows the sheet.
 */
#include "graph2d/wx/propertysheet.h"

#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/chartstyledlgs.h"
#include "graph2d/wx/labelwnd.h"
#include "graph2d/wx/stylecombos.h"
#include "platform/stringtable.h"
#include "ui/draw/wxbuttons.h"
#include "ui/draw/wxgdi.h"
#include "ui/draw/wxtext.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
// Shared by both dialogs that C2DSheetRunner opens. An empty function means that nobody is told
// when a dialog appears.
std::function<void(wxDialog&)> g_shownHook;

/// Shows a text in a field without announcing a change, and leaves the caret alone when the
/// field shows it already.
void ShowText(wxTextCtrl* aEdit, const CString& aText)
{
    const wxString text = ToWx(aText);
    if (aEdit->GetValue() != text)
        aEdit->ChangeValue(text);
}

/// A row "label: control" of a two-column grid.
void AddRow(wxFlexGridSizer* aGrid, wxWindow* aParent, const wxString& aLabel, wxWindow* aControl)
{
    aGrid->Add(new wxStaticText(aParent, wxID_ANY, aLabel), 0, wxALIGN_CENTER_VERTICAL);
    aGrid->Add(aControl, 1, wxEXPAND);
}

// Two columns with gaps of 4 pixels between rows and 8 between columns. Only the second column
// grows, so spare width goes to the controls that AddRow() puts there and the labels keep their
// size.
wxFlexGridSizer* MakeGrid()
{
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    return grid;
}

/// The three item images of the curve list: a line curve, a function curve, a filled curve.
wxImageList* MakeCurveImages()
{
    // The caller takes over the list. The order of the images is fixed by the loop, because the
    // curve lines name their image by its index here.
    auto* images = new wxImageList(16, 16, true, 3);
    for (int kind = 0; kind < 3; ++kind)
    {
        wxBitmap   bitmap(16, 16, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(0, 0, 160), 2));
        switch (kind)
        {
        case 0:
        {
            const wxPoint points[] = {{1, 13}, {5, 8}, {9, 10}, {14, 2}};
            dc.DrawLines(4, points);
            break;
        }
        case 1:
            // Draws a sine of amplitude 6 around y = 8 in one-pixel steps. The first segment runs
            // from (1, 8) to (2, 6), since 6 * sin(0.5) is 2.87 and the cast cuts it to 2; the
            // last one ends at x = 15, a little past one full period.
            for (int x = 1; x < 15; ++x)
                dc.DrawLine(x, 8 - static_cast<int>(6 * std::sin((x - 1) * 0.5)), x + 1,
                            8 - static_cast<int>(6 * std::sin(x * 0.5)));
            break;
        default:
        {
            dc.SetBrush(wxBrush(wxColour(120, 160, 220)));
            const wxPoint points[] = {{1, 14}, {7, 3}, {14, 14}};
            dc.DrawPolygon(3, points);
            break;
        }
        }
        // The bitmap has to leave the DC before the list copies it, as a bitmap still selected
        // into a DC must not be used elsewhere. White then becomes the mask colour, so the
        // background of the image is transparent.
        dc.SelectObject(wxNullBitmap);
        images->Add(bitmap, *wxWHITE);
    }
    return images;
}
} // namespace

// --- C2DSheetPage ------------------------------------------------------------------------------

C2DSheetPage::C2DSheetPage(C2DPropertySheet& aSheet, const wxString& aCaption)
    : wxPanel(aSheet.GetBookCtrl(), wxID_ANY), m_sheet(aSheet), m_caption(aCaption)
{
}

// The pages' logic objects arrive here through their modified callbacks; the sheet itself holds
// the state of the Apply button.
void C2DSheetPage::SetModified()
{
    m_sheet.PageModified();
}

// --- C2DPropertySheet --------------------------------------------------------------------------

C2DPropertySheet::C2DPropertySheet(int aCaptionId, wxWindow* aParent, int aFirstPage) : m_firstPage(aFirstPage)
{
    // The caption id serves twice: its text is the title of the window, and the id stays in
    // m_request, which OnApplyNow() hands to Apply2DSheet().
    m_request.caption = aCaptionId;
    Create(aParent, wxID_ANY, CatalogueText(static_cast<std::uint32_t>(aCaptionId)));
    // The buttons show the program's texts as written (the toolkit's stock label of "Použít"
    // would come in the user's locale).
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(CreateTextButton(this, wxID_OK, wxS("OK")));
    buttons->AddButton(CreateTextButton(this, wxID_CANCEL, L"Zrušit"));
    m_apply = CreateTextButton(this, wxID_APPLY, L"Použít");
    // Nothing can be applied until a page reports a change through PageModified().
    m_apply->Disable();
    buttons->AddButton(m_apply);
    buttons->Realize();
    GetInnerSizer()->Add(buttons, 0, wxEXPAND | wxALL, 2);
    GetInnerSizer()->AddSpacer(2);
    // Text still pending in the current page is committed first, so that Apply works with what the
    // user sees. If the page refuses it, nothing is applied and the button stays enabled.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (commitCurrent())
            OnApplyNow();
    }, wxID_APPLY);
    Bind(wxEVT_BUTTON, &C2DPropertySheet::onOk, this, wxID_OK);
    // This event comes before the change, so a veto keeps the page with the refused field in
    // front.
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [this](wxBookCtrlEvent& aEvent) {
        if (!commitCurrent())
            aEvent.Veto();
    });
    // This event comes after the change, when the book already reports the new page as its
    // selection, which onPageChanged() relies on.
    GetBookCtrl()->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent& aEvent) {
        aEvent.Skip();
        onPageChanged();
    });
}

// The page must already be a child of the book control, which the constructor of C2DSheetPage sees
// to. The book then owns the page and deletes it.
void C2DPropertySheet::AddPage(C2DSheetPage* aPage)
{
    GetBookCtrl()->AddPage(aPage, aPage->GetCaption());
}

// The index must lie in the range of the book. Callers test for -1 first, the value the book gives
// when it has no page, because the cast would turn it into a huge number. A page of another class
// gives null.
C2DSheetPage* C2DPropertySheet::GetPage(int aIndex) const
{
    return dynamic_cast<C2DSheetPage*>(GetBookCtrl()->GetPage(static_cast<size_t>(aIndex)));
}

int C2DPropertySheet::GetPageCount() const
{
    return static_cast<int>(GetBookCtrl()->GetPageCount());
}

// To be called once all pages are added and before the sheet is shown, since LayoutDialog() sizes
// the sheet to the pages it finds.
void C2DPropertySheet::Prepare()
{
    LayoutDialog();
    // A first page outside the book is ignored: with three pages, 5 or -1 leaves the book's own
    // selection. ChangeSelection() sends no page events, so the page in front is told by the
    // direct call of onPageChanged() below.
    if (m_firstPage >= 0 && m_firstPage < GetPageCount())
        GetBookCtrl()->ChangeSelection(static_cast<size_t>(m_firstPage));
    onPageChanged();
}

// Further calls change nothing: the button stays enabled until OnApplyNow() turns it off.
void C2DPropertySheet::PageModified()
{
    if (m_apply)
        m_apply->Enable();
}

bool C2DPropertySheet::IsApplyEnabled() const
{
    return m_apply && m_apply->IsEnabled();
}

void C2DPropertySheet::OnApplyNow()
{
    // The sheet stays open afterwards, and the button waits for the next change.
    Apply2DSheet(m_request);
    if (m_apply)
        m_apply->Disable();
}

// Asking the current page is enough, as the user can leave a page only after the same check has
// passed. An empty book counts as committed, so OK and Apply go ahead.
bool C2DPropertySheet::commitCurrent()
{
    const int current = GetBookCtrl()->GetSelection();
    C2DSheetPage* page = current >= 0 ? GetPage(current) : nullptr;
    return !page || page->CommitPending();
}

// OK only ends the modal loop and does not call OnApplyNow(); taking over the edited set is left
// to the caller of RunSheet(), which gets true. A refused field keeps the sheet open.
void C2DPropertySheet::onOk(wxCommandEvent&)
{
    if (commitCurrent())
        EndModal(wxID_OK);
}

void C2DPropertySheet::onPageChanged()
{
    const int current = GetBookCtrl()->GetSelection();
    if (C2DSheetPage* page = current >= 0 ? GetPage(current) : nullptr)
        page->OnPageShown();
}

// --- C2DPreviewPropertyPage --------------------------------------------------------------------

C2DPreviewPropertyPage::C2DPreviewPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet)
    : C2DSheetPage(aSheet, L"Náhled")
{
    // The size is given in dialog units, which follow the dialog font, so the preview keeps its
    // proportion to the other pages.
    m_graph = new C2DGraphWnd(this, 1706, wxDefaultPosition, ConvertDialogToPixels(wxSize(238, 213)));
    C2DLabel* label = m_graph->GetGraphLabel();
    // The working set keeps its own font: the preview never reads the stored one.
    label->SetUseRegistryFont(false);
    m_graph->SetGraphSet(aSet);
    // No tooltips, selection, menu, zoom or picking; the page cannot be rearranged.
    label->SetOptions(-1);
    m_graph->GetManager()->SetLocked(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_graph, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
}

C2DPreviewPropertyPage::~C2DPreviewPropertyPage() = default;

// Called each time the page comes to the front, and by Prepare() if it is the first one shown. The
// editing pages therefore need not know that a preview exists.
void C2DPreviewPropertyPage::OnPageShown()
{
    // The other pages changed the set meanwhile.
    m_graph->GetManager()->Invalidate(true);
}

// --- C2DAxisStatic -----------------------------------------------------------------------------

C2DAxisStatic::C2DAxisStatic(wxWindow* aParent, const CAxisPageLogic& aPage, const wxSize& aSize)
    : wxWindow(aParent, 1706, wxDefaultPosition, aSize, wxBORDER_SUNKEN), m_page(aPage)
{
    // With this style the system does not erase the background before a paint, which avoids
    // flicker but obliges onPaint() to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &C2DAxisStatic::onPaint, this);
}

void C2DAxisStatic::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    const wxSize ppi = dc.GetPPI();
    // AxisTickPreview() works in hundredths of a millimetre. At 96 pixels per inch the factor is
    // 96 / 2540 = 0.0378, so a client width of 162 pixels is passed as 4286, and a returned
    // coordinate of 1000 is drawn at pixel 38. A device that reports no resolution counts as 96,
    // which also keeps the divisions below away from zero.
    const double perX = ppi.x > 0 ? ppi.x / 2540.0 : 96 / 2540.0;  // pixels per hundredth of a millimetre
    const double perY = ppi.y > 0 ? ppi.y / 2540.0 : 96 / 2540.0;
    // The tick settings are read from the logic at every paint and nothing is cached here, so a
    // Refresh() is enough to show a change.
    const SAxisBinding& b = m_page.Binding();
    const std::vector<STickLine> lines =
        AxisTickPreview(b.xAxis, b.leftSide, m_page.GetMajorTicks(), m_page.GetMinorTicks(),
                        static_cast<int>(size.x / perX), static_cast<int>(size.y / perY));
    dc.SetPen(*wxBLACK_PEN);
    for (const STickLine& l : lines)
        dc.DrawLine(static_cast<int>(std::lround(l.x1 * perX)), static_cast<int>(std::lround(l.y1 * perY)),
                    static_cast<int>(std::lround(l.x2 * perX)), static_cast<int>(std::lround(l.y2 * perY)));
}

// --- C2DAxisPropertyPage -----------------------------------------------------------------------

namespace
{
using AxisControl = CAxisPageLogic::Control;
// The order of these ids is not the order of the logic's values: 0, 1 and 2 of the number format
// belong to 1721, 1719 and 1720. The mapping is written down twice, in the radio() calls of the
// constructor and in the lists given to setRadios() in showState(), and both must agree.
constexpr int kFormatDefault = 1721;
constexpr int kFormatFixed = 1719;
constexpr int kFormatExponential = 1720;
constexpr int kMajorBoth = 1723;
constexpr int kMajorOuter = 1725;
constexpr int kMajorInner = 1724;
constexpr int kMinorBoth = 1726;
constexpr int kMinorOuter = 1728;
constexpr int kMinorInner = 1727;
// The fields that showState() fills and enables. A further field made with addEdit() has to be
// listed here as well, or it would never show the logic's text.
constexpr int kAxisEdits[] = {AxisControl::TextEdit, AxisControl::UnitsEdit, AxisControl::MinEdit,
                              AxisControl::MaxEdit,  AxisControl::StepEdit,  AxisControl::DecimalsEdit};
} // namespace

wxTextCtrl* C2DAxisPropertyPage::addEdit(wxWindow* aParent, int aId)
{
    auto* edit = new wxTextCtrl(aParent, aId, wxString(), wxDefaultPosition, wxSize(110, -1));
    // The logic gets the text at every keystroke, while the verdict on it waits until the field is
    // left. m_pending remembers the field typed into last, so that CommitPending() can ask for
    // that verdict even when no focus change has done so.
    edit->Bind(wxEVT_TEXT, [this, aId, edit](wxCommandEvent&) {
        if (m_showing)
            return;
        m_logic.OnTextChanged(aId, FromWx(edit->GetValue()));
        m_pending = aId;
    });
    edit->Bind(wxEVT_KILL_FOCUS, [this, edit](wxFocusEvent& aEvent) {
        aEvent.Skip();
        // Checked once the focus has moved: a message box must not open inside the change. An
        // action that came first and was refused put the focus back: the field was not left.
        CallAfter([this, edit] {
            if (wxWindow::FindFocus() != edit)
                TakeLeftFields();
        });
    });
    return edit;
}

C2DAxisPropertyPage::C2DAxisPropertyPage(C2DPropertySheet& aSheet, int aCaptionId, SAxisBinding aBinding)
    : C2DSheetPage(aSheet, CatalogueText(static_cast<std::uint32_t>(aCaptionId))), m_logic(std::move(aBinding))
{
    m_logic.SetModifiedCallback([this] { SetModified(); });
    // Init() comes before the controls are built, because the captions of the tick buttons below
    // are read from the logic.
    m_logic.Init();

    auto* text = new wxStaticBoxSizer(wxVERTICAL, this, L"Text");
    {
        wxWindow* box = text->GetStaticBox();
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, box, L"Text:", addEdit(box, AxisControl::TextEdit));
        AddRow(grid, box, L"Jednotky:", addEdit(box, AxisControl::UnitsEdit));
        text->Add(grid, 0, wxEXPAND | wxALL, 4);
    }
    auto* range = new wxStaticBoxSizer(wxVERTICAL, this, L"Rozsah osy");
    {
        wxWindow* box = range->GetStaticBox();
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, box, L"Minimum:", addEdit(box, AxisControl::MinEdit));
        AddRow(grid, box, L"Maximum:", addEdit(box, AxisControl::MaxEdit));
        range->Add(grid, 0, wxEXPAND | wxALL, 4);
        range->Add(new wxCheckBox(box, AxisControl::AutoMinCheck, L"Automatický výpočet min."), 0, wxALL, 4);
        range->Add(new wxCheckBox(box, AxisControl::AutoMaxCheck, L"Automatický výpočet  max."), 0, wxALL, 4);
    }
    auto* scale = new wxStaticBoxSizer(wxVERTICAL, this, L"Měřítko");
    {
        wxWindow* box = scale->GetStaticBox();
        // wxRB_GROUP opens a new group, and the buttons created after it join until the next one
        // that carries the flag. The order of creation therefore matters for every set of radio
        // buttons on this page.
        scale->Add(new wxRadioButton(box, AxisControl::LinearRadio, L"Normální", wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP), 0, wxALL, 3);
        scale->Add(new wxRadioButton(box, AxisControl::Log10Radio, L"Logaritmické (dekadický log)"), 0, wxALL, 3);
        scale->Add(new wxRadioButton(box, AxisControl::LnRadio, L"Logaritmické (přirozený log)"), 0, wxALL, 3);
    }
    auto* autoStep = new wxStaticBoxSizer(wxVERTICAL, this, L"Dělení osy");
    autoStep->Add(new wxCheckBox(autoStep->GetStaticBox(), AxisControl::AutoStepCheck, L"Automatické dělení osy"), 0,
                  wxALL, 4);
    auto* step = new wxStaticBoxSizer(wxVERTICAL, this, L"Dělení osy");
    {
        wxWindow* box = step->GetStaticBox();
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, box, L"Krok:", addEdit(box, AxisControl::StepEdit));
        step->Add(grid, 0, wxEXPAND | wxALL, 4);
        step->Add(new wxCheckBox(box, AxisControl::MultiplesCheck, L"Násobky kroku"), 0, wxALL, 4);
    }
    auto* format = new wxStaticBoxSizer(wxVERTICAL, this, L"Formát čísel");
    {
        wxWindow* box = format->GetStaticBox();
        format->Add(new wxRadioButton(box, kFormatDefault, L"Implicitní", wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP), 0, wxALL, 3);
        auto* fixed = new wxBoxSizer(wxHORIZONTAL);
        fixed->Add(new wxRadioButton(box, kFormatFixed, L"Pevná des. místa"), 0, wxALIGN_CENTER_VERTICAL);
        wxTextCtrl* decimals = addEdit(box, AxisControl::DecimalsEdit);
        // The minimum size overrides the 110 pixels from addEdit() in the layout, as the field
        // shares its row with a radio button.
        decimals->SetMinSize(wxSize(50, -1));
        fixed->Add(decimals, 0, wxLEFT, 6);
        format->Add(fixed, 0, wxALL, 3);
        format->Add(new wxRadioButton(box, kFormatExponential, L"Exponenciální"), 0, wxALL, 3);
    }
    auto* ticks = new wxStaticBoxSizer(wxVERTICAL, this, L"Značky");
    {
        wxWindow* box = ticks->GetStaticBox();
        auto* grid = new wxFlexGridSizer(4, 4, 6);
        // The logic may supply its own words for the two directions; an empty text falls back to
        // the general ones. Both rows of ticks use the same captions.
        const wxString outer = m_logic.GetOuterTicksText().IsEmpty() ? wxString(L"Vnější") : ToWx(m_logic.GetOuterTicksText());
        const wxString inner = m_logic.GetInnerTicksText().IsEmpty() ? wxString(L"Vnitřní") : ToWx(m_logic.GetInnerTicksText());
        grid->Add(new wxStaticText(box, wxID_ANY, L"Hlavní značka"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxRadioButton(box, kMajorBoth, L"Normální", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        grid->Add(new wxRadioButton(box, kMajorOuter, outer));
        grid->Add(new wxRadioButton(box, kMajorInner, inner));
        grid->Add(new wxStaticText(box, wxID_ANY, L"Pom. značka"), 0, wxALIGN_CENTER_VERTICAL);
        // The second wxRB_GROUP separates the minor ticks from the major ones. Without it the six
        // buttons in this box would form a single group, and choosing a minor tick would clear the
        // major one.
        grid->Add(new wxRadioButton(box, kMinorBoth, L"Normální", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        grid->Add(new wxRadioButton(box, kMinorOuter, outer));
        grid->Add(new wxRadioButton(box, kMinorInner, inner));
        ticks->Add(grid, 0, wxALL, 4);
    }
    auto* preview = new wxStaticBoxSizer(wxVERTICAL, this, L"Náhled");
    // Has to exist before the first showState() at the end of the constructor, which refreshes it
    // without a test.
    m_preview = new C2DAxisStatic(preview->GetStaticBox(), m_logic, ConvertDialogToPixels(wxSize(108, 37)));
    preview->Add(m_preview, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 4);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(text, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(range, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(scale, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(autoStep, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(step, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(format, 0, wxEXPAND | wxBOTTOM, 6);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 1, wxEXPAND | wxRIGHT, 8);
    columns->Add(right, 1, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(ticks, 1, wxEXPAND | wxRIGHT, 8);
    bottom->Add(preview, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 0, wxEXPAND | wxALL, 6);
    top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(top);

    // Command events travel up from the control to the page, so they can be bound here by id
    // without keeping pointers to the controls. The whole state is shown again after each click,
    // because one switch can change the text or the enabled state of other controls.
    const auto check = [this](int aId, auto aAction) {
        Bind(wxEVT_CHECKBOX, [this, aAction](wxCommandEvent& aEvent) {
            (m_logic.*aAction)(aEvent.IsChecked());
            showState();
        }, aId);
    };
    check(AxisControl::AutoMinCheck, &CAxisPageLogic::OnAutoMinClicked);
    check(AxisControl::AutoMaxCheck, &CAxisPageLogic::OnAutoMaxClicked);
    check(AxisControl::AutoStepCheck, &CAxisPageLogic::OnAutoStepClicked);
    check(AxisControl::MultiplesCheck, &CAxisPageLogic::OnMultiplesClicked);
    // Works like check(), but the number passed on is fixed when the button is bound: a click on
    // kFormatFixed calls OnNumberFormatClicked(1). The values must follow the positions in the
    // setRadios() lists.
    const auto radio = [this](int aId, int aValue, void (CAxisPageLogic::*aAction)(int)) {
        Bind(wxEVT_RADIOBUTTON, [this, aValue, aAction](wxCommandEvent&) {
            (m_logic.*aAction)(aValue);
            showState();
        }, aId);
    };
    radio(AxisControl::LinearRadio, 0, &CAxisPageLogic::OnScaleClicked);
    radio(AxisControl::Log10Radio, 1, &CAxisPageLogic::OnScaleClicked);
    radio(AxisControl::LnRadio, 2, &CAxisPageLogic::OnScaleClicked);
    radio(kFormatDefault, 0, &CAxisPageLogic::OnNumberFormatClicked);
    radio(kFormatFixed, 1, &CAxisPageLogic::OnNumberFormatClicked);
    radio(kFormatExponential, 2, &CAxisPageLogic::OnNumberFormatClicked);
    radio(kMajorBoth, 0, &CAxisPageLogic::OnMajorTicksClicked);
    radio(kMajorOuter, 1, &CAxisPageLogic::OnMajorTicksClicked);
    radio(kMajorInner, 2, &CAxisPageLogic::OnMajorTicksClicked);
    radio(kMinorBoth, 0, &CAxisPageLogic::OnMinorTicksClicked);
    radio(kMinorOuter, 1, &CAxisPageLogic::OnMinorTicksClicked);
    radio(kMinorInner, 2, &CAxisPageLogic::OnMinorTicksClicked);
    showState();
}

// Copies the complete state of the logic into the controls and decides nothing itself. While
// m_showing is set, the text handlers ignore what happens, so showing a value can neither count as
// typing nor set m_pending.
void C2DAxisPropertyPage::showState()
{
    m_showing = true;
    for (int id : kAxisEdits)
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id)))
        {
            ShowText(edit, m_logic.GetText(id));
            edit->Enable(m_logic.IsEnabled(id));
        }
    // A control that is not found is passed over. The last argument is left out for the boxes that
    // stay enabled all the time.
    const auto setCheck = [this](int aId, bool aOn, bool aEnabled = true) {
        if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(aId)))
        {
            box->SetValue(aOn);
            box->Enable(aEnabled);
        }
    };
    setCheck(AxisControl::AutoMinCheck, m_logic.IsAutoMin(), m_logic.IsEnabled(AxisControl::AutoMinCheck));
    setCheck(AxisControl::AutoMaxCheck, m_logic.IsAutoMax(), m_logic.IsEnabled(AxisControl::AutoMaxCheck));
    setCheck(AxisControl::AutoStepCheck, m_logic.IsAutoStep());
    setCheck(AxisControl::MultiplesCheck, m_logic.GetMultiples());
    // The button whose position in the list equals aValue is switched on. With the number format
    // 1, the list {1721, 1719, 1720} switches on 1719, the button for fixed decimals.
    const auto setRadios = [this](std::initializer_list<int> aIds, int aValue) {
        int index = 0;
        for (int id : aIds)
        {
            if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(id)))
                button->SetValue(index == aValue);
            ++index;
        }
    };
    setRadios({AxisControl::LinearRadio, AxisControl::Log10Radio, AxisControl::LnRadio}, m_logic.GetScale());
    setRadios({kFormatDefault, kFormatFixed, kFormatExponential}, m_logic.GetNumberFormat());
    setRadios({kMajorBoth, kMajorOuter, kMajorInner}, m_logic.GetMajorTicks());
    setRadios({kMinorBoth, kMinorOuter, kMinorInner}, m_logic.GetMinorTicks());
    // The linear button is left out on purpose of this loop: it stays available whatever the logic
    // says about the two logarithmic scales.
    for (int id : {AxisControl::Log10Radio, AxisControl::LnRadio})
        if (wxWindow* button = FindWindow(id))
            button->Enable(m_logic.IsEnabled(id));
    m_preview->Refresh();
    m_showing = false;
}

bool C2DAxisPropertyPage::leave(int aId)
{
    // OnFieldLeft() can open a message box, which moves the focus and may lead back here while the
    // first question is still open. The nested call is answered with a refusal, so the user is
    // asked only once.
    if (m_refusing)
        return false;
    m_refusing = true;
    const bool accepted = m_logic.OnFieldLeft(aId);
    m_refusing = false;
    // A refused field stays pending, so the next page change, OK or Apply asks about it again.
    // Accepting one field does not clear the mark of another one typed into later.
    if (accepted && m_pending == aId)
        m_pending = 0;
    // The controls are brought up to date before the focus goes back, so SelectAll() below marks
    // the text that is finally shown and the user can type over it.
    showState();
    if (!accepted)
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(aId)))
        {
            edit->SetFocus();
            edit->SelectAll();
        }
    return accepted;
}

// m_pending is 0 when nothing was typed since the last accepted field. A false result makes the
// sheet keep this page in front and stay open.
bool C2DAxisPropertyPage::CommitPending()
{
    // The field typed into last, wherever the focus went since (a click on OK takes it).
    return m_pending == 0 || leave(m_pending);
}

// --- C2DAxesLayoutPage -------------------------------------------------------------------------

namespace
{
constexpr int kXTextId = 1763;
// These arrays and kPositionNames share one index: 0 upper left, 1 upper right, 2 lower left, 3
// lower right. The same number goes to the logic as the position.
constexpr int kPositionTextIds[4] = {1765, 1766, 1767, 1768};
constexpr int kPlaceIds[4] = {1769, 1771, 1773, 1775};
constexpr int kFreeIds[4] = {1770, 1772, 1774, 1776};
constexpr int kUpperListId = 1764;
constexpr int kLowerListId = 1777;
constexpr int kDownId = 1778;
constexpr int kUpId = 1779;
const wchar_t* const kPositionNames[4] = {L"Osa vlevo nahoře", L"Osa vpravo nahoře", L"Osa vlevo dole",
                                          L"Osa vpravo dole"};

void ShowList(wxListBox* aBox, const CStyleItemList& aList)
{
    wxArrayString items;
    for (const SStyleItem& item : aList.Items())
        items.Add(ToWx(item.text));
    // Set() drops the selection and the scroll position, so an unchanged list is not filled again.
    // Setting the selection from code sends no event, so the handlers that call showState() are
    // not started a second time.
    if (aBox->GetStrings() != items)
        aBox->Set(items);
    if (aList.GetCurSel() >= 0)
        aBox->SetSelection(aList.GetCurSel());
    else
        aBox->SetSelection(wxNOT_FOUND);
}
} // namespace

C2DAxesLayoutPage::C2DAxesLayoutPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet)
    : C2DSheetPage(aSheet, L"Osy"), m_logic(aSet)
{
    m_logic.SetModifiedCallback([this] { SetModified(); });
    m_logic.Init();
    const wxColour red(255, 0, 0);
    const auto redText = [&](wxWindow* aParent, int aId) {
        auto* text = new wxStaticText(aParent, aId, wxString(), wxDefaultPosition, wxSize(140, -1));
        text->SetForegroundColour(red);
        return text;
    };
    // Builds one position with its text and two buttons. The button that places an axis stands on
    // the outer side and the one that frees it next to the list, so on the right both the arrows
    // and the order are mirrored.
    const auto position = [&](int aPosition, bool aLeft) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, kPositionNames[aPosition]);
        m_positions[aPosition] = redText(box->GetStaticBox(), kPositionTextIds[aPosition]);
        box->Add(m_positions[aPosition], 0, wxALL, 4);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        // Left positions take an axis with "<---"; right positions with "--->".
        auto* place = new wxButton(box->GetStaticBox(), kPlaceIds[aPosition], aLeft ? L"<---" : L"--->",
                                   wxDefaultPosition, wxSize(60, -1));
        auto* free = new wxButton(box->GetStaticBox(), kFreeIds[aPosition], aLeft ? L"--->" : L"<---",
                                  wxDefaultPosition, wxSize(60, -1));
        buttons->Add(aLeft ? place : free, 0, wxRIGHT, 4);
        buttons->Add(aLeft ? free : place);
        box->Add(buttons, 0, wxALL, 4);
        // aPosition is copied into the handlers, since they run long after this helper has
        // returned.
        Bind(wxEVT_BUTTON, [this, aPosition](wxCommandEvent&) {
            m_logic.OnPlace(aPosition);
            showState();
        }, kPlaceIds[aPosition]);
        Bind(wxEVT_BUTTON, [this, aPosition](wxCommandEvent&) {
            m_logic.OnFree(aPosition);
            showState();
        }, kFreeIds[aPosition]);
        return box;
    };
    const wxSize listSize = ConvertDialogToPixels(wxSize(80, 50));
    m_upper = new wxListBox(this, kUpperListId, wxDefaultPosition, listSize);
    m_lower = new wxListBox(this, kLowerListId, wxDefaultPosition, listSize);
    // The logic learns the new selection and showState() writes both lists back from it, so the
    // logic has the last word on which lines stay selected.
    m_upper->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_logic.OnUpperSelected(m_upper->GetSelection());
        showState();
    });
    m_lower->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        m_logic.OnLowerSelected(m_lower->GetSelection());
        showState();
    });

    auto* xRow = new wxBoxSizer(wxHORIZONTAL);
    xRow->Add(new wxStaticText(this, wxID_ANY, L"Osa x:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_xText = redText(this, kXTextId);
    xRow->Add(m_xText, 1, wxALIGN_CENTER_VERTICAL);

    // Positions 0 and 1 stand on either side of the upper list, and positions 2 and 3 on either
    // side of the lower one. Every index has to be built once before showState() runs.
    auto* upperRow = new wxBoxSizer(wxHORIZONTAL);
    upperRow->Add(position(0, true), 0, wxALIGN_CENTER_VERTICAL);
    upperRow->Add(m_upper, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    upperRow->Add(position(1, false), 0, wxALIGN_CENTER_VERTICAL);
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(new wxButton(this, kDownId, L"Dolů"), 0, wxRIGHT, 6);
    middle->Add(new wxButton(this, kUpId, L"Nahoru"));
    auto* lowerRow = new wxBoxSizer(wxHORIZONTAL);
    lowerRow->Add(position(2, true), 0, wxALIGN_CENTER_VERTICAL);
    lowerRow->Add(m_lower, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);
    lowerRow->Add(position(3, false), 0, wxALIGN_CENTER_VERTICAL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnDown();
        showState();
    }, kDownId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnUp();
        showState();
    }, kUpId);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(xRow, 0, wxEXPAND | wxALL, 8);
    top->Add(upperRow, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(middle, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    top->Add(lowerRow, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    showState();
}

// Relies on the complete page: the position texts and the buttons found by id are used without a
// test, so this may run only after all controls have been created.
void C2DAxesLayoutPage::showState()
{
    m_xText->SetLabel(ToWx(m_logic.GetXText()));
    for (int p = 0; p < 4; ++p)
    {
        m_positions[p]->SetLabel(ToWx(m_logic.GetPositionText(p)));
        FindWindow(kPlaceIds[p])->Enable(m_logic.CanPlace(p));
        FindWindow(kFreeIds[p])->Enable(m_logic.CanFree(p));
    }
    ShowList(m_upper, m_logic.UpperList());
    ShowList(m_lower, m_logic.LowerList());
    FindWindow(kDownId)->Enable(m_logic.CanMoveDown());
    FindWindow(kUpId)->Enable(m_logic.CanMoveUp());
}

// --- C2DGridPropertyPage -----------------------------------------------------------------------

namespace
{
// The first index is the line, in the order of CGridPageLogic::Line, and the second the axis, in
// the order of kGridAxisNames. There are two rows of check boxes against three ids for colour and
// style, as the check points have no switch per axis.
constexpr int kGridCheckIds[2][5] = {{1729, 1730, 1731, 1732, 1733}, {1736, 1737, 1738, 1739, 1740}};
constexpr int kGridColourIds[3] = {1734, 1741, 1743};
constexpr int kGridStyleIds[3] = {1735, 1742, 1744};
const wchar_t* const kGridAxisNames[5] = {L"osa x", L"osa y vlevo nahoře", L"osa y vpravo nahoře",
                                          L"osa y vlevo dole", L"osa y vpravo dole"};
} // namespace

C2DGridPropertyPage::C2DGridPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet)
    : C2DSheetPage(aSheet, L"Mřížka"), m_logic(aSet)
{
    m_logic.SetModifiedCallback([this] { SetModified(); });
    m_logic.Init();
    const wxSize comboSize(170, -1);
    // Builds one box for a line of the grid. Its number is used directly as the index into the id
    // tables and the member arrays, and it is cast back to the enum when the logic is called.
    const auto group = [&](const wchar_t* aTitle, int aLine, bool aChecks) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, aTitle);
        wxWindow* parent = box->GetStaticBox();
        if (aChecks)
        {
            // The x axis on a row of its own, then the y axes as they stand: left and right.
            auto* checks = new wxFlexGridSizer(2, 2, 12);
            for (int axis = 0; axis < 5; ++axis)
            {
                auto* check = new wxCheckBox(parent, kGridCheckIds[aLine][axis], kGridAxisNames[axis]);
                m_checks[aLine][axis] = check;
                checks->Add(check);
                // The empty cell completes the first row: the five boxes then take the cells 0, 2,
                // 3, 4 and 5 of the two-column grid.
                if (axis == 0)
                    checks->AddSpacer(0);
                check->Bind(wxEVT_CHECKBOX, [this, aLine, axis](wxCommandEvent& aEvent) {
                    m_logic.OnGridClicked(static_cast<CGridPageLogic::Line>(aLine), axis, aEvent.IsChecked());
                    showState();
                });
            }
            box->Add(checks, 0, wxALL, 4);
        }
        // Both combo boxes start without entries; showState() fills them from the lists of the
        // logic.
        m_colours[aLine] = new CColorComboBox(parent, kGridColourIds[aLine], comboSize);
        m_styles[aLine] = new CLineStyleComboBox(parent, kGridStyleIds[aLine], comboSize);
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, parent, L"Barva čáry:", m_colours[aLine]);
        AddRow(grid, parent, L"Styl čáry:", m_styles[aLine]);
        box->Add(grid, 0, wxALL, 4);
        m_colours[aLine]->Bind(wxEVT_COMBOBOX, [this, aLine](wxCommandEvent& aEvent) {
            m_logic.OnColourSelected(static_cast<CGridPageLogic::Line>(aLine), aEvent.GetSelection());
            showState();
        });
        m_styles[aLine]->Bind(wxEVT_COMBOBOX, [this, aLine](wxCommandEvent& aEvent) {
            m_logic.OnStyleSelected(static_cast<CGridPageLogic::Line>(aLine), aEvent.GetSelection());
            showState();
        });
        return box;
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group(L"Hlavní mřížka", CGridPageLogic::MainGrid, true), 0, wxEXPAND | wxALL, 6);
    top->Add(group(L"Pomocná mřížka", CGridPageLogic::AuxGrid, true), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top->Add(group(L"Kontrolní body", CGridPageLogic::CheckPoints, false), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    showState();
}

void C2DGridPropertyPage::showState()
{
    for (int line = 0; line < 2; ++line)
        for (int axis = 0; axis < 5; ++axis)
        {
            m_checks[line][axis]->SetValue(m_logic.GetGrid(static_cast<CGridPageLogic::Line>(line), axis));
            // Whether a box can be used depends on the axis alone, so the main and the auxiliary
            // grid are enabled together for each axis.
            m_checks[line][axis]->Enable(m_logic.IsGridEnabled(axis));
        }
    for (int line = 0; line < 3; ++line)
    {
        // The logic keeps the entries as well as the selection, so a choice that alters the list
        // itself is shown by the same call.
        m_colours[line]->ShowList(m_logic.Colours(static_cast<CGridPageLogic::Line>(line)));
        m_styles[line]->ShowList(m_logic.Styles(static_cast<CGridPageLogic::Line>(line)));
    }
}

// --- C2DTitlesStatic, C2DTitlesPropertyPage ------------------------------------------------------

C2DTitlesStatic::C2DTitlesStatic(wxWindow* aParent, const CTitlesPageLogic& aPage, const wxSize& aSize)
    : wxWindow(aParent, 1706, wxDefaultPosition, aSize, wxBORDER_SUNKEN), m_page(aPage)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &C2DTitlesStatic::onPaint, this);
}

void C2DTitlesStatic::onPaint(wxPaintEvent&)
{
    // The paint DC has to be created even when nothing is drawn. On Windows it is what marks the
    // area as painted; without it the system would go on sending paint events.
    wxPaintDC dc(this);
    // Nothing at all, not even the background, while both texts are empty.
    if (m_page.GetTitle().IsEmpty() && m_page.GetSubtitle().IsEmpty())
        return;
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    // Keeps a text that is wider or taller than the preview inside it.
    dc.SetClippingRegion(wxRect(size));
    const int ppi = dc.GetPPI().y > 0 ? dc.GetPPI().y : ScreenPixelsPerInch();
    int       y = 0;
    // Draws one line of text and returns its font height in pixels, from which the place of the
    // next line is worked out. The font is taken by value because its height is converted to
    // pixels here, while the logic's own font must stay unchanged. A negative height is valid in a
    // LOGFONT, hence the absolute value.
    const auto draw = [&](const CString& aText, LOGFONT aFont, COLORREF aColour, unsigned aAlign, int aTop) {
        aFont.lfHeight = FontPointsToPixels(aFont.lfHeight, ppi);
        const int height = std::abs(aFont.lfHeight);
        dc.SetFont(FontFromLogFont(aFont, ppi));
        dc.SetTextForeground(ToWxColour(aColour));
        const wxString text = ToWx(aText);
        const int      width = dc.GetTextExtent(text).x;
        int            x = 0;
        // In a preview 300 pixels wide, a text of 100 starts at 100 when centred, at 200 when
        // aligned right and at 0 otherwise. A right-aligned text of 400 starts at -100, so its
        // beginning is cut off and its end stays visible.
        switch (CTitlesPageLogic::AlignIndexOf(aAlign))
        {
        case 2: x = size.x / 2 - width / 2; break;
        case 1: x = size.x - width; break;
        default: break;
        }
        dc.DrawText(text, x, aTop + height / 4);
        return height;
    };
    if (!m_page.GetTitle().IsEmpty())
    {
        const int h = draw(m_page.GetTitle(), m_page.GetTitleFont(), m_page.GetTitleColour(), m_page.GetTitleAlign(), 0);
        // A title of height 20 starts at 5, a quarter of its height, and puts the subtitle's row
        // at 5 + 25 = 30. Without a title y stays 0 and the subtitle moves up to the top.
        y = h / 4 + h * 5 / 4;
    }
    if (!m_page.GetSubtitle().IsEmpty())
        draw(m_page.GetSubtitle(), m_page.GetSubtitleFont(), m_page.GetSubtitleColour(), m_page.GetSubtitleAlign(), y);
    dc.DestroyClippingRegion();
}

C2DTitlesPropertyPage::C2DTitlesPropertyPage(C2DPropertySheet& aSheet, C2DGraphSet* aSet)
    : C2DSheetPage(aSheet, L"Nadpisy"), m_logic(aSet)
{
    m_logic.SetModifiedCallback([this] { SetModified(); });
    m_logic.Init();
    // The position in this list is the alignment index the logic works with: 0 left, 1 right, 2
    // centre, the same numbers the preview gets from AlignIndexOf(). Another order would change
    // the meaning of a choice.
    wxArrayString aligns;
    aligns.Add(L"Left");
    aligns.Add(L"Right");
    aligns.Add(L"Center");
    // aEdit is a reference to the member, so the helper sets m_title or m_subtitle as it creates
    // the field. The other controls are reached later by their ids.
    const auto group = [&](const wchar_t* aTitle, int aEditId, int aAlignId, int aFontId, wxTextCtrl*& aEdit) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, aTitle);
        wxWindow* parent = box->GetStaticBox();
        aEdit = new wxTextCtrl(parent, aEditId, wxString(), wxDefaultPosition, wxSize(360, -1));
        box->Add(aEdit, 0, wxEXPAND | wxALL, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(parent, wxID_ANY, L"Zarovnání:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(new wxChoice(parent, aAlignId, wxDefaultPosition, wxDefaultSize, aligns), 0, wxRIGHT, 12);
        row->AddStretchSpacer();
        row->Add(new wxButton(parent, aFontId, L"Písmo a barva..."));
        box->Add(row, 0, wxEXPAND | wxALL, 4);
        return box;
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group(L"Nadpis", 1700, 1701, 1702, m_title), 0, wxEXPAND | wxALL, 6);
    top->Add(group(L"Podnadpis", 1703, 1704, 1705, m_subtitle), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    auto* preview = new wxStaticBoxSizer(wxVERTICAL, this, L"Náhled");
    m_preview = new C2DTitlesStatic(preview->GetStaticBox(), m_logic, ConvertDialogToPixels(wxSize(213, 64)));
    preview->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    top->Add(preview, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);

    // The first values go in before the handlers are bound, so opening the page does not count as
    // a change.
    ShowText(m_title, m_logic.GetTitle());
    ShowText(m_subtitle, m_logic.GetSubtitle());
    dynamic_cast<wxChoice*>(FindWindow(1701))->SetSelection(m_logic.GetTitleAlignIndex());
    dynamic_cast<wxChoice*>(FindWindow(1704))->SetSelection(m_logic.GetSubtitleAlignIndex());

    // Both fields share this handler, and the logic always receives the two texts together. The
    // controls already show what the user entered, so only the preview is brought up to date.
    const auto texts = [this](wxCommandEvent&) {
        m_logic.OnTextChanged(FromWx(m_title->GetValue()), FromWx(m_subtitle->GetValue()));
        m_preview->Refresh();
    };
    m_title->Bind(wxEVT_TEXT, texts);
    m_subtitle->Bind(wxEVT_TEXT, texts);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& aEvent) {
        m_logic.OnTitleAlignSelected(aEvent.GetSelection());
        m_preview->Refresh();
    }, 1701);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& aEvent) {
        m_logic.OnSubtitleAlignSelected(aEvent.GetSelection());
        m_preview->Refresh();
    }, 1704);
    // The page shows the chosen font and colour nowhere but in the preview, so that is what has to
    // be repainted when the call returns.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnTitleFont(ScreenPixelsPerInch());
        m_preview->Refresh();
    }, 1702);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_logic.OnSubtitleFont(ScreenPixelsPerInch());
        m_preview->Refresh();
    }, 1705);
}

// --- C2DGraphsPropertyPage ---------------------------------------------------------------------

C2DGraphsPropertyPage::C2DGraphsPropertyPage(C2DPropertySheet& aSheet, C2DGraphSubSet* aSubSet)
    : C2DSheetPage(aSheet, L"Grafy"), m_logic(aSubSet)
{
    m_logic.SetModifiedCallback([this] { SetModified(); });

    auto* graphs = new wxStaticBoxSizer(wxVERTICAL, this, L"Grafy");
    // Without wxLC_SINGLE_SEL several curves can be selected at once, and the properties on the
    // right then stand for the whole selection.
    m_list = new wxListCtrl(graphs->GetStaticBox(), 1745, wxDefaultPosition, ConvertDialogToPixels(wxSize(110, 183)),
                            wxLC_REPORT | wxLC_NO_HEADER);
    // AssignImageList() hands the images over to the control, which deletes them; SetImageList()
    // would leave them to the page.
    m_list->AssignImageList(MakeCurveImages(), wxIMAGE_LIST_SMALL);
    m_list->EnableCheckBoxes(true);
    m_list->AppendColumn(L"Graphs");
    graphs->Add(m_list, 1, wxEXPAND | wxALL, 4);

    const wxSize comboSize(170, -1);
    auto* properties = new wxStaticBoxSizer(wxVERTICAL, this, L"Vlastnosti");
    {
        wxWindow* box = properties->GetStaticBox();
        m_name = new wxTextCtrl(box, 1746, wxString(), wxDefaultPosition, comboSize);
        m_colour = new CColorComboBox(box, 1747, comboSize);
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, box, L"Název:", m_name);
        AddRow(grid, box, L"Barva:", m_colour);
        properties->Add(grid, 0, wxEXPAND | wxALL, 4);
    }
    auto* line = new wxStaticBoxSizer(wxVERTICAL, this, CatalogueText(IDS_LINE_GROUP));
    // The box is kept because showState() changes its title to suit the selection.
    m_lineGroup = line->GetStaticBox();
    m_lineGroup->SetId(1748);
    {
        m_width = new CLineThicknessComboBox(m_lineGroup, 1749, comboSize);
        m_style = new CLineStyleComboBox(m_lineGroup, 1750, comboSize);
        wxFlexGridSizer* grid = MakeGrid();
        AddRow(grid, m_lineGroup, L"Tloušťka:", m_width);
        AddRow(grid, m_lineGroup, L"Styl:", m_style);
        line->Add(grid, 0, wxEXPAND | wxALL, 4);
    }
    m_linePanel = new C2DLineChartDlg(this);
    m_polygonPanel = new C2DPolygonChartDlg(this);
    m_functionPanel = new C2DFunctionDlg(this);
    auto* legend = new wxStaticBoxSizer(wxVERTICAL, this, L"Legenda");
    m_legend = new wxCheckBox(legend->GetStaticBox(), 1761, L"Zobrazit v legendě");
    legend->Add(m_legend, 0, wxALL, 4);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(properties, 0, wxEXPAND | wxBOTTOM, 6);
    right->Add(line, 0, wxEXPAND | wxBOTTOM, 6);
    // The three panels share one place; the page shows the one that fits.
    right->Add(m_linePanel, 0, wxEXPAND);
    right->Add(m_polygonPanel, 0, wxEXPAND);
    right->Add(m_functionPanel, 0, wxEXPAND);
    right->AddStretchSpacer();
    right->Add(legend, 0, wxEXPAND | wxTOP, 6);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(graphs, 1, wxEXPAND | wxALL, 6);
    top->Add(right, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);

    // The panels get the same subset as the logic. They report their own changes through the
    // callbacks below, and the logic passes the news on to the sheet.
    m_linePanel->SetSubSet(aSubSet);
    m_polygonPanel->SetSubSet(aSubSet);
    m_functionPanel->SetSubSet(aSubSet);
    m_linePanel->SetChangedCallback([this] { m_logic.OnPanelChanged(); });
    m_polygonPanel->SetChangedCallback([this] { m_logic.OnPanelChanged(); });
    m_functionPanel->SetChangedCallback([this] { m_logic.OnPanelChanged(); });

    m_logic.Init();
    m_filling = true;
    // The lines are appended in the order of the logic, so the row number in the list is the index
    // into Lines(). The handlers below depend on this when they pass GetIndex() on, and sorting
    // the list would break it.
    for (const CCurvePageLogic::SLine& l : m_logic.Lines())
    {
        const long item = m_list->InsertItem(m_list->GetItemCount(), ToWx(l.text), l.image);
        m_list->CheckItem(item, l.checked);
        if (l.selected)
            m_list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    m_filling = false;
    // The one column spans the list.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& aEvent) {
        aEvent.Skip();
        // Two pixels are held back from the client width, so a width of 200 gives a column of 198.
        // The lower bound of 40 keeps the column usable while the list is still tiny: 30 would
        // give only 28.
        m_list->SetColumnWidth(0, std::max(m_list->GetClientSize().x - 2, 40));
    });

    // Moving the selection arrives as separate events for the line left and the line entered. The
    // logic may therefore pass through a state with another number of selected lines before it
    // settles.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& aEvent) { onItemState(aEvent, true); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& aEvent) { onItemState(aEvent, false); });
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& aEvent) {
        if (!m_filling)
            m_logic.OnLineChecked(static_cast<int>(aEvent.GetIndex()), true);
    });
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, [this](wxListEvent& aEvent) {
        if (!m_filling)
            m_logic.OnLineChecked(static_cast<int>(aEvent.GetIndex()), false);
    });
    // Only typing renames: the texts a refresh shows go in without a change event.
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_filling)
            m_logic.OnNameTyped(FromWx(m_name->GetValue()));
    });
    // The list keeps the old name while the user types. OnNameLeft() returns the line whose text
    // must be renewed, or a negative number when there is none.
    m_name->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& aEvent) {
        aEvent.Skip();
        const int line = m_logic.OnNameLeft();
        if (line >= 0)
            m_list->SetItemText(line, ToWx(m_logic.Lines()[static_cast<std::size_t>(line)].text));
    });
    m_colour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnColourSelected(aEvent.GetSelection());
        showState();
    });
    m_width->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnWidthSelected(aEvent.GetSelection());
        showState();
    });
    m_style->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnStyleSelected(aEvent.GetSelection());
        showState();
    });
    m_legend->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& aEvent) {
        m_logic.OnLegendClicked(aEvent.IsChecked());
        showState();
    });
    showState();
    // The page is measured only now, when showState() has hidden the panels that do not apply.
    Fit();
}

// Changes that the page makes itself while m_filling is set are not passed on, so they cannot
// alter the selection known to the logic.
void C2DGraphsPropertyPage::onItemState(wxListEvent& aEvent, bool aSelected)
{
    if (m_filling)
        return;
    m_logic.OnLineSelected(static_cast<int>(aEvent.GetIndex()), aSelected);
    showState();
}

void C2DGraphsPropertyPage::showState()
{
    // Raised only around the name field, whose text handler would otherwise take the shown text
    // for a new name typed by the user.
    m_filling = true;
    ShowText(m_name, m_logic.GetNameText());
    m_filling = false;
    m_colour->ShowList(m_logic.Colours());
    m_width->ShowList(m_logic.Widths());
    m_style->ShowList(m_logic.Styles());
    m_legend->SetValue(m_logic.IsLegendChecked());
    // One answer covers the common controls. The panels are not in this list and look after their
    // own controls in RefreshControls().
    const bool enabled = m_logic.AreControlsEnabled();
    for (wxWindow* control : {static_cast<wxWindow*>(m_name), static_cast<wxWindow*>(m_colour),
                              static_cast<wxWindow*>(m_width), static_cast<wxWindow*>(m_style),
                              static_cast<wxWindow*>(m_legend)})
        control->Enable(enabled);
    // The logic may give the group a title that fits the selection; an empty one brings back the
    // general title from the catalogue.
    m_lineGroup->SetLabel(ToWx(m_logic.GetLineGroupTitle().IsEmpty() ? LoadCatalogueText(IDS_LINE_GROUP)
                                                                   : m_logic.GetLineGroupTitle()));
    using Panel = CCurvePageLogic::Panel;
    // At most one of the panels is visible, and a value other than these three hides them all.
    // Only the visible one is refreshed; a hidden panel may be out of date, but it is refreshed
    // when it next comes up.
    const Panel panel = m_logic.GetPanel();
    m_linePanel->Show(panel == Panel::Line);
    m_polygonPanel->Show(panel == Panel::Polygon);
    m_functionPanel->Show(panel == Panel::Function);
    switch (panel)
    {
    case Panel::Line: m_linePanel->RefreshControls(); break;
    case Panel::Polygon: m_polygonPanel->RefreshControls(); break;
    case Panel::Function: m_functionPanel->RefreshControls(); break;
    default: break;
    }
    // Hidden windows take no room in a sizer, so the column has to be arranged again after a panel
    // was exchanged.
    Layout();
}

// --- C2DGraphSubSetDlg -------------------------------------------------------------------------

C2DGraphSubSetDlg::C2DGraphSubSetDlg(wxWindow* aParent) : wxDialog(aParent, 1658, L"Osa y")
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, L"Osy y");
    m_list = new wxListBox(box->GetStaticBox(), 1762, wxDefaultPosition, ConvertDialogToPixels(wxSize(90, 80)));
    box->Add(m_list, 1, wxEXPAND | wxALL, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxEXPAND | wxALL, 6);
    auto* buttons = CreateOkCancelButtons(this, L"Zrušit");
    top->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Without a selection the list gives -1, so m_chosen stays null although the dialog ends
        // with OK. The caller then gets the same result as after Cancel.
        const int line = m_list->GetSelection();
        if (line >= 0 && line < static_cast<int>(m_candidates.size()))
            m_chosen = m_candidates[static_cast<std::size_t>(line)];
        EndModal(wxID_OK);
    }, wxID_OK);
}

// The list is filled here and not in the constructor, because the candidates are set after the
// dialog has been created. Row n stands for m_candidates[n], which the OK handler relies on.
// Clearing both the choice and the list lets the dialog be shown again.
int C2DGraphSubSetDlg::ShowModal()
{
    m_chosen = nullptr;
    m_list->Clear();
    for (C2DGraphSubSet* subset : m_candidates)
        m_list->Append(ToWx(subset->GetTitle()));
    return wxDialog::ShowModal();
}

// --- C2DSheetRunner ----------------------------------------------------------------------------

void C2DSheetRunner::SetShownHook(std::function<void(wxDialog&)> aHook)
{
    // Replaces the previous hook; an empty function switches it off.
    g_shownHook = std::move(aHook);
}

bool C2DSheetRunner::RunSheet(const S2DSheetRequest& aRequest)
{
    // Without both sets no window opens, and the caller gets the same false as after Cancel.
    if (!aRequest.target || !aRequest.working)
        return false;
    // The sheet lives on the stack for the length of this call, while the pages are created with
    // new and belong to its book control.
    C2DPropertySheet sheet(aRequest.caption, nullptr, aRequest.activePage);
    sheet.SetGraphSet(aRequest.target);
    sheet.SetWorkingSet(aRequest.working);
    sheet.SetHostWnd(aRequest.page);
    using Kind = S2DSheetPage::Kind;
    // The active page counts the pages really added: an axis entry with neither the x axis nor a
    // subset, or a curve entry without a subset, adds none.
    for (const S2DSheetPage& page : aRequest.pages)
    {
        switch (page.kind)
        {
        case Kind::AxesLayout: sheet.AddPage(new C2DAxesLayoutPage(sheet, aRequest.working)); break;
        case Kind::Axis:
            // The x axis takes precedence, so a subset given along with it is ignored. Only a y
            // axis has a side and limits that can be locked.
            if (page.xAxis)
                sheet.AddPage(new C2DAxisPropertyPage(sheet, page.caption, BindXAxis(*aRequest.working)));
            else if (page.subset)
                sheet.AddPage(new C2DAxisPropertyPage(
                    sheet, page.caption, BindYAxis(*page.subset, page.leftSide, page.minLocked, page.maxLocked)));
            break;
        case Kind::Curves:
            if (page.subset)
                sheet.AddPage(new C2DGraphsPropertyPage(sheet, page.subset));
            break;
        case Kind::Grid: sheet.AddPage(new C2DGridPropertyPage(sheet, aRequest.working)); break;
        case Kind::Titles: sheet.AddPage(new C2DTitlesPropertyPage(sheet, aRequest.working)); break;
        case Kind::Preview: sheet.AddPage(new C2DPreviewPropertyPage(sheet, aRequest.working)); break;
        }
    }
    sheet.Prepare();
    // The call is queued before ShowModal() and runs from the modal loop, when the window is up.
    // The reference stays valid because the sheet lives until that loop has ended. The hook is
    // tested again inside, as it may have been cleared in the meantime.
    if (g_shownHook)
        sheet.CallAfter([&sheet] {
            if (g_shownHook)
                g_shownHook(sheet);
        });
    // Only OK gives true. A user who pressed Apply and then Cancel gets false, although the
    // changes up to Apply were handed over.
    return sheet.ShowModal() == wxID_OK;
}

C2DGraphSubSet* C2DSheetRunner::ChooseSubSet(const std::vector<C2DGraphSubSet*>& aCandidates)
{
    C2DGraphSubSetDlg dialog(nullptr);
    // Has to be set before ShowModal(), which fills the list from it.
    dialog.m_candidates = aCandidates;
    if (g_shownHook)
        dialog.CallAfter([&dialog] {
            if (g_shownHook)
                g_shownHook(dialog);
        });
    // The result is one of the caller's own pointers, with no change of ownership, or null after
    // Cancel or an OK without a selected line.
    return dialog.ShowModal() == wxID_OK ? dialog.m_chosen : nullptr;
}
