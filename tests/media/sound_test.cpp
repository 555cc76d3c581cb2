// Sound effects through the real mixer on SDL's disk driver: what is heard,
// for how long and how loud, what a WAV file can do to the loader, and the
// table, voice and volume rules the spells and menus build on.
#include "media/console_text.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "platform/audio.h"
#include "support/disk_audio.h"
#include "support/harness_run.h"
#include "support/sound_files.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// The tone is 110 whole periods of 40 frames plus 10 more, so a loop joins a high half to a high
// half, and no frame of it is zero. That lets the tests read a zero frame as silence and compare
// lengths frame by frame.
constexpr int kToneFrames = 4410; // a fifth of a second
constexpr int kPeriod = 40;
constexpr int16_t kAmplitude = 8000;
// Frames the mixer can still be inside of when a call returns: a few of its
// 512-frame blocks.
constexpr int64_t kMixSlack = 2048;

std::string ConsoleString() {
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

class SoundTest : public DiskAudioTest {
protected:
    // All three parameters go into the file name, so variants used in one test don't overwrite
    // each other. A declared size larger than the samples gives a header that promises more than
    // the file holds.
    std::string ToneFile(int channels = 2, int frames = kToneFrames, int64_t declared = -1) {
        const std::string name = "tone" + std::to_string(channels) + "-" + std::to_string(frames) +
                                 "-" + std::to_string(declared) + ".wav";
        return ScratchFile(
            name, EncodeWav(SquareTone(frames, channels, kPeriod, kAmplitude), channels, declared));
    }
    // Two calls with the same channel count write the same file, yet each load gets an entry and a
    // voice of its own, so the tests can use the results as separate effects.
    SoundHandle LoadTone(int channels = 2) {
        return LoadSound(ToneFile(channels).c_str(), channels);
    }
};

// The tone as the mixer must play it: the file's frames, a one-channel file
// on both sides.
MixedFrame ToneFrame(int index, int channels) {
    // Frame 45 is 5 into its period and so high: 8000 left, -4000 right. Frame 30 is low: -8000
    // left, 4000 right. The sides differ in sign and size, so a swapped or doubled channel shows
    // up.
    const int16_t level = (index % kPeriod) < kPeriod / 2 ? kAmplitude : int16_t(-kAmplitude);
    if (channels == 1) return {level, level};
    return {level, int16_t(-level / 2)};
}

TEST_F(SoundTest, TheTableHoldsThirtyTwoEffectsAndAFailedLoadTakesNone) {
    const std::string tone = ToneFile();
    const std::string broken = ScratchFile("broken.wav", {'R', 'I', 'F', 'F'});
    // The failed load comes before the table is filled: if it kept an entry, the last load of the
    // loop below would find no room.
    EXPECT_FALSE(LoadSound(broken.c_str(), 2));
    std::set<Sound*> entries;
    std::set<int> voices;
    for (int i = 0; i < kSoundCapacity; ++i) {
        SoundHandle handle = LoadSound(tone.c_str(), 2);
        ASSERT_TRUE(handle) << "load " << i;
        // The sets drop duplicates, so they reach the full count only if no two loads shared an
        // entry or a voice. The handle itself goes at the end of each pass, but its entry stays
        // taken, as the refused load after the loop shows.
        entries.insert(handle.get());
        voices.insert(handle.get()->buffer);
    }
    EXPECT_EQ(entries.size(), size_t(kSoundCapacity));
    EXPECT_EQ(voices.size(), size_t(kSoundCapacity)) << "each effect has a voice of its own";
    EXPECT_FALSE(LoadSound(tone.c_str(), 2));
}

struct WavCase {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
    std::string message; // "%s" stands for the file's name
};

std::vector<uint8_t> WithoutDataTag() {
    std::vector<uint8_t> bytes = EncodeWav(SquareTone(100, 2, kPeriod, kAmplitude), 2);
    // In the plain 44-byte header the tag fills bytes 36 to 39 and its size bytes 40 to 43, so
    // this changes only the tag's last letter.
    bytes[39] = 'A'; // "datA" is not "data"
    return bytes;
}

std::vector<uint8_t> RestartedMatch() {
    // The second 'd' breaks "d-a" and is not tried as a first 'd' itself.
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 'd', 'd', 'a', 't', 'a', 8, 0, 0, 0};
    // Eight bytes follow to match the size of 8 given above, so the tag search is the only reason
    // left for refusing the file.
    bytes.resize(bytes.size() + 8, 1);
    return bytes;
}

