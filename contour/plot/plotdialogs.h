// IPlotDialogs: the dialogs that the contour plot's commands open, one call per dialog: the
// values go in, the answer is IDOK or IDCANCEL and, on OK, the edited values come back in the
// same record. The wx dialogs implement it; tests install a scripted one.
#pragma once

#include "contour/model/colormanager.h"
#include "contour/model/femmodel.h"
#include "contour/model/stepmanager.h"
#include "contour/modelgl/body.h"
#include "contour/plot/profile.h"
#include "contour/plot/textwindow.h"
#include "contour/plot/valuelabel.h"
#include "platform/cstr.h"
#include "platform/gditypes.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

class IPlotWindow;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

/// The axis-range dialog: the unit option and the ten-double placement block.
struct SAxisRangeValues
{
    int    lengthUnit = 1;  ///< the user options' switch: 1 metres, 0 millimetres
    double block[10] = {};
};

/// The title dialog: fonts, colours, texts and show flags of both lines, two layout flags.
struct STitleValues
{
    LOGFONT  titleFont{};
    LOGFONT  commentFont{};
    COLORREF titleColour = 0;
    COLORREF commentColour = 0;
    CString  title;
    CString  comment;
    bool     showTitle = false;
    bool     showComment = false;
    bool     layoutFlags[2] = {};
    COLORREF fillColour = RGB(255, 255, 255);  ///< the band behind both lines
    COLORREF lineColour = RGB(255, 255, 255);  ///< the band's frame
};

/// The colour legend dialog.
struct SColourScaleValues
{
    CColorRange range;
    CString     title;
    LOGFONT     levelFont{};
    LOGFONT     titleFont{};
    int         layoutWords[2] = {};
    int         decimals = 1;
    bool        valueRangeGiven = false;  ///< the model fixes the range: the limits are locked
    COLORREF    titleColour = 0;
    COLORREF    levelColour = 0;
    bool        showTitle = false;
};

/// The material legend dialog.
struct SDiscreteScaleValues
{
    CString       title;
    LOGFONT       levelFont{};
    LOGFONT       titleFont{};
    int           layoutWords[2] = {};
    CColorManager colours;
    COLORREF      titleColour = 0;
    COLORREF      levelColour = 0;  ///< the marks' colour
    bool          showTitle = false;
};

/// The body property sheet: one record per body and working copies of model, mirror and 3D
/// steps. On OK a removed step list comes back as null.
struct SBodySheetValues
{
    CString                          toolName;
    CString                          blankName;
    bool                             coordinateSymbol = false;
    std::vector<CBodyProperties>     bodies;
    std::unique_ptr<CFEMModel>       model;
    std::unique_ptr<CSymetryManager> symmetry;
    std::unique_ptr<CSim3DManager>   sim3D;
    int                              firstPage = 0;
};

/// The text-window style dialog: a copy of every text window in list order, each with the id
/// of its window; aPreselectedId 0 for none.
struct STextWindowStyleValues
{
    int                                      preselectedId = 0;
    std::vector<std::unique_ptr<CTextLabel>> windows;
};

/// The profile style dialog: a copy of every profile label and of its profile, pairs by
/// index; selectedId is the id of the profile or label clicked (0: none).
struct SProfileStyleValues
{
    int                                         selectedId = 0;
    std::vector<std::unique_ptr<CProfile>>      profiles;
    std::vector<std::unique_ptr<CProfileLabel>> labels;
};

/// The value-label style dialog: a copy of every value label in list order; on OK the copies
/// carry the edits and decimals the decimal places chosen for all of them (the colour scale
/// takes them too).
struct SValueLabelStyleValues
{
    int                                  selectedId = 0;
    std::vector<std::unique_ptr<CLabel>> labels;
    int                                  decimals = 0;
};

class IPlotDialogs
{
public:
    virtual ~IPlotDialogs() = default;
    /// aOwner: the plot's window (may be null).
    virtual int RunAxisRange(IPlotWindow* aOwner, SAxisRangeValues& aValues) = 0;
    virtual int RunTitle(IPlotWindow* aOwner, STitleValues& aValues) = 0;
    virtual int RunColourScale(SColourScaleValues& aValues) = 0;
    virtual int RunDiscreteScale(SDiscreteScaleValues& aValues) = 0;
    virtual int RunBodySheet(IPlotWindow* aOwner, SBodySheetValues& aValues) = 0;
    /// The annotation style dialogs; dialogs that do not offer them answer Cancel.
    virtual int RunTextWindowStyle(IPlotWindow* /*aOwner*/, STextWindowStyleValues& /*aValues*/) { return IDCANCEL; }
    virtual int RunProfileStyle(IPlotWindow* /*aOwner*/, SProfileStyleValues& /*aValues*/) { return IDCANCEL; }
    virtual int RunValueLabelStyle(IPlotWindow* /*aOwner*/, SValueLabelStyleValues& /*aValues*/) { return IDCANCEL; }
};

/// Installs the dialogs (not owned; null: none, the commands that need one do nothing).
void          SetPlotDialogs(IPlotDialogs* aDialogs);
IPlotDialogs* GetPlotDialogs();

} // namespace ContourSpace
