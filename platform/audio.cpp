// SDL_mixer behind the game's audio service. The mixer's own channels are
// the voices; a buffer's chunk never moves to another channel, so an effect
// restarting cuts itself off instead of taking a second voice.
#include "platform/audio.h"

#include "platform/files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

const char* const kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct AudioSong {
    // The file's bytes: a song that has played is made anew from them, since
    // the synthesiser would carry on from where it was stopped.
    std::vector<uint8_t> file;
    Mix_Music* music = nullptr;
    bool played = false;
    AudioSong* next = nullptr;
};

namespace {

// 512 frames are 23 ms at 22050 Hz: short enough for a click to sound at
// once, long enough for the synthesiser on a slow machine.
constexpr int kMixFrames = 512;
constexpr int kBytesPerSample = 2;
// Far beyond any tune, far below what a broken file could make us hold.
constexpr long long kMaxSongBytes = 1 << 24;

struct Voice {
    uint8_t* bytes = nullptr; // as created and filled
    uint32_t size = 0;
    int channels = 0;
    uint8_t* stereo = nullptr; // the mixer's copy of a one-channel buffer
    Mix_Chunk* chunk = nullptr;
    int32_t volume = kVolumeFull;
};

struct AudioState {
    bool open = false;
    bool voicesClaimed = false;
    Voice voices[kAudioVoices];
    AudioSong* songs = nullptr; // every song loaded, so that closing frees them
    AudioSong* playing = nullptr;
    int32_t musicVolume = kVolumeFull;
};

AudioState state;
// Written by the mixer's thread.
std::atomic<int64_t> framesMixed{0};

void SDLCALL CountMixedFrames(void*, Uint8*, int bytes) {
    framesMixed += bytes / (kAudioChannels * kBytesPerSample);
}

int32_t Clamped(int32_t volume) {
    if (volume < kVolumeSilent) return kVolumeSilent;
    if (volume > kVolumeFull) return kVolumeFull;
    return volume;
}

// The mixer's volume steps (0 to 128) nearest to the gain of a level.
int MixerSteps(int32_t volume, bool keepAudible) {
    if (volume <= kVolumeSilent) return 0;
    double gain = std::pow(10.0, double(volume) / 2000.0);
    int steps = int(std::lround(gain * MIX_MAX_VOLUME));
    if (keepAudible && steps < 1) steps = 1;
    return steps;
}

Voice* BufferAt(int voice) {
    if (!state.open || !state.voicesClaimed || voice < 0 || voice >= kAudioVoices) return nullptr;
    return &state.voices[voice];
}

void FreeVoice(int index) {
    Voice& voice = state.voices[index];
    if (voice.chunk) {
        Mix_HaltChannel(index);
        Mix_FreeChunk(voice.chunk);
    }
    std::free(voice.bytes);
    std::free(voice.stereo);
    voice = Voice();
}

Mix_Music* LoadMidi(const std::vector<uint8_t>& bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return stream ? Mix_LoadMUSType_RW(stream, MUS_MID, 1) : nullptr;
}

} // namespace

int32_t TruncatedLevel(float level) {
    if (!(level > float(kVolumeSilent))) return kVolumeSilent;
    if (level > float(kVolumeFull)) return kVolumeFull;
    return int32_t(level);
}

bool OpenAudioDevice() {
    if (state.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Pinned before the device opens: the synthesiser reads it as each song
    // loads, and no environment or default soundfont takes its place.
    Mix_SetSoundFonts(kSoundFontPath);
    Mix_Init(MIX_INIT_MID);
    // No changes allowed: SDL converts to the hardware's format, so the game
    // always mixes at its own.
    if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, kAudioChannels, kMixFrames, nullptr, 0) !=
        0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    framesMixed = 0;
    Mix_SetPostMix(CountMixedFrames, nullptr);
    state.open = true;
    return true;
}

void CloseAudioDevice() {
    if (!state.open) return;
    ReleaseAudioVoices();
    Mix_HaltMusic();
    while (state.songs) FreeAudioSong(state.songs);
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state = AudioState();
}

bool AudioDeviceOpen() {
    return state.open;
}

bool AudioDeviceHasMixFormat() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!state.open || Mix_QuerySpec(&rate, &format, &channels) == 0) return false;
    return rate == kAudioRate && format == AUDIO_S16SYS && channels == kAudioChannels;
}

int64_t AudioFramesMixed() {
    return framesMixed;
}

bool ClaimAudioVoices() {
    if (!state.open) return false;
    if (state.voicesClaimed) return true;
    if (Mix_AllocateChannels(kAudioVoices) != kAudioVoices) return false;
    if (Mix_ReserveChannels(kAudioVoices) != kAudioVoices) return false;
    for (int voice = 0; voice < kAudioVoices; ++voice)
        Mix_Volume(voice, MixerSteps(kVolumeFull, false));
    state.voicesClaimed = true;
    return true;
}

void ReleaseAudioVoices() {
    if (!state.voicesClaimed) return;
    for (int voice = 0; voice < kAudioVoices; ++voice) FreeVoice(voice);
    Mix_HaltChannel(-1);
    Mix_ReserveChannels(0);
    state.voicesClaimed = false;
}

