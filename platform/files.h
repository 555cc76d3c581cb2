// Asset files. The game names files with "\" and "//" as separators; these
// calls open them with "/" and leave the rest of the name as it is.
#pragma once

#include <cstdio>
#include <string>

// The name with every backslash turned into a slash.
std::string NativePath(const char* name);
FILE* OpenFile(const char* name, const char* mode);
// Bytes from `position` to the end of the stream, or -1 when the stream
// cannot seek; the stream is left at `position`.
long long BytesLeft(FILE* stream, long position);
bool ChangeDirectory(const char* name);
// The name as a path from the root: a relative one from the current folder
// as it is now. Empty when the current folder cannot be read.
std::string FromCurrentFolder(const char* name);
// Finds the data folder (next to the executable in the build tree, or the
// installed share folder, unless SetDataFolder named another) and makes it
// the current directory.
bool EnterDataFolder();
// The folder EnterDataFolder goes to instead (the harness's --data); null or
// empty goes back to the search.
void SetDataFolder(const char* folder);
// The file of that name in the folder the game was started from, when it is
// there; otherwise the name as it is, which once EnterDataFolder has run
// means the data folder's. A player's own file thus wins over the data's.
std::string PreferStartFolder(const char* name);
// Back to the folder EnterDataFolder left, if it went anywhere, and to the
// search: a game started again finds its data as the first start did.
void LeaveDataFolder();
