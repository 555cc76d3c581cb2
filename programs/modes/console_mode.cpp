#include "programs/modes/console_mode.h"

#include "game/game_mode.h"
#include "media/console_text.h"
#include "platform/gl.h"

namespace {

class ConsoleView : public gameMode {
public:
    void Enter() override {
        // The sky box, loaded last at start-up, leaves the decal mode that
        // the duel's own later loads replace; text needs modulation.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ConsoleClear();
        ConsolePrintf("AB\n~C\n");
        ConsolePrintf("%s`%d\n", "Vesk", 42);
        ConsolePutSpecial(2);
        ConsolePrintString("done");
    }
};

} // namespace

gameMode& ConsoleMode() {
    static ConsoleView mode;
    return mode;
}
