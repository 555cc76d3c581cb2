#include "media/texture_targets.h"

#include "media/extensions.h"

namespace {

constexpr int kUnits = 2;
// GL guarantees an attribute stack at least this deep; pushes beyond it fail
// in GL too, so they are counted but not recorded.
constexpr int kStackDepth = 16;

// The active unit's target is kept apart, where currentTextureTarget reads
// it; the other units' wait in unitTargets.
int activeTarget = 0;
int unitTargets[kUnits] = {};
int activeUnit = 0;

struct Pushed {
    GLbitfield mask;
    int targets[kUnits];
    int unit;
};
Pushed pushed[kStackDepth];
int depth = 0;

void Snapshot(int targets[kUnits]) {
    for (int u = 0; u < kUnits; ++u) targets[u] = unitTargets[u];
    targets[activeUnit] = activeTarget;
}

void Restore(const int targets[kUnits]) {
    for (int u = 0; u < kUnits; ++u) unitTargets[u] = targets[u];
    activeTarget = targets[activeUnit];
}

} // namespace

const int& currentTextureTarget = activeTarget;

void SwitchTextureTarget(int target) {
    if (target == activeTarget) return;
    if (activeTarget != 0) glDisable(GLenum(activeTarget));
    activeTarget = target;
    if (target != 0) glEnable(GLenum(target));
}

void SelectTextureUnit(int unit) {
    if (unit < 0 || unit >= kUnits) return;
    if (!ext::glActiveTextureARB) return; // one unit only: nothing to switch
    if (unit != activeUnit) {
        unitTargets[activeUnit] = activeTarget;
        activeTarget = unitTargets[unit];
        activeUnit = unit;
    }
    ext::glActiveTextureARB(GLenum(GL_TEXTURE0_ARB + unit));
}

void PushAttribs(GLbitfield mask) {
    glPushAttrib(mask);
    if (depth < kStackDepth) {
        Pushed& entry = pushed[depth];
        entry.mask = mask;
        Snapshot(entry.targets);
        entry.unit = activeUnit;
    }
    ++depth;
}

void PopAttribs() {
    glPopAttrib();
    if (depth == 0) return; // unpaired: GL refuses it as well
    if (--depth >= kStackDepth) return;
    const Pushed& entry = pushed[depth];
    int targets[kUnits];
    Snapshot(targets);
    // GL files the target enables under both groups; the texture group
    // also holds the active unit.
    if (entry.mask & (GL_ENABLE_BIT | GL_TEXTURE_BIT))
        for (int u = 0; u < kUnits; ++u) targets[u] = entry.targets[u];
    if (entry.mask & GL_TEXTURE_BIT) activeUnit = entry.unit;
    Restore(targets);
}

void ResetTextureTargets() {
    activeTarget = 0;
    for (int& target : unitTargets) target = 0;
    activeUnit = 0;
    depth = 0;
}
