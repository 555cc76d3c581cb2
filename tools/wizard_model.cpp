// The duelling wizard: a robed figure of simple shapes, skinned to a small
// skeleton that is posed per key frame, and baked into the per-frame vertex
// positions the model format stores. Built in world units (feet at the
// origin, facing +z) and written 20 times larger, because the game scales
// the model by 0.05 after loading.
#include "tools/asset_steps.h"
#include "tools/model_assets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace model_kit;

namespace {

constexpr float kModelUnitsPerWorldUnit = 20.0f;
constexpr int kFrameCount = 116;

// ---------------------------------------------------------------- geometry

// Row-major rotation: v' = m v.
struct Rot {
    float m[3][3];
};
Rot RotX(float degrees) {
    float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}
Rot RotY(float degrees) {
    float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}
Rot RotZ(float degrees) {
    float c = std::cos(degrees * kPi / 180.0f), s = std::sin(degrees * kPi / 180.0f);
    return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}
Rot operator*(const Rot& a, const Rot& b) {
    Rot out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
    return out;
}
Vec operator*(const Rot& a, Vec v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

// v' = r v + t
struct Xform {
    Rot r;
    Vec t;
    Vec Apply(Vec v) const { return r * v + t; }
};
Xform Compose(const Xform& outer, const Xform& inner) {
    return {outer.r * inner.r, outer.r * inner.t + outer.t};
}
// A rotation about a point rather than the origin.
Xform About(const Rot& r, Vec pivot) {
    return {r, pivot - r * pivot};
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// ---------------------------------------------------------------- skeleton

enum Bone {
    kRoot,
    kSpine,
    kHead,
    kShoulderL,
    kElbowL,
    kShoulderR,
    kElbowR,
    kHipL,
    kKneeL,
    kHipR,
    kKneeR,
    kBoneCount
};
constexpr int kParent[kBoneCount] = {-1,         kRoot, kSpine, kSpine, kShoulderL, kSpine,
                                     kShoulderR, kRoot, kHipL,  kRoot,  kHipR};

// Joint positions in the rest pose. Left is +x: the figure faces +z.
constexpr Vec kJoint[kBoneCount] = {
    {0.0f, 5.5f, 0.0f},    {0.0f, 5.9f, 0.0f},   {0.0f, 9.0f, 0.0f},     {1.5f, 8.45f, 0.0f},
    {1.62f, 6.55f, 0.05f}, {-1.5f, 8.45f, 0.0f}, {-1.62f, 6.55f, 0.05f}, {0.65f, 5.3f, 0.0f},
    {0.65f, 2.8f, 0.0f},   {-0.65f, 5.3f, 0.0f}, {-0.65f, 2.8f, 0.0f},
};
constexpr Vec kWristL = {1.72f, 4.85f, 0.1f};
constexpr Vec kHandL = {1.76f, 4.5f, 0.12f};

// Every field is an angle in degrees or a length, so poses blend field by
// field. Arm and leg 0 are the left ones.
struct ArmPose {
    float pitch;  // swing forward (up toward the front)
    float abduct; // swing out to the side
    float inward; // turn toward the middle, for the hands to meet
    float elbow;  // forearm bends forward
};
struct LegPose {
    float pitch; // swing forward
    float knee;  // shin bends back
};
struct Pose {
    float pivotZ = 0.0f; // the whole figure tips about (0, 0, pivotZ)
    float rootPitch = 0.0f, rootRoll = 0.0f;
    float spinePitch = 0.0f, spineYaw = 0.0f;
    float headPitch = 0.0f, headYaw = 0.0f;
    ArmPose arm[2] = {{6, 9, 0, 14}, {6, 9, 0, 14}};
    LegPose leg[2] = {{0, 0}, {0, 0}};
    float sink = 0.0f;    // how far below the ground the lowest point goes
    float flatten = 0.0f; // a fallen robe settles: 1 halves its height
};
static_assert(sizeof(Pose) % sizeof(float) == 0, "a pose is a row of floats");

Pose Blend(const Pose& a, const Pose& b, float t) {
    constexpr size_t n = sizeof(Pose) / sizeof(float);
    float fa[n], fb[n];
    std::memcpy(fa, &a, sizeof a);
    std::memcpy(fb, &b, sizeof b);
    for (size_t i = 0; i < n; ++i) fa[i] += (fb[i] - fa[i]) * t;
    Pose out;
    std::memcpy(&out, fa, sizeof out);
    return out;
}

struct Key {
    float at;
    Pose pose;
};
// Eased from key to key; before the first and after the last the end keys hold.
Pose Sample(const std::vector<Key>& keys, float at) {
    if (at <= keys.front().at) return keys.front().pose;
    for (size_t i = 1; i < keys.size(); ++i)
        if (at <= keys[i].at) {
            float t = (at - keys[i - 1].at) / (keys[i].at - keys[i - 1].at);
            return Blend(keys[i - 1].pose, keys[i].pose, Smooth(t));
        }
    return keys.back().pose;
}

void PoseBones(const Pose& p, Xform bones[kBoneCount]) {
    Xform local[kBoneCount];
    local[kRoot] = About(RotX(p.rootPitch) * RotZ(p.rootRoll), {0.0f, 0.0f, p.pivotZ});
    local[kSpine] = About(RotY(p.spineYaw) * RotX(p.spinePitch), kJoint[kSpine]);
    local[kHead] = About(RotY(p.headYaw) * RotX(p.headPitch), kJoint[kHead]);
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        const ArmPose& a = p.arm[side];
        const LegPose& l = p.leg[side];
        const int shoulder = side == 0 ? kShoulderL : kShoulderR;
        const int hip = side == 0 ? kHipL : kHipR;
        local[shoulder] =
            About(RotY(-s * a.inward) * RotZ(s * a.abduct) * RotX(-a.pitch), kJoint[shoulder]);
        local[shoulder + 1] = About(RotX(-a.elbow), kJoint[shoulder + 1]);
        local[hip] = About(RotX(-l.pitch), kJoint[hip]);
        local[hip + 1] = About(RotX(l.knee), kJoint[hip + 1]);
    }
    for (int b = 0; b < kBoneCount; ++b)
        bones[b] = kParent[b] < 0 ? local[b] : Compose(bones[kParent[b]], local[b]);
}

// ---------------------------------------------------------------- poses

constexpr ArmPose kGatherArm = {30, 32, 0, 118};
constexpr ArmPose kThrustArm = {86, 2, 19, 4};

Pose Stand() {
    return Pose();
}

// The walk cycle at phase phi (radians), its swing scaled by amount.
Pose Walk(float phi, float amount) {
    Pose p;
    const float s = std::sin(phi), c = std::cos(phi);
    p.leg[0] = {30.0f * s * amount, 50.0f * std::max(0.0f, c) * amount};
    p.leg[1] = {-30.0f * s * amount, 50.0f * std::max(0.0f, -c) * amount};
    p.arm[0] = {6.0f - 24.0f * s * amount, 9.0f, 0.0f, 14.0f + 14.0f * amount};
    p.arm[1] = {6.0f + 24.0f * s * amount, 9.0f, 0.0f, 14.0f + 14.0f * amount};
    p.spinePitch = 5.0f * amount;
    p.spineYaw = 7.0f * s * amount;
    p.headYaw = -4.0f * s * amount;
    return p;
}

Pose WithArms(Pose p, ArmPose arm, float spinePitch, float headPitch) {
    p.arm[0] = p.arm[1] = arm;
    p.spinePitch = spinePitch;
    p.headPitch = headPitch;
    return p;
}

const float kWalkPeriod = 15.0f;

Pose Phase(float frames, float period) {
    return Walk(2.0f * kPi * frames / period, 1.0f);
}

Pose StandToWalk(int k) { // 15 frames: one cycle whose swing grows in
    return Walk(2.0f * kPi * (k - 15) / kWalkPeriod, Smooth((k + 0.5f) / 14.0f));
}

Pose WalkToStand(int k) { // 8 frames: half a cycle whose swing dies away
    return Walk(2.0f * kPi * k / kWalkPeriod, 1.0f - Smooth((k + 1) / 8.0f));
}

Pose Cast(int k) { // 21 frames, the spell leaves the hands at 5
    static const std::vector<Key> keys = {
        {0, Stand()},
        {3, WithArms(Stand(), kGatherArm, -8, -12)},
        {5, WithArms(Stand(), kThrustArm, 12, 4)},
        {9, WithArms(Stand(), kThrustArm, 10, 2)},
        {20, Stand()},
    };
    return Sample(keys, float(k));
}

Pose WalkCast(int k) { // 16 frames of walking, the spell leaves the hands at 7
    const float period = 16.0f;
    Pose legs = Phase(float(k), period);
    const std::vector<Key> keys = {
        {0, Phase(0, period)},
        {4, WithArms(Phase(4, period), kGatherArm, -4, -10)},
        {7, WithArms(Phase(7, period), kThrustArm, 12, 4)},
        {10, WithArms(Phase(10, period), kThrustArm, 10, 2)},
        {15, Phase(15, period)},
    };
    Pose p = Sample(keys, float(k));
    p.leg[0] = legs.leg[0];
    p.leg[1] = legs.leg[1];
    p.spineYaw = legs.spineYaw * 0.4f;
    return p;
}

Pose Die(int k) { // 19 frames: struck, knees give, falls on its back
    static const std::vector<Key> keys = [] {
        Pose recoil = Stand();
        recoil.spinePitch = -16;
        recoil.headPitch = -24;
        recoil.arm[0] = recoil.arm[1] = {40, 55, 0, 40};
        recoil.leg[0] = recoil.leg[1] = {8, 14};
        Pose buckle = recoil;
        buckle.pivotZ = -0.6f;
        buckle.rootPitch = -14;
        buckle.spinePitch = 14;
        buckle.headPitch = 12;
        buckle.arm[0] = buckle.arm[1] = {25, 40, 0, 35};
        buckle.leg[0] = buckle.leg[1] = {40, 55};
        Pose ground = buckle;
        ground.rootPitch = -88;
        ground.spinePitch = -4;
        ground.headPitch = -14;
        ground.arm[0] = ground.arm[1] = {10, 72, 0, 25};
        ground.leg[0] = ground.leg[1] = {12, 16};
        Pose bounce = ground;
        bounce.rootPitch = -80;
        bounce.arm[0] = bounce.arm[1] = {5, 76, 0, 30};
        Pose lying = ground;
        lying.rootPitch = -90;
        lying.spinePitch = 0;
        lying.headPitch = -4;
        lying.headYaw = 35;
        lying.arm[0] = {-16, 80, 0, 18};
        lying.arm[1] = {-16, 70, 0, 28};
        lying.leg[0] = {0, 4};
        lying.leg[1] = {3, 8};
        lying.flatten = 1.0f;
        bounce.flatten = 0.5f;
        return std::vector<Key>{{0, Stand()}, {2, recoil},  {6, buckle},
                                {12, ground}, {14, bounce}, {18, lying}};
    }();
    return Sample(keys, float(k));
}

Pose Drown(int k) { // 20 frames: flails while it sinks, gone at the end
    const float t = k / 19.0f;
    const float w = 2.0f * kPi * k / 6.5f;
    Pose struggle;
    for (int side = 0; side < 2; ++side) {
        const float phase = w + (side == 0 ? 0.0f : kPi);
        struggle.arm[side] = {135.0f + 30.0f * std::sin(phase), 42.0f + 14.0f * std::cos(phase),
                              0.0f, 35.0f + 25.0f * std::sin(phase + 1.0f)};
        struggle.leg[side] = {12.0f * std::sin(phase * 0.8f), 25.0f};
    }
    struggle.headPitch = -16.0f;
    struggle.spinePitch = -6.0f + 5.0f * std::sin(w * 0.6f);
    struggle.rootRoll = 7.0f * std::sin(w * 0.55f);
    Pose p = Blend(Stand(), struggle, Smooth(k / 3.0f));
    p.sink = 14.5f * std::pow(t, 1.4f);
    return p;
}

// The pose of every frame, by the game's action table.
Pose PoseOfFrame(int f) {
    if (f == 0) return Stand();
    if (f <= 15) return StandToWalk(f - 1);
    if (f <= 30) return Phase(float(f - 16), kWalkPeriod);
    if (f <= 38) return WalkToStand(f - 31);
    if (f <= 59) return Cast(f - 39);
    if (f <= 78) return Die(f - 60);
    if (f <= 98) return Drown(f - 79);
    if (f == 99) return Stand();
    return WalkCast(f - 100);
}

// ---------------------------------------------------------------- figure

// A vertex follows bone a, blended toward bone b by w.
struct Binding {
    int a, b;
    float w;
};
using Binder = std::function<Binding(Vec)>;
Binder Rigid(int bone) {
    return [bone](Vec) { return Binding{bone, bone, 0.0f}; };
}

// Textures: the robe (red; the blue one takes its place for the second
// wizard), and an atlas of four stripes across s.
constexpr int kRobeTexture = 0;
constexpr int kAtlasTexture = 1;
enum Stripe { kGold, kBeard, kLeather, kSkin };

struct TexRange {
    int texture;
    float s0, s1, t0, t1;
};
TexRange Robe(float s0 = 0.0f, float s1 = 1.0f, float t0 = 0.0f, float t1 = 1.0f) {
    return {kRobeTexture, s0, s1, t0, t1};
}
TexRange Atlas(Stripe stripe, float t0 = 0.05f, float t1 = 0.95f) {
    return {kAtlasTexture, stripe * 0.25f + 0.03f, stripe * 0.25f + 0.22f, t0, t1};
}

struct FigureMesh {
    std::vector<Vec> rest;
    std::vector<Binding> bindings;
    std::vector<BuildTriangle> triangles;
};

// One ring of a lathe: its height along the axis, radius and sideways shift.
struct Ring {
    float h, r, dx = 0.0f, dz = 0.0f;
};

// A surface of revolution around an axis frame (ex, ey, ez right-handed,
// ey the axis). The profile runs from the bottom pole or rim to the top, so
// the faces wind counter-clockwise seen from outside. Rings of radius 0 are
// poles; sx and sz stretch the rings into ellipses.
struct Lathe {
    Vec origin = {0, 0, 0};
    Vec ex = {1, 0, 0}, ey = {0, 1, 0}, ez = {0, 0, 1};
    float sx = 1.0f, sz = 1.0f;
    int segments = 16;
};

void AddLathe(FigureMesh& mesh, const Lathe& lathe, const std::vector<Ring>& rings,
              const TexRange& tex, const Binder& bind) {
    std::vector<std::vector<uint32_t>> ids(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        const Ring& ring = rings[i];
        const int count = ring.r == 0.0f ? 1 : lathe.segments;
        for (int j = 0; j < count; ++j) {
            // Start at the back, so the texture's seam is out of sight.
            const float a = kPi + 2.0f * kPi * j / lathe.segments;
            const float x = ring.dx + ring.r * lathe.sx * std::sin(a);
            const float z = ring.dz + ring.r * lathe.sz * std::cos(a);
            Vec p = lathe.origin + lathe.ex * x + lathe.ey * ring.h + lathe.ez * z;
            ids[i].push_back(uint32_t(mesh.rest.size()));
            mesh.rest.push_back(p);
            mesh.bindings.push_back(bind(p));
        }
    }
    auto st = [&](float u, size_t ring, float out[2]) {
        const float v = rings.size() > 1 ? float(ring) / float(rings.size() - 1) : 0.0f;
        out[0] = tex.s0 + (tex.s1 - tex.s0) * u;
        out[1] = tex.t0 + (tex.t1 - tex.t0) * v;
    };
    auto add = [&](uint32_t i0, uint32_t i1, uint32_t i2, float u0, size_t r0, float u1, size_t r1,
                   float u2, size_t r2) {
        BuildTriangle t;
        t.indices[0] = i0;
        t.indices[1] = i1;
        t.indices[2] = i2;
        st(u0, r0, t.st[0]);
        st(u1, r1, t.st[1]);
        st(u2, r2, t.st[2]);
        t.texture = tex.texture;
        mesh.triangles.push_back(t);
    };
    const int n = lathe.segments;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const std::vector<uint32_t>& lo = ids[i];
        const std::vector<uint32_t>& up = ids[i + 1];
        for (int j = 0; j < n; ++j) {
            const int j1 = (j + 1) % n;
            const float u = float(j) / n, u1 = float(j + 1) / n, um = (j + 0.5f) / n;
            if (lo.size() == 1 && up.size() == 1) break;
            if (lo.size() == 1) {
                add(lo[0], up[j1], up[j], um, i, u1, i + 1, u, i + 1);
            } else if (up.size() == 1) {
                add(lo[j], lo[j1], up[0], u, i, u1, i, um, i + 1);
            } else {
                add(lo[j], lo[j1], up[j1], u, i, u1, i, u1, i + 1);
                add(lo[j], up[j1], up[j], u, i, u1, i + 1, u, i + 1);
            }
        }
    }
}

// A lathe frame whose axis runs from a to b.
Lathe Along(Vec a, Vec b, int segments) {
    Lathe lathe;
    lathe.origin = a;
    lathe.ey = Normalized(b - a);
    Vec helper = std::fabs(lathe.ey.y) < 0.9f ? Vec{0, 1, 0} : Vec{0, 0, 1};
    lathe.ex = Normalized(Cross(lathe.ey, helper));
    lathe.ez = Cross(lathe.ex, lathe.ey);
    lathe.segments = segments;
    return lathe;
}

// Rings of an ellipsoid of half-height ry about the frame's origin.
std::vector<Ring> Ellipsoid(float ry, float r, int stacks) {
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float a = kPi * i / stacks;
        rings.push_back({-ry * std::cos(a), i == 0 || i == stacks ? 0.0f : r * std::sin(a)});
    }
    return rings;
}

