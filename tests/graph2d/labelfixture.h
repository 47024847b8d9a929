// A label page on a fake host window: a 400 × 400 client area (5 logical units per pixel) on
// the recording backend, with what the page asked of its window kept for the checks.
#pragma once

#include "graph2d/labelmanager.h"
#include "platform/archive.h"
#include "ui/draw/dc.h"
#include "ui/draw/recorddevice.h"

#include <gtest/gtest.h>

#include <vector>

// Stands in for the window of a label page so that tests can drive a label manager directly.
// Requests from the manager end up in plain fields, while simulated mouse input goes the other
// way, through the manager's WndProc. Host and manager point at each other: the fixture passes the
// host's address to the manager and then sets the host's back pointer, which Mouse and Drag need
// before their first call.
class CFakeHost : public ILabelHost
{
public:
    static SDeviceCaps Caps(int aWidth, int aHeight)
    {
        SDeviceCaps caps;
        caps.widthPx = aWidth;
        caps.heightPx = aHeight;
        return caps;
    }

    explicit CFakeHost(int aWidth = 400, int aHeight = 400)
        : client(0, 0, aWidth, aHeight), device(Caps(aWidth, aHeight)) {}

    CRect GetClientRect() const override { return client; }
    // A null rectangle is recorded as the whole client area, so a check cannot tell it from an
    // explicit full rectangle.
    void  InvalidateRect(const CRect* aRect, bool aErase) override
    {
        invalidated.push_back({aRect ? *aRect : client, aErase});
    }
    void   UpdateWindow() override { ++updates; }
    void   RefreshOverlay() override { ++overlayRefreshes; }
    void   SetCapture() override { captured = true; }
    void   ReleaseCapture() override { captured = false; }
    void   SetFocus() override { ++focus; }
    void   SetCursor(int aCursor) override { cursor = aCursor; }
    // Asks the manager at once; if it declines, or none is attached yet, the arrow is set.
    void   SendSetCursor() override
    {
        SLabelEvent e;
        e.kind = SLabelEvent::Kind::SetCursor;
        if (!manager || !manager->WndProc(e))
            cursor = CursorArrow;
    }
    // The fixed offset keeps the two systems distinguishable: client (10, 20) becomes screen (110,
    // 70).
    CPoint ClientToScreen(const CPoint& aPoint) const override { return aPoint + CPoint(100, 50); }
    IDrawDevice& GetMeasureDevice() override { return device; }
    // Returns at once, so menuAnswer must be set before the event that opens the menu.
    int TrackPopupMenu(const SLabelMenu& aMenu, const CPoint& aScreenPoint) override
    {
        menus.push_back(aMenu);
        menuPoint = aScreenPoint;
        return menuAnswer;
    }
    // aChoice works both ways: the incoming value is kept in presetChoice, then overwritten even
    // when fixedOk is false.
    bool AskFixedBorder(bool aHorizontal, int& aChoice) override
    {
        asked.push_back(aHorizontal);
        presetChoice = aChoice;
        aChoice = fixedChoice;
        return fixedOk;
    }

    /// The mouse as Windows reports it: a hit test, then the message.
    bool Mouse(SLabelEvent::Kind aKind, int x, int y, unsigned aFlags = 0)
    {
        SLabelEvent e;
        e.point = CPoint(x, y);
        e.flags = aFlags;
        e.kind = SLabelEvent::Kind::NcHitTest;
        manager->WndProc(e);
        e.kind = aKind;
        // Only this message's result is returned; that of the hit test is dropped.
        return manager->WndProc(e);
    }
    /// Press, moves along the way, release.
    void Drag(CPoint aFrom, CPoint aTo, int aSteps = 3)
    {
        Mouse(SLabelEvent::Kind::LButtonDown, aFrom.x, aFrom.y, MK_LBUTTON);
        // Multiplying before dividing makes the last move land exactly on aTo: from 10 to 20 in
        // three steps gives 13, 16, 20.
        for (int i = 1; i <= aSteps; ++i)
            Mouse(SLabelEvent::Kind::MouseMove, aFrom.x + (aTo.x - aFrom.x) * i / aSteps,
                  aFrom.y + (aTo.y - aFrom.y) * i / aSteps, MK_LBUTTON);
        Mouse(SLabelEvent::Kind::LButtonUp, aTo.x, aTo.y);
    }

