#include "app/core/cctedit.h"

#include "app/core/appsettings.h"
#include "app/core/steeldiagram.h"
#include "ui/text/numbertext.h"
#include "platform/prompt.h"

#include <cfloat>
#include <cmath>

namespace
{
constexpr std::uint32_t kBadChemistry = 3036;   // "Nesprávné chemické složení!"
constexpr std::uint32_t kAboveAc = 3522;        // "Ochlazovací křivka leží nad teplotou Ac3, resp. Ac1!"
constexpr std::uint32_t kBadDiagram = 3572;     // "Nesprávný ARA diagram!"
/// The group-17 steels below this criterion (carbon content) always have a ferrite line.
constexpr double kFerriteCriterion = 0.2;

SDiagramLine& lineOf(SMetContext& aContext, int aBlock)
{
    switch (aBlock)
    {
    case kCctF: return aContext.F;
    case kCctPS: return aContext.P_S;
    case kCctPF: return aContext.P_F;
    case kCctBS: return aContext.B_S;
    case kCctBF: return aContext.B_F;
    case kCctMS: return aContext.M_S;
    default: return aContext.M_F;
    }
}

SDiagramLine stepLine(const CUndoRedoCurves& aStep, int aLine)
{
    switch (aLine)
    {
    case 0: return aStep.GetCurve0();
    case 1: return aStep.GetCurve1();
    case 2: return aStep.GetCurve2();
    case 3: return aStep.GetCurve3();
    case 4: return aStep.GetCurve4();
    case 5: return aStep.GetCurve5();
    default: return aStep.GetCurve6();
    }
}

void setStepLine(CUndoRedoCurves& aStep, int aLine, const SDiagramLine& aValue)
{
    switch (aLine)
    {
    case 0: aStep.SetCurve0(aValue); break;
    case 1: aStep.SetCurve1(aValue); break;
    case 2: aStep.SetCurve2(aValue); break;
    case 3: aStep.SetCurve3(aValue); break;
    case 4: aStep.SetCurve4(aValue); break;
    case 5: aStep.SetCurve5(aValue); break;
    default: aStep.SetCurve6(aValue); break;
    }
}

std::unique_ptr<CUndoRedoCurves> snapshot(SMetContext& aContext)
{
    auto step = std::make_unique<CUndoRedoCurves>();
    for (int line = 0; line < 7; ++line)
        setStepLine(*step, line, lineOf(aContext, line));
    return step;
}

double toDisplay(double aCelsius)
{
    return ConvertTemperature(aCelsius, true);
}

double alloySum(const SMetContext& c)
{
    return c.Mn + c.Si + c.Cr + c.V + c.Ti + c.Nb + c.Al + c.N + c.Mo + c.Ni + c.B + c.W;
}

/// The preview's own chemistry rules (group 17 refuses Mo = 1.2 already); 0 when they pass.
std::uint32_t previewChemistryRule(const SMetContext& c)
{
    const double sum = alloySum(c);
    if (c.MetalurgType == 17)
    {
        if (c.B != 0 && sum > 5)
            return 3069;
        if (sum <= 5 && c.Mo >= 1.2)
            return 3120;
        if (sum > 10)
            return 3038;
    }
    else if (c.MetalurgType == 31)
    {
        if (c.C > 1.0 && c.C <= 1.2 && sum > 5)
            return 3071;
        if (c.C > 1.2 && c.C <= 1.8 && sum > 3)
            return 3070;
        if (sum > 5)
            return 3043;
    }
    return 0;
}
} // namespace

int CctTimePrecision(double aTime)
{
    if (!(aTime > 0) || !std::isfinite(aTime))
        return 3;
    double a = std::log10(aTime);
    if (a == std::floor(10.0 * a) / 10.0)
        a += 1.0;
    if (a < 2.0)
        return 3;
    if (a <= 7.0)
        return static_cast<int>(std::ceil(a));
    return 3;
}

int CctTemperaturePrecision(double aTemperature)
{
    const double t = std::fabs(aTemperature);
    if (!(t >= 1.0) || !std::isfinite(t))
        return 3;
    const int p = static_cast<int>(std::log10(t));
    return p + 1 + (t != std::pow(10.0, p) ? 1 : 0);
}

int CctBlockOfRow(int aRow)
{
    if (aRow >= 1 && aRow <= 20)
        return (aRow - 1) / 4;
    return aRow == 21 ? kCctMS : -1;
}

