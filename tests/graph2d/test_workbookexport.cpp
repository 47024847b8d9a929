// The workbook export of a label page: sheets, cells and charts read back from the written
// .xlsx by another program (Debian's python3 with openpyxl for the sheets and cells, its
// zipfile and XML reader for the chart parts).
#include "graph2d/function.h"
#include "graph2d/graphfile.h"
#include "graph2d/graphlabel.h"
#include "graph2d/labelmanager.h"
#include "graph2d/legend.h"
#include "graph2d/workbookexport.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"

#include "graphfixture.h"
#include "tests/support/pythonfacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Prints one fact a line, "key=value": the sheet order, every filled cell ("Data!B2") and,
// for each chart sheet, its chart's kind, series, axes, title and legend ("Charts 1/s0/dash").
const char* kReader = R"PY(
import sys, zipfile, posixpath
import xml.etree.ElementTree as ET
import openpyxl

path = sys.argv[1]
C = '{http://schemas.openxmlformats.org/drawingml/2006/chart}'
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
R = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
P = '{http://schemas.openxmlformats.org/package/2006/relationships}'

book = openpyxl.load_workbook(path)
print('sheets=' + '|'.join(book.sheetnames))
print('active=' + book.active.title)
for ws in book.worksheets:
    print(ws.title + '!rows=' + str(ws.max_row))
    print(ws.title + '!columns=' + str(ws.max_column))
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is not None:
                print(ws.title + '!' + cell.coordinate + '=' + str(cell.value))

z = zipfile.ZipFile(path)
def rels(part):
    folder, name = posixpath.split(part)
    relpath = posixpath.join(folder, '_rels', name + '.rels')
    out = {}
    if relpath in z.namelist():
        for r in ET.fromstring(z.read(relpath)).iter(P + 'Relationship'):
            out[r.get('Id')] = posixpath.normpath(posixpath.join(folder, r.get('Target')))
    return out

def val(node, tag):
    if node is None:
        return ''
    e = node.find(tag)
    return '' if e is None else e.get('val')

def line(prefix, sppr):
    ln = None if sppr is None else sppr.find(A + 'ln')
    if ln is None:
        print(prefix + '/line=auto')
        return
    if ln.find(A + 'noFill') is not None:
        print(prefix + '/line=none')
        return
    print(prefix + '/width=' + (ln.get('w') or ''))
    c = ln.find(A + 'solidFill/' + A + 'srgbClr')
    print(prefix + '/colour=' + ('' if c is None else c.get('val')))
    d = ln.find(A + 'prstDash')
    print(prefix + '/dash=' + ('solid' if d is None else d.get('val')))

wbrels = rels('xl/workbook.xml')
for sheet in ET.fromstring(z.read('xl/workbook.xml')).iter('{http://schemas.openxmlformats.org/spreadsheetml/2006/main}sheet'):
    part = wbrels[sheet.get(R + 'id')]
    if '/chartsheets/' not in part:
        continue
    name = sheet.get('name')
    drawing = list(rels(part).values())[0]
    chartpart = list(rels(drawing).values())[0]
    chart = ET.fromstring(z.read(chartpart)).find(C + 'chart')
    plot = chart.find(C + 'plotArea')
    kinds = [e for e in plot if e.tag in (C + 'scatterChart', C + 'barChart')]
    print(name + '/kind=' + ','.join(e.tag[len(C):] for e in kinds))
    for kind in kinds:
        if kind.tag == C + 'barChart':
            print(name + '/bardir=' + val(kind, C + 'barDir'))
        for i, ser in enumerate(kind.findall(C + 'ser')):
            s = name + '/s' + str(i)
            v = ser.find(C + 'tx/' + C + 'v')
            print(s + '/name=' + ('' if v is None else v.text))
            for tag, key in (('xVal', 'x'), ('cat', 'x'), ('yVal', 'y'), ('val', 'y')):
                f = ser.find(C + tag + '//' + C + 'f')
                if f is not None:
                    print(s + '/' + key + '=' + f.text)
            line(s, ser.find(C + 'spPr'))
            fill = ser.find(C + 'spPr/' + A + 'solidFill/' + A + 'srgbClr')
            if fill is not None:
                print(s + '/fill=' + fill.get('val'))
            m = ser.find(C + 'marker')
            if m is not None:
                print(s + '/marker=' + val(m, C + 'symbol'))
                if m.find(C + 'size') is not None:
                    print(s + '/size=' + val(m, C + 'size'))
                msp = m.find(C + 'spPr')
                if msp is not None:
                    mf = msp.find(A + 'solidFill/' + A + 'srgbClr')
                    print(s + '/markerfill=' + ('none' if msp.find(A + 'noFill') is not None else ('' if mf is None else mf.get('val'))))
                    ml = msp.find(A + 'ln/' + A + 'solidFill/' + A + 'srgbClr')
                    if ml is not None:
                        print(s + '/markerline=' + ml.get('val'))
    for ax in plot:
        if ax.tag not in (C + 'valAx', C + 'catAx'):
            continue
        a = name + '/' + ('x' if val(ax, C + 'axPos') == 'b' else 'y')
        print(a + '/axis=' + ax.tag[len(C):])
        sc = ax.find(C + 'scaling')
        for tag in ('min', 'max', 'logBase'):
            if sc.find(C + tag) is not None:
                print(a + '/' + tag + '=' + val(sc, C + tag))
        for tag in ('majorUnit', 'minorUnit', 'crossesAt'):
            if ax.find(C + tag) is not None:
                print(a + '/' + tag + '=' + val(ax, C + tag))
        t = ax.find(C + 'title')
        if t is not None:
            print(a + '/title=' + ''.join(x.text or '' for x in t.iter(A + 't')))
        for tag in ('majorGridlines', 'minorGridlines'):
            g = ax.find(C + tag)
            if g is None:
                print(a + '/' + tag + '=off')
            else:
                d = g.find(C + 'spPr/' + A + 'ln/' + A + 'prstDash')
                print(a + '/' + tag + '=' + ('solid' if d is None else d.get('val')))
    title = chart.find(C + 'title')
    if title is None or chart.find(C + 'autoTitleDeleted') is not None and val(chart, C + 'autoTitleDeleted') == '1':
        print(name + '/title=off')
    if title is not None:
        print(name + '/title=' + ''.join(x.text or '' for x in title.iter(A + 't')))
        rpr = title.find('.//' + A + 'rPr')
        if rpr is None:
            rpr = title.find('.//' + A + 'defRPr')
        if rpr is not None:
            print(name + '/titlesize=' + (rpr.get('sz') or ''))
            print(name + '/titlebold=' + (rpr.get('b') or ''))
            print(name + '/titleitalic=' + (rpr.get('i') or ''))
            latin = rpr.find(A + 'latin')
            print(name + '/titlefont=' + ('' if latin is None else latin.get('typeface')))
            c = rpr.find(A + 'solidFill/' + A + 'srgbClr')
            print(name + '/titlecolour=' + ('' if c is None else c.get('val')))
    print(name + '/legend=' + ('on' if chart.find(C + 'legend') is not None else 'off'))
    fill = plot.find(C + 'spPr/' + A + 'solidFill/' + A + 'srgbClr')
    print(name + '/plotfill=' + ('' if fill is None else fill.get('val')))
)PY";

