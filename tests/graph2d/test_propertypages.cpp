// The property pages' decisions without windows: the curve page's refresh and choices, the axis
// page's checks of typed values, its tick preview, the axes layout's moves, the grid page's
// agreement rule and the titles page's alignment and fonts.
#include "graph2d/function.h"
#include "graph2d/numberformat.h"
#include "graph2d/propertypages.h"
#include "graphfixture.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include <gtest/gtest.h>

namespace
{
// Smallest concrete function curve: y equals x, with no stored points, so the page tests have a
// curve whose kind is FunctionCurve.
class CRampFunction : public C2DFunction
{
public:
    double    GetValue(double x) const override { return x; }
    // The base part is carried over by copyFields; the class adds no fields of its own, so nothing
    // else needs copying. A field added here would also have to be copied here.
    C2DGraph* Clone() const override
    {
        auto* copy = new CRampFunction;
        copyFields(*copy);
        return copy;
    }
};

// Expected wording is looked up by id, so a test compares the page with the catalogue and does not
// break when a text is reworded.
CString Text(std::uint32_t aId)
{
    return LoadCatalogueText(aId);
}

/// A set with three line curves, a function curve and a filled curve in its upper-left y axis,
/// and a scripted prompt.
struct PageFixture : GraphFixture
{
    // Scripted answers go in before the call that asks; with nothing queued a picker counts as
    // cancelled. Shown messages pile up in m_shown, so loops clear it before they check a new
    // case.
    CScriptedPrompt prompts;
    // Declared after prompts because it is built from it; members are destroyed in reverse order,
    // so the scope ends while prompts still exists.
    CPromptScope    scope{prompts};
    // Stays 0 until Watch connects a page, so a check for 0 means something only in a fixture or
    // test that has called Watch.
    int             modifiedCount = 0;

    // aWidth is in hundredths of a millimetre: the default 25 is 0.25 mm, and the 1.00 mm choice
    // gives 100.
    C2DGraph* Line(const wchar_t* aName, COLORREF aColour, int aWidth = 25)
    {
        _2D_GRAPH_DATA data;
        data.name = aName;
        data.colour = aColour;
        data.width = aWidth;
        return Add(data, {{0, 10}, {100, 90}});
    }
    // Attached straight to the subset, since a function curve has no points to hand to Add. The
    // returned pointer is for the test to inspect, not to delete.
    C2DGraph* Function(const wchar_t* aName)
    {
        auto* f = new CRampFunction;
        f->SetName(aName);
        subset->AttachGraph(f);
        return f;
    }
    // The polygon flag is what makes CCurvePageLogic::KindOf report a filled curve; the three
    // points outline a triangle.
    C2DGraph* Filled(const wchar_t* aName)
    {
        _2D_GRAPH_DATA data;
        data.name = aName;
        data.polygon = true;
        return Add(data, {{0, 0}, {50, 50}, {100, 0}});
    }
    // A template because the page classes are passed in by their own types. The callback captures
    // this, so a watched page must not report changes after the fixture is gone; pages that are
    // members of derived fixtures or locals of a test end earlier.
    template <class Logic>
    void Watch(Logic& aLogic)
    {
        aLogic.SetModifiedCallback([this] { ++modifiedCount; });
    }
};

// Five curves, created in declaration order, which is also their line order on the page: 0 red, 1
// custom, 2 hidden, 3 function, and 4 filled once it is made interactive. Moving a member changes
// the line numbers used throughout the tests.
struct CurvePage : PageFixture
{
    C2DGraph*       red = Line(L"Povrch", RGB(255, 0, 0));
    C2DGraph*       custom = Line(L"Jádro", RGB(10, 20, 30), 33);
    C2DGraph*       hidden = Line(L"Skryto", RGB(0, 0, 255));
    C2DGraph*       function = Function(L"Funkce");
    C2DGraph*       filled = Filled(L"Plocha");
    CCurvePageLogic page{subset};

    // Init is left to the tests, so they can still change selection or interactivity before the
    // page reads the curves.
    CurvePage()
    {
        hidden->SetHidden(true);
        filled->SetInteractive(false);
        Watch(page);
    }
    // Adds to the selection without clearing it, and needs page.Init() first, because the
    // arguments are indexes into the lines that Init builds.
    void Select(std::initializer_list<int> aLines)
    {
        for (int line : aLines)
            page.OnLineSelected(line, true);
    }
};
} // namespace

// --- Curve page ---------------------------------------------------------------------------------

TEST_F(CurvePage, ListsInteractiveCurvesWithTheirKindsAndStates)
{
    red->SetSelected(true);
    page.Init();
    ASSERT_EQ(page.Lines().size(), 4u);  // the filled curve is not interactive
    EXPECT_EQ(page.Lines()[0].graph, red);
    EXPECT_TRUE(page.Lines()[0].selected);
    // The check box stands for visibility, so the hidden curve is listed but unchecked.
    EXPECT_FALSE(page.Lines()[2].checked);
    EXPECT_EQ(page.Lines()[3].image, CCurvePageLogic::FunctionCurve);
    // KindOf works on the curve alone, so it can be asked about one that the list leaves out.
    EXPECT_EQ(CCurvePageLogic::KindOf(*filled), CCurvePageLogic::FilledCurve);
    EXPECT_EQ(page.Styles().GetCount(), set.GetLineStyleCount());
    EXPECT_EQ(page.GetNameText(), CString(L"Povrch"));
    EXPECT_EQ(modifiedCount, 0);
}

