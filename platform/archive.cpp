#include "platform/archive.h"

#include "platform/codepage.h"
#include "platform/unicode.h"

#include <cstring>

namespace
{
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTag = 0x8000;
constexpr std::uint16_t kBigObjectTag = 0x7FFF;
constexpr std::uint32_t kBigClassTag = 0x80000000u;
// Class names are short identifiers; a longer one is a corrupt file, not a class.
constexpr std::uint16_t kMaxClassNameLength = 64;
// Records hold a few levels of sub-objects; a deeper chain is a corrupt or hostile file.
constexpr int kMaxObjectDepth = 256;
static_assert(sizeof(double) == 8 && sizeof(float) == 4);
} // namespace

CArchive::CArchive(std::vector<std::uint8_t> aData, std::string aFileName)
    : m_loading(true), m_fileName(std::move(aFileName)), m_ownedIn(std::move(aData)), m_in(m_ownedIn)
{
    m_loadMap.emplace_back();  // index 0 is the null reference
}

CArchive::CArchive(std::span<const std::uint8_t> aData, std::string aFileName)
    : m_loading(true), m_fileName(std::move(aFileName)), m_in(aData)
{
    m_loadMap.emplace_back();
}

CArchive::CArchive(std::string aFileName) : m_loading(false), m_fileName(std::move(aFileName))
{
}

void CArchive::ThrowError(CArchiveException::Cause aCause, const std::string& aDetail) const
{
    throw CArchiveException(aCause, m_fileName, aDetail, GetPosition());
}

void CArchive::requireLoading(const char* aWhat) const
{
    if (!m_loading)
        ThrowError(CArchiveException::writeOnly, std::string("reading ") + aWhat + " from a storing archive");
}

void CArchive::requireStoring(const char* aWhat) const
{
    if (m_loading)
        ThrowError(CArchiveException::readOnly, std::string("writing ") + aWhat + " into a loading archive");
}

void CArchive::Write(const void* aData, std::size_t aSize)
{
    requireStoring("data");
    const auto* p = static_cast<const std::uint8_t*>(aData);
    m_out.insert(m_out.end(), p, p + aSize);
}

void CArchive::Read(void* aData, std::size_t aSize)
{
    requireLoading("data");
    if (aSize > BytesLeft())
        ThrowError(CArchiveException::endOfFile,
                   std::to_string(aSize) + " bytes wanted, " + std::to_string(BytesLeft()) + " left");
    if (aSize)
        std::memcpy(aData, m_in.data() + m_pos, aSize);
    m_pos += aSize;
}

std::size_t CArchive::ReadSome(void* aData, std::size_t aSize)
{
    requireLoading("data");
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(aSize, BytesLeft()));
    if (n)
        std::memcpy(aData, m_in.data() + m_pos, n);
    m_pos += n;
    return n;
}

void CArchive::Skip(std::size_t aSize)
{
    requireLoading("data");
    CheckAvailable(aSize, "skipped data");
    m_pos += aSize;
}

void CArchive::CheckAvailable(std::uint64_t aBytes, const char* aWhat) const
{
    if (aBytes > BytesLeft())
        ThrowError(CArchiveException::endOfFile, std::string(aWhat) + " needs " + std::to_string(aBytes) +
                                                     " bytes, " + std::to_string(BytesLeft()) + " left");
}

void CArchive::WriteCount(std::uint64_t aCount)
{
    if (aCount < 0xFFFF)
        *this << static_cast<std::uint16_t>(aCount);
    else
    {
        if (aCount > 0xFFFFFFFEu)
            ThrowError(CArchiveException::genericException, "count too large for the archive");
        *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(aCount);
    }
}

std::uint32_t CArchive::ReadCount(std::size_t aMinBytesEach)
{
    std::uint16_t small = 0;
    *this >> small;
    std::uint32_t count = small;
    if (small == 0xFFFF)
        *this >> count;
    CheckAvailable(static_cast<std::uint64_t>(count) * aMinBytesEach, "an array's elements");
    return count;
}

