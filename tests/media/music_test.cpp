// The duel's tune through the real mixer and its synthesiser on SDL's disk
// driver, and the music volume's mapping.
#include "media/music.h"
#include "media/sound.h"
#include "platform/audio.h"
#include "support/disk_audio.h"
#include "support/harness_run.h"
#include "support/sound_files.h"

#include <cmath>
#include <string>

namespace {

const std::string kTunePath = std::string(VESK_DATA_DIR) + "/music/wizard3.mid";
constexpr int64_t kSecond = kAudioRate;
constexpr int64_t kMixSlack = 2048;

using MusicTest = DiskAudioTest;

TEST_F(MusicTest, VolumeIsMinusFiftyDecibelsAtZero) {
    struct Case {
        float volume;
        int32_t level;
    };
    // The options menu's slider gives position / 6.
    const Case cases[] = {{0.0f, -5000}, {1.0f / 6.0f, -4166}, {0.5f, -2500}, {1.0f, 0}};
    for (const Case& c : cases) {
        music.SetVolume(c.volume);
        EXPECT_EQ(music.volume, c.volume);
        EXPECT_EQ(MusicVolume(), c.level) << "volume " << c.volume;
    }
}

TEST_F(MusicTest, TheTuneSoundsUntilStoppedAndIsQuietNotSilentAtZero) {
    Tune tune;
    ASSERT_TRUE(tune.Load(kTunePath.c_str()));
    EXPECT_EQ(music.segmentCount, 1);
    // The same opening twice, at full volume and at the slider's bottom.
    int64_t started[2], stopped[2];
    for (int pass = 0; pass < 2; ++pass) {
        music.SetVolume(pass == 0 ? 1.0f : 0.0f);
        started[pass] = Mixed();
        ASSERT_TRUE(tune.Play());
        Mix(2 * kSecond);
        EXPECT_TRUE(AudioSongPlaying(tune.segment));
        stopped[pass] = Mixed();
        ASSERT_TRUE(tune.Stop());
        EXPECT_FALSE(AudioSongPlaying(tune.segment));
        Mix(kMixSlack * 2);
    }
    const std::vector<MixedFrame> frames = CloseAndRead();

    const double full = Rms(frames, started[0], started[0] + 2 * kSecond);
    const double quiet = Rms(frames, started[1], started[1] + 2 * kSecond);
    EXPECT_GT(full, 100.0) << "louder than -50 dB of full scale";
    // (1 - 0) x -50 dB, as near as the mixer's 128 steps come: quiet, not
    // silent.
    const double drop = 20.0 * std::log10(quiet / full);
    EXPECT_GT(drop, -55.0);
    EXPECT_LT(drop, -35.0);
    EXPECT_EQ(FindSounded(frames, stopped[0] + kMixSlack, started[1]).Length(), 0);
    EXPECT_EQ(FindSounded(frames, stopped[1] + kMixSlack).Length(), 0);
}

// The pitch of a stretch of a flute note, from the left channel's zero
// crossings: its harmonics put it above the note's own frequency.
double CrossingRate(const std::vector<MixedFrame>& frames, int64_t from, int64_t to) {
    int crossings = 0;
    for (int64_t i = from + 1; i < to; ++i)
        if ((frames[size_t(i - 1)].left < 0) != (frames[size_t(i)].left < 0)) ++crossings;
    return crossings / 2.0 / (double(to - from) / kSecond);
}

TEST_F(MusicTest, PlayingAfterStopStartsFromTheBeginning) {
    // A low note for a second and a half, then a high one.
    const std::string path = ScratchFile("two.mid", EncodeMidiNotes({48, 96}, 1.5));
    Tune tune;
    ASSERT_TRUE(tune.Load(path.c_str()));
    const int64_t first = Mixed();
    ASSERT_TRUE(tune.Play());
    Mix(2 * kSecond); // into the high note
    const int64_t high = Mixed() - kSecond / 4;
    ASSERT_TRUE(tune.Stop());
    const int64_t again = Mixed();
    ASSERT_TRUE(tune.Play());
    Mix(kSecond);
    const std::vector<MixedFrame> frames = CloseAndRead();

    const double low = CrossingRate(frames, first + kSecond / 4, first + kSecond);
    const double raised = CrossingRate(frames, high, high + kSecond / 4);
    const double restarted = CrossingRate(frames, again + kSecond / 4, again + kSecond);
    ASSERT_GT(raised, 2.0 * low) << "the two notes are told apart";
    EXPECT_LT(restarted, 1.5 * low) << "the low note again, not the high one carried on";
}

TEST_F(MusicTest, OnlyAMidiFileLoadsAndAnUnloadedTuneStaysSilent) {
    Tune missing, notMidi;
    EXPECT_FALSE(missing.Load(ScratchPath("missing.mid").c_str()));
    const std::string wav = ScratchFile("tone.wav", EncodeWav(SquareTone(kSecond, 2, 40, 8000), 2));
    EXPECT_FALSE(notMidi.Load(wav.c_str()));
    EXPECT_EQ(music.segmentCount, 0);
    EXPECT_TRUE(missing.Play());
    EXPECT_TRUE(missing.Stop());
    Mix(kSecond / 2);
    EXPECT_EQ(FindSounded(CloseAndRead()).Length(), 0);
}

} // namespace
