// A cell being typed goes through the one gate of its page or dialog with every action there, in
// the whole program, driven by keys, mouse clicks and the program's own message boxes: a valid
// entry is stored for the row (and the curve, the regime) it was typed in before the action,
// the radio of another curve included; a refused one stops the action with one message, the
// choice put back and the typed text left in the open editor. An entry the window refuses with
// its own check stops the action as well; the ARA editor, the property sheet's spin steps, the
// medium-temperature dialog's radios and the commands of the menu and the tool bar come after
// the open edit too. The media database page takes or refuses its typed temperature before
// "Nové" and another medium. An editor confirmed without typing leaves the project unchanged and
// its file byte for byte.
#include "tests/app/actiongatesupport.h"

using namespace actiongatetest;

// "KruhTyč - střed" active, 848 typed into its first point's temperature (no Enter), then the
// radio of "KruhTyč - povrch": the point of střed is 848, povrch keeps 900, povrch is active;
// Ctrl+S writes it so. The regime page the same: 175 typed for regime 2, the radio of regime 1.
TEST_F(ActionGate, ACellIsStoredForTheCurveItWasTypedIn)
{
    SOpen open = openProject("krivky.DXS");
    ASSERT_TRUE(open.doc);
    CEnterInBoxes enter;

    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    CHardeningDlg& hardening = open.hardening();
    typeIntoCell(*hardening.PointsTable(), 1, 1, wxS("848"));
    ClickCell(*hardening.CurveList(), 2, 0);
    EXPECT_EQ(open.data->config.currentCoolingCurve, 1);
    EXPECT_EQ(open.data->curves[0]->temperatures[0], 848.0);
    EXPECT_EQ(open.data->curves[1]->temperatures[0], 900.0);
    EXPECT_EQ(hardening.PointsTable()->GetItemText(1, 1), CString(L"900"));

    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Tempering));
    CTemperAnnealPage& tempering = open.tempering();
    ASSERT_TRUE(RadioChecked(*tempering.RegimeTable(), 2));
    typeIntoCell(*tempering.PointTable(), 2, 1, wxS("175"));
    ClickCell(*tempering.RegimeTable(), 1, 0);
    EXPECT_EQ(open.data->config.currentRegime, 0);
    EXPECT_EQ(open.data->regimes[1]->temperatures[1], 175.0);
    EXPECT_EQ(open.data->regimes[0]->temperatures[1], 600.0);

    EXPECT_TRUE(open.doc->Save());
    programtest::Settle();
    CDurenoxDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(open.file).ok);
    EXPECT_EQ(saved.curves[0]->temperatures[0], 848.0);
    EXPECT_EQ(saved.curves[1]->temperatures[0], 900.0);
    EXPECT_EQ(saved.regimes[1]->temperatures[1], 175.0);
    EXPECT_EQ(saved.regimes[0]->temperatures[1], 600.0);
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
}

