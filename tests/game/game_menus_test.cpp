// The game's menus: their entries, what each entry does to the duel, the
// network client, the volumes, the brightness and the run, driven by keys.
#include "frontend/font.h"
#include "game/game_hooks.h"
#include "game/game_menus.h"
#include "media/keyboard.h"
#include "media/music.h"
#include "media/picture_sizing.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "platform/settings_store.h"
#include "platform/window.h"
#include "support/console_layout.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Everything the menus asked of the rest of the game, in order.
std::vector<std::string> calls;
std::string lastSkill;
// What the connected action answers. The leave action clears it, so after one "leave" the game
// counts as alone again.
bool peerConnected = false;
// What watchLastDuel answers: true stands for a replay that started, false for none to play.
bool replayThere = false;

// Appends and never replaces, so a test that compares the whole list also catches calls too many
// or in the wrong order.
void Record(const std::string& call) {
    calls.push_back(call);
}

MenuActions RecordingActions() {
    MenuActions actions;
    // The skill is cut to four characters, not rounded: 4/6 gives "0.666667" and is noted as
    // "0.66", 1/6 as "0.16".
    actions.startDuel = [](bool multiplayer, bool internet, bool join, double skill) {
        Record(std::string("duel ") + (multiplayer ? "multi " : "single ") +
               (internet ? "internet " : "lan ") + (join ? "join " : "host ") +
               std::to_string(skill).substr(0, 4) + (currentMenu ? " menu open" : ""));
    };
    actions.setState = [](int32_t state) {
        Record("state " + std::to_string(state) + (currentMenu ? " menu open" : ""));
    };
    actions.showHelp = [] { Record(currentMenu ? "help menu open" : "help"); };
    actions.invertMouseX = [](bool on) { Record(on ? "invert x" : "plain x"); };
    actions.invertMouseY = [](bool on) { Record(on ? "invert y" : "plain y"); };
    actions.playTestEffect = [] { Record("test effect"); };
    actions.connected = [] { return peerConnected; };
    actions.watchLastDuel = [] {
        Record(currentMenu ? "watch menu open" : "watch");
        return replayThere;
    };
    actions.leave = [] {
        Record("leave");
        peerConnected = false;
    };
    return actions;
}

// Drives the real menus with pressed keys. Each test starts with the main menu open, an empty list
// of calls, no peer and no replay; the entry numbers in the tests count from 0 and include the
// divider.
class GameMenuTest : public ::testing::Test {
protected:
    // The actions, the quit request and the keyboard are in place before the main menu opens, so
    // whatever a menu asks for from then on is recorded.
    void SetUp() override {
        calls.clear();
        peerConnected = false;
        replayThere = false;
        SetMenuActions(RecordingActions());
        SetQuitRequest([] { Record("quit"); });
        StartTestKeyboard();
        mainMenu.Open();
    }
    // One frame of input to the current menu with these keys pressed.
    void Frame(std::initializer_list<int> keys) {
        // Menus can close on a key, so a further frame needs one still open. The assertion returns
        // from Frame alone; the test itself goes on to its next line after the failure.
        PressKeys(keys);
        ASSERT_NE(currentMenu, nullptr);
        currentMenu->HandleInput();
    }
    // Down that many times, then the keys.
    void Choose(int downs, std::initializer_list<int> keys) {
        // Each Down gets a frame of its own, and the count starts from the entry selected now, not
        // from the top. A reopened menu can still stand where it was left, which the counts in the
        // tests take into account.
        for (int i = 0; i < downs; ++i) Frame({DIK_DOWN});
        Frame(keys);
    }
    static std::string Label(const miMenu_c& menu, int i) { return menu.items[i]->label; }
};

} // namespace

