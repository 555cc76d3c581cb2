// The driver's extension list, read once per GL context, and the two
// multitexturing entry points the terrain and the texture units use.
#pragma once

#include "platform/gl.h"

// Splits the driver's extension string at single spaces, once.
void ReadExtensions();
// Fetches the multitexturing entry points when the driver lists them.
void LoadExtensions();
// Whole, case-sensitive names only.
bool HasExtension(const char* name);
// Replaces the extension list, for tests of the parsing and for views that
// stand in for a driver without some extension.
void SetExtensionString(const char* extensions);
// The GL context is going: an empty list and no entry points.
void ResetExtensions();

// The multitexturing entry points, null until LoadExtensions finds
// "GL_ARB_multitexture". In a namespace of their own because the system's GL
// header declares functions of the same names.
namespace ext {
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
// Several index lists in one call (OpenGL 1.4, or GL_EXT_multi_draw_arrays);
// null without either.
extern PFNGLMULTIDRAWELEMENTSPROC glMultiDrawElements;
} // namespace ext

// glMultiDrawElements where the driver has it, one glDrawElements a list
// where it does not.
void MultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* lists,
                       GLsizei listCount);
