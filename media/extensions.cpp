#include "media/extensions.h"

#include "platform/window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ext {
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
} // namespace ext

namespace {

std::vector<std::string> extensions;

// OpenGL 1.3 made the multitexture calls core under names without the
// suffix; drivers that dropped the ARB names still have those.
bool HasCoreMultitexture() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 3);
}

} // namespace

void SetExtensionString(const char* text) {
    extensions.clear();
    if (!text || !*text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            // A trailing space ends the last name; it does not start an empty one.
            if (*p == 0 && p == start && p != text && p[-1] == ' ') break;
            extensions.emplace_back(start, size_t(p - start));
            if (*p == 0) break;
            start = p + 1;
        }
    }
}

void ReadExtensions() {
    SetExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

void LoadExtensions() {
    ext::glActiveTextureARB = nullptr;
    ext::glClientActiveTextureARB = nullptr;
    if (HasExtension("GL_ARB_multitexture")) {
        ext::glActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GetGLProcAddress("glActiveTextureARB"));
        ext::glClientActiveTextureARB = reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(
            GetGLProcAddress("glClientActiveTextureARB"));
    }
    if ((!ext::glActiveTextureARB || !ext::glClientActiveTextureARB) && HasCoreMultitexture()) {
        ext::glActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GetGLProcAddress("glActiveTexture"));
        ext::glClientActiveTextureARB = reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(
            GetGLProcAddress("glClientActiveTexture"));
    }
    // Half a pair is no use: callers test one pointer and call both.
    if (!ext::glActiveTextureARB || !ext::glClientActiveTextureARB) {
        ext::glActiveTextureARB = nullptr;
        ext::glClientActiveTextureARB = nullptr;
    }
}

bool HasExtension(const char* name) {
    for (const std::string& extension : extensions)
        if (extension == name) return true;
    return false;
}

void ResetExtensions() {
    extensions.clear();
    ext::glActiveTextureARB = nullptr;
    ext::glClientActiveTextureARB = nullptr;
}
