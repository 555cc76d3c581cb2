// The text menu: a title and up to 20 entries written into the text console
// over a darkened panel, driven by the arrow keys, Enter and Escape. Menus
// open over each other; Escape goes back one level. While a menu is current
// it takes the frame's input in place of the game mode and is drawn over the
// game mode's picture (game/game_mode.h).
#pragma once

#include "media/sound.h"

#include <cstddef>
#include <cstdint>

// Entry kinds: AddItem's type argument and GetType's result.
enum MenuItemType {
    ITEM_SLIDER = 2,
    ITEM_SWITCH = 3,
    ITEM_THING = 4,
    ITEM_DIVIDER = 5,
    ITEM_TEXT = 6,
};

constexpr int kMenuCapacity = 20;
constexpr int kMenuTitleLength = 50;
constexpr int kMenuLabelLength = 23;
constexpr int kMenuValueNameLength = 19;
constexpr int kSwitchValueCapacity = 4;
constexpr int kSliderTop = 6; // a slider's seven positions are 0 to 6
constexpr int kMenuTextLength = 63;
constexpr int kMenuNoteLength = 79;

class miMenu_c {
public:
    // Called with the entry's value on every change or activation.
    using Callback = void (*)(int32_t value);

    class item_c {
    public:
        virtual ~item_c() = default;
        // Writes the entry's line into the console.
        virtual void Draw() = 0;
        // Right or Enter (forward) and Left (backward).
        virtual void Change(bool forward) = 0;
        virtual int32_t GetValue() { return value; }
        virtual int32_t GetType() = 0;

        char label[kMenuLabelLength + 1] = {};
        int32_t value = 0;
        Callback callback = nullptr;

    protected:
        void Notify() {
            if (callback) callback(value);
        }
    };

    // A plain entry: activation calls the callback, whichever the direction.
    class itemThing_c : public item_c {
    public:
        void Draw() override;
        void Change(bool forward) override;
        int32_t GetValue() override { return 0; }
        int32_t GetType() override { return ITEM_THING; }
    };

    // Cycles through up to four named values, wrapping both ways.
    class itemSwitch_c : public item_c {
    public:
        void Draw() override;
        void Change(bool forward) override;
        int32_t GetType() override { return ITEM_SWITCH; }
        void AddValueName(const char* name);

        int32_t valueCount = 0;
        char valueNames[kSwitchValueCapacity][kMenuValueNameLength + 1] = {};
    };

    // Seven positions, stopping at both ends; the callback hears every press,
    // also one that did not move the knob.
    class itemSlider_c : public item_c {
    public:
        void Draw() override;
        void Change(bool forward) override;
        int32_t GetType() override { return ITEM_SLIDER; }
        // A click on the track: the knob to that mark, then the callback.
        void SetPosition(int position);
    };

    // A blank line that the selection steps over.
    class itemDivider_c : public item_c {
    public:
        void Draw() override;
        void Change(bool) override {}
        int32_t GetValue() override { return 0; }
        int32_t GetType() override { return ITEM_DIVIDER; }
    };

    // A line the player types: Enter or Right starts the edit (the text shows
    // a cursor), letters, digits, dots and hyphens go in, Backspace takes the
    // last one back, Enter ends the edit and hands the text to `accept`,
    // Escape gives the edit up. While it is edited the entry takes every key
    // of the frame.
    class itemText_c : public item_c {
    public:
        // True keeps the text; false puts back the text from before the
        // edit. Either way `note` (may be left empty) shows after it.
        using Accept = bool (*)(const char* text, char* note, size_t noteSize);

        void Draw() override;
        void Change(bool forward) override;
        int32_t GetValue() override { return 0; }
        int32_t GetType() override { return ITEM_TEXT; }
        // The text as it is, cut to its length, with no note and no edit.
        void SetText(const char* newText);
        // One frame of the edit.
        void Edit();

        char text[kMenuTextLength + 1] = {};
        char note[kMenuNoteLength + 1] = {};
        bool editing = false;
        Accept accept = nullptr;

    private:
        char before[kMenuTextLength + 1] = {};
    };

    miMenu_c() = default;
    miMenu_c(const miMenu_c&) = delete;
    miMenu_c& operator=(const miMenu_c&) = delete;

    // Each time the menu opens, before it becomes current.
    virtual void OnOpen() {}
    virtual ~miMenu_c();

    // Keeps the first 50 characters.
    void SetTitle(const char* text);
    // Appends an entry of `type`. A slider starts at `initialValue`, a switch
    // at that value index with the names given before the first null; the
    // other kinds ignore both. An unknown type is reported in the console and
    // adds nothing, as does a full menu.
    void AddItem(const char* label, int type, Callback callback, int initialValue = 0,
                 const char* name1 = nullptr, const char* name2 = nullptr,
                 const char* name3 = nullptr, const char* name4 = nullptr);
    // No title, no entries, the first selected and no parent: as built.
    void Clear();

    // Makes this menu current over the one that was, with 32-pixel cells of
    // the menu glyphs.
    void Open();
    // Back one level; from the first menu, back to no menu and 20-pixel cells.
    void Close();
    // No menu current any more.
    void CloseAll();
    // Once per frame while current: Escape, Up, Down, Right or Enter, Left,
    // each as often as it was pressed in the frame; then the mouse: the entry
    // under a moving pointer is selected, and a left click acts on it as
    // Enter does, or sets a slider to the mark clicked. A menu that reads a
    // key of its own (a rebinding's) takes the input first.
    virtual void HandleInput();
    // Once per frame while current: the panel, then the console text.
    void Draw();
    // The dark panel behind the text; a menu of long lines widens it.
    virtual void DrawPanel();

    item_c* items[kMenuCapacity] = {};
    char title[kMenuTitleLength + 1] = {};
    int32_t count = 0;
    int32_t selected = 0; // kept between openings
    miMenu_c* parent = nullptr;

    // The sound of the selection moving, in every menu; none until set.
    static void SetMoveSound(SoundHandle sound);

private:
    // Moves the selection by one step, wrapping, over any dividers.
    void Step(int direction);
    void Select(int index);
    // Where the last Draw put each entry's line, for the pointer.
    void RecordLayout();
    // The entry under the pointer, or -1.
    int EntryAt(int x, int y) const;
    void HandlePointer();

    struct EntryPlace {
        float left = 0.0f, right = 0.0f;
        float markLeft[kSliderTop + 2] = {}; // a slider's marks, and the end of the last
        int marks = 0;
    };
    EntryPlace places[kMenuCapacity];
    bool placed = false; // Draw has run since the menu opened
    int pointerX = 0, pointerY = 0;
};

// The menu taking the input, or null. The game-mode framework reads it.
extern miMenu_c* currentMenu;

// No menu current, no move sound, nothing to restore: as a fresh process.
void ResetMenuFramework();
