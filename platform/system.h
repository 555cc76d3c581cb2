// The platform's own start and end, around everything else it serves.
#pragma once

// False when no display can be reached: not when SDL would fall back to
// drawing into memory, unless SDL_VIDEODRIVER asked for that.
bool StartPlatform();
void StopPlatform();