TEST_F(CurvePage, RefreshShowsTheSelection)
{
    page.Init();
    struct SCase
    {
        std::vector<int>       lines;
        CString                name;
        int                    colour;  ///< selected colour item, -1 none
        CCurvePageLogic::Panel panel;
        // 0 skips the title check, as in the case with no selection.
        std::uint32_t          group;
    };
    using Panel = CCurvePageLogic::Panel;
    // The case {0, 3} mixes a line curve with a function curve: no panel fits both, yet the
    // controls stay enabled because something is selected. Cases {0} and {0, 2} differ only in
    // name and colour, since two line curves still share the line panel.
    const SCase cases[] = {
        {{}, Text(IDS_NO_SELECTION), -1, Panel::None, 0},
        {{0}, L"Povrch", 1, Panel::Line, IDS_LINE_GROUP},
        {{0, 2}, Text(IDS_MULTIPLE_SELECTION), -1, Panel::Line, IDS_LINE_GROUP},
        {{0, 3}, Text(IDS_MULTIPLE_SELECTION), -1, Panel::None, IDS_LINE_GROUP},
        {{3}, L"Funkce", 1, Panel::Function, IDS_LINE_GROUP},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name.str());
        // Clears all four lines first, because OnLineSelected changes one line at a time and the
        // previous case would otherwise remain selected.
        for (int i = 0; i < 4; ++i)
            page.OnLineSelected(i, false);
        for (int line : c.lines)
            page.OnLineSelected(line, true);
        EXPECT_EQ(page.GetNameText(), c.name);
        EXPECT_EQ(page.Colours().GetCurSel(), c.colour);
        EXPECT_EQ(page.GetPanel(), c.panel);
        EXPECT_EQ(page.AreControlsEnabled(), !c.lines.empty());
        if (c.group)
        {
            EXPECT_EQ(page.GetLineGroupTitle(), Text(c.group));
        }
        if (c.lines.size() > 1)
        {
            EXPECT_TRUE(page.IsLegendChecked());
            EXPECT_EQ(page.Widths().GetCurSel(), -1);
            EXPECT_EQ(page.Styles().GetCurSel(), -1);
        }
    }
    // Showing the texts renamed nothing: only typing renames.
    EXPECT_EQ(red->GetName(), CString(L"Povrch"));
    EXPECT_EQ(hidden->GetName(), CString(L"Skryto"));
    EXPECT_EQ(modifiedCount, 0);
}

TEST_F(CurvePage, FilledCurvesShowTheOutlineGroup)
{
    // Must precede Init; the curve then becomes the fifth line, index 4.
    filled->SetInteractive(true);
    page.Init();
    page.OnLineSelected(4, true);
    EXPECT_EQ(page.GetPanel(), CCurvePageLogic::Panel::Polygon);
    EXPECT_EQ(page.GetLineGroupTitle(), Text(IDS_OUTLINE_GROUP));
}

TEST_F(CurvePage, CustomColourAndWidthAreInsertedAndRemoved)
{
    page.Init();
    // Counted while nothing is selected, so it holds the standard entries only and serves as the
    // reference for both the insertion and the removal.
    const int standard = page.Colours().GetCount();
    page.OnLineSelected(1, true);
    // The inserted entry goes to the top and shifts the standard ones down by one. That is why it
    // must go again: red is at index 1 only while no custom entry is present.
    ASSERT_EQ(page.Colours().GetCount(), standard + 1);
    EXPECT_EQ(page.Colours().GetItemText(0), Text(kCustomItemTextId));
    EXPECT_EQ(page.Colours().GetItemData(0), RGB(10, 20, 30));
    EXPECT_EQ(page.Colours().GetCurSel(), 0);
    EXPECT_EQ(page.Widths().GetItemText(0), Text(kCustomItemTextId));
    EXPECT_EQ(page.Widths().GetItemData(0), 33u);
    // Another curve with a standard colour and width: the inserted items go again.
    page.OnLineSelected(1, false);
    page.OnLineSelected(0, true);
    EXPECT_EQ(page.Colours().GetCount(), standard);
    EXPECT_EQ(page.Colours().GetCurSel(), 1);
    // Compared by item data, not by index, so the check does not depend on where 0.25 mm stands in
    // the list.
    EXPECT_EQ(page.Widths().GetItemData(page.Widths().GetCurSel()), 25u);
}

TEST_F(CurvePage, TypingRenamesTheFirstSelectedCurveOnly)
{
    page.Init();
    Select({0, 1});
    page.OnNameTyped(L"Okraj");
    EXPECT_EQ(red->GetName(), CString(L"Okraj"));
    EXPECT_EQ(custom->GetName(), CString(L"Jádro"));
    // Two curves are selected, but one rename gives one report.
    EXPECT_EQ(modifiedCount, 1);
    // Leaving the field shows the name in the first selected line.
    EXPECT_EQ(page.OnNameLeft(), 0);
    EXPECT_EQ(page.Lines()[0].text, CString(L"Okraj"));
}

TEST_F(CurvePage, ChoicesReachEverySelectedCurve)
{
    page.Init();
    Select({0, 1});
    page.OnColourSelected(3);  // blue
    page.OnWidthSelected(4);   // 1.00 mm
    page.OnStyleSelected(2);
    page.OnLegendClicked(false);
    for (C2DGraph* g : {red, custom})
    {
        EXPECT_EQ(g->GetColor(), RGB(0, 0, 255));
        EXPECT_EQ(g->GetWidth(), 100);
        // Pointer comparison: the curve refers to the set's own style object, not to a copy of it.
        EXPECT_EQ(g->GetLineStyle(), set.GetLineStyle(2));
        EXPECT_FALSE(g->IsInLegend());
    }
    EXPECT_EQ(hidden->GetWidth(), 25);
    page.OnLineChecked(2, true);
    EXPECT_FALSE(hidden->IsHidden());
    // Colour, width, style, legend and the check box make five. A choice is reported once,
    // although each of the first four wrote to two curves.
    EXPECT_EQ(modifiedCount, 5);
}

