// The waves read a sine table and the normals a table indexed by quantised
// height differences, so animating the visible part costs no trigonometry
// and no square roots per vertex.
#include "world/sea.h"

#include "math/frame_time.h"
#include "math/trig_table.h"
#include "media/extensions.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/error_box.h"
#include "platform/gl.h"
#include "world/skybox.h"

#include <cmath>

namespace {

constexpr int kNormalSide = 128;
// Slightly less than 2 pi, so that a wrapped phase stays inside the sine table: 6.26 * 162.97 is
// about 1020, below 1024.
constexpr float kPhaseWrap = 6.26f;
constexpr float kPhaseToSine = 162.9746617f; // 1024 / 2 pi
constexpr int kEmpty = -1;

// The island's ninth of the sea grid, where depth drives the opacity.
bool InIslandNinth(int row, int column) {
    // With the grid centred on the origin, vertices 27 to 54 run from -200 to 200 units, the
    // island's square; 55 is one vertex beyond it.
    return row >= 27 && row <= 55 && column >= 27 && column <= 55;
}

// Turns a height difference into a table index in steps of 0.05, with 64 meaning level: 0.5 gives
// 74. Differences below -3.2 or above 3.15 share the end entries. The factor 20 must stay the
// inverse of normalScale, or the lookup picks normals of the wrong slope.
int NormalIndex(float difference) {
    const float at = difference * 20.0f + 64.0f;
    if (!(at >= 0.0f)) return 0; // NaN too
    if (at >= 127.0f) return 127;
    return int(at);
}

} // namespace

CSea::CSea(int n) {
    (void)n;
    // 81 cells of this spacing make the 1200 units. The scale, the grid size and normalScale have
    // to be set before BuildNormalTable and SetupPatches, which compute from them.
    SetScale(14.814815f, 0.23529412f);
    CreateFlat(kGrid, kGrid);
    normalScale = 0.05f;
    BuildNormalTable();
    waveAmplitude = 1.0f;
    SetupPatches();
    // With all bands empty, Animate moves no vertex and DrawStrips draws nothing until Cull has
    // run.
    for (ColumnRange& range : visibleRanges) range = {kEmpty, kEmpty};
    sky = nullptr;
    // Until SetLevel the sea rests at its untouched flat height, so the
    // waves, the drawing and the height queries agree with the vertices.
    level = targetLevel = kGrid * heightScale;
    levelProgress = 1.0f;
    levelDelta = 0.0f;
    for (float& depth : seabed) depth = 0.0f;
    for (float& phase : wavePhase) phase = 0.0f;
}

// Covers the sea with 3 x 3 spheres, each holding 3 x 3 children, for Cull to test. A patch is 27
// cells or 400 units wide, so its radius is the half diagonal of about 283 plus 20 units of slack
// for the waves.
void CSea::SetupPatches() {
    const float s = spacing;
    const float patch = 27.0f * s;
    const float sub = 9.0f * s;
    const float y0 = heightScale * 128.0f;
    const float half = patch / 2.0f;
    const float radius = std::sqrt(half * half + half * half) + 20.0f;
    const float start = -(height - 1) * s * 0.5f;
    for (int q = 0; q < 3; ++q) {
        for (int p = 0; p < 3; ++p) {
            const float xq = start + q * patch;
            const float zp = start + p * patch;
            BoundingSphere& sphere = patchSpheres[q * 3 + p];
            sphere.centre[0] = xq + half;
            sphere.centre[1] = y0;
            sphere.centre[2] = zp + half;
            sphere.radius = radius;
            sphere.MakeChildren(9);
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    // Children are indexed with z first (i) and x second (j), the reverse of the
                    // patches' q * 3 + p. Cull depends on both orders to turn a sphere into a band
                    // and a column.
                    BoundingSphere& child = sphere.children[i * 3 + j];
                    child.centre[0] = xq + j * sub + sub / 2.0f;
                    child.centre[1] = y0;
                    child.centre[2] = zp + i * sub + sub / 2.0f;
                    child.radius = radius / 3.0f;
                }
            }
        }
    }
}

