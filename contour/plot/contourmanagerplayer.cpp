// The plot controller's frame player: its commands, the drawing of a frame and the plot
// rectangle that the player's toolbar leaves.
#define GL_GLEXT_PROTOTYPES 1  // glWindowPos2i (OpenGL 1.4)

#include "contour/plot/contourmanager.h"
#include "contour/plot/plotwindow.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace ContourSpace
{

void CContourManager::CloseVideo()
{
    m_player.CloseVideo();
    if (m_window && m_window->IsDocumentView())
        m_layout = true;
}

CRect CContourManager::GetPlotRect() const
{
    if (!m_window)
        return {};
    const CSize size = m_window->GetClientSize();
    const IPlayerBar* bar = m_player.GetBar();
    const int below = bar && bar->HasWindow() ? bar->GetBarHeight() : 0;
    return {0, 0, size.cx, std::max(0, size.cy - below)};
}

CSize CContourManager::GetToolbarSize(int aRows, int aColumns) const
{
    const IPlayerBar* bar = m_player.GetBar();
    if (!bar || !bar->HasWindow())
        return {0, 0};
    const CSize button = bar->GetButtonSize();
    return {button.cx * aColumns, button.cy * aRows};
}

void CContourManager::DrawCurrentFrame()
{
    DrawFrame(m_player.GetCurrentFrame());
}

void CContourManager::DrawFrame(int aFrame)
{
    if (!m_window || !MakeCurrent())
        return;
    const CSize client = m_window->GetClientSize();
    glViewport(0, 0, client.cx, client.cy);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const IFrameSource* source = m_player.GetSource();
    CFramePicture picture;
    if (source && source->GetFrame(aFrame, picture) && picture.width > 0 && picture.height > 0 &&
        picture.rgb.size() >= size_t(picture.width) * size_t(picture.height) * 3)
    {
        const CRect at = FrameDrawRect(GetPlotRect(), picture.width, picture.height);
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows come from the top: drawn downwards from the upper left corner.
        glWindowPos2i(at.left, client.cy - at.top);
        glPixelZoom(float(at.right - at.left) / float(picture.width), -float(at.bottom - at.top) / float(picture.height));
        glDrawPixels(picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
        glPixelZoom(1.0f, 1.0f);
    }
    glFinish();
    m_window->SwapBuffers();
    ReleaseCurrent();
    if (IPlayerBar* bar = m_player.GetBar(); source && source->HasFrameTexts() && bar)
        bar->PostFrameText(source->GetFrameText(aFrame));
}

bool CContourManager::OnPlayerCommand(int aId, int aPosition)
{
    const auto show = [this](int aFrame) {
        m_player.SetCurrentFrame(aFrame);
        if (IPlayerBar* bar = m_player.GetBar())
            bar->PostFramePosition(m_player.GetCurrentFrame());
        DrawCurrentFrame();
    };
    switch (aId)
    {
    case kCmdFirstFrame:
    case kCmdLastFrame:
        if (m_player.IsCommandEnabled(aId))
            show(aId == kCmdFirstFrame ? m_player.GetFirstFrame() : m_player.GetLastFrame());
        return true;
    case kCmdPlayForwards:
    case kCmdPlayBackwards:
        if (m_window && m_player.IsCommandEnabled(aId))
            // Each step draws its frame on the GUI thread; a step for a plot that is gone, or
            // one that a stop, another frame or another source has overtaken, is dropped.
            m_player.Play(aId == kCmdPlayForwards ? kPlayForwards : kPlayBackwards,
                          [window = m_window, self = std::weak_ptr<CContourManager*>(m_self)](int aFrame,
                                                                                              unsigned aTurn) {
                              window->PostToGuiThread([self, aFrame, aTurn] {
                                  if (auto plot = self.lock(); plot && (*plot)->m_player.IsTurnCurrent(aTurn))
                                      (*plot)->DrawFrame(aFrame);
                              });
                          });
        return true;
    case kCmdStopPlaying:
        if (m_player.IsCommandEnabled(aId))
        {
            m_player.Stop();
            show(m_player.GetCurrentFrame());
        }
        return true;
    case kCmdFrameSlider:
        if (!m_player.IsVideo())
            return true;
        m_player.Stop();
        show(aPosition);
        return true;
    default: return false;
    }
}

} // namespace ContourSpace
