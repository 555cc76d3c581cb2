#include "models/arena.h"

#include <cstdarg>
#include <cstdio>

void Arena::ReportHazard(int type, const Vector3& position) const {
    if (reportHazard) reportHazard(type, position);
}

bool Arena::LaunchSpell(const SpellLaunch& launch) const {
    return launchSpell ? launchSpell(launch) : false;
}

int Arena::SideOf(const Wizard* wizard) const {
    if (wizard && wizard == wizards[0]) return 0;
    if (wizard && wizard == wizards[1]) return 1;
    return -1;
}

void Arena::LogEvent(const char* format, ...) const {
    if (!matchLog) return;
    // Events are a word and a few numbers; a line on the stack keeps the
    // frame free of allocation.
    char line[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    matchLog(line);
}
