// The start-up reference: the least a program needs to show a frame, an SDL
// window with a GL context, cleared and presented once, linked with SDL and
// GL alone. vesk-frame-bench times its launch to that first frame, and tells
// it the pipe to mark that moment on.
#include "platform/bare_window.h"
#include "platform/gl.h"

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const int pipe = argc > 1 ? std::atoi(argv[1]) : -1;
    if (!OpenBareWindow(true)) return 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    PresentBareFrame();
    const char mark = 1;
    if (pipe >= 0 && write(pipe, &mark, 1) != 1) return 1;
    CloseBareWindow();
    return 0;
}
