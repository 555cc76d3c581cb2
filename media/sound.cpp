#include "media/sound.h"

#include "media/console_text.h"
#include "media/music.h"
#include "media/user_options.h"
#include "media/wav_reader.h"
#include "platform/audio.h"
#include "platform/files.h"

#include <cstdio>
#include <string>

namespace {

// The effects' process state; ShutdownSound puts it back as it starts.
struct SoundState {
    Sound table[kSoundCapacity];
    bool device = false; // InitSound got the device from the music
    bool ready = false;
    int loadedCount = 0;
    float masterVolume = 1.0f;
};

SoundState state;

bool CanPlay(const Sound& sound) {
    return state.ready && userOptions.soundOn != 0 && sound.loaded != 0;
}

// An entry's buffer is the voice of the same number: no other entry can take
// it, and copies of the entry share it.
class VoiceBuffer : public WavBufferTarget {
public:
    VoiceBuffer(int voice, int channels) : voice(voice), channels(channels) {}
    bool Create(uint32_t bytes) override { return CreateAudioBuffer(voice, channels, bytes); }
    uint8_t* Lock() override { return LockAudioBuffer(voice); }
    bool Unlock() override { return UnlockAudioBuffer(voice); }

private:
    int voice;
    int channels;
};

// What the console was told about the file since `from`, as one line on the
// terminal with the file's name: the console is wiped by the next screen,
// and its words do not all name the file.
void TellTerminal(const char* name, int from) {
    std::string said(ConsoleText() + from, size_t(ConsoleLength() - from));
    if (said.empty()) return;
    for (char& c : said)
        if (c == '\n') c = ' ';
    while (!said.empty() && said.back() == ' ') said.pop_back();
    const std::string named = std::string(name) + ": ";
    if (said.compare(0, named.size(), named) == 0) said.erase(0, named.size());
    std::fprintf(stderr, "vesk: the sound %s: %s\n", name, said.c_str());
}

bool LoadWav(Sound& entry, int voice, const char* name, int channels) {
    if (!state.ready) return false;
    const int consoleBefore = ConsoleLength();
    FILE* file = OpenFile(name, "rb");
    if (!file) {
        ConsolePrintf("Error opening sound file\n");
        TellTerminal(name, consoleBefore);
        return false;
    }
    VoiceBuffer buffer(voice, channels);
    const bool read = ReadWavSamples(file, name, buffer);
    std::fclose(file);
    TellTerminal(name, consoleBefore);
    if (!read) {
        ReleaseAudioBuffer(voice);
        return false;
    }
    entry.buffer = voice;
    entry.loaded = 1;
    ++state.loadedCount;
    return true;
}

} // namespace

bool Sound::Play() {
    if (!CanPlay(*this)) return false;
    return PlayAudioBuffer(buffer, false);
}

bool Sound::PlayLooping() {
    if (!CanPlay(*this)) return false;
    if (!PlayAudioBuffer(buffer, true)) return false;
    // Set only once playback has begun, because Stop acts only on a record with this flag.
    looping = true;
    return true;
}

bool Sound::Stop() {
    if (!CanPlay(*this) || !looping) return false;
    looping = false;
    return StopAudioBuffer(buffer);
}

void Sound::SetVolume(float v) {
    if (!state.ready) return;
    volume = v;
    // v = 1 gives 0, 0.5 gives -5000 and 0 gives -10000.
    SetAudioBufferVolume(buffer, TruncatedLevel((1.0f - v) * -10000.0f));
}

// Volume and looping are not copied: the destination keeps its own.
void Sound::CopyHandle(Sound& destination) const {
    if (!CanPlay(*this)) return;
    destination.buffer = buffer;
    destination.loaded = 1;
}

bool InitSound() {
    if (!music.InitMusic()) {
        // Without a device there is no cooperation to ask for.
        ConsolePrintf("Direct Sound cooperative level ERROR\n");
        return false;
    }
    state.device = true;
    if (!ClaimAudioVoices()) {
        ConsolePrintf("DS: failed to set up primary buffer\n");
        return false;
    }
    if (!AudioDeviceHasMixFormat()) return false;
    state.ready = true;
    return true;
}

bool ShutdownSound() {
    // Read before ResetSound clears it. It is set even when InitSound failed after opening the
    // device, so that case still counts as a release.
    const bool hadDevice = state.device;
    ResetSound();
    if (!hadDevice) {
        ConsolePrintf("Direct Sound release ERROR\n");
        return false;
    }
    userOptions.soundOn = 0;
    return true;
}

void ResetSound() {
    // Every effect's buffer goes with the voices.
    ReleaseAudioVoices();
    // Handles given out earlier still point into the table, but their entries now have loaded at 0
    // and refuse to play.
    state = SoundState();
}

SoundHandle LoadSound(const char* name, int channels) {
    for (int i = 0; i < kSoundCapacity; ++i) {
        Sound& entry = state.table[i];
        if (entry.loaded != 0) continue;
        // Tries one free entry only. A failed load leaves it free, so the next call gets the same
        // index.
        return LoadWav(entry, i, name, channels) ? SoundHandle(&entry) : SoundHandle();
    }
    return SoundHandle();
}

void SetMasterVolume(float v) {
    if (!state.ready) return;
    state.masterVolume = v;
    // The two volumes multiply before the conversion: master 0.5 and entry 0.8 make 0.4, which
    // gives level -6000.
    for (const Sound& entry : state.table)
        if (entry.loaded != 0)
            SetAudioBufferVolume(
                entry.buffer,
                TruncatedLevel((1.0f - state.masterVolume * entry.volume) * -10000.0f));
}

float GetMasterVolume() {
    return state.masterVolume;
}

bool soundReady() {
    return state.ready;
}
