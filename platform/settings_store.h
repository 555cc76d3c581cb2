// The settings kept between runs: plain text a player can read and edit, one
// "key=value" a line in settings.cfg of the player's settings folder. Read at
// start, written the moment one changes. A value missing, of the wrong type
// or out of range gives its setting's fallback; what could not be read is
// told once, in one line, through the reporter.
//
// Adding a setting: declare it once, beside the code that owns it, as one of
// the kinds below, for example
//
//     constexpr IntSetting kMusicVolume{"music_volume", 4, 0, 6};
//
// read it where the game starts with `settings.Get(kMusicVolume)` and, when
// the player changes it, call `settings.Set(kMusicVolume, position)`. Keys are
// lower-case letters, digits and '_'; a key keeps its meaning for good (give a
// changed meaning a new key), and keys this version does not know are kept
// in the file as they were, for the version that wrote them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A whole number from `min` to `max`.
struct IntSetting {
    const char* key;
    int32_t fallback;
    int32_t min, max;
};

// A finite number from `min` to `max`.
struct FloatSetting {
    const char* key;
    float fallback;
    float min, max;
};

// Written "yes" or "no"; "true", "false", "on", "off", "1" and "0" are read too.
struct BoolSetting {
    const char* key;
    bool fallback;
};

// One of `count` names, written as the name; the value is its index.
struct ChoiceSetting {
    const char* key;
    int fallback;
    const char* const* names;
    int count;
};

// Printable text of at most `maxLength` characters that `valid` (when not
// null) accepts.
struct TextSetting {
    const char* key;
    const char* fallback;
    size_t maxLength;
    bool (*valid)(const std::string& value);
};

class SettingsStore {
public:
    // What the file may hold: anything larger is not read at all.
    static constexpr size_t kFileLimit = 64 * 1024;
    static constexpr size_t kKeyLimit = 64;
    static constexpr size_t kValueLimit = 512;
    static constexpr size_t kEntryLimit = 256;

    // Reads `folder`/settings.cfg and keeps writing there. An empty folder
    // keeps the settings for this run only (the harness and the tests).
    // Problems with the file are held for ReportProblems; the reporter stays.
    void Open(const std::string& folder);
    // Back to no folder and no values, as a fresh process has it.
    void Reset();
    bool Kept() const { return !folder.empty(); }
    const std::string& Folder() const { return folder; }
    std::string FilePath() const;

    // Where the one-line reports go (the game's console); none keeps them
    // until one is set.
    void SetReporter(void (*report)(const std::string& line));
    // Tells what could not be read so far, in one line, and from then on
    // tells each new problem as it is met. The game calls it once its start
    // has read every setting.
    void ReportProblems();

    // The stored value when it is valid, else the fallback.
    int32_t Get(const IntSetting& setting);
    float Get(const FloatSetting& setting);
    bool Get(const BoolSetting& setting);
    int Get(const ChoiceSetting& setting);
    std::string Get(const TextSetting& setting);
    // The same, but false (and `value` untouched) when nothing valid is stored.
    bool Lookup(const IntSetting& setting, int32_t& value);
    bool Lookup(const FloatSetting& setting, float& value);
    bool Lookup(const BoolSetting& setting, bool& value);
    bool Lookup(const ChoiceSetting& setting, int& value);
    bool Lookup(const TextSetting& setting, std::string& value);

    // Keeps the value and writes the file when it changed. False, with
    // nothing changed, for a value the setting does not allow; a value that
    // could not be written is still kept for this run, and the failure told
    // once.
    bool Set(const IntSetting& setting, int32_t value);
    bool Set(const FloatSetting& setting, float value);
    bool Set(const BoolSetting& setting, bool value);
    bool Set(const ChoiceSetting& setting, int value);
    bool Set(const TextSetting& setting, const std::string& value);

    // One line of the file, as read or set.
    struct Entry {
        std::string key, value;
        bool changed = false; // set in this run, so it wins when the file is written
    };
    const std::vector<Entry>& Entries() const { return entries; }

private:
    const Entry* Find(const char* key) const;
    bool Store(const char* key, const std::string& value);
    bool Write();
    void Complain(const std::string& what);
    // Complains once about a key's stored value.
    void Refuse(const char* key, const std::string& value, const char* why);

    std::string folder;
    std::vector<Entry> entries;
    std::vector<std::string> refusedKeys;
    std::vector<std::string> problems;
    bool reported = false;
    bool writeFailureTold = false;
    void (*reporter)(const std::string& line) = nullptr;
};

// The game's settings, for the whole run.
extern SettingsStore settings;
