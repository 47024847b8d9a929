#include "app/core/thermosheet.h"

#include "app/core/appsettings.h"
#include "ui/text/numbertext.h"
#include "app/core/pagegraph.h"
#include "graph2d/axis.h"
#include "platform/prompt.h"
#include "platform/stringtable.h"
#include "project/records/corrections.h"

#include <cstdio>

namespace
{
constexpr std::uint32_t kNotPositive = 3721;    // "Zadaná hodnota musí být větší než nula!"
constexpr std::uint32_t kInvalidNumber = 38132; // "Bylo zadáno neplatné číslo!"
constexpr std::uint32_t kEnterNumber = 61713;   // the prompt for a number
constexpr COLORREF      kGridGrey = RGB(192, 192, 192);
constexpr double        kMaxValue = 1000000.0;
constexpr double        kSpinStep = 0.05;
} // namespace

CString FormatFieldNumber(double aValue)
{
    return FormatNumberField(aValue);
}

// --- page ----------------------------------------------------------------------------------------

void CDlgThermoMechanicalPropertiesPage::Setup(const CString& aName, const CString& aUnit,
                                               CThermoMechanicalProperties* aTable,
                                               IThermoMechanicalPropertiesGenerator* aGenerator)
{
    m_name = aName;
    m_unit = aUnit;
    m_table = aTable;
    m_generator = aGenerator;
}

void CDlgThermoMechanicalPropertiesPage::OnInitDialog()
{
    if (!m_table)
        return;
    m_mode = m_table->temperatureDependent ? 0 : 1;
    m_constant = m_table->constantValue;
    m_constantText = m_shownConstantText = FormatFieldNumber(m_constant);
    fillTable();
    drawGraph();
}

void CDlgThermoMechanicalPropertiesPage::OnActivatePage()
{
    if (!m_table)
        return;
    if (m_table->temperatureDependent && m_table->items.IsEmpty())
    {
        resetFromGenerator();
        m_filledByVisit = !m_table->items.IsEmpty();
    }
    else
        drawGraph();
}

void CDlgThermoMechanicalPropertiesPage::KeepOnlyWhatWasEdited()
{
    if (m_table && m_filledByVisit && !m_edited)
        m_table->items.RemoveAll();
}

bool CDlgThermoMechanicalPropertiesPage::takeData()
{
    const std::optional<double> value = ParseUserNumber(m_constantText);
    if (!value)
    {
        Prompts().Prompt(CString(m_constantText).Trim().IsEmpty() ? kEnterNumber : kInvalidNumber, PromptButtons::Ok,
                         PromptIcon::Warning);
        return false;
    }
    // The field as it was filled gives back its rounded text, never to be stored.
    if (m_constantText != m_shownConstantText)
        m_constant = *value;
    return true;
}

void CDlgThermoMechanicalPropertiesPage::storeMode()
{
    const std::int32_t dependent = m_mode == 0 ? 1 : 0;
    if (m_table->constantValue == m_constant && m_table->temperatureDependent == dependent)
        return;
    m_table->constantValue = m_constant;
    m_table->upperTemperature = kThermoMaxTemperature;
    m_table->temperatureDependent = dependent;
    m_edited = true;
}

bool CDlgThermoMechanicalPropertiesPage::MayLeave()
{
    if (!m_table)
        return true;
    if (!takeData())
        return false;
    if (m_mode != 0 && m_mode != 1)
        return false;
    storeMode();
    return true;
}

void CDlgThermoMechanicalPropertiesPage::OnModeChanged(int aMode)
{
    if (!m_table || !takeData())
        return;
    m_mode = aMode;
    if (m_mode == 0 || m_mode == 1)
        storeMode();
    drawGraph();
}

CString CDlgThermoMechanicalPropertiesPage::HeaderText(int aColumn) const
{
    if (aColumn == 0)
        return CStringEx(3711) + CString(L"\n[") + GetTemperatureUnitLabel() + CString(L"]");
    return m_name + CString(L"\n") + m_unit;
}

std::pair<double, double> CDlgThermoMechanicalPropertiesPage::ColumnRange(int aColumn)
{
    if (aColumn == 0)
        return {ConvertTemperature(0.0, true), ConvertTemperature(kThermoMaxTemperature, true)};
    return {0.0, kMaxValue};
}

void CDlgThermoMechanicalPropertiesPage::fillTable()
{
    m_rows.clear();
    if (m_table)
        for (const auto& item : m_table->items)
            m_rows.push_back({ConvertTemperature(item->temperature, true), item->value, item.get()});
    ++m_tableGeneration;
}

