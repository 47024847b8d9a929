// The contour plot's band fill over a 20,000-node field of r^2 (values 0 at the centre, 1 at the
// corners): 4-node elements (two triangles each) and straight 6-node triangles (four
// triangles each), cut into pieces handed to a recorder, and compiled into an OpenGL display
// list under a headless EGL context. And a glyph font of the plot's text made for the first
// time and made again from the glyph cache, as every drawing pass does. And the outline of a
// 20,000-node mesh, extracted alone and as part of a mesh body's load until it is prepared.
// And the plot controller loading and painting a 20,000-node scalar model, and repainting it,
// bare and with a title and ten value labels; and its pictures off screen, a 1600 x 1200 one
// and a printed A4 page at 600 dpi.
#include "contour/model/bandfill.h"
#include "contour/model/femmodel.h"
#include "contour/model/meshedges.h"
#include "contour/model/meshgeom.h"
#include "contour/model/outlineextract.h"
#include "contour/modelgl/bodymesh.h"
#include "contour/modelgl/fontmeasuredevice.h"
#include "contour/modelgl/glfont.h"
#include "contour/modelgl/gllists.h"
#include "contour/modelgl/openglchecker.h"
#include "contour/plot/contourmanager.h"
#include "contour/plot/offscreensurface.h"
#include "contour/plot/scale.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"
#include "tests/contour/fakeplotwindow.h"
#include "tests/contour/headlessgl.h"
#include "tests/contour/valuerecords.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <memory>
#include <vector>

using namespace ContourSpace;

