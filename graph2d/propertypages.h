// What the pages of the graph property sheet decide, without windows: the curve page, the axis
// page with its checks of typed values, the axes layout page, the grid page and the titles page.
// Each works on the sheet's working set and changes it at once; the window pages
// (graph2d/wx/propertysheet.h) show the state kept here after every action and hand the user's
// actions to it. Tests drive these classes directly.
//
// Every change that reaches the working set ends in the modified callback (the page marks
// itself modified, which enables Apply). Messages and pickers go through the prompt interface.
// Typed numbers are read and shown with the graph's decimal separator (numberformat.h).
#pragma once

#include "graph2d/stylelists.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CAxis;
class CLineStyle;
class C2DGraph;
class C2DGraphSet;
class C2DGraphSubSet;

// Catalogue texts of the pages.
constexpr std::uint32_t IDS_AXIS_DOWN = 40123;            ///< "Dolů"
constexpr std::uint32_t IDS_AXIS_UP = 40124;              ///< "Nahoru"
constexpr std::uint32_t IDS_MIN_BELOW_MAX = 40126;        ///< "Minimum musí být menší než maximum."
constexpr std::uint32_t IDS_MIN_POSITIVE = 40127;         ///< "Minimum musí být kladné."
constexpr std::uint32_t IDS_NO_SELECTION = 40130;         ///< "Žádný výběr"
constexpr std::uint32_t IDS_MULTIPLE_SELECTION = 40131;   ///< "Vícenásobný výběr"
constexpr std::uint32_t IDS_LINE_GROUP = 40132;           ///< "Čára"
constexpr std::uint32_t IDS_OUTLINE_GROUP = 40133;        ///< "Obrys"
constexpr std::uint32_t IDS_PLACE_FREE = 40137;           ///< "volná"
constexpr std::uint32_t IDS_DECIMALS_RANGE = 40145;       ///< the decimals warning with its range
constexpr std::uint32_t IDS_ENTER_NUMBER = 61713;         ///< "Zadejte prosím číslo."
constexpr std::uint32_t IDS_ENTER_INTEGER = 61712;        ///< "Zadejte prosím celé číslo."

/// Base of the page logics: the modified callback.
class CSheetPageLogic
{
public:
    virtual ~CSheetPageLogic() = default;
    /// Called after every change that reached the working set.
    void SetModifiedCallback(std::function<void()> aCallback) { m_modified = std::move(aCallback); }

protected:
    void modified() const
    {
        if (m_modified)
            m_modified();
    }

private:
    std::function<void()> m_modified;
};

// --- Curve page ---------------------------------------------------------------------------------

/// The curves of one y axis: a list line per interactive curve (check box = shown), and for the
/// selected lines their name, colour, line width, line style and legend flag; which chart style
/// panel fits the selection.
class CCurvePageLogic : public CSheetPageLogic
{
public:
    /// The kind of a curve and its image in the list.
    enum CurveKind
    {
        LineCurve = 0,
        FunctionCurve = 1,
        FilledCurve = 2,
        OtherCurve = 3
    };
    /// The chart style panel shown under the line group.
    enum class Panel
    {
        None,
        Line,
        Polygon,
        Function
    };
    struct SLine
    {
        C2DGraph* graph = nullptr;  ///< Not owned
        CString   text;
        int       image = 0;        ///< CurveKind of the curve (0 for a curve of no known kind)
        bool      checked = true;   ///< the curve is shown
        bool      selected = false;
    };

    /// aSubSet: the working set's y axis whose curves the page edits (not owned).
    explicit CCurvePageLogic(C2DGraphSubSet* aSubSet);

    static CurveKind KindOf(const C2DGraph& aGraph);

    /// Builds the lines and fills the three lists, then refreshes.
    void Init();
    /// Fills the controls' state from the selected curves.
    void RefreshControls();

    // Actions of the user. Line indexes are those of Lines().
    /// A line's check box changed: the curve is hidden when the box is clear.
    void OnLineChecked(int aLine, bool aChecked);
    /// A line's selection changed: the curve's selected flag follows, then a refresh.
    void OnLineSelected(int aLine, bool aSelected);
    /// Text typed into the name field: the first selected curve takes it. Only typing renames;
    /// what a refresh writes into the field is never taken as a name.
    void OnNameTyped(const CString& aText);
    /// The name field lost the focus: the first selected line shows the name. Returns that
    /// line, or -1.
    int  OnNameLeft();
    /// A colour chosen; "více barev..." asks the colour picker (starting at black); a cancelled
    /// picker changes nothing. The controls are refreshed after the picker.
    void OnColourSelected(int aIndex);
    void OnWidthSelected(int aIndex);
    void OnStyleSelected(int aIndex);
    void OnLegendClicked(bool aChecked);
    /// A chart style panel changed the curves.
    void OnPanelChanged() { modified(); }

