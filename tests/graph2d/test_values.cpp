// Vectors, matrices, homogeneous points and colour lists: arithmetic and stored forms.
#include "graph2d/matrix.h"
#include "graph2d/obarray.h"
#include "graph2d/value3d.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Elements are numbered from 1, so the counter starts there: Vec({3, 4}) puts 3 in item 1 and 4 in
// item 2, and the count comes from the list's length.
CVector Vec(std::initializer_list<double> aValues)
{
    CVector v(static_cast<int>(aValues.size()));
    int     i = 1;
    for (double x : aValues)
        v.GetItem(i++) = x;
    return v;
}

// Writes through one archive and reads through a second one over the same bytes. The AtEnd check
// fails when loading consumes less than storing wrote. Callers assert the returned pointer before
// they use it.
template <class T> std::unique_ptr<T> RoundTrip(const T& aObject)
{
    CArchive st;
    st.WriteObject(&aObject);
    CArchive ld(st.Buffer());
    auto     copy = ld.ReadOwned<T>();
    EXPECT_TRUE(ld.AtEnd());
    return copy;
}
} // namespace

TEST(Vector, ElementsAndConstruction)
{
    CVector v(3);
    v.GetItem(1) = 7.0;
    EXPECT_EQ(v.GetItem(1), 7.0);
    EXPECT_EQ(v.GetItem(3), 0.0);

    const CPoint pt(3, -4);
    C2DPoint     p(&pt);
    EXPECT_EQ(p.GetX(), 3.0);
    EXPECT_EQ(p.GetY(), -4.0);
    // The right side is built from three elements, yet the points are equal: a C2DPoint keeps the
    // first two and drops the 9.
    EXPECT_TRUE(p.IsEqual(C2DPoint(Vec({3.0, -4.0, 9.0}))));
    EXPECT_TRUE(p.IsNotEqual(C2DPoint(3.0, 4.0)));

    // Vectors longer than the inline storage copy and shrink like short ones.
    CVector big = Vec({1, 2, 3, 4, 5, 6});
    CVector copy = big;
    // Changing the copy and then reading the original shows that the two do not share one block of
    // storage.
    copy.GetItem(6) = 60.0;
    EXPECT_EQ(big.GetItem(6), 6.0);
    copy = Vec({9.0});
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(copy.GetItem(1), 9.0);
}

TEST(Vector, Arithmetic)
{
    const CVector a = Vec({1, 2}), b = Vec({2, 4}), c = Vec({-1, -2});
    EXPECT_TRUE(a.IsSameDirection(b));
    EXPECT_FALSE(a.IsSameDirection(c));
    EXPECT_TRUE(a.IsOtherDirection(c));
    // Zero vectors have no direction, so they do not count as parallel even to each other.
    EXPECT_FALSE(Vec({0, 0}).IsSameDirection(Vec({0, 0})));

    EXPECT_DOUBLE_EQ(Vec({3, 4}).Norm(), 5.0);
    // The differences are 1 and 2, which gives the root of 1 + 4; the dot product below is 1·2 +
    // 2·4 = 10.
    EXPECT_DOUBLE_EQ(a.Distance(b), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(a.Dot(b), 10.0);

    CVector out;
    // The result vector starts empty and takes its size from the operation. It is then reused, so
    // each call must overwrite what the previous one left.
    a.Add(out, b);
    EXPECT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetItem(2), 6.0);
    a.Subtract(out, b);
    EXPECT_EQ(out.GetItem(1), -1.0);
    a.Scale(out, -2.0);
    EXPECT_EQ(out.GetItem(2), -4.0);
}

TEST(Vector, ShorterOtherVectorIsNotReadPastItsEnd)
{
    // Distance and Dot over this vector's count used to read beyond the other one.
    const CVector longer = Vec({1, 2, 3, 4, 5, 6}), shorter = Vec({1, 1});
    // Only the two common elements count: (1 - 1)² + (2 - 1)² = 1, and for the dot product 1·1 +
    // 2·1 = 3.
    EXPECT_DOUBLE_EQ(longer.Distance(shorter), 1.0);
    EXPECT_DOUBLE_EQ(longer.Dot(shorter), 3.0);
    CVector out;
    longer.Add(out, shorter);
    // The sum has as many elements as the shorter operand, not as the vector it is called on.
    EXPECT_EQ(out.GetCount(), 2);
}

