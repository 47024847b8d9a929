#include "materials/zebmaterial.h"

#include "materials/andrejuk.h"
#include "materials/schema.h"
#include "materials/thermalprop.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"

#include <algorithm>
#include <string>

KX_IMPLEMENT_SERIAL_VERSIONABLE(CZEBMaterial, CObject, "CZEBMaterial", 3)

using namespace ferrolib_detail;

namespace
{
/// The library's own texts: the display names of the property models.
struct SLibraryText
{
    std::uint32_t  id;
    const wchar_t* text;
};
constexpr SLibraryText kLibraryTexts[] = {
    {4096, L"Thermal"}, {4097, L"Elastic"},        {4098, L"Spittel"},   {4099, L"Table"},
    {4100, L"AG"},      {4101, L"Polynomial law"}, {4102, L"Power law"}, {4103, L"Andrejuk"}};

CString libraryText(std::uint32_t aId)
{
    for (const SLibraryText& t : kLibraryTexts)
        if (t.id == aId)
            return CString(t.text);
    return CString();
}

/// One model slot of the older layouts, which stored a fixed object per kind of model.
struct SModelSlot
{
    const CRuntimeClass* cls;
    std::uint32_t        kind;
    bool                 named;  ///< gets its display name when read
};

const SModelSlot* oldSlots(std::uint32_t aSchema, std::size_t& aCount)
{
    // Schema 1: eight objects.
    static const SModelSlot schema1[] = {
        {CMaterialThermalProp::GetThisClass(), MaterialKind::Thermal, true},
        {CMaterialLinearElastic::GetThisClass(), MaterialKind::Elastic, true},
        {CMaterialSpittel::GetThisClass(), MaterialKind::Spittel, true},
        {CMaterialTable::GetThisClass(), MaterialKind::Table, true},
        {CMaterialAlphaGamma::GetThisClass(), MaterialKind::AlphaGamma, true},
        {CMaterialSpittel::GetThisClass(), MaterialKind::Spittel2, true},
        {CMaterialPolynomial::GetThisClass(), MaterialKind::Polynomial, true},
        {CMaterialPowerLaw::GetThisClass(), MaterialKind::PowerLaw, true}};
    // Schema 2: an object array whose first nine entries are the slots.
    static const SModelSlot schema2[] = {
        {CMaterialLinearElastic::GetThisClass(), MaterialKind::Elastic, true},
        {CMaterialSpittel::GetThisClass(), MaterialKind::Spittel, true},
        {CMaterialTable::GetThisClass(), MaterialKind::Table, true},
        {CMaterialAlphaGamma::GetThisClass(), MaterialKind::AlphaGamma, true},
        {CMaterialSpittel::GetThisClass(), MaterialKind::Spittel2, true},
        {CMaterialPolynomial::GetThisClass(), MaterialKind::Polynomial, true},
        {CMaterialPowerLaw::GetThisClass(), MaterialKind::PowerLaw, true},
        {CMaterialThermalProp::GetThisClass(), MaterialKind::Thermal, true},
        {CMaterialAndrejuk::GetThisClass(), MaterialKind::Andrejuk, false}};
    if (aSchema == 1)
    {
        aCount = std::size(schema1);
        return schema1;
    }
    aCount = std::size(schema2);
    return schema2;
}

/// Clears the low 12 bits of a look-up mask: they name no model kind.
constexpr std::uint32_t kKindBitsMask = ~0xFFFu;
} // namespace

CZEBMaterial::CZEBMaterial() : m_header(std::make_unique<CMaterialHeader>())
{
}

CZEBMaterial::CZEBMaterial(const CZEBMaterial& aOther) : CObject()
{
    Copy(aOther);
}

CZEBMaterial::~CZEBMaterial() = default;

void CZEBMaterial::Copy(const CZEBMaterial& aOther)
{
    if (&aOther == this)
        return;
    DeleteContents();
    if (aOther.m_header)
        m_header = std::make_unique<CMaterialHeader>(*aOther.m_header);
    AddMaterialProperties(aOther);
}