// A refused entry in a cell (no Enter), then an action of the page with the mouse: one message,
// the action does not happen, its choice is back and the editor is open on the text typed. A
// valid entry before the same action is stored for its row, and the action happens.
TEST_F(ActionGate, ARefusedCellStopsEveryActionOfItsPage)
{
    SOpen open = openProject("odmitnute.DXS", true);
    ASSERT_TRUE(open.doc);
    struct SCase
    {
        const char* name;
        ProjectPage page;
        SCellAction cell;
    };
    CSteelPropertiesPage& steel = open.steel();
    CHardeningDlg&        hardening = open.hardening();
    CTemperAnnealPage&    tempering = open.tempering();
    CDurenoxDoc&          data = *open.data;
    const int             steelIndex = data.config.currentSteel;
    const auto            carbon = [&] { return data.steels[steelIndex]->C; };
    const auto            curvePoint = [&] { return data.curves[0]->temperatures[1]; };
    const auto            regimePoint = [&] { return data.regimes[1]->temperatures[1]; };
    auto&                 cooling = open.page<CCoolingCalcDlg>(ProjectPage::CoolingCalc);
    const int             slot = data.config.currentShape;
    const auto            diameter = [&] { return data.shapes.symmetricShapes[slot]->GetSide(0)->value; };
    const SCase cases[] = {
        {"steel: použít upravený ARA-diagram", ProjectPage::Steel,
         {[&]() -> CGridCtrl& { return *steel.CompositionTable(); }, 0, 2, "9", "0.43",
          [&] { ClickOn(*steel.FindWindow(CSteelPropertiesPage::kUseEditedDiagram), 8); },
         [&] {
             return std::to_string(steel.Logic().GetUseEditedDiagram()) +
                    std::to_string(wxDynamicCast(steel.FindWindow(CSteelPropertiesPage::kUseEditedDiagram), wxCheckBox)->GetValue());
         },
         carbon}},
        {"hardening: bez popouštění", ProjectPage::CoolingCurves,
         {[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 1, "5000", "610",
         [&] { ClickOn(*hardening.FindWindow(CHardeningDlg::kModeNone), 8); },
         [&] {
             return std::to_string(data.curves[0]->temperMode) +
                    std::to_string(wxDynamicCast(hardening.FindWindow(CHardeningDlg::kModeNone), wxRadioButton)->GetValue());
         },
         curvePoint}},
        {"hardening: the other curve's radio", ProjectPage::CoolingCurves,
         {[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 1, "5000", "620",
         [&] { ClickCell(*hardening.CurveList(), 2, 0); },
         [&] {
             return std::to_string(data.config.currentCoolingCurve) + std::to_string(RadioChecked(*hardening.CurveList(), 1)) +
                    std::to_string(RadioChecked(*hardening.CurveList(), 2));
         },
         curvePoint}},
        {"hardening: another entry of the database box", ProjectPage::CoolingCurves,
         {[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 1, "5000", "630",
         [&] { chooseInBox(*hardening.DatabaseCombo(), 1); },
         [&] {
             return std::to_string(hardening.DatabaseCombo()->GetCurSel()) +
                    std::to_string(hardening.DatabaseCombo()->wxComboBox::GetSelection());
         },
         curvePoint}},
        {"the tool bar's curve list", ProjectPage::CoolingCurves,
         {[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 1, "5000", "640",
          [&] { ChooseItem(*MainFrame()->GetCurveCombo(), 1); },
          [&] {
              return std::to_string(data.config.currentCoolingCurve) +
                     std::to_string(MainFrame()->GetCurveCombo()->GetSelection());
          },
          curvePoint}},
        {"tempering: the other regime's radio", ProjectPage::Tempering,
         {[&]() -> CGridCtrl& { return *tempering.PointTable(); }, 2, 1, "5", "180",
         [&] { ClickCell(*tempering.RegimeTable(), 1, 0); },
         [&] {
             return std::to_string(data.config.currentRegime) + std::to_string(RadioChecked(*tempering.RegimeTable(), 1)) +
                    std::to_string(RadioChecked(*tempering.RegimeTable(), 2));
         },
         regimePoint}},
        {"cooling: another shape in the list", ProjectPage::CoolingCalc,
         {[&]() -> CGridCtrl& { return *cooling.DimensionGrid(); }, 1, 1, "100000", "70",
          [&] { ChooseItem(*cooling.ShapeCombo(), slot == 0 ? 1 : 0); },
          [&] { return std::to_string(data.config.currentShape) + std::to_string(cooling.ShapeCombo()->GetSelection()); },
          diameter}},
        // Last: another steel is shown from then on.
        {"steel: a slow click on použít upravený ARA-diagram", ProjectPage::Steel,
         {[&]() -> CGridCtrl& { return *steel.CompositionTable(); }, 0, 2, "8", "0.45",
          [&] { slowClickOn(*steel.FindWindow(CSteelPropertiesPage::kUseEditedDiagram), 8); },
          [&] {
              return std::to_string(steel.Logic().GetUseEditedDiagram()) +
                     std::to_string(wxDynamicCast(steel.FindWindow(CSteelPropertiesPage::kUseEditedDiagram), wxCheckBox)->GetValue());
          },
          carbon}},
        {"steel: another steel in the list", ProjectPage::Steel,
         {[&]() -> CGridCtrl& { return *steel.CompositionTable(); }, 0, 2, "9", "0.44",
          [&] {
              auto* list = wxDynamicCast(steel.FindWindow(CSteelPropertiesPage::kSteelList), wxChoice);
              ChooseItem(*list, list->GetSelection() == 0 ? 1 : 0);
          },
          [&] { return std::to_string(data.config.currentSteel); }, carbon}},
    };
    CPictureThenEnter enter(
        [] { programtest::SaveScreenPicture(MainFrame()->GetScreenRect(), "app-cell-refused-before-a-check-box"); });

    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(programtest::ClickTab(open, c.page));
        if (c.page == ProjectPage::Tempering && data.config.currentRegime != 1)
            ClickCell(*tempering.RegimeTable(), 2, 0);
        if (c.page == ProjectPage::CoolingCurves && data.config.currentCoolingCurve != 0)
            ClickCell(*hardening.CurveList(), 1, 0);
        refusedThenValid(c.cell, enter);
    }
    // The other steel shown keeps its own use of edited curves and properties (none), so its
    // page is left with no word.
    ASSERT_NE(data.config.currentSteel, steelIndex);
    EXPECT_EQ(data.temperingCurves[data.config.currentSteel]->useEditedCurves, 0);
    EXPECT_EQ(data.thermoMechanicalConditions[data.config.currentSteel]->useEdited, 0);
    const std::size_t told = enter.m_messages.size();
    EXPECT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    EXPECT_EQ(enter.m_messages.size(), told);
}

// The same in the steel page's dialogs: a cell of the tempering-curve editor and its check box
// or its curve list; a cell of the property sheet's page and its mode radio.
TEST_F(ActionGate, ARefusedCellStopsEveryActionOfItsDialog)
{
    SOpen open = openProject("dialogy.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CSteelPropertiesPage& steel = open.steel();
    CDurenoxDoc&          data = *open.data;
    CEnterInBoxes         enter;
    if (!steel.FindWindow(CSteelPropertiesPage::kEditProperties)->IsEnabled())
        ClickOn(*steel.FindWindow(CSteelPropertiesPage::kUseEditedProperties), 8);

    // Each case in a dialog of its own, cancelled after it.
    const auto inCurveEditor = [&](const std::function<SCellAction(CTempCurveDialog&)>& aCase) {
        programtest::DriveOnce<CTempCurveDialog>(
            [&](CTempCurveDialog& aEditor) {
                if (WaitUntilDrawn(aEditor))
                    refusedThenValid(aCase(aEditor), enter);
                PressButton(aEditor, wxID_CANCEL);
            },
            [&] { PressButton(steel, CSteelPropertiesPage::kEditCurves); });
    };
    const auto martensite = [](CTempCurveDialog& aEditor) {
        return aEditor.Logic().GetCurves().phaseCurves[0].points[0].temperature;
    };
    {
        SCOPED_TRACE("použít upravenou křivku pro");
        inCurveEditor([&](CTempCurveDialog& aEditor) {
            CTempCurveDialog* editor = &aEditor;
            auto*             inUse = wxDynamicCast(editor->FindWindow(CTempCurveDialog::kInUse), wxCheckBox);
            return SCellAction{[editor]() -> CGridCtrl& { return *editor->Table(); }, 1, 0, "50", "250",
                               [inUse] { ClickOn(*inUse, 8); },
                               [editor, inUse] {
                                   return std::to_string(editor->Logic().Current().defined) + std::to_string(inUse->GetValue());
                               },
                               [editor, martensite] { return martensite(*editor); }};
        });
    }
    {
        SCOPED_TRACE("the curve list");
        inCurveEditor([&](CTempCurveDialog& aEditor) {
            CTempCurveDialog* editor = &aEditor;
            auto*             curves = wxDynamicCast(editor->FindWindow(CTempCurveDialog::kCurve), wxChoice);
            return SCellAction{[editor]() -> CGridCtrl& { return *editor->Table(); }, 1, 0, "50", "260",
                               [curves] { ChooseItem(*curves, 1); },
                               [editor, curves] {
                                   return std::to_string(editor->Logic().GetCurrentCurve()) +
                                          std::to_string(curves->GetSelection());
                               },
                               [editor, martensite] { return martensite(*editor); }};
        });
    }
    EXPECT_EQ(data.temperingCurves[data.config.currentSteel]->phaseCurves[0].points[0].temperature, 200.0);

    {
        SCOPED_TRACE("konstantní hodnota");
        programtest::DriveOnce<CThermoPropertiesSheetWnd>(
            [&](CThermoPropertiesSheetWnd& aSheet) {
                ASSERT_TRUE(WaitUntilDrawn(aSheet));
                CThermoPropertiesPageWnd&    page = *aSheet.PageWnd(0);
                CThermoMechanicalProperties& heat = data.thermoMechanicalConditions[data.config.currentSteel]->specificHeat;
                refusedThenValid({[&]() -> CGridCtrl& { return *page.Table(); }, 1, 0, "2000", "30",
                                  [&] { ClickOn(*page.FindWindow(CThermoPropertiesPageWnd::kConstant), 8); },
                                  [&] { return std::to_string(page.Logic().GetMode()) + std::to_string(heat.temperatureDependent); },
                                  [&] { return heat.items[0]->temperature; }},
                                 enter);
                PressButton(aSheet, wxID_CANCEL);
            },
            [&] { PressButton(steel, CSteelPropertiesPage::kEditProperties); });
    }
    // Cancelled: the steel's table as it was.
    EXPECT_EQ(data.thermoMechanicalConditions[data.config.currentSteel]->specificHeat.items[0]->temperature, 20.0);
    EXPECT_EQ(enter.m_messages.size(), 3u);
}

// "Databáze ochlazovacích médií" from the tool bar: 5000 (and 1500; in °F 5000) typed into
// "Teplota", then "Nové" or another medium in the names box: refused once each, nothing added
// or shown instead, the text kept; 25 typed, "Nové": the first medium takes 25 and OK writes it.
TEST_F(ActionGate, TheMediaDatabaseTakesOrRefusesTheTypedTemperature)
{
    SOpen open = openProject("media.DXS");
    ASSERT_TRUE(open.doc);
    CEnterInBoxes enter;
    struct SUnit
    {
        int                   unit;
        std::vector<wxString> refused;
        double                taken;  ///< °C of the 25 typed
    };
    for (const SUnit& u : {SUnit{0, {wxS("5000"), wxS("1500")}, 25.0}, SUnit{1, {wxS("5000")}, FahrenheitToCelsius(25.0)}})
    {
        SCOPED_TRACE(u.unit);
        ASSERT_NO_FATAL_FAILURE(programtest::ChooseDisplayUnits(u.unit, App()->Settings().m_stressUnit));
        const std::size_t before = enter.m_messages.size();
        double            firstTemperature = 0.0;
        programtest::DriveOnce<CDlgDatabaseMediumGlobal>(
            [&](CDlgDatabaseMediumGlobal& aDialog) {
                ASSERT_TRUE(WaitUntilDrawn(aDialog));
                CDlgDatabaseMedium&  page = *aDialog.Page();
                CMediaDatabaseState& database = aDialog.Database();
                auto*                temperature = wxDynamicCast(page.FindWindow(kMediaTemperature), wxTextCtrl);
                ASSERT_NE(temperature, nullptr);
                ASSERT_GE(database.GetCount(), 2);
                const int  count = database.GetCount();
                const auto type = [&](const wxString& aText) {
                    temperature->SetFocus();
                    temperature->SelectAll();
                    wxUIActionSimulator keys;
                    keys.Text(aText.utf8_str());
                    programtest::Settle();
                };
                for (const wxString& typed : u.refused)
                {
                    SCOPED_TRACE(typed.ToStdString());
                    const std::size_t told = enter.m_messages.size();
                    type(typed);
                    ClickOn(*page.FindWindow(kMediaNew));
                    EXPECT_EQ(enter.m_messages.size(), told + 1) << "Nové";
                    EXPECT_EQ(database.GetCount(), count);
                    EXPECT_EQ(temperature->GetValue(), typed);
                    chooseInBox(*page.NameBox(), 1);
                    EXPECT_EQ(enter.m_messages.size(), told + 2) << "another medium";
                    EXPECT_EQ(database.GetShownIndex(), 0);
                    EXPECT_EQ(page.NameBox()->wxComboBox::GetSelection(), 0);
                    EXPECT_EQ(temperature->GetValue(), typed);
                }
                type(wxS("25"));
                ClickOn(*page.FindWindow(kMediaNew));
                EXPECT_EQ(database.GetCount(), count + 1);
                firstTemperature = database.GetEntry(0)->startTemperature;
                PressButton(aDialog, wxID_OK);
            },
            [] { programtest::RunCommand(kMediaDatabaseCommand); });
        EXPECT_DOUBLE_EQ(firstTemperature, u.taken);
        EXPECT_EQ(enter.m_messages.size(), before + 2 * u.refused.size());
    }
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseDisplayUnits(0, App()->Settings().m_stressUnit));
}

// The same on the database page of a side's condition sheet (the cooling page's "Upravit"):
// 5000 typed, "Nové": refused once, nothing added, the text kept; 25 typed, "Nové": taken with
// no word, and the medium added.
TEST_F(ActionGate, TheSheetsMediaDatabasePageTakesOrRefusesTheTypedTemperature)
{
    SOpen open = openProject("strana.DXS", true);
    ASSERT_TRUE(open.doc);
    CEnterInBoxes                  enter;
    programtest::SCoolingPageShown cooling;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(cooling));
    int row = 0;
    while (row < 100 && cooling.page->Logic().Locate(row).side < 0)
        ++row;
    ASSERT_LT(row, 100) << "no side row";
    programtest::DriveOnce<CDlgCoolingCondition>(
        [&](CDlgCoolingCondition& aSheet) {
            ASSERT_TRUE(WaitUntilDrawn(aSheet));
            aSheet.GetTabCtrl()->SetSelection(1);
            programtest::Settle();
            ASSERT_EQ(aSheet.GetActiveIndex(), 1);
            CDlgDatabaseMedium&  page = *aSheet.DatabasePage();
            auto*                temperature = wxDynamicCast(page.FindWindow(kMediaTemperature), wxTextCtrl);
            const int            count = page.NameBox()->GetCount();
            const auto           type = [&](const char* aText) {
                temperature->SetFocus();
                temperature->SelectAll();
                wxUIActionSimulator keys;
                keys.Text(aText);
                programtest::Settle();
            };
            type("5000");
            ClickOn(*page.FindWindow(kMediaNew));
            EXPECT_EQ(enter.m_messages.size(), 1u);
            EXPECT_EQ(static_cast<int>(page.NameBox()->GetCount()), count);
            EXPECT_EQ(temperature->GetValue(), wxS("5000"));
            type("25");
            ClickOn(*page.FindWindow(kMediaNew));
            EXPECT_EQ(static_cast<int>(page.NameBox()->GetCount()), count + 1);
            EXPECT_EQ(enter.m_messages.size(), 1u);
            PressButton(aSheet, wxID_CANCEL);
        },
        [&] { ClickCell(*cooling.page->SequenceGrid(), row, 2); });
}

// The editors of the pages opened and confirmed with OK without typing: the property sheet
// with every tab visited (the density table empty, the others with no upper temperature, as
// an older file holds them), the tempering-curve editor and the CCT diagram editor of the
// steel page, the initial temperature of the cooling page. The project is not marked changed,
// and saved it is the file it was, byte for byte.
TEST_F(ActionGate, AnEditorConfirmedWithoutTypingChangesNothing)
{
    SOpen open = openProject("editory.DXS");
    ASSERT_TRUE(open.doc);
    CEnterInBoxes enter;
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CSteelPropertiesPage& steel = open.steel();

    /// Opens the editor of class T with its button of the page and clicks its OK.
    const auto okIn = [&]<class T>(int aButton, const std::function<void(T&)>& aLook) {
        programtest::DriveOnce<T>(
            [&](T& aEditor) {
                ASSERT_TRUE(WaitUntilDrawn(aEditor));
                aLook(aEditor);
                ClickOn(*aEditor.FindWindow(wxID_OK));
            },
            [&] { ClickOn(*steel.FindWindow(aButton)); });
    };
    struct SEditor
    {
        const char*           name;
        int                   button, box;
        std::function<void()> confirm;  ///< drives the editor to OK
    };
    // Each editor's button is enabled by its check box, which the user clicks first.
    const SEditor editors[] = {
        {"Upravit vlastnosti oceli", CSteelPropertiesPage::kEditProperties, CSteelPropertiesPage::kUseEditedProperties,
         [&] {
             okIn.operator()<CThermoPropertiesSheetWnd>(CSteelPropertiesPage::kEditProperties,
                                                        [](CThermoPropertiesSheetWnd& aSheet) {
                                                            for (int tab : {1, 2})
                                                            {
                                                                aSheet.GetTabCtrl()->SetSelection(static_cast<size_t>(tab));
                                                                programtest::Settle();
                                                            }
                                                        });
         }},
        {"Upravit křivky", CSteelPropertiesPage::kEditCurves, CSteelPropertiesPage::kUseEditedCurves,
         [&] { okIn.operator()<CTempCurveDialog>(CSteelPropertiesPage::kEditCurves, [](CTempCurveDialog&) {}); }},
        {"Upravit diagram", CSteelPropertiesPage::kEditDiagram, CSteelPropertiesPage::kUseEditedDiagram,
         [&] { okIn.operator()<CCctEditorDialog>(CSteelPropertiesPage::kEditDiagram, [](CCctEditorDialog&) {}); }},
    };
    for (const SEditor& e : editors)
    {
        SCOPED_TRACE(e.name);
        if (!steel.FindWindow(e.button)->IsEnabled())
            ClickOn(*steel.FindWindow(e.box), 8);
        ASSERT_TRUE(steel.FindWindow(e.button)->IsEnabled());
        open.doc->Modify(true);
        EXPECT_TRUE(open.doc->Save());
        programtest::Settle();
        ASSERT_FALSE(open.doc->IsModified());
        const std::string before = fileBytes(open.file);
        e.confirm();
        EXPECT_FALSE(open.doc->IsModified()) << "OK marked the project changed";
        open.doc->Modify(true);
        EXPECT_TRUE(open.doc->Save());
        programtest::Settle();
        EXPECT_TRUE(fileBytes(open.file) == before) << "OK changed the project";
    }

    // The cooling page's "Rozložení počáteční teploty" of the round rod: its mode radio as it
    // stands (which OK waits for), OK.
    programtest::SCoolingPageShown cooling;
    ASSERT_NO_FATAL_FAILURE(programtest::ShowCoolingPage(cooling));
    ASSERT_EQ(cooling.doc, open.doc);
    ASSERT_NO_FATAL_FAILURE(programtest::ChooseShape(*cooling.page, wxS("Kruhová tyč")));
    if (!cooling.page->NonUniformBox()->GetValue())
        ClickOn(*cooling.page->NonUniformBox(), 8);
    ASSERT_TRUE(cooling.page->TemperatureDialogButton()->IsEnabled());
    open.doc->Modify(true);
    EXPECT_TRUE(open.doc->Save());
    programtest::Settle();
    const std::string before = fileBytes(open.file);
    programtest::DriveOnce<CDlgInitTempDistribution>(
        [&](CDlgInitTempDistribution& aDialog) {
            ASSERT_TRUE(WaitUntilDrawn(aDialog));
            auto* isotherms = wxDynamicCast(aDialog.FindWindow(CDlgInitTempDistribution::kUserIsotherms), wxRadioButton);
            ClickOn(*isotherms, 8);
            ASSERT_TRUE(aDialog.OkButton()->IsEnabled());
            ClickOn(*aDialog.OkButton());
        },
        [&] { ClickOn(*cooling.page->TemperatureDialogButton()); });
    EXPECT_FALSE(open.doc->IsModified()) << "OK of the initial temperature marked the project changed";
    open.doc->Modify(true);
    EXPECT_TRUE(open.doc->Save());
    programtest::Settle();
    EXPECT_TRUE(fileBytes(open.file) == before) << "OK of the initial temperature changed the project";
    EXPECT_TRUE(enter.m_messages.empty()) << enter.m_messages.front();
}

// An entry the cell takes and its window refuses, with the window's own message, then an
// action of the window: the message once, the action not done, the entry in the editor still
// open on it, the value kept; a valid entry over it, the same action goes on. The hardening
// page: point 2's time past point 3's (5000), then povrch's radio or "bez popouštění"; the
// tempering page: regime 2's second time 0, then regime 1's radio; the initial-temperature
// dialog: depth 999, then "vložit z vybraného Kalorix projektu"; the medium-temperature dialog:
// mass 0, then "závislost na teplotě povrchu tělesa"; the property sheet: 0, then "konstantní
// hodnota".
TEST_F(ActionGate, AnEntryItsWindowRefusesStopsTheAction)
{
    SOpen open = openProject("okno.DXS", true);
    ASSERT_TRUE(open.doc);
    CDurenoxDoc&   data = *open.data;
    CHardeningDlg& hardening = open.hardening();
    CEnterInBoxes  enter;
    const auto     pointTime = [&] { return data.curves[0]->times[1]; };
    const auto     expectTold = [&](std::size_t aTold, const char* aMessage) {
        ASSERT_GT(enter.m_messages.size(), aTold);
        EXPECT_EQ(enter.m_messages[aTold], wxString::FromUTF8(aMessage));
    };

    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    {
        SCOPED_TRACE("povrch's radio");
        const std::size_t told = enter.m_messages.size();
        refusedThenValid({[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 0, "5000", "20",
                          [&] { ClickCell(*hardening.CurveList(), 2, 0); },
                          [&] {
                              return std::to_string(data.config.currentCoolingCurve) +
                                     std::to_string(RadioChecked(*hardening.CurveList(), 2));
                          },
                          pointTime},
                         enter);
        expectTold(told, "Nesprávná ochlazovací křivka!");
        ClickCell(*hardening.CurveList(), 1, 0);
    }
    {
        SCOPED_TRACE("bez popouštění");
        auto* none = wxDynamicCast(hardening.FindWindow(CHardeningDlg::kModeNone), wxRadioButton);
        refusedThenValid({[&]() -> CGridCtrl& { return *hardening.PointsTable(); }, 2, 0, "5000", "30",
                          [&] { ClickOn(*none, 8); },
                          [&] { return std::to_string(data.curves[0]->temperMode) + std::to_string(none->GetValue()); },
                          pointTime},
                         enter);
    }

    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Tempering));
    {
        SCOPED_TRACE("regime 1's radio");
        CTemperAnnealPage& tempering = open.tempering();
        ASSERT_EQ(data.config.currentRegime, 1);
        const std::size_t told = enter.m_messages.size();
        refusedThenValid({[&]() -> CGridCtrl& { return *tempering.PointTable(); }, 2, 0, "0", "70",
                          [&] { ClickCell(*tempering.RegimeTable(), 1, 0); },
                          [&] { return std::to_string(data.config.currentRegime); },
                          [&] { return data.regimes[1]->times[1] / 60.0; }},
                         enter);
        expectTold(told, "Nesprávná ochlazovací křivka!");
    }

    {
        SCOPED_TRACE("vložit z vybraného Kalorix projektu");
        inInitialTemperature([&](CDlgInitTempDistribution& aDialog) {
            CDlgInitTempDistribution* dialog = &aDialog;
            ASSERT_NO_FATAL_FAILURE(addIsothermWhereThereIsNone(aDialog));
            auto* imported = wxDynamicCast(dialog->FindWindow(CDlgInitTempDistribution::kImportedTemperatures), wxRadioButton);
            const std::size_t told = enter.m_messages.size();
            refusedThenValid({[dialog]() -> CGridCtrl& { return *dialog->Table(); }, 2, 0, "999", "12",
                              [imported] { ClickOn(*imported, 8); },
                              [dialog, imported] {
                                  return std::to_string(dialog->Logic().GetMode()) + std::to_string(imported->GetValue());
                              },
                              [dialog] { return dialog->Logic().Record().isotherms[0].distance; }},
                             enter);
            expectTold(told, "Zadaná izoterma leží mimo těleso!");
            PressButton(aDialog, wxID_CANCEL);
        });
    }

    {
        SCOPED_TRACE("závislost na teplotě povrchu tělesa");
        inMediumTemperature([&](CDlgMediumTemp& aDialog) {
            CDlgMediumTemp* dialog = &aDialog;
            auto*           surface = wxDynamicCast(dialog->FindWindow(1361), wxRadioButton);
            ClickOn(*dialog->FindWindow(1362), 8);  // "závislost na přenesené tepelné energii"
            ASSERT_EQ(dialog->GetValues().dependence, 1);
            refusedThenValid({[dialog]() -> CGridCtrl& { return *dialog->Table(); }, 1, 2, "0", "50",
                              [surface] { ClickOn(*surface, 8); },
                              [dialog, surface] {
                                  return std::to_string(dialog->GetValues().dependence) + std::to_string(surface->GetValue());
                              },
                              [dialog] { return dialog->GetValues().mass; }},
                             enter);
            PressButton(aDialog, wxID_CANCEL);
        });
    }

    {
        SCOPED_TRACE("konstantní hodnota");
        ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
        CThermoMechanicalProperties& heat = data.thermoMechanicalConditions[data.config.currentSteel]->specificHeat;
        inSteelEditor<CThermoPropertiesSheetWnd>(
            open.steel(), CSteelPropertiesPage::kUseEditedProperties, CSteelPropertiesPage::kEditProperties,
            [&](CThermoPropertiesSheetWnd& aSheet) {
                CThermoPropertiesPageWnd& page = *aSheet.PageWnd(0);
                const std::size_t         told = enter.m_messages.size();
                refusedThenValid({[&]() -> CGridCtrl& { return *page.Table(); }, 1, 1, "0", "470",
                                  [&] { ClickOn(*page.FindWindow(CThermoPropertiesPageWnd::kConstant), 8); },
                                  [&] { return std::to_string(page.Logic().GetMode()) + std::to_string(heat.temperatureDependent); },
                                  [&] { return heat.items[0]->value; }},
                                 enter);
                expectTold(told, "Zadaná hodnota musí být větší než nula!");
                PressButton(aSheet, wxID_CANCEL);
            });
    }
}

// The ARA editor of the steel page: 5000 typed (F2, no Enter) as Perlit start › horní větev ›
// Teplota, or as M_S, then Perlit start's check box or its tree box: one message, the line
// still on and its block open, the editor open on 5000 where it was typed; 700 (400 for M_S)
// typed there, the same click acts and the temperature is the one typed.
TEST_F(ActionGate, TheAraEditorTakesTheCellBeforeItsBoxes)
{
    SOpen open = openProject("ara.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CEnterInBoxes enter;
    constexpr int kHead = 5;  // Perlit start
    struct SCase
    {
        const char* name;
        int         row;    ///< the cell typed, column 4
        int         col;    ///< the box clicked in the head row
        const char* valid;  ///< within the cell's range
    };
    for (const SCase& c : {SCase{"horní větev, its check box", kHead + 1, kCctColumnCheck, "700"},
                           SCase{"horní větev, its tree box", kHead + 1, kCctColumnTree, "700"},
                           SCase{"M_S, the check box", 21, kCctColumnCheck, "400"},
                           SCase{"M_S, the tree box", 21, kCctColumnTree, "400"}})
    {
        SCOPED_TRACE(c.name);
        inSteelEditor<CCctEditorDialog>(
            open.steel(), CSteelPropertiesPage::kUseEditedDiagram, CSteelPropertiesPage::kEditDiagram,
            [&](CCctEditorDialog& aEditor) {
                CDlgEdit& logic = aEditor.Logic();
                if (!logic.IsExpanded(kCctPS))
                    ClickCell(*aEditor.Table(), kHead, kCctColumnTree);
                ASSERT_TRUE(logic.IsChecked(kCctPS));
                ASSERT_TRUE(logic.IsExpanded(kCctPS));
                const std::string open = std::to_string(logic.IsChecked(kCctPS)) + std::to_string(logic.IsExpanded(kCctPS));
                const double      before = logic.Cell(c.row, kCctColumnTemperature).value;
                const std::size_t told = enter.m_messages.size();
                typeIntoCell(*aEditor.Table(), c.row, kCctColumnTemperature, wxS("5000"));
                ClickCell(*aEditor.Table(), kHead, c.col);
                EXPECT_EQ(enter.m_messages.size(), told + 1);
                EXPECT_EQ(std::to_string(logic.IsChecked(kCctPS)) + std::to_string(logic.IsExpanded(kCctPS)), open)
                    << "the click acted";
                EXPECT_EQ(openEditorText(*aEditor.Table()), wxS("5000"));
                EXPECT_EQ(aEditor.Table()->GetFocusCell(), (SCellRef{c.row, kCctColumnTemperature}));
                EXPECT_EQ(logic.Cell(c.row, kCctColumnTemperature).value, before);
                // The first refusal's picture: the box still on, the editor open on 5000.
                if (c.row == kHead + 1 && c.col == kCctColumnCheck)
                    programtest::SaveScreenPicture(aEditor.GetScreenRect(), "app-ara-editor-refuses-5000-before-a-check-box");

                wxUIActionSimulator keys;
                keys.Char('A', wxMOD_CONTROL);
                keys.Text(c.valid);
                programtest::Settle();
                ClickCell(*aEditor.Table(), kHead, c.col);
                EXPECT_EQ(enter.m_messages.size(), told + 1);
                EXPECT_EQ(logic.Cell(c.row, kCctColumnTemperature).value, std::stod(c.valid));
                EXPECT_NE(std::to_string(logic.IsChecked(kCctPS)) + std::to_string(logic.IsExpanded(kCctPS)), open)
                    << "the click did not act";
                PressButton(aEditor, wxID_CANCEL);
            });
    }
}

// The property sheet: "abc" (the cell refuses it) or 0 (the page refuses it) typed into
// Měrné teplo's first row, or "abc" into the correction of Ferit, then "+" beside Korekce
// tvrdostí HV › Ferit: one message, the text kept, Ferit still 1; 470 (or 1.2) typed, "+"
// steps Ferit from what it holds then.
TEST_F(ActionGate, ThePropertySheetTakesWhatWasTypedBeforeASpinStep)
{
    SOpen open = openProject("vlastnosti.DXS");
    ASSERT_TRUE(open.doc);
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::Steel));
    CDurenoxDoc&  data = *open.data;
    CEnterInBoxes enter;
    /// A click on the upper half of Ferit's spin button.
    const auto stepUp = [](CThermoPropertiesSheetWnd& aSheet) {
        wxWindow&    spin = *aSheet.FindWindow(CThermoPropertiesSheetWnd::kSpins[0]);
        const wxRect r = spin.GetScreenRect();
        ClickAt(wxPoint(r.GetLeft() + r.GetWidth() / 2, r.GetTop() + r.GetHeight() / 4));
    };
    for (const char* refused : {"abc", "0"})
    {
        SCOPED_TRACE(refused);
        inSteelEditor<CThermoPropertiesSheetWnd>(
            open.steel(), CSteelPropertiesPage::kUseEditedProperties, CSteelPropertiesPage::kEditProperties,
            [&](CThermoPropertiesSheetWnd& aSheet) {
                CThermoPropertiesPageWnd&    page = *aSheet.PageWnd(0);
                CThermoMechanicalProperties& heat = data.thermoMechanicalConditions[data.config.currentSteel]->specificHeat;
                const double                 ferrite = aSheet.Logic().GetFactor(0);
                refusedThenValid({[&]() -> CGridCtrl& { return *page.Table(); }, 1, 1, refused, "470",
                                  [&] { stepUp(aSheet); },
                                  [&] { return std::to_string(aSheet.Logic().GetFactor(0)); },
                                  [&] { return heat.items[0]->value; }},
                                 enter);
                EXPECT_DOUBLE_EQ(aSheet.Logic().GetFactor(0), ferrite + 0.05);
                PressButton(aSheet, wxID_CANCEL);
            });
    }
    {
        SCOPED_TRACE("Ferit typed");
        inSteelEditor<CThermoPropertiesSheetWnd>(
            open.steel(), CSteelPropertiesPage::kUseEditedProperties, CSteelPropertiesPage::kEditProperties,
            [&](CThermoPropertiesSheetWnd& aSheet) {
                wxTextCtrl&       field = *aSheet.Field(0);
                const std::size_t told = enter.m_messages.size();
                const auto        type = [&](const char* aText) {
                    field.SetFocus();
                    field.SelectAll();
                    wxUIActionSimulator keys;
                    keys.Text(aText);
                    programtest::Settle();
                };
                type("abc");
                stepUp(aSheet);
                EXPECT_EQ(enter.m_messages.size(), told + 1);
                EXPECT_EQ(field.GetValue(), wxS("abc"));
                EXPECT_DOUBLE_EQ(aSheet.Logic().GetFactor(0), 1.0);
                type("1.2");
                stepUp(aSheet);
                EXPECT_EQ(enter.m_messages.size(), told + 1);
                EXPECT_DOUBLE_EQ(aSheet.Logic().GetFactor(0), 1.25);
                PressButton(aSheet, wxID_CANCEL);
            });
    }
}

