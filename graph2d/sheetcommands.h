// The property sheets of a graph label without windows: which pages a command opens, on which
// copy of the set, and what OK, Apply and Cancel do to the label's set. The window layer
// installs the runner (I2DSheetRunner) that shows the sheet and the y-axis chooser; without
// one the commands open nothing.
//
// Every sheet edits a working copy of the label's set (C2DGraphSet::Clone) that does not
// delete itself when its last label leaves and does not highlight selected curves. Apply and
// OK copy the whole copy back (C2DGraphSet::Assign); Cancel keeps what an earlier Apply wrote.
#pragma once

#include <vector>

class C2DGraphSet;
class C2DGraphSubSet;
class C2DLabel;
class C2DLabelRoot;
class CLabelManager;

// Sheet captions and the axis pages' tab captions (catalogue numbers).
constexpr int IDS_SHEET_PROPERTIES = 40125;  // "Vlastnosti"
constexpr int IDS_SHEET_AXES_LAYOUT = 40138; // "Rozmístění os"
constexpr int IDS_PAGE_X_AXIS = 40121;       // "Osa x"
constexpr int IDS_PAGE_Y_AXIS = 40122;       // "Osa y"

// Options of a graph label that lock the y limits on the axis page.
constexpr int GraphYMinLocked = 0x20;
constexpr int GraphYMaxLocked = 0x40;

/// One page of a sheet and what it edits (subsets are those of the working set).
struct S2DSheetPage
{
    enum class Kind
    {
        AxesLayout,
        Axis,
        Curves,
        Grid,
        Titles,
        Preview
    };
    Kind            kind = Kind::Preview;
    int             caption = 0;          ///< tab caption of an axis page
    C2DGraphSubSet* subset = nullptr;     ///< the y axis (axis page) or the curves' subset; Not owned
    bool            xAxis = false;        ///< the axis page edits the x axis
    bool            leftSide = true;      ///< the y axis stands on the left (or nowhere)
    bool            minLocked = false;    ///< the y minimum cannot be edited
    bool            maxLocked = false;
};

/// What a sheet shows: its caption, the label's set, the working copy and the pages in order.
struct S2DSheetRequest
{
    int                       caption = IDS_SHEET_PROPERTIES;
    C2DGraphSet*              target = nullptr;   ///< the label's set; Not owned
    C2DGraphSet*              working = nullptr;  ///< the copy every page edits; owned by the opener
    CLabelManager*            page = nullptr;     ///< the page that shows the target; Not owned, may be null
    std::vector<S2DSheetPage> pages;
    int                       activePage = 0;
};

/// Apply: the working set copied into the target, the target's curves unselected and the
/// page that shows it repainted with its background.
void Apply2DSheet(const S2DSheetRequest& aRequest);

/// Shows the sheets and the y-axis chooser; implemented by the window layer, faked in tests.
class I2DSheetRunner
{
public:
    virtual ~I2DSheetRunner() = default;
    /// Runs the sheet modally; its Apply button calls Apply2DSheet. True when it ends with OK.
    /// Every window of the sheet is gone on return.
    virtual bool RunSheet(const S2DSheetRequest& aRequest) = 0;
    /// The chooser "Osa y" over aCandidates (none, or two and more); nullptr on Cancel or on
    /// OK without a chosen line.
    virtual C2DGraphSubSet* ChooseSubSet(const std::vector<C2DGraphSubSet*>& aCandidates) = 0;
};

/// Installs the runner (not owned; nullptr: none, the sheets do not open).
void            Set2DSheetRunner(I2DSheetRunner* aRunner);
I2DSheetRunner* Get2DSheetRunner();

/// Runs a property-sheet command of the graph label (40104, 40110 to 40114): builds the
/// working copy and the pages, runs the sheet and, on OK, copies the copy back, redraws the
/// label and announces the change. False when aCommand is none of them.
bool Run2DLabelSheetCommand(C2DLabel& aLabel, int aCommand);
