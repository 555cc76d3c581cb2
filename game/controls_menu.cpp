/*
 * Shows the pages on which a player rebinds actions and keeps the bindings in step with the
 * settings store. Choosing a line calls BeginCapture on its page; from then on HandleInput feeds
 * the capture instead of the menu, until Finish, Escape or Backspace ends it. A change goes into
 * keyBindings first and then, through the saver the pages share, to the settings. The lines reread
 * keyBindings when its version changes, so nothing has to tell a page that a binding is new.
 */
#include "game/controls_menu.h"

#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "platform/controller.h"
#include "platform/settings_store.h"

#include <cstdio>
#include <cstring>

namespace {

// Null means changes are not stored, so every caller tests it first.
void (*saver)(PlayerAction action) = nullptr;

// Six actions a page, so that each fits the menus' panel in height.
constexpr int kPageActions = 6;

// One action's line: its name, its two keys and its pad button.
class BindingItem : public miMenu_c::item_c {
public:
    BindingItem(ControlsMenu& menu_, PlayerAction action_) : menu(menu_), action(action_) {
        std::snprintf(label, sizeof label, "%s", KeyBindings::Label(action));
    }
    // "Cast:  Left button  |  Pad A": what is bound, as a sentence reads,
    // since the proportional font lines no columns up. Written out again
    // only when the bindings change.
    void Draw() override {
        if (shownVersion != keyBindings.Version()) {
            shownVersion = keyBindings.Version();
            const ActionBinding& row = keyBindings.Get(action);
            std::string keys;
            // The comma depends on what is already written, not on the place: with only the second
            // key bound, the line shows that name alone.
            for (int key : row.keys) {
                if (key == kNoInput) continue;
                keys += (keys.empty() ? "" : ", ") + KeyBindings::InputName(key);
            }
            if (keys.empty()) keys = "no key";
            const std::string pad =
                row.pad == kNoInput ? "" : "  |  " + KeyBindings::InputName(row.pad);
            std::snprintf(line, sizeof line, "%s:  %s%s\n", label, keys.c_str(), pad.c_str());
        }
        // Passed as an argument, so a percent sign in a key's name is not read as a format.
        ConsolePrintf("%s", line);
    }
    // Enter and Right wait for the first key, Left for the second.
    void Change(bool forward) override { menu.BeginCapture(action, forward ? 0 : 1); }
    int32_t GetValue() override { return 0; }
    int32_t GetType() override { return ITEM_THING; }

private:
    ControlsMenu& menu;
    PlayerAction action;
    // Differs from any version from 0 up, so the first Draw fills `line`.
    int shownVersion = -1;
    char line[128] = {};
};

// One "key_<action>" setting an action, its fallback the default binding.
struct BindingSetting {
    // `setting` is made from these strings' c_str(), so they sit beside it in a static table and
    // stay unchanged once filled.
    std::string key, fallback;
    TextSetting setting;
};

// Fills the action's entry on first use. An empty key marks an unfilled one, which works because a
// filled key starts with "key_". The reference stays good for the whole run.
BindingSetting& SettingOf(PlayerAction action) {
    static BindingSetting table[kPlayerActionCount];
    BindingSetting& entry = table[int(action)];
    if (entry.key.empty()) {
        // A separate object, so the fallback is the built-in binding even if keyBindings has
        // changed before the first call.
        static const KeyBindings defaults;
        entry.key = std::string("key_") + KeyBindings::SettingKey(action);
        entry.fallback = defaults.Text(action);
        entry.setting = {entry.key.c_str(), entry.fallback.c_str(), 120, KeyBindings::WellFormed};
    }
    return entry;
}

// Reads the action's text back from keyBindings, so it must run after the change.
void SaveBinding(PlayerAction action) {
    settings.Set(SettingOf(action).setting, keyBindings.Text(action));
}

// The entry that opens the next page.
class NextPageItem : public miMenu_c::item_c {
public:
    explicit NextPageItem(ControlsMenu& next_) : next(next_) {
        std::snprintf(label, sizeof label, "More controls");
    }
    void Draw() override { ConsolePrintf("%s\n", label); }
    void Change(bool) override { next.Open(); }
    int32_t GetValue() override { return 0; }
    int32_t GetType() override { return ITEM_THING; }

private:
    ControlsMenu& next;
};

// Any action may have changed, so each one is saved, not just those on this page.
void RestoreDefaults(int32_t) {
    keyBindings.Defaults();
    if (saver)
        for (int a = 0; a < kPlayerActionCount; ++a) saver(PlayerAction(a));
}

} // namespace

// The pages are constructed in this order, so the first two receive the address of a page that
// does not exist yet. The constructor and Build may therefore only store `more`, not call it. They
// cover actions 0 to 5, 6 to 11, and 12 to the last.
ControlsMenu controlsMenu("Controls 1 of 3", 0, kPageActions, &moreControlsMenu);
ControlsMenu moreControlsMenu("Controls 2 of 3", kPageActions, kPageActions, &lastControlsMenu);
ControlsMenu lastControlsMenu("Controls 3 of 3", 2 * kPageActions,
                              kPlayerActionCount - 2 * kPageActions, nullptr);

ControlsMenu::ControlsMenu(const char* title, int first_, int count, ControlsMenu* more_)
    : baseTitle(title), first(first_), count_(count), more(more_) {
    Build();
}