// The medium-temperature dialog: "abc" (or 2000, beyond 1200 °C) typed as the air temperature,
// then "závislost na přenesené tepelné energii": one message, the radio back on the surface
// temperature and the field open holding the text; 25 typed, the radio acts.
TEST_F(ActionGate, TheMediumTemperatureTakesItsAirTemperatureBeforeItsRadios)
{
    SOpen open = openProject("vzduch.DXS", true);
    ASSERT_TRUE(open.doc);
    CEnterInBoxes enter;
    inMediumTemperature([&](CDlgMediumTemp& aDialog) {
        wxTextCtrl& air = *aDialog.AirTemperature();
        auto*       heat = wxDynamicCast(aDialog.FindWindow(1362), wxRadioButton);
        ASSERT_EQ(aDialog.GetValues().dependence, 0);
        ASSERT_TRUE(air.IsEnabled());
        const auto type = [&](const char* aText) {
            air.SetFocus();
            air.SelectAll();
            wxUIActionSimulator keys;
            keys.Text(aText);
            programtest::Settle();
        };
        for (const char* refused : {"abc", "2000"})
        {
            SCOPED_TRACE(refused);
            const std::size_t told = enter.m_messages.size();
            type(refused);
            ClickOn(*heat, 8);
            EXPECT_EQ(enter.m_messages.size(), told + 1);
            EXPECT_EQ(aDialog.GetValues().dependence, 0);
            EXPECT_FALSE(heat->GetValue());
            EXPECT_TRUE(air.IsEnabled());
            EXPECT_EQ(air.GetValue(), wxString(refused));
        }
        const std::size_t told = enter.m_messages.size();
        type("25");
        ClickOn(*heat, 8);
        EXPECT_EQ(enter.m_messages.size(), told);
        EXPECT_EQ(aDialog.GetValues().dependence, 1);
        EXPECT_DOUBLE_EQ(aDialog.GetValues().airTemperature, 25.0);
        EXPECT_FALSE(air.IsEnabled());
        PressButton(aDialog, wxID_CANCEL);
    });
}

