/*
 * Picks the picture's size from the window's and, under Auto, moves it as frame times come in.
 * SizeFor rebuilds the table of steps when the window differs from the last one seen; AddFrame
 * averages about a second of frames and moves one step at a time, which the next SizeFor returns.
 */
#include "media/picture_sizing.h"

#include "media/screen.h"

#include <cctype>
#include <cmath>

PictureSizing pictureSizing;

namespace {
const char* const kResolutionWords[] = {"640x480", "native", "auto"};
} // namespace

const ChoiceSetting kResolutionSetting{"resolution", int(ResolutionChoice::Auto), kResolutionWords,
                                       3};

namespace {
// In milliseconds the goal is 16.67, too slow starts above 17.54, and held at 60 means 15.83 to
// 17.54.
constexpr double kFrameGoal = 1.0 / 60.0;
constexpr double kTooSlow = kFrameGoal / 0.95; // under 57 frames a second
constexpr double kHeldLow = kFrameGoal * 0.95; // at 60 within its noise
constexpr double kStepRatio = 0.8;
constexpr double kFirstTry = 4.0, kLongestTry = 64.0, kTryHolds = 3.0;
} // namespace

// A 1920 x 1080 window has a smallest factor of 480 / 1080 = 0.444, so the factors run 1, 0.8,
// 0.64, 0.512 and then 0.444 in place of 0.41; the last step is 853 x 480.
void AutoResolution::SetWindow(int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // The smallest step of the window's shape that holds the layout's box.
    double least = std::fmax(double(kLayoutWidth) / w, double(kLayoutHeight) / h);
    if (least > 1.0) least = 1.0;
    count = 0;
    double f = 1.0;
    for (;;) {
        widths[count] = int(std::lround(w * f));
        heights[count] = int(std::lround(h * f));
        ++count;
        if (f <= least * 1.02 || count == kMaxSteps) break;
        f *= kStepRatio;
        // A step barely above the smallest would be a step for nothing.
        if (f < least * 1.02 || count == kMaxSteps - 1) f = least;
    }
    step = 0;
    seconds = 0.0;
    frames = 0;
    skip = 2;
    sinceChange = 0.0;
    tryAfter = kFirstTry;
    trying = false;
}

void AutoResolution::StepSize(int index, int& w, int& h) const {
    if (count == 0) {
        w = kLayoutWidth;
        h = kLayoutHeight;
        return;
    }
    if (index < 0) index = 0;
    if (index >= count) index = count - 1;
    w = widths[index];
    h = heights[index];
}

void AutoResolution::MoveTo(int next) {
    step = next;
    seconds = 0.0;
    frames = 0;
    // The frame a change lands in remakes buffers: not a fair measure.
    skip = 2;
    sinceChange = 0.0;
}

// Needs SetWindow first, since with no steps it returns false. Testing !(x > 0) also turns away a
// NaN, which would stay in the sums.
bool AutoResolution::AddFrame(double frameSeconds) {
    // A stall (a pause, the window moved) is no measure of drawing.
    if (count <= 1 || !(frameSeconds > 0.0) || frameSeconds > 0.5) return false;
    if (skip > 0) {
        --skip;
        return false;
    }
    seconds += frameSeconds;
    sinceChange += frameSeconds;
    ++frames;
    if (trying && sinceChange >= kTryHolds) {
        trying = false;
        tryAfter = kFirstTry;
    }
    if (seconds < 1.0) return false;
    const double mean = seconds / frames;
    seconds = 0.0;
    frames = 0;
    if (mean > kTooSlow && step + 1 < count) {
        // A try that falls back while `trying` is set doubles the wait, from 4 seconds to 8 and on
        // up to 64; MoveTo restarts the clock it is measured on.
        if (trying) tryAfter = std::fmin(tryAfter * 2.0, kLongestTry);
        trying = false;
        MoveTo(step + 1);
        return true;
    }
    if (step == 0) return false;
    // From 1536 x 864 up to 1920 x 1080 is 1.5625 times the pixels, so the mean must be under 9.6
    // ms for the larger step to be expected below 15 ms.
    const double larger = double(widths[step - 1]) * heights[step - 1];
    const double here = double(widths[step]) * heights[step];
    if (mean * larger / here < kFrameGoal * 0.9) {
        MoveTo(step - 1);
        return true;
    }
    // Frames that wait for a display's refresh last about 16.7 ms however little drawing they
    // need, so the estimate above can't show the spare time and only a try can.
    if (mean >= kHeldLow && mean <= kTooSlow && sinceChange >= tryAfter) {
        trying = true;
        MoveTo(step - 1);
        return true;
    }
    return false;
}

void PictureSizing::SizeFor(int windowWidth, int windowHeight, int& w, int& h) {
    switch (choice) {
    case ResolutionChoice::Fixed640:
        w = kLayoutWidth;
        h = kLayoutHeight;
        return;
    case ResolutionChoice::Native:
        w = windowWidth;
        h = windowHeight;
        return;
    case ResolutionChoice::Auto:
        if (windowWidth != autoWidth || windowHeight != autoHeight) {
            autoSteps.SetWindow(windowWidth, windowHeight);
            autoWidth = windowWidth;
            autoHeight = windowHeight;
        }
        autoSteps.Size(w, h);
        return;
    }
    w = kLayoutWidth;
    h = kLayoutHeight;
}

void PictureSizing::Choose(ResolutionChoice next) {
    if (next == choice) return;
    choice = next;
    autoWidth = autoHeight = 0; // Auto starts again from the top
    refit = true;
}

const char* ResolutionName(ResolutionChoice choice) {
    switch (choice) {
    case ResolutionChoice::Fixed640:
        return "640x480";
    case ResolutionChoice::Native:
        return "Native";
    case ResolutionChoice::Auto:
        return "Auto";
    }
    return "640x480";
}

bool ParseResolution(const char* text, ResolutionChoice& choice) {
    if (!text) return false;
    const ResolutionChoice all[] = {ResolutionChoice::Fixed640, ResolutionChoice::Native,
                                    ResolutionChoice::Auto};
    for (ResolutionChoice c : all) {
        const char* name = ResolutionName(c);
        size_t i = 0;
        // Stops at the first difference or the name's end, so it never reads beyond the end of
        // `text`. Both must end together: "nat" and "native2" are refused.
        while (name[i] &&
               std::tolower((unsigned char)text[i]) == std::tolower((unsigned char)name[i]))
            ++i;
        if (name[i] == 0 && text[i] == 0) {
            choice = c;
            return true;
        }
    }
    return false;
}
