// The configuration file: one setting, the other machine's address for a
// network duel over the internet.
#pragma once

#include <string>

class Config {
public:
    static constexpr int kAddressLength = 15;

    virtual ~Config() = default;

    // Reads the first setting of the file: whatever stands before "=" is the
    // key and is not looked at; the value is what stands between the next
    // two double quotes, cut to 15 characters. A file that cannot be opened
    // leaves the address as it was. Always true.
    bool Read(const char* fileName);

    char serverAddress[kAddressLength + 1] = {};
};

// Where config.cfg is read from: the folder the game was started in, then the
// player's settings folder (when the run keeps settings), then the data
// folder. The first that holds the file wins; with none, the data folder's
// name, which then reads as a missing file.
std::string ConfigFilePath();