    struct SInvalid
    {
        CRect rect;
        bool  erase;
    };

    // Changing this later does not resize the device, whose caps are fixed in the constructor.
    CRect                   client;
    CRecordingDevice        device;
    CLabelManager*          manager = nullptr;  ///< Not owned
    std::vector<SInvalid>   invalidated;
    std::vector<SLabelMenu> menus;
    CPoint                  menuPoint;
    std::vector<bool>       asked;
    int  menuAnswer = 0;
    int  fixedChoice = 1;
    int  presetChoice = -1;
    bool fixedOk = true;
    int  cursor = -1;
    int  updates = 0;
    int  overlayRefreshes = 0;
    int  focus = 0;
    bool captured = false;
};

/// A label of a fixed natural size that records the notifications it receives.
class CBoxLabel : public CLabel
{
    KX_DECLARE_RUNTIME(CBoxLabel)

public:
    explicit CBoxLabel(CLabelManager* aManager = nullptr, CSize aSize = {200, 100}, CLabelData* aData = nullptr)
        : CLabel(aManager, aData), size(aSize) {}

    CSize GetSize(CDC*) override { return size; }
    void  OnLabelChanged(CLabel* aSender, unsigned aCode, std::intptr_t aParam) override
    {
        // Noted before the base class reacts, so any notification set off by that reaction comes
        // later in the list.
        codes.push_back(aCode);
        CLabel::OnLabelChanged(aSender, aCode, aParam);
    }

    /// Stores the label part in its first version (no name, no visibility).
    void Serialize(CArchive& ar) override
    {
        // Loading takes the normal path even with the flag set.
        if (!(ar.IsStoring() && storeAsVersion1))
            return CLabel::Serialize(ar);
        // The order and widths of these writes are the stored format; changing one shifts
        // everything after it.
        ar << std::uint8_t{1};
        ar.WriteObject(GetManager());
        ar << std::int32_t{0} << GetLayer() << std::int32_t{0};
        for (unsigned edge : {EdgeLeft, EdgeTop, EdgeRight, EdgeBottom})
        {
            CLabelCoord c = GetCoord(edge);
            c.Serialize(ar);
        }
        ar << static_cast<std::int32_t>(GetBkColor()) << static_cast<std::int32_t>(GetBkMode());
    }

    CSize                 size;
    std::vector<unsigned> codes;
    bool                  storeAsVersion1 = false;
};

struct LabelPageFixture : ::testing::Test
{
    CFakeHost     host;
    // Declared after host, so it is destroyed first, while the host still exists.
    CLabelManager manager{&host};

    LabelPageFixture() { host.manager = &manager; }

    /// A label fixed at a logical rectangle, added to the page.
    CBoxLabel* Box(int aLeft, int aTop, int aRight, int aBottom, std::uint8_t aLayer = 128, CLabel* aOwner = nullptr)
    {
        auto* label = new CBoxLabel(&manager);
        label->SetLayer(aLayer);
        label->SetOwner(aOwner);
        label->SetPosition(aLeft, aTop, aRight, aBottom);
        manager.AddLabel(label, false);
        return label;
    }
    CRect Rect(CLabel* aLabel)
    {
        CLabelManager::CMeasureDC dc(&manager);
        return aLabel->GetRect(dc.get());
    }
    CRect DeviceRect(CLabel* aLabel)
    {
        CLabelManager::CMeasureDC dc(&manager);
        return aLabel->GetDeviceRect(dc.get());
    }
    int Index(CLabel* aLabel) const { return manager.FindLabel(aLabel); }
};