TEST_F(CurvePage, MoreColoursAsksThePicker)
{
    page.Init();
    Select({0});
    // The entry that opens the picker is the last one. The index stays usable for the second call
    // because the cancelled first call inserts nothing.
    const int more = page.Colours().GetCount() - 1;
    page.OnColourSelected(more);  // cancelled: nothing changes
    EXPECT_EQ(red->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(page.Colours().GetCurSel(), 1);
    EXPECT_EQ(modifiedCount, 0);
    // Queues the picker's answer, so the next call is a confirmed choice instead of a cancelled
    // one.
    prompts.m_colours.push_back(RGB(1, 2, 3));
    page.OnColourSelected(more);
    // The picker is opened with black, not with the curve's present red.
    EXPECT_EQ(prompts.m_colourRequests.back(), RGB(0, 0, 0));
    EXPECT_EQ(red->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(page.Colours().GetItemText(0), Text(kCustomItemTextId));
    EXPECT_EQ(page.Colours().GetCurSel(), 0);
    EXPECT_EQ(modifiedCount, 1);
}

// The combo looks for the very style object the set owns. A copy with equal contents is not found
// and the combo falls back to entry 0, not to entry 2 that it was copied from.
TEST_F(CurvePage, StyleIsFoundByIdentity)
{
    CLineStyle lookalike(*set.GetLineStyle(2));
    red->SetLineStyle(set.GetLineStyle(3));
    custom->SetLineStyle(&lookalike);
    page.Init();
    page.OnLineSelected(0, true);
    EXPECT_EQ(page.Styles().GetCurSel(), 3);
    page.OnLineSelected(0, false);
    page.OnLineSelected(1, true);
    EXPECT_EQ(page.Styles().GetCurSel(), 0);
    // lookalike is a local that dies with the test body, while the curve lives on in the fixture,
    // so the pointer is dropped first.
    custom->SetLineStyle(nullptr);
}

// --- Axis page ----------------------------------------------------------------------------------

namespace
{
// Starts from a y axis of 10 to 100. Setting the limits also makes them fixed, so the page opens
// with the automatic boxes off and the limit fields open for typing, unless the binding locks
// them.
struct AxisPage : PageFixture
{
    using C = CAxisPageLogic;

    AxisPage()
    {
        Line(L"Povrch", RGB(255, 0, 0));
        subset->SetYMin(10);
        subset->SetYMax(100);
    }
    /// Types a text into a field and leaves it.
    static bool Type(CAxisPageLogic& aPage, int aControl, const wchar_t* aText)
    {
        // Both steps are needed: the first only hands over the text, the second checks it, applies
        // it or shows a message, and returns false when the text is refused.
        aPage.OnTextChanged(aControl, aText);
        return aPage.OnFieldLeft(aControl);
    }
};
} // namespace

TEST_F(AxisPage, InitReadsTheAxisAndItsOwner)
{
    set.SetXTitleParts(L"Čas", L"s");
    set.GetXAxis()->SetFixedDecimals(3);
    CAxisPageLogic x(BindXAxis(set));
    x.Init();
    EXPECT_EQ(x.GetText(C::TextEdit), CString(L"Čas"));
    EXPECT_EQ(x.GetText(C::UnitsEdit), CString(L"s"));
    // Format 1 is a fixed number of decimals, the one in which the decimals field is open; format
    // 2, used further down, is exponential and closes it.
    EXPECT_EQ(x.GetNumberFormat(), 1);
    EXPECT_EQ(x.GetText(C::DecimalsEdit), CString(L"3"));
    EXPECT_TRUE(x.IsEnabled(C::DecimalsEdit));
    EXPECT_EQ(x.GetOuterTicksText(), Text(IDS_AXIS_DOWN));
    EXPECT_EQ(x.GetInnerTicksText(), Text(IDS_AXIS_UP));
    // The x range was never fixed: automatic, its fields disabled.
    EXPECT_TRUE(x.IsAutoMin());
    EXPECT_FALSE(x.IsEnabled(C::MinEdit));

    // The third argument locks the minimum: its field and its automatic box are both disabled
    // although the value is fixed, while the maximum remains editable. The tests that type a
    // minimum pass false here.
    CAxisPageLogic y(BindYAxis(*subset, true, true, false));
    y.Init();
    EXPECT_EQ(y.GetText(C::MinEdit), CString(L"10"));
    EXPECT_FALSE(y.IsAutoMin());
    EXPECT_FALSE(y.IsEnabled(C::MinEdit));  // locked
    EXPECT_FALSE(y.IsEnabled(C::AutoMinCheck));
    EXPECT_TRUE(y.IsEnabled(C::MaxEdit));
    EXPECT_TRUE(y.IsEnabled(C::Log10Radio));
    // The down and up wording belongs to the x axis; a y axis gets no text.
    EXPECT_EQ(y.GetOuterTicksText(), CString());
}

TEST_F(AxisPage, TypedLimitsAreCheckedWhenTheFieldIsLeft)
{
    struct SCase
    {
        const char*   what;
        int           scale;
        int           control;
        const wchar_t* text;
        bool          accepted;
        std::uint32_t message;  ///< 0: none
        double        min, max; ///< the axis afterwards
    };
    // Scale 0 is linear, 1 decimal and 2 natural logarithm. Equal limits pass, since only a
    // minimum above the maximum is refused. On a logarithmic axis a minimum of 0 is below 100 and
    // fails for not being positive, while a maximum of -5 is already below the minimum of 10 and
    // gets the ordering message. Blanks and an exponent are accepted, so " 2e3 " is 2000.
    const SCase cases[] = {
        {"minimum equal to maximum", 0, C::MinEdit, L"100", true, 0, 100, 100},
        {"minimum above maximum", 0, C::MinEdit, L"150", false, IDS_MIN_BELOW_MAX, 10, 100},
        {"maximum below minimum", 0, C::MaxEdit, L"5", false, IDS_MIN_BELOW_MAX, 10, 100},
        {"negative minimum, linear", 0, C::MinEdit, L"-20", true, 0, -20, 100},
        {"zero minimum, logarithmic", 1, C::MinEdit, L"0", false, IDS_MIN_POSITIVE, 10, 100},
        {"negative maximum, logarithmic", 1, C::MaxEdit, L"-5", false, IDS_MIN_BELOW_MAX, 10, 100},
        {"positive minimum, natural log", 2, C::MinEdit, L"0.5", true, 0, 0.5, 100},
        {"no number", 0, C::MaxEdit, L"sto", false, IDS_ENTER_NUMBER, 10, 100},
        {"blanks around", 0, C::MaxEdit, L" 2e3 ", true, 0, 10, 2000},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Accepted cases change the shared axis, so the limits and scale are set again before the
        // page reads them.
        subset->SetYMin(10);
        subset->SetYMax(100);
        subset->GetYAxis()->SetScale(c.scale);
        prompts.m_shown.clear();
        CAxisPageLogic page(BindYAxis(*subset, true, false, false));
        page.Init();
        EXPECT_EQ(AxisPage::Type(page, c.control, c.text), c.accepted);
        EXPECT_EQ(prompts.ShownIds(), c.message ? std::vector<std::uint32_t>{c.message} : std::vector<std::uint32_t>{});
        EXPECT_DOUBLE_EQ(subset->GetYAxis()->GetMin(), c.min);
        EXPECT_DOUBLE_EQ(subset->GetYAxis()->GetMax(), c.max);
        EXPECT_DOUBLE_EQ(subset->GetYMin(), c.min);
        // A number refused for its value is replaced in the field by the limit still in force, 10
        // or 100. For text that is no number only the message and the unchanged axis are checked.
        if (!c.accepted && c.message != IDS_ENTER_NUMBER)
        {
            EXPECT_EQ(page.GetText(c.control), CString(c.control == C::MinEdit ? L"10" : L"100"));
        }
    }
}

TEST_F(AxisPage, NumbersUseTheGraphSeparator)
{
    // This setting is global, not part of the page, and is put back at the end. The checks here
    // are all EXPECT, because a failing ASSERT would leave the test early and carry the comma over
    // into later tests.
    SetGraphDecimalSeparator(L',');
    CAxisPageLogic page(BindYAxis(*subset, true, false, false));
    page.Init();
    EXPECT_TRUE(AxisPage::Type(page, C::MinEdit, L"12,5"));
    EXPECT_DOUBLE_EQ(subset->GetYMin(), 12.5);
    // With a comma in force a point is no separator, so the text is not a number at all and is not
    // read as 13 or 135.
    EXPECT_FALSE(AxisPage::Type(page, C::MinEdit, L"13.5"));
    EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{IDS_ENTER_NUMBER});
    subset->GetYAxis()->SetStep(2.5);
    page.Init();
    EXPECT_EQ(page.GetText(C::StepEdit), CString(L"2,5"));
    SetGraphDecimalSeparator(L'.');
}

TEST_F(AxisPage, DecimalsFromZeroToFifteen)
{
    subset->GetYAxis()->SetFixedDecimals(2);
    CAxisPageLogic page(BindYAxis(*subset, true, false, false));
    page.Init();
    EXPECT_TRUE(AxisPage::Type(page, C::DecimalsEdit, L"15"));
    EXPECT_EQ(subset->GetYAxis()->GetFixedDecimals(), 15);
    // The last text does not fit a 32-bit integer. It must still get the range message, like 16
    // and -1, and must not wrap round into an accepted value.
    for (const wchar_t* refused : {L"16", L"-1", L"99999999999"})
    {
        prompts.m_shown.clear();
        EXPECT_FALSE(AxisPage::Type(page, C::DecimalsEdit, refused));
        // ASSERT, because the next check reads m_shown[0].
        ASSERT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{IDS_DECIMALS_RANGE});
        EXPECT_EQ(FormatPromptText(IDS_DECIMALS_RANGE, prompts.m_shown[0].args),
                  CString(L"Počet desetinných míst musí být v rozsahu <0, 15>."));
        EXPECT_EQ(page.GetText(C::DecimalsEdit), CString(L"15"));
    }
    prompts.m_shown.clear();
    // A fraction is told apart from a whole number out of range and has its own message; the
    // stored 15 stays.
    EXPECT_FALSE(AxisPage::Type(page, C::DecimalsEdit, L"2,5"));
    EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{IDS_ENTER_INTEGER});
    EXPECT_EQ(subset->GetYAxis()->GetFixedDecimals(), 15);
}

