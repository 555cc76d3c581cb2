// The audio device on SDL's disk driver: whatever the mixer plays goes into a
// scratch file, read back once the device has closed. Waits count the frames
// the mixer has made, never seconds, so a slow machine only takes longer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Sets SDL's audio driver (and the disk driver's file) for as long as it
// lives, then puts back what was there: the other tests keep the dummy driver.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver, const std::string& file = "");
    ~ScopedAudioDriver();
    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    Saved saved[2];
};

struct MixedFrame {
    int16_t left;
    int16_t right;
};

class DiskAudioTest : public ::testing::Test {
protected:
    // The effects set up on the disk driver, after the reset every test
    // starts from (the sound option on, the console empty).
    void SetUp() override;
    // ShutdownSound and ShutdownMusic, if the test has not closed them yet.
    void TearDown() override;

    // Returns once the mixer has made `frames` more frames.
    void Mix(int64_t frames);
    // Frames made since the device opened.
    int64_t Mixed() const;
    // Shuts the effects and the music down and reads what they played.
    std::vector<MixedFrame> CloseAndRead();
    // Writes the bytes as a file in the scratch folder; returns its path.
    std::string ScratchFile(const std::string& name, const std::vector<uint8_t>& bytes);

private:
    std::string output;
    std::unique_ptr<ScopedAudioDriver> driver;
    bool closed = false;
};

// Indices of the first and last frame that is not silence; -1, -1 for none.
struct SoundedSpan {
    int64_t first = -1;
    int64_t last = -1;
    int64_t Length() const { return first < 0 ? 0 : last - first + 1; }
};
SoundedSpan FindSounded(const std::vector<MixedFrame>& frames, int64_t from = 0,
                        int64_t to = INT64_MAX);
// Root mean square of both channels over [from, to), in sample units.
double Rms(const std::vector<MixedFrame>& frames, int64_t from, int64_t to);