// Entry [i][j] is the normal for a rise of (i - 64) * 0.05 to the next vertex along z and (j - 64)
// * 0.05 along x. The z edge is crossed with the x edge in that order so that the normal points
// up. A second call refills the existing table.
void CSea::BuildNormalTable() {
    if (!normalTable) normalTable = new Vector3[kNormalSide * kNormalSide];
    const float s = spacing;
    for (int i = 0; i < kNormalSide; ++i) {
        for (int j = 0; j < kNormalSide; ++j) {
            const Vector3 toZ = {0.0f, (i - 64) * normalScale, s};
            const Vector3 toX = {s, (j - 64) * normalScale, 0.0f};
            Vector3 n;
            VecCross(n, toZ, toX);
            VecNormalize(n);
            normalTable[i * kNormalSide + j] = n;
        }
    }
}

// The z difference selects the table row and the x difference the column, as BuildNormalTable laid
// them out: heights a = 19, b = 19.5, c = 19 read row 64, column 74.
const Vector3& CSea::LookupNormal(float a, float b, float c) const {
    return normalTable[NormalIndex(c - a) * kNormalSide + NormalIndex(b - a)];
}

void CSea::MovePatchesTo(float y) {
    for (BoundingSphere& sphere : patchSpheres) sphere.SetAxis(1, y);
}

// The level is assigned before MoveLevelTo, which then finds a difference of 0, so the easing that
// Animate still runs adds nothing.
void CSea::SetLevel(float newLevel) {
    level = newLevel;
    MoveLevelTo(newLevel);
    MovePatchesTo(level);
}

// The distance is taken from the present level, so a new target given during an easing starts from
// where the water stands.
void CSea::MoveLevelTo(float target) {
    targetLevel = target;
    levelProgress = 0.0f;
    levelDelta = target - level;
}

void CSea::SetWaveAmplitude(float amplitude) {
    // A negative step would run the phases below the sine table.
    waveAmplitude = amplitude > 0.0f ? amplitude : 0.0f;
}

// The size check guarantees the 6724 bytes that the loaders read without further tests.
bool CSea::LoadMap(const char* path, CImage& image) {
    if (!image.LoadBMP(path)) return false;
    if (image.GetChannels() != 1 || image.GetWidth() != kGrid || image.GetHeight() != kGrid ||
        image.GetSize() != kGrid * kGrid) {
        ErrorBox("%s: sea maps must be 82 x 82 one-channel pictures, not %d x %d with %d "
                 "channels",
                 path, image.GetWidth(), image.GetHeight(), image.GetChannels());
        return false;
    }
    return true;
}

bool CSea::LoadSeabedMap(const char* path) {
    CImage image;
    if (!LoadMap(path, image)) return false;
    const uint8_t* pixels = image.GetData();
    // The picture is row-major and the table column-major, hence the swapped indices. Samples use
    // the vertices' height scale, so that a sample of 85 is a sea bed at 20 units.
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c) seabed[c * kGrid + r] = pixels[r * kGrid + c] * heightScale;
    return true;
}

bool CSea::LoadWavePhaseMap(const char* path) {
    CImage image;
    if (!LoadMap(path, image)) return false;
    const uint8_t* pixels = image.GetData();
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c)
            wavePhase[c * kGrid + r] = pixels[r * kGrid + c] / 255.0f * 6.283f;
    return true;
}

bool CSea::LoadAlphaMap(const char* path) {
    CImage image;
    if (!LoadMap(path, image)) return false;
    // The alphas live in the vertex colours, so the mesh must have been built with colours first.
    // Inside the island's ninth, Animate overwrites them with values computed from the depth.
    if (!arrays || !arrays->colours) return false;
    const uint8_t* pixels = image.GetData();
    for (int v = 0; v < kGrid * kGrid; ++v) arrays->colours[4 * v + 3] = pixels[v] / 255.0f;
    return true;
}

