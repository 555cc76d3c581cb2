/*
 * Runs a command line under timeout through a pipe, gathers what it prints, then turns the shell's
 * status into an exit code.
 */
#include "support/command_run.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

CommandRun RunCommand(const std::string& command, int seconds) {
    CommandRun run;
    const std::string line = "timeout " + std::to_string(seconds) + " sh -c '" + command + "' 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // pclose waits for the command to end, so the pipe is drained first; an end by signal gives
    // -1.
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
