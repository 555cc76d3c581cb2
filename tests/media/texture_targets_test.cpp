// The texture-target record against what GL really has enabled, across
// target switches, unit switches and attribute pushes and pops.
#include "media/extensions.h"
#include "media/image.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The target GL has enabled on the active unit; the cube map outranks 2D.
int EnabledTarget() {
    if (glIsEnabled(GL_TEXTURE_CUBE_MAP)) return GL_TEXTURE_CUBE_MAP;
    if (glIsEnabled(GL_TEXTURE_2D)) return GL_TEXTURE_2D;
    // Zero is also what SwitchTextureTarget takes for no target, so the result compares directly
    // with the record.
    return 0;
}

// GL answers with the enum GL_TEXTURE0 + n, from which the plain index n is taken.
int ActiveUnit() {
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    return unit - GL_TEXTURE0;
}

class TextureTargetsTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_NE(ext::glActiveTextureARB, nullptr);
        CImage face;
        ASSERT_TRUE(face.Allocate(4, 4, 3));
        std::memset(face.GetData(), 100, size_t(face.GetSize()));
        face.UpdateFormat();
        const CImage faces[6] = {face, face, face, face, face, face};
        cube = AllocateTexture();
        ASSERT_TRUE(cube->UploadCubeMap(faces, GL_NEAREST, GL_NEAREST));
        flat = CreateTexture(face, GL_NEAREST, GL_NEAREST);
        // The uploads bind textures of both kinds, so the flat one is bound last: each test starts
        // with the 2D target on.
        flat->Bind();
    }
    // Each unit's record is what GL has on that unit.
    void ExpectRecordMatchesGL(const char* what) {
        // Looking at a unit means selecting it, so the caller's active unit is noted first and
        // selected again at the end.
        const int unit = ActiveUnit();
        for (int u = 1; u >= 0; --u) {
            SelectTextureUnit(u);
            EXPECT_EQ(currentTextureTarget, EnabledTarget()) << what << ", unit " << u;
        }
        SelectTextureUnit(unit);
    }
    Texture* cube = nullptr;
    Texture* flat = nullptr;
};

} // namespace

// What a pop restores depends on the mask, and the record must follow GL in each case. The
// lighting bits do not cover texture targets, so there the cube map stays on after the pop.
TEST_F(TextureTargetsTest, APopPutsTheRecordBackAsGLHasIt) {
    struct Case {
        const char* what;
        GLbitfield mask;
        std::function<void()> inside;
        int unit0After; // unit 0's target once popped
        int unit1After;
        int activeUnitAfter;
    };
    const Case cases[] = {
        {"a cube map bound under the enable bits", GL_ENABLE_BIT, [this] { cube->Bind(); },
         GL_TEXTURE_2D, 0, 0},
        {"targets dropped under the enable bits", GL_ENABLE_BIT, [] { SwitchTextureTarget(0); },
         GL_TEXTURE_2D, 0, 0},
        {"the second unit switched on under the enable bits", GL_ENABLE_BIT,
         [] {
             // The enable bits hold the targets of each unit but not which unit is active: the pop
             // switches unit 1 off again yet leaves it selected.
             SelectTextureUnit(1);
             SwitchTextureTarget(GL_TEXTURE_2D);
         },
         GL_TEXTURE_2D, 0, 1},
        {"a cube map bound under the lighting bits", GL_LIGHTING_BIT, [this] { cube->Bind(); },
         GL_TEXTURE_CUBE_MAP, 0, 0},
        {"the unit switched under the texture bits", GL_TEXTURE_BIT,
         [] {
             // The texture bits also hold the active unit, so here the pop returns to unit 0.
             SelectTextureUnit(1);
             SwitchTextureTarget(GL_TEXTURE_2D);
         },
         GL_TEXTURE_2D, 0, 0},
    };
    for (const Case& c : cases) {
        // Undoes what the last case left, such as a cube map still on. Unit 0 comes second because
        // the push must happen with it active.
        SelectTextureUnit(1);
        SwitchTextureTarget(0);
        SelectTextureUnit(0);
        flat->Bind();
        {
            // Pushes here and pops at the closing brace, after the case's change.
            ScopedAttribs attribs(c.mask);
            c.inside();
        }
        EXPECT_EQ(ActiveUnit(), c.activeUnitAfter) << c.what;
        ExpectRecordMatchesGL(c.what);
        SelectTextureUnit(0);
        EXPECT_EQ(currentTextureTarget, c.unit0After) << c.what;
        SelectTextureUnit(1);
        EXPECT_EQ(currentTextureTarget, c.unit1After) << c.what;
        SelectTextureUnit(0);
    }
}

// Each level saves a different target, 2D outside and the cube map inside, so pops taken in the
// wrong order would show.
TEST_F(TextureTargetsTest, NestedPushesComeBackInOrder) {
    PushAttribs(GL_ENABLE_BIT);
    cube->Bind();
    PushAttribs(GL_ENABLE_BIT);
    SwitchTextureTarget(0);
    PopAttribs();
    EXPECT_EQ(currentTextureTarget, GL_TEXTURE_CUBE_MAP);
    ExpectRecordMatchesGL("inner pop");
    PopAttribs();
    EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
    ExpectRecordMatchesGL("outer pop");
}
