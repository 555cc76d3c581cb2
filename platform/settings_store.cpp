// The file is read whole with a size limit and every line checked on its
// own, so a spoiled line costs only its own setting; it is written whole
// beside the old one and renamed over it, under a lock on the folder, after
// reading what another game may have written meanwhile, so two games running
// at once keep each other's changes.
#include "platform/settings_store.h"

#include "platform/settings_file.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

// Holds the settings as key and text pairs in memory and turns text into a typed value only when
// asked. Open fills `entries` through Parse, which checks the form of a line but not its meaning;
// Lookup finds the text, converts it and checks it against the setting's own rules, and Get lays
// the fallback under that. Set goes the other way: it checks the value, makes text of it, and
// Store records it and calls Write. Lookup also fills `refusedKeys`, which Write uses to drop
// spoiled values from the file. Problems gather in `problems` until ReportProblems is first
// called, so the calls run Open, the reads, then ReportProblems.
SettingsStore settings;

namespace {

constexpr const char* kFileName = "settings.cfg";
constexpr const char* kHeader =
    "# Vesk's settings, one key=value a line. A line taken out, or one the\n"
    "# game cannot read, gets its default back.\n";
// A report names this many problems and counts the rest.
constexpr size_t kProblemsNamed = 3;
// A stored value shown in a report is cut to this many characters.
constexpr size_t kValueShown = 24;

bool KeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// A declared setting's key has to pass this as well, since Parse drops a line whose key does not.
// An empty key fails, which is how Parse catches a line without '='.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > SettingsStore::kKeyLimit) return false;
    for (char c : key)
        if (!KeyCharacter(c)) return false;
    return true;
}

// Only ASCII from space to '~' passes, so a tab, a newline or a byte of an accented UTF-8 letter
// is refused. Empty text passes.
bool Printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    // The carriage return is cut at the end only, so a file saved with Windows line ends reads the
    // same: " a = 1 \r" becomes "a = 1".
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return text.substr(begin, end - begin);
}

struct ParsedFile {
    std::vector<SettingsStore::Entry> entries;
    int badLines = 0;
    // Counted from 1, as an editor shows it; 0 while no bad line has been met.
    int firstBadLine = 0;
    bool tooMany = false;
};

// Splits the text into entries with unique keys, which Find, Store and Write rely on. The last
// line needs no newline: `end` is then the text's size and `start` goes one past it, ending the
// loop.
ParsedFile Parse(const std::string& text) {
    ParsedFile parsed;
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank and comment lines are skipped, so a reported number matches the
        // line in the file.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        // Only the first '=' divides the line, so "a=b=c" gives key "a" and value "b=c". A '#'
        // counts only as the line's first character; in "a=1 # x" it belongs to the value.
        const size_t equals = line.find('=');
        const std::string key = equals == std::string::npos ? "" : Trimmed(line.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? "" : Trimmed(line.substr(equals + 1));
        if (!ValidKey(key) || value.size() > SettingsStore::kValueLimit || !Printable(value)) {
            if (parsed.badLines++ == 0) parsed.firstBadLine = lineNumber;
            continue;
        }
        // A key given twice: the later line wins, as in a shell's profile.
        bool replaced = false;
        for (SettingsStore::Entry& entry : parsed.entries) {
            if (entry.key != key) continue;
            entry.value = value;
            replaced = true;
        }
        if (replaced) continue;
        // Reached only by a new key, so a later line can still replace a value already held when
        // the list is full.
        if (parsed.entries.size() >= SettingsStore::kEntryLimit) {
            parsed.tooMany = true;
            continue;
        }
        parsed.entries.push_back({key, value, false});
    }
    return parsed;
}

std::string Shown(const std::string& value) {
    if (value.size() <= kValueShown) return value;
    return value.substr(0, kValueShown) + "...";
}

// Takes decimal text only when all of it is used: "12abc" stops at 'a' and fails. Empty text is
// refused first because strtoll would give 0 for it with nothing left over.
bool ParseInt(const std::string& text, int32_t& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // The range is checked before narrowing, so "3000000000" is refused rather than wrapped; errno
    // catches numbers too long even for long long.
    if (errno != 0 || *end != 0 || number < INT32_MIN || number > INT32_MAX) return false;
    value = int32_t(number);
    return true;
}