TEST_F(AxisPage, LogarithmsNeedAPositiveMinimumEverywhere)
{
    struct SCase
    {
        double min;
        bool   zoomedBelowZero;
        bool   enabled;
    };
    // The third case does not use its min: its range is -1 to 100 before zooming. The axis then
    // shows only positive values, but zooming out would bring -1 back, so the logarithmic choices
    // must stay disabled.
    for (const SCase& c : {SCase{10, false, true}, SCase{0, false, false}, SCase{10, true, false}})
    {
        C2DGraphSubSet* s = new C2DGraphSubSet;
        set.AddSubSet(s, true, true);
        if (c.zoomedBelowZero)
        {
            // Zoomed in to positive values from a range that started below zero.
            s->SetYRange(-1, 100);
            s->ZoomIn(0.5, 1.0);
            // Makes sure the visible minimum is positive, so the disabled buttons can come only
            // from the range before the zoom.
            ASSERT_GT(s->GetYAxis()->GetMin(), 0);
        }
        else
        {
            // Both the original range and the current minimum are set, so neither of them alone
            // decides these two cases.
            s->SetYOriginalRange(c.min, 100);
            s->SetYMin(c.min);
        }
        CAxisPageLogic page(BindYAxis(*s, true, false, false));
        page.Init();
        EXPECT_EQ(page.IsEnabled(C::Log10Radio), c.enabled) << c.min << " " << c.zoomedBelowZero;
        EXPECT_EQ(page.IsEnabled(C::LnRadio), c.enabled);
    }
    // A minimum typed at 0 switches them off.
    CAxisPageLogic page(BindYAxis(*subset, true, false, false));
    page.Init();
    ASSERT_TRUE(page.IsEnabled(C::Log10Radio));
    // The axis is linear, so 0 is accepted; leaving the field then brings the buttons up to date
    // without another Init.
    AxisPage::Type(page, C::MinEdit, L"0");
    EXPECT_FALSE(page.IsEnabled(C::Log10Radio));
}

