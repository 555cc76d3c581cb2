// The help's first page names the controls the player has: a rebound key in
// place of the one it replaced, and the pad's controls while one is plugged
// in, inside the page's panel.
#include "frontend/help_menu.h"
#include "media/console_text.h"
#include "media/key_bindings.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "support/console_layout.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each call builds a fresh HelpMenu, so the text follows the bindings and the pad as they are at
// that moment. The result is a copy and outlives the next draw.
std::string PageOne() {
    HelpMenu help;
    help.page = 0;
    help.Draw();
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

// The events waiting after the change are taken until none is left, and only then is the
// controller read. A failed ASSERT_TRUE returns from this helper alone; the calling test runs on.
void PlugIn(bool in) {
    ASSERT_TRUE(in ? AttachVirtualPad(false) : DetachVirtualPad());
    Event event;
    while (TakeEvent(event)) {
    }
    ReadController();
}

using HelpControls = GLTest;

} // namespace

TEST_F(HelpControls, AReboundKeyAndAPluggedInPadAreNamedOnTheFirstPage) {
    const std::string asBuilt = PageOne();
    EXPECT_NE(asBuilt.find("  ~~Cast Spell~~~~~~ Left button\n"), std::string::npos);
    EXPECT_NE(asBuilt.find("  ~~Tip:\n"), std::string::npos);
    EXPECT_NE(asBuilt.find("  ~~Pause, frame rate~~~~ P, F\n"), std::string::npos);

    // Slot 0 replaces what the page showed, so "Left button" becomes "G". Slot 1 adds an
    // alternative, so "P" becomes "P or K".
    ASSERT_EQ(keyBindings.Bind(PlayerAction::Cast, 0, 34), KeyBindings::BindResult::Bound);    // G
    ASSERT_EQ(keyBindings.Bind(PlayerAction::ZoomOut, 1, 45), KeyBindings::BindResult::Bound); // X
    ASSERT_EQ(keyBindings.Bind(PlayerAction::Pause, 1, 37), KeyBindings::BindResult::Bound);   // K
    std::string rebound = PageOne();
    EXPECT_NE(rebound.find("  ~~Cast Spell~~~~~~ G\n"), std::string::npos) << rebound;
    EXPECT_NE(rebound.find("  ~~Zoom in/out~~~~~ MouseWheel or Q / Z or X\n"), std::string::npos)
        << rebound;
    EXPECT_NE(rebound.find("  ~~Pause, frame rate~~~~ P or K, F\n"), std::string::npos) << rebound;
    // The rest as the page always had them.
    EXPECT_NE(rebound.find("  ~~Move~~~~~~~ cursor keys or W A S D\n"), std::string::npos);
    EXPECT_EQ(rebound.find("GAMEPAD"), std::string::npos);

    LoadGameFontForLayout();
    PlugIn(true);
    // A pad button is bound like a key, as kPadInput plus its number; the page then reads "X this
    // help".
    ASSERT_EQ(keyBindings.Bind(PlayerAction::Help, 0, kPadInput + kPadX),
              KeyBindings::BindResult::Bound);
    const std::string withPad = PageOne();
    EXPECT_EQ(withPad.find("Tip:"), std::string::npos);
    EXPECT_NE(withPad.find("A or RT casts, LB / RB the spell"), std::string::npos) << withPad;
    EXPECT_NE(withPad.find("Start the menu, X this help, Y pauses"), std::string::npos) << withPad;
    // ConsoleLines() lays out what the last PageOne() left in the console, so nothing may draw in
    // between.
    for (const auto& line : ConsoleLines()) {
        for (const PlacedGlyph& glyph : line) {
            if (!glyph.Inked()) continue;
            EXPECT_LE(glyph.x + glyph.width, 620.0f) << glyph.c;
            EXPECT_GE(glyph.y, 20.0f) << glyph.c;
        }
    }
    // Unplugging must bring the tip back in place of the pad's lines.
    PlugIn(false);
    EXPECT_NE(PageOne().find("  ~~Tip:\n"), std::string::npos);
}
