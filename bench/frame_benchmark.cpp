// The frame benchmark: each scene is a harness mode run through the game's
// own start-up, frame loop and shutdown with the harness's scripted events
// and fixed clock, timed from present to present, with its heap allocations
// and page faults counted; then its floor (bench/floor_scenes.h) is timed
// the same way in the same process, rounds of the two taking turns, so the
// ratio compares them at the same machine moment. Start-up to the first frame
// is timed from the launch of a child process to its first present, for each
// scene and the game's own mode, against a bare window with a GL context.
#include "app/lifetimes.h"
#include "app/main_loop.h"
#include "app/picture_fit.h"
#include "bench/floor_scenes.h"
#include "bench/heap_census.h"
#include "game/game_hooks.h"
#include "game/game_mode.h"
#include "harness/scripted_events.h"
#include "media/picture_sizing.h"
#include "media/screen.h"
#include "platform/bare_window.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "platform/png_file.h"
#include "platform/system.h"
#include "platform/window.h"
#include "programs/modes/harness_modes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Drives each scene run and floor run through the one global recorder: Begin sizes its buffers,
// each present is reported to Shown, and Finish turns the timestamps and counter snapshots into a
// Run. The scene run reports through the observer callbacks and the floor run calls the recorder
// itself, so both fill the same fields. BenchScene gathers the Runs into two Totals and prints one
// table row. For start-up timing the program launches itself again with --first-frame, and the
// child sends one byte down a pipe at its first present. Begin has to come before a run, since
// nothing else clears the last run's times.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int frames = 300;
    int warmUp = 20;
    int rounds = 3;
    int starts = 5;
    bool hidden = true;
    const char* pictures = nullptr; // folder for each scene's and floor's last picture
    int windowWidth = kPictureWidth;
    int windowHeight = kPictureHeight;
    ResolutionChoice resolution = ResolutionChoice::Fixed640;
    bool smoothScaling = false; // the 640 x 480 picture's, as the game scales it

    bool Default() const {
        return windowWidth == kPictureWidth && windowHeight == kPictureHeight &&
               resolution == ResolutionChoice::Fixed640;
    }
};

// What one run of a scene or a floor leaves: the present times and counts
// between the end of the warm-up and the last frame.
struct Run {
    std::vector<double> intervals; // milliseconds, present to present
    HeapCount heap;
    long faults = 0;
    double cpu = 0.0; // milliseconds
    int counted = 0;  // frames the counts are over
    std::vector<unsigned char> picture;
    int pictureWidth = 0, pictureHeight = 0;
};

// The process's CPU time, every thread's, in milliseconds: steadier than the
// wall clock on a busy machine, though blind to the X server's share.
double CpuMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Whole seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Minor faults (served without disk) plus major ones since the process started, so only the
// difference between two calls says anything about a run.
long PageFaults() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The observer's view of the run in progress, filled without allocating.
struct Recorder {
    int frames = 0;
    int warmUp = 0;
    std::vector<Clock::time_point> shown;
    HeapCount heapStart, heapEnd;
    long faultsStart = 0, faultsEnd = 0;
    double cpuStart = 0.0, cpuEnd = 0.0;
    std::vector<unsigned char> picture;
    int pictureWidth = 0, pictureHeight = 0;
    // The write end of the parent's pipe in a start-up child; -1 otherwise, and again once the
    // mark is sent.
    int startupPipe = -1;

    // Room for a picture as large as the window or 640 x 480.
    void Begin(int frameCount, int warm, const Settings& settings) {
        frames = frameCount;
        warmUp = warm;
        shown.assign(size_t(frameCount), Clock::time_point());
        const size_t w = size_t(std::max(settings.windowWidth, kPictureWidth));
        const size_t h = size_t(std::max(settings.windowHeight, kPictureHeight));
        picture.assign(w * h * 4, 0);
        pictureWidth = pictureHeight = 0;
    }
    void Shown(int frame) {
        if (frame < 0 || frame >= frames) return;
        shown[size_t(frame)] = Clock::now();
        if (frame == warmUp) {
            heapStart = HeapCountNow();
            faultsStart = PageFaults();
            cpuStart = CpuMilliseconds();
        }
        if (frame == frames - 1) {
            heapEnd = HeapCountNow();
            faultsEnd = PageFaults();
            cpuEnd = CpuMilliseconds();
        }
    }
    Run Finish() const {
        Run run;
        for (int f = warmUp + 1; f < frames; ++f)
            run.intervals.push_back(
                std::chrono::duration<double, std::milli>(shown[size_t(f)] - shown[size_t(f - 1)])
                    .count());
        run.counted = frames - 1 - warmUp;
        run.heap.all = heapEnd.all - heapStart.all;
        run.heap.ours = heapEnd.ours - heapStart.ours;
        run.faults = faultsEnd - faultsStart;
        run.cpu = cpuEnd - cpuStart;
        run.picture.assign(picture.begin(),
                           picture.begin() + size_t(pictureWidth) * pictureHeight * 4);
        run.pictureWidth = pictureWidth;
        run.pictureHeight = pictureHeight;
        return run;
    }
} recorder;

