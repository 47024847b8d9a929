// The report builder: turns the report's entries into its technical report, an HTML page written
// from the shipped template with its placeholders filled from the entries alone, beside a folder
// of pictures taken from the result windows.
//
// Entries are added one at a time: each Add… call has the shell's IReportPictures write the
// pictures of the active window of its kind, takes from the same window what its run was made
// of (the steel or the body, IReportPictures::RunOf) with the units of now, and switches that
// section of the report on in the project's report settings; StoreEntries keeps them in the
// report's ".rep" until the page is written. Generate fills the template and writes the page
// with its entries; Open shows it. Nothing the project holds now goes into a page.
//
// Files of a report: <report folder>/<project>.html, the pictures in
// <report folder>/<project>_files/<picture>.png, which the page refers to relatively, and the
// entries the page was written from, <report folder>/<project>.rep.
#pragma once

#include "platform/cstr.h"
#include "project/projectreport.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZEBReports::XmlParser
{
class CReportData;
}
class CShape3153;
struct SResultTempering;

/// Opens a file with the desktop's viewer and says whether a viewer took it; the program
/// installs one at start-up, tests record the paths. Without one nothing is opened.
using ReportOpener = std::function<bool(const std::filesystem::path&)>;
void SetReportOpener(ReportOpener aOpener);

/// Installs the builder's factory for the project documents, with the folder that holds
/// "report.xml" and "schema.xsd".
void RegisterReportBuilder(const std::filesystem::path& aTemplateFolder);

class CReportBuilder : public IProjectReport
{
public:
    /// aSetup's document, settings and pictures are borrowed and must outlive the builder.
    CReportBuilder(const SReportBuilderSetup& aSetup, std::filesystem::path aTemplateFolder);

    void SetFilesFolderName(const CString& aName) override { m_filesFolderName = aName; }
    void SetProjectName(const CString& aName) override { m_projectName = aName; }
    void SetReportFolder(const std::filesystem::path& aFolder) override { m_reportFolder = aFolder; }
    void SetImageExtension(const CString& aExtension) { m_imageExtension = aExtension; }
    void SetLanguage(const CString& aLanguage) { m_language = aLanguage; }

    void CreateFilesFolder() override;
    void CarryPage(const std::filesystem::path& aOldPage, const CString& aOldName) override;
    void AddMechSingleCurveGraph() override;
    void AddMechAllCurvesGraph() override;
    void AddCutGraphs() override;
    void AddTempCutGraphs() override;
    void AddMechanicalContours() override;
    void AddStructureContours() override;
    void AddActualTempContours() override;
    void AddCoolingCurvesGraph() override;

    void RemoveEntryPictures(ReportSection aSection) override;
    void RemoveUnknownPictures() override;
    /// Fills the placeholders, loads the template and writes the page, then the report's
    /// entries beside it (<project>.rep). A page or entries that cannot be written are reported
    /// to the user (20004); without the page Open then opens nothing.
    bool Generate() override;
    bool StoreEntries() override;
    bool Open() override;
    bool OpenFile(const std::filesystem::path& aPath) override;
    /// ConvertHtmlToPdf of the page with the builder's pictures folder.
    bool SaveAsPdf(const std::filesystem::path& aPdf) override;

    /// Fills aData as Generate does, from the report's entries alone: the steel section once
    /// per steel its entries describe, the body section once per body, each in the units of
    /// its entries' pictures (instances of "ID_STEEL_PROP" and "ID_2D_BODY"). Only pictures
    /// whose files lie in the pictures folder are referred to.
    void FillData(ZEBReports::XmlParser::CReportData& aData);

    /// The page's path: report folder / project name + ".html".
    std::filesystem::path GetReportPath() const;
    /// The picture aName's file, and the reference to it that the page holds (a relative URL,
    /// PictureReference).
    std::filesystem::path GetImagePath(const CString& aName) const;
    CString               GetImageRef(const CString& aName) const;

private:
    using Saver = std::function<bool(const std::filesystem::path&)>;

