// The stand-in's GL and GLU entry points. Calls that only set state keep
// nothing or a little; calls that read the caller's memory check the exact
// bytes GL would read with AddressSanitizer, which knows what is allocated.
#include "fuzz/gl_stand_in.h"

#include "fuzz/fuzz_support.h"
#include "media/extensions.h"
#include "platform/gl.h"

#include <sanitizer/asan_interface.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Answers GL and GLU calls without drawing anything and turns misuse of them into a FuzzCheck
// failure. One shared State carries what later checks need: pointer and pixel store calls mostly
// just record their arguments, while draws and uploads combine the recorded values into the range
// of bytes GL would read and test it. gl_stand_in::Reset returns that state to its start and
// installs the two multitexture entry points, so it has to run before the code being driven.
// gl_stand_in::CheckIdle belongs after that code, when the stacks, glBegin and the unpack skips
// should be back at rest.
constexpr int kUnits = 2;
// Sixteen is the least depth GL promises for both attribute stacks, so code that stays within it
// works on any driver.
constexpr int kAttribDepth = 16;
constexpr int kClientAttribDepth = 16;

// The initial values are GL's own. A rowLength of 0 means that rows are as long as the upload is
// wide; ReadPixels resolves that when it computes the stride.
struct PixelStore {
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
};

