// Mesh records, frame normals and the GL state mesh drawing leaves behind.
#include "media/image.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "models/mesh.h"
#include "platform/gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Builds a triangle whose corner normals point along +z, with texture coordinates (0, 0.5), (0.25,
// 0.5) and (0.5, 0.5). The differing values let a comparison notice corners that were mixed up.
Triangle MakeTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Clears every field first, as the loop sets only the z of each normal.
    Triangle t = {};
    t.indices[0] = a;
    t.indices[1] = b;
    t.indices[2] = c;
    for (int k = 0; k < 3; ++k) {
        t.cornerNormals[k][2] = 1.0f;
        t.cornerTexCoords[k][0] = 0.25f * k;
        t.cornerTexCoords[k][1] = 0.5f;
    }
    return t;
}

// Replaces the mesh's groups with copies of the given triangles, one group for each pair of
// texture index and triangle list. Indices are not checked, so they must stay below the mesh's
// vertex count.
void SetGroups(Mesh& mesh, std::initializer_list<std::pair<int, std::vector<Triangle>>> groups) {
    mesh.groupCount = int32_t(groups.size());
    mesh.groups.reset(new TriangleGroup[groups.size()]);
    int g = 0;
    for (const auto& entry : groups) {
        TriangleGroup& group = mesh.groups[g++];
        group.textureIndex = entry.first;
        group.triangleCount = int32_t(entry.second.size());
        group.triangles.reset(new Triangle[entry.second.size()]);
        for (size_t t = 0; t < entry.second.size(); ++t) group.triangles[t] = entry.second[t];
    }
}

// Takes x, y, z in turn, so the number of values should be a multiple of three: twelve values make
// four vertices.
void SetVertices(Mesh& mesh, std::initializer_list<float> xyz) {
    mesh.vertexCount = int32_t(xyz.size() / 3);
    mesh.vertices.reset(new float[xyz.size()]);
    std::copy(xyz.begin(), xyz.end(), mesh.vertices.get());
}

// Each list must hold vertexCount * 3 floats. Normals are not made here; a test calls
// ComputeFrameNormals or ReserveFrameNormals afterwards when it needs them.
void SetFrames(AnimMesh& mesh, int vertexCount, std::initializer_list<std::vector<float>> frames) {
    mesh.vertexCount = vertexCount;
    mesh.frameCount = int32_t(frames.size());
    mesh.frames.reset(new MeshFrame[frames.size()]);
    int f = 0;
    for (const std::vector<float>& positions : frames) {
        mesh.frames[f].positions.reset(new float[positions.size()]);
        std::copy(positions.begin(), positions.end(), mesh.frames[f].positions.get());
        ++f;
    }
}

// Compares triangles byte for byte, normals and texture coordinates included. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectSameGroups(const Mesh& a, const Mesh& b) {
    ASSERT_EQ(a.groupCount, b.groupCount);
    for (int g = 0; g < a.groupCount; ++g) {
        EXPECT_EQ(a.groups[g].textureIndex, b.groups[g].textureIndex);
        // Must hold before the memcmp, which reads the same number of triangles from both arrays.
        ASSERT_EQ(a.groups[g].triangleCount, b.groups[g].triangleCount);
        EXPECT_EQ(std::memcmp(a.groups[g].triangles.get(), b.groups[g].triangles.get(),
                              sizeof(Triangle) * a.groups[g].triangleCount),
                  0);
    }
}

} // namespace

