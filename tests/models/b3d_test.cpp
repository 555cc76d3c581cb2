// Model files: the writer and reader agree, malformed files are refused whole,
// and the whole-model operations the game uses.
#include "media/texture.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// After the file's name, as the one line of the error box shows it.
const char kFormatMessage[] = "b3d file is not of correct format.";

// A square 24-bit BMP of one colour.
std::vector<unsigned char> Bmp(int size, uint8_t r, uint8_t g, uint8_t b) {
    // The callback ignores the pixel's position, so the channel number alone picks the value: 0
    // red, 1 green, 2 blue.
    return EncodeBmp(size, size, 3, [&](int, int, int c) { return c == 0 ? r : c == 1 ? g : b; });
}

// The fields of a small model file that the bad-file cases change: one
// embedded texture, a static mesh of one triangle and an animated mesh of
// one triangle in two frames.
struct Recipe {
    // Left unchanged, these fields describe a model that must load, so a refusal in a case comes
    // from the fields that case changes.
    std::string magic = "B3D";
    int32_t meshCount = 1, textureCount = 1, animMeshCount = 1;
    // The length includes the four characters of the extension. Build writes it as it stands, even
    // when it is negative.
    int textureNameLength = 5; // "t.bmp", padded with 't'
    std::string textureExtension = ".bmp";
    // Held in 64 bits so that 0xffffffff stays apart from the -1 marker. Written as four bytes it
    // reads back as a 32-bit -1, which is how a case asks for a negative size.
    int64_t dataSize = -1; // -1: the image's real size
    int meshNameLength = 6;
    // These change only the numbers written. Build still writes nine coordinates, one group and
    // one triangle, so any other value disagrees with the data that follows.
    int32_t vertexCount = 3, groupCount = 1, triangleCount = 1;
    // The third index of the static triangle; with three vertices, 2 is the largest that is in
    // range.
    uint32_t lastIndex = 2;
    // Must name an entry of the texture table, or be -1 for a group without a texture.
    int32_t textureIndex = 0;
    int32_t animVertexCount = 3, animTriangleCount = 1, animTextureIndex = -1;
    int32_t frameCount = 2;
    // How many frames Build really writes, apart from the frameCount it declares. Declaring 3 and
    // writing 2 makes the file end too soon.
    int writtenFrames = 2;
    float firstVertexX = 0.0f;
    float firstFrameX = 0.0f;
};

