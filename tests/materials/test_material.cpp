// The material record and the material file: every model kind saved and loaded back, the two
// older layouts from hand-made bytes, look-ups, copies, and damaged files.
#include "archivebytes.h"
#include "everymodel.h"
#include "steels.h"

#include "materials/zebmaterial.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/support/lockcalls.h"
#include "tests/support/otherholder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

/// A folder of its own for each test, removed afterwards.
class MaterialFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ferrolib_test_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

/// A material with a filled header and one model of every kind.
std::unique_ptr<CZEBMaterial> FullMaterial()
{
    auto            m = std::make_unique<CZEBMaterial>();
    CMaterialHeader h(0x01003903, 0x3FF000);
    h.SetDescription(L"42CrMo4");
    h.SetState(L"zušlechtěno");
    h.SetComposition(Steel({{E::C, 0.42}, {E::Mn, 0.75}, {E::Si, 0.25}, {E::Cr, 1.05}, {E::Mo, 0.22}}));
    const std::uint8_t data[] = {1, 2, 3, 4};
    h.SetSourceDataInfo(CSourceDataInfo(12, data, 4));
    h.SetCountryMark(1, L"42CrMo4", 1);
    h.SetDateCreated(1000000000);
    h.SetDateModified(1100000000);
    m->SetMaterialHeader(h);
    for (auto& model : EveryModel())
        m->AddMaterialProperties(model.release());
    return m;
}

std::vector<std::uint8_t> Stored(CZEBMaterial& m)
{
    CArchive st;
    m.Serialize(st);
    return st.TakeBuffer();
}

std::vector<CMaterialProperties*> Models(const CZEBMaterial& m)
{
    std::vector<CMaterialProperties*> v;
    m.GetMaterialPropertiesList(v);
    return v;
}

/// Two materials are equal when they store the same bytes: every field of the header and of
/// each model, in order.
void ExpectEqualMaterials(CZEBMaterial& a, CZEBMaterial& b)
{
    EXPECT_EQ(Stored(a), Stored(b));
    const auto ma = Models(a), mb = Models(b);
    ASSERT_EQ(ma.size(), mb.size());
    for (std::size_t i = 0; i < ma.size(); ++i)
    {
        EXPECT_EQ(ma[i]->GetRuntimeClass(), mb[i]->GetRuntimeClass());
        EXPECT_EQ(ma[i]->GetMaterialProperties(), mb[i]->GetMaterialProperties());
        EXPECT_EQ(ma[i]->GetPropertiesName(), mb[i]->GetPropertiesName());
    }
}
} // namespace

TEST_F(MaterialFile, EveryModelKindSavesAndLoadsBackEqual)
{
    const auto source = FullMaterial();
    const fs::path path = m_dir / "42CrMo4.mpr";
    source->SaveMaterial(path);

    // The file begins with the header object: new class, schema 4, "CMaterialHeader".
    const auto bytes = ReadFileBytes(path);
    const auto head = Bytes().newClass("CMaterialHeader", 4).data();
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

    CZEBMaterial loaded;
    loaded.LoadMaterial(path);
    ExpectEqualMaterials(*source, loaded);
    EXPECT_EQ(loaded.GetMaterialPropertiesCount(), 9);
    EXPECT_EQ(loaded.GetMaterialHeader().GetState(), CString(L"zušlechtěno"));
    const auto* thermal = static_cast<const CMaterialThermalProp*>(loaded.GetMaterialProperties(MaterialKind::Thermal));
    ASSERT_NE(thermal, nullptr);
    EXPECT_EQ(thermal->GetSpecificHeatTable().GetSize(), 31);

    // Saving again gives the same file.
    loaded.SaveMaterial(m_dir / "again.mpr");
    EXPECT_EQ(ReadFileBytes(m_dir / "again.mpr"), bytes);
}

