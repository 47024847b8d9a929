// What the plot's limits, colour-scale, discrete-scale and title dialogs do with their values,
// without any window: which value a field shows, which control is enabled, what a click or a
// typed text changes and what OK refuses. The wx dialogs hold one of these each, show its values
// in their controls and hand every user action to it.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/model/valuetypes.h"
#include "contour/plot/useroptions.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ContourSpace
{

inline constexpr std::uint32_t kMsgScaleMaxBelowMin = 10300;       ///< "Maximum musí být větší než minimum !"
inline constexpr std::uint32_t kMsgHorizontalMaxBelowMin = 10349;  ///< "Maximální rozměr ve vodorovném směru …"
inline constexpr std::uint32_t kMsgVerticalMaxBelowMin = 10350;    ///< "Maximální rozměr ve svislém směru …"

/// A refused dialog entry: the message with its arguments and the control to focus. An
/// accepted one has message 0.
struct SDialogCheck
{
    std::uint32_t        messageId = 0;
    std::vector<CString> args;
    int                  controlId = 0;  ///< the field the user has to correct; 0: none

    bool Accepted() const { return messageId == 0; }
};

/// Reads a number field's text (the user's decimal separator): refused with "Zadejte prosím
/// číslo." when it is no number, with "Zadejte číslo od %s do %s." when aChecked and it lies
/// outside aLowest .. aHighest (bounds allowed). aControlId names the field in the result.
SDialogCheck ReadNumberField(const CString& aText, int aControlId, double* aValue, bool aChecked = false,
                             double aLowest = 0.0, double aHighest = 0.0);

// --- limits dialog -----------------------------------------------------------------------------

/// The horizontal or vertical limits of the shown picture, over the plot's ten-double placement
/// block (CBodySize layout: maximum, minimum, full maximum, full minimum of x at 0..3, of y at
/// 4..7, two values carried through). The fields show one direction's maximum and minimum in
/// the user's length unit.
class CLimitsDialogRules
{
public:
    enum Direction { Horizontal = 0, Vertical = 1 };

    /// Takes the block and the length factor, and loads the fields of the current direction.
    void SetLimits(const double aBlock[10], const CUserOptions& aOptions);
    /// The block after OK: the chosen direction's maximum and minimum as accepted, the other
    /// direction at its full range, full ranges and the last two values as given.
    void GetLimits(double aBlock[10]) const;

    int  GetDirection() const { return m_direction; }
    /// Loads the fields of aDirection; values typed for the other direction are dropped.
    void SetDirection(int aDirection);
    /// "Zobrazit vše": the chosen direction goes back to its full range, and the fields show it.
    void ShowAll();

    double ShownMax() const { return m_shownMax; }
    double ShownMin() const { return m_shownMin; }
    /// The fields as read from the dialog (user's unit).
    void   SetShown(double aMax, double aMin);
    /// OK: a shown minimum not below the shown maximum is refused (10349 horizontal, 10350
    /// vertical); otherwise the shown values become the chosen direction's limits in metres.
    SDialogCheck Accept();

private:
    int  maxIndex() const;
    void load();

    double m_block[10] = {};
    double m_factor = 1.0;  ///< user's length unit per metre
    int    m_direction = Horizontal;
    double m_shownMax = 0.0;
    double m_shownMin = 0.0;
};

// --- colour-scale dialog -------------------------------------------------------------------------

/// The decimals list of the colour scale: "0" to "15".
std::vector<std::wstring> ScaleDecimalsItems();
/// The item shown for aDecimals: the first item that begins with its "%i" text, else "1".
int ScaleDecimalsSelection(int aDecimals);
/// The decimals an item stands for; aOld when nothing (-1) or no item is selected.
int ScaleDecimalsOfSelection(int aSelection, int aOld);

/// The value range of the colour scale: automatic or typed limits, the lock of a model whose
/// range is given, and the allowed limits that a typed value has to respect.
class CScaleRangeRules
{
public:
    /// Control ids of the range fields.
    enum : int { MaximumEdit = 10080, MaximumAuto = 10079, MinimumEdit = 10081, MinimumAuto = 10082 };

    /// An automatic end shows its automatic value.
    void               SetRange(const CColorRange& aRange);
    const CColorRange& GetRange() const { return m_range; }
    void               SetLocked(bool aLocked) { m_locked = aLocked; }

    /// A locked range disables all four range controls; otherwise the check boxes are enabled
    /// and an edit only while its end is not automatic.
    bool IsEnabled(int aControlId) const;

    /// The "automaticky" box of the minimum (MinimumAuto) or maximum: setting it shows the
    /// automatic value.
    void SetAutomatic(int aBoxId, bool aAutomatic);

    /// The exchange from the fields: the two flags and the two texts. A limit that is not
    /// automatic must lie within the allowed limits; a refused field leaves the range as it was.
    SDialogCheck Read(bool aMaxAutomatic, const CString& aMaxText, bool aMinAutomatic, const CString& aMinText);
    /// OK after the exchange: the minimum must lie below the maximum (10300), locked or not.
    SDialogCheck Accept() const;

private:
    CColorRange m_range;
    bool        m_locked = false;
};

// --- discrete-scale dialog -----------------------------------------------------------------------

/// The colour grid of the discrete scale: a header row, then one row per colour entry with its
/// swatch in column 0 and its name in column 1.
class CMarkGridRules
{
public:
    explicit CMarkGridRules(CColorManager& aColours) : m_colours(aColours) {}

    /// Row 1 .. colour count; -1 for a header or a row past the entries.
    int EntryOfRow(int aRow) const;
    /// An edit of a name cell renames its entry; false (nothing changed) elsewhere.
    bool Rename(int aRow, int aCol, const CString& aText);
    /// A double click on a swatch offers the entry's colour to choose from (PickColor); true
    /// when a colour was chosen and taken.
    bool Recolour(int aRow, int aCol);

private:
    CColorManager& m_colours;  ///< Not owned: the dialog's copy
};

// --- title dialog --------------------------------------------------------------------------------

/// One line of the plot's title band.
struct STitleRow
{
    CString  text;
    LOGFONT  font{};
    COLORREF colour = 0;
    bool     visible = false;
};

/// The two rows of the title dialog (0 the title, 1 the subtitle), the band's shared fill and
/// frame colours and the row that the text field and the font bar show.
class CTitleDialogRules
{
public:
    STitleRow rows[2];
    COLORREF  fillColour = RGB(255, 255, 255);
    COLORREF  lineColour = RGB(255, 255, 255);

    int  CurrentRow() const { return m_current; }
    /// The grid moved its selection: a valid row becomes current (false: ignored).
    bool SelectRow(int aRow);
    /// The grid's two check boxes.
    void SetVisible(bool aTitle, bool aSubtitle);
    /// The text field changed: aText goes into the row of the grid's focus cell, which becomes
    /// current; without a valid focus row the current row takes it. The row that took it.
    int  TypeText(int aFocusRow, const CString& aText);
    /// The font bar changed: the current row's font and colour, the shared band colours.
    void TakeFontBar(const LOGFONT& aFont, COLORREF aColour, COLORREF aFill, COLORREF aLine);

private:
    static bool isRow(int aRow) { return aRow == 0 || aRow == 1; }

    int m_current = 0;
};

} // namespace ContourSpace