std::vector<uint8_t> CutAfterTag(size_t sizeBytes) {
    std::vector<uint8_t> bytes = EncodeWav({}, 2, 1000);
    // The first 40 bytes end with the tag. With sizeBytes 2 the file has 42 bytes and half of its
    // size field, so the tag is found and the load fails later, at the buffer.
    bytes.resize(40 + sizeBytes);
    return bytes;
}

TEST_F(SoundTest, EachRefusedOrShortFileSaysWhyOnTheConsole) {
    const std::vector<int16_t> samples = SquareTone(25, 2, kPeriod, kAmplitude); // 100 bytes
    // The message shows how far a load got: no tag found, no buffer made, or a buffer only partly
    // filled. The last kind still loads, and its byte count is what the file held: 25 frames x 2
    // channels x 2 bytes = 100.
    const WavCase cases[] = {
        {"no data chunk", WithoutDataTag(), false, "%s: FILE IS NOT WAVE FILE\n"},
        {"a restarted match", RestartedMatch(), false, "%s: FILE IS NOT WAVE FILE\n"},
        {"a data chunk shorter than its size", EncodeWav(samples, 2, 400), true,
         "ERROR with buffer write at byte 100\n"},
        {"a size beyond any memory", EncodeWav(samples, 2, 0xFFFFFFF0), true,
         "ERROR with buffer write at byte 100\n"},
        {"an empty data chunk", EncodeWav({}, 2), false, "DS: Failed to create buffer"},
        {"a size cut off by the end of the file", CutAfterTag(2), false,
         "DS: Failed to create buffer"},
        {"the whole file", EncodeWav(samples, 2), true, ""},
    };
    int index = 0;
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = ScratchFile("case" + std::to_string(index++) + ".wav", c.bytes);
        // Cleared before each load because the comparison below is exact: an empty expected
        // message means that the load printed nothing.
        ConsoleClear();
        EXPECT_EQ(bool(LoadSound(path.c_str(), 2)), c.loads);
        std::string expected = c.message;
        const size_t name = expected.find("%s");
        if (name != std::string::npos) expected.replace(name, 2, path);
        EXPECT_EQ(ConsoleString(), expected);
    }
    ConsoleClear();
    EXPECT_FALSE(LoadSound(ScratchPath("missing.wav").c_str(), 2));
    EXPECT_EQ(ConsoleString(), "Error opening sound file\n");
}

TEST_F(SoundTest, AnEffectIsHeardOnceWholeOnBothSides) {
    const SoundHandle stereo = LoadTone(2);
    const SoundHandle mono = LoadTone(1);
    ASSERT_TRUE(stereo && mono);
    // Positions are noted before each Play and later index the recorded frames, so the stretch
    // from stereoAt to monoAt holds only the first effect. The slack mixed after each tone keeps
    // its end out of the next stretch.
    const int64_t stereoAt = Mixed();
    ASSERT_TRUE(stereo.Play());
    Mix(kToneFrames + kMixSlack);
    const int64_t monoAt = Mixed();
    ASSERT_TRUE(mono.Play());
    Mix(kToneFrames + kMixSlack);
    const std::vector<MixedFrame> frames = CloseAndRead();

    struct Heard {
        const char* what;
        int channels;
        int64_t from, to;
    };
    for (const Heard& h :
         {Heard{"stereo", 2, stereoAt, monoAt}, Heard{"mono", 1, monoAt, int64_t(frames.size())}}) {
        SCOPED_TRACE(h.what);
        const SoundedSpan span = FindSounded(frames, h.from, h.to);
        // This must stop the test on a mismatch, since the loop below indexes kToneFrames frames
        // from the start of the span.
        ASSERT_EQ(span.Length(), kToneFrames);
        for (int i = 0; i < kToneFrames; ++i) {
            const MixedFrame heard = frames[size_t(span.first + i)];
            const MixedFrame played = ToneFrame(i, h.channels);
            ASSERT_EQ(heard.left, played.left) << "frame " << i;
            ASSERT_EQ(heard.right, played.right) << "frame " << i;
        }
    }
}

