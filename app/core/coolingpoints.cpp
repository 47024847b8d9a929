/*
 * Describes which point ticks, picture marks and depth rows belong to a shape type and variant,
 * and reads and edits a shape's chosen points through that table. The state object looks up its
 * layout once; controls and depth rows are then translated to 1-based numbers that index the flags
 * and depths of the shape's point data, so edits land in the shape itself. Showing a depth records
 * its value, and a later save compares the text with that record, so depth texts should be fetched
 * before they are saved. A shape without a layout gives empty or unchanged results.
 */
#include "app/core/coolingpoints.h"

#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "project/bodies/shape.h"
#include "thermal/cooling/pointfields.h"

#include <array>
#include <cmath>
#include <cwchar>

namespace
{
// The bar and the cylinder share their picture's mark positions, and so do their variants.
std::vector<SPointPageLayout> MakeLayouts()
{
    // The pages built here share their controls and names and differ only in class, type and the
    // seven mark positions. Variant -1 matches both variants. The empty depth list means no row is
    // ever enabled and a depth save has nothing to check.
    auto th = [](const char* aClass, int aType, std::array<std::array<int, 2>, 7> aMarks) {
        // Marks in tick order: 1231, 1232, 1233, 1236, 1240, 1238, 1242.
        return SPointPageLayout{aClass, 137, aType, -1,
                                {{1231, 1, "hlava vnější povrch", aMarks[0][0], aMarks[0][1]},
                                 {1232, 2, "hlava vnitřní povrch", aMarks[1][0], aMarks[1][1]},
                                 {1233, 3, "hlava střed", aMarks[2][0], aMarks[2][1]},
                                 {1236, 4, "patka střed", aMarks[3][0], aMarks[3][1]},
                                 {1240, 5, "stěna vnější povrch", aMarks[4][0], aMarks[4][1]},
                                 {1238, 6, "stěna vnitřní povrch", aMarks[5][0], aMarks[5][1]},
                                 {1242, 7, "stěna střed", aMarks[6][0], aMarks[6][1]}},
                                {}};
    };
    // Ticks and depths carry explicit numbers because neither control order nor row order follows
    // the storage order. On the symmetric cylinder page the first depth row belongs to control
    // 1291 and uses depth 3, while control 1293 uses depth 1. Renumbering an entry would make the
    // page read and write another point of the shape. Variant 1 is symmetric, 0 non-symmetric, -1
    // either.
    return {
        {"CCoolingCalcBarPage", 116, kShapeBar, 1,
         {{1257, 1, "ve středu", 75, 73},
          {1258, 2, "v rohu", 139, 44},
          {1259, 3, "ve středu A", 75, 44},
          {1260, 4, "ve středu B", 139, 73},
          {1261, 5, "", 64, 53, 90},
          {1262, 6, "", 78, 60, 270},
          {1263, 7, "", 115, 62, 180},
          {1264, 8, "", 123, 76, 0}},
         {{1261, 1265, 1176, 1, "mm pod stranou A"},
          {1262, 1266, 1177, 2, "mm pod stranou A"},
          {1263, 1267, 1178, 3, "mm pod stranou B"},
          {1264, 1268, 1179, 4, "mm pod stranou B"}}},
        {"CCoolingCalcNBarPage", 117, kShapeBar, 0,
         {{1269, 1, "ve středu", 75, 73},
          {1270, 2, "na horní hraně", 139, 44},
          {1271, 3, "na spodní hraně", 139, 102},
          {1272, 4, "ve středu horní strany A", 75, 44},
          {1274, 5, "ve středu strany B", 139, 73},
          {1273, 6, "ve středu spodní strany A", 75, 102},
          {1275, 7, "", 64, 53, 90},
          {1276, 8, "", 78, 60, 270},
          {1277, 9, "", 115, 62, 180},
          {1278, 10, "", 123, 76, 0},
          {1279, 11, "", 64, 89, 90},
          {1280, 12, "", 78, 82, 270}},
         {{1275, 1281, 1176, 1, "mm pod horní stranou A"},
          {1276, 1282, 1177, 2, "mm pod horní stranou A"},
          {1277, 1283, 1178, 3, "mm pod stranou B"},
          {1278, 1284, 1179, 4, "mm pod stranou B"},
          {1279, 1285, 1180, 5, "mm pod spodní stranou A"},
          {1280, 1286, 1181, 6, "mm pod spodní stranou A"}}},
        {"CCoolingCalcCylinderPage", 118, kShapeCylinder, 1,
         {{1287, 1, "ve středu", 75, 73},
          {1288, 2, "na hraně", 139, 44},
          {1289, 3, "na podstavě", 75, 44},
          {1290, 4, "na plášti", 139, 73},
          {1291, 5, "", 64, 53, 90},
          {1292, 6, "", 78, 60, 270},
          {1293, 7, "", 115, 62, 180},
          {1294, 8, "", 123, 76, 0}},
         {{1291, 1295, 1160, 3, "mm pod podstavou"},
          {1292, 1296, 1161, 4, "mm pod podstavou"},
          {1293, 1297, 1162, 1, "mm pod pláštěm"},
          {1294, 1298, 1163, 2, "mm pod pláštěm"}}},
        {"CCoolingCalcNCylinderPage", 122, kShapeCylinder, 0,
         {{1322, 1, "ve středu", 75, 73},
          {1323, 2, "ve středu horní podstavy", 75, 44},
          {1324, 3, "ve středu pláště", 139, 73},
          {1327, 4, "ve středu spodní podstavy", 75, 102},
          {1325, 5, "na horní hraně", 139, 44},
          {1326, 6, "na spodní hraně", 139, 102},
          {1328, 7, "", 64, 53, 90},
          {1329, 8, "", 78, 60, 270},
          {1336, 9, "", 115, 62, 180},
          {1337, 10, "", 123, 76, 0},
          {1330, 11, "", 64, 89, 90},
          {1331, 12, "", 78, 82, 270}},
         {{1328, 1334, 1172, 1, "mm pod horní podstavou"},
          {1329, 1335, 1173, 2, "mm pod horní podstavou"},
          {1336, 1338, 1174, 3, "mm pod pláštěm"},
          {1337, 1339, 1175, 4, "mm pod pláštěm"},
          {1330, 1332, 1182, 5, "mm pod spodní podstavou"},
          {1331, 1333, 1183, 6, "mm pod spodní podstavou"}}},
        {"CCoolingCalcRodPage", 119, kShapeRod, -1,
         {{1299, 1, "ve středu", 77, 74},
          {1300, 2, "na povrchu", 124, 74},
          {1301, 3, "", 105, 63, 180},
          {1302, 4, "", 113, 77, 0}},
         {{1301, 1303, 1164, 1, "mm pod povrchem"}, {1302, 1304, 1165, 2, "mm pod povrchem"}}},
        {"CCoolingCalcRingPage", 120, kShapeRing, 1,
         {{1312, 1, "", 106, 62, 180},
          {1313, 2, "", 123, 76, 0},
          {1308, 3, "", 107, 53, 90},
          {1309, 4, "", 121, 60, 270},
          {1305, 5, "na vnitřním plášti", 97, 73},
          {1306, 6, "na vnějším plášti", 139, 73},
          {1307, 7, "na podstavě", 118, 44}},
         {{1308, 1310, 1160, 3, "mm pod podstavou"},
          {1309, 1311, 1161, 4, "mm pod podstavou"},
          {1312, 1314, 1166, 1, "mm pod vnějším plášťem"},
          {1313, 1315, 1167, 2, "mm pod vnějším plášťem"}}},
        {"CCoolingCalcNRingPage", 123, kShapeRing, 0,
         {{1340, 1, "ve středu horní podstavy", 118, 44},
          {1341, 2, "ve středu vnitřního pláště", 97, 73},
          {1343, 3, "ve středu vnějšího pláště", 139, 73},
          {1342, 4, "ve středu spodní podstavy", 118, 102},
          {1344, 5, "", 107, 53, 90},
          {1345, 6, "", 121, 60, 270},
          {1346, 7, "", 106, 62, 180},
          {1347, 8, "", 123, 76, 0},
          {1348, 9, "", 107, 82, 90},
          {1349, 10, "", 121, 89, 270}},
         {{1344, 1350, 1172, 1, "mm pod horní podstavou"},
          {1345, 1351, 1173, 2, "mm pod horní podstavou"},
          {1346, 1352, 1174, 3, "mm pod vnějším plášťem"},
          {1347, 1353, 1175, 4, "mm pod vnějším plášťem"},
          {1348, 1354, 1182, 5, "mm pod spodní podstavou"},
          {1349, 1355, 1183, 6, "mm pod spodní podstavou"}}},
        {"CCoolingCalcTubePage", 121, kShapeTube, -1,
         {{1318, 1, "", 105, 63, 180},
          {1319, 2, "", 113, 77, 0},
          {1316, 3, "na vnitřním povrchu", 96, 74},
          {1317, 4, "na vnějším povrchu", 124, 74}},
         {{1318, 1320, 1164, 1, "mm pod vnějším povrchem"}, {1319, 1321, 1165, 2, "mm pod vnějším povrchem"}}},
        th("CCoolingCalcTH29Page", kShapeTH29,
           {{{106, 42}, {106, 60}, {106, 51}, {181, 165}, {160, 102}, {150, 106}, {155, 104}}}),
        th("CCoolingCalcTH34Page", kShapeTH34,
           {{{105, 39}, {105, 56}, {105, 48}, {188, 174}, {166, 109}, {156, 113}, {161, 111}}}),
        th("CCoolingCalcTH36Page", kShapeTH36,
           {{{105, 39}, {105, 58}, {105, 48}, {187, 175}, {164, 105}, {154, 109}, {159, 107}}}),
        th("CCoolingCalcTK24Page", kShapeTK24,
           {{{109, 53}, {109, 72}, {109, 62}, {167, 161}, {151, 111}, {142, 113}, {146, 112}}}),
        {"CCoolingCalcRail60E1Page", 323, kShapeRail60E1, -1, {}, {}},
        {"CCoolingCalcRail60E2Page", 323, kShapeRail60E2, -1, {}, {}},
        {"CCoolingCalcRail136REPage", 323, kShapeRail136RE, -1, {}, {}},
    };
}

/// The leading number of a text as the old page read it (user's separator): 0 when none.
double LeadingNumber(const CString& aText)
{
    // Works on a copy, since the separator is replaced before parsing. wcstod stops at the first
    // character that does not fit, so with a decimal comma "3,5 mm" gives 3.5 and "abc" gives 0.
    std::wstring text = aText.str();
    for (wchar_t& c : text)
        if (c == UserDecimalSeparator())
            c = L'.';
    return std::wcstod(text.c_str(), nullptr);
}

/// Tenths of a millimetre, cut toward zero; a value a hair below a whole tenth counts as it.
int Tenths(double aValue)
{
    // The nudge points away from zero so that binary rounding does not lose a tenth: 0.1 + 0.7
    // times ten is 7.999999999999999, which becomes 8 instead of 7. A real fraction is still cut,
    // 12.37 giving 123.
    return static_cast<int>(std::trunc(aValue * 10.0 + (aValue >= 0 ? 1e-9 : -1e-9)));
}
} // namespace

