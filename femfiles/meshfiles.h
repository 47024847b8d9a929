// Node and element files (".ANO", ".JOI") of the finite-element meshes: the profile templates
// of the part shapes and the meshes of external forming runs.
//
// Both are object archives of one array of bodies; each body holds an array of nodes or of
// elements. Byte layout (little-endian; the archive's count form and tagged object records,
// platform/archive.h):
//   body count; per body an object record of class "CANOObject" / "CJOIObject" (schema 1):
//     item count; per item an object record of class "CANONode" / "CJOIElement" (schema 1):
//       CANONode: three doubles x, y and a third value that no reader uses;
//       CJOIElement: int32 n, n uint32 node indexes (0-based, into the node array of the same
//       body of the node file), int32 attribute (the material id), int32 reserved (-1).
// The two files are read separately; CheckMeshFiles tells whether they fit together.
#pragma once

#include "platform/collections.h"
#include "platform/object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace FileLib
{
class CEdgeObjectConditions;

/// One node of a node file.
class CANONode : public CObject
{
    KX_DECLARE_RUNTIME(CANONode)

public:
    CANONode() = default;
    CANONode(double aX, double aY, double aThird = 0.0) : m_x(aX), m_y(aY), m_third(aThird) {}

    void Serialize(CArchive& ar) override;

    double GetX() const { return m_x; }
    double GetY() const { return m_y; }
    double GetThird() const { return m_third; }

private:
    double m_x = 0.0;      ///< first coordinate in the body's cross-section
    double m_y = 0.0;      ///< second coordinate
    double m_third = 0.0;  ///< stored and read; its meaning is not settled
};

/// One body of a node file: its nodes.
class CANOObject : public CObject
{
    KX_DECLARE_RUNTIME(CANOObject)

public:
    void Serialize(CArchive& ar) override;

    int             GetNodeCount() const { return m_nodes.GetSize(); }
    /// Node i; an index outside raises CInvalidArgException.
    const CANONode& GetNode(int aIndex) const { return *m_nodes.GetAt(aIndex); }
    void            AddNode(std::unique_ptr<CANONode> aNode) { m_nodes.Add(std::move(aNode)); }
    void            RemoveAll() { m_nodes.RemoveAll(); }

private:
    CTypedPtrArray<CANONode> m_nodes;
};

/// One element of an element file.
class CJOIElement : public CObject
{
    KX_DECLARE_RUNTIME(CJOIElement)

public:
    CJOIElement() = default;
    CJOIElement(std::vector<std::uint32_t> aNodes, int aAttribute) : m_nodes(std::move(aNodes)), m_attribute(aAttribute) {}

    void Serialize(CArchive& ar) override;

    /// 3, 4, 6 or 8 for the kinds the calculation handles; the file may hold any count.
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    /// Node index j (0-based into the body's nodes); j outside raises CInvalidArgException.
    std::uint32_t GetNodeIndex(int aLocal) const;
    /// The material id; -1 until read.
    int GetAttribute() const { return m_attribute; }

private:
    std::vector<std::uint32_t> m_nodes;
    int                        m_attribute = -1;
};

/// One body of an element file: its elements.
class CJOIObject : public CObject
{
    KX_DECLARE_RUNTIME(CJOIObject)

public:
    void Serialize(CArchive& ar) override;

    int                GetElementCount() const { return m_elements.GetSize(); }
    /// Element i; an index outside raises CInvalidArgException.
    const CJOIElement& GetElement(int aIndex) const { return *m_elements.GetAt(aIndex); }
    void               AddElement(std::unique_ptr<CJOIElement> aElement) { m_elements.Add(std::move(aElement)); }
    void               RemoveAll() { m_elements.RemoveAll(); }

private:
    CTypedPtrArray<CJOIElement> m_elements;
};

/// The contents of a node file. Owns its bodies.
class CANOFile : public CObject
{
public:
    /// Reads a node file, denying other writers meanwhile: 1 on success, 0 on any failure
    /// (missing, short or corrupt file, or one another holder locked for writing); the bodies
    /// read before a failure stay. Load a file once into a new object.
    int  Load(const std::filesystem::path& aPath);
    /// Writes the bodies in the file layout. Raises CFileException.
    void Save(const std::filesystem::path& aPath) const;

    int               GetBodyCount() const { return m_bodies.GetSize(); }
    /// Body i; an index outside raises CInvalidArgException.
    const CANOObject& GetBody(int aIndex) const { return *m_bodies.GetAt(aIndex); }
    void              AddBody(std::unique_ptr<CANOObject> aBody) { m_bodies.Add(std::move(aBody)); }
    void              RemoveAll() { m_bodies.RemoveAll(); }

private:
    CTypedPtrArray<CANOObject> m_bodies;
};

/// The contents of an element file. Owns its bodies.
class CJOIFile : public CObject
{
public:
    /// As CANOFile::Load.
    int  Load(const std::filesystem::path& aPath);
    void Save(const std::filesystem::path& aPath) const;

    int               GetBodyCount() const { return m_bodies.GetSize(); }
    const CJOIObject& GetBody(int aIndex) const { return *m_bodies.GetAt(aIndex); }
    void              AddBody(std::unique_ptr<CJOIObject> aBody) { m_bodies.Add(std::move(aBody)); }
    void              RemoveAll() { m_bodies.RemoveAll(); }

private:
    CTypedPtrArray<CJOIObject> m_bodies;
};

/// Whether a node file and an element file fit together: the same number of bodies, and every
/// node index of an element inside the nodes of its body. Empty when they fit, else what does
/// not. The readers do not check this; whoever builds a model from the two does.
std::string CheckMeshFiles(const CANOFile& aNodes, const CJOIFile& aElements);

/// Whether the edge conditions of one object fit the elements of its body: every element
/// index inside the elements, and every local edge index inside the edges of its element
/// (3 for 3- and 6-node, 4 for 4- and 8-node elements; other kinds have no edges here). Empty
/// when they fit, else what does not.
std::string CheckEdgeConditions(const CEdgeObjectConditions& aConditions, const CJOIObject& aElements);
} // namespace FileLib
