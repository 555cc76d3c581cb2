#include "frontend/intro.h"

#include "math/frame_time.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/music.h"
#include "media/texture.h"
#include "media/viewport.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/gl.h"

namespace {

struct PictureFile {
    const char* name;
    bool expand; // grey pictures become white with the grey as alpha
};

const PictureFile kPictures[4] = {
    {"karnholt.bmp", false},
    {"Vesk2.bmp", true},
    {"orvelline.bmp", true},
    {"tashquin.bmp", true},
};

} // namespace

void Intro::Start() {
    if (!firstStart && tune) tune->Stop();
    if (firstStart) {
        // Without the folder, stepping back up would leave the data folder.
        const bool entered = ChangeDirectory("textures\\intro");
        for (int i = 0; i < 4; ++i)
            pictures[i] = LoadTexture(kPictures[i].name, GL_NEAREST, GL_NEAREST, kImageBmp,
                                      kPictures[i].expand);
        if (entered) ChangeDirectory("..\\..");
        firstStart = 0;
    }
    if (tune) tune->Play();
    if (camera) {
        camera->target = {0.0f, 20.0f, 0.0f};
        camera->pitch = 5.0f;
        camera->yaw = 170.0f;
        camera->distance = 600.0f;
    }
    time = 0.0;
    fade = -1.0f;
    Mouse.Hide();
}

void Intro::Update() {
    prevTime = time;
    time += speedmod();
    const bool skipped = KeyPressed(DIK_ESCAPE) || Mouse.buttons[kMouseLeft].pressed ||
                         Mouse.buttons[kMouseRight].pressed || KeyPressed(DIK_SPACE) ||
                         KeyPressed(DIK_RETURN);
    // A skip in the frame of the time-out ends the intro once: the menu
    // opened twice would have itself as the level below.
    if (skipped || Crossed(kIntroLength)) {
        if (ended) ended();
    }
}

float Intro::Envelope(float start, float peak, float end, float hold, float a, float b,
                      float c) const {
    const float t = float(time) - start;
    const float rise = peak - start;
    const float span = end - start;
    if (t < rise) {
        const float f = t / rise;
        return (1.0f - f) * a + f * b;
    }
    if (t - rise < hold) return b;
    const float f = (t - (rise + hold)) / (span - (rise + hold));
    return (1.0f - f) * b + f * c;
}

void Intro::FadeStep(float start, float peak, float end, float hold, float a, float b, float c) {
    if (start <= time && time <= end) fade = Envelope(start, peak, end, hold, a, b, c);
}

namespace {

constexpr int kLogo = 0;
// At the pictures' peak of about 0.5: a halo of 0.3 a pass, white letters.
constexpr float kShadowStrength = 0.6f;
constexpr float kLetterStrength = 2.0f;
struct ShadowOffset {
    float x, y;
};
constexpr ShadowOffset kShadowOffsets[] = {
    {1.5f, 0.0f},  {-1.5f, 0.0f}, {0.0f, 1.5f},   {0.0f, -1.5f}, {1.0f, 1.0f},
    {-1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}, {2.5f, -2.5f},
};

// The picture's 256 x 256 quad in the middle of the screen, moved by (dx, dy).
void DrawPictureQuad(float dx, float dy) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(192.0f + dx, 112.0f + dy);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(192.0f + dx, 368.0f + dy);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(448.0f + dx, 368.0f + dy);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(448.0f + dx, 112.0f + dy);
    glEnd();
}

} // namespace

void Intro::ShowPicture(int index, float start, float peak, float end, float hold, float a, float b,
                        float c) {
    if (!(start <= time && time <= end)) return;
    // A picture that did not load shows as nothing rather than a grey square.
    Texture* picture = pictures[index];
    if (!picture || !picture->inUse) return;
    const float v = Envelope(start, peak, end, hold, a, b, c);
    picture->Bind();
    if (index == kLogo) {
        glColor4f(v, v, v, v);
        DrawPictureQuad(0.0f, 0.0f);
        return;
    }
    // The title and credits are white lettering: added to a bright sky it
    // would vanish, so it is drawn over a dark edge of its own shape (the
    // picture's alpha, moved round a small circle and a little down and
    // right as a shadow), opaque at the picture's peak, fading with it.
    const float shade = v * kShadowStrength > 1.0f ? 1.0f : v * kShadowStrength;
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, shade);
    for (const ShadowOffset& offset : kShadowOffsets) DrawPictureQuad(offset.x, offset.y);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float letters = v * kLetterStrength > 1.0f ? 1.0f : v * kLetterStrength;
    glColor4f(1.0f, 1.0f, 1.0f, letters);
    // Twice, so the thin strokes of the small lettering come out white too.
    DrawPictureQuad(0.0f, 0.0f);
    DrawPictureQuad(0.0f, 0.0f);
    glBlendFunc(GL_ONE, GL_ONE);
}

void Intro::Cut(float targetX, float targetZ, float pitch, float yaw, float distance) {
    if (!camera) return;
    camera->target.x = targetX;
    camera->target.z = targetZ;
    camera->pitch = pitch;
    camera->yaw = yaw;
    camera->distance = distance;
}

float Intro::ShadeNow() const {
    float shade = fade;
    if (0 <= time && time <= 1000) shade = Envelope(0, 500, 1000, 0, -1, -0.4f, 0);
    if (1000 <= time && time <= 2250) shade = Envelope(1000, 1500, 2250, 0, 0, 0, 0);
    return shade;
}

bool Intro::HidesTheScene() const {
    // A shade below 0 lays black at alpha -1.5 x shade, opaque from -2/3.
    return ShadeNow() * -1.5f >= 1.0f;
}

void Intro::Render() {
    // From black, clear at 10 s, and clear to 22.5 s.
    fade = ShadeNow();
    DrawShadedScreen(fade);
    Begin2D();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);                        // the pictures are added onto the scene
    ShowPicture(0, 500, 750, 1000, 100, 0, 0.5f, 0);    // the logo
    ShowPicture(1, 1300, 1600, 2000, 300, 0, 0.45f, 0); // the title
    // The fade steps from here on show in the next frame's shade.
    FadeStep(2100, 2250, 2400, 10, 0, -1, 0);
    if (Crossed(2250)) Cut(100, 150, 20, 240, 160);
    if (2500 <= time && time <= 3200) {
        glPushMatrix();
        glTranslatef(-100, 80, 0); // the first credits up and to the left
        ShowPicture(2, 2500, 2800, 3200, 300, 0, 0.5f, 0);
        glPopMatrix();
    }
    FadeStep(3200, 3250, 3300, 10, 0, -1, 0);
    if (Crossed(3250)) Cut(20, 100, 30, 120, 100);
    ShowPicture(3, 3400, 3600, 4100, 300, 0, 0.5f, 0); // the second credits
    FadeStep(4200, 4300, 4400, 10, 0, -1, 0);
    if (Crossed(4300)) Cut(0, 0, 90, 180, 500);
    glDisable(GL_BLEND);
    End2D();
}
