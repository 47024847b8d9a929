// Typed arrays and lists with the archive's serialization.
//
//  - CTypedPtrArray<T>, CTypedPtrList<T>: own their CObject-derived elements. Stored as a
//    count followed by one object reference per element; loading accepts only classes that
//    derive from T, and rejects null elements and back-references (an element has one owner).
//  - CArray<T>: values of a trivially copyable type, stored as a count and the raw bytes.
//  - CSharedArray<T>: a CArray<T> that copies share until one of them changes (many equal
//    arrays held once, as the step times of every node of a calculated body).
//  - CStringArray: texts, stored as a count and each text in the string form.
// Positions outside the array raise CInvalidArgException.
#pragma once

#include "platform/archive.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace kx_detail
{
[[noreturn]] void ThrowBadPosition(int aIndex, std::size_t aSize);

inline void CheckPosition(int aIndex, std::size_t aSize)
{
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= aSize)
        ThrowBadPosition(aIndex, aSize);
}

/// Smallest stored size of one object reference: its uint16 tag.
constexpr std::size_t kMinObjectRefBytes = 2;

/// Stores or loads a container of owned objects (std::vector or std::list of unique_ptr<T>)
/// as a count and one object reference per element. Loading accepts only classes derived
/// from T and rejects null elements.
template <class T, class Items> void SerializeOwned(CArchive& ar, Items& aItems, const char* aKind)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(aItems.size());
        for (const auto& item : aItems)
            ar.WriteObject(item.get());
        return;
    }
    aItems.clear();
    const std::uint32_t count = ar.ReadCount(kMinObjectRefBytes);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::unique_ptr<T> item = ar.template ReadOwned<T>();
        if (!item)
            ar.ThrowError(CArchiveException::badIndex, "null element " + std::to_string(i) + " in a " + aKind +
                                                           " of " + T::GetThisClass()->m_name);
        aItems.push_back(std::move(item));
    }
}
} // namespace kx_detail

/// Array of owned objects of class T (or classes derived from it).
template <class T> class CTypedPtrArray
{
public:
    CTypedPtrArray() = default;
    CTypedPtrArray(CTypedPtrArray&&) noexcept = default;
    CTypedPtrArray& operator=(CTypedPtrArray&&) noexcept = default;

    int  GetSize() const { return static_cast<int>(m_items.size()); }
    int  GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int  GetUpperBound() const { return GetSize() - 1; }

    T* GetAt(int aIndex) const
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        return m_items[static_cast<std::size_t>(aIndex)].get();
    }
    T* operator[](int aIndex) const { return GetAt(aIndex); }

    /// Appends an element and takes ownership of it; returns its index.
    int Add(std::unique_ptr<T> aItem)
    {
        m_items.push_back(std::move(aItem));
        return GetUpperBound();
    }
    int Add(T* aItem) { return Add(std::unique_ptr<T>(aItem)); }
    /// Inserts before aIndex (0..size) and takes ownership.
    void InsertAt(int aIndex, std::unique_ptr<T> aItem)
    {
        if (aIndex != GetSize())
            kx_detail::CheckPosition(aIndex, m_items.size());
        m_items.insert(m_items.begin() + aIndex, std::move(aItem));
    }
    /// Replaces the element at aIndex; the old one is deleted.
    void SetAt(int aIndex, std::unique_ptr<T> aItem)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        m_items[static_cast<std::size_t>(aIndex)] = std::move(aItem);
    }
    /// Deletes aCount elements from aIndex.
    void RemoveAt(int aIndex, int aCount = 1)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        if (aCount < 0 || aIndex + aCount > GetSize())
            kx_detail::ThrowBadPosition(aIndex + aCount, m_items.size());
        m_items.erase(m_items.begin() + aIndex, m_items.begin() + aIndex + aCount);
    }
    /// Takes the element at aIndex out of the array; the caller owns it.
    std::unique_ptr<T> Detach(int aIndex)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        std::unique_ptr<T> item = std::move(m_items[static_cast<std::size_t>(aIndex)]);
        m_items.erase(m_items.begin() + aIndex);
        return item;
    }
    /// Deletes every element.
    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void Serialize(CArchive& ar) { kx_detail::SerializeOwned<T>(ar, m_items, "array"); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};

