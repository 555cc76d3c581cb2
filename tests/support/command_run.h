// Runs a shell command for a test and keeps what it printed.
#pragma once

#include <string>
#include <vector>

struct CommandRun {
    int code = -1;      // the exit code; 124 when it ran past its time
    std::string output; // stdout and stderr together
};

// The command goes to sh between single quotes, so it holds none itself. A
// hang is a fault too: the command is ended after `seconds`.
CommandRun RunCommand(const std::string& command, int seconds = 60);
std::vector<std::string> Lines(const std::string& text);