TEST_F(MaterialFile, EmptyMissingAndUnwritableFiles)
{
    auto               m = FullMaterial();
    const auto         before = Stored(*m);
    const fs::path     empty = m_dir / "empty.mpr";
    std::ofstream(empty).close();
    m->LoadMaterial(empty);
    EXPECT_EQ(Stored(*m), before);

    EXPECT_THROW(m->LoadMaterial(m_dir / "missing.mpr"), CFileException);
    EXPECT_EQ(Stored(*m), before);
    EXPECT_THROW(m->SaveMaterial(m_dir / "no folder" / "x.mpr"), CFileException);

    // A damaged file raises.
    const fs::path damaged = m_dir / "damaged.mpr";
    {
        std::ofstream f(damaged, std::ios::binary);
        f.write("\xFF\xFF\x04\x00\x03\x00" "ABC", 9);
    }
    EXPECT_THROW(m->LoadMaterial(damaged), CArchiveException);
}

TEST_F(MaterialFile, AFileThatOthersHoldIsNeitherLoadedNorReplaced)
{
    const auto     source = FullMaterial();
    const fs::path path = m_dir / "held.mpr";
    source->SaveMaterial(path);
    const auto saved = ReadFileBytes(path);

    CZEBMaterial loaded;
    const auto   fresh = Stored(loaded);
    {
        // Another program writing it: the load is refused and changes nothing.
        OtherHolder writer(path, LOCK_EX);
        EXPECT_EQ(FileErrorCause([&] { loaded.LoadMaterial(path); }), CFileException::sharingViolation);
        EXPECT_EQ(Stored(loaded), fresh);
    }
    {
        // Another program reading it: loading goes on beside it, saving is refused and leaves
        // the file as it was.
        OtherHolder reader(path, LOCK_SH);
        loaded.LoadMaterial(path);
        ExpectEqualMaterials(*source, loaded);
        CZEBMaterial other;
        EXPECT_EQ(FileErrorCause([&] { other.SaveMaterial(path); }), CFileException::sharingViolation);
        EXPECT_EQ(ReadFileBytes(path), saved);
    }
    CZEBMaterial().SaveMaterial(path);
    EXPECT_NE(ReadFileBytes(path), saved);
}

TEST_F(MaterialFile, OnlyAnotherHolderKeepsAMaterialFileOut)
{
    const auto     source = FullMaterial();
    const fs::path path = m_dir / "steel.mpr";
    source->SaveMaterial(path);
    const auto saved = ReadFileBytes(path);
    for (const int error : CFailingLocks::kErrors)
    {
        SCOPED_TRACE(std::strerror(error));
        CFailingLocks locks(error);
        CZEBMaterial  loaded;
        CZEBMaterial  empty;
        if (error == EWOULDBLOCK)
        {
            EXPECT_EQ(FileErrorCause([&] { loaded.LoadMaterial(path); }), CFileException::sharingViolation);
            EXPECT_EQ(FileErrorCause([&] { empty.SaveMaterial(path); }), CFileException::sharingViolation);
            EXPECT_EQ(ReadFileBytes(path), saved);
            continue;
        }
        // Where no lock is to be had, loading and saving go on without one.
        EXPECT_EQ(FileErrorCause([&] { loaded.LoadMaterial(path); }), CFileException::none);
        ExpectEqualMaterials(*source, loaded);
        EXPECT_EQ(FileErrorCause([&] { empty.SaveMaterial(path); }), CFileException::none);
        EXPECT_NE(ReadFileBytes(path), saved);
        source->SaveMaterial(path);
    }

    // A workspace on a network home: the material is saved under its exclusive lock.
    CNetworkLocks network;
    CZEBMaterial  empty;
    EXPECT_EQ(FileErrorCause([&] { empty.SaveMaterial(path); }), CFileException::none);
    EXPECT_NE(ReadFileBytes(path), saved);
    {
        OtherHolder reader(path, LOCK_SH);
        EXPECT_EQ(FileErrorCause([&] { source->SaveMaterial(path); }), CFileException::sharingViolation);
    }
    source->SaveMaterial(path);
    CZEBMaterial loaded;
    loaded.LoadMaterial(path);
    ExpectEqualMaterials(*source, loaded);
}

