// The object archive against bytes checked by hand: object references, class records, indexes,
// counts and the string form; and loading of corrupt data.
#include "test_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Yields the characters alone, without a length or a terminating zero, so the expected data has to
// spell the length out itself, as with 0x09, 0x00 before the nine characters of "CTestItem".
Bytes ascii(const char* aText)
{
    Bytes b;
    for (const char* p = aText; *p; ++p)
        b.push_back(static_cast<std::uint8_t>(*p));
    return b;
}

// Takes the left side by value and appends to that copy, so a chain of + grows one temporary and
// leaves named operands unchanged. A braced list needs the explicit Bytes in front to take part.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// aCount must not exceed the size, or the start iterator falls before the buffer; the caller
// asserts the sizes first.
Bytes tail(const Bytes& aBytes, std::size_t aCount)
{
    return Bytes(aBytes.end() - static_cast<std::ptrdiff_t>(aCount), aBytes.end());
}

// The cast is unchecked, so the class passed to ReadObject must be T's own. Wrap an object once,
// where it is first read; a back-reference returns the same pointer and has to stay raw, or the
// object is deleted twice.
template <class T> std::unique_ptr<T> owned(CObject* aObject)
{
    return std::unique_ptr<T>(static_cast<T*>(aObject));
}
} // namespace

// A 16-bit little-endian tag precedes each object. 0xFFFF announces a new class: schema, name
// length, name. 0x8000 plus a class index means another object of a known class, so b is stored
// under 0x8001. A plain index refers back to an object, and 0 is null. Classes and objects draw
// their indexes from one sequence.
TEST(ObjectArchive, NewClassRepeatedClassBackReferenceAndNull)
{
    CTestItem a(0x11), b(0x22);
    CArchive  st;
    st.WriteObject(&a);
    st.WriteObject(&b);
    st.WriteObject(&a);
    st.WriteObject(nullptr);

    // class "CTestItem" gets index 1, a index 2, b index 3.
    const Bytes expected = Bytes{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00} + ascii("CTestItem") +
                           Bytes{0x11, 0x00, 0x00, 0x00,              // a
                                 0x01, 0x80, 0x22, 0x00, 0x00, 0x00,  // class 1 again, b
                                 0x02, 0x00,                          // a again
                                 0x00, 0x00};                         // null
    EXPECT_EQ(st.Buffer(), expected);

    CArchive ld(st.Buffer());
    auto     a1 = owned<CTestItem>(ld.ReadObject(CTestItem::GetThisClass()));
    auto     b1 = owned<CTestItem>(ld.ReadObject(CTestItem::GetThisClass()));
    // Kept as a raw pointer because a1 already owns this object.
    CObject* a2 = ld.ReadObject(CTestItem::GetThisClass());
    EXPECT_EQ(ld.ReadObject(CTestItem::GetThisClass()), nullptr);
    EXPECT_TRUE(ld.AtEnd());
    EXPECT_EQ(a1->m_value, 0x11);
    EXPECT_EQ(b1->m_value, 0x22);
    EXPECT_EQ(a2, a1.get());
}