// One gl*Pointer call as recorded. A stride of 0 means tightly packed elements and is resolved in
// ReadArray, not when it is stored.
struct ClientArray {
    bool enabled = false;
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

struct ClientArrays {
    ClientArray vertex, normal, colour, texCoord[kUnits];
};

// Everything remembered between calls lives here, because Reset clears it by assigning a new
// State. A value kept outside this struct would leak from one input into the next.
struct State {
    PixelStore unpack;
    ClientArrays arrays;
    int activeUnit = 0;
    int clientUnit = 0;
    GLuint bound[kUnits][2] = {}; // per unit: 2D, cube map
    // Width and height of level 0 by texture name, which glTexSubImage2D needs for its bounds
    // check. A second upload to the same name replaces the entry.
    std::map<GLuint, std::pair<int, int>> levelZero;
    bool inBegin = false;
    int attribDepth = 0;
    int clientDepth = 0;
    GLbitfield clientBits[kClientAttribDepth] = {};
    PixelStore savedUnpack[kClientAttribDepth];
    ClientArrays savedArrays[kClientAttribDepth];
    GLenum matrixMode = GL_MODELVIEW;
    // Depths for modelview, projection and texture, in MatrixSlot order. They start at 1 because a
    // GL matrix stack always holds its current matrix.
    int matrixDepth[3] = {1, 1, 1};
    // Indexed by face (front, back), then by part (ambient, diffuse, specular), then by the four
    // colour values.
    GLfloat material[2][3][4] = {};
    GLuint nextName = 1;
    GLuint nextList = 1;
};

State state;

// Zero bytes pass even with a null pointer, since nothing would be read. Otherwise the whole range
// must be addressable: the sanitizer call returns the address of the first poisoned byte, or null
// when there is none, hence the negation.
void Readable(const void* start, size_t bytes, const char* what) {
    if (bytes == 0) return;
    FuzzCheck(start != nullptr, what);
    FuzzCheck(!__asan_region_is_poisoned(const_cast<void*>(start), bytes), what);
}

void Writable(void* start, size_t bytes, const char* what) {
    FuzzCheck(start != nullptr, what);
    FuzzCheck(!__asan_region_is_poisoned(start, bytes), what);
}

// The memory is checked before the loop, so a short array fails with the caller's message instead
// of being read past its end here.
void Finite(const GLfloat* values, int count, const char* what) {
    Readable(values, sizeof(GLfloat) * size_t(count), what);
    for (int i = 0; i < count; ++i) FuzzCheck(std::isfinite(values[i]), what);
}

void FiniteValues(std::initializer_list<GLfloat> values, const char* what) {
    for (GLfloat v : values) FuzzCheck(std::isfinite(v), what);
}

void OutsideBegin(const char* what) {
    FuzzCheck(!state.inBegin, what);
}

// Returns 0 for a format it does not know; both callers treat that as a failed check, so a new
// pixel format has to be added here before it can be used.
int Components(GLenum format) {
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
    case GL_RED:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

// The six cube faces have consecutive enum values and belong to one cube map object, so a face
// upload and a bind of the whole map must reach the same slot. Otherwise the size of an uploaded
// face would be recorded under the wrong name.
int TargetSlot(GLenum target) {
    if (target == GL_TEXTURE_2D) return 0;
    if (target == GL_TEXTURE_CUBE_MAP ||
        (target >= GL_TEXTURE_CUBE_MAP_POSITIVE_X && target <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z))
        return 1;
    FuzzCheck(false, "textures are 2D or cube maps");
    return 0;
}

// The bytes an upload of width x height pixels reads with the unpack state
// in force, all of which must lie in the caller's memory.
void ReadPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) {
    FuzzCheck(width >= 0 && height >= 0, "upload sizes are not negative");
    const int components = Components(format);
    FuzzCheck(components > 0, "uploads name a pixel format");
    FuzzCheck(type == GL_UNSIGNED_BYTE, "uploads are bytes");
    const PixelStore& u = state.unpack;
    FuzzCheck(u.alignment == 1 || u.alignment == 2 || u.alignment == 4 || u.alignment == 8,
              "the unpack alignment is 1, 2, 4 or 8");
    // A null pointer is legal for glTexImage2D, which then only allocates the texture. Leaving on
    // zero sizes also keeps the height - 1 below from wrapping around.
    if (width == 0 || height == 0 || !pixels) return;
    const size_t group = size_t(components);
    const size_t rowPixels = size_t(u.rowLength > 0 ? u.rowLength : width);
    const size_t rowBytes = rowPixels * group;
    // Rows start at multiples of the alignment. Three RGB pixels take 9 bytes, which an alignment
    // of 4 rounds up to a stride of 12.
    const size_t stride =
        (rowBytes + size_t(u.alignment) - 1) / size_t(u.alignment) * size_t(u.alignment);
    // With that stride of 12, one skipped row and one skipped RGB pixel move the start by 12 + 3 =
    // 15 bytes.
    const uint8_t* first = static_cast<const uint8_t*>(pixels) + size_t(u.skipRows) * stride +
                           size_t(u.skipPixels) * group;
    // The last row counts without its padding, because GL does not read beyond its final pixel. A
    // 3 x 2 RGB upload at alignment 4 needs 12 + 9 = 21 bytes, not 24, so a buffer that ends right
    // after the last pixel is accepted.
    const size_t span = (size_t(height) - 1) * stride + size_t(width) * group;
    Readable(first, span, "every pixel an upload reads is the caller's");
}

// Must follow a successful ReadPixels, and files the size under whatever is bound on the active
// unit. Other levels are ignored because sub-images are only accepted on level 0.
void RecordLevelZero(GLenum target, GLint level, GLsizei width, GLsizei height) {
    if (level != 0) return;
    GLuint name = state.bound[state.activeUnit][TargetSlot(target)];
    state.levelZero[name] = {width, height};
}

size_t TypeBytes(GLenum type) {
    switch (type) {
    case GL_FLOAT:
    case GL_UNSIGNED_INT:
    case GL_INT:
        return 4;
    case GL_UNSIGNED_SHORT:
    case GL_SHORT:
        return 2;
    case GL_UNSIGNED_BYTE:
    case GL_BYTE:
        return 1;
    default:
        FuzzCheck(false, "arrays and indices have a known type");
        return 0;
    }
}

// Every element from the lowest to the highest index drawn must be the
// caller's, and each one drawn must be finite.
void ReadArray(const ClientArray& array, const uint32_t* indices, GLsizei count, uint32_t lowest,
               uint32_t highest, const char* what) {
    // A disabled array is not read by GL, so a stale or null pointer left in it is no error.
    if (!array.enabled) return;
    const size_t element = size_t(array.size) * TypeBytes(array.type);
    const size_t stride = array.stride ? size_t(array.stride) : element;
    const uint8_t* base = static_cast<const uint8_t*>(array.pointer);
    // The span ends with one element, not one stride. For packed positions of three floats,
    // indices 2 to 5 start at byte 24 and cover 3 * 12 + 12 = 48 bytes. In interleaved data the
    // bytes between elements are part of the span too.
    Readable(base + size_t(lowest) * stride, size_t(highest - lowest) * stride + element, what);
    if (array.type != GL_FLOAT) return;
    // Only the elements actually drawn are tested for finite values; unused vertices between the
    // lowest and highest index may hold anything. The range check above has to come first, as this
    // loop reads the memory.
    for (GLsizei i = 0; i < count; ++i) {
        const GLfloat* values =
            reinterpret_cast<const GLfloat*>(base + size_t(indices[i]) * stride);
        for (GLint k = 0; k < array.size; ++k)
            FuzzCheck(std::isfinite(values[k]), "drawn array values are finite");
    }
}

// Stores the pointer without looking behind it, since GL reads client arrays at draw time. The
// caller's memory must therefore still be valid at the draw, and that is where ReadArray tests it.
// The enabled flag is left alone.
void SetArray(ClientArray& array, GLint size, GLenum type, GLsizei stride, const void* pointer) {
    FuzzCheck(stride >= 0, "array strides are not negative");
    array.size = size;
    array.type = type;
    array.stride = stride;
    array.pointer = pointer;
}

// Texture coordinates follow the client unit, not the active unit, so the same cap names a
// different array after glClientActiveTextureARB. The null return is not reached, because a failed
// FuzzCheck aborts; callers dereference the result directly.
ClientArray* ArrayOf(GLenum cap) {
    switch (cap) {
    case GL_VERTEX_ARRAY:
        return &state.arrays.vertex;
    case GL_NORMAL_ARRAY:
        return &state.arrays.normal;
    case GL_COLOR_ARRAY:
        return &state.arrays.colour;
    case GL_TEXTURE_COORD_ARRAY:
        return &state.arrays.texCoord[state.clientUnit];
    default:
        FuzzCheck(false, "client states are the four arrays");
        return nullptr;
    }
}

// Falls through to the texture stack for any other mode, which holds only because glMatrixMode
// refuses everything but the three.
int MatrixSlot() {
    return state.matrixMode == GL_MODELVIEW ? 0 : state.matrixMode == GL_PROJECTION ? 1 : 2;
}

int MaterialFace(GLenum face) {
    return face == GL_BACK ? 1 : 0;
}

// Specular is the fallback, so callers check pname against the three colours before they index
// with the result.
int MaterialPart(GLenum pname) {
    return pname == GL_AMBIENT ? 0 : pname == GL_DIFFUSE ? 1 : 2;
}

// Selects the unit that binds and uploads refer to. Units arrive as enums counted from
// GL_TEXTURE0_ARB, so the second one gives index 1; the range check protects the indexing of
// state.bound.
void APIENTRY ActiveTexture(GLenum unit) {
    OutsideBegin("no unit switch inside glBegin");
    const int index = int(unit) - GL_TEXTURE0_ARB;
    FuzzCheck(index >= 0 && index < kUnits, "texture units are 0 and 1");
    state.activeUnit = index;
}

// Selects only where glTexCoordPointer and the texture coordinate client state go. It is
// independent of ActiveTexture, so code that switches one has not switched the other.
void APIENTRY ClientActiveTexture(GLenum unit) {
    const int index = int(unit) - GL_TEXTURE0_ARB;
    FuzzCheck(index >= 0 && index < kUnits, "client texture units are 0 and 1");
    state.clientUnit = index;
}

} // namespace

