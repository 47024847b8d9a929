// CObArray, an array of object pointers that owns nothing, and CObArrayEx, the same array
// with an owns-elements flag. The graph library hands point lists, clipping results and
// selections around in them.
#pragma once

#include "platform/collections.h"
#include "platform/object.h"

#include <vector>

/// Array of CObject pointers; not owned. Positions outside the array raise
/// CInvalidArgException.
class CObArray
{
public:
    CObArray() = default;
    CObArray(const CObArray&) = default;
    CObArray& operator=(const CObArray&) = default;
    virtual ~CObArray() = default;

    int  GetSize() const { return static_cast<int>(m_items.size()); }
    int  GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int  GetUpperBound() const { return GetSize() - 1; }

    CObject* GetAt(int aIndex) const
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        return m_items[static_cast<std::size_t>(aIndex)];
    }
    CObject* operator[](int aIndex) const { return GetAt(aIndex); }
    void     SetAt(int aIndex, CObject* aItem)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        m_items[static_cast<std::size_t>(aIndex)] = aItem;
    }
    int Add(CObject* aItem)
    {
        m_items.push_back(aItem);
        return GetUpperBound();
    }
    void InsertAt(int aIndex, CObject* aItem)
    {
        if (aIndex != GetSize())
            kx_detail::CheckPosition(aIndex, m_items.size());
        m_items.insert(m_items.begin() + aIndex, aItem);
    }
    void RemoveAt(int aIndex, int aCount = 1)
    {
        kx_detail::CheckPosition(aIndex, m_items.size());
        if (aCount < 0 || aIndex + aCount > GetSize())
            kx_detail::ThrowBadPosition(aIndex + aCount, m_items.size());
        m_items.erase(m_items.begin() + aIndex, m_items.begin() + aIndex + aCount);
    }
    /// Empties the array (the elements are not deleted).
    void RemoveAll() { m_items.clear(); }
    void Reserve(int aCount) { m_items.reserve(aCount > 0 ? static_cast<std::size_t>(aCount) : 0); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<CObject*> m_items;
};

/// CObArray that deletes its elements when destroyed, when it was told it owns them.
class CObArrayEx : public CObArray
{
public:
    explicit CObArrayEx(bool aOwnsElements = false) : m_ownsElements(aOwnsElements) {}
    CObArrayEx(const CObArrayEx&) = delete;
    CObArrayEx& operator=(const CObArrayEx&) = delete;
    ~CObArrayEx() override { DeleteAll(); }

    bool OwnsElements() const { return m_ownsElements; }
    void SetOwnsElements(bool aOwns) { m_ownsElements = aOwns; }

    /// Deletes the elements when owned, then empties the array.
    void DeleteAll()
    {
        if (m_ownsElements)
            for (CObject* item : *this)
                delete item;
        RemoveAll();
    }

private:
    bool m_ownsElements;  ///< the destructor deletes every element
};