bool CreateAudioBuffer(int index, int channels, uint32_t bytes) {
    Voice* voice = BufferAt(index);
    if (!voice || voice->bytes || (channels != 1 && channels != 2)) return false;
    // The same bounds as the hardware buffers the game was made for.
    if (bytes < 4 || bytes > kMaxAudioBufferBytes) return false;
    voice->bytes = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!voice->bytes) return false;
    voice->size = bytes;
    voice->channels = channels;
    voice->volume = kVolumeFull;
    Mix_Volume(index, MixerSteps(kVolumeFull, false));
    return true;
}

uint8_t* LockAudioBuffer(int index) {
    Voice* voice = BufferAt(index);
    if (!voice || voice->chunk) return nullptr;
    return voice->bytes;
}

bool UnlockAudioBuffer(int index) {
    Voice* voice = BufferAt(index);
    if (!voice || !voice->bytes || voice->chunk) return false;
    const uint32_t frameBytes = uint32_t(voice->channels * kBytesPerSample);
    const uint32_t frames = voice->size / frameBytes;
    if (frames == 0) return false;
    uint8_t* mixBytes = voice->bytes;
    if (voice->channels == 1) {
        voice->stereo = static_cast<uint8_t*>(std::malloc(size_t(frames) * 4));
        if (!voice->stereo) return false;
        for (uint32_t i = 0; i < frames; ++i) {
            std::memcpy(voice->stereo + i * 4, voice->bytes + i * 2, 2);
            std::memcpy(voice->stereo + i * 4 + 2, voice->bytes + i * 2, 2);
        }
        mixBytes = voice->stereo;
    }
    voice->chunk = Mix_QuickLoad_RAW(mixBytes, frames * kAudioChannels * kBytesPerSample);
    return voice->chunk != nullptr;
}

void ReleaseAudioBuffer(int index) {
    if (BufferAt(index)) FreeVoice(index);
}

bool PlayAudioBuffer(int index, bool looping) {
    Voice* voice = BufferAt(index);
    if (!voice || !voice->chunk) return false;
    return Mix_PlayChannel(index, voice->chunk, looping ? -1 : 0) == index;
}

bool StopAudioBuffer(int index) {
    Voice* voice = BufferAt(index);
    if (!voice || !voice->chunk) return false;
    Mix_HaltChannel(index);
    return true;
}

bool AudioBufferPlaying(int index) {
    Voice* voice = BufferAt(index);
    return voice && voice->chunk && Mix_Playing(index) && Mix_GetChunk(index) == voice->chunk;
}

bool SetAudioBufferVolume(int index, int32_t volume) {
    Voice* voice = BufferAt(index);
    if (!voice || !voice->bytes) return false;
    voice->volume = Clamped(volume);
    Mix_Volume(index, MixerSteps(voice->volume, false));
    return true;
}

int32_t AudioBufferVolume(int index) {
    Voice* voice = BufferAt(index);
    return voice ? voice->volume : kVolumeSilent;
}

AudioSong* LoadAudioSong(const char* name) {
    if (!state.open || !name) return nullptr;
    FILE* file = OpenFile(name, "rb");
    if (!file) return nullptr;
    const long long size = BytesLeft(file, 0);
    std::vector<uint8_t> bytes;
    if (size >= 4 && size <= kMaxSongBytes) {
        bytes.resize(size_t(size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);
    // A standard MIDI file only: the synthesiser is the one music player the
    // game has, and it takes nearly anything for MIDI.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) return nullptr;
    Mix_Music* music = LoadMidi(bytes);
    if (!music) return nullptr;
    AudioSong* song = new AudioSong;
    song->file = std::move(bytes);
    song->music = music;
    song->next = state.songs;
    state.songs = song;
    return song;
}

void FreeAudioSong(AudioSong* song) {
    if (!song) return;
    for (AudioSong** link = &state.songs; *link; link = &(*link)->next) {
        if (*link != song) continue;
        *link = song->next;
        if (state.playing == song) {
            Mix_HaltMusic();
            state.playing = nullptr;
        }
        Mix_FreeMusic(song->music);
        delete song;
        return;
    }
}

bool PlayAudioSong(AudioSong* song, bool endless) {
    if (!state.open || !song) return false;
    if (song->played) {
        Mix_Music* fresh = LoadMidi(song->file);
        if (!fresh) return false;
        if (state.playing == song) Mix_HaltMusic();
        Mix_FreeMusic(song->music);
        song->music = fresh;
    }
    if (Mix_PlayMusic(song->music, endless ? -1 : 0) != 0) return false;
    song->played = true;
    state.playing = song;
    return true;
}

bool StopAudioSong(AudioSong* song) {
    if (!state.open || !song) return false;
    if (state.playing == song) {
        Mix_HaltMusic();
        state.playing = nullptr;
    }
    return true;
}

bool AudioSongPlaying(AudioSong* song) {
    return state.open && song && state.playing == song && Mix_PlayingMusic();
}

bool SetMusicVolume(int32_t volume) {
    if (!state.open) return false;
    state.musicVolume = Clamped(volume);
    Mix_VolumeMusic(MixerSteps(state.musicVolume, true));
    return true;
}

int32_t MusicVolume() {
    return state.musicVolume;
}
