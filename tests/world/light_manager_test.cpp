// Handing out the three spell lights and what they set in GL.
#include "support/gl_context.h"
#include "world/light_manager.h"

#include <gtest/gtest.h>

#include <set>

using LightsGL = GLTest;

// Spell lights start at GL_LIGHT1 and are handed out in order. With all three taken, Acquire
// returns one already in use and ignores the new position and colour. Which one it returns is left
// open, so the test looks it up in a set.
TEST_F(LightsGL, FourthAcquireSharesOneOfTheFirstThreeUnchanged) {
    LightManager manager;
    Light* first[3];
    for (int i = 0; i < 3; ++i) {
        first[i] = manager.Acquire({float(i), 0, 0}, 1.0f, 0.2f * i, 0.0f);
        ASSERT_NE(first[i], nullptr);
        EXPECT_TRUE(first[i]->enabled);
        EXPECT_EQ(first[i]->lightId, GLenum(GL_LIGHT1 + i));
        EXPECT_TRUE(glIsEnabled(GL_LIGHT1 + i));
        EXPECT_FLOAT_EQ(first[i]->position[0], float(i));
        EXPECT_FLOAT_EQ(first[i]->position[3], 1.0f);
    }
    Light* shared = manager.Acquire({50, 50, 50}, 0, 0, 1);
    const std::set<Light*> owners(first, first + 3);
    EXPECT_EQ(owners.count(shared), 1u);
    // The manager keeps its lights in one array, so the pointer difference gives the index, which
    // is also the x and the tint that light was first given.
    const int i = int(shared - manager.lights);
    EXPECT_FLOAT_EQ(shared->position[0], float(i)); // not moved
    EXPECT_FLOAT_EQ(shared->colour[1], 0.2f * i);   // not recoloured

    // The first release of a shared light switches it off for everyone.
    manager.Release(shared);
    EXPECT_FALSE(shared->enabled);
    EXPECT_FALSE(glIsEnabled(shared->lightId));
    // The other two lights are still held, so the one just released is the only free one.
    EXPECT_EQ(manager.Acquire({0, 0, 0}, 1, 1, 1), shared);
}

TEST_F(LightsGL, ReleaseIgnoresFreeAndForeignLights) {
    LightManager manager;
    Light* light = manager.Acquire({0, 0, 0}, 1, 1, 1);
    manager.Release(light);
    glEnable(light->lightId); // someone else's use of the GL light
    // GL has the light on but the manager's own flag is off. Release must go by its flag, or it
    // would switch off the other user's light.
    manager.Release(light);   // already free: does nothing
    EXPECT_TRUE(glIsEnabled(light->lightId));
    Light stranger;
    // The stranger is marked enabled, so Release can tell it apart only by its not belonging to
    // the manager.
    stranger.enabled = true;
    manager.Release(&stranger);
    manager.Release(nullptr);
    EXPECT_TRUE(stranger.enabled);
}

TEST_F(LightsGL, SetColourWritesTheGLLightAtOnce) {
    LightManager manager;
    Light* light = manager.Acquire({0, 0, 0}, 1, 1, 1);
    light->SetColour(1.0f, 0.5f, 0.0f);
    GLfloat diffuse[4], specular[4], ambient[4], quadratic = 0;
    // The values are read with no ApplyAll in between, so SetColour itself must send them. Ambient
    // stays black whatever the colour.
    glGetLightfv(light->lightId, GL_DIFFUSE, diffuse);
    glGetLightfv(light->lightId, GL_SPECULAR, specular);
    glGetLightfv(light->lightId, GL_AMBIENT, ambient);
    glGetLightfv(light->lightId, GL_QUADRATIC_ATTENUATION, &quadratic);
    const GLfloat colour[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(diffuse[i], colour[i]) << i;
        EXPECT_FLOAT_EQ(specular[i], colour[i]) << i;
        EXPECT_FLOAT_EQ(ambient[i], black[i]) << i;
    }
    EXPECT_FLOAT_EQ(quadratic, 0.0005f);
}

TEST_F(LightsGL, ApplyAllPlacesEnabledLightsInEyeSpace) {
    LightManager manager;
    Light* light = manager.Acquire({10, 20, 30}, 1, 1, 1);
    Light& idle = manager.lights[1];
    idle.SetPosition({7, 7, 7});
    glLoadIdentity();
    glTranslatef(0, 0, -100);
    // GL transforms a light's position by the modelview matrix current at the call, so this must
    // follow the camera setup. Here z becomes 30 - 100 = -70.
    manager.ApplyAll();
    GLfloat position[4], idlePosition[4];
    glGetLightfv(light->lightId, GL_POSITION, position);
    glGetLightfv(idle.lightId, GL_POSITION, idlePosition);
    EXPECT_FLOAT_EQ(position[0], 10.0f);
    EXPECT_FLOAT_EQ(position[2], -70.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    // The translation leaves x alone, so 7 would show up here if the free light had been placed.
    EXPECT_NE(idlePosition[0], 7.0f); // a free light is not placed
}