void CArchive::WriteString(const CString& aText)
{
    const std::u16string units = WideToUtf16(aText.str());
    const std::uint64_t  n = units.size();
    *this << static_cast<std::uint8_t>(0xFF) << static_cast<std::uint16_t>(0xFFFE);
    if (n < 0xFF)
        *this << static_cast<std::uint8_t>(n);
    else
    {
        *this << static_cast<std::uint8_t>(0xFF);
        if (n < 0xFFFE)
            *this << static_cast<std::uint16_t>(n);
        else
        {
            if (n >= 0xFFFFFFFFu)
                ThrowError(CArchiveException::genericException, "text too long for the archive");
            *this << static_cast<std::uint16_t>(0xFFFF) << static_cast<std::uint32_t>(n);
        }
    }
    Write(units.data(), units.size() * sizeof(char16_t));
}

CString CArchive::ReadString()
{
    requireLoading("a text");
    bool          unicode = false;
    std::uint64_t length = 0;
    for (;;)
    {
        std::uint8_t b = 0;
        *this >> b;
        if (b < 0xFF)
        {
            length = b;
            break;
        }
        std::uint16_t w = 0;
        *this >> w;
        if (w == 0xFFFE)
        {
            if (unicode)
                ThrowError(CArchiveException::badSchema, "text with two Unicode marks");
            unicode = true;
            continue;
        }
        if (w < 0xFFFF)
        {
            length = w;
            break;
        }
        std::uint32_t d = 0;
        *this >> d;
        if (d == 0xFFFFFFFFu)
            ThrowError(CArchiveException::endOfFile, "text longer than the archive");
        length = d;
        break;
    }
    if (unicode)
    {
        CheckAvailable(length * 2, "a text");
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        Read(units.data(), units.size() * sizeof(char16_t));
        return CString(Utf16ToWide(units));
    }
    CheckAvailable(length, "a text");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    Read(bytes.data(), bytes.size());
    return AnsiToWide(bytes);
}

void CArchive::writeIndexTag(std::uint32_t aIndex, bool aClass)
{
    if (aIndex < kBigObjectTag)
        *this << static_cast<std::uint16_t>(aClass ? (kClassTag | aIndex) : aIndex);
    else
        *this << kBigObjectTag << (aClass ? (kBigClassTag | aIndex) : aIndex);
}

void CArchive::WriteObject(const CObject* aObject)
{
    requireStoring("an object");
    if (!aObject)
    {
        *this << kNullTag;
        return;
    }
    if (auto it = m_storeMap.find(aObject); it != m_storeMap.end())
    {
        writeIndexTag(it->second, false);
        return;
    }
    const CRuntimeClass* cls = aObject->GetRuntimeClass();
    if (!cls->m_create)
        ThrowError(CArchiveException::badClass, std::string("class ") + cls->m_name + " cannot be stored");
    if (auto it = m_storeMap.find(cls); it != m_storeMap.end())
        writeIndexTag(it->second, true);
    else
    {
        const std::size_t nameLength = std::strlen(cls->m_name);
        *this << kNewClassTag << cls->m_schema << static_cast<std::uint16_t>(nameLength);
        Write(cls->m_name, nameLength);
        m_storeMap[cls] = m_mapCount++;
    }
    // The object gets its index before its data, so objects it refers to come after it.
    m_storeMap[aObject] = m_mapCount++;
    const_cast<CObject*>(aObject)->Serialize(*this);
}

const CRuntimeClass* CArchive::readClassTag(const CRuntimeClass* aRequired, std::uint32_t& aSchema,
                                            std::uint32_t& aIndex)
{
    std::uint16_t tag = 0;
    *this >> tag;
    std::uint32_t obTag = 0;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<std::uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag)
    {
        std::uint16_t schema = 0, nameLength = 0;
        *this >> schema >> nameLength;
        if (nameLength == 0 || nameLength > kMaxClassNameLength)
            ThrowError(CArchiveException::badClass, "class name of " + std::to_string(nameLength) + " bytes");
        std::string name(nameLength, '\0');
        Read(name.data(), name.size());
        cls = CClassRegistry::Find(name);
        if (!cls || !cls->m_create)
            ThrowError(CArchiveException::badClass, "unknown class \"" + name + "\"");
        if (schema != cls->m_schema && !cls->m_versionable)
            ThrowError(CArchiveException::badSchema, "class " + name + " with schema " + std::to_string(schema) +
                                                         ", expected " + std::to_string(cls->m_schema));
        aSchema = schema;
        LoadEntry entry;
        entry.cls = cls;
        m_loadMap.push_back(entry);
        ++m_mapCount;
    }
    else if (obTag & kBigClassTag)
    {
        const std::uint32_t index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadMap.size() || !m_loadMap[index].cls)
            ThrowError(CArchiveException::badIndex, "class index " + std::to_string(index));
        cls = m_loadMap[index].cls;
        // A known class keeps the schema it was first read with.
        aSchema = m_classSchemas.count(cls) ? m_classSchemas[cls] : cls->m_schema;
    }
    else
    {
        aIndex = obTag;
        return nullptr;
    }
    if (tag == kNewClassTag)
        m_classSchemas[cls] = aSchema;
    if (aRequired && !cls->IsDerivedFrom(aRequired))
        ThrowError(CArchiveException::badClass,
                   std::string("class ") + cls->m_name + " where a " + aRequired->m_name + " is expected");
    return cls;
}