// The scene's mode with each Update timed: everything of a frame but the
// drawing and the present.
class TimedMode : public gameMode {
public:
    void Enter() override { inner->Enter(); }
    void Leave() override { inner->Leave(); }
    void Update() override {
        const Clock::time_point start = Clock::now();
        inner->Update();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (updates.size() < updates.capacity()) updates.push_back(ms);
    }
    void Render() override { inner->Render(); }

    gameMode* inner = nullptr;
    std::vector<double> updates; // reserved for the run, so none allocates
} timedMode;

void OnDrawn(int frame) {
    if (frame == 0 && recorder.startupPipe >= 0) MarkStartUp("drawn");
    if (frame != recorder.frames - 1) return;
    GetPictureSize(recorder.pictureWidth, recorder.pictureHeight);
    ReadPicture(recorder.picture.data());
}

void OnShown(int frame) {
    if (recorder.startupPipe >= 0 && frame == 0) {
        const char mark = 1;
        if (write(recorder.startupPipe, &mark, 1) != 1) std::perror("vesk-frame-bench");
        // Then the milestones, as milliseconds from the run's start, for the
        // breakdown.
        MarkStartUp("shown");
        std::string lines;
        const double start = StartUpMarkSeconds(0);
        for (int i = 0; i < StartUpMarkCount(); ++i)
            lines += std::string(StartUpMarkName(i)) + " " +
                     std::to_string((StartUpMarkSeconds(i) - start) * 1000.0) + "\n";
        if (write(recorder.startupPipe, lines.data(), lines.size()) != ssize_t(lines.size()))
            std::perror("vesk-frame-bench");
        close(recorder.startupPipe);
        recorder.startupPipe = -1;
    }
    recorder.Shown(frame);
}

// The game's real run with `mode` (null: the game's own) as its first mode.
bool RunGameWith(gameMode* mode, int frames, const Settings& settings) {
    LaunchOptions options;
    options.windowed = true;
    options.hiddenWindow = settings.hidden;
    options.fixedSeed = true;
    options.windowWidth = settings.windowWidth;
    options.windowHeight = settings.windowHeight;
    options.resolution = settings.resolution;
    SmoothFixedScaling(settings.smoothScaling);
    UseScriptedEvents();
    UseFixedStepClock();
    SetMessageBoxesLogOnly(true);
    SetStartupMode(mode);
    SetFrameLimit(frames);
    PresentObserver observer;
    observer.drawn = OnDrawn;
    observer.shown = OnShown;
    SetPresentObserver(observer);
    return RunGame(options) == 0;
}

// A harness mode, or the game's own for "game".
bool RunScene(const char* scene, int frames, const Settings& settings) {
    gameMode* mode = nullptr;
    if (std::strcmp(scene, "game") != 0) {
        mode = FindHarnessMode(scene);
        if (!mode) return false;
    }
    if (mode) {
        timedMode.inner = mode;
        timedMode.updates.clear();
        timedMode.updates.reserve(size_t(frames) + 2);
        mode = &timedMode;
    }
    return RunGameWith(mode, frames, settings);
}

// A floor that runs its scene's simulation: the mode's own update, the
// floor's drawing.
class FloorMode : public gameMode {
public:
    void Enter() override {
        inner->Enter();
        loaded = floor->Load();
        frame = 0;
    }
    void Leave() override { inner->Leave(); }
    void Update() override { inner->Update(); }
    void Render() override {
        if (loaded) floor->Draw(frame);
        ++frame;
    }

    gameMode* inner = nullptr;
    FloorScene* floor = nullptr;
    bool loaded = false;
    int frame = 0;
} floorMode;