void AddEllipsoid(FigureMesh& mesh, Vec centre, float rx, float ry, float rz, int segments,
                  const TexRange& tex, const Binder& bind) {
    Lathe lathe;
    lathe.origin = centre;
    lathe.sx = rx / rz;
    lathe.segments = segments;
    AddLathe(mesh, lathe, Ellipsoid(ry, rz, segments / 2), tex, bind);
}

Vec Mirror(Vec v) {
    return {-v.x, v.y, v.z};
}

// Mesh 0: the robe, its sleeves and the hat, with gold trims.
void BuildRobe(FigureMesh& robe) {
    // Skirt from the waist to the hem, closed underneath. Toward the hem it
    // follows the legs a little, so the robe swings as the wizard walks.
    Binder skirt = [](Vec p) {
        const float down = Clamp01((5.9f - p.y) / 5.6f);
        const float side = Clamp01(std::fabs(p.x) / 0.9f);
        return Binding{kRoot, p.x >= 0.0f ? kHipL : kHipR, 0.5f * down * side};
    };
    AddLathe(robe, Lathe(),
             {{0.45f, 0.0f},
              {0.32f, 1.7f},
              {0.35f, 2.05f},
              {1.0f, 1.98f},
              {2.0f, 1.93f},
              {3.0f, 1.77f},
              {4.0f, 1.6f},
              {5.0f, 1.43f},
              {5.9f, 1.32f}},
             Robe(0.0f, 1.0f, 0.0f, 0.55f), skirt);
    // Chest and shoulders, bending with the spine above the waist.
    Binder chest = [](Vec p) { return Binding{kRoot, kSpine, Clamp01((p.y - 5.9f) / 0.9f)}; };
    AddLathe(robe, Lathe(),
             {{5.9f, 1.32f},
              {6.6f, 1.36f},
              {7.4f, 1.45f, 0.0f, 0.05f},
              {8.1f, 1.38f, 0.0f, 0.02f},
              {8.55f, 1.08f},
              {8.85f, 0.62f},
              {9.05f, 0.0f}},
             Robe(0.0f, 1.0f, 0.55f, 1.0f), chest);
    // A gold belt over the seam.
    AddLathe(robe, Lathe(), {{5.7f, 1.36f}, {5.75f, 1.44f}, {6.1f, 1.44f}, {6.15f, 1.34f}},
             Atlas(kGold), [](Vec p) {
                 return Binding{kRoot, kSpine, Clamp01((p.y - 5.7f) / 0.5f)};
             });
    // Wide sleeves from the shoulder to a bell at the wrist, with a gold cuff.
    for (int side = 0; side < 2; ++side) {
        const int shoulder = side == 0 ? kShoulderL : kShoulderR;
        const int elbow = shoulder + 1;
        const Vec top = side == 0 ? kJoint[kShoulderL] : kJoint[kShoulderR];
        const Vec wrist = side == 0 ? kWristL : Mirror(kWristL);
        Lathe arm = Along(top + Vec{0, 0.3f, 0}, wrist, 12);
        const float length = std::sqrt(Dot(wrist - arm.origin, wrist - arm.origin));
        const float elbowAt = 0.3f + 1.9f;
        Binder bend = [=](Vec p) {
            const float along = Dot(p - arm.origin, arm.ey);
            return Binding{shoulder, elbow, Smooth((along - (elbowAt - 0.5f)) / 1.0f)};
        };
        AddLathe(robe, arm,
                 {{0.0f, 0.0f},
                  {0.12f, 0.38f},
                  {0.45f, 0.55f},
                  {elbowAt, 0.52f},
                  {length - 0.35f, 0.7f},
                  {length, 0.8f},
                  {length + 0.02f, 0.55f}},
                 Robe(), bend);
        AddLathe(robe, arm,
                 {{length - 0.32f, 0.71f},
                  {length - 0.3f, 0.76f},
                  {length + 0.01f, 0.85f},
                  {length + 0.03f, 0.79f}},
                 Atlas(kGold), Rigid(elbow));
    }
    // The pointed hat, its tip bent back, and a gold band.
    AddLathe(robe, Lathe(),
             {{10.12f, 0.0f},
              {10.12f, 1.78f},
              {10.2f, 1.82f},
              {10.27f, 1.62f},
              {10.32f, 0.86f},
              {10.9f, 0.72f, 0.0f, -0.05f},
              {11.5f, 0.52f, 0.0f, -0.15f},
              {12.0f, 0.32f, 0.0f, -0.35f},
              {12.35f, 0.14f, 0.0f, -0.6f},
              {12.5f, 0.0f, 0.0f, -0.85f}},
             Robe(), Rigid(kHead));
    AddLathe(robe, Lathe(), {{10.3f, 0.88f}, {10.34f, 0.92f}, {10.58f, 0.86f}, {10.62f, 0.8f}},
             Atlas(kGold), Rigid(kHead));
}