TEST_F(MaterialFile, FileObjectReplacesItsFileOnlyWhenClosed)
{
    using Bytes = std::vector<std::uint8_t>;
    const fs::path path = m_dir / "object.mpr";
    WriteFileReplacing(path, Bytes{1, 2, 3});

    // Not opened: no object, and the record says why and which file.
    CFileException error(CFileException::none, "");
    EXPECT_EQ(CZEBMaterial::GetFile(m_dir / "missing.mpr", FileOpen::Read, &error), nullptr);
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_fileName, (m_dir / "missing.mpr").string());
    EXPECT_FALSE(error.m_detail.empty());
    EXPECT_EQ(CZEBMaterial::GetFile(m_dir / "missing.mpr", FileOpen::Read, nullptr), nullptr);

    const unsigned writing = FileOpen::Write | FileOpen::Create | FileOpen::ShareExclusive;
    CSafeSaveFile* file = CZEBMaterial::GetFile(path, writing, &error);
    ASSERT_NE(file, nullptr);
    file->Write(Bytes{9, 9});
    EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3}));
    CZEBMaterial::ReleaseFile(file, 1);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{1, 2, 3})) << "an aborted file leaves the old one";

    file = CZEBMaterial::GetFile(path, writing, &error);
    ASSERT_NE(file, nullptr);
    file->Write(Bytes{4, 5});
    CZEBMaterial::ReleaseFile(file, 0);
    EXPECT_EQ(ReadFileBytes(path), (Bytes{4, 5}));

    file = CZEBMaterial::GetFile(path, FileOpen::Read | FileOpen::ShareDenyWrite, &error);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->ReadAll(), (Bytes{4, 5}));
    CZEBMaterial::ReleaseFile(file, 0);
    CZEBMaterial::ReleaseFile(nullptr, 0);
}

TEST(Material, LookUpsNamesAndRemoval)
{
    auto m = FullMaterial();
    ASSERT_NE(m->GetMaterialProperties(0x100FFF), nullptr);
    EXPECT_EQ(m->GetMaterialProperties(0x100FFF)->GetRuntimeClass(), CMaterialThermalProp::GetThisClass());
    EXPECT_EQ(m->GetMaterialProperties(0x0FFF), nullptr);
    EXPECT_EQ(m->GetMaterialProperties(MaterialKind::Table2), nullptr);

    std::vector<CMaterialProperties*> spittels;
    EXPECT_TRUE(m->GetMaterialPropertiesList(MaterialKind::Spittel | MaterialKind::Spittel2 | 0xFFF, spittels));
    ASSERT_EQ(spittels.size(), 2u);
    EXPECT_EQ(spittels[1]->GetMaterialProperties(), MaterialKind::Spittel2);
    std::vector<CMaterialProperties*> none;
    EXPECT_FALSE(m->GetMaterialPropertiesList(0xFFF, none));

    struct Name
    {
        std::uint32_t  kind;
        const wchar_t* name;
    };
    for (const Name& n : {Name{0x1000, L"Elastic"}, Name{0x2000, L"Spittel"}, Name{0x10000, L"Spittel"},
                          Name{0x4000, L"Table"}, Name{0x80000, L"Table"}, Name{0x8000, L"AG"},
                          Name{0x20000, L"Polynomial law"}, Name{0x40000, L"Power law"},
                          Name{0x100000, L"Thermal"}, Name{0x200000, L"Andrejuk"}, Name{0x400000, L""},
                          Name{0x3000, L""}})
        EXPECT_EQ(CZEBMaterial::GetMaterialPropertiesName(n.kind), CString(n.name)) << std::hex << n.kind;

    CMaterialPowerLaw stranger;
    EXPECT_EQ(m->RemoveMaterialProperties(&stranger), 0);
    EXPECT_EQ(m->GetMaterialPropertiesCount(), 9);
    EXPECT_EQ(m->RemoveMaterialProperties(m->GetMaterialProperties(MaterialKind::Thermal)), 1);
    EXPECT_EQ(m->GetMaterialProperties(MaterialKind::Thermal), nullptr);
    EXPECT_EQ(m->GetMaterialPropertiesCount(), 8);
    EXPECT_THROW(m->AddMaterialProperties(static_cast<CMaterialProperties*>(nullptr)), CInvalidArgException);
}