/// A function curve for the tests: y = x².
class CSquareCurve : public C2DFunction
{
public:
    double    GetValue(double x) const override { return x * x; }
    // The square has no fields of its own, so copying the inherited ones makes the clone complete.
    // A field added to this class would have to be copied here too.
    C2DGraph* Clone() const override
    {
        auto* copy = new CSquareCurve;
        copyFields(*copy);
        return copy;
    }
};

using Facts = PythonFacts;

/// A page of graph labels without a window, a scripted prompt and a folder for the files.
struct WorkbookFixture : ::testing::Test
{
    CLabelManager   page;
    // Tests queue the picker's and the questions' answers in m_files and m_answers before an
    // export, and read what was displayed or requested from m_shown and m_fileRequests afterwards.
    CScriptedPrompt prompts;
    fs::path        folder;
    // Paths handed to the opener, in call order. An empty list shows that no program was started
    // for a file.
    std::vector<fs::path> opened;
    bool                  opens = true;  ///< whether the desktop finds a program for the file

    // Replaces the program-wide prompts and the workbook opener, so an export neither shows a
    // dialog nor starts a spreadsheet. The folder carries the test's name, which keeps the tests
    // out of each other's files, and is emptied first in case an earlier run ended before its
    // cleanup.
    WorkbookFixture()
    {
        SetPrompts(&prompts);
        folder = fs::temp_directory_path() /
                 ("kalorix-workbook-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The lambda holds a pointer to this fixture, so it must not stay installed once the
        // fixture is gone. Its return value tells the export whether a program took the file.
        SetWorkbookOpener([this](const fs::path& aPath) {
            opened.push_back(aPath);
            return opens;
        });
    }
    // The hooks point at members, and members are destroyed after this body has run. They are
    // therefore taken out first, before anything they refer to disappears.
    ~WorkbookFixture() override
    {
        SetWorkbookOpener(nullptr);
        SetPrompts(nullptr);
        fs::remove_all(folder);
    }

    /// A graph label on the page with one subset in the upper-left place, x 0 to 100, y 0 to 10.
    C2DLabel* AddLabel(C2DGraphSubSet** aSubSet = nullptr)
    {
        auto* label = new C2DLabel(&page);
        page.AddLabel(label, false);
        C2DGraphSet* set = label->GetGraphSet();
        // The bar separates the name from the units; in the workbook the two are joined by a
        // space, as in "Čas s".
        set->SetXTitle(L"Čas|s");
        set->SetXRange(0, 100);
        auto* subset = new C2DGraphSubSet;
        subset->SetTitle(L"Teplota|°C");
        subset->SetYRange(0, 10);
        set->SetLeftTopSubSet(subset);
        // The subset is handed back through the optional pointer, since most tests add their
        // curves to it after this call.
        if (aSubSet)
            *aSubSet = subset;
        return label;
    }

    // Every curve gets a red line and blue marks, which is where the expected FF0000 and 0000FF
    // come from. The curve is returned so that a test can still hide it or change its width, style
    // and marks before the export.
    static C2DGraph* Line(C2DGraphSubSet* aSubSet, const wchar_t* aName,
                          std::initializer_list<std::pair<double, double>> aPoints, int aMarkType = 0)
    {
        _2D_GRAPH_DATA data;
        data.name = aName;
        data.points = MakePoints(aPoints);
        data.markType = aMarkType;
        data.colour = RGB(255, 0, 0);
        data.markColour = RGB(0, 0, 255);
        return aSubSet->AddGraph(data);
    }

    /// Exports the page through the label's command 40109, answering the picker with aFile.
    void Export(C2DLabel* aLabel, const fs::path& aFile)
    {
        // The answer has to be queued before the command runs, because the picker asks for it
        // during the command.
        prompts.m_files.push_back(aFile);
        // True means that the label handled the command, not that a workbook was written: tests of
        // failing exports pass through here as well.
        EXPECT_TRUE(aLabel->OnCmdMsg(ID_GRAPH_EXPORT_EXCEL));
    }

    /// The facts of a written workbook.
    Facts Read(const fs::path& aFile)
    {
        // The reader script is stored next to the workbooks, which is why FolderFiles leaves
        // read.py out of its list.
        return ReadPythonFacts(kReader, folder / "read.py", aFile);
    }

    // For exports that should finish silently. A test that expects a question, a warning or an
    // error has to call Export itself, because any prompt shown fails the check here.
    Facts ExportAndRead(C2DLabel* aLabel)
    {
        const fs::path file = folder / "graf.xlsx";
        Export(aLabel, file);
        EXPECT_TRUE(prompts.ShownIds().empty());
        EXPECT_TRUE(fs::exists(file));
        return Read(file);
    }

    /// Files left in the folder other than the reader script.
    std::vector<std::string> FolderFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "read.py")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(WorkbookFixture, OneLabelWritesItsCurvesAsColumnPairsAndOneChartOfTheirSeries)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"Povrch", {{0, 1}, {50, 2.5}, {100, 4}}, CMark::FilledSquare);
    // The hidden curve stands between two visible ones, so a gap left for it would shift the
    // columns and series of the third.
    Line(subset, L"Skrytá", {{0, 9}, {100, 9}})->SetHidden(true);
    Line(subset, L"Jádro", {{0, 3}, {100, 5}});

    // Facts are looked up by key, and one the reader never printed compares as empty text.
    // Expecting "" therefore means that the cell, series or setting is absent or has no value.
    Facts f = ExportAndRead(label);
    EXPECT_EQ(f["sheets"], "Data|Charts 1");
    EXPECT_EQ(f["active"], "Charts 1");
    // The hidden curve takes no columns: the next one moves into C and D.
    EXPECT_EQ(f["Data!A1"], "Čas s");  // the x axis's text with its units
    EXPECT_EQ(f["Data!B1"], "Povrch");
    EXPECT_EQ(f["Data!C1"], "Čas s");
    EXPECT_EQ(f["Data!D1"], "Jádro");
    EXPECT_EQ(f["Data!A3"], "50");
    EXPECT_EQ(f["Data!B3"], "2.5");
    EXPECT_EQ(f["Data!D3"], "5");
    EXPECT_EQ(f["Data!columns"], "4");
    // One heading row and the three points of the longest curve.
    EXPECT_EQ(f["Data!rows"], "4");

    EXPECT_EQ(f["Charts 1/kind"], "scatterChart");
    EXPECT_EQ(f["Charts 1/s0/name"], "Povrch");
    // Row 1 holds the headings, so three points occupy rows 2 to 4. The second visible curve has
    // two points and its ranges end at row 3; they follow each curve's own length, not the
    // sheet's.
    EXPECT_EQ(f["Charts 1/s0/x"], "Data!$A$2:$A$4");
    EXPECT_EQ(f["Charts 1/s0/y"], "Data!$B$2:$B$4");
    EXPECT_EQ(f["Charts 1/s0/colour"], "FF0000");
    EXPECT_EQ(f["Charts 1/s0/marker"], "square");
    EXPECT_EQ(f["Charts 1/s0/markerfill"], "0000FF");
    EXPECT_EQ(f["Charts 1/s0/markerline"], "0000FF");
    EXPECT_EQ(f["Charts 1/s1/name"], "Jádro");
    EXPECT_EQ(f["Charts 1/s1/x"], "Data!$C$2:$C$3");
    EXPECT_EQ(f["Charts 1/s1/marker"], "none");
    // There is no third series: the hidden curve is missing from the chart as well as from the
    // data.
    EXPECT_EQ(f["Charts 1/s2/name"], "");
    // Titles and ranges of both axes, the axes crossing at their minima; no legend label.
    EXPECT_EQ(f["Charts 1/x/title"], "Čas s");
    EXPECT_EQ(f["Charts 1/y/title"], "Teplota °C");
    EXPECT_EQ(f["Charts 1/x/min"], "0");
    EXPECT_EQ(f["Charts 1/x/max"], "100");
    EXPECT_EQ(f["Charts 1/y/max"], "10");
    EXPECT_EQ(f["Charts 1/legend"], "off");
    EXPECT_EQ(f["Charts 1/plotfill"], "FFFFFF");
    EXPECT_EQ(f["Charts 1/title"], "off");

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], folder / "graf.xlsx");
}