// Mesh 1: head, beard, hands, legs and boots.
void BuildBody(FigureMesh& body) {
    AddEllipsoid(body, {0.0f, 9.7f, 0.05f}, 0.78f, 0.86f, 0.8f, 14, Atlas(kSkin), Rigid(kHead));
    // Nose, eyes and brows give the face a front.
    Lathe nose = Along({0.0f, 9.62f, 0.7f}, {0.0f, 9.55f, 1.05f}, 8);
    AddLathe(body, nose, {{0.0f, 0.0f}, {0.02f, 0.16f}, {0.35f, 0.0f}}, Atlas(kSkin), Rigid(kHead));
    for (float x : {0.3f, -0.3f}) {
        AddEllipsoid(body, {x, 9.85f, 0.7f}, 0.11f, 0.09f, 0.1f, 8, Atlas(kLeather), Rigid(kHead));
        AddEllipsoid(body, {x, 10.02f, 0.7f}, 0.2f, 0.05f, 0.08f, 8, Atlas(kBeard), Rigid(kHead));
    }
    // A long white beard over the chest, and hair at the back of the head.
    Lathe beard = Along({0.0f, 9.4f, 0.2f}, {0.0f, 7.0f, 1.7f}, 12);
    beard.sx = 1.1f;
    AddLathe(body, beard,
             {{-0.05f, 0.0f},
              {0.0f, 0.72f},
              {0.5f, 0.66f},
              {1.1f, 0.5f},
              {1.8f, 0.3f},
              {2.4f, 0.12f},
              {2.9f, 0.0f}},
             Atlas(kBeard), Rigid(kHead));
    AddEllipsoid(body, {0.0f, 9.55f, -0.25f}, 0.82f, 0.6f, 0.62f, 12, Atlas(kBeard), Rigid(kHead));
    for (int side = 0; side < 2; ++side) {
        const int elbow = side == 0 ? kElbowL : kElbowR;
        const int hip = side == 0 ? kHipL : kHipR;
        const Vec hand = side == 0 ? kHandL : Mirror(kHandL);
        AddEllipsoid(body, hand, 0.3f, 0.36f, 0.28f, 10, Atlas(kSkin), Rigid(elbow));
        // Legs under the robe show when a foot swings out of the hem.
        const Vec hipJoint = kJoint[hip], knee = kJoint[hip + 1];
        const Vec ankle = {knee.x, 0.5f, 0.0f};
        Lathe leg = Along(ankle, hipJoint, 8);
        Binder bend = [=](Vec p) {
            return Binding{hip + 1, hip, Smooth((p.y - knee.y + 0.4f) / 0.8f)};
        };
        AddLathe(body, leg,
                 {{0.0f, 0.0f}, {0.05f, 0.32f}, {2.3f, 0.36f}, {4.6f, 0.4f}, {4.8f, 0.0f}},
                 Atlas(kLeather), bend);
        AddEllipsoid(body, {ankle.x, 0.3f, 0.35f}, 0.36f, 0.3f, 0.68f, 10, Atlas(kLeather),
                     Rigid(hip + 1));
    }
}