TEST_F(AxisPage, ControlsReachTheAxisAndTheOwner)
{
    CAxisPageLogic page(BindYAxis(*subset, true, false, false));
    Watch(page);
    page.Init();
    page.OnAutoMinClicked(true);
    EXPECT_FALSE(subset->IsYMinFixed());
    EXPECT_FALSE(page.IsEnabled(C::MinEdit));
    // Switching automatic off fixes the minimum at the value the field shows, hence 10 again and
    // not a value computed from the curve.
    page.OnAutoMinClicked(false);
    EXPECT_TRUE(subset->IsYMinFixed());
    EXPECT_DOUBLE_EQ(subset->GetYMin(), 10.0);
    page.OnScaleClicked(1);
    EXPECT_EQ(subset->GetYAxis()->GetScale(), 1);
    page.OnMajorTicksClicked(2);
    page.OnMinorTicksClicked(1);
    EXPECT_EQ(subset->GetYAxis()->GetMajorTickStyle(), 2);
    EXPECT_EQ(subset->GetYAxis()->GetMinorTickStyle(), 1);
    page.OnNumberFormatClicked(2);
    EXPECT_TRUE(subset->GetYAxis()->IsExponential());
    EXPECT_FALSE(page.IsEnabled(C::DecimalsEdit));
    page.OnMultiplesClicked(false);
    EXPECT_FALSE(subset->GetYAxis()->GetStepMultiples());
    // A step typed while the step is fixed; switching the automatic step off keeps the shown step.
    page.OnAutoStepClicked(true);
    EXPECT_TRUE(subset->GetYAxis()->IsAutoStep());
    // OnFieldLeft is not called on purpose: the text waits in the field, and switching the
    // automatic step off is what turns it into the step 20.
    page.OnTextChanged(C::StepEdit, L"20");
    page.OnAutoStepClicked(false);
    EXPECT_FALSE(subset->GetYAxis()->IsAutoStep());
    EXPECT_DOUBLE_EQ(subset->GetYAxis()->GetStep(), 20.0);
    // The bar stays part of the title because the units have their own field. In SetXTitle, used
    // by the axes layout tests, a bar separates the title from the unit.
    EXPECT_TRUE(AxisPage::Type(page, C::TextEdit, L"Teplota | povrch"));
    EXPECT_TRUE(AxisPage::Type(page, C::UnitsEdit, L"°C"));
    EXPECT_EQ(subset->GetTitle(), CString(L"Teplota | povrch"));
    EXPECT_EQ(subset->GetUnits(), CString(L"°C"));
    // Nine clicks and two typed texts. Only a lower bound is checked, so the test does not fix how
    // often typing a text reports.
    EXPECT_GE(modifiedCount, 10);
}

