/*
 * Events queued through ScheduleAt play in a later RunScriptedGame, which sets the process-wide
 * switches first and then blocks until RunGame returns.
 */
#include "support/scripted_run.h"

#include "app/main_loop.h"
#include "game/game_hooks.h"
#include "harness/scripted_events.h"
#include "platform/clock.h"
#include "platform/message_box.h"

#include <gtest/gtest.h>

void ScheduleAt(int frame, EventKind kind, int code) {
    // A refused event fails the test, but ASSERT_TRUE returns only from this helper, so the caller
    // carries on.
    ASSERT_TRUE(ScheduleEvent(frame, {kind, 0, code, 0, 0}));
}

int RunScriptedGame(gameMode& mode, int frames) {
    SetMessageBoxesLogOnly(true);
    UseScriptedEvents();
    UseFixedStepClock();
    SetFrameLimit(frames);
    SetStartupMode(&mode);
    LaunchOptions options;
    options.windowed = true;
    options.hiddenWindow = true;
    options.fixedSeed = true;
    return RunGame(options);
}

void UseFrameLoopForBlockingReads() {
    InstallBlockingReadHooks();
}
