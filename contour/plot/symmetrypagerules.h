// The symmetry and 3D page of the body property sheet, without its window: what the page reads
// from the sheet's mirror-step and 3D-view lists, what it writes back, which controls it enables,
// and the rotation dialog's values with their checks. The lists belong to the sheet; the rules
// replace or delete them through the owning pointers they are given.
#pragma once

#include "contour/model/stepmanager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ContourSpace
{

/// The model kinds that decide the page's 3D dialog.
inline constexpr int kModelRotation = 0;
inline constexpr int kModelExtrusion = 1;

/// The mirror choice of the "2D-pohled" group.
enum class EMirrorChoice { None = 0, AboutY = 1, AboutX = 2, Both = 3 };

/// The page's state: what its radio group and two check boxes show.
struct SSymmetryPage
{
    int           modelKind = -1;
    int           firstBodyType = -1;  ///< of the sheet's first typed body
    EMirrorChoice choice = EMirrorChoice::None;
    bool          body3D = false;     ///< "těleso 3D"
    bool          surface3D = false;  ///< "plocha v 3D"

    /// Reads the choice and the 3D-body flag from the sheet's lists (each may be null).
    void Read(const CSymetryManager* aMirror, const CSim3DManager* aView);
    /// Writes the mirror steps: none deletes the list, any other choice fills it (a new one when
    /// the sheet has none) with the steps about Y, then about X.
    void WriteMirror(std::unique_ptr<CSymetryManager>& aMirror) const;

    bool CanMirrorY() const;    ///< "symetrie podle Y" and "úplná symetrie"
    bool CanBody3D() const;     ///< "těleso 3D"
    bool CanSurface3D() const;  ///< "plocha v 3D"
    /// Whether the embedded 3D dialog is enabled.
    bool Dialog3DEnabled() const;
    /// The caption number of "těleso 3D" ("Protažení", "Otočení"); 0 for an empty caption.
    int Body3DCaption() const;

    /// The two 3D check boxes exclude each other.
    void SetBody3D(bool aOn);
    void SetSurface3D(bool aOn);
};

/// The rotation dialog: angle choice 0 to 3 for 90°, 180°, 270°, 360°, 4 for the prescribed angle.
struct SRotationValues
{
    int    angleChoice = 0;
    int    segments = 9;
    double angle = 90.0;
    bool   enabled = false;

    /// Enabled with a 3D-view list; angle and segments from its first step when it revolves.
    void Read(const CSim3DManager* aView);
    /// The swept angle the choice stands for.
    double SweepAngle() const;
    /// 0 when the values can be written, otherwise the catalogue number of the message that
    /// keeps the dialog open: 1 to 360 segments and an angle above 0 and at most 360.
    std::uint32_t Check() const;
    /// Disabled: deletes the list. Enabled: one revolving step per body (a new list of aBodies
    /// steps when the sheet has none), each starting at 0 with the sweep angle and segments;
    /// refused values (Check) write nothing. Returns Check's answer.
    std::uint32_t Write(std::unique_ptr<CSim3DManager>& aView, int aBodies);
};

/// The extrusion dialog's depths in millimetres, one per step of the sheet's 3D-view list (0 for
/// a step that is not an extrusion). A sheet without a list is given one of aBodies steps 10 mm
/// deep.
std::vector<double> ReadPlaneDepths(std::unique_ptr<CSim3DManager>& aView, int aBodies);
/// Enabled: the extrusion steps take the typed depths (millimetres, one per step); disabled:
/// the list is deleted.
void WritePlaneDepths(bool aEnabled, const std::vector<double>& aDepthsMm, std::unique_ptr<CSim3DManager>& aView);

/// The message of a refused segment count or angle.
inline constexpr std::uint32_t kRotationValuesRefused = 10461;

} // namespace ContourSpace
