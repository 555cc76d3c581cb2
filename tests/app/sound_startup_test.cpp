// The game's start-up and shutdown with its sound: set up when the sound
// option is on, running but silent with the option off or without a device,
// and let go at the end in every case.
#include "game/game_mode.h"
#include "media/console_text.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "platform/audio.h"
#include "support/disk_audio.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the duel's first frame would find of the sound.
class SoundCheckMode : public gameMode {
public:
    void Enter() override {
        console = std::string(ConsoleText(), size_t(ConsoleLength()));
        ready = soundReady();
        deviceOpen = AudioDeviceOpen();
        effect = LoadSound("sounds\\slide.wav", 2);
        played = effect.Play();
        music.SetVolume(0.0f);
        musicLevel = MusicVolume();
        tuneLoaded = tune.Load("music\\wizard3.mid");
        tune.Play();
    }
    void Update() override { ++frames; }

    std::string console;
    bool ready = false, deviceOpen = false, played = false, tuneLoaded = false;
    SoundHandle effect;
    int32_t musicLevel = 0;
    Tune tune;
    int frames = 0;
};

TEST(SoundStartup, SoundIsSetUpWhenItCanBeAndTheGameRunsEitherWay) {
    struct Case {
        const char* what;
        const char* driver;
        int soundOn;
        bool sounds;
        const char* console;
    };
    const Case cases[] = {
        {"a device and the option on", "dummy", 1, true, ""},
        {"the option off", "dummy", 0, false, ""},
        {"no device", "no-such-driver", 1, false, "Direct Sound cooperative level ERROR\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedAudioDriver driver(c.driver);
        userOptions.soundOn = c.soundOn;
        SoundCheckMode mode;
        ASSERT_EQ(RunScriptedGame(mode, 3), 0);
        EXPECT_EQ(mode.frames, 3);
        EXPECT_EQ(mode.console, c.console);
        EXPECT_EQ(mode.ready, c.sounds);
        EXPECT_EQ(mode.deviceOpen, c.sounds);
        EXPECT_EQ(bool(mode.effect), c.sounds);
        EXPECT_EQ(mode.played, c.sounds);
        EXPECT_EQ(mode.tuneLoaded, c.sounds);
        // The volume changes only where there is music to change.
        EXPECT_EQ(mode.musicLevel, c.sounds ? -5000 : kVolumeFull);
        EXPECT_FALSE(AudioDeviceOpen()) << "shutdown closes the device";
        EXPECT_FALSE(soundReady());
    }
}

} // namespace
