// Whatever lies at the path of a finite-element or XML file the program reads, the read ends at
// once: a FIFO (with no writer, as one left in place would be) or a folder is refused by each
// kind's own reader, and so is a FIFO that a schema includes.
#include "femfiles/meshfiles.h"
#include "femfiles/recordfile.h"
#include "femfiles/runfiles.h"
#include "femfiles/xml/xmldocument.h"
#include "femfiles/xml/xmlschema.h"
#include "femfiles/femwriters.h"
#include "femtest.h"
#include "tests/support/fifoguard.h"

#include <functional>
#include <memory>

using namespace FileLib;

TEST(FileKinds, EveryReaderRefusesAFifoOrAFolderAtOnce)
{
    femtest::ScratchDir dir;
    WriteFluxRunFixture(dir.Path(), dir.Path(), "RUN", 2);
    SRunData described;
    ASSERT_EQ(ReadFluxRunInfo(dir / "RUN.TRA", dir.Path(), described), 1);

    struct Reader
    {
        const char*                                        name;
        std::function<bool(const std::filesystem::path&)> read;  ///< true: it read the file
    };
    const Reader readers[] = {
        {"run description", [&](const auto& aPath) { SRunData run; return ReadFluxRunInfo(aPath, dir.Path(), run) != 0; }},
        {"run load", [&](const auto& aPath) { SRunData run = described; return ImportFluxRun(dir.Path(), aPath, run) != 0; }},
        {"node file", [](const auto& aPath) { return CANOFile().Load(aPath) != 0; }},
        {"record file", [](const auto& aPath) { return CRecordFileReader(aPath).IsOpen(); }},
        {"XML document", [](const auto& aPath) {
             CXmlDocument doc;
             const bool   read = doc.Load(aPath);
             EXPECT_NE(doc.GetError().find(aPath.string()), std::string::npos) << doc.GetError();
             return read;
         }},
        {"schema", [](const auto& aPath) {
             CXmlSchema schema;
             const bool read = schema.Load(aPath);
             EXPECT_NE(schema.GetError().find(aPath.string()), std::string::npos) << schema.GetError();
             return read;
         }},
    };
    for (const bool fifo : {true, false})
        for (const Reader& reader : readers)
        {
            SCOPED_TRACE(std::string(reader.name) + (fifo ? " at a FIFO" : " at a folder"));
            const std::filesystem::path path = dir / "PLACE.TRA";
            std::unique_ptr<CFifoGuard> guard;
            if (fifo)
            {
                guard = std::make_unique<CFifoGuard>(path, std::chrono::seconds(2));
                ASSERT_TRUE(guard->Made());
            }
            else
                std::filesystem::create_directory(path);
            EXPECT_FALSE(reader.read(path));
            if (guard)
            {
                guard->Stop();
                EXPECT_FALSE(guard->Waited()) << "the reader waited on the FIFO";
            }
            guard.reset();
            std::filesystem::remove_all(path);
        }
}

TEST(FileKinds, ASchemaThatIncludesAFifoIsRefusedAtOnce)
{
    femtest::ScratchDir dir;
    CFifoGuard          fifo(dir / "part.xsd", std::chrono::seconds(2));
    ASSERT_TRUE(fifo.Made());
    dir.Write("main.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:include schemaLocation="part.xsd"/>
  <xs:element name="a" type="xs:string"/>
</xs:schema>
)");
    CXmlSchema schema;
    EXPECT_FALSE(schema.Load(dir / "main.xsd"));
    EXPECT_NE(schema.GetError().find("part.xsd"), std::string::npos) << schema.GetError();
    fifo.Stop();
    EXPECT_FALSE(fifo.Waited()) << "libxml2 waited on the included FIFO";

    // A regular file included, from a folder beside the schema's, is read and takes part.
    std::filesystem::create_directory(dir / "parts");
    dir.Write("parts/b.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:element name="b" type="xs:int"/></xs:schema>
)");
    dir.Write("both.xsd", R"(<?xml version="1.0"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema"><xs:include schemaLocation="parts/b.xsd"/></xs:schema>
)");
    ASSERT_TRUE(schema.Load(dir / "both.xsd")) << schema.GetError();
    CXmlDocument document;
    ASSERT_TRUE(document.LoadXml("<b>7</b>"));
    EXPECT_TRUE(schema.Validate(document));
    ASSERT_TRUE(document.LoadXml("<b>seven</b>"));
    EXPECT_FALSE(schema.Validate(document));
}
