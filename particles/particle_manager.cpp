#include "particles/particle_manager.h"

#include "media/texture.h"
#include "media/texture_targets.h"
#include "media/viewport.h"
#include "particles/particle.h"
#include "particles/particle_system.h"
#include "platform/gl.h"

#include <cmath>

ParticleManager particleManager;

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager() {
    Clear();
}

void ParticleManager::AddSystem(ParticleSystem* system) {
    if (!system) return;
    if (systemCount < kMaxParticleSystems) {
        systems[systemCount++] = system;
        return;
    }
    // Deleting or refusing the system would leave its maker steering a
    // dangling pointer (a fireball moves its trail every frame), so it is
    // kept, without particles, until a place frees or it finishes.
    liveParticles -= system->count;
    system->count = 0;
    // Set before the derived constructor fills its array, so AddParticle() already drops what
    // comes.
    system->waiting = true;
    system->nextWaiting = nullptr;
    if (waitingTail)
        waitingTail->nextWaiting = system;
    else
        waitingHead = system;
    waitingTail = system;
}

int ParticleManager::WaitingCount() const {
    int n = 0;
    for (const ParticleSystem* s = waitingHead; s; s = s->nextWaiting) ++n;
    return n;
}

void ParticleManager::Update() {
    for (int i = 0; i < systemCount; ++i) {
        systems[i]->UpdateParticles();
        systems[i]->RemoveDeadParticles();
    }
    // Finished systems go first so that their places can be taken in the same frame. A system let
    // in afterwards gets its first table update next frame, not a second update now.
    RemoveFinished();
    UpdateWaiting();
}

void ParticleManager::RemoveFinished() {
    for (int i = 0; i < systemCount;) {
        if (!systems[i]->finished()) {
            ++i;
            continue;
        }
        // The last system fills the gap and i stays, so the moved one is checked too: with three
        // systems and the first finished, index 2 moves to 0 and is tested next.
        delete systems[i];
        --systemCount;
        systems[i] = systems[systemCount];
        systems[systemCount] = nullptr;
    }
}

// A waiting system still runs its own update, so its timers and stops work
// as they would in the table; what it emits is dropped.
void ParticleManager::UpdateWaiting() {
    ParticleSystem* previous = nullptr;
    ParticleSystem* s = waitingHead;
    while (s) {
        // Read first, as s may be unlinked or deleted below.
        ParticleSystem* next = s->nextWaiting;
        s->UpdateParticles();
        // A system whose finished() only tests for an empty count, such as an explosion, holds
        // nothing while it waits and is deleted on its first pass; a stream such as rain stays
        // until it is stopped.
        const bool done = s->finished();
        if (done || systemCount < kMaxParticleSystems) {
            if (previous)
                previous->nextWaiting = next;
            else
                waitingHead = next;
            if (waitingTail == s) waitingTail = previous;
            s->nextWaiting = nullptr;
            s->waiting = false;
            if (done)
                delete s;
            else
                systems[systemCount++] = s;
        } else {
            previous = s;
        }
        s = next;
    }
}

void ParticleManager::DeleteWaiting() {
    while (waitingHead) {
        ParticleSystem* s = waitingHead;
        waitingHead = s->nextWaiting;
        delete s;
    }
    waitingTail = nullptr;
}

void ParticleManager::Clear() {
    while (systemCount > 0) {
        // Taken off the table before the delete, so the table holds no dangling pointer; the
        // destructor subtracts the system's particles from liveParticles.
        ParticleSystem* s = systems[--systemCount];
        systems[systemCount] = nullptr;
        delete s;
    }
    DeleteWaiting();
    drawCount = 0;
}

void ParticleManager::Reset() {
    Clear();
    liveParticles = 0;
    lastBlend = -1;
    anyAlpha = false;
    texture = nullptr;
    lights = nullptr;
}

void ParticleManager::Collect(const Vector3& eye, const Vector3& direction) {
    drawCount = 0;
    anyAlpha = false;
    for (int i = 0; i < systemCount; ++i) {
        const ParticleSystem& system = *systems[i];
        for (int j = 0; j < system.count; ++j) {
            if (drawCount == kMaxDrawnParticles) return;
            const Particle& p = system.particles[j];
            // Depth of the particle's near edge along the unit view direction: 10 ahead with size
            // 2 gives 8.
            float key = (p.position.x - eye.x) * direction.x +
                        (p.position.y - eye.y) * direction.y +
                        (p.position.z - eye.z) * direction.z - p.size;
            // The sort orders bit patterns: a negative key (a particle
            // reaching past the eye's plane) would come out as the farthest
            // and be drawn first, under everything behind it. NaN goes the
            // same way.
            if (!(key > 0.0f)) key = 0.0f;
            depthKeys[drawCount] = key;
            // Starts as the identity, so DrawRuns() can go through order even when the sort is
            // skipped.
            order[drawCount] = uint32_t(drawCount);
            drawList[drawCount] = &p;
            if (p.blend == kBlendAlpha) anyAlpha = true;
            ++drawCount;
        }
    }
}

