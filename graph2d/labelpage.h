// The loading of one label page: which labels and data objects the page's archive created so
// far, so that every reference can be checked against the page and everything created can be
// deleted when the page is refused. Used by the manager, the labels and the label data.
#pragma once

#include <memory>
#include <vector>

class CArchive;
class CObject;
class CLabel;
class CLabelData;
class CLabelManager;

namespace labelpage
{
struct SLoad
{
    CLabelManager*           manager = nullptr;  ///< the page being read
    std::vector<CLabel*>     labels;  ///< labels created and read completely; not yet owned
    std::vector<CLabelData*> datas;   ///< data objects created and read completely
    /// Objects a label read ahead of the object that owns them, until that one takes them.
    std::vector<std::unique_ptr<CObject>> held;
};

/// The page being loaded, nullptr outside a page's loading.
SLoad* Current();

/// Reads a reference to a label of the page being loaded (never null).
CLabel* ReadLabel(CArchive& ar);
/// Reads a reference to a data object of the page being loaded (never null).
CLabelData* ReadData(CArchive& ar);
/// Keeps an object that a label read before its owner did (a legend's subset comes in the set's
/// list of labels, ahead of the set's own subsets). A page that ends with an object still held
/// is refused. Not owned: nothing outside a page's loading.
void Hold(std::unique_ptr<CObject> aObject);
/// Whether aObject is held.
bool IsHeld(const CObject* aObject);
/// Hands a held object to its owner; nullptr when aObject is not held.
std::unique_ptr<CObject> TakeHeld(const CObject* aObject);
} // namespace labelpage
