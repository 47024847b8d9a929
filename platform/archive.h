// CArchive: the object archive of the project and data files.
//
// Byte layout (binding for every file the program reads or writes):
//  - primitives little-endian: integers as raw bytes, doubles as IEEE-754 bytes;
//  - a count: uint16 below 0xFFFF, else uint16 0xFFFF followed by a uint32;
//  - an object reference: uint16 tag 0x0000 for null; 0xFFFF for a class met for the first
//    time, followed by uint16 schema, uint16 name length and the 8-bit name, then the object's
//    data; 0x8000 | k for a class already met with index k, then the object's data; k for an
//    object already stored with index k. Indexes from 0x7FFF up are written as the tag 0x7FFF
//    and a uint32 (high bit set for a class). Indexes start at 1 and count classes and new
//    objects together in the order they first appear in the archive;
//  - the string form: optional Unicode mark (byte 0xFF, uint16 0xFFFE), then the length in
//    characters (byte below 0xFF; else 0xFF and a uint16 below 0xFFFE; else 0xFF, 0xFFFF and a
//    uint32), then UTF-16 code units after the mark or 8-bit code-page bytes without it.
//
// A loading archive reads from a byte buffer it holds whole, so every count is checked against
// the bytes left before anything is allocated. Every fault of the data raises
// CArchiveException with the file name and the byte offset.
#pragma once

#include "platform/cstr.h"
#include "platform/exceptions.h"
#include "platform/fileversion.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

/// What the records of a project file consult while they load: which stored layout they read.
struct ArchiveLoadContext
{
    /// Version index of the file being read: 0 to 24 from a version tag, or the int32 of a
    /// binary header. A storing archive holds the current version, the layout every save writes.
    std::int32_t FileVersionIndex = kCurrentFileVersion;
    /// 0: the file began with a binary header and its texts are UTF-16;
    /// 1: it began with a text tag line and its texts are 8-bit code-page text.
    std::int32_t FileHeaderKind = 0;
};

class CArchive
{
public:
    /// A loading archive over a copy of aData.
    CArchive(std::vector<std::uint8_t> aData, std::string aFileName = {});
    /// A loading archive over bytes it does not own; they must outlive the archive.
    CArchive(std::span<const std::uint8_t> aData, std::string aFileName = {});
    /// A storing archive that collects the bytes in its own buffer (see Buffer()).
    explicit CArchive(std::string aFileName = {});

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    const std::string& GetFileName() const { return m_fileName; }

    ArchiveLoadContext&       Context() { return m_context; }
    const ArchiveLoadContext& Context() const { return m_context; }

    /// Bytes read or written so far.
    std::uint64_t GetPosition() const { return m_loading ? m_pos : m_out.size(); }
    /// Bytes not yet read (0 for a storing archive).
    std::uint64_t BytesLeft() const { return m_loading ? m_in.size() - m_pos : 0; }
    bool AtEnd() const { return BytesLeft() == 0; }

    /// The bytes written so far (storing archive).
    const std::vector<std::uint8_t>& Buffer() const { return m_out; }
    std::vector<std::uint8_t>        TakeBuffer() { return std::move(m_out); }

    // --- raw bytes --------------------------------------------------------------------------
    void Write(const void* aData, std::size_t aSize);
    /// Reads exactly aSize bytes; fewer left raise CArchiveException::endOfFile.
    void Read(void* aData, std::size_t aSize);
    /// Reads up to aSize bytes and returns how many were read (0 at the end).
    std::size_t ReadSome(void* aData, std::size_t aSize);
    /// Skips aSize bytes of a loading archive; fewer left raise endOfFile.
    void Skip(std::size_t aSize);

    // --- primitives -------------------------------------------------------------------------
    CArchive& operator<<(std::uint8_t v) { return put(v); }
    CArchive& operator<<(std::int8_t v) { return put(v); }
    CArchive& operator<<(std::uint16_t v) { return put(v); }
    CArchive& operator<<(std::int16_t v) { return put(v); }
    CArchive& operator<<(std::uint32_t v) { return put(v); }
    CArchive& operator<<(std::int32_t v) { return put(v); }
    CArchive& operator<<(std::uint64_t v) { return put(v); }
    CArchive& operator<<(std::int64_t v) { return put(v); }
    CArchive& operator<<(float v) { return put(v); }
    CArchive& operator<<(double v) { return put(v); }
    CArchive& operator<<(const CString& s) { WriteString(s); return *this; }

    CArchive& operator>>(std::uint8_t& v) { return get(v); }
    CArchive& operator>>(std::int8_t& v) { return get(v); }
    CArchive& operator>>(std::uint16_t& v) { return get(v); }
    CArchive& operator>>(std::int16_t& v) { return get(v); }
    CArchive& operator>>(std::uint32_t& v) { return get(v); }
    CArchive& operator>>(std::int32_t& v) { return get(v); }
    CArchive& operator>>(std::uint64_t& v) { return get(v); }
    CArchive& operator>>(std::int64_t& v) { return get(v); }
    CArchive& operator>>(float& v) { return get(v); }
    CArchive& operator>>(double& v) { return get(v); }
    CArchive& operator>>(CString& s) { s = ReadString(); return *this; }