TEST(MeshRecords, StaticAndAnimatedMeshesReadBackWhatTheyWrote) {
    Mesh mesh;
    mesh.SetName("Trunks");
    SetVertices(mesh, {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 5});
    // The second group uses vertex 3, hence the fourth vertex above. Texture index 3 has no table
    // behind it, as these meshes have no owner, and must still read back unchanged.
    SetGroups(mesh,
              {{-1, {MakeTriangle(0, 1, 2)}}, {3, {MakeTriangle(2, 1, 3), MakeTriangle(0, 1, 3)}}});
    mesh.colour[0] = 0.25f;
    mesh.twoSided = true;

    AnimMesh anim;
    anim.SetName("CastPoint");
    SetFrames(anim, 3, {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 0, 1, 0, 1, 1}});
    SetGroups(anim, {{0, {MakeTriangle(0, 1, 2)}}});

    FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(mesh.Write(file));
    ASSERT_TRUE(anim.Write(file));
    // The same stream is written and then read, and C requires a repositioning call between the
    // two.
    std::rewind(file);
    Mesh mesh2;
    AnimMesh anim2;
    // The records lie one after the other with nothing between them, so they must be read in the
    // order they were written.
    ASSERT_TRUE(mesh2.Read(file));
    ASSERT_TRUE(anim2.Read(file));
    // Nothing may be left over: the two reads together must consume exactly what the two writes
    // produced.
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);

    EXPECT_STREQ(mesh2.name, "Trunks");
    ASSERT_EQ(mesh2.vertexCount, 4);
    EXPECT_EQ(std::memcmp(mesh2.vertices.get(), mesh.vertices.get(), 12 * sizeof(float)), 0);
    EXPECT_FLOAT_EQ(mesh2.colour[0], 0.25f);
    EXPECT_FLOAT_EQ(mesh2.colour[1], 1.0f);
    EXPECT_TRUE(mesh2.twoSided);
    ExpectSameGroups(mesh, mesh2);

    EXPECT_STREQ(anim2.name, "CastPoint");
    EXPECT_FALSE(anim2.twoSided);
    // An animated mesh keeps its positions in its frames, so the static vertex array stays empty.
    EXPECT_FALSE(anim2.vertices);
    ASSERT_EQ(anim2.frameCount, 2);
    // This coordinate is 1 in frame 1 and 0 in frame 0, so it tells the two frames apart.
    EXPECT_FLOAT_EQ(anim2.frames[1].positions[8], 1.0f);
    ExpectSameGroups(anim, anim2);
}

TEST(MeshRecords, NewMeshesAreUntitledWhiteAndVisible) {
    AnimMesh mesh;
    EXPECT_STREQ(mesh.name, "Untitled");
    EXPECT_TRUE(mesh.visible);
    EXPECT_EQ(mesh.owner, nullptr);
    EXPECT_FLOAT_EQ(mesh.colour[2], 1.0f);
    EXPECT_EQ(mesh.frameCount, 0);
    mesh.SetName(std::string(60, 'n').c_str());
    // The 60 characters are cut to the limit. As strlen reaches that full length, the array needs
    // one more place for the terminator.
    EXPECT_EQ(std::strlen(mesh.name), size_t(kMeshNameLength));
}

TEST(FrameNormals, SharedVerticesAverageTheirFacesAndUnusedOnesStayZero) {
    // Vertex 0 is a corner of a face in the plane z = 0 and of one in x = 0;
    // vertex 4 belongs to no face. Frame 1 is frame 0 moved, which must not
    // change a normal.
    AnimMesh mesh;
    std::vector<float> still = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, 7, 7, 7};
    std::vector<float> moved = still;
    // Every third value is an x, so the whole shape shifts 10 units without turning.
    for (size_t i = 0; i < moved.size(); i += 3) moved[i] += 10.0f;
    SetFrames(mesh, 5, {still, moved});
    // The two faces sit in separate groups, so the averaging has to run across groups. Their
    // normals are (0, 0, 1) and (1, 0, 0); the sum scaled to unit length is about (0.707, 0,
    // 0.707).
    SetGroups(mesh, {{-1, {MakeTriangle(0, 1, 2)}}, {-1, {MakeTriangle(0, 3, 2)}}});
    mesh.ComputeFrameNormals();
    const float half = std::sqrt(0.5f);
    for (int f = 0; f < 2; ++f) {
        const float* n = mesh.frames[f].normals.get();
        ASSERT_TRUE(n);
        EXPECT_NEAR(n[0], half, 1e-6);
        EXPECT_NEAR(n[1], 0.0f, 1e-6);
        EXPECT_NEAR(n[2], half, 1e-6);
        EXPECT_NEAR(n[3 * 3 + 0], 1.0f, 1e-6); // vertex 3: only the x = 0 face
        // Compared exactly: a vertex without faces has a zero sum, and dividing that by its length
        // would give NaN.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(n[4 * 3 + c], 0.0f);
    }
}