TEST(AxisTickPreview, IntervalsTicksAndSides)
{
    // 1111 hundredths of a millimetre or less along the axis: only the background.
    EXPECT_TRUE(AxisTickPreview(true, true, 0, 0, 1111, 500).empty());
    // For a y axis the length is the height, so here it is the second size that is too short.
    EXPECT_TRUE(AxisTickPreview(false, true, 0, 0, 500, 1111).empty());
    // 2000 wide: three intervals of 5 mm centred, four ticks alternating major and minor.
    const auto x = AxisTickPreview(true, true, 1, 2, 2000, 1000);
    // One axis line and four ticks. Three intervals of 500 take 1500 of the 2000, leaving 250 at
    // each end, so the line runs from 250 to 1750 at half the height, 500. Ticks are 125 long: an
    // outer one ends at 625, an inner one at 375.
    ASSERT_EQ(x.size(), 5u);
    EXPECT_EQ(x[0], (STickLine{250, 500, 1750, 500}));
    EXPECT_EQ(x[1], (STickLine{250, 500, 250, 625}));  // major outer: down
    EXPECT_EQ(x[2], (STickLine{750, 375, 750, 500}));  // minor inner: up
    // A y axis: outer ticks point left on the left side, right on the right side.
    const auto left = AxisTickPreview(false, true, 1, 0, 1000, 2000);
    // Ticks of a y axis are listed from the bottom up, 1750 and then 1250. Outer style 1 spans 375
    // to 500 on the left side; style 0 goes to both sides, 375 to 625.
    EXPECT_EQ(left[1], (STickLine{375, 1750, 500, 1750}));
    EXPECT_EQ(left[2], (STickLine{375, 1250, 625, 1250}));
    const auto right = AxisTickPreview(false, false, 1, 2, 1000, 2000);
    // Mirrored on the right side: outer now means 500 to 625 and inner 375 to 500.
    EXPECT_EQ(right[1], (STickLine{500, 1750, 625, 1750}));
    EXPECT_EQ(right[2], (STickLine{375, 1250, 500, 1250}));
}

// --- Axes layout page ---------------------------------------------------------------------------

namespace
{
// Four y axes: "Teplota" holds the upper-left position and the other three are free. Positions are
// numbered 0 upper left, 1 upper right, 2 lower left, 3 lower right.
struct AxesLayout : PageFixture
{
    C2DGraphSubSet* b = new C2DGraphSubSet;
    C2DGraphSubSet* c = new C2DGraphSubSet;
    C2DGraphSubSet* d = new C2DGraphSubSet;
    // Holds only the set and is built before the constructor adds the axes, so its lists are
    // filled by Init in the tests.
    CAxesLayoutLogic page{&set};

    AxesLayout()
    {
        subset->SetTitle(L"Teplota");
        b->SetTitle(L"Tvrdost");
        c->SetTitle(L"Napětí");
        d->SetTitle(L"Bainit");
        set.AddSubSet(b, true, true);
        set.AddSubSet(c, true, true);
        // The last argument is the upper flag; false puts "Bainit" into the lower list, the others
        // go into the upper one.
        set.AddSubSet(d, true, false);
        // The part after the bar is the unit; the page shows only "Čas".
        set.SetXTitle(L"Čas|s");
        Watch(page);
    }
    static std::vector<CString> Texts(const CStyleItemList& aList)
    {
        std::vector<CString> texts;
        for (const SStyleItem& item : aList.Items())
            texts.push_back(item.text);
        return texts;
    }
};
} // namespace

TEST_F(AxesLayout, ListsHoldTheFreeAxesSorted)
{
    // Placed by program code on a lower position while its upper flag is set: in the upper list.
    set.SetRightBottomSubSet(c);
    // The flag decides the list, not the position the axis was given. Although "Napětí" sits at
    // the lower right, it is expected among the upper axes.
    c->SetUpperArea(true);
    page.Init();
    EXPECT_EQ(page.GetXText(), CString(L"Čas"));
    EXPECT_EQ(Texts(page.UpperList()), (std::vector<CString>{L"Napětí", L"Tvrdost"}));
    EXPECT_EQ(Texts(page.LowerList()), (std::vector<CString>{L"Bainit"}));
    EXPECT_EQ(page.GetPositionText(0), CString(L"Teplota"));
    EXPECT_EQ(page.GetPositionText(1), Text(IDS_PLACE_FREE));
    // Nothing is selected in the upper list yet, so there is no axis to place or to move down.
    EXPECT_FALSE(page.CanPlace(0));
    EXPECT_TRUE(page.CanFree(0));
    EXPECT_FALSE(page.CanFree(1));
    EXPECT_FALSE(page.CanMoveDown());
}

TEST_F(AxesLayout, PlacingOnAnOccupiedPositionSwaps)
{
    page.Init();
    page.OnUpperSelected(1);  // "Tvrdost"
    ASSERT_TRUE(page.CanPlace(0));
    // "Tvrdost" goes to position 0 and "Teplota" comes back into the sorted list, after "Napětí",
    // at index 1.
    page.OnPlace(0);
    EXPECT_EQ(set.GetLeftTopSubSet(), b);
    EXPECT_EQ(page.GetPositionText(0), CString(L"Tvrdost"));
    EXPECT_EQ(Texts(page.UpperList()), (std::vector<CString>{L"Napětí", L"Teplota"}));
    EXPECT_EQ(page.UpperList().GetCurSel(), 1);  // the former one, selected
    // On a free position: the line at the old index, else the last one, is selected.
    page.OnUpperSelected(1);
    // Taking "Teplota" out leaves only "Napětí". Old index 1 no longer exists, so the selection
    // drops to 0.
    page.OnPlace(1);
    EXPECT_EQ(set.GetRightTopSubSet(), subset);
    EXPECT_EQ(page.UpperList().GetCurSel(), 0);
    // Position 1 now holds "Teplota" and "Napětí" is selected, so the same call swaps the two this
    // time.
    page.OnPlace(1);
    EXPECT_EQ(set.GetRightTopSubSet(), c);
    EXPECT_EQ(Texts(page.UpperList()), (std::vector<CString>{L"Teplota"}));
    EXPECT_EQ(modifiedCount, 3);
}

