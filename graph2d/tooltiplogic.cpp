/*
 * Picks the tool under the mouse, drives its tip through a show and a hide timer, and computes the
 * tip's position, size and picture. MouseMove finds the tool and starts the show timer;
 * OnShowTimer leads to ShowAt, which places the tip and starts the hide timer; OnHideTimer,
 * ButtonDown and Pop take the tip down. These steps share m_current, m_visible, m_capturing and
 * the two timer flags. Mouse moves do nothing until SetActive(true). The free functions keep no
 * state; measuring and painting split the text into runs the same way, so a tip measured with the
 * same arguments fits its text.
 */
#include "graph2d/tooltiplogic.h"

#include "graph2d/symboltext.h"
#include "ui/draw/dc.h"

#include <algorithm>

KX_IMPLEMENT_ABSTRACT(CToolTipInfo, CObject)

// --- CToolTipInfo ----------------------------------------------------------------------------

CToolTipInfo::CToolTipInfo(void* aWindow, const CString* aText, const CRect* aRect, int aId, void* aData,
                           Callback aCallback)
    : m_window(aWindow), m_id(aId), m_data(aData), m_callback(std::move(aCallback))
{
    // Only a null text sets NoText. An empty text counts as given, so ShowAt does not ask the
    // owner for it.
    if (aText)
        m_text = *aText;
    else
        m_flags |= NoText;
    if (aRect)
    {
        m_rect = *aRect;
        m_flags |= HasRect;
    }
}

bool CToolTipInfo::HitTest(IToolTipHost& aHost, CPoint aScreen)
{
    CPoint client;
    CRect  clientRect;
    if (!aHost.ToClient(m_window, aScreen, client, clientRect))
        return false;
    if (!clientRect.PtInRect(client))
        return false;
    if ((m_flags & HasRect) && !m_rect.PtInRect(client))
        return false;
    // The callback is asked only when data is set too; otherwise being inside the area is enough.
    if (m_data && m_callback)
        return m_callback(m_data, client.x, client.y, *this);
    return true;
}

// --- CToolTipLogic ---------------------------------------------------------------------------

CToolTipInfo* CToolTipLogic::AddTool(void* aWindow, const CString* aText, const CRect* aRect, int aId, void* aData,
                                     CToolTipInfo::Callback aCallback)
{
    for (const auto& tool : m_tools)
        if (tool->m_window == aWindow && tool->m_id == aId)
            return tool.get();
    // Held by unique_ptr, a tool keeps its address while the list grows, so m_current and the
    // returned pointer stay valid until RemoveTool.
    m_tools.push_back(std::make_unique<CToolTipInfo>(aWindow, aText, aRect, aId, aData, std::move(aCallback)));
    return m_tools.back().get();
}

bool CToolTipLogic::RemoveTool(void* aWindow, int aId)
{
    auto it = std::find_if(m_tools.begin(), m_tools.end(),
                           [&](const auto& t) { return t->m_window == aWindow && t->m_id == aId; });
    if (it == m_tools.end())
        return false;
    // Pop clears m_current, which would otherwise point at the tool destroyed by the erase.
    if (it->get() == m_current)
        Pop();
    m_tools.erase(it);
    return true;
}

CToolTipInfo* CToolTipLogic::HitTest(CPoint aScreen)
{
    for (const auto& tool : m_tools)
        if (tool->HitTest(m_host, aScreen))
            return tool.get();
    return nullptr;
}

void CToolTipLogic::startShow(int aDelay)
{
    m_host.StartTimer(TOOLTIP_SHOW_TIMER, aDelay);
    m_showTimer = true;
}

void CToolTipLogic::stopShow()
{
    if (m_showTimer)
        m_host.StopTimer(TOOLTIP_SHOW_TIMER);
    m_showTimer = false;
}

void CToolTipLogic::startHide()
{
    m_host.StartTimer(TOOLTIP_HIDE_TIMER, m_hideDelay);
    m_hideTimer = true;
}

void CToolTipLogic::stopHide()
{
    if (m_hideTimer)
        m_host.StopTimer(TOOLTIP_HIDE_TIMER);
    m_hideTimer = false;
}