const std::vector<SPointPageLayout>& PointPageLayouts()
{
    // Built on the first call and never changed afterwards, so pointers into the vector stay valid
    // until the program ends. FindPointPage and the page states rely on this.
    static const std::vector<SPointPageLayout> layouts = MakeLayouts();
    return layouts;
}

const SPointPageLayout* FindPointPage(int aType, bool aNonSymmetric)
{
    // The first match wins. The table stores symmetry while the argument asks for the opposite,
    // hence the flip: a non-symmetric bar looks for 0 and finds the second bar page. A negative
    // value skips the variant test, as for the rod. The result is null for a type that has no
    // entry.
    for (const SPointPageLayout& page : PointPageLayouts())
        if (page.type == aType && (page.symmetric < 0 || page.symmetric == (aNonSymmetric ? 0 : 1)))
            return &page;
    return nullptr;
}

SPictureSize PointPictureSize(int aPictureId)
{
    // Both ranges include their end values; an id outside them, known or not, gets the smaller
    // size.
    const bool large = (aPictureId >= 206 && aPictureId <= 209) || (aPictureId >= 246 && aPictureId <= 248);
    return large ? SPictureSize{230, 200} : SPictureSize{170, 124};
}

int TickOfControl(const SPointPageLayout& aPage, int aControl)
{
    for (const SPointTick& t : aPage.ticks)
        if (t.control == aControl)
            return t.tick;
    // Tick numbers start at 1, so 0 can stand for a control that is not on the page; flag() turns
    // it into null.
    return 0;
}

