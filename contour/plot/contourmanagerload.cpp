// The plot controller's model loading: bodies from the model's records, the coordinator of
// their preparation, mirroring, extents, the material colour map, legend and origin symbol.
#include "contour/plot/contourmanager.h"

#include "contour/model/colormanager.h"
#include "contour/model/marks.h"
#include "contour/modelgl/bodygeometry.h"
#include "contour/modelgl/bodymacro.h"
#include "contour/modelgl/bodymacrovalue.h"
#include "contour/modelgl/bodymaterial.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/bodypreparation.h"
#include "contour/modelgl/bodyscalar.h"
#include "contour/modelgl/bodyspline.h"
#include "contour/modelgl/bodyvector.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

namespace ContourSpace
{

namespace
{
/// Record types whose bodies report when their preparation ends.
bool TakesEvent(int aType)
{
    // Two closed ranges of record codes, so the test depends on the order of the enumerators. A
    // Geometry record falls outside both: it gets no event slot and nobody waits for it.
    return (aType >= CFEMBody::Mesh && aType <= CFEMBody::Material) ||
           (aType >= CFEMBody::Macro && aType <= CFEMBody::MacroMaterial);
}

/// Whether a record's body prepares in a thread of its own: an empty macro has nothing to do.
bool IsThreaded(const CFEMBody& aRecord)
{
    // An empty macro still gets an event slot in SetModel, because TakesEvent accepts it; it just
    // gives no reason to start the coordinator. Nodes and sub-elements are both required.
    if (aRecord.type == CFEMBody::Macro)
        return aRecord.nodes && aRecord.nodes->GetCount() > 0 && aRecord.macroElements &&
               aRecord.macroElements->GetSubElementCount() > 0;
    return TakesEvent(aRecord.type);
}
} // namespace

// --- bodies by kind --------------------------------------------------------------------------

std::unique_ptr<CBody> CContourManager::CreateBodyOfKind(int aKind)
{
    // An unknown kind yields null instead of an exception, and SetModel passes over a record for
    // which no body comes back.
    switch (aKind)
    {
    case kKindMesh: return std::make_unique<CBodyMesh>();
    case kKindScalar: return std::make_unique<CBodyScalar>();
    case kKindVector: return std::make_unique<CBodyVector>();
    case kKindSpline: return std::make_unique<CBodySpline>();
    case kKindMaterial: return std::make_unique<CBodyMaterial>();
    case kKindGeometry: return std::make_unique<CBodyGeometry>();
    case kKindMacro: return std::make_unique<CBodyMacro>();
    case kKindMacroScalar: return std::make_unique<CBodyMacroScalar>();
    case kKindMacroMaterial: return std::make_unique<CBodyMacroMaterial>();
    default: return nullptr;
    }
}

std::unique_ptr<CBody> CContourManager::CreateBodyForRecord(int aTypeCode)
{
    // The position in this table is the record's type code, so the order must follow the codes of
    // CFEMBody: code 0 gives kKindMesh, code 5 kKindGeometry. A new record type needs its entry at
    // the matching place.
    static constexpr int kKinds[] = {kKindMesh, kKindScalar, kKindVector, kKindSpline, kKindMaterial,
                                     kKindGeometry, kKindMacro, kKindMacroScalar, kKindMacroMaterial};
    // The bound 8 is the last index of kKinds and has to grow with the table. Codes outside it
    // give null.
    return aTypeCode >= 0 && aTypeCode <= 8 ? CreateBodyOfKind(kKinds[aTypeCode]) : nullptr;
}

int CContourManager::ScaleKindOf(const CFEMModel& aModel)
{
    // The last record that asks for a legend decides: Scalar followed by Material gives the
    // discrete scale, while Scalar followed by Mesh keeps the colour scale. Zero means that no
    // record wants one.
    int kind = 0;
    for (int i = 0; i < aModel.GetBodyCount(); ++i)
        switch (aModel.GetBody(i)->type)
        {
        case CFEMBody::Scalar:
        case CFEMBody::Vector:
        case CFEMBody::MacroScalar: kind = kKindColourScale; break;
        case CFEMBody::Material:
        case CFEMBody::MacroMaterial: kind = kKindDiscreteScale; break;
        default: break;
        }
    return kind;
}

// --- model helpers -------------------------------------------------------------------------

std::unique_ptr<CColorManager> CContourManager::BuildMaterialColorManager(const CFEMModel& aModel)
{
    // Null means that the model is not purely made of material records, or that a number is out of
    // range; SetModel then loads the bodies without a colour map. A model without bodies gives an
    // empty map, not null.
    static constexpr unsigned kLargestMaterial = 65535;
    std::vector<unsigned> numbers;
    for (int i = 0; i < aModel.GetBodyCount(); ++i)
    {
        const CFEMBody& record = *aModel.GetBody(i);
        if (record.type != CFEMBody::Material && record.type != CFEMBody::MacroMaterial)
            return nullptr;
        for (int m : record.materials)
        {
            // -1 is let through although it gets no colour: the two loops below leave it out.
            // Anything lower or above the limit abandons the whole map, not just this body.
            if (m > static_cast<int>(kLargestMaterial) || m < -1)
            {
                CBodyPreparation::ReportFailure("invalid data: body " + std::to_string(i) + " names material " +
                                                std::to_string(m) + ", above " + std::to_string(kLargestMaterial) +
                                                "; the material colours are not built");
                return nullptr;
            }
            // Each number is kept once, whatever the count of bodies and elements that name it, so
            // that the indices given out below have no gaps.
            if (std::find(numbers.begin(), numbers.end(), unsigned(m)) == numbers.end())
                numbers.push_back(unsigned(m));
        }
    }
    std::sort(numbers.begin(), numbers.end());  // as unsigned: -1 goes last
    auto colours = std::make_unique<CColorManager>();
    int largest = -1;
    // Materials 7, 3, -1, 3 are sorted to 3, 7 and the unsigned form of -1. Colours are added for
    // 3 and 7, and largest becomes 7.
    for (unsigned n : numbers)
        if (n != unsigned(-1))
        {
            colours->AddDefaultColor(int(n));
            largest = std::max(largest, int(n));
        }
    // The index is addressed by material number, so it needs largest + 1 places: 8 for materials 3
    // and 7. With no real material, largest is still -1 and the size is 0.
    colours->SetIndexSize(largest + 1);
    int k = 0;
    // Ascending numbers get consecutive colour positions, in the order in which the colours were
    // added: 3 maps to 0 and 7 to 1.
    for (unsigned n : numbers)
        if (n != unsigned(-1))
            colours->SetIndex(int(n), k++);
    return colours;
}

namespace
{
void GrowByNodes(CBodySize& aBox, const CFEMBody& aRecord)
{
    if (aRecord.nodes)
        for (const auto& node : *aRecord.nodes)
            aBox.Grow(node->GetPoint());
}

void GrowByGeometry(CBodySize& aBox, const CFEMBody& aRecord)
{
    // A record without geometry leaves the box as it was. Otherwise two opposite corners are
    // enough, since the box is aligned to the axes.
    if (!aRecord.geometry)
        return;
    const CGeometry& g = *aRecord.geometry;
    aBox.Grow({g.GetMaxX(true, true, true), g.GetMaxY(true, true, true)});
    aBox.Grow({g.GetMinX(true, true, true), g.GetMinY(true, true, true)});
}

/// Value range of the node values, over the nodes of unflagged elements when elements are
/// given; false when no value counts.
bool NodeValueRange(const CFEMBody& aRecord, const CMeshElements* aElements, double* aMin, double* aMax)
{
    *aMin = kHugeValue;
    *aMax = -kHugeValue;
    // There may be fewer values than nodes: with 10 values, node 10 is passed over by take. A NaN
    // changes neither bound, because the comparisons in min and max fail for it.
    const int n = static_cast<int>(aRecord.values.size());
    auto take = [&](unsigned node) {
        if (int(node) < n)
        {
            *aMin = std::min(*aMin, aRecord.values[node]);
            *aMax = std::max(*aMax, aRecord.values[node]);
        }
    };
    // Going through the elements leaves out values of nodes that belong only to excluded elements.
    // A node shared by several elements is taken repeatedly, which does not alter a minimum or
    // maximum.
    if (aElements)
    {
        for (const auto& element : *aElements)
            if (!element->IsExcluded())
                for (int k = 0; k < element->GetNodeCount(); ++k)
                    take(element->GetNode(k));
    }
    else
        for (int i = 0; i < n; ++i)
            take(unsigned(i));
    // The bounds start inverted, so they are still in the wrong order when nothing was taken. A
    // single value gives equal bounds and counts as a range.
    return *aMin <= *aMax;
}
} // namespace

void CContourManager::ComputeModelExtents(const CFEMModel& aModel, CPlacementBlock& aBlock)
{
    CBodySize box;
    box.StartGrowing();
    // Each record sets the value range of its own; the last record that counts decides.
    double valueMax = -kHugeValue, valueMin = kHugeValue;
    // Note the order of the arguments, maximum first; the calls below pass hi before lo.
    auto setRange = [&](double aMax, double aMin) {
        valueMax = aMax;
        valueMin = aMin;
    };
    for (int i = 0; i < aModel.GetBodyCount(); ++i)
    {
        const CFEMBody& r = *aModel.GetBody(i);
        // A hidden record of these types adds neither to the box nor to the value range. Mesh lies
        // before the range, so a mesh counts even when it is hidden.
        if (r.type >= CFEMBody::Scalar && r.type <= CFEMBody::MacroMaterial && !r.visible)
            continue;
        // A damaged record is read no further: its body stays empty.
        if (!CheckFEMBody(r).empty())
            continue;
        double lo = 0.0, hi = 0.0;
        switch (r.type)
        {
        case CFEMBody::Mesh:
        case CFEMBody::Spline:
        case CFEMBody::Material:
            setRange(1.0, 0.0);
            GrowByNodes(box, r);
            break;
        case CFEMBody::Scalar:
            // Without elements the range is taken over all values. If no value counts, the range
            // falls back to 0..1.
            if (NodeValueRange(r, r.elements && r.elements->GetCount() > 0 ? r.elements.get() : nullptr, &lo, &hi))
                setRange(hi, lo);
            else
                setRange(1.0, 0.0);
            GrowByNodes(box, r);
            break;
        case CFEMBody::Vector:
        {
            // The range of a vector record is that of the arrow lengths, so (3, 4) counts as 5. A
            // record without vectors leaves the range set by an earlier record in place, yet its
            // nodes still widen the box.
            const size_t n = std::min(r.vectorX.size(), r.vectorY.size());
            if (n > 0)
            {
                lo = kHugeValue, hi = -kHugeValue;
                for (size_t k = 0; k < n; ++k)
                {
                    const double length = std::hypot(r.vectorX[k], r.vectorY[k]);
                    lo = std::min(lo, length);
                    hi = std::max(hi, length);
                }
                setRange(hi, lo);
            }
            GrowByNodes(box, r);
            break;
        }
        case CFEMBody::Geometry:
        case CFEMBody::Macro:
            setRange(1.0, 0.0);
            GrowByGeometry(box, r);
            break;
        case CFEMBody::MacroScalar:
        {
            // The sub-meshes of the macros index the value array of the record, so the ranges
            // found per macro can be merged. Macros without a counting value are left out of the
            // merge.
            double macroLo = kHugeValue, macroHi = -kHugeValue;
            if (r.macroElements)
                for (const auto& macro : *r.macroElements)
                    if (NodeValueRange(r, macro->subMesh.get(), &lo, &hi))
                    {
                        macroLo = std::min(macroLo, lo);
                        macroHi = std::max(macroHi, hi);
                    }
            // Bounds still inverted mean that no macro had a value. A constant field is widened
            // upwards to avoid a zero span: 5 everywhere becomes 5..6.
            if (macroLo > macroHi)
                setRange(1.0, 0.0);
            else
                setRange(macroLo == macroHi ? macroLo + 1.0 : macroHi, macroLo);
            GrowByGeometry(box, r);
            break;
        }
        // Only the box grows here; the value range of an earlier record stays in force.
        case CFEMBody::MacroMaterial: GrowByGeometry(box, r); break;
        default: break;
        }
    }
    box.v[CBodySize::MaxValue] = valueMax;
    box.v[CBodySize::MinValue] = valueMin;
    // The block has ten entries. The pairs at 0 and 4 are repeated at 2 and 6, so both copies
    // start out equal, while 8 and 9 keep the value maximum and minimum, the two entries that
    // SetModel overwrites when a range is given.
    std::copy(box.v, box.v + 10, aBlock);
    aBlock[2] = aBlock[0];
    aBlock[3] = aBlock[1];
    aBlock[6] = aBlock[4];
    aBlock[7] = aBlock[5];
}

// --- mirroring -----------------------------------------------------------------------------

namespace
{
/// A mirror line through a point with its direction angle.
struct MirrorLine
{
    // The two points must differ, because Reflect divides by their squared distance; LineOf
    // refuses coincident ones.
    CDblPoint a, b;
    // Needed for turning vectors only; points are reflected through a and b. It has to describe
    // the same line as the two points.
    double    angle = 0.0;  ///< radians
};

CDblPoint Reflect(const MirrorLine& aLine, CDblPoint p)
{
    // Drops a perpendicular from p onto the line and goes the same distance beyond its foot. For
    // the line (0,0)-(1,0) and p = (3,2), t is 3, the foot is (3,0) and the result (3,-2).
    const double dx = aLine.b.x - aLine.a.x, dy = aLine.b.y - aLine.a.y;
    const double t = ((p.x - aLine.a.x) * dx + (p.y - aLine.a.y) * dy) / (dx * dx + dy * dy);
    const CDblPoint foot{aLine.a.x + t * dx, aLine.a.y + t * dy};
    return {2.0 * foot.x - p.x, 2.0 * foot.y - p.y};
}

/// The line of a step; false for a step that gives none (coincident points, no axis).
bool LineOf(const CSymetryStepBase& aStep, MirrorLine* aLine)
{
    // The class test has to come before the static_cast, which checks nothing itself. A step of
    // neither class ends in the final return and gives no line.
    if (aStep.IsKindOf(CSymetryStepContinous::GetThisClass()))
    {
        const auto& s = static_cast<const CSymetryStepContinous&>(aStep);
        aLine->a = {s.GetStartX(), s.GetStartY()};
        aLine->b = {s.GetEndX(), s.GetEndY()};
        if (aLine->a.x == aLine->b.x && aLine->a.y == aLine->b.y)
            return false;
        aLine->angle = std::atan2(aLine->b.y - aLine->a.y, aLine->b.x - aLine->a.x);
        return true;
    }
    if (aStep.IsKindOf(CSymetryStepDiscrete::GetThisClass()))
    {
        const auto& s = static_cast<const CSymetryStepDiscrete&>(aStep);
        // The axes pass through the model origin. Should a step name both, the x axis wins.
        if (s.IsXAxis())
            *aLine = {{0.0, 0.0}, {1.0, 0.0}, 0.0};
        else if (s.IsYAxis())
            *aLine = {{0.0, 0.0}, {0.0, 1.0}, std::numbers::pi / 2.0};
        else
            return false;
        return true;
    }
    return false;
}

template <class T> void DuplicateValues(std::vector<T>& aValues)
{
    // The count is taken before anything is appended, so the loop covers the originals only. The
    // copy of entry i lands at i + n, which keeps values in step with nodes that MirrorRecord
    // renumbers in the same way.
    const size_t n = aValues.size();
    aValues.reserve(2 * n);
    for (size_t i = 0; i < n; ++i)
        aValues.push_back(aValues[i]);
}

void MirrorRecord(CFEMBody& r, const MirrorLine& aLine)
{
    // Appends a mirrored copy of everything behind the originals, whose numbers stay valid. The
    // copy of node i is node i + n, and the copies of elements, edges and laps are shifted to
    // match, so n and elementCount must be read before their lists grow.
    const int n = r.nodes ? r.nodes->GetCount() : 0;
    if (r.nodes)
        for (int i = 0; i < n; ++i)
        {
            const CMeshNode& node = *r.nodes->GetAt(i);
            // Only x and y are reflected; the copy keeps the z of its source.
            const CDblPoint q = Reflect(aLine, node.GetPoint());
            auto copy = std::make_unique<CMeshNode>(node);
            copy->SetXYZ(q.x, q.y, node.GetZ());
            copy->SetIndex(i + n);
            r.nodes->Add(std::move(copy));
        }
    const int elementCount = r.elements ? r.elements->GetCount() : 0;
    if (r.elements)
        for (int i = 0; i < elementCount; ++i)
        {
            auto copy = std::make_unique<CMeshElement>(*r.elements->GetAt(i));
            // The edges carry node numbers, so each is moved on to the copied nodes: with 100
            // nodes, 7 becomes 107. The node order is unchanged, so the copied element runs round
            // in the opposite sense.
            for (int e = 0; e < copy->GetEdgeCount(); ++e)
            {
                CMeshElementEdge& edge = *copy->GetEdge(e);
                for (int k = 0; k < edge.GetNodeCount(); ++k)
                    edge.SetNode(k, edge.GetNode(k) + unsigned(n));
            }
            r.elements->Add(std::move(copy));
        }
    // The count is fixed when the loop starts; reading it again each time would make the loop
    // chase the copies it adds.
    if (r.edges)
        for (int i = 0, count = r.edges->GetCount(); i < count; ++i)
        {
            auto copy = std::make_unique<CEdge>(*r.edges->GetAt(i));
            for (int k = 0; k < copy->GetCount(); ++k)
            {
                copy->GetAt(k)->firstNode += n;
                copy->GetAt(k)->secondNode += n;
            }
            r.edges->Add(std::move(copy));
        }
    if (r.laps)
        for (int i = 0, count = r.laps->GetCount(); i < count; ++i)
        {
            auto copy = std::make_unique<CLap>(*r.laps->GetAt(i));
            // The key is shifted like a node number, by n, while the entries below refer to
            // elements and move by elementCount. A negative element refers to none and must stay
            // negative.
            copy->SetKey(copy->GetKey() + n);
            for (int k = 0; k < copy->GetCount(); ++k)
                if (copy->GetAt(k)->element >= 0)
                    copy->GetAt(k)->element += elementCount;
            r.laps->Add(std::move(copy));
        }
    DuplicateValues(r.values);
    DuplicateValues(r.materials);
    const size_t vectors = std::min(r.vectorX.size(), r.vectorY.size());
    for (size_t i = 0; i < vectors; ++i)
    {
        const double length = std::hypot(r.vectorX[i], r.vectorY[i]);
        // Reflection takes direction phi to 2 * angle - phi and keeps the length. On the x axis
        // (angle 0), (1,1) at 45 degrees goes to -45, giving (1,-1); on the y axis, (1,0) goes to
        // 180 degrees, giving (-1,0).
        const double angle = 2.0 * aLine.angle - std::atan2(r.vectorY[i], r.vectorX[i]);
        r.vectorX.push_back(length * std::cos(angle));
        r.vectorY.push_back(length * std::sin(angle));
    }
    if (r.splines)
        for (int i = 0, count = r.splines->GetCount(); i < count; ++i)
        {
            // The copied spline is built anew from the reflected points, in the same order;
            // nothing else is taken over from the source.
            auto copy = std::make_unique<CSpline>();
            const CSpline& source = *r.splines->GetAt(i);
            for (int k = 0; k < source.GetCount(); ++k)
                copy->AddPoint(Reflect(aLine, source.GetPoint(k)));
            r.splines->Add(std::move(copy));
        }
}
} // namespace

void CContourManager::MirrorModel(CFEMModel& aModel, const CSymetryManager& aSymmetry)
{
    for (int i = 0; i < aModel.GetBodyCount(); ++i)
    {
        CFEMBody& record = *aModel.GetBody(i);
        // Mesh, Geometry and the macro records lie outside this range and are not mirrored.
        if (record.type < CFEMBody::Scalar || record.type > CFEMBody::Material)
            continue;
        // A damaged record is left for the body to refuse.
        if (!CheckFEMBody(record).empty())
            continue;
        // The steps build on one another, as each mirrors what the earlier ones produced. An x
        // axis step followed by a y axis step turns 100 nodes into 200 and then 400. A step
        // without a line is skipped.
        for (int s = 0; s < aSymmetry.GetCount(); ++s)
        {
            MirrorLine line;
            if (LineOf(*aSymmetry.GetStep(s), &line))
                MirrorRecord(record, line);
        }
    }
}

// --- preparation ---------------------------------------------------------------------------

void CContourManager::WaitForPreparation()
{
    // Waits by taking the lock that the coordinator holds until the last event has fired, then
    // lets go at once. Without a running coordinator it returns immediately. It must not be called
    // with m_eventLock held, which the bodies need in order to report.
    std::lock_guard lock(m_preparationLock);
}

void CContourManager::PreparationThread(CContourManager* aPlot)
{
    // Held for the whole life of the thread, since this is what WaitForPreparation blocks on. It
    // is taken before started is set, so whoever sees started knows that the lock is held.
    std::lock_guard preparation(aPlot->m_preparationLock);
    std::unique_lock events(aPlot->m_eventLock);
    aPlot->m_events.started = true;
    aPlot->m_eventsDone.notify_all();
    // The wait gives up m_eventLock while it sleeps, which lets bodyReady get in. The predicate
    // also covers the case that the last body reported before the wait began.
    aPlot->m_eventsDone.wait(events, [aPlot] { return aPlot->m_events.pending == 0; });
    events.unlock();
    // The repaint runs later on the GUI thread, when the plot may be gone. The weak pointer then
    // fails to lock and nothing happens.
    if (aPlot->m_window)
        aPlot->m_window->PostToGuiThread([self = std::weak_ptr<CContourManager*>(aPlot->m_self)] {
            if (auto plot = self.lock())
                (*plot)->Invalidate(true);
        });
}

void CContourManager::SignalBodyEvent(int aIndex)
{
    {
        // The index is checked under the lock, but the block ends before bodyReady is called,
        // because that takes the same lock itself.
        std::lock_guard lock(m_eventLock);
        if (aIndex < 0 || aIndex >= static_cast<int>(m_events.fired.size()))
            throw CInvalidArgException("body event " + std::to_string(aIndex) + " of " +
                                       std::to_string(m_events.fired.size()));
    }
    bodyReady(m_events.generation, aIndex);
}

void CContourManager::bodyReady(int aGeneration, int aIndex)
{
    std::lock_guard lock(m_eventLock);
    // A notifier left from an earlier model carries an old generation and is ignored. So is a
    // second report for the same slot; otherwise pending would be counted down twice and the wait
    // would end early.
    if (aGeneration != m_events.generation || aIndex < 0 || aIndex >= static_cast<int>(m_events.fired.size()) ||
        m_events.fired[size_t(aIndex)])
        return;
    m_events.fired[size_t(aIndex)] = true;
    if (--m_events.pending == 0)
        m_eventsDone.notify_all();
}

bool CContourManager::isBodyReady(const CBody* aBody)
{
    // A body without a slot, such as a geometry body, is reported as ready. The pointer is only
    // compared, not followed.
    std::lock_guard lock(m_eventLock);
    for (size_t i = 0; i < m_events.bodies.size(); ++i)
        if (m_events.bodies[i] == aBody)
            return m_events.fired[i];
    return true;
}

int CContourManager::GetBodyEventCount() const
{
    std::lock_guard lock(m_eventLock);
    return static_cast<int>(m_events.fired.size());
}

void CContourManager::closeBodyEvents()
{
    // The join must come before the lock: the coordinator needs m_eventLock to wake and finish, so
    // joining while holding it would deadlock. It also means that this call lasts until pending
    // has reached zero.
    if (m_coordinator.joinable())
        m_coordinator.join();
    std::lock_guard lock(m_eventLock);
    m_events.fired.clear();
    m_events.bodies.clear();
    m_events.pending = 0;
    m_events.started = false;
    // Makes notifiers handed out for the old slots stale, so they cannot mark a slot of the next
    // model.
    ++m_events.generation;
}

// --- loading -------------------------------------------------------------------------------

CColorRange CContourManager::FollowDataRange(const CColorRange& aData, CColorRange aKept)
{
    // The data bounds come from aData. A shown end follows it only when that end is automatic; one
    // set by hand is kept.
    aKept.dataLower = aData.dataLower;
    aKept.dataUpper = aData.dataUpper;
    if (aKept.automaticMin)
        aKept.shownLower = aData.shownLower;
    if (aKept.automaticMax)
        aKept.shownUpper = aData.shownUpper;
    // A fixed end can cross one that follows the data. With the lower end fixed at 10 and an
    // automatic upper end of 4, the lower end becomes 3.
    if (aKept.shownLower > aKept.shownUpper)
        aKept.shownLower = aKept.shownUpper - 1.0;
    return aKept;
}

void CContourManager::SetModelData(const CFEMModel* aModel, const CSymetryManager* aSymmetry,
                                   const CSim3DManager* aSim3D, const CPlotStateBytes* aState)
{
    m_modelCopy.reset();
    std::unique_ptr<CSymetryManager> stateSymmetry;
    std::unique_ptr<CSim3DManager>   stateSim3D;
    if (aState)
    {
        // A state replaces the caller's steps altogether: if it holds none, the pointers become
        // null and the arguments are not used as a fallback.
        stateSim3D = ReadState3DSteps(*aState);
        stateSymmetry = ReadStateMirrorSteps(*aState);
        aSim3D = stateSim3D.get();
        aSymmetry = stateSymmetry.get();
    }
    if (aModel)
    {
        m_modelCopy = std::make_unique<CFEMModel>(*aModel);
        // The kept copy has a pages manager even when the source had none.
        if (!m_modelCopy->pages)
            m_modelCopy->pages = std::make_unique<CPagesManager>();
    }
    // Copies are needed because the pointers may refer to the caller's objects or to the two
    // locals above, which end with this method.
    m_symmetryCopy = aSymmetry ? std::make_unique<CSymetryManager>(*aSymmetry) : nullptr;
    m_sim3DCopy = aSim3D ? std::make_unique<CSim3DManager>(*aSim3D) : nullptr;
}

void CContourManager::SetModel(std::unique_ptr<CFEMModel> aModel, std::unique_ptr<CSymetryManager> aSymmetry,
                               std::unique_ptr<CSim3DManager> aSim3D, const CPlotStateBytes* aState)
{
    // A new model ends the player: the window shows the plot again.
    IPlayerBar* bar = m_player.GetBar();
    if (m_player.IsVideo() || (bar && bar->HasWindow()))
    {
        if (bar && bar->HasWindow())
            bar->DestroyBarWindow();
        CloseVideo();
    }
    // The coordinator must have seen every body report before the bodies are deleted. A null model
    // stops after this clearing and leaves the plot empty.
    WaitForPreparation();
    DeleteBodies();
    clearHover();
    if (!aModel)
        return;
    CFEMModel& model = *aModel;
    if (model.scaleWanted)
    {
        const bool current = MakeCurrent();
        DeleteScale();
        if (current)
            ReleaseCurrent();
    }
    if (aState)
    {
        // The state is applied to the records before anything is derived from them; its 3D and
        // mirror steps take the place of those passed in.
        ReadStateBodies(*aState, &model);
        aSim3D = ReadState3DSteps(*aState);
        aSymmetry = ReadStateMirrorSteps(*aState);
    }
    m_3DBody = aSim3D != nullptr;
    m_surface3D = model.surfaceIn3D != 0;
    if (aState)
    {
        ReadPlotStateViewport(*aState, &m_win);
        m_markManager->SetViewport(m_win);
        ReadState3DView(*aState, &m_azimuth, &m_elevation, &m_eyeDistance);
    }
    // Mirroring comes before the extents so that the computed box includes the mirrored half, and
    // before the bodies load so that they see the enlarged records.
    if (aSymmetry)
    {
        MirrorModel(model, *aSymmetry);
        aSymmetry.reset();
    }
    // The placement comes from the state if it has one, else from the model, and only then is it
    // computed.
    if (!(aState && ReadStatePlacement(*aState, m_placement)))
    {
        if (model.placementGiven)
            model.GetPlacement(m_placement);
        else
            ComputeModelExtents(model, m_placement);
    }
    // Owns a map built here until the method ends; colours merely points to it or to the pending
    // one. The pending map serves a single load and stays with its owner. Both may be absent,
    // leaving colours null.
    std::unique_ptr<CColorManager> builtColours;
    const CColorManager* colours = m_pendingColours;
    if (colours)
        m_pendingColours = nullptr;
    else
    {
        builtColours = BuildMaterialColorManager(model);
        colours = builtColours.get();
    }
    int given = 0;
    double first = 0.0, second = 0.0;
    if (aState && ReadStateValueRange(*aState, &given, &first, &second))
    {
        model.valueRangeGiven = given;
        model.SetRange(first, second);
    }
    m_valueRangeGiven = model.valueRangeGiven != 0;
    // A given range overrides entries 8 and 9 whichever way the placement was found, so this has
    // to follow the placement step.
    if (m_valueRangeGiven)
    {
        m_placement[8] = model.maximum;
        m_placement[9] = model.minimum;
    }
    if (model.showAll)
        ShowAll();

    // Events first, so that the coordinator holds the lock before any body can report.
    closeBodyEvents();
    bool threaded = false;
    {
        std::lock_guard lock(m_eventLock);
        // Slots are handed out in record order to the types that TakesEvent accepts. The loading
        // loop counts event by the same test; if the two differed, bodies would report into the
        // wrong slots.
        for (int i = 0; i < model.GetBodyCount(); ++i)
        {
            const CFEMBody& record = *model.GetBody(i);
            if (!TakesEvent(record.type))
                continue;
            m_events.fired.push_back(false);
            m_events.bodies.push_back(nullptr);
            ++m_events.pending;
            threaded = threaded || IsThreaded(record);
        }
    }
    // Without a body to prepare in a thread no coordinator is started, and WaitForPreparation
    // returns at once even if empty macros have slots pending.
    if (threaded)
    {
        m_coordinator = std::thread(&CContourManager::PreparationThread, this);
        std::unique_lock lock(m_eventLock);
        // Loading may go on only when the coordinator holds its lock. Otherwise a
        // WaitForPreparation called soon after could get through before the preparation had ended.
        m_eventsDone.wait(lock, [this] { return m_events.started; });
    }

    // Should a body fail to come, its event is released, so that the coordinator and every
    // later wait still end.
    struct ReleaseUntaken
    {
        CContourManager& plot;
        ~ReleaseUntaken()
        {
            // Runs on every way out, exceptions included. A slot whose body pointer is still null
            // was never taken. The indices are gathered first because bodyReady takes the lock
            // again.
            std::vector<int> untaken;
            {
                std::lock_guard lock(plot.m_eventLock);
                for (size_t i = 0; i < plot.m_events.bodies.size(); ++i)
                    if (!plot.m_events.bodies[i])
                        untaken.push_back(int(i));
            }
            for (int i : untaken)
                plot.bodyReady(plot.m_events.generation, i);
        }
    } releaseUntaken{*this};

    LayoutViewport();
    const bool current = MakeCurrent();
    const int generation = m_events.generation;
    int event = 0;
    for (int i = 0; i < model.GetBodyCount(); ++i)
    {
        const int type = model.GetBody(i)->type;
        std::unique_ptr<CBody> body = CreateBodyForRecord(type);
        if (!body)
            continue;
        // Colours and mark manager are handed over before Load, along with the other settings, so
        // that they are in place when the body reads its record.
        if (colours)
        {
            if (auto* material = dynamic_cast<CBodyMaterial*>(body.get()))
                material->SetColorManager(*colours);
            if (auto* macroMaterial = dynamic_cast<CBodyMacroMaterial*>(body.get()))
                macroMaterial->SetColorManager(*colours);
        }
        if (auto* macro = dynamic_cast<CBodyMacro*>(body.get()))
            macro->SetMarkManager(m_markManager.get());
        if (TakesEvent(type))
        {
            {
                // The slot gets its body and the body its notifier before Load, so a report made
                // during loading already finds both. The lambda copies event, so the increment
                // below does not reach it.
                std::lock_guard lock(m_eventLock);
                m_events.bodies[size_t(event)] = body.get();
            }
            body->SetReadyNotifier([this, generation, event] { bodyReady(generation, event); });
            ++event;
        }
        body->SetId(NewObjectId());
        body->SetManager(this);
        body->SetWin(m_win);
        body->SetSurface3D(m_surface3D);
        // There may be fewer 3D steps than bodies; those beyond the last step get null.
        body->Set3DView(aSim3D && i < aSim3D->GetCount() ? aSim3D->GetStep(i) : nullptr);
        body->Load(&model, i, m_placement);
        AddBody(std::move(body));
    }
    if (current)
        ReleaseCurrent();

    const int scaleKind = ScaleKindOf(model);
    if (scaleKind != 0 && model.scaleWanted)
    {
        std::unique_ptr<CScale> scale;
        if (scaleKind == kKindColourScale)
        {
            auto ramp = std::make_unique<CConScale>();
            // Bodies were added in record order, so the search takes the first one of a suitable
            // kind. If none is found, the ramp is shown with its own default range.
            for (const auto& o : m_objects)
            {
                // Material bodies carry numbers, not values: the legend reads the first body
                // that shows values.
                if (o->IsType(kKindMaterial) || o->IsType(kKindMacroMaterial))
                    continue;
                CColorRange range;
                if (auto* mesh = dynamic_cast<CBodyMesh*>(o.get()); mesh && o->IsType(kKindMesh))
                    mesh->GetColorRange(&range);
                else if (auto* value = dynamic_cast<CBodyMacroValue*>(o.get()); value && o->IsType(kKindMacroValue))
                    value->GetColorRange(&range);
                else
                    continue;
                ramp->SetColorRange(range);
                break;
            }
            ramp->ComputeDecimals(2);
            ramp->Show();
            scale = std::move(ramp);
        }
        else
        {
            scale = std::make_unique<CDisScale>();
            // Without a colour map the discrete legend is still added, only without colours passed
            // to it.
            if (colours)
                scale->SetColorManager(*colours);
        }
        // The plain pointer is kept because AddBody takes over the ownership, while the layout
        // still needs the legend afterwards.
        CScale* placed = scale.get();
        AddBody(std::move(scale));
        const bool current = MakeCurrent();
        layoutScale(*placed, current);
        if (current)
            ReleaseCurrent();
    }

    // The symbol takes the plot's viewport as it is, pan included, so that it stays on the
    // model origin however the view was moved before the model came.
    auto symbol = std::make_unique<CCoordinate>();
    symbol->SetVisible(model.coordinateSymbolVisible != 0);
    symbol->SetNaming(model.modelKind);
    symbol->SetId(NewObjectId());
    // Model point (0,0) is converted by the first body; without any body the symbol keeps its own
    // origin.
    if (CBody* firstBody = GetFirstBody())
        symbol->SetOrigin(firstBody->ModelToView({0.0, 0.0}));
    AddObject(std::move(symbol));

    aModel.reset();
    aSim3D.reset();
    if (aState)
    {
        // The rest of the state is applied to the finished plot, so the preparation has to end
        // first.
        WaitForPreparation();
        const bool stateCurrent = MakeCurrent();
        if (CScale* scale = GetScale())
        {
            auto* ramp = dynamic_cast<CConScale*>(scale);
            // Saved before ReadStateScale can overwrite it: this is the range that the model's
            // data gave, and FollowDataRange needs it to restore the data bounds and the automatic
            // ends.
            const CColorRange loaded = ramp ? ramp->GetColorRange() : CColorRange();
            CArchive ar(*aState);
            if (SeekStatePiece(ar, kStateScale))
                ReadStateScale(ar, scale);
            // The data bounds and the automatic ends stay as the model gave them.
            if (ramp)
                ramp->SetColorRange(FollowDataRange(loaded, ramp->GetColorRange()));
            layoutScale(*scale, stateCurrent);
        }
        // Second pass over the same state: the first, before loading, was given the model, this
        // one null, now that the bodies exist.
        ReadStateBodies(*aState, nullptr);
        if (stateCurrent)
            ReleaseCurrent();
    }
}

} // namespace ContourSpace
