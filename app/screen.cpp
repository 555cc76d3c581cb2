// The frame's drawing. Screen itself lives in media, where everything that
// draws can read it; this member sits with the frame loop because it calls
// the game and the overlays above media.
#include "media/screen.h"

#include "frontend/console.h"
#include "game/game_mode.h"
#include "math/frame_time.h"
#include "media/draw_2d.h"
#include "media/mouse.h"
#include "platform/gl.h"

#include <cmath>

namespace {

void DrawFade(float fade) {
    // The fade is a shaded rectangle over the whole screen.
    if (fade != 0.0f) DrawShadedScreen(fade);
}

// The view's camera, the game, then the overlays: fade, console, cursor.
void RenderView(Viewport* view, float fade) {
    currentView = view;
    glPushMatrix();
    glLoadIdentity();
    view->Apply();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GameRender();
    DrawFade(fade);
    ConsoleDraw();
    Mouse.Draw();
    glPopMatrix();
    // No glFinish: the buffer swap right after already waits for the frame,
    // and waiting here as well only idles the renderer's threads.
    glFlush();
}

} // namespace

void Screen::Render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pulsePhase = float(pulsePhase + speedmod() * 0.05);
    if (pulsePhase > 6.283185307f) pulsePhase = -12.566371f;
    pulse = (std::sin(pulsePhase) + 1.0f) * 0.5f;
    glViewport(0, 0, width, height);
    RenderView(view, fade);
}
