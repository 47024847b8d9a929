// CLineStyle: a named dash pattern for the lines of curves. A curve draws every segment of its
// polyline through its style; the style remembers where in the pattern the last segment ended,
// so the pattern runs on along the whole polyline. ResetPattern starts it anew.
//
// Text form (catalogue entries 40306 to 40308, SetFromString): name|length|on|length|on…,
// lengths in hundredths of a millimetre. Stored object of schema 1: version byte 1, name,
// int32 solid, int32 number of parts, per part int32 length and int32 on.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "platform/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDC;

/// One piece of a dash pattern.
struct LINE_STYLE_PART
{
    int length = 0;  ///< hundredths of a millimetre
    int on = 0;      ///< 1: drawn, 0: gap

    bool operator==(const LINE_STYLE_PART&) const = default;
};

/// Styles of a graph set are owned by the set (or shared by the whole program); a style that a
/// curve brought along with it is shared by the curve and its copies (see C2DGraph).
class CLineStyle : public CObject, public std::enable_shared_from_this<CLineStyle>
{
    KX_DECLARE_RUNTIME(CLineStyle)

public:
    /// Segments that would take more pieces than this are drawn whole.
    static constexpr int MaxPiecesPerSegment = 20000;
    /// Catalogue entries of the dotted, dashed and dash-dotted styles.
    static constexpr std::uint32_t DottedTextId = 40306;
    static constexpr std::uint32_t DashedTextId = 40307;
    static constexpr std::uint32_t DashDotTextId = 40308;

    /// Solid, no name, no parts.
    CLineStyle() = default;
    /// Name, solid flag and parts; the pattern position starts at the beginning.
    CLineStyle(const CLineStyle& aOther);
    CLineStyle& operator=(const CLineStyle&) = delete;

    /// Removes every part and sets solid; with a '|' in the text, the name is the text before
    /// it and parts are read from the rest while they parse. True when a part was read
    /// (the style is then not solid).
    bool SetFromString(const CString& aText);
    /// SetFromString of a catalogue text; false (no parts) when there is no such text.
    bool LoadFromResource(std::uint32_t aId);
    /// 0 solid (name kept), 1 dotted, 2 dashed, 3 dash-dotted; false for another index.
    bool SetPredefined(int aIndex);
    void RemoveAllParts();
    void AddPart(int aLength, bool aOn) { m_parts.push_back({aLength, aOn ? 1 : 0}); }
    /// The next segment starts at the beginning of the pattern.
    void ResetPattern()
    {
        m_currentPart = 0;
        m_offset = 0.0;
    }
    /// Both solid, or the same parts in the same order (names are not compared).
    bool IsEqual(const CLineStyle& aOther) const;

    const CString& GetName() const { return m_name; }
    void           SetName(const CString& aName) { m_name = aName; }
    bool           IsSolid() const { return m_solid; }
    void           SetSolid(bool aSolid) { m_solid = aSolid; }
    int            GetPartCount() const { return static_cast<int>(m_parts.size()); }
    const LINE_STYLE_PART& GetPart(int aIndex) const;
    int            GetCurrentPart() const { return m_currentPart; }
    double         GetOffset() const { return m_offset; }

    /// One segment in logical coordinates with the DC's current pen, continuing the pattern.
    void DrawLine(CDC* aDC, int x1, int y1, int x2, int y2);

    /// The pattern walk of DrawLine with the device taken out: aLength gives the HIMETRIC
    /// length of a logical vector, aDraw draws one line. A solid style, a pattern with a part
    /// that is not longer than 0, or a segment of more than MaxPiecesPerSegment pieces is
    /// drawn whole.
    void WalkSegment(CPoint P, CPoint Q, const std::function<double(int dx, int dy)>& aLength,
                     const std::function<void(CPoint from, CPoint to)>& aDraw);

    void Serialize(CArchive& ar) override;

private:
    bool drawsSolid() const;

    CString                      m_name;
    bool                         m_solid = true;
    std::vector<LINE_STYLE_PART> m_parts;
    int                          m_currentPart = 0;  ///< part the next segment starts in
    double                       m_offset = 0.0;     ///< HIMETRIC already used of that part
};
