// The body sheet's working copy: edits stay in the copy until Commit hands them to the values
// record, a removed step list comes back as null, and the model is only read.
#include "contour/plot/bodysheetstate.h"
#include "contour/plot/sheetlayout.h"

#include <gtest/gtest.h>

using namespace ContourSpace;

namespace
{
SBodySheetValues twoBodies()
{
    SBodySheetValues values;
    values.toolName = L"Nástroj";
    values.blankName = L"Polotovar";
    values.bodies.resize(2);
    values.bodies[0].typeCode = 1;
    values.bodies[1].typeCode = 4;
    values.model = std::make_unique<CFEMModel>();
    auto body = std::make_unique<CFEMBody>();
    body->name = L"Teplota";
    values.model->AddBody(std::move(body));
    values.symmetry = std::make_unique<CSymetryManager>();
    values.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kYAxis));
    return values;
}
} // namespace

TEST(BodySheetState, EditsReachTheRecordOnlyThroughCommit)
{
    SBodySheetValues values = twoBodies();
    CBodySheetState  state(values);
    state.Record(0).showFill = 1;
    state.Rules().Broadcast(EObjectFlag::Elements, true);
    state.symmetry->AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
    state.sim3D = std::make_unique<CSim3DManager>();
    state.sim3D->AddStep(std::make_unique<CSim3DPlane>(0.02));
    state.surfaceIn3D = true;
    state.coordinateSymbol = true;
    // Nothing of it in the record yet: Cancel simply drops the state.
    EXPECT_EQ(values.bodies[0].showFill, 0);
    EXPECT_EQ(values.bodies[1].showElements, 0);
    EXPECT_EQ(values.symmetry->GetCount(), 1);
    EXPECT_FALSE(values.sim3D);
    EXPECT_EQ(values.model->surfaceIn3D, 0);

    state.Commit(values);
    EXPECT_EQ(values.bodies[0].showFill, 1);
    EXPECT_EQ(values.bodies[1].showElements, 1);
    EXPECT_EQ(values.symmetry->GetCount(), 2);
    ASSERT_TRUE(values.sim3D);
    EXPECT_EQ(values.sim3D->GetCount(), 1);
    EXPECT_EQ(values.model->surfaceIn3D, 1);
    EXPECT_TRUE(values.coordinateSymbol);

    // A list the pages removed comes back as null.
    state.symmetry.reset();
    state.Commit(values);
    EXPECT_FALSE(values.symmetry);
}

TEST(BodySheetState, ReadsNamesAndRolesWithinTheModel)
{
    SBodySheetValues values = twoBodies();
    const CBodySheetState state(values);
    EXPECT_EQ(state.ModelBodyCount(), 1);
    EXPECT_EQ(state.ModelBodyName(0), CString(L"Teplota"));
    EXPECT_TRUE(state.ModelBodyName(1).IsEmpty());  // a 3D list longer than the model
    EXPECT_TRUE(state.ModelBodyName(-1).IsEmpty());
    EXPECT_EQ(state.RoleName(0), CString(L"Nástroj"));
    EXPECT_EQ(state.RoleName(1), CString(L"Polotovar"));
    EXPECT_TRUE(state.RoleName(-1).IsEmpty());
    EXPECT_TRUE(state.HasSymmetryPage());
    values.model.reset();
    const CBodySheetState withoutModel(values);
    EXPECT_EQ(withoutModel.ModelKind(), -1);
    EXPECT_EQ(withoutModel.ModelBodyCount(), 0);
}