// Runs without the fixture, since it looks at the menus before any is opened. Sound and Music
// therefore stand at 0 here, though the volumes are full: these sliders take their places from the
// volumes on opening. The blanks and backquotes in the labels are compared too, as they are part
// of what is drawn.
TEST(GameMenus, EntriesAreBuiltAsTheGameShowsThem) {
    struct Entry {
        const char* label;
        int type;
        int value;
    };
    struct Menu {
        const miMenu_c* menu;
        const char* title;
        std::vector<Entry> entries;
    } menus[] = {
        {&mainMenu,
         "Main Menu",
         {{"Single Player ", ITEM_THING, 0},
          {"Multiplayer   ", ITEM_THING, 0},
          {"Options           ", ITEM_THING, 0},
          {"Intro/Credits        ", ITEM_THING, 0},
          {"Help", ITEM_THING, 0},
          {"Watch last duel", ITEM_THING, 0},
          {"", ITEM_DIVIDER, 0},
          {"QUIT", ITEM_THING, 0}}},
        {&singlePlayerMenu,
         "Single Player",
         {{"New Game", ITEM_THING, 0}, {"A.I. Skill", ITEM_SLIDER, 3}}},
        {&multiplayerMenu,
         "Multiplayer",
         {{"Host a game", ITEM_THING, 0},
          {"Join a game", ITEM_THING, 0},
          {"Connection", ITEM_SWITCH, 0},
          {"Server", ITEM_TEXT, 0}}},
        {&optionsMenu,
         "Options",
         {{"Sound`", ITEM_SLIDER, 0},
          {"Music`", ITEM_SLIDER, 0},
          {"Controls", ITEM_THING, 0},
          {"Bright`", ITEM_SLIDER, 3},
          {"Invert mouse X", ITEM_SWITCH, 0},
          {"Invert mouse Y", ITEM_SWITCH, 0},
          {"Resolution", ITEM_SWITCH, 2},
          {"Full screen", ITEM_SWITCH, 1}}},
    };
    for (const Menu& m : menus) {
        EXPECT_STREQ(m.menu->title, m.title);
        // Stops the test on a wrong count, because the loop below would otherwise index items past
        // the entries the menu has.
        ASSERT_EQ(m.menu->count, int(m.entries.size())) << m.title;
        for (size_t i = 0; i < m.entries.size(); ++i) {
            miMenu_c::item_c* item = m.menu->items[i];
            EXPECT_STREQ(item->label, m.entries[i].label) << m.title << " " << i;
            EXPECT_EQ(item->GetType(), m.entries[i].type) << m.title << " " << i;
            EXPECT_EQ(item->GetValue(), m.entries[i].value) << m.title << " " << i;
        }
    }
    auto names = [](const miMenu_c& menu, int i) {
        // The cast is unchecked, so this may be called for switch entries alone.
        auto* entry = static_cast<const miMenu_c::itemSwitch_c*>(menu.items[i]);
        return std::vector<std::string>(entry->valueNames, entry->valueNames + entry->valueCount);
    };
    EXPECT_EQ(names(multiplayerMenu, 2), (std::vector<std::string>{" Internet", " LAN"}));
    EXPECT_EQ(names(optionsMenu, 4), (std::vector<std::string>{"   no", "   yes"}));
    EXPECT_EQ(names(optionsMenu, 5), (std::vector<std::string>{"   no", "   yes"}));
    EXPECT_EQ(names(optionsMenu, 6), (std::vector<std::string>{"640x480", "Native", "Auto"}));
    EXPECT_EQ(names(optionsMenu, 7), (std::vector<std::string>{"   no", "   yes"}));
    // The middle of the slider: position 3 of 0 to 6 is 3/6.
    EXPECT_EQ(singlePlayerMenu.aiSkill, 0.5);
    EXPECT_TRUE(InternetConnection());
}

