// The OpenGL state every part of the game may rely on, the driver's extension
// list, the multitexturing entry points, and two small shared drawing helpers.
#pragma once

#include "platform/gl.h"

// The start-up state: depth test, lighting and culling on, light 0, the
// camera's projection, smooth points and lines.
void InitRenderState();
// Splits the driver's extension string at single spaces, once.
void ReadExtensions();
// Fetches the multitexturing entry points when the driver lists them.
void LoadExtensions();
// Whole, case-sensitive names only.
bool HasExtension(const char* name);
// Replaces the extension list, for tests of the parsing.
void SetExtensionString(const char* extensions);

// The multitexturing entry points, null until LoadExtensions finds
// "GL_ARB_multitexture". In a namespace of their own because the system's GL
// header declares functions of the same names.
namespace ext {
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
} // namespace ext

// The one quadric every sphere is drawn with; made once at start-up.
void CreateSharedQuadric();

// Darkens (shade < 0) or brightens (shade >= 0) a screen rectangle.
void DrawShadedRect(float shade, float x1, float y1, float x2, float y2);
// A filled, smooth, textured sphere about the current origin.
void DrawSphere(float radius, int slices, int stacks);