namespace gl_stand_in {

// Texture and list names start from 1 again, so names kept from before a reset would collide with
// new ones. The extension pointers are set on each call because they are variables that belong to
// another part of the program.
void Reset() {
    state = State();
    ext::glActiveTextureARB = ActiveTexture;
    ext::glClientActiveTextureARB = ClientActiveTexture;
}

// Bindings, enabled arrays and the unpack alignment are not examined, so these may end at any
// value. The stacks, an open glBegin and the row length and skips must be back where Reset put
// them.
void CheckIdle() {
    FuzzCheck(!state.inBegin, "every glBegin has its glEnd");
    FuzzCheck(state.attribDepth == 0, "every glPushAttrib has its glPopAttrib");
    FuzzCheck(state.clientDepth == 0, "every glPushClientAttrib has its glPopClientAttrib");
    FuzzCheck(state.matrixDepth[0] == 1 && state.matrixDepth[1] == 1 && state.matrixDepth[2] == 1,
              "every glPushMatrix has its glPopMatrix");
    FuzzCheck(state.unpack.rowLength == 0 && state.unpack.skipRows == 0 &&
                  state.unpack.skipPixels == 0,
              "uploads leave the unpack row length and skips at 0");
}

} // namespace gl_stand_in

// ---------------------------------------------------------------- textures

