// The plot controller's drawing: projections, the paint of the page objects and the title,
// and the layout of the viewport after a size or title change.
#include "contour/plot/contourmanager.h"

#include "contour/model/marks.h"
#include "contour/modelgl/body.h"
#include "contour/plot/coordinate.h"
#include "contour/plot/plotwindow.h"
#include "contour/plot/profile.h"
#include "contour/plot/scale.h"
#include "contour/plot/snapingmanager.h"
#include "contour/plot/title.h"
#include "contour/plot/valuelabel.h"

#include <GL/gl.h>

#include <cmath>

namespace ContourSpace
{

namespace
{
/// The plot's normalised plane, x from -aspect to +aspect and y from -1 to 1, seen straight on
/// with depths from -aDepth to +aDepth; leaves the model-view matrix current.
void LoadPlaneProjection(double aAspect, double aDepth)
{
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies onto the current matrix, so the identity goes in first; otherwise
    // repeated calls would compound.
    glLoadIdentity();
    glOrtho(-aAspect, aAspect, -1.0, 1.0, -aDepth, aDepth);
    glMatrixMode(GL_MODELVIEW);
}

/// Value labels, profiles and profile labels stand on a body (a profile label through its
/// profile) and are measured and drawn only while it is shown; other objects always.
bool StandsOnShownBody(const CContourManager& aPlot, const CBaseObject& aObject)
{
    int bodyId = 0;
    if (aObject.IsType(kKindLabel))
        bodyId = static_cast<const CLabel&>(aObject).GetBodyId();
    else if (aObject.IsType(kKindProfile))
        bodyId = static_cast<const CProfile&>(aObject).GetBodyId();
    else if (aObject.IsType(kKindProfileLabel))
    {
        const CBaseObject* profile = aPlot.FindProfileById(static_cast<const CProfileLabel&>(aObject).GetProfileId());
        // A label whose profile can't be found counts as not shown, just like one whose body is
        // missing below.
        if (!profile || !profile->IsType(kKindProfile))
            return false;
        bodyId = static_cast<const CProfile&>(*profile).GetBodyId();
    }
    else
        return true;
    const CBody* body = aPlot.FindBodyById(bodyId);
    return body && body->IsVisible();
}
} // namespace

namespace
{
double Radians(double aDegrees) { return aDegrees * 6.283185307179586 / 360.0; }

/// The look-at matrix of an eye at aEye looking at the origin with y up, multiplied onto the
/// current matrix.
void LookAtOrigin(const double aEye[3])
{
    double f[3] = {-aEye[0], -aEye[1], -aEye[2]};
    // The eye must not sit at the origin: fl would be 0 and the view direction undefined.
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& c : f)
        c /= fl;
    // s = f x up, up = (0, 1, 0)
    double s[3] = {-f[2], 0.0, f[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[2] * s[2]);
    // With the eye exactly above or below the origin, f runs along up and s has no length; the
    // test avoids dividing by 0.
    if (sl > 0.0)
        s[0] /= sl, s[2] /= sl;
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    // OpenGL reads the array column by column, so the rows of the matrix are s, u and -f: right,
    // up and backwards.
    const double m[16] = {s[0], u[0], -f[0], 0.0, s[1], u[1], -f[1], 0.0,
                          s[2], u[2], -f[2], 0.0, 0.0,  0.0,  0.0,   1.0};
    glMultMatrixd(m);
    // Multiplied on last, so it acts on vertices first: the eye moves to the origin, then the axes
    // are turned.
    glTranslated(-aEye[0], -aEye[1], -aEye[2]);
}
} // namespace

// Spherical coordinates with the elevation measured from the +y axis: 0 looks down from above, 90
// looks level. Azimuth 0, elevation 90 and distance 5 give about (0, 0, 5).
void CContourManager::GetEyePoint(double aEye[3]) const
{
    const double a = Radians(m_azimuth);
    // At elevation 0 the eye would lie on the y axis, where LookAtOrigin finds no sideways
    // direction. The tiny angle keeps one, and with it the azimuth still counts.
    const double e = Radians(m_elevation == 0 ? 0.001 : m_elevation);
    aEye[0] = std::sin(a) * m_eyeDistance * std::sin(e);
    aEye[1] = std::cos(e) * m_eyeDistance;
    aEye[2] = std::cos(a) * m_eyeDistance * std::sin(e);
}

void CContourManager::SetupProjection2D()
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT);
    const CRect r = m_win.GetRect();
    // The viewport's origin is the lower left corner, so shortening the height frees a strip at
    // the top for the title. A window of 800 by 600 with a band of 40 gives a viewport of 800 by
    // 560.
    glViewport(0, 0, r.right - r.left, (r.bottom - r.top) - m_win.GetTitleHeight());
    LoadPlaneProjection(m_win.GetAspect(), 1.0);
}