TEST(Matrix, IdentityInTheLeadingSquare)
{
    const CMatrix m(3, 2);
    ASSERT_EQ(m.GetColumnCount(), 2);
    EXPECT_EQ(m.GetLength(), 3);
    const double expected[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(m.GetItem(i, j), expected[i - 1][j - 1]) << i << "," << j;
    EXPECT_THROW(m.GetColumn(3), CInvalidArgException);
    // Columns of length zero hold nothing, so the matrix ends up with no columns although five
    // were asked for.
    EXPECT_EQ(CMatrix(0, 5).GetColumnCount(), 0);
}

TEST(Matrix, StoredFormAndRoundTrip)
{
    CMatrix m(2, 3);
    m.GetItem(2, 3) = -1.5;
    CArchive st;
    m.Serialize(st);
    // version, columns, length, then each column as a vector
    ASSERT_EQ(st.Buffer().size(), 1u + 2 + 2 + 3 * (4 + 2 + 16));
    // Byte 0 is the version, bytes 1 and 2 the column count and bytes 3 and 4 the length, low byte
    // first.
    EXPECT_EQ(st.Buffer()[0], 1);
    EXPECT_EQ(st.Buffer()[1], 3);
    EXPECT_EQ(st.Buffer()[3], 2);

    auto copy = RoundTrip(m);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetItem(2, 3), -1.5);
    EXPECT_EQ(copy->GetItem(1, 1), 1.0);

    // A column whose length differs from the stored one is refused.
    std::vector<std::uint8_t> bad = st.Buffer();
    bad[3] = 3;  // length 3, columns of 2
    CArchive ld(bad);
    CMatrix  target;
    EXPECT_THROW(target.Serialize(ld), CArchiveException);
}

TEST(Values3D, HomogeneousDistanceAndStoredSizes)
{
    const C3DPoint a(1, 2, 2, 1), b(0, 0, 0, 2);
    // The fourth number is the weight that divides the other three. Point a is (1, 2, 2) and b is
    // the origin, so their distance is 3; (2, 4, 4, 2) is the same place as a.
    EXPECT_DOUBLE_EQ(a.Distance(a), 0.0);
    EXPECT_DOUBLE_EQ(a.Distance(b), 3.0);
    EXPECT_DOUBLE_EQ(C3DPoint(2, 4, 4, 2).Distance(b), 3.0);

    auto p = RoundTrip(a);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->Distance(a), 0.0);
    C3DMatrix m;
    m.GetItem(4, 1) = 5.0;
    auto mc = RoundTrip(m);
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->GetItem(4, 1), 5.0);

    // A C3DPoint record that holds two elements is not a 3D point.
    CArchive st;
    C2DPoint two(1, 2);
    // The qualified call stores the plain vector form, with a count of two, which the 3D point
    // must refuse on loading.
    two.CVector::Serialize(st);
    CArchive ld(st.Buffer());
    C3DPoint target;
    EXPECT_THROW(target.Serialize(ld), CArchiveException);
}

TEST(ColorArray, AddressedFromOne)
{
    CColorArray colors;
    colors.Add(RGB(255, 0, 0));
    colors.Add(RGB(0, 0, 255));
    EXPECT_EQ(colors.GetCount(), 2);
    EXPECT_EQ(colors.GetColor(1), RGB(255, 0, 0));
    EXPECT_EQ(colors.GetColor(2), RGB(0, 0, 255));
    EXPECT_THROW(colors.GetColor(0), CInvalidArgException);
    EXPECT_THROW(colors.GetColor(3), CInvalidArgException);
}

TEST(ObArrayEx, DeletesItsElementsOnlyWhenItOwnsThem)
{
    C2DPoint kept(1, 2);
    {
        CObArrayEx borrowed(false);
        // The element lives on the stack, so an array that deleted it on leaving this block would
        // corrupt memory.
        borrowed.Add(&kept);
    }
    EXPECT_EQ(kept.GetX(), 1.0);
    CObArrayEx owned(true);
    owned.Add(new C2DPoint(3, 4));  // the sanitizer build catches a leak here
    // Positions count from zero here, unlike in the colour list: with one element, 1 is already
    // past the end.
    EXPECT_THROW(owned.GetAt(1), CInvalidArgException);
}