void APIENTRY glGenTextures(GLsizei n, GLuint* textures) {
    FuzzCheck(n >= 0, "texture name counts are not negative");
    Writable(textures, sizeof(GLuint) * size_t(n), "texture names go to the caller's memory");
    // Names only count up and are not reused after glDeleteTextures, so a new texture cannot
    // inherit the recorded size of a deleted one. Name 0 is not handed out, as GL reserves it for
    // the default texture.
    for (GLsizei i = 0; i < n; ++i) textures[i] = state.nextName++;
}

void APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    FuzzCheck(n >= 0, "texture name counts are not negative");
    Readable(textures, sizeof(GLuint) * size_t(n), "deleted names are the caller's");
}

void APIENTRY glBindTexture(GLenum target, GLuint texture) {
    OutsideBegin("no bind inside glBegin");
    state.bound[state.activeUnit][TargetSlot(target)] = texture;
}

void APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                           GLsizei height, GLint border, GLenum format, GLenum type,
                           const void* pixels) {
    OutsideBegin("no upload inside glBegin");
    FuzzCheck(internalFormat >= 1 && internalFormat <= 4, "internal formats are channel counts");
    FuzzCheck(border == 0, "textures have no border");
    ReadPixels(width, height, format, type, pixels);
    RecordLevelZero(target, level, width, height);
}

void APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                              GLsizei height, GLenum format, GLenum type, const void* pixels) {
    OutsideBegin("no upload inside glBegin");
    ReadPixels(width, height, format, type, pixels);
    GLuint name = state.bound[state.activeUnit][TargetSlot(target)];
    auto size = state.levelZero.find(name);
    // Has to pass before the next check, which dereferences the iterator. It fails for a texture
    // that has had no level 0 upload.
    FuzzCheck(level == 0 && size != state.levelZero.end(), "sub-images go to an uploaded level");
    // An 8 x 8 update at x = 60 fits a texture 68 wide (60 + 8 = 68) and fails on one 64 wide.
    FuzzCheck(x >= 0 && y >= 0 && x + width <= size->second.first &&
                  y + height <= size->second.second,
              "sub-images lie inside their texture");
}

// Checks only the picture it is given and builds no levels; the size passed in becomes level 0 for
// later sub-images. Empty pictures are refused here, whereas glTexImage2D lets them through. The
// returned 0 is GLU's code for success.
GLint APIENTRY gluBuild2DMipmaps(GLenum target, GLint internalFormat, GLsizei width, GLsizei height,
                                 GLenum format, GLenum type, const void* data) {
    OutsideBegin("no upload inside glBegin");
    FuzzCheck(internalFormat >= 1 && internalFormat <= 4, "internal formats are channel counts");
    FuzzCheck(width > 0 && height > 0, "mipmaps start from a picture");
    ReadPixels(width, height, format, type, data);
    RecordLevelZero(target, 0, width, height);
    return 0;
}

void APIENTRY glTexParameteri(GLenum target, GLenum, GLint) {
    // Called for its check alone: an unknown target fails, and the slot is not needed.
    TargetSlot(target);
}

void APIENTRY glTexEnvi(GLenum, GLenum, GLint) {}
void APIENTRY glTexGeni(GLenum, GLenum, GLint) {}

// Only negative values are refused at this point. Whether an alignment is one of the four legal
// ones is tested in ReadPixels, when an upload uses it.
void APIENTRY glPixelStorei(GLenum pname, GLint param) {
    FuzzCheck(param >= 0, "pixel store values are not negative");
    switch (pname) {
    case GL_UNPACK_ALIGNMENT:
        state.unpack.alignment = param;
        break;
    case GL_UNPACK_ROW_LENGTH:
        state.unpack.rowLength = param;
        break;
    case GL_UNPACK_SKIP_ROWS:
        state.unpack.skipRows = param;
        break;
    case GL_UNPACK_SKIP_PIXELS:
        state.unpack.skipPixels = param;
        break;
    default:
        break;
    }
}

// Saves both groups whatever the mask says and keeps the mask beside them, so that the pop can
// decide what to restore.
void APIENTRY glPushClientAttrib(GLbitfield mask) {
    FuzzCheck(state.clientDepth < kClientAttribDepth, "the client attribute stack holds 16");
    state.clientBits[state.clientDepth] = mask;
    state.savedUnpack[state.clientDepth] = state.unpack;
    state.savedArrays[state.clientDepth] = state.arrays;
    ++state.clientDepth;
}