TEST_F(WorkbookFixture, SeveralLabelsGetLetteredSheetsInPageOrder)
{
    C2DGraphSubSet* a = nullptr;
    C2DGraphSubSet* b = nullptr;
    C2DLabel*       first = AddLabel(&a);
    AddLabel(&b);
    Line(a, L"A", {{0, 1}, {1, 2}});
    Line(b, L"B", {{0, 3}, {1, 4}});

    Facts f = ExportAndRead(first);
    // With more than one graph label each gets a letter, and its data sheet is followed directly
    // by its charts. A single label has the plain names "Data" and "Charts 1".
    EXPECT_EQ(f["sheets"], "Data A|Charts A1|Data B|Charts B1");
    EXPECT_EQ(f["active"], "Charts A1");
    EXPECT_EQ(f["Data B!B1"], "B");
    // The sheet name now contains a space, so the reference must put it in quotes; the name "Data"
    // needs none.
    EXPECT_EQ(f["Charts B1/s0/y"], "'Data B'!$B$2:$B$3");
}

TEST_F(WorkbookFixture, EachYAxisHasChartSheetsOfItsOwnInAreaOrderAndNoneStaysEmpty)
{
    C2DLabel*    label = AddLabel();
    C2DGraphSet* set = label->GetGraphSet();
    // Drops the subset that AddLabel made, so that the chart sheets come from the five subsets
    // below and nothing else.
    set->RemoveAllSubSets();
    auto subset = [&](const wchar_t* aTitle, bool aUpper) {
        auto* s = new C2DGraphSubSet;
        s->SetTitle(aTitle);
        s->SetYRange(0, 10);
        set->AddSubSet(s, true, aUpper);
        return s;
    };
    // Upper area: right place, left place, one more; lower area: one; and one with only a
    // hidden curve, which makes no chart.
    C2DGraphSubSet* other = subset(L"Třetí", true);
    C2DGraphSubSet* right = subset(L"Pravá", true);
    C2DGraphSubSet* left = subset(L"Levá", true);
    C2DGraphSubSet* lower = subset(L"Dolní", false);
    C2DGraphSubSet* empty = subset(L"Prázdná", false);
    // The subsets were added in the order other, right, left. Giving two of them the left and
    // right places moves these ahead of the rest, so the sheets run Levá, Pravá, Třetí.
    set->SetLeftTopSubSet(left);
    set->SetRightTopSubSet(right);
    Line(left, L"l", {{0, 1}, {1, 1}});
    Line(right, L"r", {{0, 2}, {1, 2}});
    Line(other, L"o", {{0, 3}, {1, 3}});
    Line(lower, L"d", {{0, 4}, {1, 4}});
    Line(empty, L"h", {{0, 5}, {1, 5}})->SetHidden(true);
    // A subset of line and column curves gives a scatter chart and a column chart.
    _2D_GRAPH_DATA bars;
    bars.name = L"sloupce";
    bars.column = true;
    bars.colour = RGB(0, 128, 0);
    bars.outlineColour = RGB(0, 0, 0);
    bars.points = MakePoints({{1, 5}, {2, 6}});
    // The same data record is changed and added again below, so the curve made here must have its
    // own name and direction by then. The points get a new array for the second curve.
    lower->AddGraph(bars);
    // Bars lying on their side get their columns but no series.
    bars.name = L"vodorovné";
    bars.verticalColumns = false;
    bars.points = MakePoints({{1, 1}});
    lower->AddGraph(bars);

    Facts f = ExportAndRead(label);
    // Five subsets and five chart sheets match only by chance: the lower one gives two charts, and
    // the one with just a hidden curve gives none.
    EXPECT_EQ(f["sheets"], "Data|Charts 1|Charts 2|Charts 3|Charts 4|Charts 5");
    EXPECT_EQ(f["Charts 1/y/title"], "Levá");
    EXPECT_EQ(f["Charts 2/y/title"], "Pravá");
    EXPECT_EQ(f["Charts 3/y/title"], "Třetí");
    EXPECT_EQ(f["Charts 4/y/title"], "Dolní");
    EXPECT_EQ(f["Charts 4/kind"], "scatterChart");
    EXPECT_EQ(f["Charts 5/kind"], "barChart");
    EXPECT_EQ(f["Charts 5/bardir"], "col");
    // Both charts of the mixed subset carry the same axis title, since they were split from one y
    // axis by kind of curve.
    EXPECT_EQ(f["Charts 5/y/title"], "Dolní");
    EXPECT_EQ(f["Charts 5/x/axis"], "catAx");
    EXPECT_EQ(f["Charts 5/x/max"], "");  // categories have no value range
    EXPECT_EQ(f["Charts 5/s0/name"], "sloupce");
    EXPECT_EQ(f["Charts 5/s0/fill"], "008000");
    // The bars lying on their side are the second column curve of this subset, yet the chart ends
    // after the first series.
    EXPECT_EQ(f["Charts 5/s1/name"], "");
    // Curves in export order: l, r, o, d, sloupce, vodorovné (the hidden one has none).
    EXPECT_EQ(f["Data!B1"], "l");
    EXPECT_EQ(f["Data!H1"], "d");
    EXPECT_EQ(f["Data!J1"], "sloupce");
    EXPECT_EQ(f["Data!L1"], "vodorovné");
    // Six exported curves of two columns each. The hidden seventh would have made it 14.
    EXPECT_EQ(f["Data!columns"], "12");
}

