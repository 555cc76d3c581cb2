// The game's four menus on the menu framework: the main menu, and the single
// player, multiplayer and options menus opened from it. They live for the
// whole run; their selections, slider positions and switch values last
// until the run ends (ResetGameMenus).
#pragma once

#include "frontend/mi_menu.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What the entries do to the duel and the network client; the menus set the
// volumes and the brightness themselves, and QUIT asks the frame loop to end
// the run (game/game_hooks.h). The game fills these in when it starts; an
// action left null does nothing, and a null `connected` counts as not
// connected.
struct MenuActions {
    // The duel: a new duel against the computer at `skill`, or a network duel
    // as host or joiner; its state (1 restarts the intro); its help pages;
    // its camera's mouse inversion; the options' test effect.
    void (*startDuel)(bool multiplayer, bool internet, bool join, double skill) = nullptr;
    void (*setState)(int32_t state) = nullptr;
    void (*showHelp)() = nullptr;
    void (*invertMouseX)(bool on) = nullptr;
    void (*invertMouseY)(bool on) = nullptr;
    void (*playTestEffect)() = nullptr;
    // The newest replay played back; false when there is none to play.
    bool (*watchLastDuel)() = nullptr;
    // The network client: whether it talks to a peer, and leaving it (the
    // leave message, and then it is no longer connected).
    bool (*connected)() = nullptr;
    void (*leave)() = nullptr;
};

void SetMenuActions(const MenuActions& actions);
const MenuActions& GetMenuActions();

class CMainMenu : public miMenu_c {
public:
    CMainMenu();
    // The entries as built, the first selected.
    void Build();
};

// The A.I. Skill slider's position a run starts with (of its seven, 0 to 6),
// and the skill a New Game then uses: the middle, as the slider shows it.
constexpr int kDefaultSkillPosition = 3;
constexpr double kDefaultSkill = kDefaultSkillPosition / 6.0;

class SinglePlayerMenu : public miMenu_c {
public:
    SinglePlayerMenu();
    ~SinglePlayerMenu() override = default;
    void Build();

    // What "New Game" hands the duel: always the skill the slider shows.
    double aiSkill = kDefaultSkill;
};

class CMultiplayerMenu : public miMenu_c {
public:
    CMultiplayerMenu();
    void Build();
    // The Server entry shows the address kept in the settings.
    void OnOpen() override;
};

class OptionsMenu : public miMenu_c {
public:
    OptionsMenu();
    ~OptionsMenu() override = default;
    void Build();
    // The Sound and Music sliders, the Resolution and the Full screen switch
    // show the game as it is now.
    void OnOpen() override;
};

extern CMainMenu mainMenu;
extern SinglePlayerMenu singlePlayerMenu;
extern CMultiplayerMenu multiplayerMenu;
extern OptionsMenu optionsMenu;

// The Connection switch: the internet address of the configuration file
// rather than finding the peer on the LAN.
bool InternetConnection();

// The address a network duel over the internet calls, dotted, into `out`:
// config.cfg's (`configured`) when it names one, else the one typed into the
// Multiplayer menu, its name looked up now; "" when neither gives one, the
// console saying why when the typed one does not resolve.
void ServerAddressForDuel(const char* configured, char* out, size_t size);
// The settings kept from the last run: the options' volumes, brightness and
// mouse inversion, the A.I. skill and the connection, into the menus and
// what they set (the actions first). Start-up calls it once.
void ApplyKeptSettings();

// The address typed into the Server entry and kept in the settings, as
// typed (a name is not looked up); "" for none.
std::string KeptServerAddress();

// The four menus as built, the internet connection chosen and no actions:
// as a fresh process has them.
void ResetGameMenus();