TEST_F(AxesLayout, FreeingAndMovingBetweenTheAreas)
{
    page.Init();
    // The freed axis returns to the list of its own area and is selected there, at index 1 between
    // its sorted neighbours, so the next call can act on it at once.
    page.OnFree(0);
    EXPECT_EQ(set.GetLeftTopSubSet(), nullptr);
    EXPECT_EQ(page.GetPositionText(0), Text(IDS_PLACE_FREE));
    EXPECT_EQ(Texts(page.UpperList()), (std::vector<CString>{L"Napětí", L"Teplota", L"Tvrdost"}));
    EXPECT_EQ(page.UpperList().GetCurSel(), 1);
    // Moves the selected upper axis and clears its upper flag. It arrives selected in the lower
    // list, which lets the following OnPlace(2) work without another selection.
    page.OnDown();
    EXPECT_FALSE(subset->IsUpperArea());
    EXPECT_EQ(Texts(page.LowerList()), (std::vector<CString>{L"Bainit", L"Teplota"}));
    EXPECT_EQ(page.LowerList().GetCurSel(), 1);
    EXPECT_EQ(page.UpperList().GetCurSel(), 1);  // "Tvrdost", now at the old index
    // Position 2 is a lower one, so the axis comes from the lower list, although the upper list
    // has a selection too.
    page.OnPlace(2);
    EXPECT_EQ(set.GetLeftBottomSubSet(), subset);
    page.OnLowerSelected(0);
    // Moves "Bainit", the last lower axis; with the list empty there is nothing left to move up.
    page.OnUp();
    EXPECT_TRUE(d->IsUpperArea());
    EXPECT_FALSE(page.CanMoveUp());
}

// --- Grid page ----------------------------------------------------------------------------------

namespace
{
// Grid rows are 0 for the x axis and 1 to 4 for the y positions upper left, upper right, lower
// left and lower right. Only rows 0, 1 and 4 have an axis here; spare belongs to the set but has
// no position.
struct GridPage : PageFixture
{
    C2DGraphSubSet* lower = new C2DGraphSubSet;
    C2DGraphSubSet* spare = new C2DGraphSubSet;
    CGridPageLogic  page{&set};

    GridPage()
    {
        set.SetRightBottomSubSet(lower);
        set.AddSubSet(spare, true, true);
        Watch(page);
    }
    // Includes the axis at no position, because colour and style choices must reach it too, unlike
    // the on and off boxes, which work by position.
    std::vector<CAxis*> Axes() const
    {
        return {set.GetXAxis(), subset->GetYAxis(), lower->GetYAxis(), spare->GetYAxis()};
    }
};
} // namespace

TEST_F(GridPage, FreePositionsCannotBeSwitched)
{
    lower->SetMainGrid(true);
    set.SetXAuxGrid(true);
    page.Init();
    EXPECT_TRUE(page.IsGridEnabled(0));
    EXPECT_TRUE(page.IsGridEnabled(1));
    EXPECT_FALSE(page.IsGridEnabled(2));
    EXPECT_FALSE(page.IsGridEnabled(3));
    EXPECT_TRUE(page.IsGridEnabled(4));
    EXPECT_TRUE(page.GetGrid(CGridPageLogic::MainGrid, 4));
    EXPECT_TRUE(page.GetGrid(CGridPageLogic::AuxGrid, 0));
    page.OnGridClicked(CGridPageLogic::MainGrid, 1, true);
    EXPECT_TRUE(subset->GetMainGrid());
    // Row 2 has no axis, so the click changes nothing and is not reported; the count stays at the
    // one real change.
    page.OnGridClicked(CGridPageLogic::AuxGrid, 2, true);  // free: nothing
    EXPECT_EQ(modifiedCount, 1);
}

TEST_F(GridPage, ColoursAgreeOrShowNoChoice)
{
    const CString custom = Text(kCustomItemTextId);
    for (CAxis* axis : Axes())
        axis->SetMainGridColor(RGB(64, 64, 64));
    page.Init();
    const int count = page.Colours(CGridPageLogic::MainGrid).GetCount();
    EXPECT_EQ(page.Colours(CGridPageLogic::MainGrid).GetCurSel(), 2);
    EXPECT_EQ(page.Colours(CGridPageLogic::MainGrid).GetItemText(count - 1), Text(kMoreColoursTextId));

    // A y axis that disagrees (even one at no position): no choice and no "vlastní".
    spare->GetYAxis()->SetMainGridColor(RGB(255, 0, 0));
    // The axis was changed behind the page's back, so the page has to be told to read it again.
    page.Refresh();
    EXPECT_EQ(page.Colours(CGridPageLogic::MainGrid).GetCurSel(), -1);
    // The same count as before shows that no custom entry was added for the differing colour.
    EXPECT_EQ(page.Colours(CGridPageLogic::MainGrid).GetCount(), count);
    // The first choice aligns every axis.
    page.OnColourSelected(CGridPageLogic::MainGrid, 4);
    for (CAxis* axis : Axes())
        EXPECT_EQ(axis->GetMainGridColor(), RGB(128, 128, 128));
    EXPECT_EQ(page.Colours(CGridPageLogic::MainGrid).GetCurSel(), 4);

    // A colour that is none of the greys, on every axis: "vlastní" at the top, selected.
    for (CAxis* axis : Axes())
        axis->SetCheckPointColor(RGB(255, 0, 0));
    page.Refresh();
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetItemText(0), custom);
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetItemData(0), RGB(255, 0, 0));
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetCurSel(), 0);

    // "více barev..." cancelled: the combo shows what it showed.
    const int more = page.Colours(CGridPageLogic::CheckPoints).GetCount() - 1;
    page.OnColourSelected(CGridPageLogic::CheckPoints, more);
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetCurSel(), 0);
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetItemText(0), custom);
    // Only the main grid choice counts: colours set directly on the axes and the cancelled picker
    // are not reported.
    EXPECT_EQ(modifiedCount, 1);
    prompts.m_colours.push_back(RGB(0, 0, 0));
    page.OnColourSelected(CGridPageLogic::CheckPoints, more);
    EXPECT_EQ(spare->GetYAxis()->GetCheckPointColor(), RGB(0, 0, 0));
    // Index 0 again, but now it is the standard black: the custom entry has gone from the top,
    // which the next check confirms.
    EXPECT_EQ(page.Colours(CGridPageLogic::CheckPoints).GetCurSel(), 0);
    EXPECT_NE(page.Colours(CGridPageLogic::CheckPoints).GetItemText(0), custom);
}

