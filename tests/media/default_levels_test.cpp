// The levels a fresh player hears, measured on SDL's disk driver with the
// game's own tune and effects: the music sits a little below the effects,
// about 70 % of their level, as a player would set it.
#include "media/music.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "platform/audio.h"
#include "support/disk_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSecond = 22050;
const std::string kData = VESK_DATA_DIR;

// The disk driver without its real-time pacing, so a long stretch of the
// tune is mixed in a few seconds.
class DefaultLevels : public DiskAudioTest {
protected:
    void SetUp() override {
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        DiskAudioTest::SetUp();
    }
    void TearDown() override {
        DiskAudioTest::TearDown();
        unsetenv("SDL_DISKAUDIODELAY");
    }
};

} // namespace

TEST_F(DefaultLevels, TheMusicIsAboutSeventyPercentOfTheEffects) {
    SetMasterVolume(kEffectsVolumeSetting.fallback);
    music.SetVolume(kMusicVolumeSetting.fallback);
    // A minute and a half of the tune from its first sound (it builds up
    // after a quiet opening), then the duel's steady loops one after another:
    // the sea, the rain and the wind a player hears under everything.
    Tune tune;
    ASSERT_TRUE(tune.Load((kData + "/music/wizard3.mid").c_str()));
    // Its synthesiser is made on a thread of its own, and a tune played
    // before it is ready starts once it is: the unpaced mixer would run far
    // ahead in silence meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!AudioSongReady(tune.segment)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the synthesiser was never made";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int64_t tuneStart = Mixed();
    ASSERT_TRUE(tune.Play());
    Mix(100 * kSecond);
    const int64_t tuneEnd = Mixed();
    ASSERT_TRUE(tune.Stop());
    Mix(kSecond / 4);
    struct Loop {
        const char* file;
        int64_t start = 0, end = 0;
    } loops[] = {{"sounds/oceano.wav"}, {"sounds/rainLoop.wav"}, {"sounds/windLoop.wav"}};
    for (Loop& loop : loops) {
        SoundHandle effect = LoadSound((kData + "/" + loop.file).c_str(), 2);
        ASSERT_TRUE(effect) << loop.file;
        loop.start = Mixed();
        ASSERT_TRUE(effect.PlayLooping());
        Mix(4 * kSecond);
        loop.end = Mixed();
        effect.Stop();
        Mix(kSecond / 4);
    }
    const std::vector<MixedFrame> frames = CloseAndRead();

    const int64_t sounded = FindSounded(frames, tuneStart, tuneEnd).first;
    ASSERT_GE(sounded, 0) << "the tune played";
    ASSERT_LE(sounded + 91 * kSecond, tuneEnd) << "the tune started late";
    const double musicLevel = Rms(frames, sounded + kSecond, sounded + 91 * kSecond);
    double power = 0.0;
    for (const Loop& loop : loops) {
        const double level = Rms(frames, loop.start + kSecond / 4, loop.end);
        power += level * level / 3.0;
    }
    const double ratio = musicLevel / std::sqrt(power);
    EXPECT_GT(ratio, 0.55) << "the music is heard, not lost under the effects";
    EXPECT_LT(ratio, 0.85) << "the music sits below the effects";
}
