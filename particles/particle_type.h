// Fillers that give a new particle its kind's look and motion: fire for the
// trails and flames, sparks for explosions and dust.
#pragma once

struct Particle;

class ParticleType {
public:
    virtual void init(Particle& p) = 0;

protected:
    ~ParticleType() = default;
};

// Small orange flames that rise by a decaying upward push and live a quarter
// of a second.
class PT_Fire : public ParticleType {
public:
    void init(Particle& p) override;
};

// Sparks flung out at random angles, falling, dragged, and sliding where they
// touch the ground.
class PT_Sparks : public ParticleType {
public:
    PT_Sparks(float speed_, bool upwardOnly_) : speed(speed_), upwardOnly(upwardOnly_) {}
    void init(Particle& p) override;

    float speed;
    bool upwardOnly; // never aimed below the horizon
};