int CctHeadRow(int aBlock)
{
    return aBlock == kCctMS ? 21 : 1 + 4 * aBlock;
}

CDlgEdit::CDlgEdit() = default;

CDlgEdit::~CDlgEdit() = default;

void CDlgEdit::SetContexts(const SMetContext& aEdited, const SMetContext& aWorking)
{
    m_edited = aEdited;
    // The diagram is the edited one, the steel the current one.
    m_edited.C = aWorking.C;
    m_edited.Mn = aWorking.Mn;
    m_edited.Si = aWorking.Si;
    m_edited.Cr = aWorking.Cr;
    m_edited.Ni = aWorking.Ni;
    m_edited.Mo = aWorking.Mo;
    m_edited.V = aWorking.V;
    m_edited.W = aWorking.W;
    m_edited.Nb = aWorking.Nb;
    m_edited.B = aWorking.B;
    m_edited.Ti = aWorking.Ti;
    m_edited.Al = aWorking.Al;
    m_edited.N = aWorking.N;
    m_edited.Grain = aWorking.Grain;
    m_edited.Firest = aWorking.Firest;
    m_edited.AustTemp = aWorking.AustTemp;
    m_edited.SoakTime = aWorking.SoakTime;
    m_working = aWorking;
}

void CDlgEdit::showMessage(std::uint32_t aId)
{
    Prompts().Prompt(aId, PromptButtons::Ok, PromptIcon::Warning);
}

const CUndoRedoCurves& CDlgEdit::currentStep() const
{
    return *static_cast<const CUndoRedoCurves*>(m_manager->GetCurrentStep());
}

int CDlgEdit::calcDiagram(SMetContext& aContext, int aKeep)
{
    const int result = m_metal.CalcDiagram(aContext, m_corrections.ToModel(), m_group, aKeep);
    if (result != 0)
        showMessage(kBadChemistry);
    return result;
}

bool CDlgEdit::needsFerrite() const
{
    return m_group == 61 || (m_group == 17 && m_edited.C < kFerriteCriterion);
}

bool CDlgEdit::HasCheckBox(int aBlock) const
{
    switch (aBlock)
    {
    case kCctF: return m_group == 21 || m_group == 31 || (m_group == 17 && m_edited.C >= kFerriteCriterion);
    case kCctPS:
    case kCctBS:
    case kCctBF: return true;
    default: return false;
    }
}

void CDlgEdit::linesFromStep(bool aWithMf)
{
    const CUndoRedoCurves& step = currentStep();
    for (int line = 0; line < (aWithMf ? 7 : 6); ++line)
        lineOf(m_edited, line) = stepLine(step, line);
}

bool CDlgEdit::calculate()
{
    if (m_takeData)
        m_takeData();
    bool accepted = calcDiagram(m_edited, m_useEdited) == 0;
    if (m_edited.F.isExist || !needsFerrite() || !m_manager)
        return accepted;
    // These groups' diagrams need the ferrite line: step back until it is there again.
    do
    {
        m_manager->Undo();
        linesFromStep(false);
        accepted = calcDiagram(m_edited, m_useEdited) == 0;
    } while (m_manager->CanUndo() && !m_edited.F.isExist);
    showMessage(kAboveAc);
    fillTable();
    drawPreview();
    return accepted;
}

void CDlgEdit::OnInitDialog()
{
    calcDiagram(m_edited, m_useEdited);
    m_manager = std::make_unique<CUndoRedoManager>(snapshot(m_edited));
    calculate();
    drawPreview();
    // Blocks of existing lines start open; the F block of groups 41 and 51 never opens.
    const CUndoRedoCurves& step = currentStep();
    for (int block = 0; block < kCctBlockCount; ++block)
        m_expanded[static_cast<std::size_t>(block)] =
            stepLine(step, block).isExist != 0 && !(block == kCctF && IsFerriteGrey());
    fillTable();
    m_useEdited = 1;
}

void CDlgEdit::fillTable()
{
    const CUndoRedoCurves& step = currentStep();
    for (int block = 0; block < kCctBlockCount; ++block)
    {
        const SDiagramLine line = stepLine(step, block);
        SBlockCells&       cells = m_cells[static_cast<std::size_t>(block)];
        cells.upperTime = std::exp(line.S0);
        cells.upperTemperature = toDisplay(line.T0);
        cells.noseTime = std::exp(line.Sn);
        cells.noseTemperature = toDisplay(line.Tn);
        cells.lowerTime = std::exp(line.S0B);
        m_checked[static_cast<std::size_t>(block)] = line.isExist != 0;
    }
    ++m_tableGeneration;
}

