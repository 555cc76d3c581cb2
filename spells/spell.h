// A spell in flight: made at the launch frame of a cast, it runs by itself
// frame by frame until it clears its active flag, and the spell manager then
// destroys it.
#pragma once

class Spell {
public:
    Spell() = default;
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;
    // Releases what the spell made: its body, its light, its looping sounds;
    // it stops its particle systems emitting (the particle manager owns them).
    virtual ~Spell() = default;

    // Once per duel update.
    virtual void update() {}
    // Once per drawn view, after the terrain and the sea.
    virtual void render() {}
    // Deletes the spell through its destructor.
    virtual void destroy() { delete this; }

    // A spell that cannot take effect clears it in its constructor.
    bool active = true;
};
