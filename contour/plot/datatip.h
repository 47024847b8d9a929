// IDataTip: the small tip window that shows a text at the mouse over a contour plot (a body's
// name, a probed value). The wx view implements it; tests record what it shows.
#pragma once

#include "platform/cstr.h"

namespace ContourSpace
{

class IDataTip
{
public:
    virtual ~IDataTip() = default;
    /// Shows aText with its corner at window pixel (x, y), replacing what it showed.
    virtual void Show(int aX, int aY, const CString& aText) = 0;
    virtual void Hide() = 0;
};

} // namespace ContourSpace
