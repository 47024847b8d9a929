// CLabelManager: the labels of one host window, a label page.
//
// The manager owns its labels and keeps them in drawing order (the last visible label is on
// top), maps the logical page 2000 × −2000 onto the host's client area, draws the labels in
// three passes, routes the host's input to them, moves and resizes them with the mouse along
// alignment guides, anchors edges on a drop, and stores the whole page.
//
// The drag rectangle and the guides are state the host paints as an overlay over the page
// (GetDragRect, GetGuideRects); the labels themselves are redrawn only on the drop.
#pragma once

#include "graph2d/label.h"

#include <array>
#include <memory>
#include <vector>

class CArchive;
class CDC;

/// Picture types of the page export.
constexpr int PictureBmp = 0;
constexpr int PictureJpeg = 1;
constexpr int PictureGif = 2;
constexpr int PicturePng = 3;

class CLabelManager : public CObject
{
    KX_DECLARE_RUNTIME(CLabelManager)

public:
    /// A page of aHost (not owned; nullptr for a page without a window, e.g. one loaded).
    explicit CLabelManager(ILabelHost* aHost = nullptr);
    CLabelManager(const CLabelManager&) = delete;
    CLabelManager& operator=(const CLabelManager&) = delete;
    /// Deletes every label, first to last.
    ~CLabelManager() override;

    static CSize GetLogicalExtent() { return {2000, -2000}; }

    ILabelHost* GetHost() const { return m_host; }
    void        SetHost(ILabelHost* aHost) { m_host = aHost; }

    /// Maps the logical page onto aViewport (device pixels) or, for nullptr or an empty one,
    /// onto the client area (the whole device without a host; a centred part of the page
    /// when printing).
    void PrepareDC(CDC* aDC, const CRect* aViewport = nullptr) const;

    // --- Labels ---
    /// Takes ownership of aLabel and inserts it by layer and owner. The first visible label of
    /// an empty page becomes active. With aShow the label is redrawn.
    void    AddLabel(CLabel* aLabel, bool aShow);
    int     GetLabelCount() const { return static_cast<int>(m_labels.size()); }
    /// Throws CInvalidArgException outside the list.
    CLabel* GetLabel(int aIndex) const;
    int     FindLabel(const CLabel* aLabel) const;
    /// Announces the removal, deletes the label and repaints where it was.
    void    RemoveLabel(int aIndex);
    bool    DeleteLabel(CLabel* aLabel);
    /// Takes aLabel off the list without deleting it (after announcing the removal); the
    /// caller owns it. False when it is not listed.
    bool    DetachLabel(CLabel* aLabel);
    void    ShowLabel(CLabel* aLabel, bool aShow);
    void    InitialUpdate();
    /// Moves the label's group to the end of its layer (and owner) and repaints the overlaps.
    void    BringToFront(CLabel* aLabel);
    void    NotifyLabels(CLabel* aSender, unsigned aCode, std::intptr_t aParam);

    CLabel* GetActiveLabel() const { return m_active; }
    CLabel* GetHoveredLabel() const { return m_hovered; }
    int     GetHitCode() const { return m_hitCode; }
    void    Deactivate();
    /// Activates the hovered label (deactivating another) and brings it to front.
    void    ActivateHovered();

    void Invalidate(bool aErase);
    void InvalidateRect(const CRect* aDeviceRect, bool aErase);
    void SendSetCursor();

    bool IsLocked() const { return m_locked; }
    void SetLocked(bool aLocked) { m_locked = aLocked; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool aModified = true) { m_modified = aModified; }
    bool IsErasePending() const { return m_erase; }
    bool IsFullRedrawPending() const { return m_fullRedraw; }

    void SetExclusiveInput() { m_exclusive = true; }
    void ReleaseExclusiveInput() { m_exclusive = false; }
    bool HasExclusiveInput() const { return m_exclusive; }

    /// Draws the page: every visible label that is dirty, or all of them on a full redraw.
    void Draw(CDC* aDC, const CRect* aViewport = nullptr);
    /// Offers an input event of the host; true when handled (the host does nothing more).
    bool WndProc(const SLabelEvent& aEvent);
    /// A command: the active label first, then the page's own. True when handled.
    bool OnCmdMsg(int aCommand);

