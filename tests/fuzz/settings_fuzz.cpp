// The settings file: whatever its bytes, every setting reads as a value it
// allows, and once the store has written the file again it reads back with
// no complaint and the same values.
#include "fuzz/fuzz_support.h"
#include "platform/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr IntSetting kInt{"music_volume", 4, 0, 6};
constexpr FloatSetting kFloat{"ai_skill", 1.0f, 0.0f, 1.0f};
constexpr BoolSetting kBool{"fullscreen", true};
const char* const kNames[] = {"internet", "lan"};
constexpr ChoiceSetting kChoice{"connection", 0, kNames, 2};
constexpr TextSetting kText{"server_address", "", 15, nullptr};

int complaints = 0;
void Count(const std::string&) {
    ++complaints;
}

struct Values {
    int32_t i;
    float f;
    bool b;
    int c;
    std::string t;
    bool operator==(const Values& o) const {
        return i == o.i && f == o.f && b == o.b && c == o.c && t == o.t;
    }
};

Values Read(SettingsStore& store) {
    Values v{store.Get(kInt), store.Get(kFloat), store.Get(kBool), store.Get(kChoice),
             store.Get(kText)};
    FuzzCheck(v.i >= kInt.min && v.i <= kInt.max, "a whole number within its range");
    FuzzCheck(v.f >= kFloat.min && v.f <= kFloat.max, "a number within its range");
    FuzzCheck(v.c >= 0 && v.c < kChoice.count, "one of the choices");
    FuzzCheck(v.t.size() <= kText.maxLength, "text no longer than allowed");
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input as the settings file of a folder of this process's own.
    const std::string file = InputFile(data, size, "settings.cfg");
    const std::string folder = file + ".d";
    mkdir(folder.c_str(), 0700);
    std::rename(file.c_str(), (folder + "/settings.cfg").c_str());

    SettingsStore store;
    store.Open(folder);
    const Values first = Read(store);
    // A change writes the file again; what it wrote reads back whole.
    store.Set(kInt, first.i == 0 ? 1 : 0);
    SettingsStore again;
    complaints = 0;
    again.SetReporter(Count);
    again.Open(folder);
    Values second = Read(again);
    again.ReportProblems();
    FuzzCheck(complaints == 0 || size > SettingsStore::kFileLimit,
              "a file the store wrote reads back without a complaint");
    FuzzCheck(second.i == (first.i == 0 ? 1 : 0), "the change was kept");
    second.i = first.i;
    FuzzCheck(second == first || size > SettingsStore::kFileLimit, "every other value was kept");
    unlink((folder + "/settings.cfg").c_str());
    rmdir(folder.c_str());
    return 0;
}