namespace
{
constexpr int kSide = 141;  ///< nodes per row and column: 19,881 nodes

struct Node
{
    double x, y, value;
};
using Triangle = std::array<Node, 3>;

Node NodeAt(int i, int j)
{
    const double x = double(i) / (kSide - 1) * 2 - 1, y = double(j) / (kSide - 1) * 2 - 1;
    return {x, y, (x * x + y * y) / 2};
}

/// The triangles the fill gets: each 4-node cell of the grid as two, or (every other grid
/// line a mid-side line) each 6-node triangle as its four.
const std::vector<Triangle>& Triangles(int aNodesPerElement)
{
    static const std::vector<Triangle> quads = [] {
        std::vector<Triangle> t;
        for (int i = 0; i + 1 < kSide; ++i)
            for (int j = 0; j + 1 < kSide; ++j)
            {
                const Node a = NodeAt(i, j), b = NodeAt(i + 1, j), c = NodeAt(i + 1, j + 1), d = NodeAt(i, j + 1);
                t.push_back({a, b, c});
                t.push_back({a, c, d});
            }
        return t;
    }();
    static const std::vector<Triangle> sixNode = [] {
        std::vector<Triangle> t;
        for (int i = 0; i + 2 < kSide; i += 2)
            for (int j = 0; j + 2 < kSide; j += 2)
                for (const auto& corners : {std::array<std::array<int, 2>, 3>{{{0, 0}, {2, 0}, {2, 2}}},
                                            std::array<std::array<int, 2>, 3>{{{0, 0}, {2, 2}, {0, 2}}}})
                {
                    Node node[6];
                    for (int k = 0; k < 3; ++k)
                    {
                        const auto& p = corners[k];
                        const auto& q = corners[(k + 1) % 3];
                        node[2 * k] = NodeAt(i + p[0], j + p[1]);
                        node[2 * k + 1] = NodeAt(i + (p[0] + q[0]) / 2, j + (p[1] + q[1]) / 2);
                    }
                    for (const auto& part : kTriangle6Parts)
                        t.push_back({node[part[0]], node[part[1]], node[part[2]]});
                }
        return t;
    }();
    return aNodesPerElement == 4 ? quads : sixNode;
}

void Fill(const std::vector<Triangle>& aTriangles, IBandSink& aSink)
{
    const CColorManager map;
    for (const Triangle& t : aTriangles)
        FillTriangleBands(map, 0, t[0].x, t[0].y, t[0].value, t[1].x, t[1].y, t[1].value, t[2].x, t[2].y, t[2].value,
                          aSink);
}

/// Keeps every piece, as a test's recorder does.
class PieceRecorder : public IBandSink
{
public:
    void Triangle(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c) override
    {
        m_vertices.insert(m_vertices.end(), {a, b, c});
        ++m_pieces;
    }
    void Quad(const CBandVertex& a, const CBandVertex& b, const CBandVertex& c, const CBandVertex& d) override
    {
        m_vertices.insert(m_vertices.end(), {a, b, c, d});
        ++m_pieces;
    }
    void Clear()
    {
        m_vertices.clear();
        m_pieces = 0;
    }
    long Pieces() const { return m_pieces; }

private:
    std::vector<CBandVertex> m_vertices;
    long                     m_pieces = 0;
};

void BM_BandFillIntoRecorder(benchmark::State& state)
{
    const std::vector<Triangle>& triangles = Triangles(int(state.range(0)));
    PieceRecorder recorder;
    for (auto _ : state)
    {
        recorder.Clear();
        Fill(triangles, recorder);
        benchmark::DoNotOptimize(recorder.Pieces());
    }
    state.counters["triangles"] = double(triangles.size());
    state.counters["pieces"] = double(recorder.Pieces());
}
BENCHMARK(BM_BandFillIntoRecorder)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_BandFillIntoDisplayList(benchmark::State& state)
{
    HeadlessGl gl;
    if (!gl.Open(800, 600))
    {
        state.SkipWithError(gl.Error().c_str());
        return;
    }
    const std::vector<Triangle>& triangles = Triangles(int(state.range(0)));
    COpenGLChecker registry;
    CGlBandSink sink;
    for (auto _ : state)
    {
        const unsigned list = registry.NewList(1);
        Fill(triangles, sink);
        glEndList();
        glFinish();
        state.PauseTiming();
        registry.DeleteList(list, 1);
        state.ResumeTiming();
    }
    state.counters["triangles"] = double(triangles.size());
}
BENCHMARK(BM_BandFillIntoDisplayList)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

/// CGLFont::Create of a 20-pixel Arial in a headless context; the lists are deleted between
/// runs. Cold: each run a weight no run has used before (the same file), so the glyph cache
/// opens a face and FreeType renders the 512 glyphs. Cached: the same font every run.
void BM_GlFontCreate(benchmark::State& state)
{
    HeadlessGl gl;
    if (!gl.Open(800, 600))
    {
        state.SkipWithError(gl.Error().c_str());
        return;
    }
    const bool cold = state.range(0) != 0;
    static int nextWeight = 401;  // survives the framework's repeated calls
    CFontMeasureDevice screen;
    CDC dc(screen);
    COpenGLChecker registry;
    LOGFONT lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    SetFaceName(lf, u"Arial");
    CGLFont warm;
    warm.Create(registry, &dc, &lf);
    registry.DeleteList(warm.GetListBase(), 512);
    for (auto _ : state)
    {
        if (cold)
            lf.lfWeight = nextWeight++;
        CGLFont font;
        if (!font.Create(registry, &dc, &lf))
        {
            state.SkipWithError("CGLFont::Create failed");
            return;
        }
        state.PauseTiming();
        registry.DeleteList(font.GetListBase(), 512);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GlFontCreate)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
/// A model of one mesh record: the kSide x kSide grid of 4-node cells (19,881 nodes).
std::unique_ptr<CFEMModel> GridModel()
{
    auto record = std::make_unique<CFEMBody>();
    record->type = CFEMBody::Mesh;
    record->nodes = std::make_unique<CMeshNodes>();
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
        {
            const Node n = NodeAt(i, j);
            record->nodes->Add(std::make_unique<CMeshNode>(n.x, n.y, record->nodes->GetCount()));
        }
    std::vector<std::vector<unsigned>> cells;
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i)
        {
            const unsigned n = unsigned(j * kSide + i) + 1;  // numbered from 1
            cells.push_back({n, n + 1, n + 1 + kSide, n + kSide});
        }
    record->elements = MakeMeshElements(BuildMeshElementEdges(cells));
    auto model = std::make_unique<CFEMModel>();
    model->placement[CBodySize::MinX] = -1;
    model->placement[CBodySize::MaxX] = 1;
    model->placement[CBodySize::MinY] = -1;
    model->placement[CBodySize::MaxY] = 1;
    model->AddBody(std::move(record));
    return model;
}

void BM_OutlineExtraction(benchmark::State& state)
{
    const auto model = GridModel();
    const CFEMBody& mesh = *model->GetBody(0);
    size_t edges = 0;
    for (auto _ : state)
    {
        const std::vector<tag_EDGES> loops = ExtractOutline(*mesh.elements, *mesh.nodes);
        edges = loops.empty() ? 0 : loops[0].edges.size();
        benchmark::DoNotOptimize(edges);
    }
    state.counters["nodes"] = double(mesh.nodes->GetCount());
    state.counters["outline edges"] = double(edges);
}
BENCHMARK(BM_OutlineExtraction)->Unit(benchmark::kMillisecond);

/// Load of a mesh body (taking the record's collections, copying them for its thread) until
/// its preparation thread has installed the outline and the world coordinates.
void BM_MeshBodyLoadToPrepared(benchmark::State& state)
{
    CWin win;
    win.SetRect(0, 0, 800, 600);
    win.SetAspect(4.0 / 3.0);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto model = GridModel();
        auto body = std::make_unique<CBodyMesh>();
        body->SetWin(win);
        state.ResumeTiming();
        body->Load(model.get(), 0, model->placement);
        body->WaitPrepared();
        benchmark::DoNotOptimize(body->GetOutlineCount());
        state.PauseTiming();
        body.reset();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MeshBodyLoadToPrepared)->Unit(benchmark::kMillisecond);
} // namespace

