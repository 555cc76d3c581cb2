// Holds back what system libraries print on the error stream while the game
// probes for a display or an audio device: a missing one is reported by the
// game in one line of its own, not in the libraries' dozen.
#pragma once

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved = -1; // the stream's own descriptor while it points elsewhere
};