// Runs again on a reset, hence the Clear before filling. `count` is the menu's number of entries,
// `count_` this page's number of actions.
void ControlsMenu::Build() {
    Clear();
    capturing = -1;
    refusal.clear();
    SetTitle(baseTitle);
    for (int a = first; a < first + count_ && count < kMenuCapacity; ++a)
        items[count++] = new BindingItem(*this, PlayerAction(a));
    if (more && count < kMenuCapacity)
        items[count++] = new NextPageItem(*more);
    else
        AddItem("Defaults", ITEM_THING, RestoreDefaults);
}

void ControlsMenu::DrawPanel() {
    DrawShadedRect(-0.3f, 20.0f, 100.0f, 620.0f, 460.0f);
}

// Drops a capture or refusal left over from an earlier visit to the page.
void ControlsMenu::OnOpen() {
    capturing = -1;
    refusal.clear();
    ShowTitle();
}

void ControlsMenu::SetSaver(void (*save)(PlayerAction action)) {
    saver = save;
}

void ControlsMenu::BeginCapture(PlayerAction action, int slot) {
    capturing = int(action);
    captureSlot = slot;
    refusal.clear();
    ShowTitle();
}

// A running capture comes before a refusal, and a refusal before the page's own title. Longer text
// is cut to kMenuTitleLength characters.
void ControlsMenu::ShowTitle() {
    char text[kMenuTitleLength + 1];
    if (capturing >= 0)
        std::snprintf(text, sizeof text, "Press the new key for %s",
                      KeyBindings::Label(PlayerAction(capturing)));
    else if (!refusal.empty())
        std::snprintf(text, sizeof text, "%s", refusal.c_str());
    else
        std::snprintf(text, sizeof text, "%s", baseTitle);
    SetTitle(text);
}

void ControlsMenu::HandleInput() {
    // Tested once at the top, so a capture begun inside the menu's handling does not take the same
    // press in this call.
    if (capturing < 0) {
        miMenu_c::HandleInput();
        return;
    }
    // The pad first: while menus are up its buttons also arrive as keys.
    for (int b = 0; b < kPadButtonCount; ++b)
        if (PadPressed(b)) return Finish(kPadInput + b);
    // One int names any input: keys use their own codes, mouse buttons count from kMouseInput and
    // pad buttons from kPadInput. If two buttons go down together, the lower one wins.
    for (int b = 0; b < 3; ++b)
        if (Mouse.buttons[b].pressed) return Finish(kMouseInput + b);
    // Escape and Backspace have codes within the scan below, so they must be handled before it or
    // they would be bound like other keys.
    if (KeyPressed(DIK_ESCAPE)) {
        capturing = -1;
        ShowTitle();
        return;
    }
    if (KeyPressed(DIK_BACK)) {
        // `capturing` still names the action for both calls; it may be reset only afterwards.
        keyBindings.Clear(PlayerAction(capturing), captureSlot);
        if (saver) saver(PlayerAction(capturing));
        capturing = -1;
        ShowTitle();
        return;
    }
    for (int code = 1; code < 256; ++code)
        if (KeyPressed(code)) return Finish(code);
}

// Ends the capture with `input`, whether it was bound or refused. After a refusal nothing is
// saved, and the line must be chosen again to retry.
void ControlsMenu::Finish(int input) {
    const PlayerAction action = PlayerAction(capturing);
    int takenBy = -1;
    const KeyBindings::BindResult result = keyBindings.Bind(action, captureSlot, input, &takenBy);
    if (result == KeyBindings::BindResult::NotAnInput) return; // a key with no name: wait on
    capturing = -1;
    refusal.clear();
    const std::string name = KeyBindings::InputName(input);
    if (result == KeyBindings::BindResult::Taken)
        refusal = name + " is taken by " + KeyBindings::Label(PlayerAction(takenBy));
    else if (result == KeyBindings::BindResult::Reserved)
        refusal = name + " is a debug key";
    else if (saver)
        saver(action);
    ShowTitle();
}

void LoadKeyBindings() {
    std::string texts[kPlayerActionCount];
    for (int a = 0; a < kPlayerActionCount; ++a)
        settings.Lookup(SettingOf(PlayerAction(a)).setting, texts[a]);
    // Load has to set every element, since all of them are read below.
    bool refused[kPlayerActionCount];
    keyBindings.Load(texts, refused);
    for (int a = 0; a < kPlayerActionCount; ++a) {
        const PlayerAction action = PlayerAction(a);
        if (!refused[a]) continue;
        std::fprintf(stderr,
                     "vesk: settings.cfg: %s gives an input another action has; "
                     "its default is kept\n",
                     SettingOf(action).key.c_str());
        ConsolePrintf("settings.cfg: %s gives an input another action has\n",
                      SettingOf(action).key.c_str());
    }
    // Installed last, so loading does not write bindings back through it.
    ControlsMenu::SetSaver(SaveBinding);
}

// Unlike RestoreDefaults, this leaves the stored settings alone. With the saver gone, later
// changes last only for the run, until a saver is set again.
void ResetControlsMenus() {
    keyBindings.Defaults();
    controlsMenu.Build();
    moreControlsMenu.Build();
    lastControlsMenu.Build();
    saver = nullptr;
}
