// Axes of a graph: the value range and scale, the mapping of values to device coordinates,
// the tick step, the label texts (number formats chosen by the decimal exponent of the value,
// or fixed texts for chosen values), and the drawing of the axis line, ticks, labels, grids
// and check points.
//
// CAxis, C2DAxis and CFormatStr are stored objects of schema 1 that write a version byte of
// their own first (CAxis 3, reading 1 to 3; the others 1). Check points, the device range and
// the factor are not stored.
#pragma once

#include "platform/cstr.h"
#include "platform/exceptions.h"
#include "platform/gditypes.h"
#include "platform/object.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

class CAxis;
class CDC;
class CFont;
class CPen;

/// A printf format for one double, used for values whose decimal exponent lies in
/// [lowest, highest].
class CFormatStr : public CObject
{
    KX_DECLARE_RUNTIME(CFormatStr)

public:
    CFormatStr() = default;
    CFormatStr(int aLowest, int aHighest, const CString& aFormat)
        : m_lowest(aLowest), m_highest(aHighest), m_format(aFormat) {}

    bool    Applies(int aExponent) const { return m_lowest <= aExponent && aExponent <= m_highest; }
    /// The value in this format (see numberformat.h for what a format may hold).
    CString Format(double aValue) const;

    int            GetLowest() const { return m_lowest; }
    int            GetHighest() const { return m_highest; }
    const CString& GetFormat() const { return m_format; }

    void Serialize(CArchive& ar) override;

private:
    int     m_lowest = 0;
    int     m_highest = 0;
    CString m_format = L"%.4g";
};

/// A marked value of an axis, drawn as a line across the plot.
class C2DCheckPoint : public CObject
{
    KX_DECLARE_RUNTIME(C2DCheckPoint)

public:
    C2DCheckPoint(double aValue, CAxis* aOwner) : m_value(aValue), m_owner(aOwner) {}

    double GetValue() const { return m_value; }
    /// The owner's label text of the value.
    virtual CString GetText() const;

private:
    double m_value;
    CAxis* m_owner;  ///< Not owned
};

/// A value with the text that labels it instead of a number.
struct AXIS_NUMBER_TEXT
{
    double  value = 0.0;
    CString text;
};

class CAxis : public CObject
{
    KX_DECLARE_RUNTIME(CAxis)

public:
    enum Scale
    {
        Linear = 0,
        Log10 = 1,
        LogE = 2
    };
    enum TickStyle
    {
        TicksBoth = 0,
        TicksOuter = 1,
        TicksInner = 2
    };
    /// More label positions than this per piece are never walked one by one.
    static constexpr int MaxWalkedSteps = 10000;

    /// A new axis: range [0, 0], linear, automatic step, the default number formats.
    CAxis();
    /// Copies every field and deep-copies the formats and number texts; no check points, and
    /// the device range and factor start at 0.
    CAxis(const CAxis& aOther);
    CAxis& operator=(const CAxis&) = delete;
    ~CAxis() override;

    /// A new copy of the same class.
    virtual CAxis* Clone() const;

    // --- Range, scale and step ---
    void   SetRange(double aMin, double aMax)
    {
        m_min = aMin;
        m_max = aMax;
    }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    void   SetMin(double aMin) { m_min = aMin; }
    void   SetMax(double aMax) { m_max = aMax; }
    bool   Contains(double x) const { return m_min <= x && x <= m_max; }
    void   SetScale(int aScale) { m_scale = aScale; }
    int    GetScale() const { return m_scale; }
    void   SetShownAsScale(int aShown) { m_shownAsScale = aShown; }
    int    GetShownAsScale() const { return m_shownAsScale; }
    /// A fixed step.
    void   SetStep(double aStep)
    {
        m_step = aStep;
        m_fixedStep = true;
    }
    void   SetAutoStep() { m_fixedStep = false; }
    bool   IsAutoStep() const { return !m_fixedStep; }
    double GetStep() const { return m_step; }
    void   SetStepMultiples(bool aOn) { m_stepMultiples = aOn; }
    bool   GetStepMultiples() const { return m_stepMultiples; }
    void   SetStartLabel(bool aOn) { m_startLabel = aOn; }
    bool   GetStartLabel() const { return m_startLabel; }
    void   SetEndLabel(bool aOn) { m_endLabel = aOn; }
    bool   GetEndLabel() const { return m_endLabel; }

