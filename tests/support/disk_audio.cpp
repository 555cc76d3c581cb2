/*
 * Plays sound through SDL's disk driver and measures what was mixed. SetUp points SDL at a scratch
 * file through environment variables before InitSound opens the device, Mix waits on the mixer's
 * frame count, and CloseAndRead shuts the sound down before it reads the file. FindSounded and Rms
 * then work on the frames it returns.
 */
#include "support/disk_audio.h"

#include "media/music.h"
#include "media/sound.h"
#include "platform/audio.h"
#include "support/bmp_fixture.h"
#include "support/harness_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Far beyond any wait here on the slowest machine: only a mixer that has
// stopped hits it.
constexpr auto kStalledMixer = std::chrono::seconds(60);

} // namespace

ScopedAudioDriver::ScopedAudioDriver(const char* driver, const std::string& file)
    : saved{{"SDL_AUDIODRIVER", false, ""}, {"SDL_DISKAUDIOFILE", false, ""}} {
    // Whether a variable was set is kept apart from its value, so the destructor can unset one
    // that was missing instead of leaving it empty.
    for (Saved& variable : saved) {
        const char* value = std::getenv(variable.name);
        variable.set = value != nullptr;
        if (value) variable.value = value;
    }
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

ScopedAudioDriver::~ScopedAudioDriver() {
    for (const Saved& variable : saved) {
        if (variable.set)
            setenv(variable.name, variable.value.c_str(), 1);
        else
            unsetenv(variable.name);
    }
}

void DiskAudioTest::SetUp() {
    output = ScratchPath("mixed.raw");
    driver = std::make_unique<ScopedAudioDriver>("disk", output);
    ASSERT_TRUE(InitSound());
}

void DiskAudioTest::TearDown() {
    // CloseAndRead has already done the shutdown when closed is set. The environment goes back
    // only after the device is down.
    if (!closed) {
        ShutdownSound();
        music.ShutdownMusic();
    }
    driver.reset();
}

void DiskAudioTest::Mix(int64_t frames) {
    // Counted from the frames already mixed at the call, not from the opening of the device.
    const int64_t target = AudioFramesMixed() + frames;
    const auto deadline = std::chrono::steady_clock::now() + kStalledMixer;
    while (AudioFramesMixed() < target) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the mixer stopped";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int64_t DiskAudioTest::Mixed() const {
    return AudioFramesMixed();
}

std::vector<MixedFrame> DiskAudioTest::CloseAndRead() {
    ShutdownSound();
    music.ShutdownMusic();
    closed = true;
    std::vector<MixedFrame> frames;
    FILE* file = std::fopen(output.c_str(), "rb");
    if (!file) return frames;
    uint8_t bytes[4];
    // Each frame is four bytes, left then right, low byte first: 0x34 0x12 gives 0x1234. An
    // incomplete frame at the end is dropped.
    while (std::fread(bytes, 1, 4, file) == 4)
        frames.push_back({int16_t(bytes[0] | bytes[1] << 8), int16_t(bytes[2] | bytes[3] << 8)});
    std::fclose(file);
    return frames;
}

std::string DiskAudioTest::ScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ScratchPath(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
}

SoundedSpan FindSounded(const std::vector<MixedFrame>& frames, int64_t from, int64_t to) {
    SoundedSpan span;
    if (to > int64_t(frames.size())) to = int64_t(frames.size());
    for (int64_t i = from < 0 ? 0 : from; i < to; ++i) {
        if (frames[size_t(i)].left == 0 && frames[size_t(i)].right == 0) continue;
        if (span.first < 0) span.first = i;
        span.last = i;
    }
    return span;
}

double Rms(const std::vector<MixedFrame>& frames, int64_t from, int64_t to) {
    if (to > int64_t(frames.size())) to = int64_t(frames.size());
    double sum = 0.0;
    int64_t count = 0;
    // count goes up by two because each frame adds two samples: a single frame of 3 and 4 gives
    // sqrt(25 / 2), about 3.54. An empty range leaves count at 0, and the result is 0.
    for (int64_t i = from < 0 ? 0 : from; i < to; ++i, count += 2) {
        sum += double(frames[size_t(i)].left) * frames[size_t(i)].left;
        sum += double(frames[size_t(i)].right) * frames[size_t(i)].right;
    }
    return count == 0 ? 0.0 : std::sqrt(sum / double(count));
}
