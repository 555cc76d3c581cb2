// The game's start-up, loop and shutdown with a scripted event source and a
// fixed-step clock: every frame measures one hundredth of a second.
#include "app/main_loop.h"
#include "game/game_hooks.h"
#include "game/game_menus.h"
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "harness/scripted_events.h"
#include "media/screen.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "programs/modes/harness_modes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// At file scope because the option functions receive nothing but their value's text. main fills in
// the harness's defaults, the options change them, and RunGame gets the result.
LaunchOptions options;
int frames = 1;

// The duels --start can begin, with StartDuel's arguments as the menus
// pass them: network duels talk to the address in config.cfg, as the
// Connection option's Internet has it, unless --lan chooses the LAN. A
// match between two computers starts as a single-player duel whose user
// player is then replaced by a second computer player.
struct DuelStart {
    const char* name;
    bool multiplayer, internet, join;
    // The first three rows of kStarts leave this out and so get false.
    bool twoComputers = false;
};
// The columns follow DuelStart's fields. "host" is multiplayer over the internet without joining;
// "join" differs from it just in the last of the three flags.
const DuelStart kStarts[] = {
    {"single", false, false, false},
    {"host", true, true, false},
    {"join", true, true, true},
    {"computers", false, false, false, true},
};
// Points into kStarts, or is null when no --start was given; main tests it before queuing
// StartRequestedDuel, which relies on it being set.
const DuelStart* start = nullptr;
const char* replayFile = nullptr;
bool lan = false;
double skill = 1.0;
// Each side's computer on its own, for matches between two skills; below 0
// means --skill's.
double sideSkills[2] = {-1.0, -1.0};
// Worked out when the duel starts, so the order of the skill options does not matter. With --skill
// 0.5 --skill1 0.8, side 0 plays at 0.5 and side 1 at 0.8. A side's skill of 0 counts as given.
double SideSkill(int side) {
    return sideSkills[side] >= 0.0 ? sideSkills[side] : skill;
}
bool debugKeys = false;
bool stillCamera = false;

// Null without --match-log. WriteMatchLine does not test it, so it must be registered only while
// the file is open, as main does.
FILE* matchLog = nullptr;

// A replay's lines carry the frame numbers of the run that recorded it.
void WriteMatchLine(const char* line) {
    // Below 0 means no replay is giving frame numbers, and the count of presented frames is used
    // instead.
    const int replayed = ReplayFrameNumber();
    std::fprintf(matchLog, "%d %s\n", replayed >= 0 ? replayed : PresentedFrameCount(), line);
    // Flushed line by line, so a run that crashes or is killed still leaves the events that led up
    // to it.
    std::fflush(matchLog);
}

// As a menu entry does it: every menu closes, then the duel starts, its
// dice seeded from --seed as every duel of the run is.
void StartRequestedDuel() {
    mainMenu.CloseAll();
    // --lan turns off the internet flag alone: host becomes true, false, false, and single, which
    // has it off already, is unchanged. The skill passed is side 1's, the computer opponent's.
    duelMode.StartDuel(start->multiplayer, start->internet && !lan, start->join, SideSkill(1));
    // Comes after StartDuel because it replaces the user player on side 0 of the duel just
    // started.
    if (start->twoComputers) duelMode.MakeComputerPlayer(0, SideSkill(0));
}

// As the main menu's "Watch last duel" does, with the file given.
void StartRequestedReplay() {
    mainMenu.CloseAll();
    duelMode.StartReplay(replayFile);
}

// Every `positionsEvery` frames, where the wizards are; at every frame, any
// body of the physics world (spells' too) that is not finite or has left the
// world. A match's log then shows its course, and a run that goes wrong shows
// when.
int positionsEvery = 0;
// The limit holds for x and z on both sides of the origin, since InTheWorld compares absolute
// values.
constexpr float kWorldEdge = 600.0f; // the sea's edge
constexpr float kWorldFloor = -100.0f, kWorldCeiling = 1000.0f;

// The limits themselves are inside: x = 600 passes, x = 600.5 does not. Height is not symmetric
// and runs from -100 to 1000.
bool InTheWorld(const Vector3& p) {
    // Negated, so that NaN is out too.
    return !(!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) ||
             std::fabs(p.x) > kWorldEdge || std::fabs(p.z) > kWorldEdge || p.y < kWorldFloor ||
             p.y > kWorldCeiling);
}