    const std::vector<SLine>& Lines() const { return m_lines; }
    const CString&            GetNameText() const { return m_name; }
    bool                      IsLegendChecked() const { return m_legend; }
    /// Name, colour, width, style and legend are enabled while a line is selected.
    bool                      AreControlsEnabled() const;
    const CString&            GetLineGroupTitle() const { return m_lineGroup; }
    Panel                     GetPanel() const { return m_panel; }
    const CStyleItemList&     Colours() const { return m_colours; }
    const CStyleItemList&     Widths() const { return m_widths; }
    const CStyleItemList&     Styles() const { return m_styles; }
    C2DGraphSubSet*           GetSubSet() const { return m_subset; }
    bool                      IsInitialised() const { return m_initialised; }

private:
    std::vector<C2DGraph*> selected() const;

    C2DGraphSubSet*    m_subset;  ///< Not owned
    std::vector<SLine> m_lines;
    CStyleItemList     m_colours;
    CStyleItemList     m_widths;
    CStyleItemList     m_styles;
    CString            m_name;
    bool               m_legend = true;
    CString            m_lineGroup;
    Panel              m_panel = Panel::None;
    bool               m_initialised = false;
};

// --- Axis page ----------------------------------------------------------------------------------

/// What an axis page edits: the axis and the owner's operations on its limits and texts.
struct SAxisBinding
{
    CAxis*                               axis = nullptr;  ///< Not owned
    std::function<CString()>             getText;
    std::function<CString()>             getUnits;
    std::function<void(const CString&, const CString&)> setTexts;  ///< text, units
    std::function<void(double)>          setMin;   ///< fixes the owner's minimum
    std::function<void(double)>          setMax;
    std::function<bool()>                isMinFixed;
    std::function<bool()>                isMaxFixed;
    std::function<void()>                autoMin;  ///< the owner's minimum follows the curves again
    std::function<void()>                autoMax;
    bool xAxis = false;
    bool leftSide = true;
    bool logAllowed = false;
    bool minLocked = false;
    bool maxLocked = false;
};

/// The x axis of a set.
SAxisBinding BindXAxis(C2DGraphSet& aSet);
/// The y axis of a subset; aLeftSide, aMinLocked, aMaxLocked as the opener says.
SAxisBinding BindYAxis(C2DGraphSubSet& aSubSet, bool aLeftSide, bool aMinLocked, bool aMaxLocked);

/// One axis: text and units, range with automatic limits, scale, step, number format and ticks.
/// Values are taken when their field is left (OnFieldLeft) or their control clicked.
class CAxisPageLogic : public CSheetPageLogic
{
public:
    /// The fields and controls of the page (their dialog numbers).
    enum Control
    {
        TextEdit = 1707,
        UnitsEdit = 1708,
        MinEdit = 1709,
        MaxEdit = 1710,
        AutoMinCheck = 1711,
        AutoMaxCheck = 1712,
        LinearRadio = 1713,
        Log10Radio = 1714,
        LnRadio = 1715,
        AutoStepCheck = 1716,
        StepEdit = 1717,
        MultiplesCheck = 1718,
        DecimalsEdit = 1722,
    };

    explicit CAxisPageLogic(SAxisBinding aBinding);

    /// Reads the axis and the owner into the page.
    void Init();

    /// Text typed into a field: remembered, the page is marked modified.
    void OnTextChanged(int aControl, const CString& aText);
    /// A field lost the focus. False when its value was refused (a message was shown, the
    /// field shows the value before and should get the focus back).
    bool OnFieldLeft(int aControl);
    void OnAutoMinClicked(bool aChecked);
    void OnAutoMaxClicked(bool aChecked);
    /// 0 linear, 1 decadic logarithm, 2 natural logarithm.
    void OnScaleClicked(int aScale);
    /// 0 default, 1 fixed decimals, 2 exponential.
    void OnNumberFormatClicked(int aFormat);
    void OnAutoStepClicked(bool aChecked);
    void OnMultiplesClicked(bool aChecked);
    /// 0 both sides, 1 outer, 2 inner.
    void OnMajorTicksClicked(int aStyle);
    void OnMinorTicksClicked(int aStyle);

