// The intro: 44 seconds over the live island with fades to black, the logo,
// the title and two credits pictures added onto the scene, three camera cuts
// inside the dips to black and the game's music. Any key or click ends it.
#pragma once

#include <cstdint>

class OrbitalCamera;
class Tune;
struct Texture;

// The clock, in hundredths of a second, at which the intro gives way.
constexpr double kIntroLength = 4400.0;

class Intro {
public:
    // The camera it places and cuts, the tune it restarts, and what ending it
    // means to the owner (the main menu opens). Any may be null.
    explicit Intro(OrbitalCamera* camera = nullptr, Tune* tune = nullptr, void (*ended)() = nullptr)
        : camera(camera), tune(tune), ended(ended) {}
    virtual ~Intro() = default;

    // From the beginning, with the music from its beginning. The pictures
    // are loaded the first time only, from "textures\intro".
    void Start();
    // Once per frame in the intro while no menu and no help is up: advances
    // the clock and ends on a key, a click or the time-out.
    void Update();
    // After the 3D scene: the shade over it, the pictures and the camera cuts.
    void Render();
    // The shade this frame's Render lays over the scene hides it whole (opaque
    // black): the scene need not be drawn under it.
    bool HidesTheScene() const;

    double time = 0.0;
    double prevTime = 0.0;
    int32_t firstStart = 1;
    float fade = 0.0f;
    Texture* pictures[4] = {}; // logo, title, credits 1, credits 2

private:
    // From a at start to b at peak, b for `hold`, then to c at end.
    float Envelope(float start, float peak, float end, float hold, float a, float b, float c) const;
    // The fade follows the envelope between start and end and keeps its
    // value outside.
    void FadeStep(float start, float peak, float end, float hold, float a, float b, float c);
    // The shade Render draws this frame: the fade after its first two steps.
    float ShadeNow() const;
    // One picture, 256 pixels square in the middle of the screen, at the
    // envelope's brightness while the clock is between start and end.
    void ShowPicture(int index, float start, float peak, float end, float hold, float a, float b,
                     float c);
    // Whether the clock passed `mark` in this frame's step.
    bool Crossed(double mark) const { return prevTime < mark && mark <= time; }
    void Cut(float targetX, float targetZ, float pitch, float yaw, float distance);

    OrbitalCamera* camera;
    Tune* tune;
    void (*ended)();
};
