// A page with a graph label on the fake host, and fakes of what the graph label's and the
// legend's commands need of windows: the dialogs, the clipboard, the view, the in-place editor
// and the property sheets. Each fake records what it was asked.
#pragma once

#include "graph2d/graphlabel.h"
#include "graph2d/graphset.h"
#include "graph2d/legend.h"
#include "graph2d/sheetcommands.h"
#include "graphfixture.h"
#include "labelfixture.h"
#include "platform/prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class CFakeGraphWindows : public IGraphLabelWindows, public ILegendWindows
{
public:
    void ShowLabelsDialog(C2DLabel& aLabel) override { labelsDialogs.push_back(&aLabel); }
    void ShowExportDialog(C2DLabel& aLabel) override { exportDialogs.push_back(&aLabel); }
    bool ShowImportDialog(C2DLabel& aLabel) override
    {
        importDialogs.push_back(&aLabel);
        return importOk;
    }
    bool CopyPage(CLabelManager&, const std::vector<std::uint8_t>& aPage) override
    {
        copied.push_back(aPage);
        return copyOk;
    }
    bool IsView(ILabelHost&) override { return view; }
    void RunViewCommand(ILabelHost&, int aCommand) override { viewCommands.push_back(aCommand); }

    bool AskNames(SLegendNameRequest& aRequest) override
    {
        asked.push_back(aRequest);
        if (answer)
            return answer(aRequest);
        return false;
    }
    void EditName(C2DLegend&, const CRect& aDeviceRect, const LOGFONT& aFont, const CString& aText,
                  std::function<void(const CString&)> aDone) override
    {
        edits.push_back({aDeviceRect, aFont, aText, std::move(aDone)});
    }

    struct SEdit
    {
        CRect                               rect;
        LOGFONT                             font;
        CString                             text;
        std::function<void(const CString&)> done;
    };

    std::vector<C2DLabel*>                  labelsDialogs;
    std::vector<C2DLabel*>                  exportDialogs;
    std::vector<C2DLabel*>                  importDialogs;
    std::vector<std::vector<std::uint8_t>>  copied;
    std::vector<int>                        viewCommands;
    std::vector<SLegendNameRequest>         asked;
    std::vector<SEdit>                      edits;
    std::function<bool(SLegendNameRequest&)> answer;
    bool importOk = true;
    bool copyOk = true;
    bool view = false;
};

/// Records the sheets and the y-axis chooser; every sheet ends with Cancel.
class CRecordingRunner : public I2DSheetRunner
{
public:
    bool RunSheet(const S2DSheetRequest& aRequest) override
    {
        S2DSheetRequest copy = aRequest;
        copy.working = nullptr;  // gone when the sheet closes
        sheets.push_back(copy);
        selectedWhenShown.push_back(aRequest.target ? aRequest.target->GetSelectedCount() : -1);
        return false;
    }
    C2DGraphSubSet* ChooseSubSet(const std::vector<C2DGraphSubSet*>& aCandidates) override
    {
        chooser.push_back(aCandidates);
        return chosen;
    }

    std::vector<S2DSheetRequest>              sheets;
    std::vector<int>                          selectedWhenShown;  ///< selected curves of the label's set
    std::vector<std::vector<C2DGraphSubSet*>> chooser;
    C2DGraphSubSet*                           chosen = nullptr;
};

/// A 1000 × 800 page whose graph label covers it: "Povrch", "Střed" and "Jádro" in the
/// upper-left y axis and "Tvrdost" in the lower-right one, drawn once so that the layout is
/// known. The fakes are installed for the test's lifetime.
struct GraphCommandFixture : ::testing::Test
{
    CFakeHost          host{1000, 800};
    CLabelManager      manager{&host};
    C2DLabel*          label = nullptr;
    C2DGraphSet*       set = nullptr;
    C2DGraphSubSet*    upper = new C2DGraphSubSet;
    C2DGraphSubSet*    lower = new C2DGraphSubSet;
    C2DGraph*          surface = nullptr;
    C2DGraph*          middle = nullptr;
    C2DGraph*          core = nullptr;
    C2DGraph*          hardness = nullptr;
    CScriptedPrompt    prompts;
    CFakeGraphWindows  windows;
    CRecordingRunner   runner;
    CRecordingDevice   screen{CFakeHost::Caps(1000, 800)};
    CDC                screenDc{screen};

    GraphCommandFixture()
    {
        SetPrompts(&prompts);
        C2DLabel::SetWindows(&windows);
        C2DLegend::SetWindows(&windows);
        Set2DSheetRunner(&runner);
        C2DLegend::ResetRememberedReplace();
        host.manager = &manager;
        label = new C2DLabel(&manager);
        set = label->GetGraphSet();
        set->SetLeftTopSubSet(upper);
        set->SetRightBottomSubSet(lower);
        set->SetXAxisStrip(false);
        LOGFONT font{};
        font.lfHeight = 10;
        SetFaceName(font, u"Arial");
        set->SetFont(font);
        surface = AddCurve(upper, L"Povrch", 50);
        middle = AddCurve(upper, L"Střed", 40);
        core = AddCurve(upper, L"Jádro", 30);
        hardness = AddCurve(lower, L"Tvrdost", 5);
        upper->SetYMin(0);
        upper->SetYMax(100);
        lower->SetYMin(0);
        lower->SetYMax(10);
        label->SetPosition(0, 0, 2000, -2000);
        manager.AddLabel(label, false);
        Paint();
    }
    ~GraphCommandFixture() override
    {
        Set2DSheetRunner(nullptr);
        C2DLegend::SetWindows(nullptr);
        C2DLabel::SetWindows(nullptr);
        SetPrompts(nullptr);
    }

    static C2DGraph* AddCurve(C2DGraphSubSet* aSubSet, const wchar_t* aName, double y)
    {
        _2D_GRAPH_DATA data;
        data.points = MakePoints({{0, y}, {10, y}});
        C2DGraph* graph = aSubSet->AddGraph(data);
        graph->SetName(aName);
        return graph;
    }
    void Paint()
    {
        manager.Invalidate(true);
        manager.Draw(&screenDc);
    }
    /// Client pixels of a logical point.
    CPoint Pixel(CPoint aLogical)
    {
        CLabelManager::CMeasureDC dc(&manager);
        dc->LPtoDP(&aLogical);
        return aLogical;
    }
    CPoint Centre(const CRect& aLogical) { return Pixel(aLogical.CenterPoint()); }
    /// The page's own commands as the window layer hooks them, recorded.
    static std::vector<int>& PageCommands()
    {
        static std::vector<int> commands;
        return commands;
    }
    static bool RecordPageCommand(CLabelManager&, int aCommand)
    {
        PageCommands().push_back(aCommand);
        return true;
    }
};
