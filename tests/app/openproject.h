// A project file opened in the running program as the user opens it, with its window's pages
// and its data at hand, and a page shown by its tab.
#pragma once

#include "app/bodypage.h"
#include "app/cooling/coolingcalcdlg.h"
#include "app/durenoxproject.h"
#include "app/durenoxwxdoc.h"
#include "app/hardeningpage.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "app/steelpage.h"
#include "app/temperingpage.h"
#include "project/document.h"
#include "tests/app/programtest.h"
#include "ui/draw/wxtext.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace programtest
{
/// An open project: its window's view and its data (both the program's).
struct SOpenProject
{
    CDurenoxWxDoc*        doc = nullptr;
    CRootView*            root = nullptr;
    CDurenoxDoc*          data = nullptr;
    std::filesystem::path file;

    template <class TPage> TPage& page(ProjectPage aPage) const { return dynamic_cast<TPage&>(*root->GetPage(aPage)); }
    CSteelPropertiesPage& steel() const { return page<CSteelPropertiesPage>(ProjectPage::Steel); }
    CHardeningDlg&        hardening() const { return page<CHardeningDlg>(ProjectPage::CoolingCurves); }
    CTemperAnnealPage&    tempering() const { return page<CTemperAnnealPage>(ProjectPage::Tempering); }
    CImportDlg&           bodies() const { return page<CImportDlg>(ProjectPage::Bodies); }
    CCoolingCalcDlg&      cooling() const { return page<CCoolingCalcDlg>(ProjectPage::CoolingCalc); }
    CCoolingCurve25&      curve() const { return *data->curves[0]; }
    C2DFEMProject25&      body() const { return *data->projects[0]; }
};

/// aFile opened as the user opens it; doc stays null (a failure) when it did not open.
inline SOpenProject OpenProjectFile(const std::filesystem::path& aFile)
{
    SOpenProject open;
    open.file = aFile;
    open.doc = wxDynamicCast(MainFrame()->GetDocumentManager()->CreateDocument(PathToWx(aFile), wxDOC_SILENT),
                             CDurenoxWxDoc);
    Settle();
    EXPECT_NE(open.doc, nullptr) << aFile;
    if (!open.doc)
        return open;
    open.root = wxDynamicCast(open.doc->GetFirstView(), CRootView);
    open.data = &dynamic_cast<CDurenoxProject&>(open.doc->Project()).Document();
    return open;
}

/// aPage of aOpen's window chosen by its tab; whether it is the page shown then.
inline bool ClickTab(const SOpenProject& aOpen, ProjectPage aPage)
{
    aOpen.doc->ShowInputFrame();
    aOpen.root->GetTabCtrl()->SetSelection(static_cast<size_t>(aPage));
    Settle();
    return aOpen.root->GetCurrentPage() == aPage;
}
} // namespace programtest