bool ParseFloat(const std::string& text, float& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    // "inf", "nan" and a number too large for a float, such as "1e40", all parse without
    // leftovers, so the finite check is what refuses them.
    if (*end != 0 || !std::isfinite(number)) return false;
    value = number;
    return true;
}

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char text[32];
    // Nine significant digits bring back any finite float, so the last round always leaves a right
    // text. 0.1f stops at one digit with "0.1"; 0.25f gives "0.2" at one digit and stops at two
    // with "0.25".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

const char* const kTrueWords[] = {"yes", "true", "on", "1"};
const char* const kFalseWords[] = {"no", "false", "off", "0"};

std::string RangeText(double min, double max) {
    char text[64];
    std::snprintf(text, sizeof text, "is out of range (%g to %g)", min, max);
    return text;
}

// Used for both reading and setting, so what Set takes can be read back. Parse trims values, so
// outer spaces would be lost, and a newline would split the value into two lines; both are refused
// here.
bool TextAllowed(const TextSetting& setting, const std::string& value) {
    return value.size() <= setting.maxLength && value.size() <= SettingsStore::kValueLimit &&
           Printable(value) && Trimmed(value) == value && (!setting.valid || setting.valid(value));
}

} // namespace

void SettingsStore::Open(const std::string& newFolder) {
    // Reset clears the reporter too, so it is carried across by hand.
    void (*keptReporter)(const std::string&) = reporter;
    Reset();
    reporter = keptReporter;
    folder = newFolder;
    if (folder.empty()) return;
    std::string bytes, why;
    switch (ReadSmallFile(FilePath(), kFileLimit, bytes, why)) {
    case FileReadResult::Ok:
        break;
    case FileReadResult::Missing:
        // No file yet is the normal state of a first run, so nothing is complained of.
        return;
    case FileReadResult::TooLarge:
        Complain("the file is too large (" + why + ") and was not read");
        return;
    case FileReadResult::Failed:
        Complain("the file cannot be read (" + why + ")");
        return;
    }
    ParsedFile parsed = Parse(bytes);
    entries = std::move(parsed.entries);
    if (parsed.badLines == 1) {
        Complain("line " + std::to_string(parsed.firstBadLine) + " is not key=value");
    } else if (parsed.badLines > 1) {
        Complain(std::to_string(parsed.badLines) + " lines are not key=value (the first is line " +
                 std::to_string(parsed.firstBadLine) + ")");
    }
    if (parsed.tooMany)
        Complain("only its first " + std::to_string(kEntryLimit) + " settings were read");
}

void SettingsStore::Reset() {
    folder.clear();
    entries.clear();
    refusedKeys.clear();
    problems.clear();
    reported = false;
    writeFailureTold = false;
    reporter = nullptr;
}

std::string SettingsStore::FilePath() const {
    return folder.empty() ? "" : folder + "/" + kFileName;
}

void SettingsStore::SetReporter(void (*report)(const std::string& line)) {
    reporter = report;
}

void SettingsStore::ReportProblems() {
    // Set even when there is no reporter: the problems then stay, and the first new one after a
    // reporter is set sends them all.
    reported = true;
    if (problems.empty() || !reporter) return;
    std::string line = "settings: " + FilePath() + ": ";
    for (size_t i = 0; i < problems.size() && i < kProblemsNamed; ++i) {
        if (i > 0) line += "; ";
        line += problems[i];
    }
    // With five problems, three are named and the line goes on with "and 2 more".
    if (problems.size() > kProblemsNamed)
        line += "; and " + std::to_string(problems.size() - kProblemsNamed) + " more";
    line += "; defaults are used for what could not be read";
    // Emptied before the call, so a reporter that leads to another complaint does not get these
    // again.
    problems.clear();
    reporter(line);
}

void SettingsStore::Complain(const std::string& what) {
    problems.push_back(what);
    if (reported) ReportProblems();
}