// Every vertex in one pose; the CastPoint is the point between the hands.
struct Baked {
    std::vector<Vec> robe, body;
    Vec castPoint;
};

void Skin(const FigureMesh& mesh, const Xform bones[], std::vector<Vec>& out) {
    out.resize(mesh.rest.size());
    for (size_t i = 0; i < mesh.rest.size(); ++i) {
        const Binding& b = mesh.bindings[i];
        const Vec pa = bones[b.a].Apply(mesh.rest[i]);
        const Vec pb = bones[b.b].Apply(mesh.rest[i]);
        out[i] = pa + (pb - pa) * b.w;
    }
}

Baked Bake(const FigureMesh& robe, const FigureMesh& body, const Pose& pose) {
    Xform bones[kBoneCount];
    PoseBones(pose, bones);
    Baked baked;
    Skin(robe, bones, baked.robe);
    Skin(body, bones, baked.body);
    const Vec left = bones[kElbowL].Apply(kHandL);
    const Vec right = bones[kElbowR].Apply(Mirror(kHandL));
    baked.castPoint = (left + right) * 0.5f;
    // The lowest point rests on the ground, so the feet stay planted as the
    // legs swing and a fallen wizard lies on the ground, not in it.
    float lowest = 1e9f;
    for (const Vec& p : baked.robe) lowest = std::min(lowest, p.y);
    for (const Vec& p : baked.body) lowest = std::min(lowest, p.y);
    const float lift = -lowest - pose.sink;
    for (Vec& p : baked.robe) p.y += lift;
    for (Vec& p : baked.body) p.y += lift;
    // The robe and the legs in it, not the head and arms.
    const float squash = 1.0f - 0.5f * pose.flatten;
    auto settles = [](const Binding& b) { return b.a == kRoot || b.a >= kHipL; };
    for (size_t i = 0; i < baked.robe.size(); ++i)
        if (settles(robe.bindings[i])) baked.robe[i].y *= squash;
    for (size_t i = 0; i < baked.body.size(); ++i)
        if (settles(body.bindings[i])) baked.body[i].y *= squash;
    baked.castPoint.y += lift;
    return baked;
}

