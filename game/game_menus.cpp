#include "game/game_menus.h"

#include "game/controls_menu.h"
#include "game/game_hooks.h"
#include "media/console_text.h"
#include "media/music.h"
#include "media/picture_sizing.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "platform/clock.h"
#include "platform/host_lookup.h"
#include "platform/settings_store.h"
#include "platform/window.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

MenuActions actions;
bool internet = true;

// Entries of the options menu that OnOpen sets.
constexpr int kSoundEntry = 0;
constexpr int kMusicEntry = 1;
constexpr int kBrightnessStart = 3;
constexpr int kResolutionEntry = 6;
constexpr int kFullScreenEntry = 7;

constexpr int kServerEntry = 3;

// What the Server entry may hold: a dotted address or a host name.
bool ServerText(const std::string& text) {
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}
const TextSetting kServerAddress{"server_address", "", kMenuTextLength, ServerText};

// A typed address, looked up once: kept when it names a machine, refused
// with a short note (the whole reason on the terminal) when not.
bool AcceptServerAddress(const char* text, char* note, size_t size) {
    if (text[0] == 0) {
        settings.Set(kServerAddress, "");
        std::snprintf(note, size, "(none)");
        return true;
    }
    uint32_t ip = 0;
    char why[160];
    if (!ResolveHost(text, ip, why, sizeof why)) {
        std::fprintf(stderr, "vesk: server address: %s\n", why);
        const bool unknownName = std::strstr(why, "does not resolve") != nullptr;
        std::snprintf(note, size, "%s", unknownName ? "no such machine" : "not an address");
        return false;
    }
    settings.Set(kServerAddress, text);
    char dotted[16];
    FormatIpv4(ip, dotted, sizeof dotted);
    if (std::strcmp(dotted, text) != 0) std::snprintf(note, size, "= %s", dotted);
    return true;
}

// After the leave message, before the process goes: time for the datagram
// to leave the machine.
constexpr int kLeaveWaitMs = 250;

// The menus' own settings, kept between runs (the options' are in
// media/user_options.h).
constexpr FloatSetting kSkillSetting{"ai_skill", float(kDefaultSkill), 0.0f, 1.0f};
const char* const kConnectionNames[] = {"internet", "lan"};
constexpr ChoiceSetting kConnectionSetting{"connection", 0, kConnectionNames, 2};
constexpr int kSkillEntry = 1;
constexpr int kConnectionEntry = 2;
constexpr int kBrightnessEntry = 3;
constexpr int kInvertXEntry = 4;
constexpr int kInvertYEntry = 5;

void OpenSinglePlayer(int32_t) {
    singlePlayerMenu.Open();
}

void OpenMultiplayer(int32_t) {
    multiplayerMenu.Open();
}

void OpenOptions(int32_t) {
    optionsMenu.Open();
}

void RestartIntro(int32_t) {
    if (actions.setState) actions.setState(1);
    mainMenu.CloseAll();
}

void ShowHelp(int32_t) {
    mainMenu.CloseAll();
    if (actions.showHelp) actions.showHelp();
}

// Every menu closes, as for a new duel; without a replay the menu stays.
void WatchLastDuel(int32_t) {
    if (actions.watchLastDuel && actions.watchLastDuel()) mainMenu.CloseAll();
}

void Quit(int32_t) {
    // Leaving and waiting come before the quit request, and a game without a peer quits with no
    // delay.
    if (actions.connected && actions.connected()) {
        if (actions.leave) actions.leave();
        SleepMilliseconds(kLeaveWaitMs);
    }
    RequestGameQuit();
}

void NewGame(int32_t) {
    // The menus close before the duel starts, since GameUpdate gives input to an open menu instead
    // of the mode.
    singlePlayerMenu.CloseAll();
    if (actions.startDuel) actions.startDuel(false, false, false, singlePlayerMenu.aiSkill);
}

void SetSkill(int32_t position) {
    singlePlayerMenu.aiSkill = position / 6.0;
    settings.Set(kSkillSetting, float(singlePlayerMenu.aiSkill));
}

void StartNetworkDuel(bool join) {
    multiplayerMenu.CloseAll();
    if (actions.startDuel) actions.startDuel(true, internet, join, 1.0);
}