    // --- Ticks and grids ---
    void     SetMajorTickStyle(int aStyle) { m_majorTickStyle = aStyle; }
    int      GetMajorTickStyle() const { return m_majorTickStyle; }
    void     SetMinorTickStyle(int aStyle) { m_minorTickStyle = aStyle; }
    int      GetMinorTickStyle() const { return m_minorTickStyle; }
    /// Both grids on or off.
    void     SetGrid(bool aOn) { m_majorGrid = m_minorGrid = aOn; }
    void     SetMainGrid(bool aOn) { m_majorGrid = aOn; }
    bool     GetMainGrid() const { return m_majorGrid; }
    void     SetAuxGrid(bool aOn) { m_minorGrid = aOn; }
    bool     GetAuxGrid() const { return m_minorGrid; }
    void     SetMainGridStyle(int aPenStyle) { m_majorGridStyle = aPenStyle; }
    int      GetMainGridStyle() const { return m_majorGridStyle; }
    void     SetAuxGridStyle(int aPenStyle) { m_minorGridStyle = aPenStyle; }
    int      GetAuxGridStyle() const { return m_minorGridStyle; }
    void     SetCheckPointStyle(int aPenStyle) { m_checkPointStyle = aPenStyle; }
    int      GetCheckPointStyle() const { return m_checkPointStyle; }
    void     SetMainGridColor(COLORREF aColour) { m_majorGridColour = aColour; }
    COLORREF GetMainGridColor() const { return m_majorGridColour; }
    void     SetAuxGridColor(COLORREF aColour) { m_minorGridColour = aColour; }
    COLORREF GetAuxGridColor() const { return m_minorGridColour; }
    void     SetCheckPointColor(COLORREF aColour) { m_checkPointColour = aColour; }
    COLORREF GetCheckPointColor() const { return m_checkPointColour; }

    // --- Number formats ---
    /// Appends a format; the first one added replaces the default table.
    void AddNumberFormat(int aLowest, int aHighest, const CString& aFormat);
    /// The default exponent table; nothing when it is in force already.
    void SetDefaultNumberFormat();
    /// aDecimals fixed decimals for exponents −6 to 6, "%.4g" beyond.
    void SetFixedDecimals(int aDecimals);
    void SetExponentialFormat();
    bool IsDefaultNumberFormat() const { return m_defaultTable; }
    bool HasFixedDecimals() const { return m_fixedDecimals != -1; }
    int  GetFixedDecimals() const { return m_fixedDecimals; }
    bool IsExponential() const { return m_exponential; }
    int  GetNumberFormatCount() const { return static_cast<int>(m_formats.size()); }
    /// Format aIndex; an index outside the list raises CInvalidArgException.
    const CFormatStr& GetNumberFormat(int aIndex) const;

    /// The value in the first format whose exponent range holds its decimal exponent (0 for
    /// 0), else "%.4g".
    CString         FormatByExponent(double x) const;
    /// The number text of x when number texts are on (empty without an exact entry), else
    /// FormatByExponent.
    virtual CString FormatNumber(double x) const;
    /// The label of an axis value: FormatNumber of ToShown(x).
    CString         FormatLabel(double x) const { return FormatNumber(ToShown(x)); }

    // --- Number texts ---
    /// Replaces the entries with aEntries, in their order. A text is data: it may hold any
    /// character. The number-texts flag stays as it is.
    void                    SetNumberTexts(std::vector<AXIS_NUMBER_TEXT> aEntries) { m_numberTexts = std::move(aEntries); }
    void                    ClearNumberTexts() { m_numberTexts.clear(); }
    /// The text of exactly this value, else empty.
    CString                 GetNumberText(double aValue) const;
    int                     GetNumberTextCount() const { return static_cast<int>(m_numberTexts.size()); }
    /// Entry aIndex; an index outside the list raises CInvalidArgException.
    const AXIS_NUMBER_TEXT& GetNumberTextItem(int aIndex) const;
    void                    SetNumberTextsOn(bool aOn) { m_numberTextsOn = aOn; }
    bool                    GetNumberTextsOn() const { return m_numberTextsOn; }
    /// Gives each number text of an x axis the room between two of its ticks, for the
    /// labelled span of aSpan logical units on aDC (the graph's layout, before the label height
    /// is asked): on a linear scale with a fixed step every tick's text is drawn, broken into
    /// lines at its spaces where it is wider than that, a line still wider cut to fit ("…").
    /// Otherwise, and for a y axis, texts stand as they are and crowded ones are left out.
    void                    FitNumberTexts(CDC* aDC, int aSpan);
    /// The label of x as drawn: FormatLabel, fitted into the room FitNumberTexts gave.
    CString                 FittedLabel(CDC* aDC, double x);

