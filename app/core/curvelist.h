// The list commands of the hardening page's curve table and the tempering page's regime table:
// a new entry added or inserted, an entry deleted (after a question), copied, pasted, moved up
// or down, each on a project list with an active entry. The pages number the commands their
// own way and do their own work around them.
#pragma once

#include "platform/collections.h"
#include "platform/prompt.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

enum class EListCommand
{
    Add,
    Insert,
    Delete,
    Copy,
    Paste,
    Up,
    Down,
};

/// Runs aCommand on table row aRow (row 1 shows entry 0) of aList.
/// @param[in,out] aActive  the active entry; on a change, the entry active afterwards (-1: none
///                         is left): the new or moved entry, or after a delete the one before.
/// @param[in,out] aCopied  the entry Copy keeps and Paste inserts copies of.
/// @param[in] aNew         makes the entry of Add and Insert.
/// @param[in] aDeleteQuestion  asked with the entry's name (OK, Cancel) before a delete.
/// @param[out] aNewIndexOf the new index of every entry before the command (-1: deleted).
/// @return true when the list changed; Copy changes nothing.
template <class T>
bool ExecuteListCommand(EListCommand aCommand, int aRow, CTypedPtrArray<T>& aList, int& aActive,
                        std::unique_ptr<T>& aCopied, const std::function<std::unique_ptr<T>()>& aNew,
                        std::uint32_t aDeleteQuestion, std::vector<int>& aNewIndexOf)
{
    const int  count = aList.GetSize();
    const int  index = aRow - 1;
    const bool inList = index >= 0 && index < count;
    aNewIndexOf.resize(static_cast<std::size_t>(count));
    std::iota(aNewIndexOf.begin(), aNewIndexOf.end(), 0);
    const auto insertedAt = [&aNewIndexOf](int aAt) {
        for (int& n : aNewIndexOf)
            if (n >= aAt)
                ++n;
    };
    int active = aActive;
    switch (aCommand)
    {
    case EListCommand::Add:
        active = aList.Add(aNew());
        break;
    case EListCommand::Insert:
        if (!inList)
            return false;
        aList.InsertAt(index, aNew());
        insertedAt(index);
        active = index;
        break;
    case EListCommand::Delete:
        if (!inList)
            return false;
        if (Prompts().Prompt(aDeleteQuestion, PromptButtons::OkCancel, PromptIcon::Warning, {aList[index]->name}) !=
            PromptAnswer::Ok)
            return false;
        aList.RemoveAt(index);
        for (int& n : aNewIndexOf)
            n = n == index ? -1 : n > index ? n - 1 : n;
        if (active == index)
            active = index > 0 ? index - 1 : 0;
        else if (active > index)
            --active;
        if (aList.GetSize() == 0)
            active = -1;
        break;
    case EListCommand::Copy:
        if (inList)
            aCopied = std::make_unique<T>(*aList[index]);
        return false;
    case EListCommand::Paste:
    {
        if (!aCopied || index < 0)
            return false;
        auto copy = std::make_unique<T>(*aCopied);
        if (index >= count)
            active = aList.Add(std::move(copy));
        else
        {
            aList.InsertAt(index, std::move(copy));
            insertedAt(index);
            active = index;
        }
        break;
    }
    case EListCommand::Up:
        if (count < 2 || index < 1 || index >= count)
            return false;
        aList.InsertAt(index - 1, aList.Detach(index));
        std::swap(aNewIndexOf[static_cast<std::size_t>(index)], aNewIndexOf[static_cast<std::size_t>(index - 1)]);
        active = index - 1;
        break;
    case EListCommand::Down:
        if (index < 0 || index >= count - 1)
            return false;
        aList.InsertAt(index + 1, aList.Detach(index));
        std::swap(aNewIndexOf[static_cast<std::size_t>(index)], aNewIndexOf[static_cast<std::size_t>(index + 1)]);
        active = index + 1;
        break;
    default:
        return false;
    }
    aActive = active;
    return true;
}