TEST_F(GameMenuTest, SubMenusOpenOverTheMainMenuAndEscapeComesBack) {
    const miMenu_c* subMenus[] = {&singlePlayerMenu, &multiplayerMenu, &optionsMenu};
    for (int i = 0; i < 3; ++i) {
        // Both Return and Right open a sub menu; the first pass tries Return, the other two Right.
        // Escape leaves the main menu on entry i, so one Down is enough to reach the next.
        Frame({i == 0 ? DIK_RETURN : DIK_RIGHT});
        EXPECT_EQ(currentMenu, subMenus[i]);
        EXPECT_EQ(currentMenu->parent, &mainMenu);
        Frame({DIK_ESCAPE});
        EXPECT_EQ(currentMenu, &mainMenu);
        EXPECT_EQ(mainMenu.selected, i);
        Frame({DIK_DOWN});
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameMenuTest, IntroAndHelpCloseEveryMenu) {
    Choose(3, {DIK_RETURN});
    // The state changes while the menu is still up, the other way round from the help below, which
    // is shown once the menus are gone.
    EXPECT_EQ(calls, std::vector<std::string>{"state 1 menu open"});
    EXPECT_EQ(currentMenu, nullptr);
    // Closing the menus also gives the font its cell width of 20 back.
    EXPECT_EQ(gameFont.cellWidth, 20.0f);
    calls.clear();
    mainMenu.Open();
    // The main menu reopens on entry 3, where it was left, so one Down reaches Help at 4.
    Choose(1, {DIK_RETURN});
    EXPECT_EQ(calls, std::vector<std::string>{"help"}); // after the menus closed
    EXPECT_EQ(currentMenu, nullptr);
}

// The replay starts while the menu is up and the menus close after it; with
// no replay to play the menu stays, so the player sees why nothing began.
TEST_F(GameMenuTest, WatchLastDuelClosesTheMenusOnlyWhenAReplayStarts) {
    Choose(5, {DIK_RETURN});
    EXPECT_EQ(calls, std::vector<std::string>{"watch menu open"});
    EXPECT_EQ(currentMenu, &mainMenu);
    calls.clear();
    replayThere = true;
    // No Down is needed: the menu stayed open on entry 5 after the first try.
    Frame({DIK_RETURN});
    EXPECT_EQ(calls, std::vector<std::string>{"watch menu open"});
    EXPECT_EQ(currentMenu, nullptr);
}

TEST_F(GameMenuTest, QuitActsOnEveryKeyAndLeavesAConnectedPeerFirst) {
    // Five Downs reach entry 5, and the sixth steps over the divider at 6 to QUIT at 7.
    Choose(5, {DIK_DOWN}); // over the divider
    ASSERT_EQ(mainMenu.selected, 7);
    for (int key : {DIK_LEFT, DIK_RIGHT, DIK_RETURN}) {
        calls.clear();
        // The recorded quit ends nothing and the menu stays open, which lets the next key be tried
        // on the same entry.
        Frame({key});
        EXPECT_EQ(calls, std::vector<std::string>{"quit"}) << "key " << key;
    }
    calls.clear();
    peerConnected = true;
    Frame({DIK_LEFT});
    // The peer must be left before the quit is asked for, so the order of the two calls matters.
    EXPECT_EQ(calls, (std::vector<std::string>{"leave", "quit"}));
}

// The slider tells the truth: untouched it shows the middle and a New Game
// plays at 0.5, and after any moves the game plays at what it shows.
TEST_F(GameMenuTest, NewGameUsesTheSkillTheSliderShows) {
    // The first Return opens Single Player from the main menu, the second chooses New Game.
    Frame({DIK_RETURN});
    ASSERT_EQ(currentMenu, &singlePlayerMenu);
    EXPECT_EQ(singlePlayerMenu.items[1]->GetValue(), 3);
    Frame({DIK_RETURN});
    EXPECT_EQ(calls, std::vector<std::string>{"duel single lan host 0.50"});
    EXPECT_EQ(currentMenu, nullptr);

    // The cases build on each other, as the slider keeps its place between duels. It starts at 3:
    // Right and Left bring it back to 3 (0.50), four Rights stop at 6 (1.00), seven Lefts stop at
    // 0 (0.00), and one Right makes 1, which is 1/6 (0.16). Reordering them changes the expected
    // calls.
    struct Case {
        std::initializer_list<int> moves;
        const char* call;
    } cases[] = {
        {{DIK_RIGHT, DIK_LEFT}, "duel single lan host 0.50"},
        {{DIK_RIGHT, DIK_RIGHT, DIK_RIGHT, DIK_RIGHT}, "duel single lan host 1.00"},
        {{DIK_LEFT, DIK_LEFT, DIK_LEFT, DIK_LEFT, DIK_LEFT, DIK_LEFT, DIK_LEFT},
         "duel single lan host 0.00"},
        {{DIK_RIGHT}, "duel single lan host 0.16"},
    };
    for (const Case& c : cases) {
        calls.clear();
        mainMenu.Open();
        Frame({DIK_RETURN});
        Frame({DIK_DOWN}); // the skill slider
        for (int key : c.moves) Frame({key});
        // Back to New Game, since Return has to land there and not on the slider.
        Frame({DIK_UP});
        Frame({DIK_RETURN});
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        // Cut the same way as the recorded skill, so the two texts can be compared exactly.
        const std::string shown =
            std::to_string(singlePlayerMenu.items[1]->GetValue() / 6.0).substr(0, 4);
        EXPECT_EQ(c.call, "duel single lan host " + shown);
    }
}

TEST_F(GameMenuTest, ConnectionFlipsBothWaysAndGoesToTheDuel) {
    Choose(1, {DIK_RETURN});
    ASSERT_EQ(currentMenu, &multiplayerMenu);
    auto* connection = static_cast<miMenu_c::itemSwitch_c*>(multiplayerMenu.items[2]);
    // With two values, Left and Right both flip the switch and wrap at either end. From Internet
    // the five presses give LAN, Internet, LAN, Internet, LAN, so the duels below are on the LAN.
    Choose(2, {DIK_RIGHT});
    EXPECT_STREQ(connection->valueNames[connection->value], " LAN");
    EXPECT_FALSE(InternetConnection());
    Frame({DIK_RIGHT});
    EXPECT_STREQ(connection->valueNames[connection->value], " Internet");
    EXPECT_TRUE(InternetConnection());
    Frame({DIK_LEFT});
    EXPECT_FALSE(InternetConnection());
    Frame({DIK_LEFT});
    EXPECT_TRUE(InternetConnection());
    Frame({DIK_LEFT});

    Choose(2, {DIK_RETURN}); // from the switch, past the server, Down wraps to Host
    // A duel against another player passes a skill of 1.00, whatever the single-player slider's
    // 0.50 says.
    EXPECT_EQ(calls, std::vector<std::string>{"duel multi lan host 1.00"});
    multiplayerMenu.Open();
    Frame({DIK_DOWN});
    Frame({DIK_RETURN});
    EXPECT_EQ(calls.back(), "duel multi lan join 1.00");
    EXPECT_EQ(currentMenu, nullptr);
}

// The Server entry: an address or a name the machine knows is kept in the
// settings and shown again each time the menu opens; what names nothing is
// refused with a note, leaving the kept one. The duel calls config.cfg's
// address when it names one, else the kept one, looked up.
TEST_F(GameMenuTest, TheServerEntryKeepsWhatNamesAMachineAndTheDuelCallsIt) {
    settings.Open("");
    Choose(1, {DIK_RETURN});
    ASSERT_EQ(currentMenu, &multiplayerMenu);
    auto& server = *static_cast<miMenu_c::itemText_c*>(multiplayerMenu.items[3]);
    ASSERT_NE(server.accept, nullptr);
    const struct {
        const char* typed;
        bool kept;
        const char* note;
        const char* stored; // in the settings afterwards
        const char* called; // by a duel without config.cfg's address
    } cases[] = {
        {"81.2.69.1", true, "", "81.2.69.1", "81.2.69.1"},
        {"localhost", true, "= 127.0.0.1", "localhost", "127.0.0.1"},
        {"81.2.69", false, "not an address", "localhost", "127.0.0.1"},
        {"a;b", false, "not an address", "localhost", "127.0.0.1"},
        {"", true, "(none)", "", ""},
    };
    // The order counts: the two refused entries expect the "localhost" kept by the case before
    // them, and the empty text at the end is accepted and clears it.
    for (const auto& c : cases) {
        // Zeroed for each case, so a note left by the one before can't pass for this one's; the
        // extra byte holds the terminator.
        char note[kMenuNoteLength + 1] = {};
        EXPECT_EQ(server.accept(c.typed, note, sizeof note), c.kept) << c.typed;
        EXPECT_STREQ(note, c.note) << c.typed;
        // Closing and opening makes the entry show what the settings hold, not what was last
        // typed.
        multiplayerMenu.Close();
        multiplayerMenu.Open();
        EXPECT_STREQ(server.text, c.stored) << c.typed;
        // A filler that must be overwritten even when no server is kept, where an empty text is
        // expected.
        char called[64] = "unchanged";
        ServerAddressForDuel("", called, sizeof called);
        EXPECT_STREQ(called, c.called) << c.typed;
        ServerAddressForDuel("10.0.0.9", called, sizeof called);
        EXPECT_STREQ(called, "10.0.0.9") << "config.cfg's address wins";
    }
    settings.Reset();
}

TEST_F(GameMenuTest, OptionsSetVolumesBrightnessAndInversionAtOnce) {
    ASSERT_TRUE(InitSound()); // the volumes are held by the sound layer
    Choose(2, {DIK_RETURN});
    ASSERT_EQ(currentMenu, &optionsMenu);
    // Full volumes are shown at the top of their sliders.
    EXPECT_EQ(optionsMenu.items[0]->GetValue(), 6);
    EXPECT_EQ(optionsMenu.items[1]->GetValue(), 6);

    // The sound slider sets 0.6 + position / 15, so 6 gives 1.0 and 0 gives 0.6. The seventh Left
    // finds it at the bottom and changes nothing, yet the test effect plays again, hence seven
    // calls.
    for (int i = 0; i < 6; ++i) Frame({DIK_LEFT});
    EXPECT_FLOAT_EQ(GetMasterVolume(), 0.6f); // the bottom is quiet, not silent
    Frame({DIK_LEFT});
    EXPECT_FLOAT_EQ(GetMasterVolume(), 0.6f);
    EXPECT_EQ(calls, std::vector<std::string>(7, "test effect"));
    Frame({DIK_RIGHT});
    EXPECT_FLOAT_EQ(GetMasterVolume(), 0.6f + 1.0f / 15.0f);

    Frame({DIK_DOWN}); // Music
    Frame({DIK_LEFT});
    // Music has no such floor: the volume is position / 6, here 5/6.
    EXPECT_FLOAT_EQ(music.volume, 5.0f / 6.0f);
    Frame({DIK_ESCAPE});
    optionsMenu.Open();
    EXPECT_EQ(optionsMenu.items[1]->GetValue(), 5);
    // The way back from the volume: (0.6667 - 0.6) x 15 = 1.
    EXPECT_EQ(optionsMenu.items[0]->GetValue(), 1);

    // The fade is (position - 3) / 6. From the middle, three Rights reach 6, which is 0.5, the
    // fourth is held there, and a Left gives 5, which is 2/6.
    struct Case {
        int key;
        float fade;
    } brightness[] = {{DIK_RIGHT, 1.0f / 6.0f},
                      {DIK_RIGHT, 2.0f / 6.0f},
                      {DIK_RIGHT, 0.5f},
                      {DIK_RIGHT, 0.5f},
                      {DIK_LEFT, 2.0f / 6.0f}};
    Frame({DIK_DOWN}); // Controls, then Bright
    Frame({DIK_DOWN});
    ASSERT_EQ(optionsMenu.selected, 3);
    for (const Case& c : brightness) {
        Frame({c.key});
        EXPECT_FLOAT_EQ(screen.fade, c.fade);
    }
    // Five Lefts take the slider from 5 to 0, or (0 - 3) / 6 = -0.5, and the sixth is held there.
    for (int i = 0; i < 6; ++i) Frame({DIK_LEFT});
    EXPECT_FLOAT_EQ(screen.fade, -0.5f);

    calls.clear();
    // Invert mouse X, then Invert mouse Y. Left on a "no" wraps to "yes", so the second switch is
    // turned on by Left and off again by Right.
    Frame({DIK_DOWN});
    Frame({DIK_RIGHT});
    Frame({DIK_DOWN});
    Frame({DIK_LEFT});
    Frame({DIK_RIGHT});
    EXPECT_EQ(calls, (std::vector<std::string>{"invert x", "invert y", "plain y"}));
    // The brightness and the switches keep their places on reopening.
    Frame({DIK_ESCAPE});
    optionsMenu.Open();
    EXPECT_EQ(optionsMenu.items[3]->GetValue(), 0);
    EXPECT_EQ(optionsMenu.items[4]->GetValue(), 1);
}

TEST_F(GameMenuTest, ResolutionChoosesThePictureSizeAndFullScreenShowsWhatTheWindowDid) {
    Choose(2, {DIK_RETURN});
    ASSERT_EQ(currentMenu, &optionsMenu);
    // The switches show the game as it is: the harness's 640 x 480.
    EXPECT_EQ(optionsMenu.items[6]->GetValue(), 0);
    for (int i = 0; i < 6; ++i) Frame({DIK_DOWN});
    ASSERT_EQ(optionsMenu.selected, 6);
    // The values stand in the order 640x480, Native, Auto, and the switch starts at the first. The
    // third Right wraps from Auto to 640x480, and the Left wraps back to Auto.
    struct Case {
        int key;
        ResolutionChoice choice;
    } cases[] = {{DIK_RIGHT, ResolutionChoice::Native},
                 {DIK_RIGHT, ResolutionChoice::Auto},
                 {DIK_RIGHT, ResolutionChoice::Fixed640},
                 {DIK_LEFT, ResolutionChoice::Auto}};
    for (const Case& c : cases) {
        // Cleared before each key, so that a true afterwards can come from this change alone.
        pictureSizing.refit = false;
        Frame({c.key});
        EXPECT_EQ(pictureSizing.Choice(), c.choice);
        EXPECT_TRUE(pictureSizing.refit) << "the frame loop fits the picture anew";
        EXPECT_EQ(settings.Get(kResolutionSetting), int(c.choice)) << "kept for the next run";
    }
    Frame({DIK_DOWN});
    // Remembered so the window can be put back below. The test expects no particular mode, because
    // a window system may refuse the change.
    const bool before = IsFullscreen();
    Frame({DIK_RETURN});
    // Whatever the window system made of it, the switch says it.
    EXPECT_EQ(optionsMenu.items[7]->GetValue(), IsFullscreen() ? 1 : 0);
    if (IsFullscreen() != before) SetFullscreen(before);
    optionsMenu.Open();
    EXPECT_EQ(optionsMenu.items[7]->GetValue(), IsFullscreen() ? 1 : 0);
    EXPECT_EQ(optionsMenu.items[6]->GetValue(), int(ResolutionChoice::Auto));
    // Puts the shared picture sizing back to its defaults, so the choice of Auto doesn't outlast
    // this test.
    pictureSizing = PictureSizing();
}

TEST_F(GameMenuTest, OpeningTheOptionsShowsTheVolumesAsTheyAre) {
    ASSERT_TRUE(InitSound());
    // Volumes between two positions go to the nearest: 0.73 lies at (0.73 - 0.6) x 15 = 1.95 and
    // shows 2, music at 0.9 lies at 5.4 and shows 5. Effects at 0.0 would lie at -9 and are held
    // at 0.
    struct Case {
        float effects, music;
        int sound, musicPosition;
    } cases[] = {{0.6f, 0.0f, 0, 0}, {0.8f, 0.5f, 3, 3}, {0.73f, 0.9f, 2, 5}, {0.0f, 1.0f, 0, 6}};
    for (const Case& c : cases) {
        SetMasterVolume(c.effects);
        music.SetVolume(c.music);
        optionsMenu.Open();
        EXPECT_EQ(optionsMenu.items[0]->GetValue(), c.sound) << c.effects;
        EXPECT_EQ(optionsMenu.items[1]->GetValue(), c.musicPosition) << c.music;
        optionsMenu.Close();
    }
    EXPECT_TRUE(calls.empty()); // showing a volume sets nothing
}

TEST_F(GameMenuTest, KeptSettingsComeBackIntoTheMenusAndEachChangeIsWritten) {
    ASSERT_TRUE(InitSound());
    const std::string folder = ScratchPath("settings");
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the store opens the folder.
    std::ofstream(folder + "/settings.cfg")
        << "effects_volume=0.8\nmusic_volume=0.5\nbrightness=0.1666667\n"
           "invert_mouse_x=yes\nai_skill=0.5\nconnection=lan\n";
    settings.Open(folder);
    ApplyKeptSettings();
    EXPECT_FLOAT_EQ(GetMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(music.volume, 0.5f);
    EXPECT_FLOAT_EQ(screen.fade, 0.1666667f);
    // A fade of 1/6 is one step above the middle: 3 + 6 x 0.1666667 = 4.
    EXPECT_EQ(optionsMenu.items[3]->GetValue(), 4);
    EXPECT_EQ(optionsMenu.items[4]->GetValue(), 1);
    EXPECT_EQ(optionsMenu.items[5]->GetValue(), 0);
    EXPECT_EQ(singlePlayerMenu.items[1]->GetValue(), 3);
    EXPECT_EQ(multiplayerMenu.items[2]->GetValue(), 1);
    EXPECT_FALSE(InternetConnection());
    // Both axes are passed on, including Y, which the file doesn't name.
    EXPECT_EQ(calls, (std::vector<std::string>{"invert x", "plain y"}));

    calls.clear();
    Frame({DIK_RETURN}); // Single Player
    Frame({DIK_DOWN});   // the skill slider
    // From 3 to 4, so the duel gets 4/6, recorded as "0.66".
    Frame({DIK_RIGHT});
    Frame({DIK_UP});
    Frame({DIK_RETURN});
    EXPECT_EQ(calls, std::vector<std::string>{"duel single lan host 0.66"});
    mainMenu.Open();
    Choose(2, {DIK_RETURN}); // Options, the Sound slider at (0.8 - 0.6) x 15 = 3
    Frame({DIK_LEFT});
    Frame({DIK_DOWN});
    Frame({DIK_LEFT});      // Music from 3 to 2
    Choose(4, {DIK_RIGHT}); // over Controls, Bright and Invert mouse X to Invert mouse Y

    // A second store reads the folder afresh, so the values below come from what was written and
    // not from memory. Nothing in the test asks for a save: each change has to reach the file by
    // itself.
    SettingsStore written;
    written.Open(folder);
    // The Sound slider went from 3 to 2, and 0.6 + 2/15 is about 0.733.
    EXPECT_FLOAT_EQ(written.Get(kEffectsVolumeSetting), 0.6f + 2.0f / 15.0f);
    EXPECT_FLOAT_EQ(written.Get(kMusicVolumeSetting), 2.0f / 6.0f);
    EXPECT_FLOAT_EQ(written.Get(kBrightnessSetting), 0.1666667f); // unchanged, kept
    EXPECT_TRUE(written.Get(kInvertMouseXSetting));
    EXPECT_TRUE(written.Get(kInvertMouseYSetting));
    // Read with a default of 1.0, so a skill missing from the file would show up as 1 and fail.
    EXPECT_NEAR(written.Get(FloatSetting{"ai_skill", 1.0f, 0.0f, 1.0f}), 4.0 / 6.0, 1e-6);
}

TEST_F(GameMenuTest, WithNothingKeptTheMusicSitsBelowTheEffectsAndTheSkillIsAsBuilt) {
    ASSERT_TRUE(InitSound());
    // Set before the settings are applied: with no brightness kept, the fade already there has to
    // survive, while the volumes and the mouse are set to their defaults.
    screen.fade = 0.25f; // the harness's --fade
    ApplyKeptSettings();
    EXPECT_FLOAT_EQ(GetMasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(music.volume, 0.94f);
    EXPECT_FLOAT_EQ(screen.fade, 0.25f);
    EXPECT_TRUE(InternetConnection());
    EXPECT_EQ(singlePlayerMenu.items[1]->GetValue(), 3);
    Frame({DIK_RETURN});
    Frame({DIK_RETURN});
    EXPECT_EQ(calls, (std::vector<std::string>{"plain x", "plain y", "duel single lan host 0.50"}));
}

TEST_F(GameMenuTest, TheResetBuildsTheMenusAgain) {
    // Moves the skill slider off its middle first, so that the reset has something to undo.
    Frame({DIK_RETURN});
    Frame({DIK_DOWN});
    Frame({DIK_RIGHT});
    ResetGameMenus();
    EXPECT_EQ(singlePlayerMenu.aiSkill, 0.5);
    EXPECT_EQ(singlePlayerMenu.selected, 0);
    EXPECT_EQ(singlePlayerMenu.items[1]->GetValue(), 3);
    EXPECT_EQ(mainMenu.count, 8);
    calls.clear();
    // The reset came while Single Player was open. Clearing the pointer lets the main menu open as
    // the first one, with no menu from before the reset under it.
    currentMenu = nullptr;
    mainMenu.Open();
    Frame({DIK_RETURN});
    // New Game with no action set must do nothing, neither record a call nor crash.
    Frame({DIK_RETURN});
    EXPECT_TRUE(calls.empty()); // no actions any more
}

namespace {

// The panel every menu draws behind its text.
constexpr float kPanelLeft = 20, kPanelRight = 320, kPanelBottom = 100, kPanelTop = 460;

// The parameter is unsigned because the marks lie above 127; as a signed char they would be
// negative and match neither number.
bool IsMark(unsigned char c) {
    return c == 128 + 2 || c == 128 + 3;
}

// The first drawn glyph after the label on a line: a slider's first mark or
// a switch's value.
const PlacedGlyph* AfterLabel(const std::vector<PlacedGlyph>& line, const char* label) {
    // Counts the letters the label really draws, leaving out blanks and backquotes: "Invert mouse
    // X" has 6 + 5 + 1 = 12, so the thirteenth glyph that counts is the one returned. The result
    // points into `line`, which has to outlive it, and is null when the line ends with the label.
    size_t letters = 0;
    for (const char* p = label; *p; ++p) letters += *p != ' ' && *p != '`';
    size_t seen = 0;
    for (const PlacedGlyph& glyph : line) {
        if (glyph.c >= 128 && !IsMark(glyph.c)) continue; // the indent
        // A '>' on the line belongs to no label; counted, it would shift the result by one glyph.
        if (glyph.c == '>' || glyph.c == ' ') continue;
        if (seen++ == letters) return &glyph;
    }
    return nullptr;
}

} // namespace

using GameMenuLayout = GLTest;

// Draws each menu into the console and checks where the glyphs landed. The font is loaded first,
// as the widths and the cell height come from it.
TEST_F(GameMenuLayout, EveryMenuFitsItsPanelAndItsColumnsLineUp) {
    LoadGameFontForLayout();
    auto insidePanel = [](miMenu_c& menu) {
        menu.Draw();
        for (const auto& line : ConsoleLines()) {
            for (const PlacedGlyph& glyph : line) {
                // Blanks are passed over: labels such as "Options" end in a run of spaces that may
                // reach past the panel unseen.
                if (!glyph.Inked()) continue;
                EXPECT_GE(glyph.x, kPanelLeft) << menu.title << " '" << glyph.c << "'";
                EXPECT_LE(glyph.x + glyph.width, kPanelRight)
                    << menu.title << " '" << glyph.c << "'";
                EXPECT_GE(glyph.y, kPanelBottom) << menu.title;
                // A glyph's y is the bottom of its cell, so the cell's height is added to get its
                // top.
                EXPECT_LE(glyph.y + gameFont.cellHeight, kPanelTop) << menu.title;
            }
        }
    };
    miMenu_c* menus[] = {&mainMenu, &singlePlayerMenu, &multiplayerMenu, &optionsMenu};
    for (miMenu_c* menu : menus) {
        menu->Open();
        insidePanel(*menu);
        // Closes the whole chain, so the next menu opens by itself and not over this one.
        menu->CloseAll();
    }
    // The server's entry picked with a pad, its hint under the entries.
    ASSERT_TRUE(AttachVirtualPad(false));
    Event event;
    // Empties the queue after the pad is attached; the controller is read next, and both come
    // before the entry is picked, because the hint drawn is the one for a pad.
    while (TakeEvent(event)) {
    }
    ReadController();
    multiplayerMenu.Open();
    multiplayerMenu.selected = 3;
    // Starts the entry's editing directly, without keys; the matching Change(false) below ends it
    // before the text is emptied and the menu closed.
    multiplayerMenu.items[3]->Change(true);
    insidePanel(multiplayerMenu);
    EXPECT_EQ(ConsoleLines().size(), 9u) << "the title's two lines, four entries, the hint's three";
    multiplayerMenu.items[3]->Change(false);
    static_cast<miMenu_c::itemText_c*>(multiplayerMenu.items[3])->SetText("");
    multiplayerMenu.CloseAll();
    ASSERT_TRUE(DetachVirtualPad());
    // The three sliders' tracks, and the two switches' values, start together.
    optionsMenu.Open();
    optionsMenu.Draw();
    // Kept in a variable because the glyph pointers taken below point into it.
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 10u); // the title's margin, the title and eight entries
    struct Column {
        int line;
        const char* label;
    };
    const Column tracks[] = {{2, "Sound`"}, {3, "Music`"}, {5, "Bright`"}};
    const Column values[] = {{6, "Invert mouse X"}, {7, "Invert mouse Y"}};
    for (const auto& column :
         {std::vector<Column>(tracks, tracks + 3), std::vector<Column>(values, values + 2)}) {
        // The first entry of each group sets the column, and the others may differ from it by one
        // pixel at most. The sliders and the switches are not compared with each other.
        const PlacedGlyph* first = AfterLabel(lines[size_t(column[0].line)], column[0].label);
        ASSERT_NE(first, nullptr);
        for (const Column& entry : column) {
            const PlacedGlyph* glyph = AfterLabel(lines[size_t(entry.line)], entry.label);
            ASSERT_NE(glyph, nullptr) << entry.label;
            EXPECT_NEAR(glyph->x, first->x, 1.0f) << entry.label;
        }
    }
    // Makes sure the slider columns were measured at a track mark and not at a stray letter of the
    // label.
    EXPECT_TRUE(IsMark(AfterLabel(lines[2], "Sound`")->c));
}
