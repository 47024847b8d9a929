// CLabelData: the base of data that several labels of a page show (the graph set derives
// from it). It keeps the list of labels that show it and, with auto-delete, deletes itself
// when the last of them leaves. Data deleted while labels still show it (an owner that keeps
// it without auto-delete) takes itself off them first: each label is given no data.
//
// Stored part (written first by every data class): a version byte (1), an int32 count and the
// labels that show the data. Labels are read only inside the loading of their page; data read
// on its own (a graph file) holds no labels.
#pragma once

#include "platform/object.h"

#include <cstdint>
#include <vector>

class CLabel;

class CLabelData : public CObject
{
    KX_DECLARE_RUNTIME(CLabelData)

public:
    CLabelData() { m_labels.reserve(5); }
    CLabelData(const CLabelData&) = delete;
    CLabelData& operator=(const CLabelData&) = delete;
    /// Every label that still shows the data gets SetData(nullptr); a label's SetData must
    /// therefore not touch the data it leaves. While a page loads, labels are left alone (a
    /// refused page is taken apart without following its pointers).
    ~CLabelData() override;

    int     GetLabelCount() const { return static_cast<int>(m_labels.size()); }
    CLabel* GetLabel(int aIndex) const;

    /// Lists a label that shows the data (not owned); a label already listed stays once.
    void AddLabel(CLabel* aLabel);
    /// Takes a label off the list. When the list becomes empty and auto-delete is set, the
    /// data deletes itself: the caller must not touch it afterwards.
    void RemoveLabel(CLabel* aLabel);

    const std::vector<CLabel*>& Labels() const { return m_labels; }
    /// Forgets the labels without touching them (a page refused while loading).
    void DropLabelsUnchecked() { m_labels.clear(); }

    /// CLabel::OnLabelChanged of every listed label but aSender.
    void NotifyLabelsChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam);
    /// CLabel::OnDataChanged of every listed label but aSender (null: all of them).
    void NotifyLabelsDataChanged(CLabel* aSender, unsigned aFlags, std::intptr_t aParam);
    /// CLabel::OnDataPartRemoving of every listed label, before aPart leaves the data. Not
    /// while a page loads: its labels may be half read.
    void NotifyLabelsPartRemoving(const CObject* aPart);

    bool GetAutoDelete() const { return m_autoDelete; }
    void SetAutoDelete(bool aAutoDelete) { m_autoDelete = aAutoDelete; }

    /// The data part: version byte and the labels (references to labels of the page).
    void Serialize(CArchive& ar) override;

private:
    std::vector<CLabel*> m_labels;            ///< labels that show the data; not owned
    bool                 m_autoDelete = true;  ///< delete the data when the last label leaves
};
