// SDL_mixer behind the game's audio service. The mixer's own channels are
// the voices; a buffer's chunk never moves to another channel, so an effect
// restarting cuts itself off instead of taking a second voice.
#include "platform/audio.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/quiet_stderr.h"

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

const char* const kAudioFileMissing = "not found";
const char* const kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The synthesiser and its soundfont take tens of milliseconds to make, so a
// song's first making runs on a thread of its own, off the way to the game's
// first frame: asked to play before it is ready, it starts from its
// beginning once it is. `songLock` guards what the two threads share.
struct AudioSong {
    // The file's bytes: a song that has played is made anew from them, since
    // the synthesiser would carry on from where it was stopped.
    std::vector<uint8_t> file;
    Mix_Music* music = nullptr;
    bool played = false;
    AudioSong* next = nullptr;
    SDL_Thread* maker = nullptr;
    bool ready = false;     // the first making has ended, made or not
    bool playAsked = false; // to start when ready
    bool endless = false;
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
SDL_mutex* songLock = nullptr;
// Written by the mixer's thread.
std::atomic<int64_t> framesMixed{0};

// The mixer adds its voices in 16 bits and cuts off whatever overflows, so
// every voice and the music go in at half their level (6 dB of headroom: the
// busiest duel's loops, thunder and explosions together stay below it), and
// the sum is brought back up after mixing by a limiter that turns down only
// the loud moments, so they stay loud without clipping. A lone sound at an
// even level comes out as it went in, to the sample. A voice's own gain is
// applied with the half in full precision by an effect on its channel, since
// the mixer's 128 volume steps, halved, would lose the quietest levels the
// options allow; the music keeps the mixer's steps (its quietest, at the
// slider's bottom, about -36 dB).
constexpr int kMixHeadroom = 2;
// Each voice's gain with the headroom's share, read by the mixer's thread.
std::atomic<float> voiceGains[kAudioVoices];

float VoiceGain(int32_t volume) {
    if (volume <= kVolumeSilent) return 0.0f;
    return float(std::pow(10.0, double(volume) / 2000.0)) / float(kMixHeadroom);
}

void SDLCALL ScaleVoice(int channel, void* stream, int bytes, void*) {
    if (channel < 0 || channel >= kAudioVoices) return;
    const float gain = voiceGains[channel].load(std::memory_order_relaxed);
    int16_t* samples = static_cast<int16_t*>(stream);
    for (int i = 0; i < bytes / kBytesPerSample; ++i)
        samples[i] = int16_t(std::lround(float(samples[i]) * gain));
}
constexpr float kLimiterCeiling = 30000.0f; // about 0.8 dB below full scale
// The gain comes back up in steps, from none to the whole in about a quarter
// of a second (23 ms a block).
constexpr float kLimiterRelease = 0.09f * float(kMixHeadroom);
// Only the mixer's thread touches it, between the device's open and close.
float limiterGain = float(kMixHeadroom);
// Samples the mixer's own sum cut off at full scale, before the limiter.
std::atomic<int64_t> samplesClipped{0};

void LimitBlock(int16_t* samples, int count) {
    int peak = 0;
    int64_t clipped = 0;
    for (int i = 0; i < count; ++i) {
        const int magnitude = samples[i] < 0 ? -int(samples[i]) : int(samples[i]);
        if (magnitude > peak) peak = magnitude;
        if (magnitude >= 32767) ++clipped;
    }
    if (clipped > 0) samplesClipped += clipped;
    const float makeUp = float(kMixHeadroom);
    const float allowed =
        peak > 0 && float(peak) * makeUp > kLimiterCeiling ? kLimiterCeiling / float(peak) : makeUp;
    // Down at once for the whole block (the block's peak is known before any
    // of it plays), up again gradually, in a ramp across the block.
    float from = limiterGain;
    float to = allowed;
    if (allowed < limiterGain) {
        from = allowed;
    } else {
        to = limiterGain + kLimiterRelease < allowed ? limiterGain + kLimiterRelease : allowed;
    }
    limiterGain = to;
    if (from == makeUp && to == makeUp) {
        for (int i = 0; i < count; ++i) samples[i] = int16_t(samples[i] * kMixHeadroom);
        return;
    }
    const float step = count > 1 ? (to - from) / float(count - 1) : 0.0f;
    for (int i = 0; i < count; ++i) {
        float value = float(samples[i]) * (from + step * float(i));
        if (value > kLimiterCeiling) value = kLimiterCeiling;
        if (value < -kLimiterCeiling) value = -kLimiterCeiling;
        samples[i] = int16_t(std::lround(value));
    }
}

void SDLCALL FinishMix(void*, Uint8* stream, int bytes) {
    LimitBlock(reinterpret_cast<int16_t*>(stream), bytes / kBytesPerSample);
    framesMixed += bytes / (kAudioChannels * kBytesPerSample);
}

int32_t Clamped(int32_t volume) {
    if (volume < kVolumeSilent) return kVolumeSilent;
    if (volume > kVolumeFull) return kVolumeFull;
    return volume;
}

// The mixer's volume steps (0 to 128) nearest to the gain of a level, times
// `share` of the mixer's full volume.
int MixerSteps(int32_t volume, bool keepAudible, double share = 1.0) {
    if (volume <= kVolumeSilent) return 0;
    double gain = std::pow(10.0, double(volume) / 2000.0);
    int steps = int(std::lround(gain * MIX_MAX_VOLUME * share));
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

struct SongLock {
    SongLock() { SDL_LockMutex(songLock); }
    ~SongLock() { SDL_UnlockMutex(songLock); }
};

// Under the lock.
bool StartSong(AudioSong* song, bool endless) {
    if (!song->music || Mix_PlayMusic(song->music, endless ? -1 : 0) != 0) return false;
    song->played = true;
    state.playing = song;
    return true;
}

int SDLCALL MakeSong(void* data) {
    AudioSong* song = static_cast<AudioSong*>(data);
    MarkStartUp("tune");
    Mix_Music* music = LoadMidi(song->file);
    MarkStartUp("tune loaded");
    SongLock lock;
    song->music = music;
    song->ready = true;
    if (song->playAsked) StartSong(song, song->endless);
    song->playAsked = false;
    return 0;
}

// The first making done, whichever thread did it.
void AwaitSong(AudioSong* song) {
    if (!song->maker) return;
    SDL_WaitThread(song->maker, nullptr);
    song->maker = nullptr;
}

} // namespace

int32_t TruncatedLevel(float level) {
    if (!(level > float(kVolumeSilent))) return kVolumeSilent;
    if (level > float(kVolumeFull)) return kVolumeFull;
    return int32_t(level);
}

namespace {

bool OpenQuietly() {
    // Every audio library SDL tries prints its own failure; without a device
    // the player gets the one line below instead.
    QuietStderr quiet;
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
    return true;
}

} // namespace

bool OpenAudioDevice() {
    if (state.open) return true;
    if (!OpenQuietly()) {
        std::fprintf(stderr, "vesk: no audio device: playing without sound\n");
        return false;
    }
    framesMixed = 0;
    limiterGain = float(kMixHeadroom);
    samplesClipped = 0;
    Mix_VolumeMusic(MixerSteps(state.musicVolume, true, 1.0 / kMixHeadroom));
    Mix_SetPostMix(FinishMix, nullptr);
    state.open = true;
    return true;
}

void CloseAudioDevice() {
    if (!state.open) return;
    // Nobody hears a test's mix: its log tells of a sum the headroom missed.
    if (samplesClipped > 0)
        std::fprintf(stderr, "audio: the mix ran past full scale in %lld samples\n",
                     static_cast<long long>(samplesClipped.load()));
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

int64_t AudioSamplesClipped() {
    return samplesClipped;
}

bool ClaimAudioVoices() {
    if (!state.open) return false;
    if (state.voicesClaimed) return true;
    if (Mix_AllocateChannels(kAudioVoices) != kAudioVoices) return false;
    if (Mix_ReserveChannels(kAudioVoices) != kAudioVoices) return false;
    for (int voice = 0; voice < kAudioVoices; ++voice) {
        Mix_Volume(voice, MIX_MAX_VOLUME);
        voiceGains[voice] = VoiceGain(kVolumeFull);
    }
    state.voicesClaimed = true;
    return true;
}

void ReleaseAudioVoices() {
    if (!state.voicesClaimed) return;
    for (int voice = 0; voice < kAudioVoices; ++voice) {
        FreeVoice(voice);
        Mix_UnregisterAllEffects(voice);
    }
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
    voiceGains[index] = VoiceGain(kVolumeFull);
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
    // The mixer drops a channel's effects whenever it stops playing, also
    // when a play restarts it: stopped first, the channel takes its gain
    // before the play, so no block of it is mixed without.
    Mix_HaltChannel(index);
    Mix_UnregisterAllEffects(index);
    if (Mix_RegisterEffect(index, ScaleVoice, nullptr, nullptr) == 0) return false;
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
    voiceGains[index] = VoiceGain(voice->volume);
    return true;
}

int32_t AudioBufferVolume(int index) {
    Voice* voice = BufferAt(index);
    return voice ? voice->volume : kVolumeSilent;
}

AudioSong* LoadAudioSong(const char* name, AudioSongCheck check, std::string& why) {
    why.clear();
    if (!state.open || !name) return nullptr;
    FILE* file = OpenFile(name, "rb");
    if (!file) {
        why = kAudioFileMissing;
        return nullptr;
    }
    const long long size = BytesLeft(file, 0);
    std::vector<uint8_t> bytes;
    if (size >= 4 && size <= kMaxSongBytes) {
        bytes.resize(size_t(size));
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    }
    std::fclose(file);
    if (size > kMaxSongBytes) {
        why = "larger than " + std::to_string(kMaxSongBytes) + " bytes";
        return nullptr;
    }
    // A standard MIDI file only: the synthesiser is the one music player the
    // game has, and it takes nearly anything for MIDI.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "MThd", 4) != 0) {
        why = "not a MIDI file";
        return nullptr;
    }
    if (check) why = check(bytes.data(), bytes.size());
    if (!why.empty()) return nullptr;
    // The file was read whole and checked; its synthesiser is made on a
    // thread (a refusal there, which a checked file should not meet, leaves
    // the song silent).
    if (!songLock) songLock = SDL_CreateMutex();
    if (!songLock) {
        why = "no lock for the synthesiser's thread";
        return nullptr;
    }
    AudioSong* song = new AudioSong;
    song->file = std::move(bytes);
    song->maker = SDL_CreateThread(MakeSong, "vesk-tune", song);
    if (!song->maker) MakeSong(song); // no thread: made here and now
    song->next = state.songs;
    state.songs = song;
    return song;
}

void FreeAudioSong(AudioSong* song) {
    if (!song) return;
    for (AudioSong** link = &state.songs; *link; link = &(*link)->next) {
        if (*link != song) continue;
        *link = song->next;
        AwaitSong(song);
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
    {
        SongLock lock;
        if (!song->ready) {
            song->playAsked = true;
            song->endless = endless;
            if (state.playing && state.playing != song) Mix_HaltMusic();
            state.playing = song;
            return true;
        }
    }
    if (!song->music) return false; // a song its synthesiser refused
    if (song->played) {
        Mix_Music* fresh = LoadMidi(song->file);
        if (!fresh) return false;
        if (state.playing == song) Mix_HaltMusic();
        Mix_FreeMusic(song->music);
        song->music = fresh;
    }
    SongLock lock;
    return StartSong(song, endless);
}

bool StopAudioSong(AudioSong* song) {
    if (!state.open || !song) return false;
    SongLock lock;
    song->playAsked = false;
    if (state.playing == song) {
        Mix_HaltMusic();
        state.playing = nullptr;
    }
    return true;
}

bool AudioSongReady(AudioSong* song) {
    if (!state.open || !song || !songLock) return false;
    SongLock lock;
    return song->ready;
}

bool AudioSongPlaying(AudioSong* song) {
    if (!state.open || !song || !songLock) return false;
    SongLock lock;
    // One still being made plays as soon as it is.
    return state.playing == song && (song->playAsked || Mix_PlayingMusic());
}

bool SetMusicVolume(int32_t volume) {
    if (!state.open) return false;
    state.musicVolume = Clamped(volume);
    Mix_VolumeMusic(MixerSteps(state.musicVolume, true, 1.0 / kMixHeadroom));
    return true;
}

int32_t MusicVolume() {
    return state.musicVolume;
}