TEST_F(WorkbookFixture, OnlyALowerAreaMakesNoEmptyChartSheet)
{
    C2DLabel*    label = AddLabel();
    C2DGraphSet* set = label->GetGraphSet();
    set->RemoveAllSubSets();
    auto* lower = new C2DGraphSubSet;
    lower->SetYRange(0, 1);
    set->SetLeftBottomSubSet(lower);
    Line(lower, L"d", {{0, 0}, {1, 1}});

    // Chart sheets are numbered as they are made, so the lower area gets number 1 when the upper
    // one is empty.
    EXPECT_EQ(ExportAndRead(label)["sheets"], "Data|Charts 1");
}

TEST_F(WorkbookFixture, ALegendOfTheGraphShowsTheChartsLegendAndMakesNoSheet)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}, {1, 2}});
    // A legend is a label of its own on the page, tied to the graph through the graph set. It must
    // not count as a second graph, or the sheets would get letters.
    page.AddLabel(new C2DLegend(&page, label->GetGraphSet()), false);

    Facts f = ExportAndRead(label);
    EXPECT_EQ(f["sheets"], "Data|Charts 1");
    EXPECT_EQ(f["Charts 1/legend"], "on");
}

TEST_F(WorkbookFixture, SeriesKeepKindsWeightsDashesAndMarkers)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    C2DGraphSet*    set = label->GetGraphSet();
    // The table below uses style numbers up to 3, so the set must have at least four styles before
    // they are looked up.
    ASSERT_GE(set->GetLineStyleCount(), 4);
    struct SCase
    {
        // Widths 29 and 30, and 59 and 60, lie on either side of the steps at which the exported
        // line becomes one grade thicker.
        int         width;
        int         style;     // index among the set's styles, -1 none
        int         markType;
        bool        connected;
        // Sizes are turned into whole points: 150 is 1.5 mm or 4.25 pt and gives 4, and 500 gives
        // 14. 50 would be 1.4 pt and is raised to 2, while 3000 would be 85 pt and is cut to 72.
        int         markSize;  // HIMETRIC, width and height
        // In EMU, 12700 to a point, so 9525 is 0.75 pt, 19050 is 1.5 pt and 28575 is 2.25 pt. It
        // stays empty for the curve without a line, where it is not compared.
        const char* weight;
        const char* dash;
        const char* marker;
        // Empty for a curve without marks, which makes the check below skip both the size and the
        // fill.
        const char* size;
        // Filled marks show the blue that Line sets. Hollow ones have no fill, and neither does
        // the asterisk, which is made of strokes.
        const char* markerFill;
    };
    const SCase cases[] = {
        {29, -1, CMark::FilledSquare, true, 150, "9525", "solid", "square", "4", "0000FF"},
        {30, 1, CMark::HollowCircle, true, 50, "19050", "sysDot", "circle", "2", "none"},
        {59, 2, CMark::FilledTriangle, true, 3000, "19050", "dash", "triangle", "72", "0000FF"},
        {60, 3, CMark::HollowDiamond, true, 500, "28575", "dashDot", "diamond", "14", "none"},
        {0, 0, CMark::Asterisk, false, 150, "", "", "star", "4", "none"},
        {0, -1, CMark::None, true, 150, "9525", "solid", "none", "", ""},
    };
    for (const SCase& c : cases)
    {
        // The cast is unchecked. It holds because Line leaves the column and polygon flags alone
        // and so gets a line curve from AddGraph.
        auto* line = static_cast<C2DLineChartSkeleton*>(Line(subset, L"k", {{0, 1}, {1, 2}}, c.markType));
        line->SetWidth(c.width);
        // A null style means a plain line, which the file shows as "solid".
        line->SetLineStyle(c.style < 0 ? nullptr : set->GetLineStyle(c.style));
        line->SetConnected(c.connected);
        line->SetMarkSize(c.markSize, c.markSize);
    }

    Facts f = ExportAndRead(label);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase&      c = cases[i];
        // All curves go into one subset, so the series number equals the position in the table.
        const std::string s = "Charts 1/s" + std::to_string(i);
        SCOPED_TRACE(s);
        // For a curve whose points are not connected the reader prints "none" and no width or
        // dash, so there is nothing more to compare.
        if (!c.connected)
            EXPECT_EQ(f[s + "/line"], "none");
        else
        {
            EXPECT_EQ(f[s + "/width"], c.weight);
            EXPECT_EQ(f[s + "/dash"], c.dash);
        }
        EXPECT_EQ(f[s + "/marker"], c.marker);
        // Without a marker there is no size fact, and std::stoi would throw on the empty text.
        if (*c.size)
        {
            EXPECT_EQ(f[s + "/size"], c.size);
            const int size = std::stoi(f[s + "/size"]);
            // The file format allows marker sizes from 2 to 72. This holds for each row whatever
            // the table says.
            EXPECT_GE(size, 2);
            EXPECT_LE(size, 72);
            EXPECT_EQ(f[s + "/markerfill"], c.markerFill);
        }
    }
}