void HostGame(int32_t) {
    StartNetworkDuel(false);
}

void JoinGame(int32_t) {
    StartNetworkDuel(true);
}

void SetConnection(int32_t value) {
    internet = value == 0;
    settings.Set(kConnectionSetting, internet ? 0 : 1);
}

void SetSoundVolume(int32_t position) {
    SetMasterVolume(float(position) / 15.0f + 0.6f);
    settings.Set(kEffectsVolumeSetting, GetMasterVolume());
    if (actions.playTestEffect) actions.playTestEffect();
}

void SetMusicVolume(int32_t position) {
    music.SetVolume(float(position) / 6.0f);
    settings.Set(kMusicVolumeSetting, music.volume);
}

void SetBrightness(int32_t position) {
    screen.fade = float(position - kBrightnessStart) / 6.0f;
    settings.Set(kBrightnessSetting, screen.fade);
}

// In the switch's order: "640x480", "Native", "Auto".
void SetResolution(int32_t value) {
    if (value < 0 || value > 2) return;
    pictureSizing.Choose(ResolutionChoice(value));
    settings.Set(kResolutionSetting, value);
}

// As Alt+Enter, kept as it is; a window system that refuses leaves the
// switch showing the screen as it is.
void SetFullScreen(int32_t value) {
    SwitchFullscreen(value != 0);
    optionsMenu.items[kFullScreenEntry]->value = IsFullscreen() ? 1 : 0;
}

void SetInvertX(int32_t value) {
    if (actions.invertMouseX) actions.invertMouseX(value == 1);
    settings.Set(kInvertMouseXSetting, value == 1);
}

void SetInvertY(int32_t value) {
    if (actions.invertMouseY) actions.invertMouseY(value == 1);
    settings.Set(kInvertMouseYSetting, value == 1);
}

void OpenControls(int32_t) {
    controlsMenu.Open();
}

// The nearest slider position, held on the slider.
int32_t Position(float value) {
    // Rounded because a volume set from position 3 may come back as slightly less than 3, which a
    // plain cast would cut to 2. A volume of 0.5 gives -1.5, rounds to -2 and is held at 0.
    const long position = std::lround(value);
    return int32_t(position < 0 ? 0 : position > kSliderTop ? kSliderTop : position);
}

} // namespace

CMainMenu mainMenu;
SinglePlayerMenu singlePlayerMenu;
CMultiplayerMenu multiplayerMenu;
OptionsMenu optionsMenu;

void SetMenuActions(const MenuActions& newActions) {
    actions = newActions;
}

const MenuActions& GetMenuActions() {
    return actions;
}

bool InternetConnection() {
    return internet;
}

CMainMenu::CMainMenu() {
    Build();
}

void CMainMenu::Build() {
    Clear();
    SetTitle("Main Menu");
    AddItem("Single Player ", ITEM_THING, OpenSinglePlayer);
    AddItem("Multiplayer   ", ITEM_THING, OpenMultiplayer);
    AddItem("Options           ", ITEM_THING, OpenOptions);
    AddItem("Intro/Credits        ", ITEM_THING, RestartIntro);
    AddItem("Help", ITEM_THING, ShowHelp);
    AddItem("Watch last duel", ITEM_THING, WatchLastDuel);
    AddItem("", ITEM_DIVIDER, nullptr);
    AddItem("QUIT", ITEM_THING, Quit);
}

SinglePlayerMenu::SinglePlayerMenu() {
    Build();
}

void SinglePlayerMenu::Build() {
    Clear();
    aiSkill = kDefaultSkill;
    SetTitle("Single Player");
    AddItem("New Game", ITEM_THING, NewGame);
    AddItem("A.I. Skill", ITEM_SLIDER, SetSkill, kDefaultSkillPosition);
}

CMultiplayerMenu::CMultiplayerMenu() {
    Build();
}

void CMultiplayerMenu::Build() {
    Clear();
    internet = true;
    SetTitle("Multiplayer");
    AddItem("Host a game", ITEM_THING, HostGame);
    AddItem("Join a game", ITEM_THING, JoinGame);
    AddItem("Connection", ITEM_SWITCH, SetConnection, 0, " Internet", " LAN");
    AddItem("Server", ITEM_TEXT, nullptr);
    static_cast<itemText_c*>(items[kServerEntry])->accept = AcceptServerAddress;
}

