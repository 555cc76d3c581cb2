#include "programs/modes/tune_mode.h"

#include "app/main_loop.h"
#include "game/game_mode.h"
#include "media/music.h"
#include "platform/audio.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int64_t kLength = 60 * int64_t(kAudioRate);

class TuneView : public gameMode {
public:
    void Enter() override {
        if (!tune.Load("music\\wizard3.mid")) {
            std::printf("tune: no music (no audio device, or the file did not load)\n");
            RequestQuit();
            return;
        }
        started = AudioFramesMixed();
        tune.Play();
        // Where the tune begins in what the device has made, for trimming.
        std::printf("tune: started at frame %lld\n", (long long)started);
        std::fflush(stdout);
    }
    void Update() override {
        if (AudioFramesMixed() - started >= kLength) {
            tune.Stop();
            RequestQuit();
            return;
        }
        // The frames only wait for the mixer; a few a second are plenty.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    Tune tune;
    int64_t started = 0;
};

} // namespace

gameMode& TuneMode() {
    static TuneView mode;
    return mode;
}
