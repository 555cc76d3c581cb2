// A spell in flight: made at the launch frame of a cast, it runs by itself
// frame by frame until it clears its active flag, and the spell manager then
// destroys it. Spells live in a fixed pool, not on the heap: a cast made in
// the middle of a frame allocates nothing.
#pragma once

#include <cstddef>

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

    // Every spell class, the tests' too, takes its place from the pool: one
    // for each place of the manager's table, and one for the spell made
    // while the table is full, which the manager destroys at once. `new`
    // gives null when the pool is empty or the class does not fit a place.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    // Places in use, for tests.
    static int PooledCount();

    // A spell that cannot take effect clears it in its constructor.
    bool active = true;
};
