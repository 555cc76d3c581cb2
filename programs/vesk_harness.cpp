// The game's start-up, loop and shutdown with a scripted event source and a
// fixed-step clock: every frame measures one hundredth of a second.
#include "app/main_loop.h"
#include "game/game_hooks.h"
#include "media/screen.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/harness.h"
#include "platform/message_box.h"
#include "programs/modes/harness_modes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Usage() {
    std::printf(
        "Usage: vesk-harness [options]\n\n"
        "  --frames N            run N frames, then close the window (default 1)\n"
        "  --shot FRAME:FILE     save the picture of frame FRAME (from 0) as a PNG\n"
        "  --event 'FRAME WHAT'  deliver an event before frame FRAME; WHAT is one of\n"
        "                        keydown CODE, keyup CODE (scan codes), move X Y (pixels\n"
        "                        from the top left), down BUTTON, up BUTTON (left, right,\n"
        "                        middle), wheel DELTA, focus 0|1, close\n"
        "  --fade F              the screen's brightness fade\n"
        "  --data DIR            read the game's files from DIR instead of its data folder\n"
        "  --mode NAME           run a test mode in place of the game's own\n"
        "  --seed N              random seed (default 1)\n"
        "  --shown               show the window while running\n"
        "  --window WxH          open the window at W x H pixels; the picture is then\n"
        "                        drawn offscreen and shown scaled\n\n"
        "Modes:\n");
    ListHarnessModes();
}

int ButtonCode(const char* name) {
    if (std::strcmp(name, "left") == 0) return kMouseLeft;
    if (std::strcmp(name, "right") == 0) return kMouseRight;
    if (std::strcmp(name, "middle") == 0) return kMouseMiddle;
    return -1;
}

bool ParseEvent(const char* text) {
    int frame = 0, a = 0, b = 0, used = 0;
    char what[16] = {};
    char word[16] = {};
    if (std::sscanf(text, "%d %15s %n", &frame, what, &used) < 2 || frame < 0) return false;
    const char* rest = text + used;
    Event event = {EventKind::Close, 0, 0, 0, 0};
    if (std::strcmp(what, "keydown") == 0 || std::strcmp(what, "keyup") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1 || a <= 0 || a > 255) return false;
        event.kind = what[3] == 'd' ? EventKind::KeyDown : EventKind::KeyUp;
        event.code = a;
    } else if (std::strcmp(what, "move") == 0) {
        if (std::sscanf(rest, "%d %d", &a, &b) != 2) return false;
        event.kind = EventKind::MouseMove;
        event.x = a;
        event.y = b;
    } else if (std::strcmp(what, "down") == 0 || std::strcmp(what, "up") == 0) {
        if (std::sscanf(rest, "%15s", word) != 1 || ButtonCode(word) < 0) return false;
        event.kind = what[0] == 'd' ? EventKind::ButtonDown : EventKind::ButtonUp;
        event.code = ButtonCode(word);
    } else if (std::strcmp(what, "wheel") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1) return false;
        event.kind = EventKind::Wheel;
        event.code = a;
    } else if (std::strcmp(what, "focus") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1) return false;
        event.kind = EventKind::Activate;
        event.code = a != 0;
    } else if (std::strcmp(what, "close") != 0) {
        return false;
    }
    return ScheduleEvent(frame, event);
}

} // namespace

int main(int argc, char** argv) {
    LaunchOptions options;
    options.windowed = true;
    options.hiddenWindow = true;
    options.fixedSeed = true;
    int frames = 1;
    UseScriptedEvents();
    UseFixedStepClock();
    SetMessageBoxesLogOnly(true);

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--help") == 0) {
            Usage();
            return 0;
        } else if (std::strcmp(arg, "--shown") == 0) {
            options.hiddenWindow = false;
            continue;
        }
        if (!value) {
            std::fprintf(stderr, "vesk-harness: %s needs a value\n", arg);
            return 2;
        }
        ++i;
        bool ok = true;
        if (std::strcmp(arg, "--frames") == 0) {
            frames = std::atoi(value);
            ok = frames > 0;
        } else if (std::strcmp(arg, "--shot") == 0) {
            char* colon = nullptr;
            long frame = std::strtol(value, &colon, 10);
            ok = colon && *colon == ':' && ScheduleCapture(int(frame), colon + 1);
        } else if (std::strcmp(arg, "--event") == 0) {
            ok = ParseEvent(value);
        } else if (std::strcmp(arg, "--fade") == 0) {
            screen.fade = float(std::atof(value));
        } else if (std::strcmp(arg, "--mode") == 0) {
            gameMode* mode = FindHarnessMode(value);
            ok = mode != nullptr;
            SetStartupMode(mode);
        } else if (std::strcmp(arg, "--data") == 0) {
            ok = *value != 0;
            SetDataFolder(value);
        } else if (std::strcmp(arg, "--window") == 0) {
            ok = std::sscanf(value, "%dx%d", &options.windowWidth, &options.windowHeight) == 2 &&
                 options.windowWidth > 0 && options.windowHeight > 0;
        } else if (std::strcmp(arg, "--seed") == 0) {
            options.seed = unsigned(std::strtoul(value, nullptr, 10));
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "vesk-harness: bad option %s %s (see --help)\n", arg, value);
            return 2;
        }
    }
    SetFrameLimit(frames);
    return RunGame(options);
}
