// Sound effects: up to 32 WAV files, each loaded once into a buffer with its
// own voice and played once or looping, at its own volume scaled by the
// master effects volume. Music and effects share one audio device, which
// InitSound opens through the music (media/music.h).
//
// How the game uses them:
// - Start-up calls InitSound when the sound option (media/user_options.h) is
//   on; shutdown calls ShutdownSound, then the music's ShutdownMusic.
// - The duel's set-up loads each effect once with LoadSound(name, 2) and
//   keeps the SoundHandle for the whole run; table entries are never freed,
//   and loading the same file again takes another entry.
// - A spell owns Sound instances: it copies one from a handle
//   (handle.CopyHandle(instance)) and plays, loops, sets the volume (0 to 1)
//   and stops the instance. An instance shares the effect's buffer and voice,
//   so playing it restarts the effect rather than adding a second voice, and
//   its volume is the effect's. Destroying an instance does nothing to the
//   sound: a spell stops its looping sounds itself.
// - The options menu sets the master volume and plays its test effect through
//   a handle or an instance.
//
// A null handle and an instance that was never copied are safe everywhere:
// every call does nothing, and those that answer answer false. Nothing plays
// while the sound option is off; without a device LoadSound gives null
// handles. Stop ends only what the same record started with PlayLooping.
#pragma once

#include <cstdint>

constexpr int kSoundCapacity = 32;

// A table entry or a spell's instance of one.
class Sound {
public:
    // Rewinds and plays once; a sound still playing restarts.
    bool Play();
    bool PlayLooping();
    // Stops a sound started with PlayLooping; one started with Play plays on.
    bool Stop();
    // 0 to 1, without the master volume; at or below 0 is silence.
    void SetVolume(float v);
    // Makes `destination` play this entry's buffer on this entry's voice.
    void CopyHandle(Sound& destination) const;

    float volume = 1.0f;
    int32_t loaded = 0; // 0 marks a free entry or an instance never copied
    bool looping = false;
    int buffer = -1; // the buffer's voice (platform/audio.h), -1 for none
};

// A loaded effect as LoadSound hands it out: an entry of the table, or null.
class SoundHandle {
public:
    SoundHandle() = default;
    explicit SoundHandle(Sound* entry) : entry(entry) {}
    explicit operator bool() const { return entry != nullptr; }
    Sound* get() const { return entry; }

    bool Play() const { return entry && entry->Play(); }
    bool PlayLooping() const { return entry && entry->PlayLooping(); }
    bool Stop() const { return entry && entry->Stop(); }
    void SetVolume(float v) const {
        if (entry) entry->SetVolume(v);
    }
    // A null handle leaves the destination as it was.
    void CopyHandle(Sound& destination) const {
        if (entry) entry->CopyHandle(destination);
    }

private:
    Sound* entry = nullptr;
};

// Opens the device through the music and sets up the effects' voices at the
// mixing format. False leaves the game silent; the console says why.
bool InitSound();
// Frees every effect, gives the voices back, switches the sound option off
// and empties the table. False, with a console line, when InitSound never got
// a device.
bool ShutdownSound();
// The effects as a fresh process has them, without a word or a change to the
// sound option; ShutdownSound ends with it.
void ResetSound();
// The first free entry loaded from a WAV file of 16-bit samples at 22050 Hz
// with `channels` channels (1 or 2), or null.
SoundHandle LoadSound(const char* name, int channels);
// Every loaded effect's volume becomes this times its own.
void SetMasterVolume(float v);
float GetMasterVolume();
// InitSound set the effects up completely.
bool soundReady();