void CSea::Cull(const ViewFrustum& frustum) {
    for (BoundingSphere& sphere : patchSpheres) sphere.TestFrustum(frustum);
    // Larger than any sub-patch column (0 to 8), so the first column passed to widen always
    // replaces it.
    constexpr int kNoneYet = 83;
    for (ColumnRange& range : visibleRanges) range = {kNoneYet, kEmpty};
    auto widen = [this](int band, int column) {
        ColumnRange& range = visibleRanges[band];
        if (column < range.first) range.first = column;
        if (column > range.last) range.last = column;
    };
    for (int p = 0; p < 3; ++p) {
        for (int q = 0; q < 3; ++q) {
            const BoundingSphere& sphere = patchSpheres[q * 3 + p];
            if (sphere.cullState == BoundingSphere::kInside) {
                for (int band = 3 * p; band < 3 * p + 3; ++band)
                    for (int column = 3 * q; column < 3 * q + 3; ++column) widen(band, column);
            } else if (sphere.cullState == BoundingSphere::kIntersecting) {
                // A patch cut by the view's edge counts only through those of its children that
                // are not outside. A band stores just its first and last column, so hidden
                // sub-patches between two visible ones are processed as well.
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        if (sphere.children[i * 3 + j].cullState != BoundingSphere::kOutside)
                            widen(3 * p + i, 3 * q + j);
            }
        }
    }
    // From sub-patch numbers to grid columns: first 3 and last 5 become 27 and 45, and the last
    // sub-patch then reaches to column 54.
    for (ColumnRange& range : visibleRanges) {
        range.first = range.first == kNoneYet ? kEmpty : range.first * subPatchCells;
        range.last = range.last == kEmpty ? kEmpty : range.last * subPatchCells;
    }
}

void CSea::Animate() {
    if (!IsBuilt()) return;
    if (levelProgress < 1.0f) {
        // Only the change of this cosine curve is added to the level, so the constant 1 cancels
        // out. Rising from 20 to 38, the level has gained 9 units at half progress and all 18 at
        // the end.
        const float before = 1.0f - std::cos(levelProgress * 3.141f) * levelDelta * 0.5f;
        levelProgress += float(speedmod() * 0.005);
        const float after = 1.0f - std::cos(levelProgress * 3.141f) * levelDelta * 0.5f;
        level += after - before;
        MovePatchesTo(level);
        // Progress can step past 1, where the cosine turns back; setting the target exactly
        // removes that and the rounding errors of the sums.
        if (levelProgress >= 1.0f) level = targetLevel;
    }
    // The extra 0.2 keeps the surface uneven at amplitude 0, although the phases then stand still.
    const float swing = waveAmplitude + 0.2f;
    const float step = float(waveAmplitude * speedmod() * 0.03);
    float* positions = arrays->positions;
    float* colours = arrays->colours;
    for (int r = 0; r < kGrid; ++r) {
        // Phases advance for the whole grid, in view or not, so that waves coming into view are in
        // step with the rest.
        for (int c = 0; c < kGrid; ++c) {
            float& phase = wavePhase[c * kGrid + r];
            phase += step;
            if (phase > kPhaseWrap) {
                phase -= kPhaseWrap;
                // Only a frame far longer than any real one gets here.
                if (phase > kPhaseWrap) phase = std::fmod(phase, kPhaseWrap);
            }
        }
        const ColumnRange& range = visibleRanges[BandOf(r)];
        if (range.first == kEmpty || range.last == kEmpty) continue;
        for (int c = range.first; c <= range.last + 9; ++c) {
            const int v = r * kGrid + c;
            float& alpha = colours[4 * v + 3];
            if (InIslandNinth(r, c)) {
                const float d = (level - seabed[c * kGrid + r]) * 0.4f;
                // Opacity rises from 0.4 at the shore to 1 at a depth of 2.5 units; a depth of
                // 1.25 gives 0.7. Ground above the level gets 0.6. The same alpha scales the wave
                // height below, which calms the shallows.
                alpha = d > 1.0f ? 1.0f : d < 0.0f ? 0.6f : 0.4f + 0.6f * d;
            }
            int index = int(wavePhase[c * kGrid + r] * kPhaseToSine);
            if (index > kSineTableSize - 1) index = kSineTableSize - 1;
            if (index < 0) index = 0;
            positions[3 * v + 1] = level + sineTable[index] * (2.0f * alpha) * swing;
        }
    }
    // Has to follow the loop above, since each normal also reads the heights of the next column
    // and the next row.
    UpdateNormals();
}