TEST_F(WorkbookFixture, PolygonsCloseTheirOutlineAndFunctionsAreSampledOverTheXRange)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    label->GetGraphSet()->SetXRange(-2, 3);
    _2D_GRAPH_DATA polygon;
    polygon.name = L"Oblast";
    polygon.polygon = true;
    polygon.outlineColour = RGB(0, 0, 128);
    // Four corners without a repeated first one. The export has to add the closing point itself,
    // which makes five rows, 2 to 6.
    polygon.points = MakePoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    subset->AddGraph(polygon);
    auto* square = new CSquareCurve;
    square->SetName(L"x²");
    square->SetXMax(50);  // its own range does not count
    // The function is attached as a finished object, since it has no list of points that could be
    // passed in a data record.
    subset->AttachGraph(square);

    Facts f = ExportAndRead(label);
    // n + 1 rows, the last equal to the first, one line series in the outline colour.
    EXPECT_EQ(f["Data!A6"], "0");
    EXPECT_EQ(f["Data!B6"], "0");
    EXPECT_EQ(f["Data!A5"], "0");
    EXPECT_EQ(f["Data!B5"], "1");
    // The polygon's columns end here although the sheet goes on to row 251 for the function beside
    // it.
    EXPECT_EQ(f["Data!A7"], "");
    EXPECT_EQ(f["Charts 1/s0/y"], "Data!$B$2:$B$6");
    EXPECT_EQ(f["Charts 1/s0/colour"], "000080");
    EXPECT_EQ(f["Charts 1/s0/marker"], "none");
    // 250 rows from the current x minimum to the maximum.
    EXPECT_EQ(f["Data!D1"], "x²");
    EXPECT_EQ(f["Data!C2"], "-2");
    // (-2)² = 4 at the first sample and 3² = 9 at the last, so both ends of the x range are
    // sampled exactly.
    EXPECT_EQ(f["Data!D2"], "4");
    EXPECT_EQ(f["Data!C251"], "3");
    EXPECT_EQ(f["Data!D251"], "9");
    EXPECT_EQ(f["Data!C252"], "");
    // One heading row and 250 samples, which are 5 / 249 apart over the range from -2 to 3.
    EXPECT_EQ(f["Data!rows"], "251");
    EXPECT_EQ(f["Charts 1/s1/x"], "Data!$C$2:$C$251");
}