TEST_F(GridPage, StylesMapToPenStyles)
{
    struct SCase
    {
        int index, pen;
    };
    // The list order is not the numeric order of the pen constants: dot comes before dash, while
    // PS_DASH is 1 and PS_DOT is 2. Both directions therefore need a mapping; using the index as
    // the pen would swap these two.
    for (SCase c : {SCase{0, PS_SOLID}, SCase{1, PS_DOT}, SCase{2, PS_DASH}, SCase{3, PS_DASHDOT}})
    {
        EXPECT_EQ(CGridPageLogic::PenOfStyleIndex(c.index), c.pen);
        EXPECT_EQ(CGridPageLogic::StyleIndexOfPen(c.pen), c.index);
    }
    // A pen outside the four listed gives -1, which the combo shows as no choice.
    EXPECT_EQ(CGridPageLogic::StyleIndexOfPen(5), -1);
    page.Init();
    page.OnStyleSelected(CGridPageLogic::AuxGrid, 2);
    page.OnStyleSelected(CGridPageLogic::CheckPoints, 3);
    for (CAxis* axis : Axes())
    {
        EXPECT_EQ(axis->GetAuxGridStyle(), PS_DASH);
        EXPECT_EQ(axis->GetCheckPointStyle(), PS_DASHDOT);
    }
    // One axis out of four is enough to clear the main grid choice, and the auxiliary grid keeps
    // its own, since the kinds are judged separately.
    lower->SetMainGridStyle(PS_DASH);
    page.Refresh();
    EXPECT_EQ(page.Styles(CGridPageLogic::MainGrid).GetCurSel(), -1);
    EXPECT_EQ(page.Styles(CGridPageLogic::AuxGrid).GetCurSel(), 2);
}

// --- Titles page --------------------------------------------------------------------------------

TEST(TitlesPage, AlignmentIndexes)
{
    struct SCase
    {
        unsigned flags;
        int      index;
    };
    // TA_CENTER is 6 and contains the bit of TA_RIGHT, 2, so testing that bit alone would take
    // centred text for right-aligned. The last case adds TA_UPDATECP, giving 7, and must still be
    // read as centred.
    for (SCase c : {SCase{6, 2}, SCase{2, 1}, SCase{0, 0}, SCase{TA_CENTER | TA_UPDATECP, 2}})
        EXPECT_EQ(CTitlesPageLogic::AlignIndexOf(c.flags), c.index) << c.flags;
    EXPECT_EQ(CTitlesPageLogic::AlignOfIndex(1), 2u);
    EXPECT_EQ(CTitlesPageLogic::AlignOfIndex(2), 6u);
}

TEST_F(PageFixture, TitlesPageTextsAlignmentAndFonts)
{
    LOGFONT font{};
    // The set keeps font heights as positive points, while the picker works with negative pixels:
    // 16 pt at 96 dpi is 16 * 96 / 72 = 21.3, hence the request for -21. On the way back -32
    // becomes 32 * 72 / 96 = 24.
    font.lfHeight = 16;
    set.SetTitleFont(font);
    set.SetTitleFormat(TA_RIGHT);
    CTitlesPageLogic page(&set);
    Watch(page);
    page.Init();
    EXPECT_EQ(page.GetTitleAlignIndex(), 1);
    page.OnTextChanged(L"Kalení", L"Povrch");
    EXPECT_EQ(set.GetTitle(), CString(L"Kalení"));
    EXPECT_EQ(set.GetSubtitle(), CString(L"Povrch"));
    page.OnSubtitleAlignSelected(2);
    EXPECT_EQ(set.GetSubtitleFormat(), unsigned(TA_CENTER));

    // Cancelled, then chosen: the picker starts at the same size both times.
    page.OnTitleFont(96);
    CScriptedPrompt::SFontChoice choice{};
    choice.font = font;
    choice.font.lfHeight = -32;  // 24 pt at 96 dpi
    choice.colour = RGB(0, 128, 0);
    prompts.m_fonts.push_back(choice);
    page.OnTitleFont(96);
    // ASSERT, because the two requests are read by index below. The cancelled call made a request
    // as well, and it left the 16 pt font as it was.
    ASSERT_EQ(prompts.m_fontRequests.size(), 2u);
    EXPECT_EQ(prompts.m_fontRequests[0].lfHeight, -21);
    EXPECT_EQ(prompts.m_fontRequests[1].lfHeight, -21);
    EXPECT_EQ(set.GetTitleFont().lfHeight, 24);
    EXPECT_EQ(set.GetTitleColor(), RGB(0, 128, 0));
    EXPECT_EQ(page.GetTitleFont().lfHeight, 24);
    // The two texts together, the subtitle's alignment and the confirmed font; the cancelled
    // picker adds nothing.
    EXPECT_EQ(modifiedCount, 3);
}
