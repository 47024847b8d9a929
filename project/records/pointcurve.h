// CPointCurve: a time-temperature history given by points, the common part of cooling curves
// and tempering regimes: the points, a name and a note, their oldest stored layout, the 8-bit
// text form, the time check and the drawing of the curve as graph points.
//
// Records with point flags use only their active points for the time check and the drawing;
// the others count every point as active.
#pragma once

#include "graph2d/point.h"
#include "platform/collections.h"
#include "platform/cstr.h"
#include "platform/object.h"

#include <ostream>

class CArchive;
class CTextFormReader;

class CPointCurve : public CObject
{
    KX_DECLARE_RUNTIME(CPointCurve)

public:
    /// Graph points of a drawn curve, owned by the array.
    using GraphPoints = CTypedPtrArray<C2DPoint>;

    CPointCurve() = default;
    CPointCurve(const CPointCurve&) = default;
    /// Copies the name, the note and both arrays.
    CPointCurve& operator=(const CPointCurve&) = default;

    int GetPointCount() const { return times.GetSize(); }

    /// Whether point aIndex takes part in checks and drawing (every point, unless the record
    /// keeps flags). An index outside the points raises CInvalidArgException.
    virtual bool IsPointActive(int aIndex) const;

    /// Writes the text form: "#CURVE aNumber", the name, the note (line count, then its
    /// lines), the number of points and one "time<TAB>temperature" line per point, each line
    /// ended by CR LF, texts in the code page.
    virtual void WriteText(std::ostream& aOut, int aNumber) const;

    /// Reads one curve of the text form, whole: the name, the note and the points are replaced
    /// by what was read. Raises CTextFormError, with the record unchanged, where a line is not
    /// what the form has there ("#CURVE" and a number, a count, a point of two finite numbers)
    /// or the text ends before the record does.
    virtual void ReadText(CTextFormReader& aIn);

    /// True when the times of the active points strictly increase (always for fewer than two).
    virtual bool CheckTimes() const;

    /// Appends new graph points that draw the active points with a logarithmic time axis:
    /// the first at 1e-6 s, then per segment one point per 1 °C of the way toward its end
    /// temperature (time linear in temperature) and the end point; a time of exactly 0 is drawn
    /// at 0.01 s. A segment with equal or non-finite end temperatures, or one spanning more than
    /// MaxSampledSpan, gives its end point only.
    virtual void BuildGraphPoints(GraphPoints& aPoints) const;

    /// The largest temperature of all points; the lowest double (-DBL_MAX) when there is none.
    double GetMaxTemperature() const;

    /// Widest temperature span, °C, that BuildGraphPoints walks; wider spans come only from
    /// corrupt data and would take unbounded time and memory.
    static constexpr double MaxSampledSpan = 1.0e5;

    CArray<double> times;         ///< s
    CArray<double> temperatures;  ///< °C; as many as times
    CString        name;
    CString        note;          ///< may hold several lines separated by CR LF

protected:
    /// The oldest layout: text line name, text line note, then the two arrays.
    void SerializeOldest(CArchive& ar);
    /// Writes or reads the two point arrays; loading checks that their lengths agree.
    void SerializePoints(CArchive& ar);
    /// Called by ReadText after it replaced the points (records with flags reset them here).
    virtual void OnPointsRead() {}
};

/// Number of nonzero (active) point flags.
int CountActiveFlags(const CDWordArray& aFlags);
/// Replaces aFlags by aCount active flags.
void SetActiveFlags(CDWordArray& aFlags, int aCount);
