// What the whole-program suites of the result windows share: the main window, whether a
// command is enabled as its menu entry would be, a graph's left axis, a result page saved as a
// picture, and a project whose body was cooled and run through the structure calculation with
// tempering, and a check that a table shows its header texts whole.
#pragma once

#include "app/durenoxwxdoc.h"
#include "app/mainframe.h"
#include "app/rootview.h"
#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/labelmanager.h"
#include "graph2d/wx/graphexporter.h"
#include "graph2d/wx/labelview.h"
#include "project/document.h"
#include "tests/app/programtest.h"
#include "tests/project/structurechecks.h"
#include "tests/thermal/cooling/coolingtest.h"
#include "ui/commandids.h"
#include "ui/table/gridctrl.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace resultsapp
{
inline CMainFrame& Frame()
{
    return *MainFrame();
}

/// Whether the main window's menus and toolbar offer command aId.
inline bool Enabled(int aId)
{
    return programtest::CommandEnabled(aId);
}

/// The left axis of graph aGraph (counted among the graphs) of aView's page; null when there
/// is none.
inline C2DGraphSubSet* LeftAxisOf(CLabelView& aView, int aGraph)
{
    int seen = 0;
    for (int i = 0; aView.GetManager() && i < aView.GetManager()->GetLabelCount(); ++i)
        if (auto* graph = dynamic_cast<C2DLabel*>(aView.GetManager()->GetLabel(i)); graph && seen++ == aGraph)
            return graph->GetGraphSet()->GetLeftTopSubSet();
    return nullptr;
}

/// With KALORIX_SCREENSHOTS set to a folder: the page of aView as <folder>/<aName>.png,
/// aWidth × aHeight, drawn as the picture export draws it.
inline void SaveGraphPicture(CLabelView& aView, const char* aName, int aWidth = 1100, int aHeight = 700)
{
    const char* folder = std::getenv("KALORIX_SCREENSHOTS");
    if (!folder || !*folder)
        return;
    C2DGraphExporter exporter;
    exporter.SetSize(aWidth, aHeight);
    exporter.SetType(3);
    EXPECT_TRUE(exporter.Export(std::filesystem::path(folder) / (std::string(aName) + ".png"), aView.GetManager()));
}

/// A new project's window with the default cooling curve as its current one, shown on the
/// cooling curves' page; aFill (may be empty) adds to the project before the page is shown.
/// Null (and a failure) when that could not be done.
inline CDurenoxWxDoc* NewProjectOnItsCoolingCurves(const std::function<void(CDurenoxDoc&)>& aFill = {})
{
    auto* doc = wxDynamicCast(Frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    EXPECT_NE(doc, nullptr);
    if (!doc)
        return nullptr;
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    data.CreateDefaultCurve();
    data.config.currentCoolingCurve = 0;
    if (aFill)
        aFill(data);
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    const bool shown = root && root->SwitchToPage(ProjectPage::CoolingCurves);
    EXPECT_TRUE(shown);
    programtest::Settle();
    return shown ? doc : nullptr;
}

/// A new project of 42CrMo4 (aSteel, when given, changes it first) whose body aShape is cooled
/// and run through the structure calculation with tempering at 600 °C for 2 h, shown on the
/// body page.
inline CDurenoxWxDoc* CooledProject(const CShape3153& aShape, const std::function<void(CChem25&)>& aSteel = {})
{
    auto* doc = wxDynamicCast(Frame().GetDocumentManager()->CreateNewDocument(), CDurenoxWxDoc);
    if (!doc)
        return nullptr;
    programtest::Settle();
    CDurenoxDoc& data = *doc->Document();
    coolingtest::Use42CrMo4(data);
    if (aSteel)
    {
        aSteel(*data.steels[data.config.currentSteel]);
        MakeSteelCurrent(data, data.config.currentSteel);
    }
    CCoolingCalc                   calc(data, aShape, coolingtest::Settings());
    coolingtest::RecordingProgress progress;
    const std::atomic<bool>        cancel{false};
    EXPECT_EQ(coolingtest::RunAndStore(calc, data, progress, cancel).status, SCoolingRunResult::kDone);
    EXPECT_EQ(RunStructureTemperedAt600For2h(data, *data.projects[0]), 1);
    // The program's cooling run refreshes the project's views: the body page shows the body.
    doc->UpdateAllViews();
    auto* root = wxDynamicCast(doc->GetFirstView(), CRootView);
    EXPECT_TRUE(root && root->SwitchToPage(ProjectPage::Bodies));
    programtest::Settle();
    return doc;
}

/// Every line of every header cell, measured with the cell's font, fits its column, or where
/// aNarrow allows it is a single word; the header row holds all the lines of every cell.
inline void ExpectHeadersFit(CGridCtrl& aGrid, bool aNarrow = false)
{
    wxClientDC dc(&aGrid);
    for (int c = 0; c < aGrid.GetColumnCount(); ++c)
    {
        dc.SetFont(aGrid.GetCellFont(0, c));
        const wxArrayString lines = wxSplit(aGrid.GetCellValue(0, c), '\n', '\0');
        const int inner = aGrid.GetColumnWidth(c) - 2;
        for (const wxString& line : lines)
        {
            if (!aNarrow || line.Contains(' '))
            {
                EXPECT_LE(dc.GetTextExtent(line).x, inner) << "column " << c << ": \"" << line << "\"";
            }
        }
        EXPECT_LE(static_cast<int>(lines.size()) * dc.GetCharHeight(), aGrid.GetRowHeight(0) - 2) << "column " << c;
    }
}
} // namespace resultsapp