    // --- counts -----------------------------------------------------------------------------
    void WriteCount(std::uint64_t aCount);
    /// Reads a count and checks that aCount * aMinBytesEach bytes are left, so that no
    /// caller allocates for elements the data cannot hold.
    std::uint32_t ReadCount(std::size_t aMinBytesEach);
    /// Raises endOfFile unless aBytes bytes are left (aWhat names what is being read).
    void CheckAvailable(std::uint64_t aBytes, const char* aWhat) const;

    // --- texts in the string form -----------------------------------------------------------
    /// Always writes the Unicode mark and UTF-16.
    void    WriteString(const CString& aText);
    CString ReadString();

    // --- objects ----------------------------------------------------------------------------
    /// Writes an object reference (null, back-reference, or class record and data).
    void WriteObject(const CObject* aObject);
    /// Reads an object reference. A new object is created and read; the caller owns it.
    /// A back-reference returns the object created earlier in this archive (not owned).
    /// The class read must be aRequired or derive from it, else badClass.
    CObject* ReadObject(const CRuntimeClass* aRequired);
    /// Reads a reference to an object the caller will own. Null stays null; a back-reference
    /// to an object created earlier is rejected (badIndex), since it already has an owner.
    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass* aRequired);
    template <class T> std::unique_ptr<T> ReadOwned()
    {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(T::GetThisClass()).release()));
    }

    /// What the next object reference of a loading archive is, without reading it: fields that
    /// may only refer to objects read before (owners, places) check it first. Fewer bytes
    /// left than a tag raise endOfFile.
    enum class RefKind { Null, Reference, NewObject };
    RefKind PeekObjectReference() const;

    /// Schema stored for the object whose Serialize is running (its versionable readers ask).
    std::uint32_t GetObjectSchema() const { return m_objectSchema; }

    /// Raises CArchiveException with this archive's file name and current offset.
    [[noreturn]] void ThrowError(CArchiveException::Cause aCause, const std::string& aDetail) const;

private:
    template <class T> CArchive& put(T v)
    {
        Write(&v, sizeof v);  // the host is little-endian, as the format is
        return *this;
    }
    template <class T> CArchive& get(T& v)
    {
        Read(&v, sizeof v);
        return *this;
    }

    void requireLoading(const char* aWhat) const;
    void requireStoring(const char* aWhat) const;
    /// Reads a tag; returns the class of a class record (new or known), or null with aIndex
    /// set for a null or object reference.
    const CRuntimeClass* readClassTag(const CRuntimeClass* aRequired, std::uint32_t& aSchema,
                                      std::uint32_t& aIndex);
    CObject* readObject(const CRuntimeClass* aRequired, bool aOwned);
    void     writeIndexTag(std::uint32_t aIndex, bool aClass);

    struct LoadEntry
    {
        const CRuntimeClass* cls = nullptr;  ///< set for a class entry
        CObject*             obj = nullptr;  ///< set for an object entry; not owned
    };

    bool                           m_loading;
    std::string                    m_fileName;
    ArchiveLoadContext             m_context;
    std::vector<std::uint8_t>      m_ownedIn;   ///< input bytes when the archive holds them
    std::span<const std::uint8_t>  m_in;        ///< input bytes being read
    std::uint64_t                  m_pos = 0;   ///< read position in m_in
    std::vector<std::uint8_t>      m_out;       ///< bytes written
    std::uint32_t                  m_mapCount = 1;  ///< next index for a class or object
    std::vector<LoadEntry>         m_loadMap;   ///< index -> class or object (loading)
    std::unordered_map<const void*, std::uint32_t> m_storeMap;  ///< class/object -> index
    std::unordered_map<const CRuntimeClass*, std::uint32_t> m_classSchemas;  ///< schema read per class
    std::uint32_t                  m_objectSchema = 0xFFFFFFFF;
    int                            m_depth = 0;  ///< objects being read inside each other
};

/// The bytes aObject stores in a fresh archive (its Serialize): two records that store the
/// same bytes are the same to the file that holds them.
std::vector<std::uint8_t> StoredBytes(CObject& aObject);

/// Runs aEdit (an editor run to its OK, and what its result writes into aRecords) and says
/// whether it changed what aRecords store: the one rule by which a confirmed editor marks its
/// project changed, so that one confirmed without typing changes nothing. aEdit returns false
/// when the editor was cancelled: nothing changed then.
bool EditChangedStored(const std::vector<CObject*>& aRecords, const std::function<bool()>& aEdit);
