// The values that a report template's placeholders stand for: per language, a list of texts
// for every placeholder id and a picture path for every picture id, one list of hidden ids
// that switches conditional blocks of the template off, and for a repeatable block the values
// of each of its instances. The report builder fills it from a project; the template loader
// reads it while it builds the report model.
#pragma once

#include "platform/cstr.h"

#include <map>
#include <memory>
#include <vector>

namespace ZEBReports::XmlParser
{
class CReportData
{
public:
    /// Creates the language's value and picture tables unless they exist.
    void AddLanguage(const CString& aLanguage);
    /// True once AddLanguage has been called with aLanguage.
    bool HasLanguage(const CString& aLanguage) const;

    /// Switches the blocks of aId off; an empty id is ignored.
    void HideId(const CString& aId);
    /// False for the empty id and for a hidden id.
    bool IsVisible(const CString& aId) const;

    /// Appends aText to aId's values in every language added so far.
    void SetText(const CString& aId, const CString& aText);
    /// aValue with "%*.*f" at width aIntDigits + aDecimals + 1 and aDecimals decimals, as SetText.
    void SetNumber(const CString& aId, double aValue, int aIntDigits, int aDecimals);
    /// Appends aList to aId's values in aLanguage (nothing when the language is missing).
    void SetList(const CString& aLanguage, const CString& aId, const std::vector<CString>& aList);
    /// aId's picture path in aLanguage becomes aPath; nothing when any of them is empty or the
    /// language is missing.
    void SetImage(const CString& aLanguage, const CString& aId, const CString& aPath);

    /// The values of one more instance of the repeatable block aBlockId (a template block marked
    /// repeat="1"): the block is written once per instance, in the order they were added, each
    /// time with that instance's values alone, which start with the languages of this data.
    /// The data owns the instance.
    CReportData& AddInstance(const CString& aBlockId);
    /// The instances of aBlockId in order; empty when none were added.
    std::vector<const CReportData*> GetInstances(const CString& aBlockId) const;

    /// The picture path of aId; empty when there is none.
    CString GetImage(const CString& aLanguage, const CString& aId) const;
    /// How many values aId has; 0 when the language or the id is missing.
    int GetValueCount(const CString& aLanguage, const CString& aId) const;
    /// Value aIndex of aId. An id without values shows itself, so an unfilled placeholder is
    /// seen in the report; an index outside the list gives the empty text.
    CString GetValue(const CString& aLanguage, const CString& aId, int aIndex) const;

private:
    void addValue(const CString& aLanguage, const CString& aId, const CString& aValue);

    using Values = std::map<CString, std::vector<CString>>;
    using Pictures = std::map<CString, CString>;

    std::vector<CString>          m_hidden;    ///< in the order hidden; duplicates allowed
    std::map<CString, Values>     m_values;    ///< language -> id -> values
    std::map<CString, Pictures>   m_pictures;  ///< language -> id -> picture path
    /// block id -> its instances, owned
    std::map<CString, std::vector<std::unique_ptr<CReportData>>> m_instances;
};
} // namespace ZEBReports::XmlParser
