// Plays a vertex-animated model as a small state machine of named actions.
// Owners request a goal action and the manager walks there through the
// in-between actions the transition lists allow, each shown in full.
#pragma once

#include "math/timer.h"

#include <cstdint>
#include <vector>

class B3D;

struct Action {
    char name[52] = {};
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t frames = 0;
    int32_t index = 0;
    int32_t x = 0, y = 0; // place in action space
    std::vector<int32_t> next;
};

class ActionManager {
public:
    static constexpr int kMaxActions = 32;

    ActionManager();
    virtual ~ActionManager() = default;

    void SetFps(float fps);
    // False, with nothing changed, when the table is full.
    bool AddAction(const char* name, int firstFrame, int lastFrame, int x, int y);
    void AddTransition(int from, int to);
    // At once, keeping the frame offset already reached.
    void SetCurrent(int i);
    // The goal the next choice heads for.
    void SetRequested(int i);
    // Back to action 0 from its start; the table stays.
    void Reset();
    // Once per drawn view, with the model's placement on the modelview matrix.
    void AdvanceAndDraw();
    // When the current action has shown all its frames.
    void ChooseNext();

    int32_t frameOffset = 0;
    int32_t current = 0;
    int32_t requested = 0;
    Action actions[kMaxActions];
    int32_t actionCount = 0;
    float fps = 15;
    float secondsPerFrame = 1.0f / 15;
    B3D* model = nullptr; // set by the owner; drawn with its Render(frame)
    Timer clock;
};
