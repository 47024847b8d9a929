// A data tip for the controller tests: it records the texts the plot asks it to show.
#pragma once

#include "contour/plot/datatip.h"

#include <string>
#include <vector>

class RecordingTip : public ContourSpace::IDataTip
{
public:
    void Show(int, int, const CString& aText) override { shown.push_back(aText.GetString()); }
    void Hide() override { ++hidden; }

    std::vector<std::wstring> shown;
    int                       hidden = 0;
};