// Called with the frame number through the observer main installs. Modes and menus have no duel,
// so their frames log nothing.
void LogPositions(int frame) {
    if (!matchLog || !duelMode.duel) return;
    // A replay that has stopped plays nothing more, so it has nothing to say.
    if (duelMode.playback && duelMode.playback->Ended()) return;
    // The test for above 0 comes first because the default is 0, and a remainder by 0 is
    // undefined. With --positions 100, the frames 0, 100, 200 and so on get lines, if a duel is
    // running then.
    if (positionsEvery > 0 && frame % positionsEvery == 0) {
        for (int side = 0; side < 2; ++side) {
            const PhysicsObject* body = duelMode.duel->wizards[side].Body();
            // A wizard may have no body at the moment; its line is left out, so a reader of the
            // log must go by the side number and not count on pairs.
            if (!body) continue;
            const Vector3& p = body->position;
            std::fprintf(matchLog, "%d where %d %.3f %.3f %.3f\n", frame, side, p.x, p.y, p.z);
        }
    }
    const PhysicsSystem& physics = duelMode.duel->physics;
    // Not tied to positionsEvery. A body that stays outside gets a line at each frame, named by
    // its handle and not by its place in the array.
    for (int i = 0; i < physics.count; ++i) {
        const Vector3& p = physics.objects[i].position;
        if (!InTheWorld(p))
            std::fprintf(matchLog, "%d outside %d %g %g %g\n", frame, physics.objects[i].handle,
                         p.x, p.y, p.z);
    }
}

// Gives -1 for an unknown name, which ParseEvent turns into a bad option.
int ButtonCode(const char* name) {
    if (std::strcmp(name, "left") == 0) return kMouseLeft;
    if (std::strcmp(name, "right") == 0) return kMouseRight;
    if (std::strcmp(name, "middle") == 0) return kMouseMiddle;
    return -1;
}

// A name's position is the button number handed to the virtual pad, so the order must stay that of
// the pad's button codes: "a" is 0 and "right" is 14. A missing name would leave a null at the end
// for NameIndex to compare.
const char* const kPadButtonNames[kPadButtonCount] = {
    "a",          "b",  "x",  "y",  "back", "guide", "start", "leftstick",
    "rightstick", "lb", "rb", "up", "down", "left",  "right"};
// Ordered by axis number in the same way, from "leftx" as 0 to "rt" as 5.
const char* const kPadAxisNames[kPadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lt", "rt"};

// An exact, case-sensitive match; -1 when no name fits.
int NameIndex(const char* name, const char* const* names, int count) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(name, names[i]) == 0) return i;
    return -1;
}

// "pad connect [norumble]", "pad disconnect", "pad down|up BUTTON",
// "pad axis AXIS VALUE".
bool ParsePadStep(int frame, const char* rest) {
    // The width of 15 in the formats leaves room for the closing zero. A longer word is cut short
    // and then matches none of the names.
    char what[16] = {}, name[16] = {};
    int used = 0;
    // %n stores how many characters were read, so that rest can move on to the step's own
    // arguments. It does not count in sscanf's result, hence the test for 1.
    if (std::sscanf(rest, "%15s %n", what, &used) < 1) return false;
    rest += used;
    // The fields are kind, index and value. A plain "connect" leaves this as it is.
    PadStep step = {PadStep::Connect, 0, 0};
    if (std::strcmp(what, "connect") == 0) {
        // The extra word is optional, but if there is one it must be "norumble"; a misspelling is
        // refused and not taken for a plain connect.
        if (std::sscanf(rest, "%15s", name) == 1) {
            if (std::strcmp(name, "norumble") != 0) return false;
            step.kind = PadStep::ConnectWithoutRumble;
        }
    } else if (std::strcmp(what, "disconnect") == 0) {
        step.kind = PadStep::Disconnect;
    } else if (std::strcmp(what, "down") == 0 || std::strcmp(what, "up") == 0) {
        if (std::sscanf(rest, "%15s", name) != 1) return false;
        step.kind = PadStep::Button;
        step.index = NameIndex(name, kPadButtonNames, kPadButtonCount);
        // 1 for "down" and 0 for "up", told apart by the first letter.
        step.value = what[0] == 'd';
        if (step.index < 0) return false;
    } else if (std::strcmp(what, "axis") == 0) {
        if (std::sscanf(rest, "%15s %d", name, &step.value) != 2) return false;
        step.kind = PadStep::Axis;
        step.index = NameIndex(name, kPadAxisNames, kPadAxisCount);
        // The range of a signed 16-bit axis. "axis lefty -32768" passes with index 1, while 32768
        // is refused.
        if (step.index < 0 || step.value < -32768 || step.value > 32767) return false;
    } else {
        return false;
    }
    return SchedulePad(frame, step);
}

