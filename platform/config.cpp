// The file is read byte by byte with fixed bounds, so a broken or hostile
// file can give a short or empty address but never a longer one.
#include "platform/config.h"

#include "platform/files.h"
#include "platform/settings_store.h"

#include <cstdio>
#include <sys/stat.h>

namespace {
constexpr int kKeyLimit = 126;
constexpr int kSkipLimit = 127;
constexpr const char* kConfigName = "config.cfg";

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

std::string ConfigFilePath() {
    const std::string inStartFolder = PreferStartFolder(kConfigName);
    if (inStartFolder != kConfigName) return inStartFolder;
    if (settings.Kept()) {
        const std::string inSettings = settings.Folder() + "/" + kConfigName;
        if (IsFile(inSettings)) return inSettings;
    }
    return kConfigName;
}

bool Config::Read(const char* fileName) {
    FILE* file = OpenFile(fileName, "rt");
    if (!file) return true;
    int c = 0;
    // The key: up to and including "=".
    for (int i = 0; i < kKeyLimit; ++i) {
        c = std::fgetc(file);
        if (c == EOF || c == '=') break;
    }
    // Up to and including the opening quote.
    for (int i = 0; i < kSkipLimit && c != EOF; ++i) {
        c = std::fgetc(file);
        if (c == '"') break;
    }
    int length = 0;
    while (c != EOF) {
        c = std::fgetc(file);
        if (c == EOF || c == '"') break;
        if (length < kAddressLength) serverAddress[length++] = char(c);
    }
    serverAddress[length] = 0;
    std::fclose(file);
    return true;
}