// Collects a model file in memory, field by field, with numbers stored lowest byte first whatever
// the machine's own order. Nothing is checked, so broken files are as easy to build as good ones.
class Bytes {
public:
    // Writes the low four bytes of v. The 64-bit parameter takes both negative counts and unsigned
    // values above the int32 range: -2 becomes fe ff ff ff, and 0x80000001 becomes 01 00 00 80.
    void Int(int64_t v) {
        for (int i = 0; i < 4; ++i) data.push_back((unsigned char)(uint64_t(v) >> (8 * i)));
    }
    void Float(float f) {
        // Copying the bits rather than converting the value lets NaN and infinity reach the file
        // as they are.
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Int(bits);
    }
    void Byte(unsigned char v) { data.push_back(v); }
    void Text(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
    void Raw(const std::vector<unsigned char>& raw) {
        data.insert(data.end(), raw.begin(), raw.end());
    }
    // One triangle record of 72 bytes: three indices, then nine floats of corner normals, then six
    // of texture coordinates. The first two indices are fixed at 0 and 1, so a mesh needs at least
    // three vertices for the record to be valid.
    void Triangle(uint32_t lastIndex) {
        Int(0);
        Int(1);
        Int(lastIndex);
        // Every third float is 1, which makes each corner's normal (0, 0, 1).
        for (int i = 0; i < 9; ++i) Float(i % 3 == 2 ? 1.0f : 0.0f);
        for (int i = 0; i < 6; ++i) Float(0.5f);
    }
    std::vector<unsigned char> data;
};

// Writes the fields in the order the loader reads them: magic, header and the three counts, then
// the texture, the static mesh and the animated mesh. There is one record of each kind whatever
// the counts say, so a count other than 1 disagrees with the contents.
std::vector<unsigned char> Build(const Recipe& r) {
    Bytes b;
    b.Text(r.magic);
    // The header is exactly five bytes with no terminator; a longer or shorter text would shift
    // every field after it.
    b.Text("hdr01");
    b.Int(r.meshCount);
    b.Int(r.textureCount);
    b.Int(r.animMeshCount);
    std::vector<unsigned char> image = Bmp(2, 255, 0, 0);
    b.Int(r.textureNameLength);
    // The max keeps a length below four from wrapping to an enormous size_t. A length of 49 gives
    // 45 letters and the extension; a length of -1 still writes the four characters of the
    // extension.
    b.Text(std::string(size_t(std::max(0, r.textureNameLength - 4)), 't') + r.textureExtension);
    // Only the declared size changes. The image's real bytes follow in either case.
    b.Int(r.dataSize < 0 ? int64_t(image.size()) : r.dataSize);
    b.Raw(image);

    b.Int(r.meshNameLength);
    // The length must not be negative here, because the conversion to size_t would ask for an
    // impossible string.
    b.Text(std::string(size_t(r.meshNameLength), 'm'));
    b.Int(r.vertexCount);
    b.Int(r.groupCount);
    // One component above 0.1 and two below it, which lets the RaiseColours test see both a value
    // kept and values raised.
    for (float c : {0.5f, 0.05f, 0.0f}) b.Float(c);
    b.Byte(0);
    b.Float(r.firstVertexX);
    // Coordinate i gets i % 3, so each vertex is (0, 1, 2) unless the first x is changed. That
    // makes vertices[4] equal to 1, which the scaling test relies on.
    for (int i = 1; i < 9; ++i) b.Float(float(i % 3));
    b.Int(r.triangleCount);
    b.Int(r.textureIndex);
    b.Triangle(r.lastIndex);

    // Must equal the length of the name on the next line; the reader has nothing else to tell
    // where the name ends.
    b.Int(9);
    b.Text("CastPoint");
    b.Int(r.animVertexCount);
    b.Int(1);
    for (float c : {0.2f, 0.3f, 0.4f}) b.Float(c);
    b.Byte(1);
    b.Int(r.animTriangleCount);
    b.Int(r.animTextureIndex);
    // Unlike the static mesh, this one writes as many triangles as it declares. Each uses index 2,
    // so a recipe with no animated vertices must also ask for no triangles.
    for (int t = 0; t < r.animTriangleCount; ++t) b.Triangle(2);
    b.Int(r.frameCount);
    // Coordinate i of frame f is f + i, so the last one of frame 1 is 1 + 8 = 9. The sum is 0 only
    // for the very first coordinate, which is the one firstFrameX replaces. With no vertices the
    // inner loop writes nothing, and frameCount may then differ from writtenFrames without the
    // file being short.
    for (int f = 0; f < r.writtenFrames; ++f)
        for (int i = 0; i < r.animVertexCount * 3; ++i)
            b.Float(f + i == 0 ? r.firstFrameX : float(f + i));
    return b.data;
}

// Returns the path so that building, writing and loading a file can be one expression.
std::string WriteScratch(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::string path = ScratchPath(name);
    WriteBytes(path, bytes);
    return path;
}

// Draws in device coordinates without lighting, so that a pixel shows the texture or the current
// colour unchanged and can be compared with exact values.
class ModelTest : public GLTest {
protected:
    void SetUp() override {
        // The base class goes first, since the GL calls after it need its context.
        GLTest::SetUp();
        UseDeviceCoordinates();
        glDisable(GL_LIGHTING);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Loads with the error box's lines caught.
    bool LoadCapturing(B3D& model, const std::string& path, std::string& messages) {
        ::testing::internal::CaptureStderr();
        // Only the load runs while stderr is captured. GoogleTest allows one stderr capture at a
        // time, so each one must be read before the next begins.
        bool ok = model.Load(path.c_str());
        messages = ::testing::internal::GetCapturedStderr();
        return ok;
    }
};

} // namespace

// A round trip: a model built by hand is written, loaded and compared, and then a name that is too
// long must make the writer fail.
TEST_F(ModelTest, WrittenModelsLoadBackWithTheirTexturesMeshesAndFrames) {
    Mesh mesh;
    mesh.SetName("Rocks");
    mesh.vertexCount = 3;
    mesh.vertices.reset(new float[9]{0, 0, 0, 1, 0, 0, 0, 1, 0});
    mesh.groupCount = 1;
    mesh.groups.reset(new TriangleGroup[1]);
    // Index 1 rather than 0, so that a value merely left at zero would be noticed.
    mesh.groups[0].textureIndex = 1;
    mesh.groups[0].triangleCount = 1;
    mesh.groups[0].triangles.reset(new Triangle[1]{{{0, 1, 2}, {}, {}}});
    AnimMesh anim;
    anim.SetName("CastPoint");
    anim.vertexCount = 1;
    anim.frameCount = 3;
    anim.frames.reset(new MeshFrame[3]);
    // The x coordinate is the frame's number, which shows whether frames come back in order: frame
    // 2 must start with 2.
    for (int f = 0; f < 3; ++f) anim.frames[f].positions.reset(new float[3]{float(f), 2, 3});

    B3DContents contents;
    std::memcpy(contents.header, "abcde", 5);
    contents.textures.push_back({"red.bmp", Bmp(4, 255, 0, 0)});
    contents.textures.push_back({"blue.bmp", Bmp(4, 0, 0, 255)});
    // A RAW picture has no header: only the record's size tells where it ends.
    std::vector<unsigned char> green(4 * 4 * 3, 0);
    // Starting at 1 and stepping by 3 sets the middle, green byte of each texel.
    for (size_t i = 1; i < green.size(); i += 3) green[i] = 200;
    contents.textures.push_back({"green.raw", green});
    // The contents hold pointers to the meshes, so both meshes must stay alive until the writing
    // is done.
    contents.meshes = {&mesh};
    contents.animMeshes = {&anim};
    std::string path = ScratchPath("written.b3d");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    ASSERT_TRUE(WriteB3D(file, contents));
    // Closing flushes the buffered bytes; the load below opens the file afresh and would otherwise
    // find it incomplete.
    std::fclose(file);

    B3D model;
    ASSERT_TRUE(model.Load(path.c_str()));
    EXPECT_EQ(std::memcmp(model.header, "abcde", 5), 0);
    ASSERT_EQ(model.textureCount, 3);
    EXPECT_TRUE(model.textures[0]->inUse);
    EXPECT_TRUE(model.textures[1]->inUse);
    EXPECT_NE(model.textures[0], model.textures[1]);
    ASSERT_TRUE(model.textures[2]->inUse);
    // glGetTexImage reads whichever texture is bound, so the bind has to come first.
    model.textures[2]->Bind();
    unsigned char texel[4 * 4 * 4] = {}; // the whole level comes back
    // Rows of 4 RGB texels take 12 bytes, already a multiple of GL's default pack alignment of 4.
    // The level therefore fills 48 of the 64 bytes with no gaps, and texel[1] is the first texel's
    // green.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    EXPECT_EQ(texel[1], 200);
    ASSERT_EQ(model.meshCount, 1);
    EXPECT_STREQ(model.meshes[0].name, "Rocks");
    // A mesh finds its textures through its owner, so the loader has to point it at the model that
    // holds the table.
    EXPECT_EQ(model.meshes[0].owner, &model);
    EXPECT_EQ(model.meshes[0].groups[0].textureIndex, 1);
    ASSERT_EQ(model.animMeshCount, 1);
    AnimMesh& loaded = model.animMeshes[0];
    EXPECT_EQ(loaded.owner, &model);
    ASSERT_EQ(loaded.frameCount, 3);
    EXPECT_FLOAT_EQ(loaded.frames[2].positions[0], 2.0f);
    ASSERT_TRUE(loaded.frames[2].normals); // room made on loading, filled on drawing
    // No triangle touches the single vertex, so the normal filled in by this draw has to be zero.
    loaded.RenderFrame(2);
    EXPECT_EQ(loaded.frames[2].normals[0], 0.0f);

    // Fifty characters, one more than the longest texture name the reader accepts.
    contents.textures.push_back({std::string(50, 'x'), Bmp(4, 0, 0, 0)});
    file = std::fopen(path.c_str(), "wb");
    EXPECT_FALSE(WriteB3D(file, contents)); // a name the reader would refuse
    std::fclose(file);
}

// Each case changes a fresh recipe, builds a file from it and loads that into a new model. A
// refused file must give the format message and leave no counts or arrays behind, even when the
// fault lies after records that were read correctly.
TEST_F(ModelTest, MalformedFilesAreRefusedWholeWithTheMessage) {
    struct Case {
        const char* what;
        std::function<void(Recipe&)> change;
        bool loads;
    };
    // The largest count the field can hold. Multiplied by a record's size it no longer fits in 32
    // bits, so the loader must refuse it without trusting such a product.
    const int32_t huge = std::numeric_limits<int32_t>::max();
    // Limits are tried from both sides where they have two: a texture name of 49 loads and 50 does
    // not, a mesh name of 50 loads and 51 does not, and texture index -1 loads while -2 and 1 do
    // not.
    const Case cases[] = {
        {"the small model as built", [](Recipe&) {}, true},
        {"magic B3d", [](Recipe& r) { r.magic = "B3d"; }, false},
        {"texture name of 49", [](Recipe& r) { r.textureNameLength = 49; }, true},
        {"an embedded JPEG, which is left empty", [](Recipe& r) { r.textureExtension = ".jpg"; },
         true},
        {"texture name of 50", [](Recipe& r) { r.textureNameLength = 50; }, false},
        {"negative texture name length", [](Recipe& r) { r.textureNameLength = -1; }, false},
        {"mesh name of 50", [](Recipe& r) { r.meshNameLength = 50; }, true},
        {"mesh name of 51", [](Recipe& r) { r.meshNameLength = 51; }, false},
        {"negative mesh count", [](Recipe& r) { r.meshCount = -1; }, false},
        {"negative texture count", [](Recipe& r) { r.textureCount = -2; }, false},
        {"negative animated mesh count", [](Recipe& r) { r.animMeshCount = -1; }, false},
        {"huge mesh count", [=](Recipe& r) { r.meshCount = huge; }, false},
        {"huge texture count", [=](Recipe& r) { r.textureCount = huge; }, false},
        {"huge animated mesh count", [=](Recipe& r) { r.animMeshCount = huge; }, false},
        {"image larger than the file", [](Recipe& r) { r.dataSize = 100000; }, false},
        {"negative image size", [](Recipe& r) { r.dataSize = 0xffffffff; }, false},
        {"negative vertex count", [](Recipe& r) { r.vertexCount = -3; }, false},
        {"huge vertex count", [=](Recipe& r) { r.vertexCount = huge; }, false},
        {"negative group count", [](Recipe& r) { r.groupCount = -1; }, false},
        {"huge group count", [=](Recipe& r) { r.groupCount = huge; }, false},
        {"negative triangle count", [](Recipe& r) { r.triangleCount = -1; }, false},
        {"huge triangle count", [=](Recipe& r) { r.triangleCount = huge; }, false},
        {"vertex index equal to the count", [](Recipe& r) { r.lastIndex = 3; }, false},
        {"vertex index with the top bit", [](Recipe& r) { r.lastIndex = 0x80000001u; }, false},
        {"texture index past the table", [](Recipe& r) { r.textureIndex = 1; }, false},
        {"texture index -2", [](Recipe& r) { r.textureIndex = -2; }, false},
        {"texture index -1", [](Recipe& r) { r.textureIndex = -1; }, true},
        {"animated texture index past the table", [](Recipe& r) { r.animTextureIndex = 1; }, false},
        {"more frames than written", [](Recipe& r) { r.frameCount = 3; }, false},
        {"negative frame count", [](Recipe& r) { r.frameCount = -1; }, false},
        {"huge frame count", [=](Recipe& r) { r.frameCount = huge; }, false},
        {"frames of no vertices",
         [](Recipe& r) {
             // Frames without vertices take no bytes, so five can be declared and the file is
             // still complete. The triangle has to go too, as its indices would be out of range.
             r.animVertexCount = 0;
             r.animTriangleCount = 0;
             r.frameCount = 5;
         },
         true},
        {"very many frames of no vertices",
         [](Recipe& r) {
             r.animVertexCount = 0;
             r.animTriangleCount = 0;
             // 16,777,216 frames cost the file nothing in length, yet each would need a frame
             // record in memory.
             r.frameCount = 1 << 24;
         },
         false},
        {"a vertex that is not a number",
         [](Recipe& r) { r.firstVertexX = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"an infinite vertex",
         [](Recipe& r) { r.firstVertexX = std::numeric_limits<float>::infinity(); }, false},
        // Finite, but their normals would overflow: beyond any model's size.
        {"a vertex a million units out", [](Recipe& r) { r.firstVertexX = -1e6f; }, true},
        {"a vertex 1e20 units out", [](Recipe& r) { r.firstVertexX = 1e20f; }, false},
        {"a frame position 1e20 units out", [](Recipe& r) { r.firstFrameX = -1e20f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recipe recipe;
        c.change(recipe);
        std::string path = WriteScratch("case.b3d", Build(recipe));
        B3D model;
        std::string messages;
        EXPECT_EQ(LoadCapturing(model, path, messages), c.loads);
        if (c.loads) {
            // Only the format message is searched for, so other lines on stderr do not fail a case
            // that loads.
            EXPECT_EQ(messages.find(kFormatMessage), std::string::npos) << messages;
            EXPECT_EQ(model.meshCount, 1);
            EXPECT_EQ(model.animMeshCount, 1);
            ASSERT_EQ(model.textureCount, 1);
            // In the JPEG case only the name's extension differs. The model still loads and the
            // texture keeps its place in the table, but it is not in use.
            EXPECT_EQ(model.textures[0]->inUse, recipe.textureExtension == ".bmp");
        } else {
            EXPECT_NE(messages.find(kFormatMessage), std::string::npos) << messages;
            EXPECT_EQ(model.meshCount + model.animMeshCount + model.textureCount, 0);
            // The arrays must be gone as well as the counts, so that nothing read before the fault
            // can be reached.
            EXPECT_FALSE(model.meshes || model.animMeshes || model.textures);
        }
    }
}

// Animated meshes of `vertices` vertices (all zero) and one group of
// `triangles` triangles over them, each with `frames` frames.
std::vector<unsigned char> AnimatedMeshes(int meshes, int vertices, int triangles, int frames) {
    // The file opening takes 20 bytes and a mesh with no vertices or triangles 29, whatever its
    // frame count. A thousand such meshes come to 29,020 bytes.
    Bytes b;
    b.Text("B3D");
    b.Text("00000");
    // The counts are static meshes, textures and animated meshes, in that order.
    for (int32_t count : {0, 0, meshes}) b.Int(count);
    for (int m = 0; m < meshes; ++m) {
        b.Int(0); // no name
        b.Int(vertices);
        // Without triangles no group is declared, and no group record is written below.
        b.Int(triangles > 0 ? 1 : 0);
        for (int c = 0; c < 3; ++c) b.Float(1.0f);
        b.Byte(0);
        if (triangles > 0) {
            b.Int(triangles);
            // The file holds no textures, so -1 is the only index a group may use.
            b.Int(-1);
            // Uses vertices 0, 1 and 2, so a caller asking for triangles must ask for at least
            // three vertices.
            for (int t = 0; t < triangles; ++t) b.Triangle(2);
        }
        b.Int(frames);
        // The product is taken in 64 bits so that large frame and vertex counts cannot overflow
        // int. With no vertices it is 0 and no floats follow.
        for (int64_t i = 0; i < int64_t(frames) * vertices * 3; ++i) b.Float(0.0f);
    }
    return b.data;
}

TEST_F(ModelTest, WhatAFileCanMakeTheLoaderBuildGrowsWithItsLength) {
    // Frames are the one thing a file can ask for without paying in length:
    // a frame of no vertices takes no room, and every frame's normals are
    // worked out from every triangle. They are counted against the whole
    // file, not each mesh on its own.
    struct Case {
        const char* what;
        int meshes, vertices, triangles, frames;
        bool loads;
    };
    // The work is triangles times frames. The accepted animation needs 600 * 116 = 69,600 steps
    // from a file of about 460 KB, while the last case needs 2000 * 4000 = 8,000,000 from about
    // 288 KB. A thousand meshes of 1000 frames make a million frames from 29 KB, though no single
    // mesh asks for many.
    const Case cases[] = {
        {"a few empty frames", 1, 0, 0, 5, true},
        {"ten meshes of ten empty frames", 10, 0, 0, 10, true},
        // 29 KB that asked for 65 million frames: 5 GB and 14 s before.
        {"a thousand meshes of 65536 empty frames", 1000, 0, 0, 65536, false},
        {"a thousand meshes of 1000 empty frames", 1000, 0, 0, 1000, false},
        {"an animation's worth of frames and triangles", 1, 300, 600, 116, true},
        {"thousands of frames of thousands of triangles", 1, 3, 2000, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path =
            WriteScratch("frames.b3d", AnimatedMeshes(c.meshes, c.vertices, c.triangles, c.frames));
        B3D model;
        std::string messages;
        EXPECT_EQ(LoadCapturing(model, path, messages), c.loads);
        // The message must be absent exactly when the load succeeds, so one comparison serves both
        // outcomes.
        EXPECT_EQ(messages.find(kFormatMessage) == std::string::npos, c.loads) << messages;
        if (c.loads) {
            ASSERT_EQ(model.animMeshCount, c.meshes);
            // Checking the last mesh shows that the reader kept its place through all the meshes
            // before it.
            EXPECT_EQ(model.animMeshes[c.meshes - 1].frameCount, c.frames);
        } else {
            EXPECT_EQ(model.animMeshCount, 0);
        }
    }
}

// Tries every proper prefix of a good file, from no bytes at all to one byte short. The file ends
// with the last frame's coordinates, so even the final byte is needed.
TEST_F(ModelTest, AFileEndingAnywhereEarlyIsRefused) {
    const std::vector<unsigned char> whole = Build(Recipe());
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::string path = WriteScratch("cut.b3d", {whole.begin(), whole.begin() + length});
        B3D model;
        std::string messages;
        ASSERT_FALSE(LoadCapturing(model, path, messages));
        EXPECT_NE(messages.find(kFormatMessage), std::string::npos);
        EXPECT_EQ(model.meshCount + model.animMeshCount + model.textureCount, 0);
    }
}

TEST_F(ModelTest, AMissingFileSaysWhichInOneLineAndFailedLoadsLeaveNothingToDraw) {
    B3D model;
    std::string messages;
    const std::string missing = ScratchPath("nothing-here.b3d");
    EXPECT_FALSE(LoadCapturing(model, missing, messages));
    // The whole output is compared, so a second line or a different wording fails the test.
    EXPECT_EQ(messages, "vesk: Cannot read file: " + missing + " file not found.\n");

    // A good load into the same model comes first, so that the failed one has something to clear.
    ASSERT_TRUE(model.Load(WriteScratch("good.b3d", Build(Recipe())).c_str()));
    Recipe bad;
    // The mesh has three vertices, so index 7 is out of range.
    bad.lastIndex = 7;
    EXPECT_FALSE(LoadCapturing(model, WriteScratch("bad.b3d", Build(bad)), messages));
    EXPECT_EQ(model.meshCount + model.animMeshCount + model.textureCount, 0);
    // glGetError returns one recorded error per call, so it is repeated until none is left. An
    // error from loading would otherwise be blamed on the drawing below.
    while (glGetError() != GL_NO_ERROR) {
    } // the texture loader's refused magnification filter
    model.Render(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelTest, MalformedFilesTakeNoTextureRecords) {
    Recipe bad;
    // Three frames are declared and two written.
    bad.frameCount = 3; // the fault comes after the texture
    const std::string path = WriteScratch("late-fault.b3d", Build(bad));
    Texture* before = AllocateTexture();
    B3D model;
    std::string messages;
    EXPECT_FALSE(LoadCapturing(model, path, messages));
    // The first call marks a place in the texture records and this one must get the very next. A
    // record kept by the failed load would push it further on.
    EXPECT_EQ(AllocateTexture(), before + 1);
}

TEST_F(ModelTest, AModelOfOneEmptyMeshLoadsAndDrawsNothing) {
    Bytes b;
    b.Text("B3D");
    b.Text("00000");
    // One static mesh, no textures and no animated meshes.
    for (int32_t count : {1, 0, 0}) b.Int(count);
    b.Int(0);                                  // no name
    for (int32_t count : {0, 0}) b.Int(count); // no vertices, no groups
    for (int c = 0; c < 3; ++c) b.Float(1.0f);
    b.Byte(0);
    B3D model;
    ASSERT_TRUE(model.Load(WriteScratch("empty.b3d", b.data).c_str()));
    EXPECT_EQ(model.meshCount, 1);
    EXPECT_STREQ(model.meshes[0].name, "");
    model.Render(0);
    // Samples 16 columns by 12 rows across the picture and stops at the first point that is not
    // black in red.
    for (int y = 0; y < 480; y += 40)
        for (int x = 0; x < 640; x += 40) ASSERT_EQ(Pixel(x, y)[0], 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ModelTest, FindAnimMeshMatchesTheExactName) {
    B3D model;
    ASSERT_TRUE(model.Load(WriteScratch("find.b3d", Build(Recipe())).c_str()));
    EXPECT_EQ(model.FindAnimMesh("CastPoint"), &model.animMeshes[0]);
    // The comparison minds case and covers the whole name, so neither another spelling nor a
    // prefix matches.
    EXPECT_EQ(model.FindAnimMesh("castpoint"), nullptr);
    EXPECT_EQ(model.FindAnimMesh("CastPoin"), nullptr);
    EXPECT_EQ(model.FindAnimMesh("mmmmmm"), nullptr); // static meshes are not searched
}

TEST_F(ModelTest, SwappedTexturesDrawEachOthersGroupsAndSwapBack) {
    // One static square over the whole picture, textured with texture 0.
    Mesh square;
    square.vertexCount = 4;
    // The corners run counter-clockwise from the lower left, so the square faces the viewer.
    square.vertices.reset(new float[12]{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
    square.groupCount = 1;
    square.groups.reset(new TriangleGroup[1]);
    square.groups[0].textureIndex = 0;
    square.groups[0].triangleCount = 2;
    square.groups[0].triangles.reset(new Triangle[2]{{{0, 1, 2}, {}, {}}, {{0, 2, 3}, {}, {}}});
    B3DContents contents;
    contents.textures.push_back({"red.bmp", Bmp(4, 255, 0, 0)});
    contents.textures.push_back({"green.bmp", Bmp(4, 0, 255, 0)});
    contents.textures.push_back({"blue.bmp", Bmp(4, 0, 0, 255)});
    contents.meshes = {&square};
    std::string path = ScratchPath("swap.b3d");
    FILE* file = std::fopen(path.c_str(), "wb");
    // The && keeps WriteB3D from being called when the file did not open.
    ASSERT_TRUE(file && WriteB3D(file, contents));
    std::fclose(file);
    B3D model;
    ASSERT_TRUE(model.Load(path.c_str()));
    // Keeps the table as loaded; the checks below compare pointers against it to see which entries
    // moved.
    Texture* table[3] = {model.textures[0], model.textures[1], model.textures[2]};

    auto drawn = [&] {
        // The depth buffer is cleared as well, because the square is drawn at the same depth each
        // time and a less-than depth test would reject it the second time.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model.Render(0);
        return Pixel(320, 240);
    };
    EXPECT_EQ(drawn()[0], 255);
    // Only the table's entries change places. The group still asks for index 0 and now finds the
    // blue texture there.
    model.SwapTextures(0, 2);
    EXPECT_EQ(drawn()[2], 255);
    EXPECT_EQ(model.textures[1], table[1]);
    model.SwapTextures(0, 2);
    EXPECT_EQ(drawn()[0], 255);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.textures[i], table[i]);
    // Valid indices are 0 to 2, so 3 is the first one past the end. Here and in the next call one
    // index is good and the other is not, and neither entry may change.
    model.SwapTextures(0, 3); // outside the table: nothing happens
    model.SwapTextures(-1, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.textures[i], table[i]);
}

TEST_F(ModelTest, TexturedStaticGroupsDrawWhiteAndAnimatedOnesKeepTheCallersColour) {
    // Two white-textured squares, the static one on the left half of the
    // picture, the animated one on the right, each drawn under a red colour.
    const std::vector<float> left = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, 1, 0};
    Mesh still;
    still.vertexCount = 4;
    still.vertices.reset(new float[12]);
    std::copy(left.begin(), left.end(), still.vertices.get());
    AnimMesh moving;
    moving.vertexCount = 4;
    moving.frameCount = 1;
    moving.frames.reset(new MeshFrame[1]);
    moving.frames[0].positions.reset(new float[12]);
    // Every third value is an x, so adding 1 there moves the square from the left half to the
    // right half.
    for (size_t i = 0; i < left.size(); ++i)
        moving.frames[0].positions[i] = left[i] + (i % 3 == 0 ? 1.0f : 0.0f);
    // The casts give both list entries one type, so the same loop can set up the Mesh part of
    // each.
    for (Mesh* mesh : {static_cast<Mesh*>(&still), static_cast<Mesh*>(&moving)}) {
        mesh->groupCount = 1;
        mesh->groups.reset(new TriangleGroup[1]);
        mesh->groups[0].textureIndex = 0;
        mesh->groups[0].triangleCount = 2;
        mesh->groups[0].triangles.reset(new Triangle[2]{{{0, 1, 2}, {}, {}}, {{0, 2, 3}, {}, {}}});
    }
    B3DContents contents;
    contents.textures.push_back({"white.bmp", Bmp(4, 255, 255, 255)});
    contents.meshes = {&still};
    contents.animMeshes = {&moving};
    std::string path = ScratchPath("colours.b3d");
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file && WriteB3D(file, contents));
    std::fclose(file);
    B3D model;
    ASSERT_TRUE(model.Load(path.c_str()));

    // The colour is set again before the second draw, since drawing the static mesh may change it.
    // A white texture shows the current colour unaltered, so the pixels tell which colour each
    // mesh was drawn with.
    glColor4f(1, 0, 0, 1);
    model.meshes[0].Render();
    glColor4f(1, 0, 0, 1);
    model.animMeshes[0].RenderFrame(0);
    // The centres of the left and right halves of the 640 by 480 picture.
    const auto white = Pixel(160, 240), red = Pixel(480, 240);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(white[1], 255);
    EXPECT_EQ(white[2], 255);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
}

TEST_F(ModelTest, RaiseColoursAndScalePositionsReachEveryMesh) {
    B3D model;
    ASSERT_TRUE(model.Load(WriteScratch("adjust.b3d", Build(Recipe())).c_str()));
    // Components below 0.1 are raised to it and the others stay: (0.5, 0.05, 0) becomes (0.5, 0.1,
    // 0.1), and the animated mesh's lowest, 0.2, does not move.
    model.RaiseColours(0.1f);
    EXPECT_FLOAT_EQ(model.meshes[0].colour[0], 0.5f);
    EXPECT_FLOAT_EQ(model.meshes[0].colour[1], 0.1f);
    EXPECT_FLOAT_EQ(model.meshes[0].colour[2], 0.1f);
    EXPECT_FLOAT_EQ(model.animMeshes[0].colour[0], 0.2f);

    const float normalBefore = model.meshes[0].groups[0].triangles[0].cornerNormals[0][2];
    // A frame's normals are the loaded shape's to the last bit, whether the
    // frame is first drawn before the scaling or after it.
    B3D unscaled;
    ASSERT_TRUE(unscaled.Load(WriteScratch("adjust.b3d", Build(Recipe())).c_str()));
    AnimMesh& reference = unscaled.animMeshes[0];
    // Fills all the reference's normals at once from positions that are never scaled.
    reference.ComputeFrameNormals();
    AnimMesh& scaled = model.animMeshes[0];
    // The order matters: frame 0 is drawn before the scaling and frame 1 only after it, which
    // covers both moments at which normals can be filled in.
    scaled.RenderFrame(0);
    model.ScalePositions(0.05f);
    scaled.RenderFrame(1);
    EXPECT_FLOAT_EQ(model.meshes[0].vertices[4], 0.05f);   // was 1
    EXPECT_FLOAT_EQ(scaled.frames[1].positions[8], 0.45f); // was 9
    // Corner normals are directions, so scaling the positions must leave them exactly as they
    // were.
    EXPECT_EQ(model.meshes[0].groups[0].triangles[0].cornerNormals[0][2], normalBefore);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < scaled.vertexCount * 3; ++k)
            EXPECT_EQ(scaled.frames[f].normals[k], reference.frames[f].normals[k]) << f << " " << k;
}