    // --- Mapping ---
    /// Maps the range onto device coordinates aFrom (minimum) to aTo (maximum); returns the
    /// pair before.
    std::pair<int, int> SetDeviceRange(int aFrom, int aTo);
    /// Puts back a pair from SetDeviceRange without recomputing the factor.
    void                RestoreDeviceRange(int aFrom, int aTo)
    {
        m_deviceFrom = aFrom;
        m_deviceTo = aTo;
    }
    void RestoreDeviceRange(const std::pair<int, int>& aRange) { RestoreDeviceRange(aRange.first, aRange.second); }
    int    GetDeviceFrom() const { return m_deviceFrom; }
    int    GetDeviceTo() const { return m_deviceTo; }
    /// Device units per scale unit; 0 when the mapping is degenerate.
    double GetDeviceFactor() const { return m_factor; }

    double ToScale(double x) const;
    double FromScale(double s) const;
    double ToShown(double x) const;
    double FromShown(double s) const;
    /// Device coordinate of a value (the middle of the device range when the mapping is
    /// degenerate or the value is not a number; far values are held within ±2^26).
    int    ValueToDevice(double x) const { return ScaledToDevice(ToScale(x)); }
    int    ScaledToDevice(double s) const;
    double DeviceToValue(int d) const;
    double DeviceToScaled(int d) const;

    // --- Steps and ticks ---
    /// The automatic step of a piece [a, b] with aSlots label positions: 0 without slots.
    static double AutoStep(double a, double b, int aSlots);
    /// Whether a step is of no use for the piece [a, b]: not positive, more than 36 steps
    /// (for the x axis only when number texts are off), or too small to change the axis's
    /// minimum or maximum.
    bool          IsStepDiscarded(double a, double b, double aStep, bool aHorizontal) const;
    /// Tick values of [a, b] on a linear scale: a, then by the step (as multiples of it, or
    /// added up), and b; only a and b when the step is 0 or more than MaxWalkedSteps positions
    /// lie between them. On a logarithmic scale: a, every power of the base inside, and b,
    /// whatever the step.
    std::vector<double> TickValues(double a, double b, double aStep) const;
    /// The pieces the value range [lo, hi] is drawn in: itself on a linear scale, one piece per
    /// decade (or power of e) on a logarithmic one; none where the logarithm is not finite.
    std::vector<std::pair<double, double>> ScalePieces(double lo, double hi) const;
    /// The values whose number texts label a piece of the range: step + ⌊min / step⌋·step,
    /// then every step while below the maximum (aUpTo: also at the maximum); the two ends
    /// when the walk would be longer than MaxWalkedSteps or the step is not positive.
    std::vector<double> NumberTextValues(bool aUpTo) const;

    // --- Check points ---
    void AddCheckPoint(double aValue);
    void RemoveCheckPoints() { m_checkPoints.clear(); }
    int  GetCheckPointCount() const { return static_cast<int>(m_checkPoints.size()); }
    C2DCheckPoint* GetCheckPoint(int aIndex) const;

    // --- Text and drawing (through the drawing layer) ---
    /// The font the axis draws with on aDC, or nullptr for the DC's current font.
    virtual const LOGFONT* GetFont(CDC* aDC);
    void SelectFont(CDC* aDC);
    void ReleaseFont(CDC* aDC);
    /// Largest label width and height in logical units, for the layout and the tick count.
    virtual int GetLabelWidth(CDC* aDC);
    virtual int GetLabelHeight(CDC* aDC);
    int  GetTextWidth(CDC* aDC, const CString& aText);
    int  GetTextHeight(CDC* aDC, const CString& aText);
    /// Multi-line text; flags 1 left, 2 right, else centred; 0x10 / 0x20 raise the block by
    /// its height / half of it.
    void DrawText(CDC* aDC, const CString& aText, int x, int y, int aFlags);
    /// The axis as a y axis at aAxisX, grid and check-point lines from aPlotLeft to
    /// aPlotRight; aSide 0 labels on the left, 1 on the right. True when drawn.
    virtual bool DrawVertical(CDC* aDC, int aPlotLeft, int aAxisX, int aPlotRight, int aStartInset, int aEndInset,
                              int aSide);
    /// The axis as the x axis at aAxisY; vertical lines over [aSpan1From, aSpan1To] and from the
    /// axis line to aSpan2To. True when drawn.
    virtual bool DrawHorizontal(CDC* aDC, int aSpan1From, int aSpan1To, int aAxisY, int aSpan2To, int aStartInset,
                                int aEndInset, bool aLabelsAbove);
    /// The check point in [min, max] nearest to (x, y) (logical), its point on the axis line
    /// and its distance in HIMETRIC; nullptr when there is none.
    C2DCheckPoint* FindNearestCheckPoint(bool aHorizontal, CDC* aDC, int x, int y, CPoint* aPoint,
                                         double* aDistance);
    /// The value of that check point and its text, or DBL_MAX when there is none.
    double GetNearestCheckPoint(bool aHorizontal, CDC* aDC, int x, int y, CPoint* aPoint, double* aDistance,
                                CString* aText);