// Reads one --event value. "5 move 100 200" gives frame 5, the word "move" and rest at "100 200",
// which the branch for that word then reads. False makes main report a bad option.
bool ParseEvent(const char* text) {
    int frame = 0, a = 0, b = 0, used = 0;
    char what[16] = {};
    char word[16] = {};
    // Two conversions are enough, as %n is not counted; used then marks where the word's arguments
    // begin.
    if (std::sscanf(text, "%d %15s %n", &frame, what, &used) < 2 || frame < 0) return false;
    const char* rest = text + used;
    // Starts out as a close event, so "close" needs no branch of its own: the last test below just
    // turns away the words that matched nothing.
    Event event = {EventKind::Close, 0, 0, 0, 0};
    if (std::strcmp(what, "pad") == 0) return ParsePadStep(frame, rest);
    if (std::strcmp(what, "keydown") == 0 || std::strcmp(what, "keyup") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1 || a <= 0 || a > 255) return false;
        // The fourth letter tells the two apart: 'd' in "keydown", 'u' in "keyup".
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
    } else if (std::strcmp(what, "resize") == 0) {
        if (std::sscanf(rest, "%d %d", &a, &b) != 2 || a <= 0 || b < 0) return false;
        event.kind = EventKind::Resize;
        event.x = a;
        event.y = b;
    } else if (std::strcmp(what, "wheel") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1) return false;
        event.kind = EventKind::Wheel;
        event.code = a;
    } else if (std::strcmp(what, "focus") == 0) {
        if (std::sscanf(rest, "%d", &a) != 1) return false;
        event.kind = EventKind::Activate;
        // Brought down to 0 or 1, so that any number but 0 means the focus was gained.
        event.code = a != 0;
    } else if (std::strcmp(what, "close") != 0) {
        return false;
    }
    return ScheduleEvent(frame, event);
}

// atoi gives 0 for text that is not a number, so such a value is refused together with 0 and
// negative counts.
bool SetFrames(const char* value) {
    frames = std::atoi(value);
    return frames > 0;
}

// What was wrong with an option's value when it is more than a bad value
// (a file that cannot be written); main says it in place of "bad option".
std::string optionProblem;

