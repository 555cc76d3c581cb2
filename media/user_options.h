// The two process-wide switches read by the frame and the sound code, and
// the Options menu's settings as they are kept between runs.
#pragma once

#include "platform/settings_store.h"

class CUserOptions {
public:
    virtual ~CUserOptions() = default;
    int stencilInUse = 1; // start-up clears it, so the frame never clears a stencil buffer
    int soundOn = 1;      // effects and music exist only while it is on; ShutdownSound turns it off
};

extern CUserOptions userOptions;

// The Options menu's values as the player last set them. The effects run
// from 0.6 to 1.0, as their slider does.
constexpr FloatSetting kEffectsVolumeSetting{"effects_volume", 1.0f, 0.6f, 1.0f};
// The music a little below the effects, as a player would set it: at 0.94,
// (1 - 0.94) x -50 dB = -3 dB, about 70 % of the effects' level.
constexpr FloatSetting kMusicVolumeSetting{"music_volume", 0.94f, 0.0f, 1.0f};
// The screen's fade: -0.5 (dark) to 0.5 (bright).
constexpr FloatSetting kBrightnessSetting{"brightness", 0.0f, -0.5f, 0.5f};
constexpr BoolSetting kInvertMouseXSetting{"invert_mouse_x", false};
constexpr BoolSetting kInvertMouseYSetting{"invert_mouse_y", false};