double StepDepth(double aDepth, int aDelta, const SDepthLimits& aLimits)
{
    const int t = Tenths(aDepth);
    int       proposal = t;
    if (aDelta > 0 && t + 1 <= Tenths(aLimits.upper))
        proposal = t + 1;
    else if (aDelta < 0 && t - 1 > Tenths(aLimits.lower))
        proposal = t - 1;
    // The result is in whole tenths even when no step was possible: 12.37 steps up to 12.4 and
    // down to 12.2, and comes back as 12.3 when a limit blocks the step.
    return proposal / 10.0;
}

// The layout follows the type and variant the shape has at this moment and is not looked up again.
// It stays null for a type without a page, which the other methods test before using it.
CPointPageState::CPointPageState(CShape3153& aShape)
    : m_shape(aShape), m_layout(FindPointPage(aShape.type, aShape.symmetric == 0))
{
}

std::int32_t* CPointPageState::flag(int aTick) const
{
    // The returned pointer is used after this local view is gone, so the view's flags must refer
    // to the shape's own point data, not to a copy. The same holds for depth().
    const SPointFieldsView view = PointFields(m_shape.pointsData.get());
    return aTick >= 1 && aTick <= static_cast<int>(view.flags.size()) ? &view.flags[aTick - 1] : nullptr;
}