SCctCell CDlgEdit::Cell(int aRow, int aColumn) const
{
    SCctCell   cell;
    const int  block = CctBlockOfRow(aRow);
    if (block < 0)
        return cell;
    const SBlockCells& cells = m_cells[static_cast<std::size_t>(block)];
    if (block == kCctMS)
    {
        if (aColumn != kCctColumnTemperature)
            return cell;
        cell.editable = true;
        cell.value = cells.upperTemperature;
        cell.minimum = 0.0;
        cell.maximum = toDisplay(600.0);
        cell.precision = CctTemperaturePrecision(cell.value);
        return cell;
    }
    const int part = (aRow - 1) % 4;
    auto time = [&](double aValue) {
        cell.editable = true;
        cell.value = aValue;
        cell.minimum = 0.001;
        cell.maximum = DBL_MAX;
        cell.precision = CctTimePrecision(aValue);
    };
    auto temperature = [&](double aValue) {
        cell.editable = true;
        cell.value = aValue;
        cell.minimum = toDisplay(100.0);
        cell.maximum = toDisplay(1200.0);
        cell.precision = CctTemperaturePrecision(aValue);
    };
    if (part == 1 && aColumn == kCctColumnTime)
        time(cells.upperTime);
    else if (part == 1 && aColumn == kCctColumnTemperature)
        temperature(cells.upperTemperature);
    else if (part == 2 && aColumn == kCctColumnTime)
        time(cells.noseTime);
    else if (part == 2 && aColumn == kCctColumnTemperature)
        temperature(cells.noseTemperature);
    else if (part == 3 && aColumn == kCctColumnTime)
        time(cells.lowerTime);
    return cell;
}

void CDlgEdit::addStep(std::unique_ptr<CUndoRedoCurves> aStep)
{
    m_manager->AddStep(std::move(aStep));
    m_modified = true;
}

void CDlgEdit::storeBlock(int aBlock)
{
    const SBlockCells& cells = m_cells[static_cast<std::size_t>(aBlock)];
    auto               step = std::make_unique<CUndoRedoCurves>(currentStep());
    SDiagramLine       line = stepLine(*step, aBlock);
    // Only the cells the user typed into change the line: the others would come back through
    // the logarithm and the unit's conversion, which need not give their values again to the
    // last digit.
    const auto time = [](double aCell, double aStoredLog) {
        return IsTypedOverShown(aCell, std::exp(aStoredLog)) ? std::log(aCell) : aStoredLog;
    };
    line.T0 = TypedTemperature(cells.upperTemperature, line.T0);
    if (aBlock != kCctMS)
    {
        line.S0 = time(cells.upperTime, line.S0);
        line.Sn = time(cells.noseTime, line.Sn);
        line.Tn = TypedTemperature(cells.noseTemperature, line.Tn);
        line.S0B = time(cells.lowerTime, line.S0B);
        if (HasCheckBox(aBlock))
            line.isExist = m_checked[static_cast<std::size_t>(aBlock)] ? 1 : 0;
    }
    setStepLine(*step, aBlock, line);
    addStep(std::move(step));
}

void CDlgEdit::OnEndEdit(int aRow, int aColumn, double aValue)
{
    const SCctCell cell = Cell(aRow, aColumn);
    if (!cell.editable || !(aValue >= cell.minimum && aValue <= cell.maximum))
        return;
    const int    block = CctBlockOfRow(aRow);
    SBlockCells& cells = m_cells[static_cast<std::size_t>(block)];
    const int    part = block == kCctMS ? 1 : (aRow - 1) % 4;
    if (part == 1)
        (aColumn == kCctColumnTime ? cells.upperTime : cells.upperTemperature) = aValue;
    else if (part == 2)
        (aColumn == kCctColumnTime ? cells.noseTime : cells.noseTemperature) = aValue;
    else
        cells.lowerTime = aValue;
    storeBlock(block);
}

void CDlgEdit::OnCheckClicked(int aRow, bool aChecked)
{
    const int block = CctBlockOfRow(aRow);
    // A head row without a check box changes nothing and records no step.
    if (block < 0 || aRow != CctHeadRow(block) || !HasCheckBox(block))
        return;
    m_checked[static_cast<std::size_t>(block)] = aChecked;
    storeBlock(block);
    if (m_expanded[static_cast<std::size_t>(block)] && !aChecked)
        m_expanded[static_cast<std::size_t>(block)] = false;
}