// ---------------------------------------------------------------- textures

struct Rgb {
    float r, g, b;
};

void Put(Picture& picture, int x, int y, Rgb c) {
    uint8_t* p = picture.At(x, y);
    p[0] = Channel(c.r);
    p[1] = Channel(c.g);
    p[2] = Channel(c.b);
}

std::vector<unsigned char> RobeTexture(const char* name, Rgb base) {
    const int size = 64;
    Picture picture(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Folds running down the cloth, and a little weave.
            const float fold = 0.86f + 0.14f * std::cos(2.0f * kPi * 4.0f * x / size);
            const float k = fold * (0.95f + 0.1f * Hash(x, y, 1));
            Put(picture, x, y, {base.r * k, base.g * k, base.b * k});
        }
    // Scattered gold stars.
    for (int star = 0; star < 9; ++star) {
        const int cx = 3 + int(Hash(star, 0, 7) * 58), cy = 3 + int(Hash(star, 1, 7) * 58);
        const int arms[][2] = {{0, 0}, {1, 0},  {-1, 0}, {0, 1}, {0, -1},
                               {2, 0}, {-2, 0}, {0, 2},  {0, -2}};
        for (const auto& d : arms) {
            const bool centre = d[0] == 0 && d[1] == 0;
            Put(picture, (cx + d[0] + size) % size, (cy + d[1] + size) % size,
                centre ? Rgb{255, 240, 170} : Rgb{230, 190, 70});
        }
    }
    return EncodeBmp(name, picture);
}