TEST(BodySheetState, PagesComeFromTheModelsPageManager)
{
    // Without a manager: the default templates, an object page per record, then the symmetry
    // page that the first body (a scalar field) asks for.
    SBodySheetValues values = twoBodies();
    {
        const CBodySheetState state(values);
        const std::vector<SSheetPage> pages = state.Pages();
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0].page.GetPageClass(), &classCPageObject);
        EXPECT_EQ(pages[0].record, 0);
        EXPECT_EQ(pages[1].record, 1);
        EXPECT_EQ(pages[2].page.GetPageClass(), &classCPageObjectSymetry);
        EXPECT_EQ(pages[2].record, -1);
        EXPECT_EQ(state.SheetTemplate().GetPageClass(), &classCDlgBodySheet);
    }
    // A manager's templates and further pages, in its order; a mesh first has no symmetry page.
    int data = 7;
    values.model->pages = std::make_unique<CPagesManager>();
    values.model->pages->SetObjectPageTemplate(std::make_unique<CPage>(&classCPageObject, &data));
    values.model->pages->SetSheetTemplate(std::make_unique<CPage>(&classCDlgBodySheet, &data));
    values.model->pages->GetPages().Add(std::make_unique<CPage>(&classCPageObjectSymetry, nullptr));
    values.bodies[0].typeCode = 0;
    const CBodySheetState state(values);
    const std::vector<SSheetPage> pages = state.Pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].page.GetData(), &data);
    EXPECT_EQ(pages[1].page.GetData(), &data);
    EXPECT_EQ(pages[2].page.GetPageClass(), &classCPageObjectSymetry);
    EXPECT_EQ(pages[2].record, -1);
    EXPECT_EQ(state.SheetTemplate().GetData(), &data);
    EXPECT_TRUE(state.OpensBodySheet());

    // The sheet's class is the template's: a template naming a page makes no sheet.
    values.model->pages->SetSheetTemplate(std::make_unique<CPage>(&classCPageObject, nullptr));
    EXPECT_FALSE(CBodySheetState(values).OpensBodySheet());
    values.model->pages.reset();
    EXPECT_TRUE(CBodySheetState(values).OpensBodySheet()) << "no manager: the body sheet";
}

TEST(SheetLayout, PagesFitTheSheetLessItsTabsAndMargin)
{
    EXPECT_EQ(FittedPageSize(CSize(400, 300), 24), CSize(392, 268));
    EXPECT_EQ(TabMargins(CSize(420, 360), CRect(7, 7, 407, 307)), CRect(7, 7, 13, 53));
}

TEST(SheetLayout, ButtonsGoInARowAlongAnEdgeApartByTheLargestGap)
{
    // OK 80 x 25 and Cancel 90 x 30 four pixels apart; Help 60 x 25 ten pixels right of Cancel.
    const std::vector<CRect> buttons{{100, 300, 180, 325}, {184, 300, 274, 330}, {284, 300, 344, 325}};
    const CSize client(500, 400);
    struct Case
    {
        ESheetButtonEdge  edge;
        ESheetButtonAlign align;
        int               left, top;  ///< of the first button
    };
    // The row: 80 + 90 + 60 and two gaps of 10, 250 wide, 30 high.
    const Case cases[] = {
        {ESheetButtonEdge::Bottom, ESheetButtonAlign::Right, 500 - 7 - 250, 400 - 7 - 30},
        {ESheetButtonEdge::Bottom, ESheetButtonAlign::Left, 7, 400 - 7 - 30},
        {ESheetButtonEdge::Top, ESheetButtonAlign::Centre, (500 - 250) / 2, 7},
    };
    for (const Case& c : cases)
    {
        const std::vector<CRect> placed = LayoutSheetButtons(buttons, client, c.edge, c.align, 7);
        ASSERT_EQ(placed.size(), 3u);
        EXPECT_EQ(placed[0], CRect(c.left, c.top, c.left + 80, c.top + 30));
        EXPECT_EQ(placed[1], CRect(c.left + 90, c.top, c.left + 180, c.top + 30));
        EXPECT_EQ(placed[2], CRect(c.left + 190, c.top, c.left + 250, c.top + 30));
    }
    // Buttons that overlap stand side by side; one alone keeps its size.
    const std::vector<CRect> overlapping = LayoutSheetButtons({{0, 0, 50, 20}, {40, 0, 90, 20}}, client,
                                                              ESheetButtonEdge::Top, ESheetButtonAlign::Left, 0);
    EXPECT_EQ(overlapping[1], CRect(50, 0, 100, 20));
    EXPECT_EQ(LayoutSheetButtons({{3, 3, 53, 23}}, client, ESheetButtonEdge::Top, ESheetButtonAlign::Left, 5)[0],
              CRect(5, 5, 55, 25));
    EXPECT_TRUE(LayoutSheetButtons({}, client, ESheetButtonEdge::Top, ESheetButtonAlign::Left, 5).empty());
}
