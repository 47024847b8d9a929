// What the body property sheet edits while it is open: a copy of every body's display record,
// copies of the mirror steps and 3D view steps, the surface-in-3D switch and the coordinate
// symbol switch. The pages edit the copy; only OK hands it back to the values record, so
// Cancel leaves the record as it came, whatever the pages did meanwhile.
#pragma once

#include "contour/plot/objectpagerules.h"
#include "contour/plot/plotdialogs.h"

#include <memory>
#include <vector>

namespace ContourSpace
{

/// One page of the body sheet: the template it is made from (its class names the page) and,
/// for an object page, the record it edits (-1 for the others).
struct SSheetPage
{
    CPage page;
    int   record = -1;
};

class CBodySheetState
{
public:
    /// Copies what the sheet edits from aValues; the model is read through aValues (borrowed,
    /// must outlive the state).
    explicit CBodySheetState(const SBodySheetValues& aValues);
    CBodySheetState(const CBodySheetState&) = delete;
    CBodySheetState& operator=(const CBodySheetState&) = delete;

    /// The edited values into aValues: records, step lists (a removed list as null), the
    /// model's surface-in-3D switch and the coordinate symbol switch.
    void Commit(SBodySheetValues& aValues) const;

    int  BodyCount() const { return static_cast<int>(m_records.size()); }
    /// The model's 3D kind (kModelRotation, kModelExtrusion, other: neither); -1 without model.
    int  ModelKind() const;
    /// Bodies of the model (the 3D steps number them); 0 without model.
    int  ModelBodyCount() const;
    /// The name of model body aIndex; empty outside the model.
    CString ModelBodyName(int aIndex) const;
    /// The caption of role 0 or 1 ("Nástroj", "Polotovar"); empty for others.
    CString RoleName(int aRole) const;
    int  FirstBodyType() const { return ContourSpace::FirstBodyType(m_pointers); }
    bool HasSymmetryPage() const { return ContourSpace::HasSymmetryPage(m_pointers); }
    /// The sheet's own template, from the model's page manager (the body sheet without one).
    CPage SheetTemplate() const;
    /// Whether the sheet template names the body sheet: the class the sheet is made of, as the
    /// pages' classes are; a template of another class makes no sheet.
    bool OpensBodySheet() const { return SheetTemplate().GetPageClass() == &classCDlgBodySheet; }
    /// The pages in order, made from the model's page manager (the default templates without
    /// one): an object page per record, the symmetry page when HasSymmetryPage, then the
    /// manager's further pages.
    std::vector<SSheetPage> Pages() const;

    CBodyProperties&       Record(int aIndex) { return m_records[static_cast<size_t>(aIndex)]; }
    const CBodyProperties& Record(int aIndex) const { return m_records[static_cast<size_t>(aIndex)]; }
    CObjectPageRules&      Rules() { return m_rules; }

    std::unique_ptr<CSymetryManager> symmetry;
    std::unique_ptr<CSim3DManager>   sim3D;
    bool                             surfaceIn3D = false;
    bool                             coordinateSymbol = false;

private:
    const SBodySheetValues&       m_values;  ///< Not owned: the model and role names
    std::vector<CBodyProperties>  m_records;
    std::vector<CBodyProperties*> m_pointers;  ///< into m_records, for the rules
    CObjectPageRules              m_rules;
};

} // namespace ContourSpace