void CZEBMaterial::DeleteContents()
{
    m_header.reset();
    m_properties.RemoveAll();
}

void CZEBMaterial::ReadMaterialHeader(CArchive& ar)
{
    m_header = ar.ReadOwned<CMaterialHeader>();
}

void CZEBMaterial::WriteMaterialHeader(CArchive& ar)
{
    ar.WriteObject(m_header.get());
}

CMaterialHeader& CZEBMaterial::GetMaterialHeader()
{
    if (!m_header)
        throw CInvalidArgException("the material has no header");
    return *m_header;
}

const CMaterialHeader& CZEBMaterial::GetMaterialHeader() const
{
    return const_cast<CZEBMaterial*>(this)->GetMaterialHeader();
}

void CZEBMaterial::SetMaterialHeader(const CMaterialHeader& aHeader)
{
    if (!m_header)
        m_header = std::make_unique<CMaterialHeader>();
    m_header->Copy(aHeader);
}

void CZEBMaterial::AddMaterialProperties(CMaterialProperties* aModel)
{
    if (!aModel)
        throw CInvalidArgException("a material cannot hold a null model");
    m_properties.AddTail(std::unique_ptr<CMaterialProperties>(aModel));
}

void CZEBMaterial::AddMaterialProperties(const CZEBMaterial& aOther)
{
    // Take the list first: aOther may be this material, whose list grows meanwhile.
    std::vector<const CMaterialProperties*> models;
    for (const auto& model : aOther.m_properties)
        models.push_back(model.get());
    for (const CMaterialProperties* model : models)
    {
        std::unique_ptr<CObject> created(model->GetRuntimeClass()->CreateObject());
        auto* copy = static_cast<CMaterialProperties*>(created.get());
        copy->Copy(*model);
        created.release();
        m_properties.AddTail(std::unique_ptr<CMaterialProperties>(copy));
    }
}

int CZEBMaterial::RemoveMaterialProperties(CMaterialProperties* aModel)
{
    return m_properties.Remove(aModel) ? 1 : 0;
}

CMaterialProperties* CZEBMaterial::GetMaterialProperties(std::uint32_t aBits) const
{
    const std::uint32_t bits = aBits & kKindBitsMask;
    for (const auto& model : m_properties)
        if (model->GetMaterialProperties() & bits)
            return model.get();
    return nullptr;
}

void CZEBMaterial::GetMaterialPropertiesList(std::vector<CMaterialProperties*>& aList) const
{
    for (const auto& model : m_properties)
        aList.push_back(model.get());
}

bool CZEBMaterial::GetMaterialPropertiesList(std::uint32_t aBits, std::vector<CMaterialProperties*>& aList) const
{
    const std::uint32_t bits = aBits & kKindBitsMask;
    bool                found = false;
    for (const auto& model : m_properties)
        if (model->GetMaterialProperties() & bits)
        {
            aList.push_back(model.get());
            found = true;
        }
    return found;
}

CString CZEBMaterial::GetMaterialPropertiesName(std::uint32_t aKind)
{
    switch (aKind)
    {
    case MaterialKind::Thermal: return libraryText(4096);
    case MaterialKind::Elastic: return libraryText(4097);
    case MaterialKind::Spittel:
    case MaterialKind::Spittel2: return libraryText(4098);
    case MaterialKind::Table:
    case MaterialKind::Table2: return libraryText(4099);
    case MaterialKind::AlphaGamma: return libraryText(4100);
    case MaterialKind::Polynomial: return libraryText(4101);
    case MaterialKind::PowerLaw: return libraryText(4102);
    case MaterialKind::Andrejuk: return libraryText(4103);
    default: return CString();
    }
}

CSafeSaveFile* CZEBMaterial::GetFile(const std::filesystem::path& aPath, unsigned aOpenFlags, CFileException* aError)
{
    auto file = std::make_unique<CSafeSaveFile>();
    try
    {
        file->Open(aPath, aOpenFlags);
    }
    catch (const CFileException& e)
    {
        if (aError)
            *aError = e;
        return nullptr;
    }
    return file.release();
}