void APIENTRY glPopClientAttrib() {
    FuzzCheck(state.clientDepth > 0, "client attributes are popped only after a push");
    // The depth is lowered first because it points one past the newest entry: after a single push
    // it is 1 and the saved values sit at index 0.
    --state.clientDepth;
    const GLbitfield mask = state.clientBits[state.clientDepth];
    // Only groups named in the push come back. After a push with the pixel store bit alone, array
    // pointers changed in between stay changed.
    if (mask & GL_CLIENT_PIXEL_STORE_BIT) state.unpack = state.savedUnpack[state.clientDepth];
    if (mask & GL_CLIENT_VERTEX_ARRAY_BIT) state.arrays = state.savedArrays[state.clientDepth];
}

// ---------------------------------------------------------------- arrays

void APIENTRY glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetArray(state.arrays.vertex, size, type, stride, pointer);
}

void APIENTRY glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    SetArray(state.arrays.normal, 3, type, stride, pointer);
}

void APIENTRY glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetArray(state.arrays.colour, size, type, stride, pointer);
}

void APIENTRY glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    SetArray(state.arrays.texCoord[state.clientUnit], size, type, stride, pointer);
}

void APIENTRY glEnableClientState(GLenum cap) {
    ArrayOf(cap)->enabled = true;
}

void APIENTRY glDisableClientState(GLenum cap) {
    ArrayOf(cap)->enabled = false;
}

namespace {
void ReadDrawn(const uint32_t* drawn, GLsizei count, uint32_t lowest, uint32_t highest) {
    const ClientArrays& a = state.arrays;
    ReadArray(a.vertex, drawn, count, lowest, highest, "every position drawn is the caller's");
    ReadArray(a.normal, drawn, count, lowest, highest, "every normal drawn is the caller's");
    ReadArray(a.colour, drawn, count, lowest, highest, "every colour drawn is the caller's");
    // Both units are tested whichever is selected, since a draw reads the coordinates of each
    // enabled unit.
    for (const ClientArray& unit : a.texCoord)
        ReadArray(unit, drawn, count, lowest, highest, "every texture coordinate is the caller's");
}
} // namespace

void APIENTRY glDrawElements(GLenum, GLsizei count, GLenum type, const void* indices) {
    OutsideBegin("no glDrawElements inside glBegin");
    FuzzCheck(count >= 0, "index counts are not negative");
    FuzzCheck(state.arrays.vertex.enabled, "a draw has positions");
    // Must come before wide[0] is read below, as an empty draw leaves the vector empty.
    if (count == 0) return;
    const size_t indexBytes = TypeBytes(type);
    Readable(indices, size_t(count) * indexBytes, "every index drawn is the caller's");
    // Kept between calls so that a run of draws reuses its memory; the resize and the loop below
    // replace the contents for each draw.
    static thread_local std::vector<uint32_t> wide;
    wide.resize(size_t(count));
    const uint8_t* bytes = static_cast<const uint8_t*>(indices);
    for (GLsizei i = 0; i < count; ++i) {
        uint32_t index = 0;
        // Widens 1, 2 or 4 byte indices through one path and needs no alignment of the caller's
        // pointer. The zeroed index supplies the upper bytes: on a little-endian machine the bytes
        // 5, 1 of a short index give 5 + 256 = 261.
        std::memcpy(&index, bytes + size_t(i) * indexBytes, indexBytes);
        wide[size_t(i)] = index;
    }
    uint32_t lowest = wide[0], highest = wide[0];
    for (uint32_t index : wide) {
        if (index < lowest) lowest = index;
        if (index > highest) highest = index;
    }
    ReadDrawn(wide.data(), count, lowest, highest);
}

void APIENTRY glDrawArrays(GLenum, GLint first, GLsizei count) {
    OutsideBegin("no glDrawArrays inside glBegin");
    FuzzCheck(first >= 0 && count >= 0, "array ranges are not negative");
    FuzzCheck(state.arrays.vertex.enabled, "a draw has positions");
    if (count == 0) return;
    static thread_local std::vector<uint32_t> range;
    range.resize(size_t(count));
    // Writes the range out as indices so that ReadDrawn serves both kinds of draw: first 4 and
    // count 3 give 4, 5, 6, with 6 = 4 + 3 - 1 as the highest.
    for (GLsizei i = 0; i < count; ++i) range[size_t(i)] = uint32_t(first + i);
    ReadDrawn(range.data(), count, uint32_t(first), uint32_t(first + count - 1));
}

// ---------------------------------------------------------------- immediate mode