bool RunFloor(const char* scene, int frames, const Settings& settings) {
    std::unique_ptr<FloorScene> floor = MakeFloorScene(scene);
    if (floor && floor->SceneMode()) {
        floorMode.inner = floor->SceneMode();
        floorMode.floor = floor.get();
        floorMode.loaded = false;
        const bool ran = RunGameWith(&floorMode, frames, settings);
        floorMode.floor = nullptr;
        return ran && floorMode.loaded;
    }
    if (!floor) return false;
    // At 640 x 480 the least window there is; at any other size the game's
    // own, for the same picture size and the same scaling step.
    const bool bare = settings.Default();
    if (bare) {
        if (!OpenBareWindow(settings.hidden)) return false;
    } else {
        WindowSettings window;
        window.hidden = settings.hidden;
        window.width = settings.windowWidth;
        window.height = settings.windowHeight;
        // As the game's start-up brings the platform up and its shutdown
        // takes it down, so the next run starts it afresh.
        if (!StartPlatform()) return false;
        if (OpenGameWindow(window) != WindowResult::Ok) {
            StopPlatform();
            return false;
        }
    }
    EnterDataFolder();
    StartRenderer();
    if (!bare) {
        pictureSizing.Choose(settings.resolution);
        SmoothFixedScaling(settings.smoothScaling);
        FitPictureToWindow();
        // The floors draw without the frame's own viewport: the picture's.
        glViewport(0, 0, screen.width, screen.height);
    }
    bool loaded = floor->Load();
    for (int f = 0; loaded && f < frames; ++f) {
        floor->Draw(f);
        if (f == frames - 1) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            GetPictureSize(recorder.pictureWidth, recorder.pictureHeight);
            if (bare)
                recorder.pictureWidth = kPictureWidth, recorder.pictureHeight = kPictureHeight;
            glReadPixels(0, 0, recorder.pictureWidth, recorder.pictureHeight, GL_RGBA,
                         GL_UNSIGNED_BYTE, recorder.picture.data());
        }
        if (bare)
            PresentBareFrame();
        else
            PresentFrame();
        recorder.Shown(f);
    }
    floor.reset();
    StopRenderer();
    if (bare) {
        CloseBareWindow();
        LeaveDataFolder();
        screen.Reset();
    } else {
        CloseGameWindow();
        StopPlatform();
        // The game's window counted the frames it showed: everything back
        // as the game's shutdown leaves it, for the next run.
        ResetRun();
    }
    return loaded;
}

// Takes a copy, as it sorts. An even count averages the middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4
// and gives 2.5. No values give 0, which the callers guard against before dividing.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Pixels whose colour differs by more than a step of rounding in any channel.
double DifferingShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    // Pictures that cannot be compared, being empty or of unequal size, count as wholly different.
    if (a.size() != b.size() || a.empty()) return 100.0;
    long differing = 0;
    // Steps by RGBA pixel and leaves the alpha byte out. A channel of 100 against 102 still
    // matches; against 103 it differs.
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 2) {
                // The break counts a pixel once, however many of its channels differ.
                ++differing;
                break;
            }
    return 100.0 * double(differing) / double(a.size() / 4);
}

struct Totals {
    std::vector<double> intervals;
    std::vector<double> updates;
    HeapCount heap;
    long faults = 0;
    double cpu = 0.0;
    int counted = 0;
    std::vector<unsigned char> picture;
    int pictureWidth = 0, pictureHeight = 0;

    void Add(const Run& run) {
        cpu += run.cpu;
        intervals.insert(intervals.end(), run.intervals.begin(), run.intervals.end());
        heap.all += run.heap.all;
        heap.ours += run.heap.ours;
        faults += run.faults;
        counted += run.counted;
        picture = run.picture;
        pictureWidth = run.pictureWidth;
        pictureHeight = run.pictureHeight;
    }
    double PerFrame(double value) const { return counted > 0 ? value / counted : 0.0; }
};

