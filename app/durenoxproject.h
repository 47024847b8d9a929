// The project of a document window: the project document (project/document.h) behind the
// shell's seam. It translates between what the shell asks and how the document keeps it, and
// gives the document what the shell supplies: the reports folder of the settings. Prompts and
// progress are not handed over: the document then uses the installed Prompts() and
// StatusProgress() at each call, so that whatever the program or a test installs is used.
#pragma once

#include "app/projectdocument.h"

#include <memory>

class CDurenoxDoc;

class CDurenoxProject : public IProjectDocument
{
public:
    /// A new project; the reports folder is taken from the current settings.
    CDurenoxProject();
    ~CDurenoxProject() override;
    CDurenoxProject(const CDurenoxProject&) = delete;
    CDurenoxProject& operator=(const CDurenoxProject&) = delete;

    /// The document's OnNewDocument; the page the window shows stays.
    void NewProject() override;
    /// The document's OnOpenDocument; the page the window shows stays. A damaged file that
    /// was read in part gives ok and damaged without a message: the document has already
    /// reported it.
    SDocumentResult Load(const std::filesystem::path& aPath) override;
    SDocumentResult Save(const std::filesystem::path& aPath) override;

    std::vector<CString> CoolingCurveNames() const override;
    int                  CurrentCoolingCurve() const override;
    /// An index outside the curves (-1 for none aside) is ignored.
    void                 SetCurrentCoolingCurve(int aIndex) override;
    int                  HardnessScale() const override;
    /// A scale other than 0 to 3 is ignored.
    void                 SetHardnessScale(int aScale) override;
    /// The current 2D calculation holds valid results of the structure and property run.
    bool                 CurrentBodyStructureComputed() const override;

    ProjectPage ActivePage() const override;
    void        SetActivePage(ProjectPage aPage) override;

    bool IsModified() const override;
    void SetModified(bool aModified) override;
    bool IsBusy() const override;
    /// The document's OnDeleteProject, with the reports folder of the current settings.
    bool DeleteProject(const SDeleteProjectHooks& aHooks) override;

    /// The document itself, for the input pages (and tests).
    CDurenoxDoc&       Document() { return *m_doc; }
    const CDurenoxDoc& Document() const { return *m_doc; }

private:
    /// The reports folder may change in the settings while the window is open.
    void takeReportsFolder();

    std::unique_ptr<CDurenoxDoc> m_doc;  ///< never null
};