double* CPointPageState::depth(int aDepth) const
{
    const SPointFieldsView view = PointFields(m_shape.pointsData.get());
    return aDepth >= 1 && aDepth <= static_cast<int>(view.depths.size()) ? &view.depths[aDepth - 1] : nullptr;
}

SDepthLimits CPointPageState::limits(int aDepth) const
{
    const SPointFieldsView view = PointFields(m_shape.pointsData.get());
    // A depth number out of range yields default limits instead of a null, so callers check the
    // depth pointer separately.
    return aDepth >= 1 && aDepth <= static_cast<int>(view.limits.size()) ? view.limits[aDepth - 1] : SDepthLimits{};
}

bool CPointPageState::IsTicked(int aControl) const
{
    const std::int32_t* f = m_layout ? flag(TickOfControl(*m_layout, aControl)) : nullptr;
    return f && *f != 0;
}

bool CPointPageState::SetTicked(int aControl, bool aTicked)
{
    std::int32_t* f = m_layout ? flag(TickOfControl(*m_layout, aControl)) : nullptr;
    // The comparison is by truth value, so a stored nonzero flag other than 1 already counts as
    // ticked and is left as it is. False means nothing changed or the control has no flag.
    if (!f || (*f != 0) == aTicked)
        return false;
    *f = aTicked ? 1 : 0;
    return true;
}