namespace {

// Additive particles take the picture's brightness; alpha-blended ones (rain,
// dust) take only its shape, as coverage, and keep their own colour to the
// edge, which the picture's grey would otherwise darken into a smudge.
void SetBlend(int32_t blend) {
    if (blend == kBlendAlpha) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    } else {
        glBlendFunc(GL_ONE, GL_ONE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
}

// The world directions of the quad's sides: the columns of the camera's
// inverse rotation, which each particle's quad would otherwise be drawn with.
void BillboardAxes(Vector3& right, Vector3& up) {
    right = {1.0f, 0.0f, 0.0f};
    up = {0.0f, 1.0f, 0.0f};
    if (!currentView) return;
    GLfloat m[16];
    // These calls act on the current matrix stack but the result is read from the modelview
    // matrix, so modelview mode has to be current.
    glPushMatrix();
    glLoadIdentity();
    currentView->ApplyInverseRotation();
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glPopMatrix();
    right = {m[0], m[1], m[2]};
    up = {m[4], m[5], m[6]};
}

} // namespace

void ParticleManager::DrawRuns(const Vector3& eye) {
    Vector3 right, up;
    BillboardAxes(right, up);
    static const float kCornerS[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static const float kCornerT[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    static const float kSideX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static const float kSideY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

    int used = 0;
    int runStart = 0;
    for (int k = drawCount - 1; k >= 0; --k) {
        const Particle& p = *drawList[order[k]];
        if (p.blend != lastBlend) {
            if (used > runStart) glDrawArrays(GL_QUADS, runStart, used - runStart);
            runStart = used;
            SetBlend(p.blend);
            lastBlend = p.blend;
        }
        float a = p.life;
        int passes = 1;
        if (p.glow) {
            a *= 0.4f;
            passes = 2;
        }
        for (int pass = 0; pass < passes; ++pass) {
            Vector3 centre = p.position;
            if (pass == 1) {
                Vector3 toEye = {eye.x - centre.x, eye.y - centre.y, eye.z - centre.z};
                VecNormalize(toEye);
                centre.x += toEye.x * p.size;
                centre.y += toEye.y * p.size;
                centre.z += toEye.z * p.size;
            }
            for (int c = 0; c < 4; ++c) {
                Vertex& v = vertices[used++];
                v.s = kCornerS[c];
                v.t = kCornerT[c];
                // An additive particle dims to nothing as it ages; an
                // alpha-blended one thins out in its own colour instead of
                // turning to soot.
                const float dim = p.blend == kBlendAlpha ? 1.0f : a;
                v.r = p.colour.r * dim;
                v.g = p.colour.g * dim;
                v.b = p.colour.b * dim;
                v.a = p.colour.a * a;
                const float sx = kSideX[c] * p.size, sy = kSideY[c] * p.size * p.stretch;
                v.x = centre.x + right.x * sx + up.x * sy;
                v.y = centre.y + right.y * sx + up.y * sy;
                v.z = centre.z + right.z * sx + up.z * sy;
            }
        }
    }
    if (used > runStart) glDrawArrays(GL_QUADS, runStart, used - runStart);
    // Drawn one by one, the particles left the last one's colour current.
    if (used > 0) {
        const Vertex& last = vertices[used - 1];
        glColor4f(last.r, last.g, last.b, last.a);
    }
}

void ParticleManager::Render(const Vector3& eye, const Vector3& direction) {
    Collect(eye, direction);
    if (anyAlpha) sorter.Sort(depthKeys, drawCount, order);

    PushAttribs(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    if (texture) texture->Bind();
    glBlendFunc(GL_ONE, GL_ONE);
    lastBlend = -1;

    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].s);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].r);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    DrawRuns(eye);
    glPopClientAttrib();

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_TRUE);
    // Puts GL's enabled targets back, and their record with them.
    PopAttribs();
}