CObject* CArchive::readObject(const CRuntimeClass* aRequired, bool aOwned)
{
    requireLoading("an object");
    std::uint32_t        schema = 0, index = 0;
    const CRuntimeClass* cls = readClassTag(aRequired, schema, index);
    if (!cls)
    {
        if (index == 0)
            return nullptr;
        if (index >= m_loadMap.size() || !m_loadMap[index].obj)
            ThrowError(CArchiveException::badIndex, "object index " + std::to_string(index));
        if (aOwned)
            ThrowError(CArchiveException::badIndex,
                       "object " + std::to_string(index) + " referred to again where a new one is expected");
        CObject* obj = m_loadMap[index].obj;
        if (aRequired && !obj->IsKindOf(aRequired))
            ThrowError(CArchiveException::badClass, std::string("object of class ") + obj->GetRuntimeClass()->m_name +
                                                        " where a " + aRequired->m_name + " is expected");
        return obj;
    }
    std::unique_ptr<CObject> obj(cls->CreateObject());
    LoadEntry entry;
    entry.obj = obj.get();
    m_loadMap.push_back(entry);
    ++m_mapCount;
    const std::size_t slot = m_loadMap.size() - 1;
    if (m_depth >= kMaxObjectDepth)
        ThrowError(CArchiveException::badIndex, "objects nested deeper than " + std::to_string(kMaxObjectDepth));
    const std::uint32_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    ++m_depth;
    try
    {
        obj->Serialize(*this);
    }
    catch (...)
    {
        m_loadMap[slot].obj = nullptr;  // the object dies with the exception
        --m_depth;
        m_objectSchema = outerSchema;
        throw;
    }
    --m_depth;
    m_objectSchema = outerSchema;
    return obj.release();
}

CArchive::RefKind CArchive::PeekObjectReference() const
{
    requireLoading("an object reference");
    CheckAvailable(sizeof(std::uint16_t), "an object reference");
    std::uint16_t tag = 0;
    std::memcpy(&tag, m_in.data() + m_pos, sizeof tag);
    if (tag == kNullTag)
        return RefKind::Null;
    if (tag == kNewClassTag)
        return RefKind::NewObject;
    if (tag == kBigObjectTag)
    {
        CheckAvailable(sizeof tag + sizeof(std::uint32_t), "an object reference");
        std::uint32_t obTag = 0;
        std::memcpy(&obTag, m_in.data() + m_pos + sizeof tag, sizeof obTag);
        return (obTag & kBigClassTag) ? RefKind::NewObject : RefKind::Reference;
    }
    return (tag & kClassTag) ? RefKind::NewObject : RefKind::Reference;
}

CObject* CArchive::ReadObject(const CRuntimeClass* aRequired)
{
    return readObject(aRequired, false);
}

std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass* aRequired)
{
    return std::unique_ptr<CObject>(readObject(aRequired, true));
}

std::vector<std::uint8_t> StoredBytes(CObject& aObject)
{
    CArchive ar;
    aObject.Serialize(ar);
    return ar.TakeBuffer();
}

bool EditChangedStored(const std::vector<CObject*>& aRecords, const std::function<bool()>& aEdit)
{
    std::vector<std::vector<std::uint8_t>> before;
    for (CObject* record : aRecords)
        before.push_back(StoredBytes(*record));
    if (!aEdit())
        return false;
    for (std::size_t i = 0; i < aRecords.size(); ++i)
        if (StoredBytes(*aRecords[i]) != before[i])
            return true;
    return false;
}
