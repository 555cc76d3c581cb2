// The grid is centred on the origin; heights are read back from the vertex
// positions, not the samples, so the sea's moving surface answers queries.
#include "world/heightmap.h"

#include "media/extensions.h"
#include "media/image.h"
#include "media/texture.h"
#include "platform/error_box.h"
#include "platform/gl.h"

#include <cmath>
#include <cstring>

// No GL calls here: a grid may outlive the context (a static one does).
VertexArrays::~VertexArrays() {
    Free();
}

void VertexArrays::Create(int newCount, bool withTexCoords, bool withNormals, bool withColours) {
    Free();
    if (newCount <= 0) return;
    count = newCount;
    positions = new float[3 * size_t(count)]();
    if (withTexCoords) texCoords = new float[2 * size_t(count)]();
    if (withNormals) normals = new float[3 * size_t(count)]();
    if (withColours) colours = new float[4 * size_t(count)]();
    multitexture = false;
}

void VertexArrays::Enable() {
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (texCoords) {
        // Without the multitexture entry points there is only one unit to feed.
        secondUnitEnabled = multitexture && ext::glClientActiveTextureARB;
        if (secondUnitEnabled) {
            ext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
        }
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (normals) {
        glNormalPointer(GL_FLOAT, 0, normals);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (colours) {
        glColorPointer(4, GL_FLOAT, 0, colours);
        glEnableClientState(GL_COLOR_ARRAY);
    }
}

void VertexArrays::Disable() {
    glDisableClientState(GL_VERTEX_ARRAY);
    if (texCoords) {
        if (secondUnitEnabled) {
            ext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
            secondUnitEnabled = false;
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (normals) glDisableClientState(GL_NORMAL_ARRAY);
    if (colours) glDisableClientState(GL_COLOR_ARRAY);
}

void VertexArrays::Release() {
    // Only a live array set was ever enabled; a never-created one owns nothing.
    if (positions) Disable();
    Free();
}

void VertexArrays::Free() {
    delete[] texCoords;
    delete[] normals;
    delete[] colours;
    delete[] positions;
    texCoords = normals = colours = positions = nullptr;
    count = 0;
}

CHeightmap::~CHeightmap() {
    Free();
    delete[] normalTable;
}

void CHeightmap::Free() {
    if (samples) {
        for (int r = 0; r < height; ++r) delete[] samples[r];
        delete[] samples;
        samples = nullptr;
    }
    if (strips) {
        for (int r = 0; r + 1 < height; ++r) delete[] strips[r].indices;
        delete[] strips;
        strips = nullptr;
    }
    delete arrays;
    arrays = nullptr;
    width = height = 0;
    // No GL call here either: the list is left to the context, and the next
    // Draw compiles the new grid.
    compiledStrips = 0;
}

void CHeightmap::SetScale(float newSpacing, float newHeightScale) {
    spacing = newSpacing;
    heightScale = newHeightScale;
    invHeightScale = 1.0f / newHeightScale;
}

bool CHeightmap::BuildFromImage(const CImage& image) {
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (image.GetChannels() != 1 || !image.GetData() || w < 2 || h < 2 ||
        image.GetSize() != w * h) {
        ErrorBox("The height map must be a one-channel picture of at least 2 x 2 pixels;\n"
                 "this one is %d x %d with %d channels.",
                 w, h, image.GetChannels());
        return false;
    }
    Free();
    width = w;
    height = h;
    samples = new uint8_t*[height];
    const uint8_t* data = image.GetData();
    for (int r = 0; r < height; ++r) {
        samples[r] = new uint8_t[width];
        // The picture's first stored row is the far (+z) edge of the grid.
        std::memcpy(samples[r], data + size_t(height - 1 - r) * width, size_t(width));
    }
    BuildMesh(true, false, false);
    return true;
}

void CHeightmap::CreateFlat(int newWidth, int newHeight) {
    if (newWidth < 2 || newHeight < 2) return;
    Free();
    width = newWidth;
    height = newHeight;
    samples = new uint8_t*[height];
    for (int r = 0; r < height; ++r) {
        samples[r] = new uint8_t[width];
        std::memset(samples[r], height & 0xFF, size_t(width));
    }
    BuildMesh(false, true, true);
}

void CHeightmap::BuildMesh(bool texCoords, bool normals, bool colours) {
    if (!samples || width < 2 || height < 2) return;
    if (!arrays) arrays = new VertexArrays;
    arrays->Create(width * height, texCoords, normals, colours);
    compiledStrips = 0;
    const float x0 = (1 - width) * spacing * 0.5f;
    const float z0 = (1 - height) * spacing * 0.5f;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int v = r * width + c;
            float* p = arrays->positions + 3 * v;
            p[0] = x0 + c * spacing;
            p[1] = samples[r][c] * heightScale;
            p[2] = z0 + r * spacing;
            if (arrays->texCoords) {
                // One texture repeat spans 64 cells whatever the grid size.
                arrays->texCoords[2 * v] = c / 64.0f;
                arrays->texCoords[2 * v + 1] = -r / 64.0f;
            }
            if (arrays->normals) {
                float* n = arrays->normals + 3 * v;
                n[0] = 0.0f;
                n[1] = 1.0f;
                n[2] = 0.0f;
            }
            if (arrays->colours) {
                float* k = arrays->colours + 4 * v;
                k[0] = k[1] = k[2] = 1.0f;
                k[3] = 0.7f;
            }
        }
    }
    if (strips) {
        for (int r = 0; r + 1 < height; ++r) delete[] strips[r].indices;
        delete[] strips;
    }
    strips = new StripIndices[height - 1];
    for (int r = 0; r + 1 < height; ++r) {
        StripIndices& strip = strips[r];
        strip.count = 2 * width;
        strip.indices = new uint32_t[strip.count];
        for (int c = 0; c < width; ++c) {
            strip.indices[2 * c] = uint32_t(r * width + c);
            strip.indices[2 * c + 1] = uint32_t((r + 1) * width + c);
        }
    }
}

void CHeightmap::SetTextureFromImage(const CImage& image) {
    texture = CreateTexture(image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
}

void CHeightmap::Draw() {
    if (!IsBuilt()) return;
    if (texture) texture->Bind();
    // A list made in a context since closed is not one in this context.
    if (compiledStrips == 0 || !glIsList(compiledStrips) ||
        compiledMultitexture != arrays->multitexture) {
        if (compiledStrips != 0 && glIsList(compiledStrips)) glDeleteLists(compiledStrips, 1);
        compiledStrips = glGenLists(1);
        compiledMultitexture = arrays->multitexture;
        arrays->Enable();
        glNewList(compiledStrips, GL_COMPILE);
        for (int r = 0; r + 1 < height; ++r)
            glDrawElements(GL_TRIANGLE_STRIP, 2 * width, GL_UNSIGNED_INT, strips[r].indices);
        glEndList();
        arrays->Disable();
    }
    glCallList(compiledStrips);
}

void CHeightmap::GridPoint(float x, float z, float& gx, float& gz) const {
    gx = x / spacing + (width - 1) * 0.5f;
    gz = z / spacing + (height - 1) * 0.5f;
    if (gx > width - 1.01f) gx = width - 1.01f;
    if (!(gx >= 0.0f)) gx = 0.0f; // also catches NaN, which would index anywhere
    if (gz > height - 1.01f) gz = height - 1.01f;
    if (!(gz >= 0.0f)) gz = 0.0f;
}

float CHeightmap::GetCell(float x, float z, HeightCell& out) const {
    float gx = 0.0f, gz = 0.0f;
    int ix = 0, iz = 0;
    // A grid whose map never loaded answers a flat 0 rather than reading
    // vertices it does not have.
    const bool built = arrays != nullptr;
    if (built) {
        GridPoint(x, z, gx, gz);
        ix = int(gx);
        iz = int(gz);
    }
    const int columns[4] = {ix, ix + 1, ix, ix + 1};
    const int rows[4] = {iz, iz, iz + 1, iz + 1};
    float highest = -1000.0f;
    for (int k = 0; k < 4; ++k) {
        out.corners[k][0] = columns[k];
        out.corners[k][1] = rows[k];
        out.heights[k] = built ? VertexY(columns[k], rows[k]) : 0.0f;
        if (out.heights[k] > highest) highest = out.heights[k];
    }
    out.gridX = gx;
    out.gridZ = gz;
    return highest;
}

float CHeightmap::InterpolateCell(const HeightCell& cell) {
    // An inverse-distance blend of the corners within one grid unit: on a
    // vertex only that vertex counts, on an edge only its two corners.
    float weights[4];
    float total = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const float dx = cell.gridX - cell.corners[k][0];
        const float dz = cell.gridZ - cell.corners[k][1];
        const float d = std::sqrt(dx * dx + dz * dz);
        weights[k] = d <= 1.0f ? 1.0f - d : 0.0f;
        total += weights[k];
    }
    float result = 0.0f;
    for (int k = 0; k < 4; ++k)
        if (weights[k] > 0.0f) result += weights[k] / total * cell.heights[k];
    return result;
}

float CHeightmap::GetHeight(float x, float z) const {
    HeightCell cell;
    GetCell(x, z, cell);
    return InterpolateCell(cell);
}
