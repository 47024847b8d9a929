#include "graph2d/labeldata.h"

#include "graph2d/label.h"
#include "graph2d/labelpage.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

KX_IMPLEMENT_ABSTRACT(CLabelData, CObject)

namespace
{
constexpr std::uint8_t LabelDataVersion = 1;
} // namespace

CLabelData::~CLabelData()
{
    if (labelpage::Current())
        return;
    // Emptied first: a label that leaves finds nothing to take itself off.
    const std::vector<CLabel*> labels = std::move(m_labels);
    m_labels.clear();
    for (CLabel* label : labels)
        if (label->GetData() == this)
            label->SetData(nullptr);
}

CLabel* CLabelData::GetLabel(int aIndex) const
{
    if (aIndex < 0 || aIndex >= GetLabelCount())
        throw CInvalidArgException("label " + std::to_string(aIndex) + " of " + std::to_string(GetLabelCount()));
    return m_labels[static_cast<std::size_t>(aIndex)];
}

void CLabelData::AddLabel(CLabel* aLabel)
{
    if (aLabel && std::find(m_labels.begin(), m_labels.end(), aLabel) == m_labels.end())
        m_labels.push_back(aLabel);
}

void CLabelData::RemoveLabel(CLabel* aLabel)
{
    auto it = std::find(m_labels.begin(), m_labels.end(), aLabel);
    if (it == m_labels.end())
        return;
    m_labels.erase(it);
    if (m_labels.empty() && m_autoDelete)
        delete this;
}

void CLabelData::NotifyLabelsChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam)
{
    const std::vector<CLabel*> labels = m_labels;  // a label may leave while it answers
    for (CLabel* label : labels)
        if (label != aSender)
            label->OnLabelChanged(aSender, aCode, aParam);
}

void CLabelData::NotifyLabelsDataChanged(CLabel* aSender, unsigned aFlags, std::intptr_t aParam)
{
    const std::vector<CLabel*> labels = m_labels;
    for (CLabel* label : labels)
        if (label != aSender)
            label->OnDataChanged(aSender, aFlags, aParam);
}

void CLabelData::NotifyLabelsPartRemoving(const CObject* aPart)
{
    if (labelpage::Current())
        return;
    const std::vector<CLabel*> labels = m_labels;
    for (CLabel* label : labels)
        label->OnDataPartRemoving(this, aPart);
}

void CLabelData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << LabelDataVersion << static_cast<std::int32_t>(m_labels.size());
        for (const CLabel* label : m_labels)
            ar.WriteObject(label);
        return;
    }
    std::uint8_t version = 0;
    ar >> version;
    if (version != LabelDataVersion)
        ar.ThrowError(CArchiveException::badSchema, "label data version " + std::to_string(version));
    std::int32_t count = 0;
    ar >> count;
    if (count == 0)
        return;
    // Labels exist only in a page: data read on its own lists none.
    if (count < 0 || !labelpage::Current())
        ar.ThrowError(CArchiveException::badClass, "label data listing " + std::to_string(count) + " labels");
    ar.CheckAvailable(static_cast<std::uint64_t>(count) * 2, "labels of label data");
    for (std::int32_t i = 0; i < count; ++i)
    {
        CLabel* label = labelpage::ReadLabel(ar);
        if (std::find(m_labels.begin(), m_labels.end(), label) != m_labels.end())
            ar.ThrowError(CArchiveException::badIndex, "label listed twice by its data");
        m_labels.push_back(label);
    }
}