TEST_F(SoundTest, PlayingAgainRestartsTheOneVoice) {
    // A second long: the first play is still sounding when the second comes,
    // however late the test's thread gets to it.
    const int frames = kAudioRate;
    const SoundHandle tone = LoadSound(ToneFile(2, frames).c_str(), 2);
    ASSERT_TRUE(tone);
    ASSERT_TRUE(tone.Play());
    // The second play comes about a quarter of the way in, so the sound should last about 1.25
    // plays. An ignored second play would give 1 and a queued one 2, both outside the bounds
    // below.
    Mix(frames / 4);
    ASSERT_TRUE(tone.Play());
    Mix(frames + kMixSlack);
    const std::vector<MixedFrame> mixed = CloseAndRead();
    const SoundedSpan span = FindSounded(mixed);
    // Longer than one play, shorter than two after each other.
    EXPECT_GT(span.Length(), frames + frames / 8);
    EXPECT_LT(span.Length(), 2 * frames);
    // A second voice would add to the first somewhere: twice the level, or
    // silence where the two are in opposite phase.
    for (int64_t i = span.first; i <= span.last; ++i)
        ASSERT_EQ(std::abs(mixed[size_t(i)].left), kAmplitude) << "frame " << i;
}

TEST_F(SoundTest, StopCutsOffALoopButNotAPlainPlay) {
    const SoundHandle plain = LoadTone();
    ASSERT_TRUE(plain.Play());
    // Stop returns false for a plain play and leaves it sounding; the full length found before
    // loopStart confirms this at the end.
    EXPECT_FALSE(plain.Stop());
    Mix(kToneFrames + kMixSlack);

    const SoundHandle loop = LoadTone();
    const int64_t loopStart = Mixed();
    ASSERT_TRUE(loop.PlayLooping());
    Mix(3 * kToneFrames);
    EXPECT_TRUE(AudioBufferPlaying(loop.get()->buffer));
    const int64_t stopped = Mixed();
    EXPECT_TRUE(loop.Stop());
    EXPECT_FALSE(loop.Stop()) << "a stopped loop is not looping any more";
    Mix(kToneFrames);

    const std::vector<MixedFrame> frames = CloseAndRead();
    EXPECT_EQ(FindSounded(frames, 0, loopStart).Length(), kToneFrames);
    const SoundedSpan looped = FindSounded(frames, loopStart);
    // At least 3 x 4410 - 2048 = 11182 frames must sound. Two plays make only 8820, so the loop
    // must have gone round more than twice.
    EXPECT_GE(looped.Length(), 3 * kToneFrames - kMixSlack);
    for (int64_t i = looped.first; i < stopped - kMixSlack; ++i)
        ASSERT_NE(frames[size_t(i)].left, 0) << "a gap at frame " << i;
    EXPECT_EQ(FindSounded(frames, stopped + kMixSlack).Length(), 0);
}

