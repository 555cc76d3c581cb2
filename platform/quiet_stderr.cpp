/*
 * Points the error descriptor itself at /dev/null while the object lives, which also silences
 * libraries that write past this program's stdio.
 */
#include "platform/quiet_stderr.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
        close(saved);
        saved = -1;
    }
    close(nowhere);
}

QuietStderr::~QuietStderr() {
    if (saved < 0) return;
    // Text still buffered has to go to /dev/null before the real stream is back.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}
