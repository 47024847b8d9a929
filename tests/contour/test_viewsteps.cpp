// Mirror steps and the plot's two step lists: comparison, deep copies, stored bytes, and
// damaged stored lists ending in the archive's error.
#include "contour/model/stepmanager.h"

#include "platform/archive.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{
std::vector<std::uint8_t> store(const CObject& aObject)
{
    CArchive out;
    out.WriteObject(&aObject);
    return out.TakeBuffer();
}

template <class T> std::unique_ptr<T> load(const std::vector<std::uint8_t>& aBytes)
{
    CArchive in(aBytes);
    auto back = in.ReadOwned<T>();
    EXPECT_TRUE(in.AtEnd());
    return back;
}

std::unique_ptr<CSymetryStepContinous> line(double x1, double y1, double x2, double y2)
{
    return std::make_unique<CSymetryStepContinous>(CDblPoint(x1, y1), CDblPoint(x2, y2));
}

/// X axis, the line x = 5, Y axis.
CSymetryManager threeSteps()
{
    CSymetryManager steps;
    steps.AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
    steps.AddStep(line(5, 0, 5, 1));
    steps.AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kYAxis));
    return steps;
}
} // namespace

TEST(SymetryStep, AxesAndComparison)
{
    const CSymetryStepDiscrete fresh;
    EXPECT_EQ(fresh.GetAxis(), -1);
    EXPECT_FALSE(fresh.IsXAxis());
    EXPECT_FALSE(fresh.IsYAxis());
    EXPECT_TRUE(CSymetryStepDiscrete(1).IsXAxis());
    EXPECT_TRUE(CSymetryStepDiscrete(2).IsYAxis());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char*                       what;
        std::shared_ptr<CSymetryStepBase> a, b;
        bool                              equal;
    };
    const Case cases[] = {
        {"same axis", std::make_shared<CSymetryStepDiscrete>(1), std::make_shared<CSymetryStepDiscrete>(1), true},
        {"other axis", std::make_shared<CSymetryStepDiscrete>(1), std::make_shared<CSymetryStepDiscrete>(2), false},
        {"axis and line", std::make_shared<CSymetryStepDiscrete>(0), line(0, 0, 0, 0), false},
        {"line and axis", line(0, 0, 0, 0), std::make_shared<CSymetryStepDiscrete>(0), false},
        {"same line", line(1, 2, 3, 4), line(1, 2, 3, 4), true},
        {"ends swapped", line(1, 2, 3, 4), line(3, 4, 1, 2), false},
        {"end y differs", line(1, 2, 3, 4), line(1, 2, 3, 4.000001), false},
        {"NaN coordinate", line(nan, 0, 1, 1), line(nan, 0, 1, 1), false},
        {"bare step and any step", std::make_shared<CSymetryStepBase>(), line(1, 2, 3, 4), true},
        {"axis and bare step", std::make_shared<CSymetryStepDiscrete>(1), std::make_shared<CSymetryStepBase>(),
         false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a->IsEqual(*c.b), c.equal) << c.what;
        EXPECT_EQ(StepsDiffer(*c.a, *c.b), !c.equal) << c.what;
    }
}

TEST(SymetryStep, StoredAndLoadedThroughItsClassName)
{
    struct Case
    {
        std::shared_ptr<CSymetryStepBase> step;
        std::size_t                       dataBytes;
    };
    const Case cases[] = {
        {std::make_shared<CSymetryStepDiscrete>(2), 4},
        {line(-1.5, 2.25, 1e300, -0.0), 32},
        {std::make_shared<CSymetryStepBase>(), 0},
    };
    for (const Case& c : cases)
    {
        const char* name = c.step->GetRuntimeClass()->m_name;
        const auto  bytes = store(*c.step);
        // New-class tag, schema, name length and name, then the step's own bytes.
        EXPECT_EQ(bytes.size(), 6 + std::strlen(name) + c.dataBytes) << name;
        const auto back = load<CSymetryStepBase>(bytes);
        ASSERT_TRUE(back) << name;
        EXPECT_EQ(back->GetRuntimeClass(), c.step->GetRuntimeClass());
        EXPECT_TRUE(back->IsEqual(*c.step)) << name;
        const auto copy = c.step->Clone();
        EXPECT_EQ(copy->GetRuntimeClass(), c.step->GetRuntimeClass());
        EXPECT_TRUE(copy->IsEqual(*c.step)) << name;
    }
}