TEST_F(SoundTest, VolumesAreHundredthsOfADecibel) {
    const SoundHandle full = LoadTone();
    const SoundHandle quiet = LoadTone();
    ASSERT_TRUE(full && quiet);
    quiet.SetVolume(0.0f);
    // Set after the effects are loaded, the master volume still reaches them: the untouched one
    // drops to (0.5 - 1) x 10000 = -5000, while the one at zero stays at the floor of -10000.
    SetMasterVolume(0.5f);
    EXPECT_EQ(GetMasterVolume(), 0.5f);
    EXPECT_EQ(AudioBufferVolume(full.get()->buffer), -5000);
    EXPECT_EQ(AudioBufferVolume(quiet.get()->buffer), -10000);

    struct Case {
        float master, volume;
        int32_t expected;
    };
    // SetVolume comes after SetMasterVolume and sets the level from its own value: 0.5 gives -5000
    // whether the master is 0.5 or 0.2. Unlimited, -4.2 would give -52000 and 1.5 would give 5000;
    // they are held to -10000 and 0.
    const Case cases[] = {
        {0.5f, 0.5f, -5000},
        {0.2f, 0.5f, -5000},
        {1.0f, 1.0f, 0},
        // A fade past its end must not come back loud, nor go beyond full.
        {1.0f, -4.2f, -10000},
        {1.0f, 1.5f, 0},
    };
    for (const Case& c : cases) {
        SetMasterVolume(c.master);
        full.SetVolume(c.volume);
        EXPECT_EQ(AudioBufferVolume(full.get()->buffer), c.expected)
            << "master " << c.master << ", volume " << c.volume;
    }
}

TEST_F(SoundTest, TheLevelHeardIsTenToTheVolumeOverTwoThousand) {
    const SoundHandle tone = LoadTone();
    tone.SetVolume(0.8f); // -2000: a tenth
    ASSERT_TRUE(tone.Play());
    Mix(kToneFrames + kMixSlack);
    const std::vector<MixedFrame> frames = CloseAndRead();
    const SoundedSpan span = FindSounded(frames);
    ASSERT_EQ(span.Length(), kToneFrames);
    // The mixer's volume has 128 steps.
    EXPECT_NEAR(std::abs(frames[size_t(span.first)].left), kAmplitude * 0.1, kAmplitude / 128.0);
}

TEST_F(SoundTest, ADeclaredSizePastTheFilePlaysWhatTheFileHolds) {
    const int frames = 2205;
    const SoundHandle tone = LoadSound(ToneFile(2, frames, 0x7FFFFFFF).c_str(), 2);
    ASSERT_TRUE(tone);
    // A stereo frame takes 4 bytes, so the write stops at 2205 x 4 = 8820. The effect stays
    // playable and ends there, without silence or noise up to the declared size.
    EXPECT_EQ(ConsoleString(),
              "ERROR with buffer write at byte " + std::to_string(frames * 4) + "\n");
    ASSERT_TRUE(tone.Play());
    Mix(frames + kMixSlack);
    EXPECT_EQ(FindSounded(CloseAndRead()).Length(), frames);
}

TEST_F(SoundTest, InstancesShareTheirEffectsVoiceAndNullsAreSafe) {
    const SoundHandle effect = LoadTone();
    ASSERT_TRUE(effect);
    Sound instance;
    // The copy refers to the same buffer but keeps its own record of looping. So the voice sounds
    // for both, while only the object that started the loop can stop it.
    effect.CopyHandle(instance);
    EXPECT_EQ(instance.loaded, 1);
    EXPECT_EQ(instance.buffer, effect.get()->buffer);
    ASSERT_TRUE(instance.PlayLooping());
    EXPECT_TRUE(AudioBufferPlaying(effect.get()->buffer));
    EXPECT_FALSE(effect.Stop()) << "the entry itself was not started looping";
    EXPECT_TRUE(instance.Stop());
    EXPECT_FALSE(AudioBufferPlaying(effect.get()->buffer));

    Sound never;
    const SoundHandle none;
    EXPECT_FALSE(never.Play());
    EXPECT_FALSE(never.PlayLooping());
    EXPECT_FALSE(never.Stop());
    never.SetVolume(0.5f);
    EXPECT_FALSE(none.Play());
    EXPECT_FALSE(none.PlayLooping());
    EXPECT_FALSE(none.Stop());
    none.SetVolume(0.5f);
    none.CopyHandle(never);
    EXPECT_EQ(never.loaded, 0);
}