    /// Stored form: version 3 (reading 1 to 3). Loading drops the formats, number texts and
    /// check points first.
    void Serialize(CArchive& ar) override;

private:
    struct DrawContext;
    bool drawAxis(CDC* aDC, bool aHorizontal, int aPlotLeft, int aAxisPos, int aPlotRight, int aSpan2To,
                  int aStartInset, int aEndInset, int aSide, bool aLabelsAbove);
    /// Draws the axis line, check points, ticks, grid lines and labels of the value range [a, b].
    void drawRange(DrawContext& aContext, double a, double b);
    void drawTick(DrawContext& aContext, int aPos, int aStyle);
    void drawAcross(DrawContext& aContext, int aPos, CPen* aPen);
    void drawLabel(DrawContext& aContext, double aValue, int aPos);
    /// The tick length on aDC along the other direction, logical units: also the gap that
    /// labels along a horizontal axis keep.
    static int tickLength(CDC* aDC, bool aHorizontal);

    double m_min = 0.0;
    double m_max = 0.0;
    bool   m_startLabel = true;
    bool   m_endLabel = true;
    int    m_scale = Linear;
    int    m_shownAsScale = 0;
    double m_step = 0.0;
    bool   m_fixedStep = false;
    bool   m_stepMultiples = true;
    std::vector<std::unique_ptr<CFormatStr>> m_formats;  ///< owned
    bool   m_defaultTable = false;
    int    m_fixedDecimals = -1;
    bool   m_exponential = false;
    bool   m_numberTextsOn = false;
    std::vector<AXIS_NUMBER_TEXT> m_numberTexts;
    int    m_majorTickStyle = TicksBoth;
    int    m_minorTickStyle = TicksBoth;
    std::vector<std::unique_ptr<C2DCheckPoint>> m_checkPoints;  ///< owned
    bool     m_majorGrid = false;
    bool     m_minorGrid = false;
    int      m_majorGridStyle = PS_SOLID;
    int      m_minorGridStyle = PS_DOT;
    int      m_checkPointStyle = PS_DOT;
    COLORREF m_majorGridColour = 0;
    COLORREF m_minorGridColour = 0;
    COLORREF m_checkPointColour = 0;
    int      m_deviceFrom = 0;
    int      m_deviceTo = 0;
    double   m_factor = 0.0;
    int      m_labelRoom = 0;  ///< width of a number text from the last layout; 0: as it stands
};

/// The axis of the graph model: knows the set or subset whose axis it is and draws in its
/// font.
class C2DAxis : public CAxis
{
    KX_DECLARE_RUNTIME(C2DAxis)

public:
    C2DAxis() = default;
    /// A copy without owner.
    C2DAxis(const C2DAxis& aOther) : CAxis(aOther) {}

    CAxis* Clone() const override { return new C2DAxis(*this); }

    CObject* GetOwner() const { return m_owner; }
    void     SetOwner(CObject* aOwner) { m_owner = aOwner; }

    /// The owner's font for aDC (a subset's or set's GetDCFont), else nullptr.
    const LOGFONT* GetFont(CDC* aDC) override;

    /// The axis's stored form, then version 1 and the owner: a reference to a graph set or
    /// subset written before, never a new object.
    void Serialize(CArchive& ar) override;

private:
    CObject* m_owner = nullptr;  ///< Not owned: the C2DGraphSubSet or C2DGraphSet
};
