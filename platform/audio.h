// The game's one audio output: effects and music mixed together at 22050 Hz,
// 16-bit stereo. Each effect buffer plays on a voice of its own; the music is
// one MIDI song at a time, synthesised with a pinned General MIDI soundfont.
// Volumes are in hundredths of a decibel: 0 is full level, -10000 silence.
//
// Every call is safe with the device closed, a voice out of range or a null
// song: it does nothing and reports failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kAudioRate = 22050;
constexpr int kAudioChannels = 2;
// The effects' voices, numbered 0 to kAudioVoices - 1.
constexpr int kAudioVoices = 32;
constexpr int32_t kVolumeFull = 0;
constexpr int32_t kVolumeSilent = -10000;
// The largest effect buffer, in bytes (about 50 minutes of stereo).
constexpr uint32_t kMaxAudioBufferBytes = 0x0FFFFFFF;
// A level computed in floating point, truncated toward 0 as a whole number of
// hundredths of a decibel; beyond the range (or not a number) it is held at
// the nearer bound (silence for not a number).
int32_t TruncatedLevel(float level);
// The soundfont every MIDI song is played with.
extern const char* const kSoundFontPath;

// Opens the output at the mixing format; when the hardware takes another
// format, SDL converts to it, so the game always mixes at 22050 Hz, 16-bit
// stereo. False when there is no audio driver or device, or it fails to open.
bool OpenAudioDevice();
// Stops everything, frees every buffer and song and closes the output.
void CloseAudioDevice();
bool AudioDeviceOpen();
// Whether the open device mixes at exactly kAudioRate, 16-bit, kAudioChannels.
bool AudioDeviceHasMixFormat();
// Sample frames mixed since the device opened. Tests and the tune render
// wait on this rather than on the clock.
int64_t AudioFramesMixed();
// Samples the mixer's own 16-bit sum cut off at full scale since the device
// opened, before the limiter brings the mix back below it: 0 while the
// headroom holds.
int64_t AudioSamplesClipped();

// Sets the voices aside for the effects so that nothing else can play on
// them. False when the mixer cannot give that many.
bool ClaimAudioVoices();
// Stops every voice and hands them back.
void ReleaseAudioVoices();

// Effect buffers: one per voice. A buffer holds 16-bit PCM at kAudioRate
// with 1 or 2 channels; it is created, filled between Lock and Unlock, and
// only then can it play. Its volume starts at full level.
bool CreateAudioBuffer(int voice, int channels, uint32_t bytes);
// The buffer's bytes to fill, zeroed at creation; null unless created.
uint8_t* LockAudioBuffer(int voice);
// Hands the filled bytes to the mixer (a trailing part frame is left out).
bool UnlockAudioBuffer(int voice);
// Stops the voice and frees its buffer.
void ReleaseAudioBuffer(int voice);
// Starts the buffer from its beginning, cutting off what the voice was playing.
bool PlayAudioBuffer(int voice, bool looping);
bool StopAudioBuffer(int voice);
bool AudioBufferPlaying(int voice);
// Clamped to kVolumeSilent..kVolumeFull; the gain is 10^(volume / 2000).
bool SetAudioBufferVolume(int voice, int32_t volume);
// The volume last set, as clamped.
int32_t AudioBufferVolume(int voice);

// MIDI songs.
struct AudioSong;
// Says what is wrong with a song's bytes, or nothing when they may be played.
using AudioSongCheck = std::string (*)(const uint8_t* bytes, size_t size);
// Null when the device is closed or the file cannot be read as a song; then
// `why` says what was wrong with the file (empty for a closed device). The
// whole file is read first and handed to `check`, and a song it refuses never
// reaches the synthesiser.
AudioSong* LoadAudioSong(const char* name, AudioSongCheck check, std::string& why);
// The `why` of a file that is not there.
extern const char* const kAudioFileMissing;
void FreeAudioSong(AudioSong* song);
// Starts the song from its beginning, in place of any song playing; endless
// repeats it until stopped.
bool PlayAudioSong(AudioSong* song, bool endless);
// Stops the song if it is the one playing.
bool StopAudioSong(AudioSong* song);
bool AudioSongPlaying(AudioSong* song);
// Whether the song's synthesiser has been made (on a thread of its own, from
// its load): a song played before then starts once it is.
bool AudioSongReady(AudioSong* song);
// The music's level, like an effect's; the quietest level above silence
// stays just audible rather than rounding away.
bool SetMusicVolume(int32_t volume);
int32_t MusicVolume();