std::vector<unsigned char> AtlasTexture(const char* name) {
    const int size = 64;
    Picture picture(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float n = Hash(x, y, 3);
            Rgb c;
            switch (x / 16) {
            case kGold: {
                const float shine = 0.8f + 0.2f * std::sin(y * 0.8f) + 0.08f * n;
                c = {220 * shine, 175 * shine, 60 * shine};
                break;
            }
            case kBeard: {
                const float strand = 0.88f + 0.12f * Hash(x, 0, 5) + 0.04f * n;
                c = {232 * strand, 232 * strand, 238 * strand};
                break;
            }
            case kLeather:
                c = {48 + 14 * n, 33 + 9 * n, 26 + 6 * n};
                break;
            default:
                c = {236 + 8 * n, 188 + 8 * n, 156 + 8 * n};
                break;
            }
            Put(picture, x, y, c);
        }
    return EncodeBmp(name, picture);
}

// ---------------------------------------------------------------- output

void FillAnimMesh(AnimMesh& mesh, const char* name, const FigureMesh& figure,
                  const std::vector<std::vector<Vec>>& frames, const float colour[3]) {
    mesh.SetName(name);
    mesh.vertexCount = int32_t(figure.rest.size());
    for (int c = 0; c < 3; ++c) mesh.colour[c] = colour[c];
    FillGroups(mesh, figure.triangles, nullptr);
    mesh.frameCount = int32_t(frames.size());
    mesh.frames.reset(new MeshFrame[frames.size()]);
    for (size_t f = 0; f < frames.size(); ++f) {
        float* p = new float[frames[f].size() * 3];
        for (size_t v = 0; v < frames[f].size(); ++v) {
            p[v * 3] = frames[f][v].x * kModelUnitsPerWorldUnit;
            p[v * 3 + 1] = frames[f][v].y * kModelUnitsPerWorldUnit;
            p[v * 3 + 2] = frames[f][v].z * kModelUnitsPerWorldUnit;
        }
        mesh.frames[f].positions.reset(p);
    }
}

} // namespace