// Whether a file can be written at `path` now, tried as the writer will
// (appending, so nothing there is lost; a file the try makes goes again).
bool CanWriteFileAt(const char* path, std::string& why) {
    // Remembers whether the file was there before the try, since opening it for appending creates
    // a missing one.
    FILE* existing = std::fopen(path, "rb");
    if (existing) std::fclose(existing);
    FILE* file = std::fopen(path, "ab");
    if (!file) {
        // Read straight after the failed open, before another library call can change errno.
        why = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    // Removes just a file this try created; one that was there keeps its contents.
    if (!existing) std::remove(path);
    return true;
}

// "12:out.png" gives frame 12 and the path "out.png". The number ends at the first colon, so later
// colons belong to the path.
bool SetShot(const char* value) {
    char* colon = nullptr;
    long frame = std::strtol(value, &colon, 10);
    if (!colon || *colon != ':' || !ScheduleCapture(int(frame), colon + 1)) return false;
    std::string why;
    // Tried now, so that a bad path is reported before the run and not after it has reached the
    // frame. The capture is already scheduled by then, which does no harm, because false makes
    // main exit.
    if (CanWriteFileAt(colon + 1, why)) return true;
    optionProblem = std::string("cannot write the shot ") + (colon + 1) + ": " + why;
    return false;
}

// Takes the same FRAME:FILE form as SetShot and checks the path in the same way, but schedules a
// picture of the whole screen.
bool SetScreenShot(const char* value) {
    char* colon = nullptr;
    long frame = std::strtol(value, &colon, 10);
    if (!colon || *colon != ':' || !ScheduleScreenCapture(int(frame), colon + 1)) return false;
    std::string why;
    if (CanWriteFileAt(colon + 1, why)) return true;
    optionProblem = std::string("cannot write the shot ") + (colon + 1) + ": " + why;
    return false;
}

bool SetFullscreenStart(const char*) {
    options.windowed = false;
    return true;
}

bool SetFade(const char* value) {
    screen.fade = float(std::atof(value));
    return true;
}

// A null mode may be passed on here, but the false result ends main before RunGame could start
// with it.
bool SetMode(const char* value) {
    gameMode* mode = FindHarnessMode(value);
    SetStartupMode(mode);
    return mode != nullptr;
}

bool SetData(const char* value) {
    SetDataFolder(value);
    return *value != 0;
}

// Both numbers must be read and be above 0: "800x600" is taken, "800" and "0x600" are refused.
bool SetWindow(const char* value) {
    return std::sscanf(value, "%dx%d", &options.windowWidth, &options.windowHeight) == 2 &&
           options.windowWidth > 0 && options.windowHeight > 0;
}

bool SetResolution(const char* value) {
    return ParseResolution(value, options.resolution);
}

bool SetSeed(const char* value) {
    // Replaces the default seed. main sets fixedSeed, so the run uses a set seed with or without
    // this option.
    options.seed = unsigned(std::strtoul(value, nullptr, 10));
    return true;
}

bool SetStart(const char* value) {
    for (const DuelStart& entry : kStarts)
        if (std::strcmp(entry.name, value) == 0) start = &entry;
    return start != nullptr;
}

bool SetReplay(const char* value) {
    // Keeps the pointer and not a copy, which works because the value is part of argv.
    replayFile = value;
    return *value != 0;
}

bool SetLan(const char*) {
    lan = true;
    return true;
}

bool SetSettings(const char* value) {
    options.settingsFolder = value;
    return value[0] != 0;
}

bool SetSkill(const char* value) {
    char* end = nullptr;
    skill = std::strtod(value, &end);
    return end && *end == 0;
}

// A skill is a number from 0 to 1.
bool ReadSkill(const char* value, double& into) {
    char* end = nullptr;
    const double read = std::strtod(value, &end);
    // Written as a negated range so that NaN, which strtod accepts as text, is refused. Nothing
    // below 0 may pass, because SideSkill takes that to mean no skill was given. On failure the
    // old value stays.
    if (!end || *end != 0 || !(read >= 0.0 && read <= 1.0)) return false;
    into = read;
    return true;
}

bool SetDebugKeys(const char*) {
    debugKeys = true;
    return true;
}

bool SetStillCamera(const char*) {
    stillCamera = true;
    return true;
}

bool SetMatchLogFile(const char* value) {
    // Opened here, before the game goes into its data folder, so a relative
    // name means the folder the harness was started from.
    if (matchLog) std::fclose(matchLog);
    // Mode "w" empties a log left at that path by an earlier run.
    matchLog = std::fopen(value, "w");
    if (matchLog) return true;
    optionProblem =
        std::string("cannot write the match log ") + value + ": " + std::strerror(errno);
    return false;
}

bool SetPositions(const char* value) {
    char* end = nullptr;
    const long every = std::strtol(value, &end, 10);
    positionsEvery = int(every);
    // The whole text must be a number from 1 to 1000000. After a false result main exits, so the
    // value stored above is not used.
    return end && *end == 0 && every > 0 && every <= 1000000;
}

bool SetStep(const char* value) {
    char* end = nullptr;
    const long centiseconds = std::strtol(value, &end, 10);
    // Whole numbers from 1 to 100, so a frame lasts at most one second.
    if (!end || *end != 0 || centiseconds <= 0 || centiseconds > 100) return false;
    // A hundredth of a second is 10000 microseconds: --step 2 passes 20000, which is two
    // hundredths per frame.
    SetFixedClockStep(centiseconds * 10000);
    return true;
}

bool SetSettingsFolder(const char* value) {
    // Made absolute now: the game goes into its data folder before it reads.
    options.settingsFolder = FromCurrentFolder(value);
    return !options.settingsFolder.empty();
}

bool SetShown(const char*) {
    options.hiddenWindow = false;
    return true;
}

// One row drives both the parsing in main and the text of Usage. A row with a value name makes
// main take the next argument as the value.
struct Option {
    const char* name;
    const char* value; // null for an option without one
    // Returns false to end the run with exit code 2. Options without a value are called with an
    // empty string and ignore it.
    bool (*apply)(const char* value);
    const char* help;
};

// The lambdas capture nothing, so they convert to the plain function pointer that apply is. A line
// break in a help text starts a new line in the same column, so long texts are broken by hand.
const Option kOptions[] = {
    {"--frames", "N", SetFrames, "run N frames, then close the window (default 1)"},
    {"--shot", "FRAME:FILE", SetShot, "save the picture of frame FRAME (from 0) as a PNG"},
    {"--event", "'FRAME WHAT'", [](const char* v) { return ParseEvent(v); },
     "deliver an event before frame FRAME; WHAT is one of\n"
     "keydown CODE, keyup CODE (scan codes), move X Y (pixels\n"
     "from the top left), down BUTTON, up BUTTON (left, right,\n"
     "middle), wheel DELTA, focus 0|1, resize W H (the picture\n"
     "drawn in its lower left W x H pixels), close; or the\n"
     "virtual gamepad: pad connect [norumble], pad disconnect,\n"
     "pad down|up BUTTON (a b x y back guide start leftstick\n"
     "rightstick lb rb up down left right), pad axis AXIS VALUE\n"
     "(leftx lefty rightx righty lt rt; -32768 to 32767)"},
    {"--fade", "F", SetFade, "the screen's brightness fade"},
    {"--data", "DIR", SetData, "read the game's files from DIR instead of its data folder"},
    {"--mode", "NAME", SetMode, "run a test mode in place of the game's own"},
    {"--start", "KIND", SetStart,
     "start a duel at the first frame, as the menus do; KIND is\n"
     "single (against the computer), host or join (a network\n"
     "duel with the address in config.cfg), or computers (two\n"
     "computer players)"},
    {"--lan", nullptr, SetLan, "host and join find their peer on the LAN instead"},
    {"--replay", "FILE", SetReplay,
     "play the replay FILE back from the first frame, as the\n"
     "main menu's Watch last duel does (every duel the harness\n"
     "starts records one into $XDG_DATA_HOME/vesk/replays)"},
    {"--skill", "S", SetSkill,
     "the computers' skill for --start single and computers\n"
     "(default 1.0)"},
    {"--skill0", "S", [](const char* v) { return ReadSkill(v, sideSkills[0]); },
     "side 0's computer's skill for --start computers, from 0\n"
     "to 1 (default --skill's)"},
    {"--skill1", "S", [](const char* v) { return ReadSkill(v, sideSkills[1]); },
     "side 1's computer's skill, from 0 to 1 (default --skill's)"},
    {"--debug-keys", nullptr, SetDebugKeys,
     "the duel's debugging keys work (wireframe, physics and the\n"
     "like), as the game's --debug-keys"},
    {"--still-camera", nullptr, SetStillCamera,
     "the camera does not swing behind the user's wizard at a\n"
     "duel's start and each new bout, nor watch the fallen one:\n"
     "it stays where the intro left it until the right button\n"
     "turns it toward the default aim"},
    {"--match-log", "FILE", SetMatchLogFile,
     "write one line per duel event: the frame, then start, cast\n"
     "SIDE SPELL, hit SIDE HEALTH, death SIDE DROWNED, bout\n"
     "SCORE0 SCORE1, connected or disconnected (each with both\n"
     "wizards' places: X0 Y0 Z0 X1 Y1 Z1); and, at any frame,\n"
     "outside HANDLE X Y Z for a physics body that is not finite\n"
     "or has left the world"},
    {"--positions", "N", SetPositions,
     "every N frames the match log also gets where SIDE X Y Z\n"
     "for each wizard"},
    {"--step", "CS", SetStep,
     "every frame lasts CS hundredths of a second (default 1), so\n"
     "a match goes by in fewer frames"},
    {"--seed", "N", SetSeed, "every duel's random seed (default 1)"},
    {"--settings", "DIR", SetSettingsFolder,
     "keep the settings in DIR/settings.cfg from run to run\n"
     "(without it a run keeps them for itself)"},
    {"--shown", nullptr, SetShown, "show the window while running"},
    {"--fullscreen", nullptr, SetFullscreenStart,
     "start full screen, as the game does (with --shown)"},
    {"--screen-shot", "FRAME:FILE", SetScreenShot,
     "save the whole X screen after frame FRAME is shown, as\n"
     "the player sees it (with --shown)"},
    {"--window", "WxH", SetWindow, "open the window at W x H pixels (default 640x480)"},
    {"--resolution", "R", SetResolution,
     "the size the picture is drawn at: 640x480 (the default;\n"
     "in another window it is shown scaled), native (the\n"
     "window's own size) or auto (steps between the two that\n"
     "hold 60 frames a second, timed by the machine's clock)"},
    {"--settings", "DIR", SetSettings,
     "keep the settings in DIR/settings.cfg, as the game keeps\n"
     "them in the player's folder (by default a run keeps none)"},
};

void Usage() {
    std::printf("Usage: vesk-harness [options]\n\n");
    for (const Option& option : kOptions) {
        char left[40];
        // An option without a value leaves an empty second part, which the padding below hides.
        std::snprintf(left, sizeof left, "%s %s", option.name, option.value ? option.value : "");
        std::printf("  %-22s", left);
        for (const char* c = option.help; *c; ++c) {
            // Printed a character at a time so that each line break can be followed by 24 blanks,
            // two plus the 22 of the name column, and the text lines up under its first line.
            std::putchar(*c);
            if (*c == '\n') std::printf("  %-22s", "");
        }
        std::putchar('\n');
    }
    std::printf("\nModes:\n");
    ListHarnessModes();
}

// The whole argument must equal the name, so a value has to be an argument of its own: "--frames
// 5" is found, "--frames=5" is not.
const Option* FindOption(const char* name) {
    for (const Option& option : kOptions)
        if (std::strcmp(option.name, name) == 0) return &option;
    return nullptr;
}

} // namespace

