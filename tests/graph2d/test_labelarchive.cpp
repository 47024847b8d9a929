// The stored label page: golden bytes, byte-identical round trips, the first label version,
// and pages that must be refused (wrong versions, edges in a loop, labels of another page,
// damaged copies) without leaking or crashing.
#include "graph2d/labeldata.h"
#include "graph2d/textlabel.h"
#include "labelfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
/// Data shared by labels, with one value of its own.
class CNoteData : public CLabelData
{
    KX_DECLARE_RUNTIME(CNoteData)

public:
    std::int32_t value = 0;
    void Serialize(CArchive& ar) override
    {
        CLabelData::Serialize(ar);
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
} // namespace

KX_IMPLEMENT_SERIAL(CNoteData, CLabelData, "CNoteData", 1)

namespace
{
using Bytes = std::vector<std::uint8_t>;

const char* GoldenPath = GRAPH2D_TEST_DATA "/labelpage.bin";

/// A page of three labels: a box (layer 50) and a titled text label that show one note, the
/// box's right edge on a note label's left, the note label's top on the title's bottom.
std::unique_ptr<CLabelManager> BuildPage()
{
    auto page = std::make_unique<CLabelManager>();
    auto* data = new CNoteData;
    data->value = 7;
    LOGFONT font;
    font.lfHeight = 12;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = EASTEUROPE_CHARSET;
    SetFaceName(font, u"Arial");

    auto* title = new CTextLabel(page.get(), data);
    title->SetName(L"Nadpis");
    title->SetPosition(100, -100, 1900, -400);
    title->AddToken(new CRow(L"Kalení", &font, RGB(0, 0, 128), TA_CENTER, true));
    title->AddToken(new CParagraph(L"Ocel 42CrMo4", nullptr, 0, DT_WORDBREAK, true));
    page->AddLabel(title, false);

    auto* note = new CTextLabel(page.get());
    note->SetLeft(1000);
    note->SetTopRelative(title, EdgeBottom);
    note->SetBkMode(TRANSPARENT);
    note->AddToken(new CRow(L"pozn.", nullptr, RGB(255, 0, 0), TA_LEFT, true));
    page->AddLabel(note, false);

    auto* box = new CBoxLabel(page.get(), {200, 100}, data);
    box->SetLayer(50);
    box->SetLeft(100);
    box->SetTop(-500);
    box->SetBottom(-900);
    box->SetRightRelative(note, EdgeLeft);
    page->AddLabel(box, false);
    page->SetLocked(true);
    return page;
}

Bytes Store(const CObject& aObject)
{
    CArchive ar(std::string("page.bin"));
    ar.WriteObject(&aObject);
    return ar.TakeBuffer();
}

std::unique_ptr<CLabelManager> Load(const Bytes& aBytes)
{
    CArchive ar(aBytes, "page.bin");
    auto page = ar.ReadOwned<CLabelManager>();
    if (!ar.AtEnd())
        ar.ThrowError(CArchiveException::genericException, "bytes after the page");
    return page;
}

Bytes ReadFile(const char* aPath)
{
    std::ifstream in(aPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

CArchiveException::Cause LoadFails(const Bytes& aBytes)
{
    try
    {
        Load(aBytes);
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return CArchiveException::none;
}

std::size_t Find(const Bytes& aBytes, const std::string& aText, std::size_t aFrom = 0)
{
    for (std::size_t i = aFrom; i + aText.size() <= aBytes.size(); ++i)
        if (std::memcmp(aBytes.data() + i, aText.data(), aText.size()) == 0)
            return i;
    return std::string::npos;
}
} // namespace

TEST(LabelPageArchive, TheStoredPageMatchesItsGoldenBytes)
{
    const Bytes bytes = Store(*BuildPage());
    if (std::getenv("KALORIX_UPDATE_GOLDEN"))
    {
        std::ofstream(GoldenPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(bytes, ReadFile(GoldenPath));
}

TEST(LabelPageArchive, ALoadedPageIsTheSamePageAndStoresTheSameBytes)
{
    const Bytes golden = ReadFile(GoldenPath);
    ASSERT_FALSE(golden.empty());
    std::unique_ptr<CLabelManager> page = Load(golden);
    ASSERT_EQ(page->GetLabelCount(), 3);
    EXPECT_TRUE(page->IsLocked());
    auto* box = dynamic_cast<CBoxLabel*>(page->GetLabel(0));
    auto* title = dynamic_cast<CTextLabel*>(page->GetLabel(1));
    auto* note = dynamic_cast<CTextLabel*>(page->GetLabel(2));
    ASSERT_TRUE(box && title && note);
    EXPECT_EQ(title->GetName(), CString(L"Nadpis"));
    EXPECT_EQ(title->GetTokenCount(), 2);
    EXPECT_EQ(title->GetToken(0)->GetText(), CString(L"Kalení"));
    EXPECT_EQ(dynamic_cast<CRow*>(title->GetToken(0))->GetAlignment(), TA_CENTER);
    EXPECT_TRUE(dynamic_cast<CParagraph*>(title->GetToken(1)) != nullptr);
    EXPECT_EQ(note->GetCoord(EdgeTop).GetRelativeLabel(), title);
    EXPECT_EQ(box->GetCoord(EdgeRight).GetRelativeLabel(), note);
    ASSERT_NE(title->GetData(), nullptr);
    EXPECT_EQ(title->GetData(), box->GetData());
    EXPECT_EQ(static_cast<CNoteData*>(title->GetData())->value, 7);
    EXPECT_EQ(title->GetData()->GetLabelCount(), 2);
    EXPECT_EQ(note->GetBkMode(), TRANSPARENT);
    CLabelManager::CMeasureDC dc(page.get());
    EXPECT_EQ(note->GetRect(dc.get()).top, -400);
    EXPECT_EQ(Store(*page), golden);
}

TEST(LabelPageArchive, AFirstVersionLabelLoadsVisibleWithoutName)
{
    CLabelManager page;
    auto* box = new CBoxLabel(&page);
    box->SetPosition(10, -20, 30, -40);
    box->SetName(L"jméno");
    box->SetVisible(false);
    box->storeAsVersion1 = true;
    page.AddLabel(box, false);
    std::unique_ptr<CLabelManager> loaded = Load(Store(page));
    ASSERT_EQ(loaded->GetLabelCount(), 1);
    CLabel* label = loaded->GetLabel(0);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(label->GetName().IsEmpty());
    CLabelManager::CMeasureDC dc(loaded.get());
    EXPECT_EQ(label->GetRect(dc.get()), CRect(10, -20, 30, -40));
}

TEST(LabelPageArchive, WrongVersionsAndEdgeCodesAreRefused)
{
    const Bytes golden = ReadFile(GoldenPath);
    ASSERT_FALSE(golden.empty());
    struct SCase
    {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // The version bytes follow the class names of the first objects of each class.
    const std::size_t label = Find(golden, "CBoxLabel") + 9;
    const std::size_t manager = Find(golden, "CLabelManager") + 13;
    const std::size_t text = Find(golden, "CTextLabel") + 10;
    const SCase cases[] = {
        {"label version 3", label, 3},
        {"label version 0", label, 0},
        {"page version 2", manager, 2},
        {"text label version 3 in its label part", text, 3},
    };
    for (const SCase& c : cases)
    {
        ASSERT_NE(c.offset, std::string::npos) << c.what;
        Bytes bytes = golden;
        bytes[c.offset] = c.value;
        EXPECT_EQ(LoadFails(bytes), CArchiveException::badSchema) << c.what;
    }

    // An anchor to an edge code that does not exist.
    CLabelManager page;
    auto* a = new CBoxLabel(&page);
    auto* b = new CBoxLabel(&page);
    page.AddLabel(a, false);
    page.AddLabel(b, false);
    a->SetPosition(0, 0, 100, -100);
    b->SetPosition(0, 0, 100, -100);
    const_cast<CLabelCoord&>(b->GetCoord(EdgeTop)).SetRelative(a, 3);
    EXPECT_EQ(LoadFails(Store(page)), CArchiveException::badSchema);
}

TEST(LabelPageArchive, APageWhoseEdgesFollowEachOtherInALoopIsRefused)
{
    CLabelManager page;
    auto* a = new CBoxLabel(&page);
    auto* b = new CBoxLabel(&page);
    page.AddLabel(a, false);
    page.AddLabel(b, false);
    a->SetPosition(0, 0, 100, -100);
    b->SetPosition(0, 0, 100, -100);
    // Written by hand: the setters refuse such anchors. b's free bottom follows its top.
    const_cast<CLabelCoord&>(a->GetCoord(EdgeTop)).SetRelative(b, EdgeBottom);
    const_cast<CLabelCoord&>(b->GetCoord(EdgeBottom)).Free();
    const_cast<CLabelCoord&>(b->GetCoord(EdgeTop)).SetRelative(a, EdgeTop);
    EXPECT_EQ(LoadFails(Store(page)), CArchiveException::badSchema);
}

TEST(LabelPageArchive, OwnersAndAnchorsMustBeLabelsOfTheSamePage)
{
    CLabelManager first, second;
    auto* a = new CBoxLabel(&first);
    a->SetPosition(0, 0, 100, -100);
    first.AddLabel(a, false);
    auto* b = new CBoxLabel(&second);
    b->SetPosition(0, 0, 100, -100);
    b->SetOwner(a);
    second.AddLabel(b, false);
    CArchive out(std::string("pages.bin"));
    out.WriteObject(&first);
    out.WriteObject(&second);
    const Bytes bytes = out.TakeBuffer();
    CArchive in(bytes, "pages.bin");
    auto loaded = in.ReadOwned<CLabelManager>();
    EXPECT_EQ(loaded->GetLabelCount(), 1);
    try
    {
        in.ReadOwned<CLabelManager>();
        ADD_FAILURE() << "a label owned by another page was accepted";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    b->SetOwner(nullptr);
    // A label read on its own, outside its page.
    EXPECT_EQ(LoadFails(Store(*a)), CArchiveException::badClass);
}

TEST(LabelPageArchive, DamagedCopiesEndInArchiveErrors)
{
    const Bytes golden = ReadFile(GoldenPath);
    ASSERT_FALSE(golden.empty());
    int refused = 0;
    for (std::size_t n = 0; n < golden.size(); ++n)
    {
        const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(LoadFails(cut), CArchiveException::none) << "cut at " << n;
    }
    for (std::size_t i = 0; i < golden.size(); ++i)
        for (std::uint8_t change : {std::uint8_t{0x01}, std::uint8_t{0x80}, std::uint8_t{0xFF}})
        {
            Bytes bytes = golden;
            bytes[i] ^= change;
            try
            {
                std::unique_ptr<CLabelManager> page = Load(bytes);
                // Whatever loads is a whole page: it draws and goes away cleanly.
                CRecordingDevice device;
                CDC              dc(device);
                page->Draw(&dc);
            }
            catch (const CArchiveException&)
            {
                ++refused;
            }
        }
    EXPECT_GT(refused, 0);
}