bool WriteWizardModel(const std::string& dataDir) {
    FigureMesh robe, body;
    BuildRobe(robe);
    BuildBody(body);
    std::vector<std::vector<Vec>> robeFrames, bodyFrames, castFrames;
    for (int f = 0; f < kFrameCount; ++f) {
        Baked baked = Bake(robe, body, PoseOfFrame(f));
        robeFrames.push_back(baked.robe);
        bodyFrames.push_back(baked.body);
        castFrames.push_back({baked.castPoint});
    }
    AnimMesh robeMesh, bodyMesh, castMesh;
    const float robeColour[3] = {0.7f, 0.15f, 0.12f};
    const float skinColour[3] = {0.92f, 0.74f, 0.61f};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    FillAnimMesh(robeMesh, "Robe", robe, robeFrames, robeColour);
    FillAnimMesh(bodyMesh, "Body", body, bodyFrames, skinColour);
    FillAnimMesh(castMesh, "CastPoint", FigureMesh{{{0, 0, 0}}, {{kRoot, kRoot, 0}}, {}},
                 castFrames, white);

    B3DContents contents;
    std::memcpy(contents.header, "wiz01", 5);
    contents.textures.push_back({"robe_red.bmp", RobeTexture("wizard robe 0", {178, 34, 28})});
    contents.textures.push_back({"trim.bmp", AtlasTexture("wizard trims")});
    contents.textures.push_back({"robe_blue.bmp", RobeTexture("wizard robe 2", {36, 62, 190})});
    contents.animMeshes = {&robeMesh, &bodyMesh, &castMesh};
    return WriteModelFile(dataDir, "objects\\wizard.b3d", contents);
}