    /// The text a field shows.
    CString GetText(int aControl) const;
    bool    IsEnabled(int aControl) const;
    bool    IsAutoMin() const { return m_autoMin; }
    bool    IsAutoMax() const { return m_autoMax; }
    int     GetScale() const { return m_scale; }
    int     GetMajorTicks() const { return m_major; }
    int     GetMinorTicks() const { return m_minor; }
    bool    IsAutoStep() const { return m_autoStep; }
    bool    GetMultiples() const { return m_multiples; }
    int     GetNumberFormat() const { return m_format; }
    double  GetMin() const { return m_min; }
    double  GetMax() const { return m_max; }
    /// The texts of the outer and inner tick buttons ("Dolů", "Nahoru" for the x axis; empty:
    /// the template's "Vnější", "Vnitřní").
    CString GetOuterTicksText() const;
    CString GetInnerTicksText() const;
    const SAxisBinding& Binding() const { return m_binding; }

private:
    bool readNumber(int aControl, double& aValue) const;
    bool leaveText();
    bool leaveMin();
    bool leaveMax();
    bool leaveDecimals();
    void showLimits();
    bool logEnabled() const;

    SAxisBinding m_binding;
    CString      m_text;
    CString      m_units;
    CString      m_minText;
    CString      m_maxText;
    CString      m_stepText;
    CString      m_decimalsText;
    double       m_min = 0.0;
    double       m_max = 0.0;
    bool         m_autoMin = false;
    bool         m_autoMax = false;
    int          m_scale = -1;
    int          m_major = -1;
    int          m_minor = -1;
    bool         m_autoStep = false;
    double       m_step = 0.0;
    bool         m_multiples = true;
    int          m_format = -1;
    int          m_decimals = 0;
    bool         m_edited = false;
    bool         m_minEnabled = true;
    bool         m_maxEnabled = true;
    bool         m_logEnabled = false;
};

/// One line of the tick preview, in hundredths of a millimetre from the preview's top left
/// corner (y grows downward).
struct STickLine
{
    int x1, y1, x2, y2;
    bool operator==(const STickLine&) const = default;
};
/// The axis line and the ticks of the axis page's preview for a preview of aWidth × aHeight
/// (hundredths of a millimetre): as many 5 mm intervals as fit into 90 % of the length along the
/// axis, ticks 1.25 mm long alternately major and minor; nothing when fewer than two intervals
/// fit. The axis line comes first.
std::vector<STickLine> AxisTickPreview(bool aXAxis, bool aLeftSide, int aMajorStyle, int aMinorStyle, int aWidth,
                                       int aHeight);

// --- Axes layout page ---------------------------------------------------------------------------

/// The four y positions of a set (0 upper left, 1 upper right, 2 lower left, 3 lower right) and
/// the free y axes in an upper and a lower list, each sorted by its y-axis text.
class CAxesLayoutLogic : public CSheetPageLogic
{
public:
    explicit CAxesLayoutLogic(C2DGraphSet* aSet);

    void Init();

    /// Places the selected subset of the position's list (upper list for 0 and 1, lower for 2
    /// and 3); a subset that held the position goes back to that list, selected.
    void OnPlace(int aPosition);
    /// Frees the position; its subset goes into the position's list, selected.
    void OnFree(int aPosition);
    /// "Dolů": the upper list's selection moves to the lower list.
    void OnDown();
    /// "Nahoru": the lower list's selection moves to the upper list.
    void OnUp();
    void OnUpperSelected(int aIndex) { m_upper.SetCurSel(aIndex); }
    void OnLowerSelected(int aIndex) { m_lower.SetCurSel(aIndex); }

    const CString&        GetXText() const { return m_xText; }
    /// The y-axis text of the subset at a position, or "volná".
    CString               GetPositionText(int aPosition) const;
    const CStyleItemList& UpperList() const { return m_upper; }
    const CStyleItemList& LowerList() const { return m_lower; }
    bool                  CanPlace(int aPosition) const;
    bool                  CanFree(int aPosition) const;
    bool                  CanMoveDown() const { return m_upper.GetCurSel() >= 0; }
    bool                  CanMoveUp() const { return m_lower.GetCurSel() >= 0; }

private:
    C2DGraphSubSet* placed(int aPosition) const;
    void            place(int aPosition, C2DGraphSubSet* aSubSet);
    static void     addSorted(CStyleItemList& aList, C2DGraphSubSet* aSubSet);
    /// Removes the selected line and selects the one at its index, or the last.
    static C2DGraphSubSet* takeSelected(CStyleItemList& aList);