void CContourManager::SetupProjection3D()
{
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const CRect r = m_win.GetRect();
    glViewport(0, 0, r.right - r.left, (r.bottom - r.top) - m_win.GetTitleHeight());
    // Normals are brought back to unit length after the model-view transform, so scaling a body
    // doesn't change its lighting.
    glEnable(GL_NORMALIZE);
    LoadPlaneProjection(m_win.GetAspect(), 10.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthRange(2.0, -2.0);  // clamped to near 1, far 0: with clear depth 0 the nearer wins
}

void CContourManager::OnPaint()
{
    if (!m_bound)
        return;
    OnDraw();
    m_paintedOnce = true;
}

// A video frame is drawn by DrawCurrentFrame alone. Otherwise the context stays current from here
// to ReleaseCurrent, because the scale's layout, the scene and the overlay all run inside that
// span.
void CContourManager::OnDraw()
{
    if (m_player.IsVideo())
    {
        DrawCurrentFrame();
        return;
    }
    if (!MakeCurrent())
        return;
    // OnSize may have had no current context for the scale and left m_scaleStale set; the layout
    // is made up here, before anything is drawn.
    if (CScale* scale = GetScale(); scale && m_scaleStale)
        layoutScale(*scale, true);
    drawScene(true);
    const CRect r = m_win.GetRect();
    // drawScene ends with the viewport on the title band, so the whole window is restored before
    // the overlay is drawn over it.
    glViewport(0, 0, r.right - r.left, r.bottom - r.top);
    DrawOverlay(m_overlay, r.right - r.left, r.bottom - r.top);
    m_window->SwapBuffers();
    m_fonts.DeleteAll();
    ReleaseCurrent();
}

// Needs a current context and doesn't swap buffers, which is left to the caller. With aHooks
// false, OnBeforeDraw and OnAfterDraw are skipped.
void CContourManager::drawScene(bool aHooks)
{
    for (const auto& o : m_objects)
        if ((o->IsType(kKindTextWindow) || o->IsType(kKindLabel) || o->IsType(kKindProfileLabel) ||
             o->IsType(kKindTitle)) &&
            StandsOnShownBody(*this, *o))
            o->Measure(m_measureDc);
    const bool is3D = Is3D();
    if (is3D)
    {
        SetupProjection3D();
        // The eye's matrix lives between this push and the pop after the hooks, so code run in
        // between must leave the stack balanced.
        glPushMatrix();
        glLoadIdentity();
        double eye[3];
        GetEyePoint(eye);
        LookAtOrigin(eye);
    }
    else
        SetupProjection2D();
    if (aHooks)
        OnBeforeDraw();
    DrawObjects();
    // In 3D with bodies present, DrawObjects has by now switched to the flat projection with no
    // depth test, and the hook runs in that state.
    if (aHooks)
        OnAfterDraw();
    glFinish();
    if (is3D)
        glPopMatrix();
    drawTitle();
}

void CContourManager::drawTitle()
{
    const CRect r = m_win.GetRect();
    const int band = m_win.GetTitleHeight();
    glDisable(GL_DEPTH_TEST);
    glViewport(0, (r.bottom - r.top) - band, r.right - r.left, band);
    LoadPlaneProjection(m_win.GetAspect(), 1.0);
    glLoadIdentity();
    if (CTitle* title = GetTitle())
        title->Draw();
    glFinish();
}

// Bodies come first, then the scale, the coordinate symbol and the annotations on top of them.
// Without bodies none of these is drawn.
void CContourManager::DrawObjects()
{
    if (!HasBodies())
        return;
    for (const auto& o : m_objects)
        if (o->IsType(kKindAnyBody) && isBodyReady(static_cast<const CBody*>(o.get())))
            o->Draw();
    if (Is3D())
    {
        // In 3D the remaining objects are drawn flat: without the depth test they can't vanish
        // behind a body, and the identity removes the eye's transform.
        glFinish();
        glDisable(GL_DEPTH_TEST);
        LoadPlaneProjection(m_win.GetAspect(), 1.0);
        glLoadIdentity();
    }
    if (CScale* scale = GetScale())
    {
        scale->Draw();
        // glGetError hands back one flag per call, so it is repeated until no error is left for
        // later checks to find.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }
    if (CCoordinate* symbol = GetCoordinateSymbol())
        symbol->Draw();
    for (const auto& o : m_objects)
        if ((o->IsType(kKindTextWindow) || o->IsType(kKindLabel) || o->IsType(kKindProfileLabel) ||
             o->IsType(kKindProfile)) &&
            StandsOnShownBody(*this, *o))
            o->Draw();
    glFinish();
}

void CContourManager::LayoutViewport()
{
    CTitle* title = GetTitle();
    int band = 0;
    // A visible title with neither its title nor its comment shown takes no band and is hidden.
    if (title && title->IsVisible() && (title->IsTitleShown() || title->IsCommentShown()))
    {
        band = title->GetBlockHeight();
        title->Show();
    }
    else if (title)
        title->Hide();
    m_win.SetTitleHeight(band);
    if (!m_window)
        return;
    const CSize size = m_window->GetClientSize();
    // A window without area, such as a minimised one, keeps the previous rectangle and aspect.
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // A client area of 800 by 640 with a band of 40 gives an aspect of 800 / 600, about 1.33.
    m_win.SetRect(0, 0, size.cx, size.cy);
    // A window no taller than the title band has no drawing area (the converters answer 0):
    // the aspect stays as it was.
    if (size.cy > band)
        m_win.SetAspect(double(size.cx) / double(size.cy - band));
}

void CContourManager::UpdateObjectViewports()
{
    for (const auto& o : m_objects)
        o->SetWin(m_win);
    m_markManager->SetViewport(m_win);
    if (m_snaping)
        m_snaping->SetWin(m_win);
}

void CContourManager::RebuildBodies()
{
    for (const auto& o : m_objects)
        if (o->IsType(kKindAnyBody))
            static_cast<CBody*>(o.get())->Rebuild();
}

// OnBeforeSize also runs for an empty size, whereas OnAfterSize runs only once a layout has been
// done.
void CContourManager::OnSize(unsigned aType, int aWidth, int aHeight)
{
    if (!m_bound)
        return;
    OnBeforeSize(aType, aWidth, aHeight);
    if (!m_layout || aWidth <= 0 || aHeight <= 0)
        return;
    // The order matters: LayoutViewport changes m_win, UpdateObjectViewports passes it on, and
    // only then are the bodies rebuilt.
    LayoutViewport();
    UpdateObjectViewports();
    if (HasBodies() && MakeCurrent())
    {
        RebuildBodies();
        if (CScale* scale = GetScale())
        {
            scale->ResetPosition();
            layoutScale(*scale, true);
        }
        ReleaseCurrent();
    }
    else if (CScale* scale = GetScale())
    {
        // Reached without bodies or without a context: the position is reset now, and the layout
        // waits for the next OnDraw.
        scale->ResetPosition();
        layoutScale(*scale, false);
    }
    OnAfterSize(aType, aWidth, aHeight);
}

void CContourManager::layoutScale(CScale& aScale, bool aCurrent)
{
    m_scaleStale = !aCurrent;
    if (aCurrent)
        aScale.Layout();
}

// Runs the whole resize path again at the present client size, hooks included.
void CContourManager::Relayout()
{
    if (m_window)
    {
        const CSize size = m_window->GetClientSize();
        OnSize(0, size.cx, size.cy);
    }
}

} // namespace ContourSpace