TEST_F(SoundTest, WithTheSoundOptionOffNothingPlays) {
    const SoundHandle tone = LoadTone();
    ASSERT_TRUE(tone);
    // Turned off after loading, so the handle is valid and the refusals below come from the option
    // being checked at the copy and at each play.
    userOptions.soundOn = 0;
    Sound instance;
    tone.CopyHandle(instance);
    EXPECT_EQ(instance.loaded, 0);
    EXPECT_FALSE(tone.Play());
    EXPECT_FALSE(tone.PlayLooping());
    Mix(kToneFrames);
    EXPECT_EQ(FindSounded(CloseAndRead()).Length(), 0);
}

// Without any audio device the game goes on, silent.
TEST(SoundWithoutDevice, StaysSilentWithTheConsoleLines) {
    const ScopedAudioDriver driver("no-such-driver");
    ConsoleClear();
    EXPECT_FALSE(InitSound());
    EXPECT_EQ(ConsoleString(), "Direct Sound cooperative level ERROR\n");
    EXPECT_FALSE(soundReady());
    ConsoleClear();
    // The console stays empty, without even the line for a file that can't be opened: with no
    // device the load gives up silently.
    EXPECT_FALSE(LoadSound("sounds\\slide.wav", 2));
    EXPECT_EQ(ConsoleString(), "");
    music.SetVolume(0.0f);
    // With a device, volume 0 would give -5000; here the level stays at full because the setting
    // reaches no mixer.
    EXPECT_EQ(MusicVolume(), kVolumeFull);
    Tune tune;
    EXPECT_FALSE(tune.Load("music\\wizard3.mid"));
    EXPECT_TRUE(tune.Play());
    EXPECT_FALSE(ShutdownSound());
    EXPECT_EQ(ConsoleString(), "Direct Sound release ERROR\n");
    music.ShutdownMusic();
}

} // namespace

// Two loud effects at once add up past full scale: the mix turns them down
// to just below it instead of cutting their tops off, and a quiet effect
// after them comes back at its own level.
TEST_F(SoundTest, LoudEffectsTogetherAreLimitedNotClipped) {
    const std::string loudFile =
        ScratchFile("loud.wav", EncodeWav(SquareTone(kToneFrames, 2, kPeriod, 20000), 2, -1));
    // The file is loaded twice because one effect has one voice: playing it again would restart it
    // instead of adding a second tone. Together the two reach 2 x 20000 = 40000, past the 16-bit
    // limit of 32767.
    const SoundHandle first = LoadSound(loudFile.c_str(), 2);
    const SoundHandle second = LoadSound(loudFile.c_str(), 2);
    const SoundHandle quiet = LoadTone();
    ASSERT_TRUE(first && second && quiet);
    ASSERT_TRUE(first.Play());
    ASSERT_TRUE(second.Play());
    Mix(kToneFrames + kMixSlack);
    // The limiter's gain comes back within a second.
    Mix(kAudioRate);
    const int64_t quietAt = Mixed();
    ASSERT_TRUE(quiet.Play());
    Mix(kToneFrames + kMixSlack);
    const std::vector<MixedFrame> frames = CloseAndRead();

    const SoundedSpan loud = FindSounded(frames, 0, quietAt);
    ASSERT_GT(loud.Length(), 0);
    int peak = 0;
    for (int64_t i = loud.first; i <= loud.last; ++i) {
        const int left = std::abs(frames[size_t(i)].left);
        // A clipped top would sit at exactly 32767, so the comparison is strict.
        ASSERT_LT(left, 32767) << "frame " << i;
        peak = std::max(peak, left);
    }
    EXPECT_GT(peak, 28000) << "turned down no further than needed";
    const SoundedSpan after = FindSounded(frames, quietAt);
    ASSERT_EQ(after.Length(), kToneFrames);
    // Exactly 8000 again: any gain reduction left over from the loud pair would show here.
    EXPECT_EQ(std::abs(frames[size_t(after.first)].left), kAmplitude);
}