TEST(ObjectArchive, IndexesFrom0x7FFFUseTheLongTag)
{
    // Class 1, then objects 2 .. 0x8000; a second class arrives as index 0x8001.
    std::vector<std::unique_ptr<CTestItem>> items;
    // Item i gets index i + 2, since the class record takes 1 and the first object 2. The last
    // item, i = 0x7FFE, therefore has index 0x8000.
    for (int i = 0; i < 0x7FFF; ++i)
        items.push_back(std::make_unique<CTestItem>(i));
    CTestOther o1, o2;
    CArchive   st;
    for (const auto& item : items)
        st.WriteObject(item.get());
    // The bytes of the long first run are not compared; the hand-written data covers what is
    // written from here on.
    const std::size_t before = st.Buffer().size();
    st.WriteObject(items[0x7FFC].get());  // index 0x7FFE: still a short tag
    // 0x7FFF is itself the marker of the long form, so this index no longer fits a short tag. It
    // is written as the marker followed by the index in 32 bits.
    st.WriteObject(items[0x7FFD].get());  // index 0x7FFF
    st.WriteObject(items[0x7FFE].get());  // index 0x8000
    st.WriteObject(&o1);                  // class 0x8001, object 0x8002
    st.WriteObject(&o2);                  // class 0x8001 again, object 0x8003
    st.WriteObject(&o2);

    // In the long form the class flag moves to the top bit of the 32-bit value: class 0x8001 is
    // stored as 0x80008001, bytes 01 80 00 80. Bytes(8, 0x00) in parentheses means eight zero
    // bytes; in braces it would be the two bytes 8 and 0.
    const Bytes expected = Bytes{0xFE, 0x7F,                                        // 0x7FFE
                                 0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00,                // 0x7FFF
                                 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00,                // 0x8000
                                 0xFF, 0xFF, 0x03, 0x00, 0x0A, 0x00} +
                           ascii("CTestOther") + Bytes(8, 0x00) +                   // o1
                           Bytes{0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80} + Bytes(8, 0x00) +  // class 0x8001, o2
                           Bytes{0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00};               // o2 again
    // Must stop the test on a mismatch, because tail() relies on the buffer holding at least this
    // many bytes.
    ASSERT_EQ(st.Buffer().size() - before, expected.size());
    EXPECT_EQ(tail(st.Buffer(), expected.size()), expected);

    CArchive                                ld(st.Buffer());
    std::vector<std::unique_ptr<CTestItem>> loaded;
    // Loading has to repeat the order of writing, since indexes are not stored with the objects
    // but follow from the sequence in which they are read.
    for (int i = 0; i < 0x7FFF; ++i)
        loaded.push_back(owned<CTestItem>(ld.ReadObject(CTestItem::GetThisClass())));
    EXPECT_EQ(ld.ReadObject(nullptr), loaded[0x7FFC].get());
    EXPECT_EQ(ld.ReadObject(nullptr), loaded[0x7FFD].get());
    EXPECT_EQ(ld.ReadObject(nullptr), loaded[0x7FFE].get());
    auto      p1 = owned<CTestOther>(ld.ReadObject(CTestOther::GetThisClass()));
    auto      p2 = owned<CTestOther>(ld.ReadObject(CTestOther::GetThisClass()));
    EXPECT_EQ(ld.ReadObject(nullptr), p2.get());
    EXPECT_NE(p1.get(), p2.get());
    EXPECT_EQ(loaded[0x7FFE]->m_value, 0x7FFE);
    EXPECT_TRUE(ld.AtEnd());
}

// A count below 0xFFFF takes 16 bits. 0xFFFF is the escape to a 32-bit count, so the value 0xFFFF
// itself already needs the long form, and 0x12345 becomes FF FF 45 23 01 00.
TEST(ObjectArchive, Counts)
{
    struct Case
    {
        std::uint64_t count;
        Bytes         bytes;
    };
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0x1234, {0x34, 0x12}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        CArchive st;
        st.WriteCount(c.count);
        EXPECT_EQ(st.Buffer(), c.bytes) << c.count;
        CArchive ld(c.bytes);
        // With 0 as the argument the count is returned although no bytes follow it.
        EXPECT_EQ(ld.ReadCount(0), c.count);
    }
}

// The count would need almost 16 GiB of doubles, while the bytes left hold a single one. The load
// must end with endOfFile and leave the array empty.
TEST(ObjectArchive, CountBeyondTheBytesLeftIsRejectedBeforeAllocating)
{
    // A count of 0x7FFFFFFF doubles with 8 bytes behind it.
    const Bytes data = Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F} + Bytes(8, 0);
    CArchive    ld(data);
    CArray<double> values;
    try
    {
        values.Serialize(ld);
        // FAIL records the failure and returns from the test; the handler below does not see it.
        FAIL() << "no exception";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_TRUE(values.IsEmpty());
}

