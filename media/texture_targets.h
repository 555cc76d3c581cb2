// The enabled texture target of each texture unit, and the one place that
// changes it. GL keeps an enable per target and unit; the game records the
// one target it last enabled on each unit, so that a bind switches targets
// only when the target changes. The record stays what GL has only while
// every change of those enables goes through here: switching the target or
// the unit, and pushing and popping the enable bits.
#pragma once

#include "platform/gl.h"

// The active unit's enabled target: GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP or 0
// (none). Read-only; the functions below change it.
extern const int& currentTextureTarget;

// Makes `target` (0 for none) the one enabled target of the active unit:
// when the record names another, that one is disabled and `target` enabled.
void SwitchTextureTarget(int target);
// Makes a texture unit (0 or 1) active; each unit keeps its own record.
// Without the multitexture entry points there is only unit 0.
void SelectTextureUnit(int unit);

// glPushAttrib and glPopAttrib, keeping the record with GL: a pop of the
// enable or the texture bits (GL files the target enables under both) brings
// back the record saved with them, and one of the texture bits the active
// unit too. Always paired.
void PushAttribs(GLbitfield mask);
void PopAttribs();

// The push and its pop around one scope.
class ScopedAttribs {
public:
    explicit ScopedAttribs(GLbitfield mask) { PushAttribs(mask); }
    ~ScopedAttribs() { PopAttribs(); }
    ScopedAttribs(const ScopedAttribs&) = delete;
    ScopedAttribs& operator=(const ScopedAttribs&) = delete;
};

// The GL context is going: no target recorded, unit 0 active, nothing pushed.
void ResetTextureTargets();