TEST_F(WorkbookFixture, AxesKeepRangesUnitsLogScalesGridsAndTheTitleFont)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    C2DGraphSet*    set = label->GetGraphSet();
    Line(subset, L"k", {{1, 1}, {100, 2}});
    set->SetXRange(1, 1000);
    set->SetXScale(CAxis::Log10);
    // A step is set on purpose although the axis is logarithmic: it must not reach the file as a
    // major unit.
    set->SetXStep(1);
    set->SetXMainGrid(true);
    set->SetXMainGridStyle(PS_DASH);
    set->SetXAuxGrid(false);
    // The range starts below zero, so an x axis that crossed at zero rather than at the minimum
    // would be noticed.
    subset->SetYRange(-5, 25);
    subset->SetYStep(5);
    subset->SetMainGrid(true);
    subset->SetMainGridStyle(PS_DOT);
    // Both y grids are on with different pens, so that swapping the main and the auxiliary style
    // would show up.
    subset->SetAuxGrid(true);
    subset->SetAuxGridStyle(PS_DASHDOTDOT);
    set->SetTitle(L"Ochlazování");
    subset->SetTitle(L"HTC |[W/m2/K]");  // as the program titles its axes
    LOGFONT font = set->GetTitleFont();
    font.lfHeight = 16;  // points
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    SetFaceName(font, u"Liberation Serif");
    set->SetTitleFont(font);
    // Three different bytes reveal swapped channels: a COLORREF keeps red in its lowest byte,
    // while the file writes red first, as 123456.
    set->SetTitleColor(RGB(0x12, 0x34, 0x56));

    Facts f = ExportAndRead(label);
    EXPECT_EQ(f["Charts 1/x/logBase"], "10");
    EXPECT_EQ(f["Charts 1/x/min"], "1");
    EXPECT_EQ(f["Charts 1/x/max"], "1000");
    EXPECT_EQ(f["Charts 1/x/majorUnit"], "");  // a log axis takes no units
    EXPECT_EQ(f["Charts 1/x/majorGridlines"], "dash");
    EXPECT_EQ(f["Charts 1/x/minorGridlines"], "off");
    EXPECT_EQ(f["Charts 1/y/logBase"], "");
    EXPECT_EQ(f["Charts 1/y/min"], "-5");
    EXPECT_EQ(f["Charts 1/y/max"], "25");
    EXPECT_EQ(f["Charts 1/y/majorUnit"], "5");
    // The minor unit is half of the step of 5.
    EXPECT_EQ(f["Charts 1/y/minorUnit"], "2.5");
    EXPECT_EQ(f["Charts 1/y/majorGridlines"], "sysDot");
    EXPECT_EQ(f["Charts 1/y/minorGridlines"], "sysDashDotDot");
    // Each axis lies at the other's minimum: the x axis at y = -5, the y axis at x = 1.
    EXPECT_EQ(f["Charts 1/x/crossesAt"], "-5");
    EXPECT_EQ(f["Charts 1/y/crossesAt"], "1");
    // The title already has a space before the bar, and still just one space ends up between the
    // name and the units.
    EXPECT_EQ(f["Charts 1/y/title"], "HTC [W/m2/K]");
    EXPECT_EQ(f["Charts 1/title"], "Ochlazování");
    EXPECT_EQ(f["Charts 1/titlesize"], "1600");  // 16 pt as stored
    EXPECT_EQ(f["Charts 1/titlebold"], "1");
    EXPECT_EQ(f["Charts 1/titleitalic"], "1");
    EXPECT_EQ(f["Charts 1/titlefont"], "Liberation Serif");
    EXPECT_EQ(f["Charts 1/titlecolour"], "123456");
}

TEST_F(WorkbookFixture, ALogAxisWithoutAStepIsStillLogarithmic)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{1, 1}, {100, 2}});
    subset->SetYRange(1, 100);
    // A natural logarithmic axis is written with base 10 too.
    subset->GetYAxis()->SetScale(CAxis::LogE);
    // Takes the fixed step away, so the scale has to be written without relying on one.
    subset->GetYAxis()->SetAutoStep();

    Facts f = ExportAndRead(label);
    EXPECT_EQ(f["Charts 1/y/logBase"], "10");
    EXPECT_EQ(f["Charts 1/y/min"], "1");
}

TEST_F(WorkbookFixture, ValuesThatAreNoNumbersLeaveTheirCellsEmpty)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    // The two bad values stand in the middle, so that a dropped row would move the last point up
    // from row 5.
    Line(subset, L"k", {{0, 1}, {1, std::nan("")}, {2, HUGE_VAL}, {3, 4}});

    Facts f = ExportAndRead(label);
    // The x of a point without a usable y is still written, which keeps each later value in the
    // row of its own point.
    EXPECT_EQ(f["Data!A3"], "1");
    EXPECT_EQ(f["Data!B3"], "");
    EXPECT_EQ(f["Data!B4"], "");
    EXPECT_EQ(f["Data!B5"], "4");
}