// After the mark FF FE FF comes a length byte for up to 254 units. Byte FF leads to a 16-bit
// length, and FF FF FF to a 32-bit one. The 16-bit form ends at 0xFFFD because FF followed by
// 0xFFFE, stored as FE FF, would be the mark itself.
TEST(ObjectArchive, StringFormLengthPrefixes)
{
    struct Case
    {
        int   length;
        Bytes prefix;  // mark and length
    };
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {2, {0xFF, 0xFE, 0xFF, 0x02}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        const CString text(L'ř', c.length);
        CArchive      st;
        st << text;
        // The character is one UTF-16 unit of two bytes, so length 255 gives 6 + 510 = 516 bytes.
        // The assertion also guards the prefix and character accesses below.
        ASSERT_EQ(st.Buffer().size(), c.prefix.size() + 2u * c.length) << c.length;
        EXPECT_EQ(Bytes(st.Buffer().begin(), st.Buffer().begin() + c.prefix.size()), c.prefix) << c.length;
        if (c.length > 0)
        {
            EXPECT_EQ(st.Buffer()[c.prefix.size()], 0x59);  // U+0159 little-endian
            EXPECT_EQ(st.Buffer()[c.prefix.size() + 1], 0x01);
        }
        CArchive ld(st.Buffer());
        CString  back;
        ld >> back;
        EXPECT_EQ(back, text) << c.length;
        EXPECT_TRUE(ld.AtEnd());
    }
}

TEST(ObjectArchive, StringFormWithoutMarkIsCodePageText)
{
    // "Žár" in Windows-1250, 3 bytes, no Unicode mark; then a long ANSI length form.
    const Bytes data = Bytes{0x03, 0x8E, 0xE1, 0x72} + Bytes{0xFF, 0x03, 0x00, 0x61, 0x62, 0x63};
    CArchive    ld(data);
    CString     a, b;
    // The second string starts right after the three text bytes of the first. Its FF is followed
    // by 0x0003 and not by 0xFFFE, so it is a 16-bit length and not the mark.
    ld >> a >> b;
    EXPECT_EQ(a, L"Žár");
    EXPECT_EQ(b, L"abc");
}

TEST(ObjectArchive, SurrogatePairsAndLoneSurrogatesSurviveTheRoundTrip)
{
    const Bytes data = {0xFF, 0xFE, 0xFF, 0x03, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8};  // U+1F600, lone D800
    CArchive    ld(data);
    CString     text;
    ld >> text;
    // The stored length 3 counts UTF-16 units. The pair D83D DE00 joins into one wchar_t, 32 bits
    // wide here, and the lone D800 stays an element of its own, which leaves 2.
    EXPECT_EQ(text.GetLength(), 2);
    EXPECT_EQ(text[0], static_cast<wchar_t>(0x1F600));
    CArchive st;
    st << text;
    // Writing splits the pair again and restores the length 3; comparing the bytes also covers the
    // lone surrogate, which is not checked on its own above.
    EXPECT_EQ(st.Buffer(), data);
}

