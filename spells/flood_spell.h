// The water spell: thunder, rain over the whole island and the sea risen
// from 20 to 38 for about twenty seconds. It hurts nobody itself; the water
// does (models/wizard.h). One clock drives the whole timeline.
#pragma once

#include "media/sound.h"
#include "spells/spell.h"

class Arena;
class ParticleRain;

class FloodSpell : public Spell {
public:
    // The timeline, in centiseconds since the cast. Each event happens in
    // the one update whose clock passes its time.
    static constexpr double kRainFadeIn = 200.0;
    static constexpr double kRise = 150.0;
    static constexpr double kRainStops = 1900.0;
    static constexpr double kRainFadeOut = 1950.0;
    static constexpr double kRainSilent = 2200.0;
    static constexpr double kFall = 2400.0;
    static constexpr double kEnd = 2600.0;

    explicit FloodSpell(Arena& arena);
    // The sea goes back to its resting level at once, whatever another
    // flood still holds up.
    ~FloodSpell() override;

    void update() override;

    Arena& arena;
    ParticleRain* rain = nullptr; // the particle manager's; null once stopped
    double clock = 0.0;
    Sound thunderSound;
    Sound rainSound;
    Sound seaSound;
};
