// What the duel's wizards, spells and players see of the duel: its world,
// its two wizards, and the three ways back into it (spell launching, hazard
// reports, the event log). The duel fills it in; everything below the duel
// reaches the duel only through here.
#pragma once

#include "math/vector.h"
#include "media/sound.h"

#include <functional>

class CLand;
class CSea;
class LightManager;
class PhysicsSystem;
class Wizard;

// A spell released at the launch frame of a cast: the spell table's index,
// the point aimed at, where the hands are, and who casts at whom.
struct SpellLaunch {
    int spell = 0;
    Vector3 target = {0, 0, 0};
    Vector3 castPoint = {0, 0, 0};
    Wizard* caster = nullptr;
    Wizard* opponent = nullptr;
};

// The duel's eight loaded effects; spells copy their instances from them.
// Any may be null (no sound device): every call on it then does nothing.
struct DuelSounds {
    SoundHandle thunder;
    SoundHandle ocean;
    SoundHandle rainLoop;
    SoundHandle windLoop;
    SoundHandle whoosh;
    SoundHandle explosion;
    SoundHandle waterBubbles;
    SoundHandle slide;    // the options menu's test effect
    SoundHandle hit;      // the local wizard takes a hit
    SoundHandle death;    // a bout ends in a death
    SoundHandle menuMove; // the menus' selection moves
};

// Takes one finished line of the duel's event log (no newline).
using MatchLogSink = void (*)(const char* line);

class Arena {
public:
    // Nothing happens through a hook that is not installed.
    void ReportHazard(int type, const Vector3& position) const;
    // True when the spell made is active, so its power is spent.
    bool LaunchSpell(const SpellLaunch& launch) const;
    // 0 or 1 for the duel's wizards, -1 for any other.
    int SideOf(const Wizard* wizard) const;
    // One event: a word and its values, formatted as printf does.
    void LogEvent(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    CLand* land = nullptr;
    CSea* sea = nullptr;
    PhysicsSystem* physics = nullptr;
    LightManager* lights = nullptr;
    const DuelSounds* sounds = nullptr;
    Wizard* wizards[2] = {nullptr, nullptr};
    // The sea's wave amplitude eases toward this; the tornado raises it.
    float* waveFactorTarget = nullptr;

    std::function<void(int type, const Vector3& position)> reportHazard;
    std::function<bool(const SpellLaunch& launch)> launchSpell;
    MatchLogSink matchLog = nullptr;
};
