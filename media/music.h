// Music: the global `music` owns the audio device that effects share and
// every MIDI song loaded; a Tune is one loaded song that plays endlessly until
// stopped. Without a device (sound option off, or none to be had) every call
// does nothing: no song loads and the volume stays as it was.
#pragma once

#include <cstdint>
#include <vector>

struct AudioSong;

class Music {
public:
    virtual ~Music() = default;

    // Opens the one audio device; InitSound calls it. False when there is
    // none, and then nothing sounds at all.
    bool InitMusic();
    // Stops the music, frees every song and closes the device; also the
    // music's reset. Once at exit, whatever the sound option.
    void ShutdownMusic();
    // A MIDI file, kept until ShutdownMusic; null when it cannot be loaded.
    // The file is checked whole first; one that is missing or refused says
    // so in one line (the error box) and leaves the game silent.
    AudioSong* LoadSegment(const char* name);
    // 0 to 1: (1 - v) x -50 dB, so 0 is quiet rather than silent. The options
    // menu passes its slider's position / 6.
    void SetVolume(float v);

    float volume = 1.0f;
    int32_t segmentCount = 0;
    bool performance = false; // the device is open
    std::vector<AudioSong*> segments;
};

extern Music music;

class Tune {
public:
    virtual ~Tune() = default;

    // False when the file cannot be loaded (LoadSegment says why).
    bool Load(const char* name);
    // Starts from the beginning and repeats endlessly. A tune already playing
    // starts again from the beginning; the intro stops it first all the same.
    bool Play();
    bool Stop();

    AudioSong* segment = nullptr;
};