void CToolTipLogic::hide()
{
    if (!m_visible)
        return;
    m_host.HideTip();
    // Cleared before the notification, so an owner asking IsVisible() from it already gets false.
    m_visible = false;
    m_host.Notify(TTN_EX_HIDDEN);
}

void CToolTipLogic::MouseMove(void* aWindow, CPoint aScreen, bool aWindowsOk)
{
    if (!m_active)
        return;
    CToolTipInfo* tool = aWindowsOk ? HitTest(aScreen) : nullptr;
    if (!tool)
    {
        Pop();
        return;
    }
    m_lastPoint = aScreen;
    // On the same tool a move only restarts a timer that is running: the tip waits for the mouse
    // to rest, and a visible tip stays while the mouse moves. After a button press or a timeout no
    // timer runs, so the tip stays away until another tool is reached or this one is left.
    if (tool == m_current)
    {
        if (m_showTimer)
            startShow(m_showDelay);
        if (m_hideTimer)
            startHide();
        return;
    }
    m_current = tool;
    if (!m_capturing)
    {
        m_host.Capture(aWindow);
        m_capturing = true;
    }
    // The full delay applies unless a tip is up with only its hide timer running; then 500 ms
    // becomes 250.
    if (m_showTimer || !m_hideTimer)
        startShow(m_showDelay);
    else
    {
        // The tip shows another tool: it goes, and the new one follows sooner.
        stopHide();
        hide();
        startShow(m_showDelay / 2);
    }
}

void CToolTipLogic::ButtonDown()
{
    if (!m_active)
        return;
    hide();
    if (m_capturing)
    {
        m_host.Release();
        m_capturing = false;
    }
    stopShow();
    stopHide();
}

void CToolTipLogic::OnShowTimer()
{
    // Stopped first, so one start gives one showing.
    stopShow();
    if (m_current)
        ShowAt(m_lastPoint);
}

void CToolTipLogic::OnHideTimer()
{
    stopHide();
    hide();
}

void CToolTipLogic::ShowAt(CPoint aScreen)
{
    if (!m_current)
        return;
    // The flag is not cleared, so the owner is asked again at each showing and sets m_text during
    // the call.
    if (m_current->m_flags & CToolTipInfo::NoText)
        m_host.Notify(TTN_EX_NEEDTEXT);
    if (!m_current)
        return;  // the owner removed the tool meanwhile
    // The text goes first because the window takes its size from it before it is placed.
    m_host.SetTipText(m_current->m_text);
    if (m_visible)
    {
        m_host.PlaceTip(aScreen, false);
        m_host.Notify(TTN_EX_MOVED);
    }
    else
    {
        m_host.PlaceTip(aScreen, true);
        m_visible = true;
        m_host.Notify(TTN_EX_SHOWN);
    }
    startHide();
}

void CToolTipLogic::Pop()
{
    // Hiding comes first, while m_current is still set, so the owner can read the tool during
    // TTN_EX_HIDDEN.
    hide();
    if (m_capturing)
    {
        m_host.Release();
        m_capturing = false;
    }
    stopShow();
    stopHide();
    m_current = nullptr;
}

// --- Placement and painting ------------------------------------------------------------------

CPoint ToolTipPosition(CPoint aPoint, CSize aTip, CSize aScreen, int aCursorHeight, int aStyle)
{
    int x = aPoint.x;
    if ((aStyle & 0xF0) == 0x10)
        x -= aTip.cx / 2;
    else if ((aStyle & 0xF0) == 0x20)
        x -= aTip.cx;
    // Point (790, 580), tip 100 × 20, screen 800 × 600, cursor height 32, centred: x is 740,
    // pulled back to 700; y is 580 + 19 = 599, which passes the bottom and becomes 560.
    int y = aPoint.y + aCursorHeight * 3 / 5;
    if (x < 0)
        x = 0;
    else if (x + aTip.cx > aScreen.cx)
        x = aScreen.cx - aTip.cx;
    if (y < 0)
        y = 0;
    if (y + aTip.cy > aScreen.cy)
    {
        y = aPoint.y - aTip.cy;
        if (y < 0)
            y = 0;
    }
    return CPoint(x, y);
}