// Sets the harness's defaults, applies the options in the order given, connects the match log and
// the first action, then runs the game. Returns 2 for a bad command line and RunGame's result
// otherwise.
int main(int argc, char** argv) {
    // Set before the options are read, so that --fullscreen and --shown can overrule them.
    options.windowed = true;
    options.hiddenWindow = true;
    options.fixedSeed = true;
    // The scripted events and the fixed clock are chosen before the loop below, whose options add
    // events and change the clock's step.
    UseScriptedEvents();
    UseFixedStepClock();
    // A run without a person at the screen would have nobody to close a message box.
    SetMessageBoxesLogOnly(true);

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            Usage();
            return 0;
        }
        const Option* option = FindOption(arg);
        const char* value = "";
        if (option && option->value) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vesk-harness: %s needs a value\n", arg);
                return 2;
            }
            // Taken whatever it looks like, so a value may begin with a dash.
            value = argv[++i];
        }
        // An unknown name stops the test before apply is called. For a known option, optionProblem
        // holds the fuller reason if its function set one.
        if (!option || !option->apply(value)) {
            if (!optionProblem.empty())
                std::fprintf(stderr, "vesk-harness: %s\n", optionProblem.c_str());
            else
                std::fprintf(stderr, "vesk-harness: bad option %s %s (see --help)\n", arg, value);
            return 2;
        }
    }
    // Done after the loop, once it is certain whether a log was asked for. Without one, neither
    // callback is installed and the run logs nothing.
    if (matchLog) {
        SetMatchLog(WriteMatchLine);
        PresentObserver observer;
        observer.drawn = LogPositions;
        SetPresentObserver(observer);
    }
    // Checked after the loop because the two options may come in either order, and both would set
    // the game's next action.
    if (start && replayFile) {
        std::fprintf(stderr, "vesk-harness: --start and --replay each start a duel; give one\n");
        return 2;
    }
    // Queued here and not run, since the game has not been started yet; the function reads start,
    // lan and the skills when it is called.
    if (start) SetNextGameAction(StartRequestedDuel);
    if (replayFile) SetNextGameAction(StartRequestedReplay);
    SetDebugKeys(debugKeys);
    SetCameraLeads(!stillCamera);
    SetFrameLimit(frames);
    const int exitCode = RunGame(options);
    // Closed after RunGame has returned, because both log callbacks write to the file while the
    // game runs.
    if (matchLog) std::fclose(matchLog);
    return exitCode;
}
