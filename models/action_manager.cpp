// Actions advance in real time, so a slow frame skips animation frames
// rather than slowing the animation down.
#include "models/action_manager.h"

#include "models/b3d.h"

#include <cmath>
#include <cstring>

ActionManager::ActionManager() {
    clock.Start();
}

void ActionManager::SetFps(float newFps) {
    fps = newFps;
    secondsPerFrame = 1.0f / newFps;
}

bool ActionManager::AddAction(const char* name, int firstFrame, int lastFrame, int x, int y) {
    if (actionCount >= kMaxActions) return false;
    Action& action = actions[actionCount];
    std::strncpy(action.name, name ? name : "", sizeof(action.name) - 1);
    action.name[sizeof(action.name) - 1] = 0;
    action.firstFrame = firstFrame;
    action.lastFrame = lastFrame;
    // Both ends are shown, so frames 10 to 19 count as 10.
    action.frames = lastFrame - firstFrame + 1;
    action.index = actionCount;
    action.x = x;
    action.y = y;
    actionCount++;
    return true;
}

void ActionManager::AddTransition(int from, int to) {
    // A table filled row by row names actions that are only added later, so
    // only places outside the table are refused.
    if (from < 0 || from >= kMaxActions || to < 0 || to >= kMaxActions) return;
    actions[from].next.push_back(to);
}

void ActionManager::SetCurrent(int i) {
    if (i >= 0 && i < kMaxActions) current = i;
}

void ActionManager::SetRequested(int i) {
    if (i >= 0 && i < kMaxActions) requested = i;
}

void ActionManager::Reset() {
    frameOffset = 0;
    current = 0;
    requested = 0;
    clock.Start();
}

// The offset comes from the time since the clock started, not from a count of calls: at 15 fps,
// 0.5 s gives 7.5, cut to 7. Once it reaches the action's frame count, the next action starts at
// its first frame and the time left over is dropped.
void ActionManager::AdvanceAndDraw() {
    frameOffset = int32_t(clock.Elapsed() / secondsPerFrame);
    if (frameOffset >= actions[current].frames) {
        ChooseNext();
        frameOffset = 0;
        clock.Start();
    }
    if (model) model->Render(actions[current].firstFrame + frameOffset);
}

// Without transitions the action repeats, and a single one is taken whatever the goal. Among
// several, the entry nearest the requested action in action space wins, looking one step ahead:
// with the goal at (4, 0), an entry at (3, 0) beats one at (1, 0).
void ActionManager::ChooseNext() {
    const std::vector<int32_t>& next = actions[current].next;
    if (next.empty()) return;
    if (next.size() == 1) {
        current = next[0];
        return;
    }
    const Action& goal = actions[requested];
    float best = 10000000.0f;
    int choice = current;
    for (int32_t entry : next) {
        const float dx = float(goal.x - actions[entry].x);
        const float dy = float(goal.y - actions[entry].y);
        const float d = std::sqrt(dx * dx + dy * dy);
        // Strictly less, so the earlier entry wins a tie.
        if (d < best) {
            best = d;
            choice = entry;
        }
    }
    current = choice;
}
