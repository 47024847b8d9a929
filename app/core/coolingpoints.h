// The monitoring-point pages of the shapes without windows: which page serves a shape, its tick
// boxes and depth rows with the record positions the calculation reads (tick k, depth k), the
// marks on its picture, the check of the depths, the spin steps of a depth and what a click
// or an edit does to the selection record.
#pragma once

#include "platform/cstr.h"
#include "project/bodies/shapepoints.h"

#include <optional>
#include <vector>

class CShape3153;

/// A tick box: its control, its 1-based position in the record's flags, its text (empty for the
/// tick of a depth row, whose text is the row's label) and its mark on the picture.
struct SPointTick
{
    int         control = 0;
    int         tick = 0;
    const char* text = "";
    int         markX = 0, markY = 0;  ///< pixels from the picture's top left
    int         arrow = -1;            ///< -1 a point mark; else the arrow's direction: 0, 90, 180, 270°
};

/// A depth row: tick box, depth edit, spin button, the 1-based depth in the record, its label.
struct SDepthRow
{
    int         tickControl = 0;
    int         editControl = 0;
    int         spinControl = 0;
    int         depth = 0;
    const char* label = "";
};

/// One page class with its dialog, the shape type and variant it serves.
struct SPointPageLayout
{
    const char*             className;
    int                     dialog;
    int                     type;
    int                     symmetric;  ///< 1 symmetric, 0 non-symmetric, -1 either
    std::vector<SPointTick> ticks;      ///< in record order
    std::vector<SDepthRow>  depths;     ///< in the page's row order
};

/// Every page class.
const std::vector<SPointPageLayout>& PointPageLayouts();
/// The page of a shape type and variant (only bar, cylinder and ring have a non-symmetric
/// page); null for a type without page.
const SPointPageLayout* FindPointPage(int aType, bool aNonSymmetric);

/// Size in pixels of a point picture; the marks' positions are pixels of a picture of this size.
/// The profiles and rails have larger pictures than the simple shapes.
struct SPictureSize
{
    int width = 0, height = 0;
};
SPictureSize PointPictureSize(int aPictureId);

/// The tick control's record position, 0 when the page has no such control.
int TickOfControl(const SPointPageLayout& aPage, int aControl);

/// One spin step of a depth by aDelta (±1) in tenths of a millimetre: the depth is cut to
/// tenths, the step is taken only while it stays within (minimum, maximum]. A depth that is
/// shown as a whole number of tenths keeps it despite its binary rounding.
double StepDepth(double aDepth, int aDelta, const SDepthLimits& aLimits);

/// The point page's controls and what they do to the selection of a shape.
class CPointPageState
{
public:
    /// aShape (not owned) must outlive the state; its selection is edited in place.
    explicit CPointPageState(CShape3153& aShape);

    const SPointPageLayout* GetLayout() const { return m_layout; }
    bool IsTicked(int aControl) const;
    /// A tick box clicked: the flag follows. True when the record changed.
    bool SetTicked(int aControl, bool aTicked);
    /// Depth edit of row aRow enabled: its tick box is set.
    bool IsDepthEnabled(size_t aRow) const;
    /// The text of row aRow's depth edit (user's separator), remembered as what the edit shows.
    CString GetDepthText(size_t aRow) const;
    /// Takes the depth texts, one per row: every row (enabled or not) must hold a number
    /// (38132) within its interval (3287). On the first failure the message is shown (unless
    /// aShowMessages is false), nothing is stored and the failing row is returned; nullopt when
    /// all were taken. Only the depths the user typed over what GetDepthText showed
    /// (IsTypedOverShown; never shown: the stored depth) are stored; aChanged,
    /// when given, tells whether one was.
    std::optional<size_t> SaveDepths(const std::vector<CString>& aTexts, bool aShowMessages = true,
                                     bool* aChanged = nullptr);
    /// An edit of a depth text: the page saves only when every text holds a number that does
    /// not start as 0.
    static bool ShouldSaveOnEdit(const std::vector<CString>& aTexts);
    /// A spin step on row aRow; true when the depth changed.
    bool Spin(size_t aRow, int aDelta);
    /// The marks to draw: those of the ticked boxes.
    std::vector<SPointTick> GetMarks() const;

private:
    std::int32_t* flag(int aTick) const;
    double*       depth(int aDepth) const;
    SDepthLimits  limits(int aDepth) const;

    CShape3153&             m_shape;
    const SPointPageLayout* m_layout = nullptr;
    /// Per row, the depth its edit was filled with (GetDepthText); none: never shown.
    mutable std::vector<std::optional<double>> m_shownDepths;
};