void APIENTRY glBegin(GLenum) {
    OutsideBegin("glBegin is not nested");
    // This flag is what OutsideBegin tests in the calls GL forbids between glBegin and glEnd.
    state.inBegin = true;
}

void APIENTRY glEnd() {
    FuzzCheck(state.inBegin, "glEnd closes a glBegin");
    state.inBegin = false;
}

void APIENTRY glVertex3fv(const GLfloat* v) {
    Finite(v, 3, "vertices are the caller's and finite");
}

void APIENTRY glNormal3fv(const GLfloat* v) {
    Finite(v, 3, "normals are the caller's and finite");
}

void APIENTRY glTexCoord2fv(const GLfloat* v) {
    Finite(v, 2, "texture coordinates are the caller's and finite");
}

void APIENTRY glColor3fv(const GLfloat* v) {
    Finite(v, 3, "colours are the caller's and finite");
}

void APIENTRY glVertex2f(GLfloat x, GLfloat y) {
    FiniteValues({x, y}, "vertices are finite");
}

void APIENTRY glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    FiniteValues({x, y, z}, "vertices are finite");
}

// The values are narrowed before the test, so a double such as 1e300, finite in itself but too
// large for a float, counts as infinite and fails.
void APIENTRY glVertex2d(GLdouble x, GLdouble y) {
    FiniteValues({float(x), float(y)}, "vertices are finite");
}

void APIENTRY glVertex2i(GLint, GLint) {}
void APIENTRY glVertex3i(GLint, GLint, GLint) {}
void APIENTRY glTexCoord2i(GLint, GLint) {}

void APIENTRY glTexCoord2f(GLfloat s, GLfloat t) {
    FiniteValues({s, t}, "texture coordinates are finite");
}

void APIENTRY glTexCoord3f(GLfloat s, GLfloat t, GLfloat r) {
    FiniteValues({s, t, r}, "texture coordinates are finite");
}

void APIENTRY glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    FiniteValues({r, g, b, a}, "colours are finite");
}

// ---------------------------------------------------------------- state

void APIENTRY glEnable(GLenum) {
    OutsideBegin("no glEnable inside glBegin");
}

void APIENTRY glDisable(GLenum) {
    OutsideBegin("no glDisable inside glBegin");
}

// Only the depth is counted. The mask is not kept, so the matching pop checks the balance and
// restores no state here.
void APIENTRY glPushAttrib(GLbitfield) {
    OutsideBegin("no glPushAttrib inside glBegin");
    FuzzCheck(state.attribDepth < kAttribDepth, "the attribute stack holds 16");
    ++state.attribDepth;
}

void APIENTRY glPopAttrib() {
    OutsideBegin("no glPopAttrib inside glBegin");
    FuzzCheck(state.attribDepth > 0, "attributes are popped only after a push");
    --state.attribDepth;
}

void APIENTRY glMatrixMode(GLenum mode) {
    FuzzCheck(mode == GL_MODELVIEW || mode == GL_PROJECTION || mode == GL_TEXTURE,
              "matrix modes are the three stacks");
    state.matrixMode = mode;
}

void APIENTRY glPushMatrix() {
    OutsideBegin("no glPushMatrix inside glBegin");
    // These are the smallest depths GL guarantees for modelview, projection and texture. The
    // current matrix counts as one, so projection and texture allow a single push each.
    const int limits[3] = {32, 2, 2};
    FuzzCheck(state.matrixDepth[MatrixSlot()] < limits[MatrixSlot()],
              "matrix stacks hold 32, 2 and 2");
    ++state.matrixDepth[MatrixSlot()];
}

void APIENTRY glPopMatrix() {
    OutsideBegin("no glPopMatrix inside glBegin");
    // A depth of 1 is the bottom matrix, which GL does not let go.
    FuzzCheck(state.matrixDepth[MatrixSlot()] > 1, "matrices are popped only after a push");
    --state.matrixDepth[MatrixSlot()];
}

void APIENTRY glLoadIdentity() {}

void APIENTRY glScalef(GLfloat x, GLfloat y, GLfloat z) {
    FiniteValues({x, y, z}, "scales are finite");
}

void APIENTRY glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) {
    FuzzCheck(pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR,
              "materials set colours");
    Finite(params, 4, "material colours are the caller's and finite");
    // GL_FRONT_AND_BACK writes both faces; any other value writes the one MaterialFace picks, so
    // setting the back leaves the front colours as they were.
    for (int f = 0; f < 2; ++f)
        if (face == GL_FRONT_AND_BACK || MaterialFace(face) == f)
            std::memcpy(state.material[f][MaterialPart(pname)], params, sizeof(GLfloat) * 4);
}