/// List of owned objects of class T, stored as CTypedPtrArray is.
template <class T> class CTypedPtrList
{
public:
    CTypedPtrList() = default;
    CTypedPtrList(CTypedPtrList&&) noexcept = default;
    CTypedPtrList& operator=(CTypedPtrList&&) noexcept = default;

    int  GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    void AddTail(std::unique_ptr<T> aItem) { m_items.push_back(std::move(aItem)); }
    void AddHead(std::unique_ptr<T> aItem) { m_items.push_front(std::move(aItem)); }
    T*   GetHead() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    T*   GetTail() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    /// Takes the first element out; the caller owns it (null when the list is empty).
    std::unique_ptr<T> RemoveHead()
    {
        if (m_items.empty())
            return nullptr;
        std::unique_ptr<T> item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }
    /// Takes aItem out of the list; the caller owns it (null when it is not in the list).
    std::unique_ptr<T> Remove(const T* aItem)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it->get() == aItem)
            {
                std::unique_ptr<T> item = std::move(*it);
                m_items.erase(it);
                return item;
            }
        return nullptr;
    }
    void RemoveAll() { m_items.clear(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void Serialize(CArchive& ar) { kx_detail::SerializeOwned<T>(ar, m_items, "list"); }

private:
    std::list<std::unique_ptr<T>> m_items;
};

/// Array of plain values.
template <class T> class CArray
{
    static_assert(std::is_trivially_copyable_v<T>, "CArray holds plain values; use CTypedPtrArray for objects");

public:
    CArray() = default;

    int  GetSize() const { return static_cast<int>(m_items.size()); }
    int  GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int  GetUpperBound() const { return GetSize() - 1; }

    /// Resizes; new elements are value-initialised (zero).
    void SetSize(int aSize)
    {
        if (aSize < 0)
            kx_detail::ThrowBadPosition(aSize, m_items.size());
        m_items.resize(static_cast<std::size_t>(aSize));
    }
    const T& GetAt(int aIndex) const
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        return m_items[static_cast<std::size_t>(aIndex)];
    }
    T& ElementAt(int aIndex)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        return m_items[static_cast<std::size_t>(aIndex)];
    }
    void     SetAt(int aIndex, const T& aValue) { ElementAt(aIndex) = aValue; }
    const T& operator[](int aIndex) const { return GetAt(aIndex); }
    T&       operator[](int aIndex) { return ElementAt(aIndex); }

    int Add(const T& aValue)
    {
        m_items.push_back(aValue);
        return GetUpperBound();
    }
    void InsertAt(int aIndex, const T& aValue)
    {
        if (aIndex != GetSize())
            kx_detail::CheckPosition(aIndex, m_items.size());
        m_items.insert(m_items.begin() + aIndex, aValue);
    }
    void RemoveAt(int aIndex, int aCount = 1)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        if (aCount < 0 || aIndex + aCount > GetSize())
            kx_detail::ThrowBadPosition(aIndex + aCount, m_items.size());
        m_items.erase(m_items.begin() + aIndex, m_items.begin() + aIndex + aCount);
    }
    void RemoveAll() { m_items.clear(); }
    /// Room for aCount elements without moving them (the size stays).
    void Reserve(int aCount) { m_items.reserve(static_cast<std::size_t>(std::max(aCount, 0))); }

    T*       GetData() { return m_items.data(); }
    const T* GetData() const { return m_items.data(); }
    auto     begin() const { return m_items.begin(); }
    auto     end() const { return m_items.end(); }
    auto     begin() { return m_items.begin(); }
    auto     end() { return m_items.end(); }

    friend bool operator==(const CArray& a, const CArray& b) { return a.m_items == b.m_items; }

    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring())
        {
            ar.WriteCount(m_items.size());
            ar.Write(m_items.data(), m_items.size() * sizeof(T));
            return;
        }
        const std::uint32_t count = ar.ReadCount(sizeof(T));
        m_items.assign(count, T{});
        ar.Read(m_items.data(), m_items.size() * sizeof(T));
    }

private:
    std::vector<T> m_items;
};

/// A CArray<T> whose copies share one block of values until one of them is changed: reading
/// costs what reading a CArray costs, a copy costs a reference. It is changed through its
/// changing members or by assignment; the others holding the block keep their values.
template <class T> class CSharedArray
{
public:
    CSharedArray() = default;
    CSharedArray(const CArray<T>& aValues) : m_values(std::make_shared<CArray<T>>(aValues)) {}
    CSharedArray(CArray<T>&& aValues) : m_values(std::make_shared<CArray<T>>(std::move(aValues))) {}

    int      GetSize() const { return m_values ? m_values->GetSize() : 0; }
    bool     IsEmpty() const { return GetSize() == 0; }
    const T& GetAt(int aIndex) const { return Get().GetAt(aIndex); }
    const T& operator[](int aIndex) const { return GetAt(aIndex); }
    const T* GetData() const { return Get().GetData(); }
    auto     begin() const { return Get().begin(); }
    auto     end() const { return Get().end(); }
    /// The values as an array (an empty one when there are none).
    const CArray<T>& Get() const
    {
        static const CArray<T> none;
        return m_values ? *m_values : none;
    }
    /// Whether the two hold the very same block.
    bool Shares(const CSharedArray& aOther) const { return m_values && m_values == aOther.m_values; }

    void SetAt(int aIndex, const T& aValue) { own().SetAt(aIndex, aValue); }
    int  Add(const T& aValue) { return own().Add(aValue); }
    void SetSize(int aSize) { own().SetSize(aSize); }
    void RemoveAt(int aIndex, int aCount = 1) { own().RemoveAt(aIndex, aCount); }
    void RemoveAll() { m_values.reset(); }

    friend bool operator==(const CSharedArray& a, const CSharedArray& b) { return a.Shares(b) || a.Get() == b.Get(); }

private:
    /// A block of this array's own, copied from the shared one when others hold it too.
    CArray<T>& own()
    {
        if (!m_values || m_values.use_count() > 1)
            m_values = std::make_shared<CArray<T>>(Get());
        return *m_values;
    }

    std::shared_ptr<CArray<T>> m_values;  ///< changed only while this array alone holds it
};

using CDWordArray = CArray<std::uint32_t>;
using CWordArray = CArray<std::uint16_t>;
using CByteArray = CArray<std::uint8_t>;

/// Array of texts.
class CStringArray
{
public:
    int  GetSize() const { return static_cast<int>(m_items.size()); }
    int  GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }

    const CString& GetAt(int aIndex) const
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        return m_items[static_cast<std::size_t>(aIndex)];
    }
    void SetAt(int aIndex, const CString& aText)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        m_items[static_cast<std::size_t>(aIndex)] = aText;
    }
    const CString& operator[](int aIndex) const { return GetAt(aIndex); }
    int            Add(const CString& aText)
    {
        m_items.push_back(aText);
        return GetSize() - 1;
    }
    void RemoveAt(int aIndex)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        m_items.erase(m_items.begin() + aIndex);
    }
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const CStringArray& a, const CStringArray& b) { return a.m_items == b.m_items; }

    void Serialize(CArchive& ar);

private:
    std::vector<CString> m_items;
};