    /// Writes picture aName into the pictures folder with aSave; true when written.
    bool writePicture(const CString& aName, const Saver& aSave);
    /// The same with a saver that tells its own failure: where it never ran (no place to write
    /// to, the pictures folder not made) 40147 tells it here.
    bool writeToldPicture(const CString& aName, const Saver& aSave);
    /// Writes picture aName with aSave; on success the report settings hold (aId, aName),
    /// replacing an earlier picture of aId.
    bool addPicture(const CString& aName, const CString& aId, const Saver& aSave);
    /// A graph picture: a failed export shows 40147.
    bool addGraph(const CString& aName, const CString& aId, const Saver& aSave);
    /// addPicture with a saver that tells its own failure (writeToldPicture).
    bool addToldPicture(const CString& aName, const CString& aId, const Saver& aSave);
    /// The cut's entry, of the temperatures with aTemperature: its graph and the body's picture
    /// with the cut marked, both or neither.
    void addCut(bool aTemperature);
    /// 40147: a picture of an entry could not be written (once per entry), with aReason where
    /// known.
    void tellExportFailed(const CString& aReason = {});
    /// Deletes the files of the pictures folder that no picture of the entries is; with aOnly,
    /// only those of these names.
    void removeUnreferencedPictures(const std::vector<std::filesystem::path>* aOnly);
    /// Writes the report's ".rep" (aPageWritten: the page was just written from the entries);
    /// one that cannot be written is told (20004). True when written.
    bool writeEntries(bool aPageWritten);
    /// Shows 20004 for the report's file aFile that could not be written, with aReason.
    void tellNotWritten(const std::filesystem::path& aFile, const std::string& aReason);
    void setSection(ReportSection aSection) { m_settings->SetSection(aSection, true); }
    bool hasSection(ReportSection aSection) const { return m_settings->HasSection(aSection); }

    /// After entry aSection's pictures were taken: its description, of the run the window or
    /// page that drew them shows (IReportPictures::RunOf), in the units of now; for the single
    /// curve its name, tempering and numbers too. The body's shape picture is taken with it.
    void takeRun(ReportSection aSection);
    /// The contour entry aSection after its panes aTaken (placeholder ids) were taken: none
    /// taken changes nothing; else the entry is these panes, of this window's run.
    void takeContourEntry(ReportSection aSection, const std::vector<CString>& aTaken);
    /// Writes aShape's picture, named by its kind, into the pictures folder; on success aBody
    /// names it. A shape without dimensions has none.
    void addShapePicture(const CShape3153& aShape, SReportBody& aBody);

    /// The entries of one section of the page: those made with one description (none: those
    /// stored before descriptions were kept).
    struct SSectionEntries
    {
        std::optional<SEntryDescription> description;
        std::vector<ReportSection>       entries;
    };
    /// The entries among aEntries that the report holds, by description, in the order of their
    /// first entry.
    std::vector<SSectionEntries> sectionsOf(std::span<const ReportSection> aEntries) const;
    using SectionFiller = std::function<void(ZEBReports::XmlParser::CReportData&, const SSectionEntries&,
                                             const SReportUnits&)>;
    /// The repeatable section aBlock once per description of aEntries (hidden without any):
    /// its units, what aFill writes of the description, its entries' blocks and pictures.
    void fillSections(ZEBReports::XmlParser::CReportData& aData, const wchar_t* aBlock,
                      std::span<const ReportSection> aEntries, const SectionFiller& aFill);
    /// The steel's texts with the id prefix aPrefix ("" or "2D_"); "-" throughout for none.
    void fillSteel(ZEBReports::XmlParser::CReportData& aData, const CString& aPrefix,
                   const std::optional<SReportSteel>& aSteel);
    void fillCurveSection(ZEBReports::XmlParser::CReportData& aData, const SReportUnits& aUnits);
    void fillBody(ZEBReports::XmlParser::CReportData& aData, const std::optional<SReportBody>& aBody,
                  const SReportUnits& aUnits);
    void fillCoolingSections(ZEBReports::XmlParser::CReportData& aData, const SReportBody& aBody);
    /// The tempering texts of aTempering's kind, its temperature in aUnits; a regime that is
    /// not known is named "-".
    void fillTempering(ZEBReports::XmlParser::CReportData& aData, const CString& aPrefix,
                       const SResultTempering& aTempering, bool aRegimeKnown, const SReportUnits& aUnits);
    /// The pictures of aEntries.
    void setEntryPictures(ZEBReports::XmlParser::CReportData& aData, const std::vector<ReportSection>& aEntries);

    CDurenoxDoc&          m_document;        ///< Not owned
    CReportSettings*      m_settings;        ///< Not owned: the document's
    IReportPictures*      m_pictures;        ///< Not owned; may be null
    std::filesystem::path m_templateFolder;
    CString               m_imageExtension;  ///< ".png"
    CString               m_filesFolderName;
    CString               m_projectName;
    std::filesystem::path m_reportFolder;
    CString               m_language;
    bool                  m_written = false; ///< the last Generate wrote the page
};
