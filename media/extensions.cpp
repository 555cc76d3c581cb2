/*
 * Turns the driver's extension string into a list of names and fetches optional GL entry points by
 * it. ReadExtensions has to run before LoadExtensions, which decides by that list and by the GL
 * version, and both need a current GL context. An entry point that is not found stays null;
 * MultiDrawElements then draws list by list, while users of the multitexture pair must test for
 * null themselves.
 */
#include "media/extensions.h"

#include "platform/window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ext {
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
PFNGLMULTIDRAWELEMENTSPROC glMultiDrawElements = nullptr;
} // namespace ext

namespace {

std::vector<std::string> extensions;

// OpenGL 1.3 made the multitexture calls core under names without the
// suffix; drivers that dropped the ARB names still have those.
bool HasCoreVersion(int wantMajor, int wantMinor) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    // The major number decides first: 2.0 satisfies a wish for 1.3 although its minor number is
    // smaller.
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

bool HasCoreMultitexture() {
    return HasCoreVersion(1, 3);
}

} // namespace

void SetExtensionString(const char* text) {
    extensions.clear();
    // A null string, which glGetString returns on an error, leaves the list empty.
    if (!text || !*text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        // For "A B " the first space adds A, the second adds B, and the terminating zero then ends
        // the loop without adding anything.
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
    // Both pointers are fetched anew even if only one was missing, so the pair never mixes ARB and
    // core names.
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
    // A version of 1.4 or above is enough for the core name; the extension list matters only below
    // that.
    ext::glMultiDrawElements = nullptr;
    if (HasCoreVersion(1, 4))
        ext::glMultiDrawElements =
            reinterpret_cast<PFNGLMULTIDRAWELEMENTSPROC>(GetGLProcAddress("glMultiDrawElements"));
    else if (HasExtension("GL_EXT_multi_draw_arrays"))
        ext::glMultiDrawElements = reinterpret_cast<PFNGLMULTIDRAWELEMENTSPROC>(
            GetGLProcAddress("glMultiDrawElementsEXT"));
}

void MultiDrawElements(GLenum mode, const GLsizei* counts, GLenum type, const void* const* lists,
                       GLsizei listCount) {
    if (ext::glMultiDrawElements) {
        ext::glMultiDrawElements(mode, counts, type, lists, listCount);
        return;
    }
    for (GLsizei i = 0; i < listCount; ++i) glDrawElements(mode, counts[i], type, lists[i]);
}

bool HasExtension(const char* name) {
    for (const std::string& extension : extensions)
        if (extension == name) return true;
    return false;
}

// On Windows a fetched entry point belongs to the context it was fetched in, so none may outlive
// it.
void ResetExtensions() {
    extensions.clear();
    ext::glActiveTextureARB = nullptr;
    ext::glClientActiveTextureARB = nullptr;
    ext::glMultiDrawElements = nullptr;
}