TEST(FrameNormals, HugeTinyAndFlatTrianglesGiveUnitOrZeroNormals) {
    // Corners around 1e20 are finite, but their cross product is not in
    // float; corners 1e-30 apart give one that underflows. Either way the
    // normal must be the plane's, and a triangle of no area adds nothing.
    struct Case {
        const char* what;
        float scale;
        bool flat;
    };
    // At 1e20 the cross product is about 1e40, beyond float's limit of about 3.4e38; at 1e-30 it
    // is about 1e-60, far below the smallest float.
    const Case cases[] = {
        {"ordinary", 1.0f, false},
        {"huge", 1e20f, false},
        {"near the float limit", 1e38f, false},
        {"tiny", 1e-30f, false},
        {"collinear corners", 1.0f, true},
        {"collinear and huge", 1e20f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float s = c.scale;
        AnimMesh mesh;
        // The third corner is (2s, 0, 0) for a flat triangle, in line with the other two, and (0,
        // s, 0) otherwise, which gives a normal along +z.
        SetFrames(mesh, 3, {{0, 0, 0, s, 0, 0, c.flat ? 2 * s : 0, c.flat ? 0 : s, 0}});
        SetGroups(mesh, {{-1, {MakeTriangle(0, 1, 2)}}});
        mesh.ComputeFrameNormals();
        const float* n = mesh.frames[0].normals.get();
        for (int v = 0; v < 3; ++v) {
            for (int k = 0; k < 3; ++k) ASSERT_TRUE(std::isfinite(n[v * 3 + k]));
            EXPECT_EQ(n[v * 3 + 0], 0.0f);
            EXPECT_EQ(n[v * 3 + 1], 0.0f);
            EXPECT_NEAR(n[v * 3 + 2], c.flat ? 0.0f : 1.0f, 1e-6);
        }
    }
}

namespace {

// Unlike the fixture for whole models, this one leaves lighting as the base class sets it, so most
// of these tests check lit colours.
class MeshDrawing : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        UseDeviceCoordinates();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A triangle over the middle of the picture, facing the viewer.
    void MakeFacingTriangle(AnimMesh& mesh, int frames) {
        std::vector<float> p = {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f};
        mesh.vertexCount = 3;
        mesh.frameCount = frames;
        mesh.frames.reset(new MeshFrame[frames]);
        for (int f = 0; f < frames; ++f) {
            mesh.frames[f].positions.reset(new float[9]);
            std::copy(p.begin(), p.end(), mesh.frames[f].positions.get());
            // Changed after frame 0 has been copied, so only later frames get x = 5, well outside
            // the visible range of -1 to 1.
            p[0] = p[3] = p[6] = 5.0f; // later frames are off screen
        }
        SetGroups(mesh, {{-1, {MakeTriangle(0, 1, 2)}}});
        mesh.colour[0] = 1.0f;
        mesh.colour[1] = 0.0f;
        mesh.colour[2] = 0.0f;
        mesh.ComputeFrameNormals();
    }
};

} // namespace