void CSea::UpdateNormals() {
    const float* positions = arrays->positions;
    float* normals = arrays->normals;
    // The last row and column have no further neighbour to compare with, so both loops stop one
    // short and those normals stay as they were.
    for (int r = 0; r < kGrid - 1; ++r) {
        const ColumnRange& range = visibleRanges[BandOf(r)];
        if (range.first == kEmpty || range.last == kEmpty) continue;
        for (int c = range.first; c <= range.last + 8; ++c) {
            const int v = r * kGrid + c;
            const float a = positions[3 * v + 1];
            const float b = positions[3 * (v + 1) + 1];
            const float z = positions[3 * (v + kGrid) + 1];
            const Vector3& n = LookupNormal(a, b, z);
            normals[3 * v] = n.x;
            normals[3 * v + 1] = n.y;
            normals[3 * v + 2] = n.z;
        }
    }
}

void CSea::DrawStrips() {
    // Every visible row's run of its strip in one call: the vertices change
    // each frame, so they go to the driver once a frame, but only once.
    GLsizei counts[kGrid - 1];
    const void* runs[kGrid - 1];
    GLsizei runCount = 0;
    for (int r = 0; r < kGrid - 1; ++r) {
        const ColumnRange& range = visibleRanges[BandOf(r)];
        if (range.first == kEmpty || range.last == kEmpty) continue;
        counts[runCount] = (range.last - range.first + 9) * 2;
        // Each column has two indices in a strip, so column first starts at index 2 * first.
        runs[runCount] = strips[r].indices + 2 * range.first;
        ++runCount;
    }
    arrays->Enable();
    if (texture) texture->Bind();
    if (runCount > 0) MultiDrawElements(GL_TRIANGLE_STRIP, counts, GL_UNSIGNED_INT, runs, runCount);
    arrays->Disable();
}

void CSea::Render() {
    if (!IsBuilt() || !sky) return;
    ScopedAttribs attribs(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (sky->usesCubeMap) {
        glPushMatrix();
        if (sky->cubeMap) sky->cubeMap->Bind();
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
        glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
        // The modelview matrix is rebuilt from the camera alone, so the reflections are generated
        // in the same eye space that ApplyInverseRotation undoes in the texture matrix.
        glLoadIdentity();
        screen.camera.Apply();
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        // Reflections are eye-space directions: turn them back into the
        // world, negated as the sky box's own texture directions are.
        glScalef(-1.0f, -1.0f, -1.0f);
        screen.camera.ApplyInverseRotation();
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glEnable(GL_TEXTURE_GEN_R);
        glEnable(GL_NORMALIZE);
        DrawStrips();
        // glPopMatrix acts on the stack of the current matrix mode, so the texture matrix is
        // popped before switching to the modelview stack and popping that.
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    } else {
        if (texture) texture->Bind();
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glScalef(0.7f, 0.7f, 0.7f);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        DrawStrips();
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
}

void CSea::SaveTimeState(TimeState& state) const {
    state.level = level;
    state.targetLevel = targetLevel;
    state.levelProgress = levelProgress;
    state.levelDelta = levelDelta;
    state.waveAmplitude = waveAmplitude;
    // Heights are saved besides the phases because vertices out of view keep old heights that the
    // phases cannot reproduce. An unbuilt sea reports its level for each vertex.
    for (int i = 0; i < kGrid * kGrid; ++i) {
        state.phases[i] = wavePhase[i];
        state.heights[i] = IsBuilt() ? arrays->positions[3 * i + 1] : level;
    }
}

void CSea::RestoreTimeState(const TimeState& state) {
    if (!IsBuilt()) return;
    level = state.level;
    targetLevel = state.targetLevel;
    levelProgress = state.levelProgress;
    levelDelta = state.levelDelta;
    waveAmplitude = state.waveAmplitude;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        wavePhase[i] = state.phases[i];
        arrays->positions[3 * i + 1] = state.heights[i];
    }
    // The spheres are not part of the state; they are moved to the restored level so that the next
    // Cull tests them at the right height.
    MovePatchesTo(level);
}
