// The generator's steps. Each writes one group of the game's data files under
// dataDir and reports failure with a message on stderr. A new group is a
// function declared here, defined in its own tools/*.cpp and listed once in
// the step table of vesk_assets.cpp.
#pragma once

#include <string>

bool WriteIsland(const std::string& dataDir);
bool WriteSky(const std::string& dataDir);
bool WriteStamps(const std::string& dataDir);
bool WriteHudPictures(const std::string& dataDir);
bool WriteFont(const std::string& dataDir);
bool WriteIntroPictures(const std::string& dataDir);
bool WriteWizardModel(const std::string& dataDir);
bool WriteTreesModel(const std::string& dataDir);
bool WriteSoundEffects(const std::string& dataDir);
bool WriteTune(const std::string& dataDir);
// The desktop's icon at every size, and the window's.
bool WriteDesktopIcon(const std::string& dataDir);