// 5000 typed into a point of the hardening page (no Enter), then a command that takes no typed
// input: the tool bar's "Databáze ochlazovacích médií", the same item of the menu, the tool
// bar's "Konvertor tvrdostí": the cell's message at once, no dialog, the editor open on 5000.
// 630 typed there: the command opens its dialog and the point holds 630.
TEST_F(ActionGate, ACommandOfTheMenuOrTheToolBarComesAfterTheOpenCell)
{
    SOpen open = openProject("prikazy.DXS");
    ASSERT_TRUE(open.doc);
    CEnterInBoxes enter;
    ASSERT_TRUE(programtest::ClickTab(open, ProjectPage::CoolingCurves));
    CGridCtrl&   points = *open.hardening().PointsTable();
    CDurenoxDoc& data = *open.data;
    struct SCommand
    {
        const char*          name;
        const char*          valid;
        std::function<int()> run;  ///< the dialogs it opened
    };
    const SCommand commands[] = {
        {"the tool bar's media database", "630",
         [] { return dialogsOpenedBy<CDlgDatabaseMediumGlobal>([] { programtest::ClickTool(kMediaDatabaseCommand); }); }},
        {"the menu's media database", "640",
         [] { return dialogsOpenedBy<CDlgDatabaseMediumGlobal>([] { programtest::ChooseFromProjectMenu(2); }); }},
        {"the tool bar's hardness converter", "650",
         [] { return dialogsOpenedBy<CDlgHardConvert>([] { programtest::ClickTool(32838); }); }},
    };
    for (const SCommand& c : commands)
    {
        SCOPED_TRACE(c.name);
        const double      stored = data.curves[0]->temperatures[1];
        const std::size_t told = enter.m_messages.size();
        typeIntoCell(points, 2, 1, wxS("5000"));
        EXPECT_EQ(c.run(), 0) << "the command acted";
        ASSERT_EQ(enter.m_messages.size(), told + 1);
        EXPECT_EQ(enter.m_messages.back(), wxString::FromUTF8("Zadejte číslo od -200 do 1600."));
        EXPECT_EQ(openEditorText(points), wxS("5000"));
        EXPECT_EQ(data.curves[0]->temperatures[1], stored);

        wxUIActionSimulator keys;
        keys.Char('A', wxMOD_CONTROL);
        keys.Text(c.valid);
        programtest::Settle();
        EXPECT_EQ(c.run(), 1) << "the command did not act";
        EXPECT_EQ(enter.m_messages.size(), told + 1);
        EXPECT_EQ(data.curves[0]->temperatures[1], std::stod(c.valid));
    }
}

int main(int argc, char** argv)
{
    return programtest::RunSuite(argc, argv, "kalorix_actiongate", g_home);
}
