#include "project/bodies/sidemedia.h"

#include "project/bodies/shape.h"

std::vector<SSideMedium> SideMediaOfSection(const CShape3153& aShape, int aSection,
                                            const std::vector<std::optional<double>>* aPreviousShown)
{
    std::vector<SSideMedium> media(static_cast<std::size_t>(aShape.GetSideCount()));
    int                      count = 0;
    for (std::size_t j = 0; j < media.size(); ++j)
    {
        const CCoolingMedium22& m = aShape.GetSide(static_cast<int>(j))->GetSectionAt(aSection)->medium;
        std::optional<double>   previous;
        if (aPreviousShown && j < aPreviousShown->size())
            previous = (*aPreviousShown)[j];
        media[j].start = m.StartTemperature(previous);
        for (std::size_t i = 0; i < j && media[j].medium < 0; ++i)
            if (m.SameHeatBalance(media[j].start, aShape.GetSide(static_cast<int>(i))->GetSectionAt(aSection)->medium,
                                  media[i].start))
                media[j].medium = media[i].medium;
        if (media[j].medium < 0)
            media[j].medium = count++;
    }
    return media;
}

std::vector<std::optional<double>> ShownAtSectionEnd(const CShape3153& aShape, int aSection,
                                                     const std::vector<SSideMedium>& aMedia,
                                                     const std::vector<std::optional<double>>& aLastStored)
{
    const double                       duration = aShape.GetSide(0)->GetSectionAt(aSection)->duration;
    std::vector<std::optional<double>> shown;
    for (int j = 0; j < aShape.GetSideCount(); ++j)
    {
        const std::size_t     side = static_cast<std::size_t>(j);
        const double          start = side < aMedia.size() ? aMedia[side].start : 0.0;
        std::optional<double> stored = side < aLastStored.size() ? aLastStored[side] : std::nullopt;
        shown.push_back(aShape.GetSide(j)->GetSectionAt(aSection)->medium.ShownEndTemperature(duration, stored, start));
    }
    return shown;
}