void CMultiplayerMenu::OnOpen() {
    itemText_c& entry = *static_cast<itemText_c*>(items[kServerEntry]);
    if (!entry.editing) entry.SetText(settings.Get(kServerAddress).c_str());
}

std::string KeptServerAddress() {
    return settings.Get(kServerAddress);
}

void ServerAddressForDuel(const char* configured, char* out, size_t size) {
    if (size == 0) return;
    out[0] = 0;
    if (configured && configured[0]) {
        std::snprintf(out, size, "%s", configured);
        return;
    }
    const std::string typed = settings.Get(kServerAddress);
    if (typed.empty()) return;
    uint32_t ip = 0;
    char why[160];
    if (!ResolveHost(typed.c_str(), ip, why, sizeof why)) {
        ConsolePrintf("server address: %s\n", why);
        return;
    }
    FormatIpv4(ip, out, size);
}

OptionsMenu::OptionsMenu() {
    Build();
}

void OptionsMenu::Build() {
    Clear();
    SetTitle("Options");
    // The backquote ends the label at the next 10-pixel stop.
    AddItem("Sound`", ITEM_SLIDER, SetSoundVolume, 0);
    AddItem("Music`", ITEM_SLIDER, SetMusicVolume, 0);
    // The panel is full: the keys' pages take the divider's place, so that
    // every entry keeps its index.
    AddItem("Controls", ITEM_THING, OpenControls);
    AddItem("Bright`", ITEM_SLIDER, SetBrightness, kBrightnessStart);
    // Eight lines fill the panel: the picture's switches take the place of
    // the divider that was here.
    AddItem("Invert mouse X", ITEM_SWITCH, SetInvertX, 0, "   no", "   yes");
    AddItem("Invert mouse Y", ITEM_SWITCH, SetInvertY, 0, "   no", "   yes");
    AddItem("Resolution", ITEM_SWITCH, SetResolution, int(ResolutionChoice::Auto), "640x480",
            "Native", "Auto");
    AddItem("Full screen", ITEM_SWITCH, SetFullScreen, 1, "   no", "   yes");
}

void OptionsMenu::OnOpen() {
    items[kSoundEntry]->value = Position((GetMasterVolume() - 0.6f) * 15.0f);
    items[kMusicEntry]->value = Position(music.volume * 6.0f);
    // Alt+Enter and a window system's refusal change these behind the menu.
    items[kResolutionEntry]->value = int(pictureSizing.Choice());
    items[kFullScreenEntry]->value = IsFullscreen() ? 1 : 0;
}

void ApplyKeptSettings() {
    SetMasterVolume(settings.Get(kEffectsVolumeSetting));
    music.SetVolume(settings.Get(kMusicVolumeSetting));
    // Only a kept brightness: a fade already set (the harness's) stays.
    float fade = 0.0f;
    if (settings.Lookup(kBrightnessSetting, fade)) {
        screen.fade = fade;
        optionsMenu.items[kBrightnessEntry]->value = Position(fade * 6.0f + kBrightnessStart);
    }
    const bool invertX = settings.Get(kInvertMouseXSetting);
    const bool invertY = settings.Get(kInvertMouseYSetting);
    optionsMenu.items[kInvertXEntry]->value = invertX ? 1 : 0;
    optionsMenu.items[kInvertYEntry]->value = invertY ? 1 : 0;
    if (actions.invertMouseX) actions.invertMouseX(invertX);
    if (actions.invertMouseY) actions.invertMouseY(invertY);
    // Until a skill is kept, the slider and a game both have the middle, as
    // the menu was built.
    float skill = 0.0f;
    if (settings.Lookup(kSkillSetting, skill)) {
        singlePlayerMenu.aiSkill = skill;
        singlePlayerMenu.items[kSkillEntry]->value = Position(skill * 6.0f);
    }
    const int connection = settings.Get(kConnectionSetting);
    internet = connection == 0;
    multiplayerMenu.items[kConnectionEntry]->value = connection;
}

void ResetGameMenus() {
    mainMenu.Build();
    singlePlayerMenu.Build();
    multiplayerMenu.Build();
    optionsMenu.Build();
    ResetControlsMenus();
    actions = MenuActions();
}
