/*
 * Guards the platform's song calls so that they run only while InitMusic's device is open, and
 * keeps a list of the loaded songs for ShutdownMusic to free.
 */
#include "media/music.h"

#include "platform/audio.h"

Music music;

bool Music::InitMusic() {
    performance = OpenAudioDevice();
    return performance;
}

void Music::ShutdownMusic() {
    if (!performance) return;
    // Songs go before the device closes; the list is cleared below because its pointers are dead
    // from here on.
    for (AudioSong* segment : segments) FreeAudioSong(segment);
    CloseAudioDevice();
    volume = 1.0f;
    segmentCount = 0;
    performance = false;
    segments.clear();
}

AudioSong* Music::LoadSegment(const char* name) {
    if (!performance) return nullptr;
    AudioSong* segment = LoadAudioSong(name);
    if (!segment) return nullptr;
    segments.push_back(segment);
    ++segmentCount;
    return segment;
}

void Music::SetVolume(float v) {
    volume = v;
    if (!performance) return;
    // v = 1 gives 0, 0.5 gives -2500 and 0 gives -5000.
    SetMusicVolume(TruncatedLevel((1.0f - v) * -5000.0f));
}

bool Tune::Load(const char* name) {
    segment = music.LoadSegment(name);
    return segment != nullptr;
}

bool Tune::Play() {
    if (!segment) return true;
    if (music.performance) PlayAudioSong(segment, true);
    return true;
}

bool Tune::Stop() {
    if (segment && music.performance) StopAudioSong(segment);
    return true;
}