TEST(ObjectArchive, ClassErrors)
{
    struct Case
    {
        const char*              name;
        Bytes                    bytes;
        const CRuntimeClass*     required;
        CArchiveException::Cause cause;
    };
    // The required class is nullptr where the field sets no limit. In the two cases with a tag
    // pointing at the wrong kind, the first record loads and takes index 1 for the class and 2 for
    // the object, so 0x8002 asks for a class at an object's place and 0x0001 for an object at a
    // class's place.
    const Case cases[] = {
        {"unknown class", Bytes{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00} + ascii("CNoSuch") + Bytes(4, 0), nullptr,
         CArchiveException::badClass},
        {"other schema", Bytes{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00} + ascii("CTestItem") + Bytes(4, 0), nullptr,
         CArchiveException::badSchema},
        {"class the field cannot hold", Bytes{0xFF, 0xFF, 0x03, 0x00, 0x0A, 0x00} + ascii("CTestOther") + Bytes(8, 0),
         CTestItem::GetThisClass(), CArchiveException::badClass},
        {"base where derived is required", Bytes{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00} + ascii("CTestItem") + Bytes(4, 0),
         CTestDerived::GetThisClass(), CArchiveException::badClass},
        {"class index never read", Bytes{0x05, 0x80}, nullptr, CArchiveException::badIndex},
        {"object index never read", Bytes{0x05, 0x00}, nullptr, CArchiveException::badIndex},
        {"class tag pointing at an object",
         Bytes{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00} + ascii("CTestItem") + Bytes(4, 0) + Bytes{0x02, 0x80}, nullptr,
         CArchiveException::badIndex},
        {"object tag pointing at a class",
         Bytes{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00} + ascii("CTestItem") + Bytes(4, 0) + Bytes{0x01, 0x00}, nullptr,
         CArchiveException::badIndex},
        {"empty class name", Bytes{0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, nullptr, CArchiveException::badClass},
        {"abstract class", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00} + ascii("CObject"), nullptr,
         CArchiveException::badClass},
    };
    for (const Case& c : cases)
    {
        CArchive ld(c.bytes);
        std::vector<std::unique_ptr<CObject>> keep;
        try
        {
            // Several reads are needed because some cases fail at the second tag, after a good
            // first object.
            for (int i = 0; i < 3; ++i)
                keep.emplace_back(ld.ReadObject(c.required));
            // Does not return, unlike FAIL, so the clean-up below and the remaining cases still
            // run.
            ADD_FAILURE() << c.name << ": no exception";
        }
        catch (const CArchiveException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause) << c.name << ": " << e.what();
        }
        // back-references in keep[] are released, not deleted twice
        for (std::size_t i = 1; i < keep.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (keep[i] == keep[j])
                    keep[i].release();
    }
}

TEST(ObjectArchive, VersionableClassReadsAnyStoredSchema)
{
    // Schema 2 is accepted here, whereas the same number in a CTestItem record raises badSchema.
    // The final tag 0x8001 creates a second object without a new class record, so it carries no
    // schema of its own.
    const Bytes data = Bytes{0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x00} + ascii("CTestVersioned") + Bytes{0x01, 0x80};
    CArchive    ld(data);
    auto        a = owned<CTestVersioned>(ld.ReadObject(CTestVersioned::GetThisClass()));
    auto        b = owned<CTestVersioned>(ld.ReadObject(CTestVersioned::GetThisClass()));
    EXPECT_EQ(a->m_loadedSchema, 2u);
    EXPECT_EQ(b->m_loadedSchema, 2u);  // a known class keeps the schema of its class record
}

TEST(ObjectArchive, OwnedElementsRejectBackReferencesAndNulls)
{
    CTestItem item(5);
    CArchive  st;
    st.WriteCount(2);
    st.WriteObject(&item);
    st.WriteObject(&item);
    CArchive                  ld(st.Buffer());
    CTypedPtrArray<CTestItem> array;
    // The second element is stored as a back-reference to the first. Accepting it would give two
    // owning slots the same object.
    EXPECT_THROW(array.Serialize(ld), CArchiveException);

    // A count of one, then the null tag.
    const Bytes nulls = {0x01, 0x00, 0x00, 0x00};
    CArchive    ld2(nulls);
    EXPECT_THROW(array.Serialize(ld2), CArchiveException);
}