// `windowFrame`: in, the scene's frame in a 640 x 480 window (0 for none),
// printed as the ratio a scaled picture costs beyond it; out, this frame.
bool BenchScene(const char* scene, const Settings& settings, double& windowFrame) {
    Totals game, floor;
    // A scene that takes a while to fill up is counted from there on.
    const int leadIn = SceneLeadIn(scene);
    const int frames = settings.frames + leadIn, warmUp = settings.warmUp + leadIn;
    const bool hasFloor = MakeFloorScene(scene) != nullptr;
    for (int round = 0; round < settings.rounds; ++round) {
        recorder.Begin(frames, warmUp, settings);
        if (!RunScene(scene, frames, settings)) {
            std::fprintf(stderr, "vesk-frame-bench: scene %s did not run\n", scene);
            return false;
        }
        game.Add(recorder.Finish());
        // The mode's first update comes before frame 0 is drawn.
        if (timedMode.updates.size() > size_t(warmUp + 1))
            game.updates.insert(game.updates.end(), timedMode.updates.begin() + warmUp + 1,
                                timedMode.updates.end());
        if (!hasFloor) continue;
        recorder.Begin(frames, warmUp, settings);
        if (!RunFloor(scene, frames, settings)) {
            std::fprintf(stderr, "vesk-frame-bench: no floor for %s (or its data is missing)\n",
                         scene);
            return false;
        }
        floor.Add(recorder.Finish());
    }
    if (settings.pictures) {
        const std::string stem = std::string(settings.pictures) + "/" + scene;
        WritePng((stem + "-scene.png").c_str(), game.pictureWidth, game.pictureHeight,
                 game.picture.data());
        if (hasFloor)
            WritePng((stem + "-floor.png").c_str(), floor.pictureWidth, floor.pictureHeight,
                     floor.picture.data());
    }
    const double gameMs = Median(game.intervals);
    const double floorMs = Median(floor.intervals);
    const double gameCpu = game.PerFrame(game.cpu), floorCpu = floor.PerFrame(floor.cpu);
    const double against = windowFrame;
    windowFrame = gameMs;
    std::printf(
        "%-14s %8.2f %8.2f %6.3f %8.2f %8.2f %6.3f %8.1f %8.1f %8.1f %8.1f %8.1f %7.2f%% %8.3f",
        scene, gameMs, floorMs, floorMs > 0 ? gameMs / floorMs : 0.0, gameCpu, floorCpu,
        floorCpu > 0 ? gameCpu / floorCpu : 0.0, game.PerFrame(game.heap.ours),
        game.PerFrame(game.heap.all), floor.PerFrame(floor.heap.all), game.PerFrame(game.faults),
        floor.PerFrame(floor.faults), hasFloor ? DifferingShare(game.picture, floor.picture) : 0.0,
        Median(game.updates));
    if (against > 0.0) std::printf(" %8.3f", gameMs / against);
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

// The child's side of a start-up timing: run until the first frame is shown.
int FirstFrameChild(const char* scene, int pipe, const Settings& settings) {
    recorder.startupPipe = pipe;
    recorder.Begin(1, 0, settings);
    return RunScene(scene, 1, settings) ? 0 : 1;
}

// The bare window's program beside this one's.
std::string BareWindowProgram() {
    char path[4096];
    // readlink writes no terminating zero, hence the spare byte here and the zero added below.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    // Without a folder the plain name is used, which posix_spawn takes relative to the current
    // folder, not from PATH.
    if (length <= 0) return "vesk-bare-window";
    path[length] = 0;
    std::string folder(path);
    // Keeps the last slash: "/a/b/prog" becomes "/a/b/". With no slash, npos + 1 wraps to 0 and
    // leaves an empty folder.
    folder.resize(folder.rfind('/') + 1);
    return folder + "vesk-bare-window";
}

// A child's milestones: each name with its milliseconds from the run's start.
using Milestones = std::vector<std::pair<std::string, double>>;

// Milliseconds from spawning a child until it shows its first frame, and the
// milestones it reports on the way.
double TimeFirstFrame(const char* scene, const Settings& settings, Milestones* milestones) {
    int fds[2];
    if (pipe(fds) != 0) return -1.0;
    const std::string fd = std::to_string(fds[1]);
    const bool bare = std::strcmp(scene, "bare") == 0;
    std::vector<std::string> words = {"/proc/self/exe", "--first-frame", scene, fd};
    if (bare) words = {BareWindowProgram(), fd};
    if (!settings.hidden && !bare) words.push_back("--shown");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        close(fds[0]);
        close(fds[1]);
        return -1.0;
    }
    close(fds[1]);
    char mark = 0;
    const bool shown = read(fds[0], &mark, 1) == 1;
    const Clock::time_point end = Clock::now();
    std::string text;
    char buffer[512];
    for (ssize_t n; shown && (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(fds[0]);
    if (milestones) {
        milestones->clear();
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            const size_t space = line.rfind(' ');
            if (space != std::string::npos)
                milestones->push_back({line.substr(0, space), std::atof(line.c_str() + space + 1)});
            at = end + 1;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!shown) return -1.0;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// The milliseconds between two milestones, or -1 when either is missing.
double Between(const Milestones& marks, const char* from, const char* to) {
    double a = -1.0, b = -1.0;
    for (const auto& [name, ms] : marks) {
        if (name == from && a < 0.0) a = ms;
        if (name == to && b < 0.0) b = ms;
    }
    return a >= 0.0 && b >= 0.0 ? b - a : -1.0;
}

void BenchStartUp(const std::vector<const char*>& scenes, const Settings& settings) {
    std::vector<const char*> all = {"bare", "game"};
    all.insert(all.end(), scenes.begin(), scenes.end());
    std::vector<std::vector<double>> times(all.size());
    // The game's own start-up, phase by phase: what each start spent in it.
    struct Phase {
        const char* label;
        const char* from;
        const char* to;
        std::vector<double> ms;
    };
    std::vector<Phase> phases = {
        {"the window and its GL context", "start", "window", {}},
        {"the renderer's state", "window", "renderer", {}},
        {"input and sound", "renderer", "sound", {}},
        {"the font and the game's start", "sound", "game", {}},
        {"the first mode's loading", "game", "entered", {}},
        {"  of which the tune (its synthesiser and soundfont)", "tune", "tune loaded", {}},
        {"the first frame's update", "entered", "updated", {}},
        {"the first frame's drawing", "updated", "drawn", {}},
        {"its present", "drawn", "shown", {}},
    };
    std::vector<double> beforeStart;
    // Rounds take turns, so a slow moment of the machine hits every entry.
    for (int i = 0; i < settings.starts; ++i)
        for (size_t s = 0; s < all.size(); ++s) {
            Milestones marks;
            const double total = TimeFirstFrame(all[s], settings, &marks);
            times[s].push_back(total);
            if (s != 1) continue;
            for (Phase& phase : phases) {
                const double ms = Between(marks, phase.from, phase.to);
                if (ms >= 0.0) phase.ms.push_back(ms);
            }
            const double run = Between(marks, "start", "shown");
            if (total >= 0.0 && run >= 0.0) beforeStart.push_back(total - run);
        }
    const double bare = Median(times[0]);
    std::printf("\nstart-up to the first frame, median of %d starts\n", settings.starts);
    for (size_t s = 0; s < all.size(); ++s) {
        const double ms = Median(times[s]);
        std::printf("%-14s %8.1f ms %6.2fx bare\n", all[s], ms, bare > 0 ? ms / bare : 0.0);
    }
    std::printf("\nthe game's start-up, phase by phase (medians)\n");
    std::printf("  %-52s %8.1f ms\n", "the process until the game starts", Median(beforeStart));
    for (const Phase& phase : phases)
        if (!phase.ms.empty()) std::printf("  %-52s %8.1f ms\n", phase.label, Median(phase.ms));
}

void Usage() {
    std::printf("Usage: vesk-frame-bench [options] [SCENE...]\n\n"
                "  --frames N    frames a run (default 300)\n"
                "  --warm-up N   frames left out at the start of each run (default 20)\n"
                "  --rounds N    runs of each scene and of its floor, in turn (default 3)\n"
                "  --starts N    start-up timings of each (default 5; 0 skips them)\n"
                "  --shown       show the windows\n"
                "  --pictures D  save each scene's and floor's last picture in folder D\n"
                "  --window WxH  the window's size (default 640x480)\n"
                "  --resolution R  the picture's: 640x480 (default), native or auto\n"
                "  --smooth      scale a 640 x 480 picture smoothly, not by the nearest pixel\n"
                "  --sizes       then each scene in 1280 x 720 and 1920 x 1080 windows, drawn\n"
                "                at their size and at 640 x 480 scaled, against floors of\n"
                "                the same picture size\n\n"
                "Scenes (harness modes, each with its floor):");
    for (const char* name : FloorSceneNames()) std::printf(" %s", name);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    std::vector<const char*> scenes;
    bool sizes = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--help") == 0) {
            Usage();
            return 0;
        } else if (std::strcmp(arg, "--shown") == 0) {
            settings.hidden = false;
        } else if (std::strcmp(arg, "--first-frame") == 0 && value && i + 2 < argc) {
            for (int j = i + 3; j < argc; ++j)
                if (std::strcmp(argv[j], "--shown") == 0) settings.hidden = false;
            return FirstFrameChild(value, std::atoi(argv[i + 2]), settings);
        } else if (value &&
                   (std::strcmp(arg, "--frames") == 0 || std::strcmp(arg, "--warm-up") == 0 ||
                    std::strcmp(arg, "--rounds") == 0 || std::strcmp(arg, "--starts") == 0)) {
            const int n = std::atoi(value);
            ++i;
            if (arg[2] == 'f') settings.frames = n;
            if (arg[2] == 'w') settings.warmUp = n;
            if (arg[2] == 'r') settings.rounds = n;
            if (arg[2] == 's') settings.starts = n;
        } else if (std::strcmp(arg, "--pictures") == 0 && value) {
            settings.pictures = value;
            ++i;
        } else if (std::strcmp(arg, "--window") == 0 && value) {
            if (std::sscanf(value, "%dx%d", &settings.windowWidth, &settings.windowHeight) != 2 ||
                settings.windowWidth < 1 || settings.windowHeight < 1 ||
                settings.windowWidth > kLargestPicture || settings.windowHeight > kLargestPicture) {
                std::fprintf(stderr, "vesk-frame-bench: bad window size %s\n", value);
                return 2;
            }
            ++i;
        } else if (std::strcmp(arg, "--resolution") == 0 && value) {
            if (!ParseResolution(value, settings.resolution)) {
                std::fprintf(stderr, "vesk-frame-bench: bad resolution %s\n", value);
                return 2;
            }
            ++i;
        } else if (std::strcmp(arg, "--sizes") == 0) {
            sizes = true;
        } else if (std::strcmp(arg, "--smooth") == 0) {
            settings.smoothScaling = true;
        } else if (arg[0] != '-') {
            scenes.push_back(arg);
        } else {
            std::fprintf(stderr, "vesk-frame-bench: bad option %s (see --help)\n", arg);
            return 2;
        }
    }
    if (settings.frames < 3 || settings.warmUp < 0 || settings.warmUp > settings.frames - 2 ||
        settings.rounds < 1 || settings.starts < 0) {
        std::fprintf(stderr, "vesk-frame-bench: needs frames >= 3, 0 <= warm-up <= frames - 2, "
                             "rounds >= 1\n");
        return 2;
    }
    if (scenes.empty()) scenes = FloorSceneNames();

    std::printf("%d frames a run, the first %d left out, %d rounds of each scene and its floor\n",
                settings.frames, settings.warmUp, settings.rounds);
    std::printf("%-14s %8s %8s %6s %8s %8s %6s %8s %8s %8s %8s %8s %8s %8s\n", "scene", "frame ms",
                "floor ms", "ratio", "cpu ms", "floor", "ratio", "ours", "allocs", "floor",
                "faults", "floor", "picture", "update");
    std::printf("%-14s %8s %8s %6s %8s %8s %6s %8s %8s %8s %8s %8s %8s %8s\n", "", "median",
                "median", "", "a frame", "cpu ms", "", "allocs", "a frame", "allocs", "a frame",
                "faults", "vs floor", "ms med");
    bool ok = true;
    std::vector<double> windowFrames(scenes.size(), 0.0);
    for (size_t i = 0; i < scenes.size(); ++i)
        ok = BenchScene(scenes[i], settings, windowFrames[i]) && ok;
    if (sizes) {
        // Each wide window drawn at its own size and at 640 x 480 scaled
        // into it; the scaled rows add their frame against the same scene's
        // in the 640 x 480 window above.
        const struct { int w, h; } windows[] = {{1280, 720}, {1920, 1080}};
        const ResolutionChoice choices[] = {ResolutionChoice::Native, ResolutionChoice::Fixed640};
        for (const auto& window : windows)
            for (ResolutionChoice choice : choices) {
                Settings sized = settings;
                sized.windowWidth = window.w;
                sized.windowHeight = window.h;
                sized.resolution = choice;
                const bool scaled = choice == ResolutionChoice::Fixed640;
                std::printf("\nwindow %dx%d, drawn at %s%s\n", window.w, window.h,
                            scaled ? "640x480 and scaled" : "its own size",
                            scaled ? "; last column: x the 640 x 480 window's frame" : "");
                for (size_t i = 0; i < scenes.size(); ++i) {
                    double against = scaled ? windowFrames[i] : 0.0;
                    ok = BenchScene(scenes[i], sized, against) && ok;
                }
            }
    }
    if (settings.starts > 0) BenchStartUp(scenes, settings);
    return ok ? 0 : 1;
}
