// The two process-wide switches read by the frame and the sound code.
#pragma once

class CUserOptions {
public:
    virtual ~CUserOptions() = default;
    int stencilInUse = 1; // start-up clears it, so the frame never clears a stencil buffer
    int soundOn = 1;      // effects and music exist only while it is on; ShutdownSound turns it off
};

extern CUserOptions userOptions;