TEST(ObjectArchive, ReadingAndWritingInTheWrongDirection)
{
    // An archive made without data stores; one made from bytes loads.
    CArchive st;
    std::int32_t v = 0;
    try
    {
        st >> v;
        FAIL();
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CArchive ld(Bytes{1, 2, 3, 4});
    try
    {
        ld << v;
        FAIL();
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(ObjectArchive, ExceptionNamesFileAndOffset)
{
    CArchive ld(Bytes{1, 2}, "projekt.DXS");
    double   d = 0;
    try
    {
        ld >> d;
        FAIL();
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        EXPECT_EQ(e.m_fileName, "projekt.DXS");
        // The offset is where the failed read began, not where the bytes ran out: a double needs
        // eight bytes and the two present are not consumed.
        EXPECT_EQ(e.m_offset, 0u);
        EXPECT_NE(std::string(e.what()).find("projekt.DXS"), std::string::npos);
    }
}

namespace
{
// Mixes the stored forms in one record: text outside ASCII, doubles, an empty string and children
// of two classes. The last child repeats the class of the first, so its class is written as an
// index and not as a record.
Bytes smallArchive()
{
    CTestRecord r;
    r.m_id = 42;
    r.m_name = L"Kalení ocel 42CrMo4";
    r.m_values.Add(1.5);
    r.m_values.Add(-273.15);
    r.m_notes.Add(L"vzduch");
    r.m_notes.Add(CString());
    r.m_children.Add(std::make_unique<CTestItem>(7));
    r.m_children.Add(std::make_unique<CTestDerived>(8));
    r.m_children.Add(std::make_unique<CTestItem>(9));
    r.m_sentinel = 0x5A5A5A5A;
    CArchive st;
    st.WriteObject(&r);
    return st.Buffer();
}

/// Loads a record; true when it loaded, false when the archive raised its exception.
bool loads(const Bytes& aData)
{
    CArchive ld(aData);
    try
    {
        // The result is not examined, so a null record would count as loaded too. The object is
        // freed on return.
        std::unique_ptr<CTestRecord> r = ld.ReadOwned<CTestRecord>();
        return true;
    }
    catch (const CArchiveException&)
    {
        // Another kind of exception is not caught here and passes on to the test, which then
        // fails.
        return false;
    }
}
} // namespace

TEST(ObjectArchiveCorruptInput, SmallArchiveRoundTrips)
{
    const Bytes data = smallArchive();
    CArchive    ld(data);
    auto        r = ld.ReadOwned<CTestRecord>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->m_name, L"Kalení ocel 42CrMo4");
    EXPECT_EQ(r->m_values.GetSize(), 2);
    EXPECT_EQ(r->m_values[1], -273.15);
    EXPECT_EQ(r->m_notes.GetSize(), 2);
    ASSERT_EQ(r->m_children.GetSize(), 3);
    EXPECT_TRUE(r->m_children[1]->IsKindOf(CTestDerived::GetThisClass()));
    EXPECT_EQ(r->m_children[2]->m_value, 9);
    EXPECT_EQ(r->m_sentinel, 0x5A5A5A5A);
    EXPECT_TRUE(ld.AtEnd());
}

TEST(ObjectArchiveCorruptInput, EveryTruncationRaisesTheArchiveException)
{
    const Bytes data = smallArchive();
    // Runs from the empty archive to one byte short of the whole, so the record must need its very
    // last byte.
    for (std::size_t n = 0; n < data.size(); ++n)
        EXPECT_FALSE(loads(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n)))) << "length " << n;
}

TEST(ObjectArchiveCorruptInput, EveryCorruptedByteLoadsOrRaisesTheArchiveException)
{
    // Either outcome is fine; a crash, a hang or another exception is not (the sanitizer build
    // checks the memory side).
    const Bytes data = smallArchive();
    for (std::size_t i = 0; i < data.size(); ++i)
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF})
        {
            // A fresh copy each time keeps the damage to a single byte. Where the value equals the
            // original byte, the data is simply intact.
            Bytes corrupt = data;
            corrupt[i] = value;
            EXPECT_NO_FATAL_FAILURE(loads(corrupt));
        }
}

// An editor's OK changes the project only where its records store other bytes: a value written
// back as it was, or a second record changed alone, or a cancel.
TEST(ObjectArchive, AnEditChangedStoredOnlyWhereTheRecordsStoreOtherBytes)
{
    CTestItem  first(5);
    CTestItem  second(7);
    // The items keep their values between calls, so each call is measured against the state the
    // one before it left.
    const auto edit = [&](std::int32_t aFirst, std::int32_t aSecond, bool aConfirmed) {
        return EditChangedStored({&first, &second}, [&] {
            first.m_value = aFirst;
            second.m_value = aSecond;
            return aConfirmed;
        });
    };
    EXPECT_FALSE(edit(5, 7, true));
    EXPECT_TRUE(edit(6, 7, true));
    // The first item is already 6, so the difference lies in the second alone, which changes from
    // 7 to 8.
    EXPECT_TRUE(edit(6, 8, true));
    EXPECT_FALSE(edit(1, 2, false));
}
