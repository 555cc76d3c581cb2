// How large the picture is drawn: the player's choice (640 x 480, the
// window's own size, or Auto) and, for Auto, the steps between the two and
// the rule that moves along them to hold 60 frames a second.
#pragma once

#include "platform/settings_store.h"

enum class ResolutionChoice : int { Fixed640 = 0, Native = 1, Auto = 2 };

// Auto's steps for one window size, and where it stands on them. Each frame's
// time goes in; over each second of frames the mean decides. Too slow for
// 60 a second (under 57): one step smaller. One step larger only where the
// larger step would still leave a tenth to spare if its cost grew with its
// pixels; or, where the frames are held at 60 (a display's refresh),
// tried now and then, every 4 seconds at first and twice as long after each
// try that did not hold, up to a minute.
class AutoResolution {
public:
    static constexpr int kMaxSteps = 12;

    // The steps for a window of w x h: its own size, then about 0.8 of the one
    // before in each side, down to the smallest of its shape that still holds
    // 640 x 480 (a window no larger than that has one step). Starts at the
    // largest.
    void SetWindow(int w, int h);
    // One frame's time in seconds. True when the step changed.
    bool AddFrame(double seconds);

    int Step() const { return step; } // 0 is the window's own size
    int StepCount() const { return count; }
    void StepSize(int index, int& w, int& h) const;
    void Size(int& w, int& h) const { StepSize(step, w, h); }

private:
    void MoveTo(int next);

    int widths[kMaxSteps] = {};
    int heights[kMaxSteps] = {};
    int count = 0;
    int step = 0;
    double seconds = 0.0; // the frames counted since the last decision
    int frames = 0;
    int skip = 0;             // frames left out after a change
    double sinceChange = 0.0; // seconds at this step
    double tryAfter = 4.0;    // seconds held at 60 before trying the next step up
    bool trying = false;      // the step was tried up to and has not held 3 s yet
};

class PictureSizing {
public:
    // The picture's size for a window of w x h drawable pixels.
    void SizeFor(int windowWidth, int windowHeight, int& w, int& h);
    // A new choice; the frame loop fits the picture again.
    void Choose(ResolutionChoice next);
    ResolutionChoice Choice() const { return choice; }
    // Auto's step moved or the choice changed since the frame loop last
    // fitted the picture.
    bool refit = false;
    AutoResolution autoSteps;

private:
    ResolutionChoice choice = ResolutionChoice::Fixed640;
    int autoWidth = 0, autoHeight = 0; // the window Auto's steps are for
};

extern PictureSizing pictureSizing;

// The Options menu's names, in choice order: "640x480", "Native", "Auto".
const char* ResolutionName(ResolutionChoice choice);
// The player's choice between runs, Auto when none was made.
extern const ChoiceSetting kResolutionSetting;
// A harness or settings word ("640x480", "native", "auto", any case); false
// for anything else.
bool ParseResolution(const char* text, ResolutionChoice& choice);