// A key is told about once, however often it is read, until Store takes a new value for it or
// Reset clears the list.
void SettingsStore::Refuse(const char* key, const std::string& value, const char* why) {
    for (const std::string& refused : refusedKeys)
        if (refused == key) return;
    refusedKeys.push_back(key);
    Complain(std::string(key) + "=" + Shown(value) + " " + why);
}

// The pointer is into `entries` and holds only until that vector next changes.
const SettingsStore::Entry* SettingsStore::Find(const char* key) const {
    for (const Entry& entry : entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

// `value` is written only on success, in every overload; Get depends on this to keep the fallback
// it put there.
bool SettingsStore::Lookup(const IntSetting& setting, int32_t& value) {
    const Entry* entry = Find(setting.key);
    if (!entry) return false;
    int32_t number = 0;
    if (!ParseInt(entry->value, number)) {
        Refuse(setting.key, entry->value, "is not a whole number");
        return false;
    }
    if (number < setting.min || number > setting.max) {
        // The temporary string lives until the whole call ends, so Refuse can use its characters,
        // but must copy what it keeps.
        Refuse(setting.key, entry->value, RangeText(setting.min, setting.max).c_str());
        return false;
    }
    value = number;
    return true;
}

bool SettingsStore::Lookup(const FloatSetting& setting, float& value) {
    const Entry* entry = Find(setting.key);
    if (!entry) return false;
    float number = 0.0f;
    if (!ParseFloat(entry->value, number)) {
        Refuse(setting.key, entry->value, "is not a number");
        return false;
    }
    if (!(number >= setting.min && number <= setting.max)) {
        Refuse(setting.key, entry->value, RangeText(setting.min, setting.max).c_str());
        return false;
    }
    value = number;
    return true;
}

bool SettingsStore::Lookup(const BoolSetting& setting, bool& value) {
    const Entry* entry = Find(setting.key);
    if (!entry) return false;
    for (const char* word : kTrueWords) {
        if (strcasecmp(entry->value.c_str(), word) != 0) continue;
        value = true;
        return true;
    }
    for (const char* word : kFalseWords) {
        if (strcasecmp(entry->value.c_str(), word) != 0) continue;
        value = false;
        return true;
    }
    Refuse(setting.key, entry->value, "is not yes or no");
    return false;
}

bool SettingsStore::Lookup(const ChoiceSetting& setting, int& value) {
    const Entry* entry = Find(setting.key);
    if (!entry) return false;
    for (int i = 0; i < setting.count; ++i) {
        if (strcasecmp(entry->value.c_str(), setting.names[i]) != 0) continue;
        value = i;
        return true;
    }
    std::string why = "is not one of";
    for (int i = 0; i < setting.count; ++i) why += std::string(i ? ", " : " ") + setting.names[i];
    Refuse(setting.key, entry->value, why.c_str());
    return false;
}

bool SettingsStore::Lookup(const TextSetting& setting, std::string& value) {
    const Entry* entry = Find(setting.key);
    if (!entry) return false;
    if (!TextAllowed(setting, entry->value)) {
        Refuse(setting.key, entry->value, "is not allowed here");
        return false;
    }
    value = entry->value;
    return true;
}

int32_t SettingsStore::Get(const IntSetting& setting) {
    int32_t value = setting.fallback;
    Lookup(setting, value);
    return value;
}

float SettingsStore::Get(const FloatSetting& setting) {
    float value = setting.fallback;
    Lookup(setting, value);
    return value;
}

bool SettingsStore::Get(const BoolSetting& setting) {
    bool value = setting.fallback;
    Lookup(setting, value);
    return value;
}

int SettingsStore::Get(const ChoiceSetting& setting) {
    int value = setting.fallback;
    Lookup(setting, value);
    return value;
}

std::string SettingsStore::Get(const TextSetting& setting) {
    std::string value = setting.fallback ? setting.fallback : "";
    Lookup(setting, value);
    return value;
}

bool SettingsStore::Set(const IntSetting& setting, int32_t value) {
    if (value < setting.min || value > setting.max) return false;
    return Store(setting.key, std::to_string(value));
}

bool SettingsStore::Set(const FloatSetting& setting, float value) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused.
    if (!(value >= setting.min && value <= setting.max)) return false;
    return Store(setting.key, FloatText(value));
}

bool SettingsStore::Set(const BoolSetting& setting, bool value) {
    return Store(setting.key, value ? "yes" : "no");
}

bool SettingsStore::Set(const ChoiceSetting& setting, int value) {
    if (value < 0 || value >= setting.count) return false;
    // The name is stored, not the index, so reordering the names leaves existing files with the
    // same meaning, while renaming one makes its old text unreadable.
    return Store(setting.key, setting.names[value]);
}

bool SettingsStore::Set(const TextSetting& setting, const std::string& value) {
    if (!TextAllowed(setting, value)) return false;
    return Store(setting.key, value);
}

bool SettingsStore::Store(const char* key, const std::string& value) {
    Entry* entry = nullptr;
    for (Entry& candidate : entries)
        if (candidate.key == key) entry = &candidate;
    // Nothing is written for an equal value, but it is marked as this run's own, so the next write
    // puts it over what another game stored.
    if (entry && entry->value == value) {
        entry->changed = true;
        return true;
    }
    if (!entry) {
        // A new key always has a place, however full the file was.
        entries.push_back({key, value, true});
    } else {
        entry->value = value;
        entry->changed = true;
    }
    // A value now set is the player's own, not a spoiled one to tell about.
    for (size_t i = 0; i < refusedKeys.size(); ++i)
        if (refusedKeys[i] == key) refusedKeys.erase(refusedKeys.begin() + long(i));
    // The result is not passed on: the value is kept in memory either way, and Write does its own
    // complaining.
    Write();
    return true;
}

bool SettingsStore::Write() {
    if (folder.empty()) return true;
    std::string why;
    if (!MakeFolders(folder, why)) {
        // One flag covers both kinds of failure, so only the first is told until Reset clears it.
        if (!writeFailureTold)
            Complain("the folder cannot be made (" + why + "); settings are not kept");
        writeFailureTold = true;
        return false;
    }
    // The folder must exist before it can be locked. The lock is taken before the file is read and
    // lives until the return, after the replacement.
    FolderLock lock(folder);
    // What the file holds now (another game may have written since we read
    // it), with this run's changes over it.
    // A file that cannot be read now is replaced by all this run holds.
    std::string bytes;
    std::vector<Entry> merged = entries;
    // Entries this run only read are left out in favour of the file's, so another game's change or
    // removal stands. Parse keeps no comments or bad lines, so these are not written back.
    if (ReadSmallFile(FilePath(), kFileLimit, bytes, why) == FileReadResult::Ok)
        merged = Parse(bytes).entries;
    for (const Entry& entry : entries) {
        if (!entry.changed) continue;
        bool found = false;
        for (Entry& other : merged) {
            if (other.key != entry.key) continue;
            other.value = entry.value;
            // The mark protects the entry from both removals below.
            other.changed = true;
            found = true;
        }
        // A full file of 256 entries and one new key make 257. The trimming below goes from the
        // end, passes the new entry because it is marked, and drops the last unmarked one.
        if (!found) merged.push_back(entry);
    }
    // A value that could not be read gave its default; the file keeps the
    // default from now on rather than the spoiled line.
    for (const std::string& key : refusedKeys) {
        // Keys are unique here, so the entry skipped after an erase cannot be a second match.
        for (size_t i = 0; i < merged.size(); ++i)
            if (merged[i].key == key && !merged[i].changed) merged.erase(merged.begin() + long(i));
    }
    // Within the limit a reader takes, this run's own values first.
    for (size_t i = merged.size(); i-- > 0 && merged.size() > kEntryLimit;)
        if (!merged[i].changed) merged.erase(merged.begin() + long(i));
    std::string text = kHeader;
    for (const Entry& entry : merged) text += entry.key + "=" + entry.value + "\n";
    if (!ReplaceFile(FilePath(), text, why)) {
        if (!writeFailureTold)
            Complain("the file cannot be written (" + why + "); settings are not kept");
        writeFailureTold = true;
        return false;
    }
    return true;
}
