// The body sheet's working copy: edits stay in the copy until Commit hands them to the values
// record, a removed step list comes back as null, and the model is only read.
#include "contour/plot/bodysheetstate.h"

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
