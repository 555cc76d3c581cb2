// The harness's captures: pictures saved as the frames they were asked for are presented.
#include "platform/harness.h"
#include "platform/png_file.h"
#include "platform/window_local.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
struct Capture {
    int frame;
    std::string path;
};
std::vector<Capture> captures;
} // namespace

bool ScheduleCapture(int frame, const char* pngPath) {
    if (frame < 0 || !pngPath || !*pngPath) return false;
    // The game runs inside its data folder; a relative name means the folder
    // the harness was started from.
    std::string path = pngPath;
    if (path[0] != '/') {
        char folder[4096];
        if (!getcwd(folder, sizeof folder)) return false;
        path = std::string(folder) + "/" + path;
    }
    captures.push_back({frame, path});
    return true;
}

void SaveDueCaptures(int frame) {
    for (const Capture& capture : captures) {
        if (capture.frame != frame) continue;
        std::vector<unsigned char> rgba(size_t(kPictureWidth) * kPictureHeight * 4);
        if (!ReadPicture(rgba.data()) ||
            !WritePng(capture.path.c_str(), kPictureWidth, kPictureHeight, rgba.data()))
            std::fprintf(stderr, "vesk-harness: could not save %s\n", capture.path.c_str());
    }
}
