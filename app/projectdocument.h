// What the shell needs of a project: a narrow seam between the wx document (durenoxwxdoc.h)
// and the project data, so that windows, menus and tests do not depend on how the project is
// stored. One factory makes the project of every new window.
#pragma once

#include "app/core/shellrules.h"
#include "platform/cstr.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDeleteProjectHooks;

/// Outcome of reading or writing a project file.
struct SDocumentResult
{
    bool                 ok = true;
    std::uint32_t        messageId = 0;  ///< message to show the user, 0 for none (also on success)
    std::vector<CString> messageArgs;    ///< its arguments
    CString              reason;         ///< why it failed, shown below the message; may be empty
    /// Read in part from a damaged file (already reported): the project holds what was read
    /// and must not be saved over that file unless the user names it.
    bool                 damaged = false;
};

/// The data of one project as the shell sees it. Used on the GUI thread only; implementations
/// never show anything to the user: they return the number of the message to show.
class IProjectDocument
{
public:
    virtual ~IProjectDocument() = default;

    /// Makes the contents of a new project.
    virtual void NewProject() = 0;
    /// Replaces the contents by the project file at aPath. A file that cannot be read leaves
    /// the contents and ok false; a damaged file that was read in part gives ok and damaged.
    virtual SDocumentResult Load(const std::filesystem::path& aPath) = 0;
    /// Writes the project to aPath through a temporary file beside it; the file that was there
    /// stays untouched when writing fails.
    virtual SDocumentResult Save(const std::filesystem::path& aPath) = 0;

    /// Names of the project's cooling curves, in order (toolbar combo 32828).
    virtual std::vector<CString> CoolingCurveNames() const = 0;
    /// Index of the current cooling curve; -1 for none.
    virtual int  CurrentCoolingCurve() const = 0;
    virtual void SetCurrentCoolingCurve(int aIndex) = 0;
    /// The project's hardness scale: 0 HV, 1 HB, 2 HRC, 3 HSH (toolbar combo 32829).
    virtual int  HardnessScale() const = 0;
    virtual void SetHardnessScale(int aScale) = 0;
    /// Structure and properties have been computed for the current heat-treated body.
    virtual bool CurrentBodyStructureComputed() const = 0;

    /// The input page the project window shows; the toolbar and commands depend on it.
    virtual ProjectPage ActivePage() const = 0;
    virtual void        SetActivePage(ProjectPage aPage) = 0;

    virtual bool IsModified() const = 0;
    virtual void SetModified(bool aModified) = 0;
    /// Work on the project is running: its window must not close.
    virtual bool IsBusy() const = 0;

    /// The command "Vymazat": deletes the project file (and its report when the user asks),
    /// then empties the project's curves, regimes and 2D calculations; the project is left
    /// unmodified. False when the user cancelled.
    virtual bool DeleteProject(const SDeleteProjectHooks& aHooks) = 0;
};

/// The project of a new document window (caller owns it).
std::unique_ptr<IProjectDocument> CreateProjectDocument();
