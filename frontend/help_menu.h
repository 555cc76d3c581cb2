// The help pages: three pages of text in the console over a dark panel,
// shown inside the duel while its help flag is set; they take the duel's
// input while shown.
#pragma once

#include <cstdint>

constexpr int kHelpPageCount = 3;

class HelpMenu {
public:
    // `shown` is the owner's flag that puts the pages up; LeaveHelp clears it
    // and then calls `left`, where the owner opens its main menu when it is
    // in its intro. Either may be null.
    explicit HelpMenu(bool* shown = nullptr, void (*left)() = nullptr) : shown(shown), left(left) {}
    virtual ~HelpMenu() = default;

    // Instead of the rest of the duel's update while shown: Space or Escape
    // leaves, Up and Down turn the pages round.
    void HandleInput();
    // After the scene and the heads-up display while shown.
    void Draw();
    // Clears the console and the flag and gives the console back its usual
    // 32-pixel cells of the console glyphs.
    void LeaveHelp();

    int32_t page = 0; // 0 to 2, kept between showings

private:
    bool* shown;
    void (*left)();
};