bool CDlgEdit::OnTreeClicked(int aRow)
{
    const int block = CctBlockOfRow(aRow);
    if (block < 0 || aRow != CctHeadRow(block))
        return false;
    bool may = false;
    if (block == kCctPF || block == kCctMS)
        may = true;
    else if (block == kCctF && !HasCheckBox(kCctF))
        may = !IsFerriteGrey() && needsFerrite();
    else
        may = m_checked[static_cast<std::size_t>(block)];
    if (!may)
        return false;
    m_expanded[static_cast<std::size_t>(block)] = !m_expanded[static_cast<std::size_t>(block)];
    return true;
}

void CDlgEdit::OnUndo()
{
    if (!CanUndo())
        return;
    m_manager->Undo();
    linesFromStep(false);
    fillTable();
    calculate();
    drawPreview();
}

void CDlgEdit::OnRedo()
{
    if (!CanRedo())
        return;
    m_manager->Redo();
    linesFromStep(false);
    fillTable();
    calculate();
    drawPreview();
}

std::vector<std::uint32_t> CctCheckMessages(const SMetContext& aContext)
{
    const SDiagramLine& F = aContext.F;
    const SDiagramLine& PS = aContext.P_S;
    const SDiagramLine& PF = aContext.P_F;
    const SDiagramLine& BS = aContext.B_S;
    const SDiagramLine& BF = aContext.B_F;
    // Within a group every failing comparison gives its message before the group refuses.
    std::vector<std::uint32_t> messages;
    auto rule = [&](bool aFails, std::uint32_t aMessage) {
        if (aFails)
            messages.push_back(aMessage);
    };
    if (F.isExist)
    {
        rule(F.S0 < F.Sn, 3159);
        rule(F.Sn > F.S0B, 3160);
        if (!messages.empty())
            return messages;
        rule(F.T0 < F.Tn, 3169);
        rule(F.T0 < PS.T0 || F.T0 < PF.T0, 3186);
        if (!messages.empty())
            return messages;
    }
    if (PS.isExist)
    {
        rule(PS.S0 < PS.Sn, 3161);
        rule(PS.Sn > PS.S0B, 3162);
        rule(PS.Sn > PF.Sn, 3175);
        if (!messages.empty())
            return messages;
    }
    if (PF.isExist)
    {
        rule(PF.Tn > PF.T0, 3171);
        rule(PF.T0 > PS.T0, 3177);
        rule(F.isExist && F.T0 < PF.T0, 3186);
        if (!messages.empty())
            return messages;
    }
    if (BS.isExist)
    {
        rule(BS.S0 < BS.Sn, 3165);
        rule(BS.Sn > BS.S0B, 3166);
        rule(BF.isExist && BS.Sn > BF.Sn, 3176);
        if (!messages.empty())
            return messages;
    }
    if (BF.isExist)
    {
        rule(BF.Tn > BF.T0, 3173);
        rule(BF.T0 > BS.T0, 3178);
    }
    return messages;
}

bool CDlgEdit::CheckDiagram()
{
    linesFromStep(true);
    const std::vector<std::uint32_t> messages = CctCheckMessages(m_edited);
    for (std::uint32_t message : messages)
        showMessage(message);
    if (!messages.empty())
        return false;
    // A diagram the model refuses is no diagram any later calculation could use.
    return calculate();
}

void CDlgEdit::drawPreview()
{
    if (const std::uint32_t message = previewChemistryRule(m_edited))
    {
        showMessage(message);
        return;
    }
    BuildSteelDiagram(m_graph, m_metal, m_edited);
    ++m_graphGeneration;
}

void CDlgEdit::OnPreview()
{
    if (CheckDiagram())
        drawPreview();
}

bool CDlgEdit::OnOK()
{
    if (m_takeData)
        m_takeData();
    if (!CheckDiagram())
        return false;
    if (m_group == 31)
    {
        const CUndoRedoCurves& step = currentStep();
        if (!step.GetCurve0().isExist && !step.GetCurve1().isExist)
        {
            showMessage(kBadDiagram);
            return false;
        }
    }
    return true;
}

void CDlgEdit::OnReset()
{
    m_useEdited = 0;
    calculate();
    calcDiagram(m_working, 0);
    m_edited = m_working;
    addStep(snapshot(m_edited));
    OnPreview();
    fillTable();
    m_useEdited = 1;
}