TEST(StepManager, EqualityIsPositionByPosition)
{
    CSymetryManager reordered;
    reordered.AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kYAxis));
    reordered.AddStep(line(5, 0, 5, 1));
    reordered.AddStep(std::make_unique<CSymetryStepDiscrete>(CSymetryStepDiscrete::kXAxis));
    CSymetryManager shorter = threeSteps();
    shorter.AddStep(std::make_unique<CSymetryStepDiscrete>(1));

    EXPECT_TRUE(CSymetryManager().IsEqual(CSymetryManager()));
    EXPECT_TRUE(threeSteps().IsEqual(threeSteps()));
    EXPECT_TRUE(threeSteps() != reordered);
    EXPECT_TRUE(threeSteps() != shorter);
    EXPECT_TRUE(threeSteps() != CSymetryManager());

    CSim3DManager plane, rotate;
    plane.AddStep(std::make_unique<CSim3DPlane>(5));
    rotate.AddStep(std::make_unique<CSim3DRotate>(5, 0, 0));
    EXPECT_TRUE(plane != rotate);
}

TEST(StepManager, CopiesOwnTheirSteps)
{
    auto original = std::make_unique<CSymetryManager>(threeSteps());
    const CSymetryManager copy(*original);
    CSymetryManager assigned;
    assigned.AddStep(line(0, 0, 1, 1));
    assigned = *original;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(copy.GetStep(i), original->GetStep(i));
        EXPECT_NE(assigned.GetStep(i), original->GetStep(i));
    }
    original.reset();
    EXPECT_TRUE(copy.IsEqual(threeSteps()));
    EXPECT_TRUE(assigned.IsEqual(threeSteps()));

    assigned.DeleteAll();
    EXPECT_EQ(assigned.GetCount(), 0);
    EXPECT_THROW(copy.GetStep(3), CInvalidArgException);
    EXPECT_THROW(copy.GetStep(-1), CInvalidArgException);
}

TEST(StepManager, StoredAndLoadedAsAnObject)
{
    const auto mirror = load<CSymetryManager>(store(threeSteps()));
    ASSERT_TRUE(mirror);
    ASSERT_EQ(mirror->GetCount(), 3);
    EXPECT_TRUE(mirror->GetStep(1)->IsKindOf(CSymetryStepContinous::GetThisClass()));
    EXPECT_TRUE(mirror->IsEqual(threeSteps()));

    CSim3DManager views;
    views.AddStep(std::make_unique<CSim3DPlane>(0.02));
    views.AddStep(std::make_unique<CSim3DRotate>(0, 270, 24));
    const auto back = load<CSim3DManager>(store(views));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsEqual(views));
}

TEST(StepManager, DamagedStoredListsEndInTheArchiveError)
{
    const std::vector<std::uint8_t> good = store(threeSteps());
    // Object header of the list: new-class tag, schema, name length, "CSymetryManager".
    const std::size_t countAt = 6 + std::strlen("CSymetryManager");
    CSim3DManager views;
    views.AddStep(std::make_unique<CSim3DPlane>(1));
    const std::vector<std::uint8_t> sim3d = store(views);

    struct Case
    {
        const char*               what;
        std::vector<std::uint8_t> bytes;
        CArchiveException::Cause  cause;
    };
    std::vector<Case> cases;
    auto countOf = [&](std::uint16_t aCount) {
        auto bytes = good;
        std::memcpy(&bytes[countAt], &aCount, 2);
        return bytes;
    };
    cases.push_back({"count beyond the bytes left", countOf(60000), CArchiveException::endOfFile});
    cases.push_back({"one step more than stored", countOf(4), CArchiveException::endOfFile});
    {
        auto bytes = good;
        bytes.resize(bytes.size() - 3);
        cases.push_back({"last step cut short", bytes, CArchiveException::endOfFile});
    }
    {
        // A 3D list's bytes under the mirror list's class name: its plane step may not enter.
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + countAt);
        bytes.insert(bytes.end(), sim3d.begin() + 6 + std::strlen("CSim3DManager"), sim3d.end());
        cases.push_back({"3D step in the mirror list", bytes, CArchiveException::badClass});
    }
    {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + countAt);
        bytes.insert(bytes.end(), {1, 0, 0, 0});  // one element, the null reference
        cases.push_back({"null step", bytes, CArchiveException::badIndex});
    }
    {
        CSymetryManager bare;
        bare.AddStep(std::make_unique<CSymetryStepBase>());
        cases.push_back({"bare step base", store(bare), CArchiveException::badClass});
    }
    for (const Case& c : cases)
    {
        CArchive in(c.bytes);
        try
        {
            in.ReadOwned<CSymetryManager>();
            ADD_FAILURE() << c.what << ": read without error";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause) << c.what << ": " << e.what();
        }
    }
}
