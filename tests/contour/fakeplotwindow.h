// A plot window for controller tests: a fixed client size, the headless context that the test
// made current, and a record of repaint requests and posted calls.
#pragma once

#include "contour/plot/plotwindow.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class FakePlotWindow : public ContourSpace::IPlotWindow
{
public:
    FakePlotWindow(int aWidth, int aHeight) : width(aWidth), height(aHeight) {}

    void  RequestRepaint(bool) override { ++repaints; }
    CSize GetClientSize() const override { return {width, height}; }
    void  SetFocus() override {}
    void  CaptureMouse() override { captured = true; }
    void  ReleaseMouse() override { captured = false; }
    bool  HasCapture() const override { return captured; }
    void  SetCursorResource(unsigned aId) override { cursor = aId; }
    bool  MakeCurrent() override { return hasContext; }
    void  ReleaseCurrent() override
    {
        if (onRelease)
            onRelease();
    }
    void  SwapBuffers() override { ++swaps; }
    /// Queued; RunPosted runs them on the test's thread, as the GUI loop would.
    void PostToGuiThread(std::function<void()> aCall) override
    {
        std::lock_guard lock(m_lock);
        m_posted.push_back(std::move(aCall));
        ++posted;
    }
    void RunPosted()
    {
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard lock(m_lock);
            calls.swap(m_posted);
        }
        for (auto& call : calls)
            call();
    }

    int              width, height;
    bool             hasContext = true;
    bool             captured = false;
    unsigned         cursor = 0;
    int              repaints = 0;
    int              swaps = 0;
    std::atomic<int> posted{0};
    /// Runs when the plot releases its context (the plot loads its bodies just before).
    std::function<void()> onRelease;

private:
    std::mutex                         m_lock;
    std::vector<std::function<void()>> m_posted;
};