void CDlgThermoMechanicalPropertiesPage::drawGraph()
{
    StartGraphRebuild(m_graph);
    auto* subset = new C2DGraphSubSet(C2DAxis::GetThisClass());

    auto* points = new CObArray;
    if (m_table && m_table->temperatureDependent)
        for (const auto& item : m_table->items)
            points->Add(new C2DPoint(ConvertTemperature(item->temperature, true), item->value));
    else if (m_table)
    {
        points->Add(new C2DPoint(ConvertTemperature(0.0, true), m_table->constantValue));
        points->Add(new C2DPoint(ConvertTemperature(m_table->upperTemperature, true), m_table->constantValue));
    }
    _2D_GRAPH_DATA data;
    data.name = m_name;
    data.points = points;
    data.ownPoints = true;
    data.colour = RGB(255, 0, 0);
    data.markWidth = 100;
    data.markHeight = 100;
    subset->AddGraph(data);

    subset->SetTitle(m_name + CString(L"|") + m_unit);
    ShowMainGrids(m_graph, *subset);
    subset->GetYAxis()->SetMainGridColor(kGridGrey);
    m_graph.SetLeftTopSubSet(subset);

    m_graph.SetXTitle(CStringEx(3046) + CString(L"|[") + GetTemperatureUnitLabel() + CString(L"]"));
    m_graph.GetXAxis()->SetMainGridColor(kGridGrey);
    SetPageGraphFont(m_graph);
    ++m_graphGeneration;
    AnnounceGraphRebuilt(m_graph);
}

void CDlgThermoMechanicalPropertiesPage::resetFromGenerator()
{
    if (!m_generator || !m_table)
        return;
    try
    {
        m_generator->Generate(*m_table);
    }
    catch (const std::exception&)
    {
        // The generator leaves the table as it was when it cannot compute it.
    }
    fillTable();
    drawGraph();
}

bool CDlgThermoMechanicalPropertiesPage::OnEndEdit(int aRow, int aColumn, double aValue)
{
    const int index = aRow - 1;
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return true;
    CThermoMechanicalPropertiesItem* item = m_rows[static_cast<std::size_t>(index)].item;
    m_edited = true;
    if (aColumn == 0)
    {
        item->temperature = TypedTemperature(aValue, item->temperature);
        m_rows[static_cast<std::size_t>(index)].temperature = aValue;
        drawGraph();
    }
    else if (aColumn == 1)
    {
        if (aValue <= 0)
        {
            Prompts().Prompt(kNotPositive, PromptButtons::Ok, PromptIcon::Warning);
            fillTable();
            return false;
        }
        item->value = aValue;
        m_rows[static_cast<std::size_t>(index)].value = aValue;
        drawGraph();
    }
    return true;
}

std::vector<STableMenuItem> CDlgThermoMechanicalPropertiesPage::ContextMenu(const STableContext& aContext)
{
    const bool dataRow = aContext.row >= 1 && aContext.row <= static_cast<int>(m_rows.size());
    m_clickedRow = dataRow ? aContext.row : -1;
    m_highlightRow = m_clickedRow;
    STableMenuItem remove{ID_THERMO_DELETE, L"Smazat"};
    remove.enabled = dataRow;
    return {
        {ID_THERMO_ADD, L"Přidat..."},
        remove,
        {ID_THERMO_DELETE_ALL, L"Smazat vše"},
        {0, CString()},
        {ID_THERMO_SORT, L"Seřadit"},
        {0, CString()},
        {ID_THERMO_RESET, L"Reset"},
    };
}

void CDlgThermoMechanicalPropertiesPage::OnMenuCommand(int aCommand)
{
    if (!m_table)
        return;
    m_edited = true;
    switch (aCommand)
    {
    case ID_THERMO_ADD:
        m_table->items.Add(std::make_unique<CThermoMechanicalPropertiesItem>(0.0, 0.0));
        break;
    case ID_THERMO_DELETE:
        // The row the menu was opened on, whichever cell has the focus.
        if (m_clickedRow >= 1 && m_clickedRow <= static_cast<int>(m_rows.size()))
            m_table->RemoveItem(m_rows[static_cast<std::size_t>(m_clickedRow - 1)].item);
        break;
    case ID_THERMO_DELETE_ALL:
        m_table->items.RemoveAll();
        break;
    case ID_THERMO_SORT:
        m_table->SortByTemperature();
        break;
    case ID_THERMO_RESET:
        if (!m_generator)
            return;
        resetFromGenerator();
        m_clickedRow = m_highlightRow = -1;
        return;
    default:
        return;
    }
    m_clickedRow = m_highlightRow = -1;
    fillTable();
    drawGraph();
}

// --- sheet ---------------------------------------------------------------------------------------