SToolTipFonts MakeToolTipFonts(int aPixelsPerInch, const CString& aFace)
{
    SToolTipFonts fonts;
    // A negative height asks for character height without internal leading. The 36 rounds to
    // nearest: at 96 pixels per inch, 804 / 72 gives -11.
    const int     height = -((8 * aPixelsPerInch + 36) / 72);
    fonts.plain.lfHeight = height;
    fonts.plain.lfWeight = FW_NORMAL;
    fonts.plain.lfCharSet = DEFAULT_CHARSET;
    std::u16string face;
    for (wchar_t c : aFace.str())
        face += static_cast<char16_t>(c);
    SetFaceName(fonts.plain, face.c_str());
    fonts.symbol = fonts.plain;
    fonts.symbol.lfCharSet = SYMBOL_CHARSET;
    SetFaceName(fonts.symbol, u"Symbol");
    return fonts;
}

namespace
{
// Measures each run in its own font and leaves the plain font selected, which both callers rely on
// for their height.
int RunsWidth(CDC* aDC, const std::vector<SSymbolRun>& aRuns, CFont& aPlain, CFont& aSymbol)
{
    int width = 0;
    for (const SSymbolRun& run : aRuns)
    {
        aDC->SelectObject(run.symbol ? &aSymbol : &aPlain);
        width += aDC->GetTextExtent(run.text).cx;
    }
    aDC->SelectObject(&aPlain);
    return width;
}
} // namespace

CSize MeasureToolTip(CDC* aDC, const CString& aText, const SToolTipFonts& aFonts, wchar_t aOpen, wchar_t aClose)
{
    CFont plain, symbol;
    plain.CreateFontIndirect(aFonts.plain);
    symbol.CreateFontIndirect(aFonts.symbol);
    CFont*     old = aDC->SelectObject(&plain);
    const int  width = RunsWidth(aDC, SplitSymbolRuns(aText, aOpen, aClose), plain, symbol);
    TEXTMETRIC metrics;
    aDC->GetTextMetrics(&metrics);
    // The old font goes back before the local fonts are destroyed.
    if (old)
        aDC->SelectObject(old);
    return CSize(width + 6, metrics.tmHeight + metrics.tmExternalLeading + 4);
}

void PaintToolTip(CDC* aDC, CSize aSize, const CString& aText, const SToolTipFonts& aFonts, int aStyle,
                  COLORREF aTextColour, COLORREF aBackground, wchar_t aOpen, wchar_t aClose)
{
    CFont plain, symbol;
    plain.CreateFontIndirect(aFonts.plain);
    symbol.CreateFontIndirect(aFonts.symbol);
    CFont* oldFont = aDC->SelectObject(&plain);
    aDC->SetBkMode(TRANSPARENT);
    aDC->SetTextColor(aTextColour);
    CBrush  fill(aBackground);
    CBrush  hollow;
    CBrush* oldBrush = aDC->SelectObject((aStyle & 0x100) ? &hollow : &fill);
    const int w = aSize.cx, h = aSize.cy;
    // Rectangle and Polygon draw frame and background together, so any other value of these bits
    // leaves just the text.
    if ((aStyle & 0x0F) == 0)
        aDC->Rectangle(0, 0, w, h);
    else if ((aStyle & 0x0F) == 1)
    {
        // Corners cut at the 8 × 8 ellipse's quarter: the rounded frame of the tip.
        const CPoint frame[] = {{3, 0}, {w - 4, 0}, {w - 1, 3}, {w - 1, h - 4}, {w - 4, h - 1},
                                {3, h - 1}, {0, h - 4}, {0, 3}};
        aDC->Polygon(frame, 8);
    }
    const std::vector<SSymbolRun> runs = SplitSymbolRuns(aText, aOpen, aClose);
    // With w = 56 and a text of 50 the text starts at 28 - 25 = 3, half of the 6 pixels that
    // MeasureToolTip adds.
    const int                     textWidth = RunsWidth(aDC, runs, plain, symbol);
    const int                     textHeight = aDC->GetTextExtent(CString(L"A")).cy;
    DrawSymbolText(aDC, aText, w / 2 - textWidth / 2, (h - textHeight) / 2, CRect(0, 0, w, h), false, aOpen, aClose,
                   aFonts.symbol);
    if (oldBrush)
        aDC->SelectObject(oldBrush);
    if (oldFont)
        aDC->SelectObject(oldFont);
}
