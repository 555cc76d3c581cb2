// The platform's own start and end, around everything else it serves.
#pragma once

// False when the window system cannot be reached at all.
bool StartPlatform();
void StopPlatform();
