// A material: its header and its property models, and the material file that stores one.
#pragma once

#include "materials/ferrolib_export.h"
#include "materials/materialheader.h"
#include "materials/materialproperties.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

/// A material record. Owns its header and its models; the header is absent after
/// DeleteContents until the next read (GetMaterialHeaderPtr then returns null and
/// GetMaterialHeader raises CInvalidArgException).
///
/// The material file is the archive of one material: the header object, the count of models
/// and each model as an object. Loading reads it; saving replaces the file only when the whole
/// material was written.
class FERROLIB_API CZEBMaterial : public CObject
{
    KX_DECLARE_RUNTIME(CZEBMaterial)

public:
    /// A default header and no models.
    CZEBMaterial();
    CZEBMaterial(const CZEBMaterial& aOther);
    CZEBMaterial& operator=(const CZEBMaterial&) = delete;
    ~CZEBMaterial() override;

    /// Empties this material, then copies aOther's header and a new copy of each model.
    void Copy(const CZEBMaterial& aOther);
    /// Deletes the header and every model.
    virtual void DeleteContents();
    /// Reads the header as an object of class CMaterialHeader (a null reference leaves none).
    virtual void ReadMaterialHeader(CArchive& ar);
    /// Writes the header as an object.
    virtual void WriteMaterialHeader(CArchive& ar);

    CMaterialHeader&       GetMaterialHeader();
    const CMaterialHeader& GetMaterialHeader() const;
    CMaterialHeader*       GetMaterialHeaderPtr() { return m_header.get(); }
    /// Copies aHeader into the owned header (created when absent).
    void SetMaterialHeader(const CMaterialHeader& aHeader);

    /// Appends aModel and takes ownership; a null pointer raises CInvalidArgException.
    void AddMaterialProperties(CMaterialProperties* aModel);
    /// Appends a copy of each of aOther's models (aOther may be this material).
    void AddMaterialProperties(const CZEBMaterial& aOther);
    /// Deletes aModel when it is one of this material's models and returns 1; else returns 0
    /// and deletes nothing.
    int RemoveMaterialProperties(CMaterialProperties* aModel);
    /// The first model whose kind shares a bit with aBits once its low 12 bits are cleared;
    /// null when none does. Not owned.
    CMaterialProperties* GetMaterialProperties(std::uint32_t aBits) const;
    /// Appends every model (not copies) to aList.
    void GetMaterialPropertiesList(std::vector<CMaterialProperties*>& aList) const;
    /// Appends the models that GetMaterialProperties(aBits) would match; true when it found any.
    bool GetMaterialPropertiesList(std::uint32_t aBits, std::vector<CMaterialProperties*>& aList) const;
    int  GetMaterialPropertiesCount() const { return m_properties.GetCount(); }

    /// Display name of a property kind from the library's texts; empty for an unknown bit.
    static CString GetMaterialPropertiesName(std::uint32_t aKind);

    /// The library's file object on aPath, opened with FileOpen flags; the caller owns it and
    /// hands it back to ReleaseFile. Null when it cannot be opened: aError (when given) then
    /// holds the cause, the system's reason and the file name.
    static CSafeSaveFile* GetFile(const std::filesystem::path& aPath, unsigned aOpenFlags, CFileException* aError);
    /// Aborts aFile when aAbort is non-zero (what was written is dropped, the file stays as it
    /// was), otherwise closes it (a file opened for writing is then replaced); deletes aFile
    /// either way. A failed replace raises CFileException after aFile was deleted.
    static void ReleaseFile(CSafeSaveFile* aFile, int aAbort);

    /// Reads the material file at aPath, denying other writers meanwhile. An empty file changes
    /// nothing. An unreadable file, or one that another holder is writing, raises
    /// CFileException and changes nothing; a damaged one raises CArchiveException and leaves
    /// the material partly filled.
    void LoadMaterial(const std::filesystem::path& aPath);
    /// Writes the material file at aPath with nobody else holding it, replacing it only when
    /// writing succeeded; failures raise CFileException or CArchiveException.
    void SaveMaterial(const std::filesystem::path& aPath);

    /// Schema 3: header object, models (count, objects). Reads the layouts of schemas 1 and 2,
    /// which kept one object per model slot.
    void Serialize(CArchive& ar) override;

private:
    void readSlots(CArchive& ar, std::uint32_t aSchema);

    std::unique_ptr<CMaterialHeader>      m_header;      ///< owned; may be absent
    CTypedPtrList<CMaterialProperties>    m_properties;  ///< owned models, in order
};