    C2DGraphSet*   m_set;  ///< Not owned
    CString        m_xText;
    CStyleItemList m_upper;
    CStyleItemList m_lower;
};

// --- Grid page ----------------------------------------------------------------------------------

/// Main and auxiliary grids of the x axis and of the four placed y axes; the colours and line
/// styles of the main grid, the auxiliary grid and the check-point lines, which are the same
/// on every axis of the set or show no choice.
class CGridPageLogic : public CSheetPageLogic
{
public:
    enum Line
    {
        MainGrid = 0,
        AuxGrid = 1,
        CheckPoints = 2
    };

    explicit CGridPageLogic(C2DGraphSet* aSet);
    ~CGridPageLogic() override;

    /// Fills the lists (greys and "více barev...", the four line styles), then refreshes.
    void Init();
    void Refresh();

    /// A grid check box: aAxis 0 is the x axis, 1 to 4 the y positions.
    void OnGridClicked(Line aLine, int aAxis, bool aChecked);
    /// A colour chosen for one line kind; "více barev..." asks the colour picker.
    void OnColourSelected(Line aLine, int aIndex);
    void OnStyleSelected(Line aLine, int aIndex);

    bool                  GetGrid(Line aLine, int aAxis) const { return m_checks[aLine][aAxis]; }
    bool                  IsGridEnabled(int aAxis) const { return m_enabled[aAxis]; }
    const CStyleItemList& Colours(Line aLine) const { return m_colours[aLine]; }
    const CStyleItemList& Styles(Line aLine) const { return m_styles[aLine]; }

    /// Combo index of a pen style (0 solid, 1 dotted, 2 dashed, 3 dash-dotted), -1 for others.
    static int StyleIndexOfPen(int aPenStyle);
    static int PenOfStyleIndex(int aIndex);

private:
    std::vector<C2DGraphSubSet*> placedSubSets() const;

    C2DGraphSet*                               m_set;  ///< Not owned
    std::array<std::unique_ptr<CLineStyle>, 4> m_lineStyles;
    std::array<CStyleItemList, 3>              m_colours;
    std::array<CStyleItemList, 3>              m_styles;
    bool m_checks[2][5] = {};
    bool m_enabled[5] = {true, true, true, true, true};
};

// --- Titles page --------------------------------------------------------------------------------

/// Title and subtitle of the graph: texts, alignment, font (height in points) and colour.
class CTitlesPageLogic : public CSheetPageLogic
{
public:
    explicit CTitlesPageLogic(C2DGraphSet* aSet);

    void Init();

    /// Either text changed: both go to the set.
    void OnTextChanged(const CString& aTitle, const CString& aSubtitle);
    /// Alignment combo index (0 "Left", 1 "Right", 2 "Center").
    void OnTitleAlignSelected(int aIndex);
    void OnSubtitleAlignSelected(int aIndex);
    /// "Písmo a barva...": the font picker on the page's font (converted for a screen of
    /// aPixelsPerInch); a cancelled picker changes nothing.
    void OnTitleFont(int aPixelsPerInch);
    void OnSubtitleFont(int aPixelsPerInch);

    const CString& GetTitle() const { return m_title; }
    const CString& GetSubtitle() const { return m_subtitle; }
    int            GetTitleAlignIndex() const { return AlignIndexOf(m_titleAlign); }
    int            GetSubtitleAlignIndex() const { return AlignIndexOf(m_subtitleAlign); }
    unsigned       GetTitleAlign() const { return m_titleAlign; }
    unsigned       GetSubtitleAlign() const { return m_subtitleAlign; }
    const LOGFONT& GetTitleFont() const { return m_titleFont; }
    const LOGFONT& GetSubtitleFont() const { return m_subtitleFont; }
    COLORREF       GetTitleColour() const { return m_titleColour; }
    COLORREF       GetSubtitleColour() const { return m_subtitleColour; }

    /// Combo index of stored alignment flags: 2 when both centre bits are set, else 1 for
    /// the right bit, else 0.
    static int      AlignIndexOf(unsigned aFlags);
    static unsigned AlignOfIndex(int aIndex);

private:
    bool pickFont(LOGFONT& aFont, COLORREF& aColour, int aPixelsPerInch);

    C2DGraphSet* m_set;  ///< Not owned
    CString      m_title;
    CString      m_subtitle;
    unsigned     m_titleAlign = 0;
    unsigned     m_subtitleAlign = 0;
    LOGFONT      m_titleFont{};
    LOGFONT      m_subtitleFont{};
    COLORREF     m_titleColour = 0;
    COLORREF     m_subtitleColour = 0;
};