CDlgThermoMechanicalPropertiesSheet::CDlgThermoMechanicalPropertiesSheet()
{
    for (AbstractThermoMechanicalPropertiesGenerator* generator :
         std::initializer_list<AbstractThermoMechanicalPropertiesGenerator*>{&m_specificHeat, &m_density,
                                                                             &m_conductivity})
    {
        generator->steel = &m_steel;
        generator->maxTableTemperature = kThermoMaxTemperature;
    }
}

void CDlgThermoMechanicalPropertiesSheet::SetConditions(CThermoMechanicalConditions* aConditions)
{
    m_conditions = aConditions;
    if (!aConditions)
        return;
    m_pages[0].Setup(CStringEx(3705), CStringEx(3706), &aConditions->specificHeat, &m_specificHeat);
    m_pages[1].Setup(CStringEx(3707), CStringEx(3708), &aConditions->density, &m_density);
    m_pages[2].Setup(CStringEx(3709), CStringEx(3710), &aConditions->conductivity, &m_conductivity);
}

void CDlgThermoMechanicalPropertiesSheet::SetSteel(const CChem25& aSteel)
{
    m_steel = aSteel;
}

void CDlgThermoMechanicalPropertiesSheet::SetCorrections(CCorrections* aCorrections)
{
    m_corrections = aCorrections;
}

void CDlgThermoMechanicalPropertiesSheet::OnInitDialog()
{
    for (CDlgThermoMechanicalPropertiesPage& page : m_pages)
        page.OnInitDialog();
    m_active = 0;
    m_pages[0].OnActivatePage();
    writeFields();
}

bool CDlgThermoMechanicalPropertiesSheet::SetActivePage(int aIndex)
{
    if (aIndex < 0 || aIndex >= static_cast<int>(m_pages.size()))
        return false;
    if (aIndex == m_active)
        return true;
    if (!m_pages[static_cast<std::size_t>(m_active)].MayLeave())
        return false;
    m_active = aIndex;
    m_pages[static_cast<std::size_t>(m_active)].OnActivatePage();
    return true;
}

double& CDlgThermoMechanicalPropertiesSheet::factor(int aField)
{
    static double none = 0.0;
    if (!m_corrections)
        return none;
    switch (aField)
    {
    case 0: return m_corrections->hvFerrite;
    case 1: return m_corrections->hvPearlite;
    case 2: return m_corrections->hvBainite;
    case 3: return m_corrections->hvMartensite;
    case 4: return m_corrections->reLowCeq;
    case 5: return m_corrections->reHighCeq;
    default: return none;
    }
}

double CDlgThermoMechanicalPropertiesSheet::GetFactor(int aField) const
{
    return const_cast<CDlgThermoMechanicalPropertiesSheet*>(this)->factor(aField);
}

void CDlgThermoMechanicalPropertiesSheet::writeFields()
{
    for (int field = 0; field < 6; ++field)
        m_fieldTexts[static_cast<std::size_t>(field)] = m_shownFieldTexts[static_cast<std::size_t>(field)] =
            FormatFieldNumber(factor(field));
}

void CDlgThermoMechanicalPropertiesSheet::OnSpin(int aField, int aStepsUp)
{
    if (aField < 0 || aField >= 6 || !m_corrections)
        return;
    // The stored factor moves; the fields show the factors again.
    factor(aField) += aStepsUp * kSpinStep;
    writeFields();
}

bool CDlgThermoMechanicalPropertiesSheet::TakeData()
{
    std::array<double, 6> values{};
    for (int field = 0; field < 6; ++field)
    {
        const CString& text = m_fieldTexts[static_cast<std::size_t>(field)];
        const std::optional<double> value = ParseUserNumber(text);
        if (!value)
        {
            Prompts().Prompt(CString(text).Trim().IsEmpty() ? kEnterNumber : kInvalidNumber, PromptButtons::Ok,
                             PromptIcon::Warning);
            return false;
        }
        values[static_cast<std::size_t>(field)] = *value;
    }
    // A field as it was filled gives back its rounded text, never to be stored.
    for (int field = 0; field < 6; ++field)
        if (m_fieldTexts[static_cast<std::size_t>(field)] != m_shownFieldTexts[static_cast<std::size_t>(field)])
            factor(field) = values[static_cast<std::size_t>(field)];
    return true;
}

bool CDlgThermoMechanicalPropertiesSheet::OnOK()
{
    if (!TakeData() || !m_pages[static_cast<std::size_t>(m_active)].MayLeave())
        return false;
    KeepOnlyWhatWasEdited();
    return true;
}

void CDlgThermoMechanicalPropertiesSheet::KeepOnlyWhatWasEdited()
{
    for (CDlgThermoMechanicalPropertiesPage& page : m_pages)
        page.KeepOnlyWhatWasEdited();
}
