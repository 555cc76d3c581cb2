/*
 * Lends three OpenGL lights to callers, with each light's enabled flag marking it as taken.
 * Acquire sends the colours to OpenGL at once but only stores the position. That follows in
 * ApplyAll, because OpenGL transforms a light's position by the modelview matrix loaded at that
 * moment.
 */
#include "world/light_manager.h"

#include "math/random_generator.h"

void Light::Enable() {
    glEnable(lightId);
    enabled = true;
}

void Light::Disable() {
    glDisable(lightId);
    enabled = false;
}

// w is left at 1, which makes the light positional; the fall-off set in SetColour has no effect on
// a directional light.
void Light::SetPosition(const Vector3& p) {
    position[0] = p.x;
    position[1] = p.y;
    position[2] = p.z;
}

void Light::SetColour(float r, float g, float b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = 1.0f;
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(lightId, GL_AMBIENT, black);
    glLightfv(lightId, GL_DIFFUSE, colour);
    glLightfv(lightId, GL_SPECULAR, colour);
    // Half strength at about 45 units.
    glLightf(lightId, GL_QUADRATIC_ATTENUATION, 0.0005f);
}

void Light::ApplyPosition() {
    glLightfv(lightId, GL_POSITION, position);
}

LightManager::LightManager() {
    for (int i = 0; i < kLightCount; ++i) lights[i].lightId = GLenum(GL_LIGHT1 + i);
}

Light* LightManager::Acquire(const Vector3& p, float r, float g, float b) {
    for (Light& light : lights) {
        if (light.enabled) continue;
        light.Enable();
        light.SetPosition(p);
        light.SetColour(r, g, b);
        return &light;
    }
    return &lights[EffectRandomInt(kLightCount)];
}

void LightManager::Release(Light* light) {
    for (Light& own : lights)
        if (&own == light && own.enabled) own.Disable();
}

void LightManager::ApplyAll() {
    for (Light& light : lights)
        if (light.enabled) light.ApplyPosition();
}