TEST(Material, CopiesAreDeepAndAMaterialCanBeAddedToItself)
{
    auto         source = FullMaterial();
    CZEBMaterial copy(*source);
    ExpectEqualMaterials(*source, copy);
    const auto a = Models(*source), b = Models(copy);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NE(a[i], b[i]);
    copy.GetMaterialHeader().SetDescription(L"changed");
    static_cast<CMaterialSpittel*>(copy.GetMaterialProperties(MaterialKind::Spittel))->SetA(1.0);
    EXPECT_EQ(source->GetMaterialHeader().GetDescription(), CString(L"42CrMo4"));
    EXPECT_NE(static_cast<CMaterialSpittel*>(source->GetMaterialProperties(MaterialKind::Spittel))->GetA(), 1.0);

    copy.AddMaterialProperties(copy);
    const auto doubled = Models(copy);
    ASSERT_EQ(doubled.size(), 18u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(StoreObject(*doubled[i]), StoreObject(*doubled[i + 9]));

    copy.DeleteContents();
    EXPECT_EQ(copy.GetMaterialHeaderPtr(), nullptr);
    EXPECT_THROW(copy.GetMaterialHeader(), CInvalidArgException);
    CZEBMaterial bare(copy);
    EXPECT_EQ(bare.GetMaterialHeaderPtr(), nullptr);
    bare.SetMaterialHeader(CMaterialHeader());
    EXPECT_EQ(bare.GetMaterialHeader().GetMaterialStr(), CString(L"01-0000-00"));
}

namespace
{
/// The smallest header of the current layout: archive indexes 1 (class) and 2 (object).
Bytes& MinimalHeader(Bytes& b)
{
    return b.newClass("CMaterialHeader", 4).text("old").u32(0x01000000).u32(0).null().null().count(0).i64(0).i64(0).text("");
}

Bytes& OldElastic(Bytes& b)
{
    return b.newClass("CMaterialLinearElastic", 1).i32(0).f64(2.0e11).f64(0).doubles({}).doubles({}).f64(0.3);
}

Bytes& OldPowerLaw(Bytes& b)
{
    b.newClass("CMaterialPowerLaw", 1);
    for (double v : {1.0, 2.0, 3.0, 4.0, 0.0, 0.0, 0.01, 1.0, 0.0, 0.0})
        b.f64(v);
    return b;
}

Bytes& OldThermal(Bytes& b)
{
    b.newClass("CMaterialThermalProp", 2);
    for (int i = 0; i < 4; ++i)
        b.i32(1).f64(0).f64(0);
    b.f64(0);
    b.doubles({20}).doubles({460}).doubles({20}).doubles({7850}).doubles({20}).doubles({50}).doubles({}).doubles({});
    return b;
}

Bytes& OldAndrejuk(Bytes& b)
{
    b.newClass("CMaterialAndrejuk", 1);
    for (double v : {1e17, -3.0, 0.2, 0.14, 800.0, 1300.0, 0.05, 0.3, 0.01, 150.0})
        b.f64(v);
    return b.i32(0).f64(0.01);
}

struct SModelSeen
{
    const CRuntimeClass* cls;
    std::uint32_t        kind;
    const wchar_t*       name;
};

void ExpectModels(const CZEBMaterial& m, const std::vector<SModelSeen>& aExpected)
{
    const auto models = Models(m);
    ASSERT_EQ(models.size(), aExpected.size());
    for (std::size_t i = 0; i < models.size(); ++i)
    {
        EXPECT_EQ(models[i]->GetRuntimeClass(), aExpected[i].cls) << i;
        EXPECT_EQ(models[i]->GetMaterialProperties(), aExpected[i].kind) << i;
        EXPECT_EQ(models[i]->GetPropertiesName(), CString(aExpected[i].name)) << i;
    }
}
} // namespace

TEST(Material, SchemaOneFromBytes)
{
    // Header, then eight objects: thermal, elastic, Spittel, table, alpha-gamma, Spittel,
    // polynomial, power law; here thermal and power law present, the rest null.
    Bytes b;
    b.newClass("CZEBMaterial", 1);
    MinimalHeader(b);
    OldThermal(b);
    for (int i = 0; i < 6; ++i)
        b.null();
    OldPowerLaw(b);
    const auto m = LoadObject<CZEBMaterial>(b.data());
    EXPECT_EQ(m->GetMaterialHeader().GetDescription(), CString(L"old"));
    ExpectModels(*m, {{CMaterialThermalProp::GetThisClass(), 0x100000, L"Thermal"},
                      {CMaterialPowerLaw::GetThisClass(), 0x40000, L"Power law"}});
    EXPECT_EQ(static_cast<const CMaterialPowerLaw*>(m->GetMaterialProperties(0x40000))->GetC0(), 2.0);

    // A model of another class in a slot is refused.
    Bytes wrong;
    wrong.newClass("CZEBMaterial", 1);
    MinimalHeader(wrong);
    OldPowerLaw(wrong);
    EXPECT_THROW(LoadObject<CZEBMaterial>(wrong.data()), CArchiveException);
}

TEST(Material, SchemaTwoFromBytes)
{
    // Header, then an object array whose first nine entries are elastic, Spittel, table,
    // alpha-gamma, Spittel, polynomial, power law, thermal and flow stress from chemistry; a
    // tenth entry belongs to no slot and is dropped.
    const auto material = [](int aEntries) {
        Bytes b;
        b.newClass("CZEBMaterial", 2);
        MinimalHeader(b);
        b.count(static_cast<std::uint16_t>(aEntries));
        const int present = std::min(aEntries, 9);
        for (int i = 0; i < present; ++i)
        {
            if (i == 0)
                OldElastic(b);
            else if (i == 6)
                OldPowerLaw(b);
            else if (i == 7)
                OldThermal(b);
            else if (i == 8)
                OldAndrejuk(b);
            else
                b.null();
        }
        if (aEntries > 9)
            b.newClass("CMaterialSpittel", 1).f64(0).doubles({}).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).i32(0).f64(0.01);
        return b;
    };
    const auto m = LoadObject<CZEBMaterial>(material(10).data());
    ExpectModels(*m, {{CMaterialLinearElastic::GetThisClass(), 0x1000, L"Elastic"},
                      {CMaterialPowerLaw::GetThisClass(), 0x40000, L"Power law"},
                      {CMaterialThermalProp::GetThisClass(), 0x100000, L"Thermal"},
                      {CMaterialAndrejuk::GetThisClass(), 0x200000, L""}});

    // Nine entries are enough; fewer are a damaged material.
    EXPECT_EQ(LoadObject<CZEBMaterial>(material(9).data())->GetMaterialPropertiesCount(), 4);
    EXPECT_THROW(LoadObject<CZEBMaterial>(material(8).data()), CArchiveException);

    Bytes four;
    four.newClass("CZEBMaterial", 4);
    MinimalHeader(four).count(0);
    EXPECT_THROW(LoadObject<CZEBMaterial>(four.data()), CArchiveException);
}

TEST(Material, DamagedFilesRaiseArchiveErrorsOnly)
{
    auto       source = FullMaterial();
    const auto bytes = Stored(*source);

    // Every proper prefix is a truncated file.
    for (std::size_t n = 1; n < bytes.size(); ++n)
    {
        CArchive     ld(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        CZEBMaterial m;
        EXPECT_THROW(m.Serialize(ld), CArchiveException) << "prefix of " << n << " bytes";
    }
    // Any one byte changed: loading either succeeds or raises one of the framework's
    // exceptions; nothing else escapes.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (std::uint8_t flip : {0xFF, 0x80, 0x01})
        {
            auto damaged = bytes;
            damaged[i] ^= flip;
            CArchive     ld(damaged);
            CZEBMaterial m;
            try
            {
                m.Serialize(ld);
            }
            catch (const CException&)
            {
            }
        }
}