TEST_F(WorkbookFixture, CurvesPastTheSheetsLastColumnOrRowAreNamed)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    // A curve needs two columns, so this many fill the sheet exactly and the one added after the
    // loop finds no room.
    for (int i = 0; i < WorkbookColumnLimit / 2; ++i)
        Line(subset, L"k", {{0, 1}});
    Line(subset, L"navíc", {{0, 1}});

    // The plan is made without writing a file, which keeps a test at the sheet's limits quick.
    SWorkbookPlan plan = PlanWorkbook({label});
    ASSERT_EQ(plan.sheets.size(), 1u);
    EXPECT_EQ(plan.sheets[0].data.size(), std::size_t(WorkbookColumnLimit / 2));
    // Columns count from zero here: the last curve has its x in the last column but one and its y
    // in the last.
    EXPECT_EQ(plan.sheets[0].data.back().column, WorkbookColumnLimit - 2);
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_EQ(plan.leftOut[0], CString(L"Data: navíc"));

    // Rows: a curve of as many points as the sheet has rows keeps all but the last.
    C2DLabel*       other = AddLabel(&subset);
    auto*           points = new CObArray;
    // One point too many, because the heading takes the first row. The points from 0 to
    // WorkbookRowLimit - 2 stay.
    for (int i = 0; i < WorkbookRowLimit; ++i)
        points->Add(new C2DPoint(i, i));
    _2D_GRAPH_DATA data;
    data.name = L"dlouhá";
    data.points = points;
    subset->AddGraph(data);
    // Only the label passed in is planned. The page holds two by now, but the sheet is still
    // called plain "Data".
    plan = PlanWorkbook({other});
    ASSERT_EQ(plan.sheets[0].data.size(), 1u);
    EXPECT_EQ(plan.sheets[0].data[0].points.size(), std::size_t(WorkbookRowLimit - 1));
    // A curve that was merely shortened is listed just like one that found no columns at all.
    ASSERT_EQ(plan.leftOut.size(), 1u);
    EXPECT_EQ(plan.leftOut[0], CString(L"Data: dlouhá"));
}

TEST_F(WorkbookFixture, TheCurvesLeftOutAreShownAfterTheWorkbookIsWritten)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    // One curve more than the columns can hold. The last one gets its own name, so that the
    // message can be searched for it.
    for (int i = 0; i < WorkbookColumnLimit / 2 + 1; ++i)
        Line(subset, i == WorkbookColumnLimit / 2 ? L"navíc" : L"k", {{0, 1}});

    const fs::path file = folder / "plny.xlsx";
    Export(label, file);
    // The curves that found columns are too many for one chart as well.
    ASSERT_EQ(prompts.ShownIds(), (std::vector<std::uint32_t>{ID_WORKBOOK_LEFT_OUT, ID_WORKBOOK_CHART_LEFT_OUT}));
    // Checks the finished sentence the user sees, not just its arguments. The first prompt is the
    // one about columns.
    EXPECT_NE(FormatPromptText(ID_WORKBOOK_LEFT_OUT, prompts.m_shown[0].args).str().find(L"Data: navíc"),
              std::wstring::npos);
    // Curves left out are a warning and not a failure: the workbook is still written and opened.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WorkbookFixture, AFailureShowsTheReasonAndLeavesNoFile)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}});

    // A folder that does not exist: the file system's reason.
    Export(label, folder / "chybí" / "graf.xlsx");
    ASSERT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{ID_WORKBOOK_FAILED});
    EXPECT_NE(FormatPromptText(ID_WORKBOOK_FAILED, prompts.m_shown[0].args).str().find(L"chybí/graf.xlsx"),
              std::wstring::npos);

    // A name longer than a cell may hold: the library's reason; the old file stays.
    const fs::path file = folder / "graf.xlsx";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // export looks at the file.
    std::ofstream(file) << "old";
    // The curve's name becomes a heading cell, and 40000 characters exceed the 32,767 a cell can
    // hold.
    Line(subset, std::wstring(40000, L'a').c_str(), {{0, 1}});
    // Forgets the prompt of the first failure, so that the list below holds just those of the
    // second export.
    prompts.m_shown.clear();
    prompts.m_answers.push_back(PromptAnswer::Yes);
    Export(label, file);
    ASSERT_EQ(prompts.ShownIds(), (std::vector<std::uint32_t>{ID_REPLACE_FILE, ID_WORKBOOK_FAILED}));
    // The second argument is the reason, here with the limit as the library words it.
    EXPECT_NE(prompts.m_shown[1].args.at(1).str().find(L"32,767"), std::wstring::npos)
        << prompts.m_shown[1].args.at(1).ToUtf8();
    std::string content;
    std::getline(std::ifstream(file), content);
    // Although replacing was agreed to, the failed export must not have touched the old contents.
    EXPECT_EQ(content, "old");
    // A partly written workbook under another name would appear in this list as well.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"graf.xlsx"});
    EXPECT_TRUE(opened.empty());
}

TEST_F(WorkbookFixture, AWorkbookNoProgramOpensIsKeptAndItsPlaceShown)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}});
    opens = false;
    Export(label, folder / "graf.xlsx");
    // The user is told where the file lies, since it was written but nothing displayed it.
    ASSERT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{ID_WORKBOOK_NOT_OPENED});
    EXPECT_EQ(prompts.m_shown[0].args.at(0).ToUtf8(), (folder / "graf.xlsx").string());
    EXPECT_TRUE(fs::exists(folder / "graf.xlsx"));
}

