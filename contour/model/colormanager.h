// The colour map of the viewer: values onto a five-band ramp (magenta, blue, cyan, green,
// yellow, red), and a table of named colours with an index map from material numbers.
#pragma once

#include "platform/cstr.h"
#include "platform/gditypes.h"
#include "contour/model/valuetypes.h"

class CArchive;

namespace ContourSpace
{

/// A named colour: a material or phase name, its colour and its key.
struct CColor
{
    CString  name;
    COLORREF colour = 0;
    int      id = -1;

    /// Name (string form), colour and id (int32).
    void Serialize(CArchive& ar);
};

/// An owning colour table, stored as an int32 count and the entries. Loading checks the
/// count against the bytes left before it allocates.
using CColorTable = CTypedPtrArray<CColor>;
void SerializeColorTable(CArchive& ar, CColorTable& aTable);

/// Red, green, blue in 0..1 of a COLORREF's bytes.
void ColorToGL(COLORREF aColour, double aRgb[3]);

class CColorManager
{
public:
    enum Kind { Undecided = -1, Discrete = 0, Continuous = 1 };

    CColorManager() = default;
    CColorManager(const CColorManager& aOther) { *this = aOther; }
    CColorManager& operator=(const CColorManager& aOther);

    int    GetKind() const { return m_kind; }
    void   SetKind(int k) { m_kind = k; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }
    /// No check of order or width.
    void SetRange(double aMin, double aMax)
    {
        m_min = aMin;
        m_max = aMax;
    }

    /// The ramp colour of a value; grey (0.9) outside the range, black for NaN or a range of
    /// zero width. Values within 1e-6 below 0 or above 1 snap to 0 and 1.
    void ValueToColor(double aValue, double aRgb[3]) const;

    int  GetColorCount() const { return m_colours.GetSize(); }
    void AddColor(int aId, const CString& aName, COLORREF aColour);
    /// "MP <id>" with default colour id (the list of ten repeats: id mod 10).
    void AddDefaultColor(int aId);
    COLORREF GetColor(int i) const { return m_colours.GetAt(i)->colour; }
    void     SetColor(int i, COLORREF c) { m_colours.GetAt(i)->colour = c; }
    CString  GetColorName(int i) const { return m_colours.GetAt(i)->name; }
    void     SetColorName(int i, const CString& aName) { m_colours.GetAt(i)->name = aName; }
    int      GetColorId(int i) const { return m_colours.GetAt(i)->id; }
    void     GetColorGL(int i, double aRgb[3]) const { ColorToGL(GetColor(i), aRgb); }

    void SetIndexSize(int n) { m_index.SetSize(n); }
    void SetIndex(int aMaterial, int aPosition) { m_index.SetAt(aMaterial, unsigned(aPosition)); }
    /// White for material -1, else the colour of the entry the index map names.
    COLORREF GetIndexedColor(int aMaterial) const;

    /// Table, kind, min, max, reserved. Loading takes only the stored colours of the entries
    /// that exist already; the index map is not stored.
    void Serialize(CArchive& ar);

private:
    int         m_kind = Undecided;
    double      m_min = 0.0;
    double      m_max = 1.0;
    CColorTable m_colours;
    CUIntArray  m_index;  ///< material number -> table position
    int         m_reserved = 0;
};

/// The range block of a coloured body and its colour scale (56 bytes stored).
struct CColorRange
{
    std::int32_t automaticMin = 1;
    std::int32_t automaticMax = 1;
    double       dataLower = 0.0;
    double       dataUpper = 1.0;
    double       shownLower = 0.0;
    double       shownUpper = 1.0;
    double       upperLimit = kHugeValue;
    double       lowerLimit = -kHugeValue;

    /// The block of a scalar body that normalises its values over [lower, upper].
    static CColorRange ForData(double aLower, double aUpper);
    void Serialize(CArchive& ar);
};

} // namespace ContourSpace