    // --- Dragging (client pixels) ---
    struct SGuide
    {
        CLabel*  label = nullptr;  ///< Not owned; the other label, nullptr when no guide
        int      coord = -1;       ///< the guide's y (top, bottom) or x (left, right)
        unsigned otherEdge = 0;    ///< the other label's edge it lies on
        int      start = -1;       ///< overlap along the edge
        int      end = -1;
    };
    enum GuideIndex { GuideTop = 0, GuideBottom = 1, GuideLeft = 2, GuideRight = 3 };
    bool          IsDragging() const { return m_dragging; }
    bool          IsDragRectShown() const { return m_dragShown; }
    const CRect&  GetDragRect() const { return m_dragRect; }
    const SGuide& GetGuide(int aIndex) const { return m_guides[static_cast<std::size_t>(aIndex)]; }
    /// The 2-pixel red bands the host paints for the guides found.
    std::vector<CRect> GetGuideRects() const;

    // --- Windows list ---
    /// The labels the windows list shows: named ones, with aOwnerFilter only those it owns.
    std::vector<CLabel*> GetListedLabels(const CLabel* aOwnerFilter) const;

    /// Hooks for the commands whose work needs the window layer (picture export, clipboard);
    /// set by the host's library. Each returns true when it handled the command.
    using CommandHook = bool (*)(CLabelManager& aManager, int aCommand);
    static void SetCommandHook(CommandHook aHook) { s_commandHook = aHook; }
    /// Puts a picture of the page of a size in pixels on the clipboard.
    using CopyHook = bool (*)(CLabelManager& aManager, CSize aSizePx);
    static void SetCopyHook(CopyHook aHook) { s_copyHook = aHook; }

    /// Copies the page to the clipboard at aHimetric (hundredths of a millimetre; 0 × 0: the
    /// size of the client area).
    void CopyMetafile(CSize aHimetric);
    /// Draws every visible label in list order into a picture of aSizePx pixels: no white
    /// page, no clipping, no handles.
    void DrawPicture(CDC* aDC, CSize aSizePx);
    /// True while DrawPicture runs: labels draw as on paper.
    bool IsDrawingPicture() const { return m_picture; }

    /// The page: version byte, the labels, the locked flag. Loading checks that every label,
    /// owner, anchor and data belongs to this page and that no edges follow each other in a
    /// loop; on any fault nothing of the page survives and CArchiveException is thrown.
    void Serialize(CArchive& ar) override;

    /// A device context for geometry in client pixels: the host's measuring device, or a
    /// plain one without a host, prepared for the whole page.
    class CMeasureDC;

private:
    friend class CLabel;

    void insertLabel(CLabel* aLabel);
    void hoverAt(const CPoint& aPoint);
    void dragStep(const CPoint& aPoint);
    void drop(const CPoint& aPoint);
    void clearGuides();
    void loadPage(CArchive& ar);

    ILabelHost*          m_host = nullptr;  ///< Not owned
    std::vector<CLabel*> m_labels;          ///< owned; drawing order
    bool                 m_locked = false;
    bool                 m_modified = false;
    bool                 m_erase = false;
    bool                 m_fullRedraw = false;
    CLabel*              m_hovered = nullptr;  ///< Not owned
    int                  m_hitCode = HitNone;
    CLabel*              m_active = nullptr;   ///< Not owned
    bool                 m_dragging = false;
    CPoint               m_dragStart;
    bool                 m_dragShown = false;
    CRect                m_dragRect;
    std::array<SGuide, 4> m_guides;
    bool                 m_exclusive = false;
    bool                 m_picture = false;

    static inline CommandHook s_commandHook = nullptr;
    static inline CopyHook    s_copyHook = nullptr;
};

/// A device context on the host's measuring device (or a plain one), prepared for the page.
class CLabelManager::CMeasureDC
{
public:
    explicit CMeasureDC(const CLabelManager* aManager);
    ~CMeasureDC();
    CDC* operator->() { return m_dc.get(); }
    CDC* get() { return m_dc.get(); }

private:
    std::unique_ptr<IDrawDevice> m_ownDevice;
    std::unique_ptr<CDC>         m_dc;
};
