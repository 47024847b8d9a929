#include "contour/plot/plotmenurules.h"

#include "contour/modelgl/baseobject.h"
#include "contour/modelgl/body.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "platform/stringtable.h"

namespace ContourSpace
{

namespace
{
using Item = CPlotMenuItem;

Item command(int aId, const char* aText, bool aEnabled = true)
{
    return Item{Item::Command, aId, CString::FromUtf8(aText), aEnabled, {}};
}

Item command(int aId, const CString& aText, bool aEnabled)
{
    return Item{Item::Command, aId, aText, aEnabled, {}};
}

Item separator()
{
    return Item{Item::Separator, 0, CString(), true, {}};
}

Item subMenu(const char* aText, std::vector<Item> aItems, bool aEnabled = true)
{
    return Item{Item::SubMenu, 0, CString::FromUtf8(aText), aEnabled, std::move(aItems)};
}

Item pictured(unsigned aPicture, Item aItem)
{
    aItem.picture = aPicture;
    return aItem;
}

/// Show/hide text pairs: the first number is the text for "shown", the second for "hidden".
CString shownOrHidden(bool aShown, std::uint32_t aShownText, std::uint32_t aHiddenText)
{
    return LoadCatalogueText(aShown ? aShownText : aHiddenText);
}
} // namespace

CPlotMenuState PlotMenuStateOf(const CContourManager& aPlot, bool aViewHost)
{
    CPlotMenuState s;
    for (int i = 0; i < aPlot.GetObjectCount(); ++i)
    {
        const CBaseObject* o = aPlot.GetObjectAt(i);
        if (!o)
            continue;
        s.bodies = s.bodies || o->IsType(kKindAnyBody);
        if (o->IsType(kKindTextWindow))
        {
            s.textWindow = true;
            s.textWindowVisible = s.textWindowVisible || o->IsVisible();
        }
        if (o->IsType(kKindLabel))
        {
            s.valueLabel = true;
            s.valueLabelVisible = s.valueLabelVisible || o->IsVisible();
        }
        if (o->IsType(kKindProfile))
        {
            s.profile = true;
            s.profileVisible = s.profileVisible || o->IsVisible();
        }
    }
    const CBody* first = aPlot.GetFirstBody();
    s.firstBodyMeshBased = first && first->IsType(kKindMesh);
    s.viewHost = aViewHost;
    const CTitle* title = aPlot.GetTitle();
    s.titleVisible = title && title->IsVisible();
    const CScale* scale = aPlot.GetScale();
    s.scale = scale != nullptr;
    s.scaleVisible = scale && scale->IsVisible();
    s.commonBodyType = aPlot.GetCommonBodyType();
    s.flat = !aPlot.Is3D();
    s.historyCount = aPlot.GetHistoryCount();
    s.elementsShown = aPlot.AnyBodyShowsElements();
    s.elementProbe = aPlot.GetElementProbe();
    return s;
}

CPlotMenu PlotContextMenu(const CPlotMenuState& s)
{
    const bool bodies = s.bodies, flat = s.flat;
    const bool moves = bodies && flat;
    const bool valueItems = s.scale && bodies && flat;
    const bool valueKinds = flat && s.commonBodyType != kKindSpline && s.commonBodyType != kKindMaterial;

    CPlotMenu menu;
    menu.items = {
        pictured(10206, command(39007, "Detail pomocí výřezu", bodies)),
        pictured(10204, command(39008, "Detail zpět", s.historyCount > 1)),
        pictured(10205, command(39016, "Přiblížit pohled", bodies)),
        pictured(10207, command(39015, "Oddálit pohled", bodies)),
        pictured(10208, command(39009, "Zobrazit vše", bodies)),
        pictured(10209, command(39017, "Nový střed okna", bodies)),
        pictured(10237, command(39041, "HV rozsah", bodies)),
        pictured(10225, separator()),
        pictured(10224,
                 subMenu("Poloha obrázku",
                         {pictured(10216, subMenu("Posunout", {pictured(10220, command(39034, "volně", moves)),
                                                               pictured(10219, command(39035, "vodorovně", moves)),
                                                               pictured(10218, command(39036, "svisle", moves))})),
                          pictured(10217, subMenu("Otočit", {pictured(10223, command(39037, "volně", moves)),
                                                             pictured(10222, command(39038, "doleva", moves)),
                                                             pictured(10221, command(39039, "doprava", moves))})),
                          pictured(10236, command(39040, "Původní poloha"))},
                         flat)),
        pictured(10212, command(39019, "Styl obrázku", bodies)),
        separator(),
        pictured(10213, subMenu("Záhlaví", {command(39013, shownOrHidden(s.titleVisible, 10327, 10326), true),
                                            command(39014, "Styl")})),
        pictured(10210, subMenu("Škála",
                                {command(39011, shownOrHidden(s.scaleVisible, 10329, 10328), s.scale && bodies),
                                 command(39012, "Styl", s.scale && bodies)},
                                s.scale)),
        pictured(10214,
                 subMenu("Textové okno",
                         {command(39024, "Nové", bodies),
                          command(39027, shownOrHidden(s.textWindowVisible, 10330, 10331), bodies && s.textWindow),
                          command(39026, "Styl", bodies && s.textWindow)})),
        pictured(10226,
                 subMenu("Popisky",
                         {pictured(10211, subMenu("Hodnota",
                                                  {command(39020, "Nová", valueItems),
                                                   command(39028, shownOrHidden(s.valueLabelVisible, 10333, 10332),
                                                           valueItems && s.valueLabel),
                                                   command(39025, "Styl", valueItems && s.valueLabel)},
                                                  valueKinds)),
                          pictured(10215, subMenu("Rozměr", {command(39029, "Nový", moves),
                                                             command(39030, shownOrHidden(s.profileVisible, 10335, 10334),
                                                                     moves && s.profile),
                                                             command(39031, "Styl", moves && s.profile)}))},
                         flat && s.firstBodyMeshBased)),
        separator(),
        pictured(10241, command(39032, "Kopírovat do schránky")),
        pictured(10239, command(39022, "Uložit do souboru")),
        pictured(10240, subMenu("Tisk", {command(39033, "Vytisknout", s.viewHost), command(39042, "Náhled", s.viewHost)})),
    };
    menu.elementsChecked = s.elementsShown;
    menu.elementProbeChecked = bodies && s.elementProbe;
    return menu;
}

const unsigned kPlotMenuPictures[28] = {10204, 10205, 10206, 10207, 10208, 10209, 10210, 10211, 10212, 10213,
                                        10214, 10215, 10216, 10217, 10218, 10219, 10220, 10221, 10222, 10223,
                                        10224, 10225, 10226, 10236, 10237, 10239, 10240, 10241};

const CPlotMenuItem* FindPlotMenuItem(const std::vector<CPlotMenuItem>& aItems, int aId)
{
    for (const CPlotMenuItem& item : aItems)
    {
        if (item.kind == CPlotMenuItem::Command && item.id == aId)
            return &item;
        if (const CPlotMenuItem* inner = FindPlotMenuItem(item.items, aId))
            return inner;
    }
    return nullptr;
}

} // namespace ContourSpace
