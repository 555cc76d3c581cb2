/*
 * Keeps one audio device and the songs loaded on it, with `performance` as the gate: InitMusic
 * sets it, and while it is false loading returns null and playing does nothing. LoadSegment puts
 * each song in `segments`, which ShutdownMusic frees; a Tune only borrows the pointer.
 */
#include "media/music.h"

#include "media/midi_check.h"
#include "platform/audio.h"
#include "platform/error_box.h"

Music music;

bool Music::InitMusic() {
    performance = OpenAudioDevice();
    return performance;
}

void Music::ShutdownMusic() {
    if (!performance) return;
    for (AudioSong* segment : segments) FreeAudioSong(segment);
    CloseAudioDevice();
    volume = 1.0f;
    segmentCount = 0;
    performance = false;
    segments.clear();
}

AudioSong* Music::LoadSegment(const char* name) {
    if (!performance) return nullptr;
    std::string why;
    AudioSong* segment = LoadAudioSong(name, CheckMidiFile, why);
    if (!segment) {
        // The pictures' way: one line, and the game goes on without it.
        if (why == kAudioFileMissing)
            ErrorBox("The tune %s was not found; playing without music", name);
        else if (!why.empty())
            ErrorBox("The tune %s was refused: %s; playing without music", name, why.c_str());
        return nullptr;
    }
    segments.push_back(segment);
    ++segmentCount;
    return segment;
}

void Music::SetVolume(float v) {
    volume = v;
    if (!performance) return;
    // The level is in hundredths of a decibel: v = 1 gives 0, v = 0.5 gives -2500, which is -25
    // dB.
    SetMusicVolume(TruncatedLevel((1.0f - v) * -5000.0f));
}

bool Tune::Load(const char* name) {
    segment = music.LoadSegment(name);
    return segment != nullptr;
}

bool Tune::Play() {
    // A tune with no song still answers true, so the result doesn't tell whether anything started.
    if (!segment) return true;
    if (music.performance) PlayAudioSong(segment, true);
    return true;
}

bool Tune::Stop() {
    if (segment && music.performance) StopAudioSong(segment);
    return true;
}