bool CPointPageState::IsDepthEnabled(size_t aRow) const
{
    // A depth can be edited only while the tick it belongs to is set.
    return m_layout && aRow < m_layout->depths.size() && IsTicked(m_layout->depths[aRow].tickControl);
}

CString CPointPageState::GetDepthText(size_t aRow) const
{
    const double* d = m_layout && aRow < m_layout->depths.size() ? depth(m_layout->depths[aRow].depth) : nullptr;
    if (!d)
        return CString();
    // Rows may be asked for in any order; those skipped by the resize stay without a shown value.
    if (m_shownDepths.size() <= aRow)
        m_shownDepths.resize(aRow + 1);
    // Keeps the unrounded value behind the text, so that SaveDepths can tell an untouched field
    // from a typed one.
    m_shownDepths[aRow] = *d;
    return FormatNumberShort(*d);
}

// Returns the first refused row, or nothing on success or without a layout. Checking and storing
// are separate passes, so a bad second row also leaves the first depth unstored. Rows are checked
// even when their tick is off.
std::optional<size_t> CPointPageState::SaveDepths(const std::vector<CString>& aTexts, bool aShowMessages,
                                                  bool* aChanged)
{
    if (aChanged)
        *aChanged = false;
    if (!m_layout)
        return std::nullopt;
    std::vector<double> values;
    for (size_t row = 0; row < m_layout->depths.size(); ++row)
    {
        // A row without a text is treated like one that holds no number and is refused. Past this
        // loop there is therefore a text for every row, which makes indexing aTexts below valid.
        const std::optional<double> value = row < aTexts.size() ? ParseUserNumber(aTexts[row]) : std::nullopt;
        if (!value)
        {
            if (aShowMessages)
                Prompts().Prompt(38132);
            return row;
        }
        const SDepthLimits l = limits(m_layout->depths[row].depth);
        if (!CheckDoubleAboveMin(*value, l.lower, l.upper))
        {
            if (aShowMessages)
                Prompts().Prompt(3287);
            return row;
        }
        values.push_back(*value);
    }
    // Only a depth the user typed is stored: the others would come back rounded from their text.
    for (size_t row = 0; row < values.size(); ++row)
        if (double* d = depth(m_layout->depths[row].depth);
            d && IsTypedOverShown(aTexts[row], row < m_shownDepths.size() && m_shownDepths[row] ? *m_shownDepths[row] : *d))
        {
            *d = values[row];
            if (aChanged)
                *aChanged = true;
        }
    return std::nullopt;
}

// Holds back saving while a number is still being typed: on the way to "0,5" the texts "0" and
// "0," both read as zero. A single such row holds back the whole page.
bool CPointPageState::ShouldSaveOnEdit(const std::vector<CString>& aTexts)
{
    for (const CString& text : aTexts)
        if (text.IsEmpty() || LeadingNumber(text) == 0.0)
            return false;
    return true;
}

bool CPointPageState::Spin(size_t aRow, int aDelta)
{
    if (!m_layout || aRow >= m_layout->depths.size())
        return false;
    const int d = m_layout->depths[aRow].depth;
    double*   value = depth(d);
    if (!value)
        return false;
    // The exact comparison works because a depth already in whole tenths comes back as the same
    // double when blocked. A depth such as 12.37 is stored as 12.3 in that case and counts as
    // changed.
    const double stepped = StepDepth(*value, aDelta, limits(d));
    if (stepped == *value)
        return false;
    *value = stepped;
    return true;
}

std::vector<SPointTick> CPointPageState::GetMarks() const
{
    // Marks are copied in layout order. The rail pages have no ticks, so their list is empty, as
    // it is without a layout.
    std::vector<SPointTick> marks;
    if (m_layout)
        for (const SPointTick& t : m_layout->ticks)
            if (IsTicked(t.control))
                marks.push_back(t);
    return marks;
}