TEST_F(MeshDrawing, UntexturedGroupsDrawTheirColourAndRestoreTextureAndLighting) {
    // Both settings are tried because a two-sided mesh changes culling and the light model as
    // well, and those must also be put back.
    for (bool twoSided : {false, true}) {
        SCOPED_TRACE(twoSided ? "two-sided" : "one-sided");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Mesh mesh;
        SetVertices(mesh, {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f});
        SetGroups(mesh, {{-1, {MakeTriangle(0, 1, 2)}}});
        mesh.colour[0] = 0.0f;
        mesh.colour[1] = 1.0f;
        mesh.colour[2] = 0.0f;
        mesh.twoSided = twoSided;
        // Neither value is GL's default, 0.2 for ambient and 0.8 for diffuse, so resetting to the
        // defaults instead of restoring would be noticed.
        const GLfloat ambient[] = {0.4f, 0.4f, 0.4f, 1.0f}, diffuse[] = {0.6f, 0.6f, 0.6f, 1.0f};
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        ASSERT_EQ(currentTextureTarget, GL_TEXTURE_2D);

        mesh.Render();

        auto centre = Pixel(320, 240);
        EXPECT_LT(centre[0], 10);
        EXPECT_GT(centre[1], 240);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        // Starts at 1 so that a query that wrote nothing could not pass the check for 0.
        GLfloat twoSide = 1.0f, front[4] = {};
        glGetFloatv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
        EXPECT_EQ(twoSide, 0.0f);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, front);
        EXPECT_FLOAT_EQ(front[0], 0.4f);
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, front);
        EXPECT_FLOAT_EQ(front[1], 0.6f);
        // The back material is read separately, since GL keeps front and back values apart.
        glGetMaterialfv(GL_BACK, GL_DIFFUSE, front);
        EXPECT_FLOAT_EQ(front[0], 0.6f);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(MeshDrawing, TwoSidedMeshesShowTheirBackFacesDarker) {
    Mesh mesh;
    // Wound clockwise as seen: the back face is toward the viewer.
    SetVertices(mesh, {-0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f, 0.8f, -0.8f, 0.0f});
    SetGroups(mesh, {{-1, {MakeTriangle(0, 1, 2)}}});
    // The normals point away from the viewer, matching the winding. Two-sided lighting reverses
    // them for the back face, which turns them toward the viewer.
    for (auto& n : mesh.groups[0].triangles[0].cornerNormals) n[2] = -1.0f;
    mesh.colour[0] = 1.0f;
    mesh.colour[1] = mesh.colour[2] = 0.0f;
    mesh.Render();
    EXPECT_EQ(Pixel(320, 240)[0], 0); // one-sided: culled
    // No clear is needed before the second draw, because the culled one left nothing in the
    // picture.
    mesh.twoSided = true;
    mesh.Render();
    // Lit from the viewer's side through the flipped normal: 0.8 of the colour.
    EXPECT_NEAR(Pixel(320, 240)[0], 204, 3);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(MeshDrawing, RenderFrameDrawsFramesInRangeOnly) {
    AnimMesh mesh;
    MakeFacingTriangle(mesh, 2);
    mesh.RenderFrame(1); // off screen
    mesh.RenderFrame(-1);
    // Equal to frameCount, so one past the last frame.
    mesh.RenderFrame(2);
    EXPECT_EQ(Pixel(320, 240)[0], 0);
    // Drawn last, to show that the dark pixel above came from the frame numbers and not from a
    // mesh that cannot draw.
    mesh.RenderFrame(0);
    EXPECT_GT(Pixel(320, 240)[0], 240);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A loaded model's frames get their normals when first drawn, the loaded
// shape's to the last bit whether the frame is drawn before the model is
// scaled or after: from scaled, rounded corners they would differ, and so
// would the light on them.
TEST_F(MeshDrawing, FrameNormalsFilledOnFirstDrawAreThoseOfTheLoadedShape) {
    const std::vector<float> tilted = {0.31f,  -0.77f, 0.13f, 0.93f, 0.21f,
                                       -0.47f, -0.61f, 0.83f, 0.37f};
    AnimMesh upFront, onDraw;
    for (AnimMesh* mesh : {&upFront, &onDraw}) {
        // Both frames hold the same shape, so any difference between their normals can only come
        // from when they were worked out.
        SetFrames(*mesh, 3, {tilted, tilted});
        SetGroups(*mesh, {{-1, {MakeTriangle(0, 1, 2)}}});
    }
    upFront.ComputeFrameNormals();
    // Only makes room for the normals; each frame's are filled in by its first RenderFrame.
    onDraw.ReserveFrameNormals();
    onDraw.RenderFrame(0);
    // Falls between the two draws, so frame 0 already has its normals and frame 1 does not.
    onDraw.ScalePositions(0.05f);
    onDraw.RenderFrame(1);
    EXPECT_FLOAT_EQ(onDraw.frames[1].positions[0], 0.31f * 0.05f);
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(onDraw.frames[f].normals[k], upFront.frames[f].normals[k]) << f << " " << k;
}

// Plain and textured groups in turn share one state bracket: each textured
// group after a plain one draws its texture under the caller's material
// again, and each plain one its colour.
TEST_F(MeshDrawing, GroupsInTurnEachDrawWithTheirOwnState) {
    CImage blue;
    ASSERT_TRUE(blue.Allocate(4, 4, 3));
    blue.UpdateFormat();
    // Byte 2 of each three is set, which makes every pixel pure blue.
    for (int i = 0; i < blue.GetSize(); ++i) blue.GetData()[i] = i % 3 == 2 ? 255 : 0;
    Texture* texture = CreateTexture(blue, GL_NEAREST, GL_NEAREST);
    B3D owner;
    owner.textureCount = 1;
    owner.textures.reset(new Texture* [1] { texture });
    Mesh mesh;
    // Texture index 0 is looked up in the owner's table, so the owner has to outlive the drawing.
    mesh.owner = &owner;
    // Three side-by-side triangles: textured, plain red, textured.
    mesh.vertexCount = 9;
    mesh.vertices.reset(new float[27]);
    for (int i = 0; i < 3; ++i) {
        // The left edges are -0.9, -0.3 and 0.3, and each triangle is 0.5 wide, so they do not
        // touch. Their middles at -0.65, -0.05 and 0.55 fall on pixel columns 112, 304 and 496.
        const float left = -0.9f + 0.6f * i;
        const float xyz[9] = {left, -0.5f,        0.0f, left + 0.5f, -0.5f,
                              0.0f, left + 0.25f, 0.5f, 0.0f};
        std::copy(xyz, xyz + 9, mesh.vertices.get() + 9 * i);
    }
    SetGroups(mesh, {{0, {MakeTriangle(0, 1, 2)}},
                     {-1, {MakeTriangle(3, 4, 5)}},
                     {0, {MakeTriangle(6, 7, 8)}}});
    mesh.colour[0] = 1.0f;
    mesh.colour[1] = 0.0f;
    mesh.colour[2] = 0.0f;
    glDisable(GL_LIGHTING); // the texture as it is, and the colour as it is
    // The second pass starts from the state the first one left behind, so anything not restored
    // would show in its colours.
    for (int draw = 0; draw < 2; ++draw) {
        SCOPED_TRACE(draw);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mesh.Render();
        // Each triangle's middle, a quarter of the way up the picture.
        const auto first = Pixel(112, 180);
        const auto plain = Pixel(304, 180);
        const auto last = Pixel(496, 180);
        EXPECT_GT(first[2], 200);
        EXPECT_LT(first[0], 10);
        EXPECT_GT(plain[0], 200);
        EXPECT_LT(plain[2], 10);
        EXPECT_GT(last[2], 200);
        EXPECT_LT(last[0], 10);
        EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
    }
    // Undoes the glDisable above, so that lighting is not left off when the test ends.
    glEnable(GL_LIGHTING);
}