void CZEBMaterial::ReleaseFile(CSafeSaveFile* aFile, int aAbort)
{
    const std::unique_ptr<CSafeSaveFile> file(aFile);
    if (!file)
        return;
    if (aAbort)
        file->Abort();
    else
        file->Close();
}

namespace
{
/// Runs aWork on a file of GetFile, then closes it; when aWork raises, the file is aborted
/// (nothing written replaces anything) and the exception goes on to the caller.
template <class Work> void onMaterialFile(const std::filesystem::path& aPath, unsigned aOpenFlags, Work aWork)
{
    CFileException error(CFileException::none, aPath.string());
    CSafeSaveFile* file = CZEBMaterial::GetFile(aPath, aOpenFlags, &error);
    if (!file)
        throw error;
    try
    {
        aWork(*file);
    }
    catch (...)
    {
        CZEBMaterial::ReleaseFile(file, 1);
        throw;
    }
    CZEBMaterial::ReleaseFile(file, 0);
}
} // namespace

void CZEBMaterial::LoadMaterial(const std::filesystem::path& aPath)
{
    onMaterialFile(aPath, FileOpen::Read | FileOpen::ShareDenyWrite, [&](CSafeSaveFile& aFile) {
        std::vector<std::uint8_t> bytes = aFile.ReadAll();
        if (bytes.empty())
            return;
        CArchive ar(std::move(bytes), aPath.string());
        Serialize(ar);
    });
}

void CZEBMaterial::SaveMaterial(const std::filesystem::path& aPath)
{
    onMaterialFile(aPath, FileOpen::Write | FileOpen::Create | FileOpen::ShareExclusive, [&](CSafeSaveFile& aFile) {
        CArchive ar(aPath.string());
        Serialize(ar);
        aFile.Write(ar.Buffer());
    });
}

void CZEBMaterial::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteMaterialHeader(ar);
        m_properties.Serialize(ar);
        return;
    }
    const std::uint32_t schema = SchemaToRead(ar, 3);
    if (schema < 1 || schema > 3)
        ThrowBadSchema(ar, "CZEBMaterial", schema);
    DeleteContents();
    ReadMaterialHeader(ar);
    if (schema == 3)
        m_properties.Serialize(ar);
    else
        readSlots(ar, schema);
}

void CZEBMaterial::readSlots(CArchive& ar, std::uint32_t aSchema)
{
    std::size_t       slotCount = 0;
    const SModelSlot* slots = oldSlots(aSchema, slotCount);

    std::vector<std::unique_ptr<CMaterialProperties>> read;
    if (aSchema == 1)
    {
        for (std::size_t i = 0; i < slotCount; ++i)
            read.push_back(std::unique_ptr<CMaterialProperties>(
                static_cast<CMaterialProperties*>(ar.ReadOwnedObject(slots[i].cls).release())));
    }
    else
    {
        // The whole array is read first; entries past the slots are models of no slot.
        const std::uint32_t count = ar.ReadCount(kx_detail::kMinObjectRefBytes);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const CRuntimeClass* cls = i < slotCount ? slots[i].cls : CMaterialProperties::GetThisClass();
            read.push_back(std::unique_ptr<CMaterialProperties>(
                static_cast<CMaterialProperties*>(ar.ReadOwnedObject(cls).release())));
        }
    }
    for (std::size_t i = 0; i < slotCount; ++i)
    {
        if (i >= read.size())
            ar.ThrowError(CArchiveException::badIndex, "material with " + std::to_string(read.size()) + " of " +
                                                           std::to_string(slotCount) + " model slots");
        std::unique_ptr<CMaterialProperties> model = std::move(read[i]);
        if (!model)
            continue;
        model->SetMaterialProperties(slots[i].kind);
        if (slots[i].named)
            model->SetPropertiesName(GetMaterialPropertiesName(slots[i].kind));
        m_properties.AddTail(std::move(model));
    }
}