// The plot controller with a 20,000-node scalar model on a fake window of 800 x 600: the model
// loaded (bodies, legend, the preparation waited for) and painted for the first time, and a
// repaint of the loaded plot.
namespace
{
std::unique_ptr<CFEMModel> ScalarPlotModel()
{
    std::vector<CDblPoint> nodes;
    std::vector<std::vector<unsigned>> cells;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            nodes.push_back({NodeAt(i, j).x, NodeAt(i, j).y});
    for (int j = 0; j + 1 < kSide; ++j)
        for (int i = 0; i + 1 < kSide; ++i)
        {
            const unsigned n = unsigned(j * kSide + i) + 1;
            cells.push_back({n, n + 1, n + 1 + unsigned(kSide), n + unsigned(kSide)});
        }
    auto record = MeshRecord(CFEMBody::Scalar, nodes, cells);
    for (const CDblPoint& p : nodes)
        record->values.push_back((p.x * p.x + p.y * p.y) / 2);
    record->showContourLines = 1;
    record->showOutline = 1;
    auto model = std::make_unique<CFEMModel>();
    model->AddBody(std::move(record));
    return model;
}
} // namespace

static void BM_PlotLoadAndFirstPaint(benchmark::State& state)
{
    HeadlessGl gl;
    if (!gl.Open(800, 600))
    {
        state.SkipWithError(gl.Error().c_str());
        return;
    }
    FakePlotWindow window(800, 600);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto model = ScalarPlotModel();
        auto plot = std::make_unique<CContourManager>();
        plot->Create(&window);
        state.ResumeTiming();
        plot->SetModel(std::move(model), nullptr, nullptr, nullptr);
        plot->WaitForPreparation();
        window.RunPosted();
        plot->OnPaint();
        state.PauseTiming();
        plot.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlotLoadAndFirstPaint)->Unit(benchmark::kMillisecond);

namespace
{
/// The scalar model's plot on a fake window of 800 x 600 in a headless context, loaded and
/// painted once.
struct LoadedPlot
{
    /// False, and the benchmark skipped, when no context could be made.
    bool Open(benchmark::State& state)
    {
        if (!gl.Open(800, 600))
        {
            state.SkipWithError(gl.Error().c_str());
            return false;
        }
        plot.Create(&window);
        plot.SetModel(ScalarPlotModel(), nullptr, nullptr, nullptr);
        plot.WaitForPreparation();
        plot.OnPaint();
        return true;
    }

    HeadlessGl      gl;
    FakePlotWindow  window{800, 600};
    CContourManager plot;
};
} // namespace

static void BM_PlotRepaint(benchmark::State& state)
{
    LoadedPlot loaded;
    if (!loaded.Open(state))
        return;
    for (auto _ : state)
        loaded.plot.OnPaint();
}
BENCHMARK(BM_PlotRepaint)->Unit(benchmark::kMillisecond);

// A flat repaint as every mouse move over the plot asks for, with a title, the legend and ten
// value labels on the body: each pass makes the labels' and the title's glyph fonts anew.
static void BM_PlotRepaintWithLabels(benchmark::State& state)
{
    LoadedPlot loaded;
    if (!loaded.Open(state))
        return;
    CContourManager& plot = loaded.plot;
    plot.SetTitleText(L"Teplota [°C], t = 120 s");
    if (CTitle* title = plot.GetTitle())
        title->ShowTitle(true);
    plot.ShowTitle(true);
    for (int k = 0; k < 10; ++k)
    {
        CLabel* label = plot.PlaceValueLabelAt(250 + 30 * k, k % 2 ? 260 : 340);
        if (!label)
        {
            state.SkipWithError("no body under a label's place");
            return;
        }
        label->EndMove();
    }
    plot.OnPaint();
    for (auto _ : state)
        plot.OnPaint();
    state.counters["labels"] = 10;
    state.counters["legend"] = plot.GetScale() && plot.GetScale()->IsVisible() ? 1 : 0;
    state.counters["title band"] = plot.GetViewport().GetTitleHeight();
}
BENCHMARK(BM_PlotRepaintWithLabels)->Unit(benchmark::kMillisecond);

// Off-screen pictures of the loaded plot: a 1600 x 1200 picture as saved or copied, and an A4
// page at 600 dpi as printed (print factors 600 / 96). Run each alone for its peak memory:
// the "peak MB" counter is the process's largest resident size so far.
namespace
{
double PeakResidentMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void RenderPicture(benchmark::State& state, int aWidth, int aHeight, double aFactor)
{
    LoadedPlot loaded;
    if (!loaded.Open(state))
        return;
    for (auto _ : state)
    {
        CPlotPicture picture;
        if (!loaded.plot.RenderToDib(aWidth, aHeight, picture, aFactor, aFactor))
        {
            state.SkipWithError("the picture could not be rendered");
            return;
        }
        benchmark::DoNotOptimize(picture.rgb.data());
    }
    state.counters["peak MB"] = PeakResidentMb();
}
} // namespace

static void BM_PlotPicture1600x1200(benchmark::State& state) { RenderPicture(state, 1600, 1200, 1.0); }
BENCHMARK(BM_PlotPicture1600x1200)->Unit(benchmark::kMillisecond);

static void BM_PlotPrintPageA4At600Dpi(benchmark::State& state) { RenderPicture(state, 4960, 7016, 600.0 / 96.0); }
BENCHMARK(BM_PlotPrintPageA4At600Dpi)->Unit(benchmark::kMillisecond);