void APIENTRY glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) {
    FuzzCheck(pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR,
              "material queries ask for colours");
    Writable(params, sizeof(GLfloat) * 4, "material queries write the caller's memory");
    // Gives back what glMaterialfv stored, so code that saves a material, changes it and restores
    // it gets its own values. Before the first set the colours are all zero.
    std::memcpy(params, state.material[MaterialFace(face)][MaterialPart(pname)],
                sizeof(GLfloat) * 4);
}

void APIENTRY glColorMaterial(GLenum, GLenum) {}

void APIENTRY glLightModelf(GLenum, GLfloat value) {
    FiniteValues({value}, "light model values are finite");
}

void APIENTRY glBlendFunc(GLenum, GLenum) {}
void APIENTRY glDepthFunc(GLenum) {}

// ---------------------------------------------------------------- the rest
// The frame, the camera and the start-up state come along with the loaders'
// objects but are not what the targets drive; they keep no state here, and
// the few that touch the caller's memory still check it.

void APIENTRY glLightfv(GLenum, GLenum pname, const GLfloat* params) {
    // The number of values GL reads depends on pname: a spot direction has three, a position or
    // colour four, and the remaining parameters one. Checking four throughout would reject a
    // caller that passes the address of a single float.
    Finite(params,
           pname == GL_SPOT_DIRECTION ? 3
           : pname == GL_POSITION || pname == GL_AMBIENT || pname == GL_DIFFUSE ||
                   pname == GL_SPECULAR
               ? 4
               : 1,
           "light values are the caller's and finite");
}

void APIENTRY glLightf(GLenum, GLenum, GLfloat value) {
    FiniteValues({value}, "light values are finite");
}

namespace {

// A query that returns several values needs its own case, because the default checks and fills
// just one.
int ValuesOf(GLenum pname) {
    switch (pname) {
    case GL_MODELVIEW_MATRIX:
    case GL_PROJECTION_MATRIX:
    case GL_TEXTURE_MATRIX:
        return 16;
    case GL_VIEWPORT:
        return 4;
    default:
        return 1;
    }
}

// Fills in plausible answers chosen by count alone: 16 values become an identity matrix, 4 a
// viewport at the origin of 640 x 480, and a single one 0. Another four-value query added to
// ValuesOf would receive the viewport numbers too.
template <typename T> void Answer(GLenum pname, T* params) {
    const int count = ValuesOf(pname);
    Writable(params, sizeof(T) * size_t(count), "queries write the caller's memory");
    for (int i = 0; i < count; ++i) params[i] = T(0);
    // Steps of 5 hit the diagonal of a 4 x 4 matrix: elements 0, 5, 10 and 15.
    if (count == 16)
        for (int i = 0; i < 16; i += 5) params[i] = T(1);
    if (count == 4) {
        params[2] = T(640);
        params[3] = T(480);
    }
}

} // namespace

void APIENTRY glGetFloatv(GLenum pname, GLfloat* params) {
    Answer(pname, params);
}

void APIENTRY glGetIntegerv(GLenum pname, GLint* params) {
    Answer(pname, params);
}

void APIENTRY glGetDoublev(GLenum pname, GLdouble* params) {
    Answer(pname, params);
}

const GLubyte* APIENTRY glGetString(GLenum) {
    return reinterpret_cast<const GLubyte*>("");
}

GLenum APIENTRY glGetError() {
    // Misuse is reported by FuzzCheck at the call that commits it, so no error is ever left to
    // fetch.
    return GL_NO_ERROR;
}

GLboolean APIENTRY glIsEnabled(GLenum) {
    return GL_FALSE;
}

void APIENTRY glReadPixels(GLint, GLint, GLsizei width, GLsizei height, GLenum format, GLenum type,
                           void* pixels) {
    FuzzCheck(width >= 0 && height >= 0 && type == GL_UNSIGNED_BYTE && Components(format) > 0,
              "pixels are read back as bytes");
    // Rows are padded to 4 bytes, GL's default pack alignment, and the last row's padding counts
    // as well. Reading 3 x 2 RGB pixels asks for 12 * 2 = 24 writable bytes.
    const size_t row = (size_t(width) * size_t(Components(format)) + 3) / 4 * 4;
    if (width && height) Writable(pixels, row * size_t(height), "read pixels go to the caller's");
}

void APIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    FiniteValues({angle, x, y, z}, "rotations are finite");
}

void APIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    FiniteValues({x, y, z}, "translations are finite");
}

void APIENTRY glOrtho(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble) {}
void APIENTRY glViewport(GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY glScissor(GLint, GLint, GLsizei, GLsizei) {}
void APIENTRY glCullFace(GLenum) {}
void APIENTRY glFrontFace(GLenum) {}
void APIENTRY glClearColor(GLclampf, GLclampf, GLclampf, GLclampf) {}
void APIENTRY glClearDepth(GLclampd) {}
void APIENTRY glClear(GLbitfield) {}
void APIENTRY glDepthMask(GLboolean) {}
void APIENTRY glDepthRange(GLclampd, GLclampd) {}

// Display lists: drawing inside one is checked as it is compiled, which is
// when GL reads the caller's arrays; a replay reads nothing of the caller's.
GLuint APIENTRY glGenLists(GLsizei range) {
    FuzzCheck(range > 0, "list ranges are positive");
    const GLuint first = state.nextList;
    // Reserves the whole range: from a fresh state, asking for 3 returns 1 and the next call
    // returns 4. Starting at 1 keeps 0 free, which GL uses to report failure.
    state.nextList += GLuint(range);
    return first;
}
GLboolean APIENTRY glIsList(GLuint list) {
    // Names are handed out without gaps from 1, so comparing with the next free name is enough.
    return list != 0 && list < state.nextList ? GL_TRUE : GL_FALSE;
}
void APIENTRY glDeleteLists(GLuint, GLsizei range) {
    FuzzCheck(range >= 0, "list ranges are not negative");
}
void APIENTRY glNewList(GLuint list, GLenum) {
    FuzzCheck(list != 0 && list < state.nextList,
              "a list is compiled under a name from glGenLists");
    // Nothing is recorded for the list. The calls that follow run and are checked at once, as if
    // drawn directly.
    OutsideBegin("no glNewList inside glBegin");
}
void APIENTRY glEndList() {
    OutsideBegin("no glEndList inside glBegin");
}
void APIENTRY glCallList(GLuint) {
    OutsideBegin("no glCallList inside glBegin");
}
void APIENTRY glPointSize(GLfloat) {}
void APIENTRY glShadeModel(GLenum) {}
void APIENTRY glHint(GLenum, GLenum) {}
void APIENTRY glReadBuffer(GLenum) {}
void APIENTRY glFlush() {}
void APIENTRY glFinish() {}

void APIENTRY gluPerspective(GLdouble, GLdouble, GLdouble, GLdouble) {}

GLint APIENTRY gluUnProject(GLdouble, GLdouble, GLdouble, const GLdouble* model,
                            const GLdouble* projection, const GLint* view, GLdouble* x, GLdouble* y,
                            GLdouble* z) {
    // GLU reads two matrices of 16 doubles and a viewport of 4 ints, so those sizes are checked
    // although the values go unused; the answer is the origin, reported as a success.
    Readable(model, sizeof(GLdouble) * 16, "unprojection reads the caller's matrices");
    Readable(projection, sizeof(GLdouble) * 16, "unprojection reads the caller's matrices");
    Readable(view, sizeof(GLint) * 4, "unprojection reads the caller's viewport");
    *x = *y = *z = 0.0;
    return GL_TRUE;
}

namespace {
// GLU's quadric is an opaque record; one will do.
struct StandInQuadric {
    int unused;
} quadric;
} // namespace

GLUquadric* APIENTRY gluNewQuadric() {
    // The address serves only as a handle; nothing reads through it. Each call returns the same
    // one, which lets gluSphere recognise a valid quadric by comparing pointers.
    return reinterpret_cast<GLUquadric*>(&quadric);
}

// The one quadric is never freed here.
void APIENTRY gluDeleteQuadric(GLUquadric*) {}
void APIENTRY gluQuadricDrawStyle(GLUquadric*, GLenum) {}
void APIENTRY gluQuadricNormals(GLUquadric*, GLenum) {}
void APIENTRY gluQuadricTexture(GLUquadric*, GLboolean) {}
void APIENTRY gluSphere(GLUquadric* q, GLdouble, GLint, GLint) {
    FuzzCheck(q == gluNewQuadric(), "spheres are drawn with the shared quadric");
}
