// The program's XML layer over libxml2: a document model with XPath selection (this header), a
// streaming reader that its handler can stop (xmlsax.h), and validation against a schema that
// we ship (xmlschema.h).
//
// Every document is untrusted. It is parsed from bytes that we read ourselves, without network
// access, without loading a DTD or an external entity, and without substituting entities: an
// entity reference other than the five predefined ones and character references contributes
// nothing to a text. No libxml2 type appears in these headers.
#pragma once

#include "platform/cstr.h"
#include "platform/exceptions.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlDoc;

/// An error of the XML layer that a reader did not expect: an attribute read as a value when it
/// is not there, an XPath expression that does not compile. The readers catch it and fail.
class CXmlException : public CException
{
public:
    explicit CXmlException(const std::string& aWhat) : CException(aWhat) {}
};

/// A node of a loaded document: a light handle, valid while its document lives; it owns
/// nothing. A null handle answers every question with "nothing".
class CXmlNode
{
public:
    CXmlNode() = default;

    explicit operator bool() const { return m_node != nullptr; }
    bool IsElement() const;

    /// The qualified name of an element ("prefix:name"); "#text", "#comment", "#cdata-section",
    /// "#processing-instruction" for the other kinds.
    CString GetName() const;
    /// The name without its prefix; empty for nodes that are not elements.
    CString GetLocalName() const;
    /// The text of the node and its descendants (text and CDATA sections), with the white
    /// space at both ends removed.
    CString GetText() const;
    /// The same text as written, white space at its ends included: for the texts that a file
    /// of ours keeps as the user typed them and must read back alike.
    CString GetTextAsWritten() const;

    /// The value of an attribute found by its qualified name; empty when the element does not
    /// have it (the "null" that reading a missing attribute gives).
    std::optional<CString> GetAttribute(std::string_view aName) const;

    /// The value of the first child node as it stands, white space included (a text made
    /// only of blanks too); empty when the first child is an element or there is none.
    CString GetFirstChildValue() const;

    /// Child nodes other than text made only of white space: elements, comments, processing
    /// instructions, other text.
    CXmlNode GetFirstChild() const;
    CXmlNode GetNextSibling() const;
    bool     HasChildNodes() const { return static_cast<bool>(GetFirstChild()); }

    /// Nodes selected by an XPath expression evaluated at this node, in document order: a bare
    /// name selects the child elements of that name, "//name" every element of that name in
    /// the whole document. A bad expression raises CXmlException.
    std::vector<CXmlNode> SelectNodes(const char* aXPath) const;
    /// The first node of SelectNodes, or a null node.
    CXmlNode SelectSingleNode(const char* aXPath) const;

    // --- building ---------------------------------------------------------------------------
    /// Appends a child element and returns it.
    CXmlNode AppendElement(std::string_view aName);
    void     SetAttribute(std::string_view aName, const CString& aValue);
    /// Replaces the node's children by one text.
    void SetText(const CString& aText);

    friend bool operator==(const CXmlNode& a, const CXmlNode& b) { return a.m_node == b.m_node; }

private:
    friend class CXmlDocument;
    explicit CXmlNode(_xmlNode* aNode) : m_node(aNode) {}

    _xmlNode* m_node = nullptr;  ///< Not owned; belongs to the document.
};

/// A whole XML document in memory. Owns its tree; its nodes die with it.
class CXmlDocument
{
public:
    CXmlDocument();
    ~CXmlDocument();
    CXmlDocument(CXmlDocument&& aOther) noexcept;
    CXmlDocument& operator=(CXmlDocument&& aOther) noexcept;
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    /// Reads and parses a file. False when it cannot be read or is not well-formed XML
    /// (GetError then says why); the previous tree is dropped either way.
    bool Load(const std::filesystem::path& aPath);
    /// Parses a document held in memory (its encoding as it declares, UTF-8 by default).
    bool LoadXml(std::string_view aBytes);
    /// Why the last load failed; empty after a successful one.
    const std::string& GetError() const { return m_error; }
    /// The line and column of the last parse error (0 when unknown) and the parser's reason alone.
    int                GetErrorLine() const { return m_errorLine; }
    int                GetErrorColumn() const { return m_errorColumn; }
    const std::string& GetErrorReason() const { return m_errorReason; }

    /// The document element, or a null node.
    CXmlNode GetDocumentElement() const;
    /// The data of the processing instructions of target aTarget before the document element,
    /// in document order, as XML reads them: what follows the target and the white space after
    /// it, up to the "?>".
    std::vector<CString> GetPrologInstructions(std::string_view aTarget) const;

    // --- building ---------------------------------------------------------------------------
    /// Starts a new document (the old tree is dropped) with a document element of that name.
    CXmlNode CreateDocumentElement(std::string_view aName);
    /// The document as UTF-8 text with an XML declaration, indented unless aIndent is false
    /// (then nothing is added between elements).
    std::string SaveXml(bool aIndent = true) const;
    /// Writes SaveXml(aIndent) beside aPath and renames it over aPath. Raises CFileException.
    void Save(const std::filesystem::path& aPath, bool aIndent = true) const;

    /// The libxml2 document, for the schema validation; null when nothing is loaded.
    _xmlDoc* GetHandle() const { return m_doc; }

private:
    void free();
    bool parse(std::string_view aBytes, const char* aUrl);

    _xmlDoc*    m_doc = nullptr;  ///< owned
    std::string m_error;
    int         m_errorLine = 0;
    int         m_errorColumn = 0;
    std::string m_errorReason;
};

/// The text of a node's first child; empty for a null node or one without children.
CString FirstChildText(const CXmlNode& aNode);
/// A note of several lines as the lines the database files keep in elements of their own: split
/// at line feeds, each without the carriage return before it (a bare line feed keeps the
/// character before it).
std::vector<CString> SplitNoteLines(const CString& aNote);