TEST_F(WorkbookFixture, ACancelledPickerWritesNothing)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}});
    // An empty optional stands for a picker that the user cancelled.
    prompts.m_files.push_back(std::nullopt);
    label->OnExportExcel();
    EXPECT_TRUE(prompts.ShownIds().empty());
    EXPECT_TRUE(FolderFiles().empty());
    EXPECT_TRUE(opened.empty());
    // One request means that a cancel ends the export at once and does not bring the picker back.
    ASSERT_EQ(prompts.m_fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.m_fileRequests[0].save);
    ASSERT_EQ(prompts.m_fileRequests[0].filters.size(), 1u);
    EXPECT_EQ(prompts.m_fileRequests[0].filters[0].patterns, CString(L"*.xlsx"));
}

TEST_F(WorkbookFixture, AnExistingWorkbookIsAskedAboutOnceWithOrWithoutItsExtensionTyped)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}});
    const fs::path file = folder / "graf.xlsx";
    // Both spellings lead to the same file. The extension has to be added before the check for an
    // existing file, otherwise "graf" would replace graf.xlsx without a question.
    for (const char* typed : {"graf", "graf.xlsx"})
    {
        SCOPED_TRACE(typed);
        // The round before left a real workbook here, so the old text is put back for each
        // spelling.
        std::ofstream(file) << "old";
        prompts.m_shown.clear();
        prompts.m_answers.push_back(PromptAnswer::Yes);
        Export(label, folder / typed);
        // Exactly one question, whichever way the name was typed; it gives the full name with its
        // extension.
        ASSERT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
        EXPECT_EQ(prompts.m_shown[0].args.at(0).ToUtf8(), file.string());
        // Reading a cell proves that the old text was really replaced by a workbook.
        EXPECT_EQ(Read(file)["Data!B1"], "k");
    }
    // No: nothing is written and the picker comes back; cancelled there, the file stays.
    std::ofstream(file) << "old";
    prompts.m_shown.clear();
    prompts.m_fileRequests.clear();
    prompts.m_answers.push_back(PromptAnswer::No);
    Export(label, folder / "graf");
    EXPECT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{ID_REPLACE_FILE});
    // Export queues a single name, so the second request finds no further answer and ends as a
    // cancel.
    EXPECT_EQ(prompts.m_fileRequests.size(), 2u);
    std::string content;
    std::getline(std::ifstream(file), content);
    EXPECT_EQ(content, "old");
}

TEST_F(WorkbookFixture, CurvesPastAChartsLastSeriesAreNamedAndTheirColumnsWritten)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    // The limit is 255 series, so there are 300 curves, k0 to k299, and the chart takes k0 to
    // k254.
    const int       curves = WorkbookChartSeriesLimit + 45;
    for (int i = 0; i < curves; ++i)
        Line(subset, (L"k" + std::to_wstring(i)).c_str(), {{0, 1}, {1, 2}});

    const fs::path file = folder / "mnoho.xlsx";
    Export(label, file);
    ASSERT_EQ(prompts.ShownIds(), std::vector<std::uint32_t>{ID_WORKBOOK_CHART_LEFT_OUT});
    const std::wstring text = FormatPromptText(ID_WORKBOOK_CHART_LEFT_OUT, prompts.m_shown[0].args).str();
    // The line break belongs to the searched text, so that a whole name is matched and not the
    // beginning of a longer one.
    EXPECT_NE(text.find(L"Charts 1: k255\n"), std::wstring::npos);
    EXPECT_EQ(text.find(L"k254\n"), std::wstring::npos);
    EXPECT_EQ(opened.size(), 1u);

    Facts f = Read(file);
    EXPECT_EQ(f["sheets"], "Data|Charts 1");
    // All 300 curves keep their pair of columns, 600 in total. The limit concerns the chart alone.
    EXPECT_EQ(f["Data!columns"], std::to_string(2 * curves));
    EXPECT_EQ(f["Charts 1/s254/name"], "k254");
    EXPECT_EQ(f["Charts 1/s255/name"], "");
    // An empty name could also belong to an unnamed series; the missing x range shows that the
    // series itself is not there.
    EXPECT_EQ(f.count("Charts 1/s255/x"), 0u);

    // Every curve that no chart took is in the plan's list.
    const SWorkbookPlan plan = PlanWorkbook({label});
    // 300 curves less the 255 in the chart, ending with k299.
    ASSERT_EQ(plan.chartLeftOut.size(), 45u);
    EXPECT_EQ(plan.chartLeftOut.back(), CString::FromUtf8("Charts 1: k" + std::to_string(curves - 1)));
    // Nothing is missing from the data sheet, so the two lists are kept apart and just the chart's
    // message appears.
    EXPECT_TRUE(plan.leftOut.empty());
}

TEST_F(WorkbookFixture, AChosenNameWithoutExtensionGetsXlsx)
{
    C2DGraphSubSet* subset = nullptr;
    C2DLabel*       label = AddLabel(&subset);
    Line(subset, L"k", {{0, 1}});
    Export(label, folder / "vysledky");
    EXPECT_TRUE(fs::exists(folder / "vysledky.xlsx"));
    // The list also shows that no second file was left under the name as it was typed.
    EXPECT_EQ(FolderFiles(), std::vector<std::string>{"vysledky.xlsx"});
}
} // namespace
