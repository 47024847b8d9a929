#include "thermal/cooling/pointfields.h"

namespace
{
template <int F, int D, bool First> bool Take(CShapePointsData* aData, SPointFieldsView& aView)
{
    auto* fields = dynamic_cast<CShapePointsFields<F, D, First>*>(aData);
    if (!fields)
        return false;
    aView.flags = fields->flags;
    aView.depths = fields->depths;
    aView.limits = fields->depthLimits;
    return true;
}
} // namespace

SPointFieldsView PointFields(CShapePointsData* aData)
{
    SPointFieldsView view;
    Take<8, 4, false>(aData, view) || Take<12, 6, false>(aData, view) || Take<7, 4, false>(aData, view) ||
        Take<10, 6, false>(aData, view) || Take<4, 2, false>(aData, view) || Take<4, 2, true>(aData, view) ||
        Take<7, 0, false>(aData, view);
    return view;
}
