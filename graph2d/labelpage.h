// The loading of one label page: which labels and data objects the page's archive created so
// far, so that every reference can be checked against the page and everything created can be
// deleted when the page is refused. Used by the manager, the labels and the label data.
#pragma once

#include <vector>

class CArchive;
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
};

/// The page being loaded, nullptr outside a page's loading.
SLoad* Current();

/// Reads a reference to a label of the page being loaded (never null).
CLabel* ReadLabel(CArchive& ar);
/// Reads a reference to a data object of the page being loaded (never null).
CLabelData* ReadData(CArchive& ar);
} // namespace labelpage
