// CBaseObject: the base of everything that lies on a contour plot, bodies and page objects.
#pragma once

#include "contour/model/win.h"
#include "platform/object.h"

class CDC;

namespace ContourSpace
{

class COpenGLChecker;
class COverlay;
class IPlotHost;

/// Object kinds: IsType answers for a whole family, GetType gives an object's own code.
enum ObjectKind
{
    kKindBase = -1,
    kKindAnyBody = 0,
    kKindMesh = 1,
    kKindScalar = 2,
    kKindVector = 3,
    kKindSpline = 4,
    kKindMaterial = 5,
    kKindGeometry = 6,
    kKindMacro = 7,
    kKindMacroValue = 8,
    kKindMacroScalar = 9,
    kKindMacroMaterial = 10,
    kKindLabel = 11,
    kKindTitle = 12,
    kKindAnyScale = 13,
    kKindColourScale = 14,
    kKindDiscreteScale = 15,
    kKindTextWindow = 16,
    kKindProfile = 17,
    kKindProfileLabel = 18,
    kKindCoordinate = 19,
};

/// Id, selection, visibility, the plot's viewport and the print factors that every plot
/// object carries. The plot (host) owns its objects; an object only points back to it.
class CBaseObject : public CObject
{
    KX_DECLARE_RUNTIME(CBaseObject)

public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject& aOther) { Copy(aOther); }
    CBaseObject& operator=(const CBaseObject&) = delete;
    ~CBaseObject() override = default;

    /// Copies the seven common fields (nothing when aOther is this).
    virtual CBaseObject& Copy(const CBaseObject& aOther);
    virtual bool IsType(int aKind) const { return aKind == kKindBase; }
    virtual int  GetType() const { return kKindBase; }
    /// Draws with OpenGL, the plot's context current.
    virtual void Draw() {}
    /// Measures the object's texts before the OpenGL pass.
    virtual void Measure(CDC& /*aDc*/) {}
    virtual void SetWin(const CWin& aWin) { m_win.Assign(aWin); }
    virtual CWin* GetWin() { return &m_win; }
    const CWin&   GetViewport() const { return m_win; }
    /// aX, aY: window pixel.
    virtual bool HitTest(int /*aX*/, int /*aY*/) { return false; }
    virtual int  GetId() const { return m_id; }
    virtual void SetId(int aId) { m_id = aId; }
    virtual void Select() { m_selected = true; }
    virtual void Deselect() { m_selected = false; }
    virtual bool IsSelected() const { return m_selected; }
    virtual bool IsActive() const { return m_selected; }
    /// Mouse drags: what they show while under way goes into aOverlay.
    virtual void BeginMove(int /*aX*/, int /*aY*/, COverlay& /*aOverlay*/) {}
    virtual void EndMove() {}
    virtual void MoveTo(int /*aX*/, int /*aY*/, COverlay& /*aOverlay*/) {}
    virtual void Show() { m_visible = true; }
    virtual void Hide() { m_visible = false; }
    virtual bool IsVisible() const { return m_visible; }
    virtual void SetVisible(bool aVisible) { m_visible = aVisible; }
    /// The visible flag as one 32-bit int.
    void Serialize(CArchive& ar) override;

    IPlotHost* GetManager() const { return m_manager; }
    void       SetManager(IPlotHost* aHost) { m_manager = aHost; }
    /// The plot's display-list registry; null without a plot.
    COpenGLChecker* GetListRegistry() const;

    void   SetPrintScaleX(double f) { m_printX = f; }
    void   SetPrintScaleY(double f) { m_printY = f; }
    double GetPrintScaleX() const { return m_printX; }
    double GetPrintScaleY() const { return m_printY; }
    // Pixel sizes while printing: factor times n plus a half, truncated towards zero.
    int    ScaleX(int n) const;
    int    ScaleY(int n) const;
    /// For sizes without a direction (line widths, font heights).
    int    ScaleXY(int n) const;
    CRect  ScaleRect(int aLeft, int aTop, int aRight, int aBottom) const;
    CPoint ScalePoint(int x, int y) const { return {ScaleX(x), ScaleY(y)}; }

private:
    int        m_id = 0;
    bool       m_selected = false;
    bool       m_visible = true;
    CWin       m_win = ZeroWin();
    double     m_printX = 1.0;
    double     m_printY = 1.0;
    IPlotHost* m_manager = nullptr;  ///< not owned

    /// Every field 0, zoom and aspect too: an object has no viewport until the plot gives one.
    static CWin ZeroWin();
};

} // namespace ContourSpace
