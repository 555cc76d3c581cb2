#include "frontend/mi_menu.h"

#include "frontend/console_local.h"
#include "frontend/font.h"
#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "platform/controller.h"

#include <cctype>
#include <cstdio>
#include <cstring>

miMenu_c* currentMenu = nullptr;

namespace {

// Marks of the font's menu glyphs (the second glyph set, written as code + 128).
constexpr int kIndentMark = 0; // blank, as wide as '>'
constexpr int kTrackMark = 2;
constexpr int kKnobMark = 3;

// Cells the console uses while no menu is open.
constexpr int kClosedCell = 20;
constexpr int kMenuCell = 32;

// The console's first line starts at the screen's top; the title takes the
// lines before the first entry.
constexpr int kScreenTop = 480;
constexpr int kLinesBeforeEntries = 3;
// The dark panel behind the text, which the pointer may also point into.
constexpr float kPanelLeft = 20.0f;
constexpr float kPanelRight = 320.0f;
constexpr int kLeftButton = 0;

SoundHandle moveSound;
// The pointer shows while menus are open; hidden before the first opened
// (over the intro, or while the camera was turned), it hides again after.
bool hideCursorAfter = false;

// What the arrows pick from where no keyboard types (the pad's D-pad comes
// as the arrows): enough for a machine's name or its address, the dot next
// to the digits.
constexpr char kPickable[] = ".0123456789-abcdefghijklmnopqrstuvwxyz";
constexpr int kPickableCount = int(sizeof kPickable) - 1;
constexpr char kFirstPicked = '0';

char Picked(char from, int steps) {
    const int lower = std::tolower(static_cast<unsigned char>(from));
    const char* at = lower ? std::strchr(kPickable, lower) : nullptr;
    const int index = at ? int(at - kPickable) : 0;
    return kPickable[((index + steps) % kPickableCount + kPickableCount) % kPickableCount];
}

void LeaveMenus() {
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(kClosedCell, kClosedCell);
    if (hideCursorAfter) Mouse.Hide();
    hideCursorAfter = false;
}

} // namespace

void miMenu_c::itemThing_c::Draw() {
    ConsolePrintf("%-16s\n", label);
}

// Both directions do the same thing here, so Left activates the entry just as Right and Enter do.
void miMenu_c::itemThing_c::Change(bool) {
    Notify();
}

void miMenu_c::itemSwitch_c::Draw() {
    // An index without a name, such as an initial value beyond the names given, draws as an empty
    // string.
    const char* name = value >= 0 && value < valueCount ? valueNames[value] : "";
    ConsolePrintf("%-16s %s\n", label, name);
}

void miMenu_c::itemSwitch_c::Change(bool forward) {
    if (valueCount > 0) {
        // Wraps at both ends: with three values, forward from 2 gives 0 and backward from 0 gives
        // 2.
        if (forward)
            value = value + 1 >= valueCount ? 0 : value + 1;
        else
            value = value - 1 < 0 ? valueCount - 1 : value - 1;
    }
    Notify();
}

void miMenu_c::itemSwitch_c::AddValueName(const char* name) {
    if (valueCount >= kSwitchValueCapacity) return;
    std::snprintf(valueNames[valueCount], sizeof valueNames[valueCount], "%s", name);
    ++valueCount;
}

void miMenu_c::itemText_c::Draw() {
    ConsolePrintf("%-16s %s%s", label, text, editing ? "_" : "");
    if (note[0]) ConsolePrintf("  %s", note);
    ConsolePrintf("\n");
}

void miMenu_c::itemText_c::Change(bool forward) {
    if (!forward || editing) return;
    std::snprintf(before, sizeof before, "%s", text);
    note[0] = 0;
    editing = true;
}

void miMenu_c::itemText_c::SetText(const char* newText) {
    std::snprintf(text, sizeof text, "%s", newText ? newText : "");
    note[0] = 0;
    editing = false;
}

void miMenu_c::itemText_c::Edit() {
    if (KeyPressed(DIK_ESCAPE)) {
        std::snprintf(text, sizeof text, "%s", before);
        editing = false;
        return;
    }
    size_t length = std::strlen(text);
    for (int i = KeyPressCount(DIK_BACK); i > 0 && length > 0; --i) text[--length] = 0;
    // Picked a character at a time: left takes the last away, right adds
    // one (a copy of the last: addresses repeat their digits), up and down
    // step the last through kPickable. The first character starts at 0.
    for (int i = KeyPressCount(DIK_LEFT); i > 0 && length > 0; --i) text[--length] = 0;
    for (int i = KeyPressCount(DIK_RIGHT); i > 0 && length < size_t(kMenuTextLength); --i) {
        text[length] = length > 0 ? text[length - 1] : kFirstPicked;
        text[++length] = 0;
    }
    int up = KeyPressCount(DIK_UP), down = KeyPressCount(DIK_DOWN);
    if ((up > 0 || down > 0) && length == 0) {
        text[length++] = kFirstPicked;
        text[length] = 0;
        --(up > 0 ? up : down);
    }
    if (up != down && length > 0) text[length - 1] = Picked(text[length - 1], up - down);
    // Keys of one frame come in the order of their codes: a player types
    // more slowly than frames go by.
    for (int code = 1; code < 256; ++code) {
        if (code == DIK_BACK || code == DIK_RETURN) continue;
        const int presses = KeyPressCount(code);
        if (presses == 0) continue;
        const char c = ScanCodeToAscii(code);
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') continue;
        for (int i = 0; i < presses && length < size_t(kMenuTextLength); ++i) {
            text[length++] = c;
            text[length] = 0;
        }
    }
    if (!KeyPressed(DIK_RETURN)) return;
    editing = false;
    note[0] = 0;
    if (accept && !accept(text, note, sizeof note)) std::snprintf(text, sizeof text, "%s", before);
}

void miMenu_c::itemSlider_c::Draw() {
    // Padding by characters leaves a label one letter longer one space short
    // in a proportional font; the tab stop after it lines the tracks up.
    ConsolePrintf("%-16s ~", label);
    // One mark is written per position, so value 2 puts the knob third of seven.
    for (int i = 0; i <= kSliderTop; ++i) ConsolePutSpecial(i == value ? kKnobMark : kTrackMark);
    ConsolePrintf("\n");
}

void miMenu_c::itemSlider_c::Change(bool forward) {
    if (forward)
        value = value + 1 > kSliderTop ? kSliderTop : value + 1;
    else
        value = value - 1 < 0 ? 0 : value - 1;
    Notify();
}

void miMenu_c::itemSlider_c::SetPosition(int position) {
    value = position < 0 ? 0 : position > kSliderTop ? kSliderTop : position;
    Notify();
}

void miMenu_c::itemDivider_c::Draw() {
    ConsolePrintf("%-16s\n", label);
}

miMenu_c::~miMenu_c() {
    Clear();
}

void miMenu_c::SetTitle(const char* text) {
    // The precision stops at 50 characters, which with the terminating zero exactly fills the
    // title.
    std::snprintf(title, sizeof title, "%.50s", text);
}

void miMenu_c::AddItem(const char* label, int type, Callback callback, int initialValue,
                       const char* name1, const char* name2, const char* name3, const char* name4) {
    item_c* item = nullptr;
    switch (type) {
    case ITEM_SLIDER:
        item = new itemSlider_c;
        item->value = initialValue;
        break;
    case ITEM_SWITCH: {
        itemSwitch_c* entry = new itemSwitch_c;
        entry->value = initialValue;
        for (const char* name : {name1, name2, name3, name4}) {
            if (!name) break;
            entry->AddValueName(name);
        }
        item = entry;
        break;
    }
    case ITEM_THING:
        item = new itemThing_c;
        break;
    case ITEM_TEXT:
        item = new itemText_c;
        break;
    case ITEM_DIVIDER:
        item = new itemDivider_c;
        break;
    default:
        ConsolePrintf("\nERROR: INVALID MENU OPTION\n");
        return;
    }
    if (count >= kMenuCapacity) {
        delete item;
        return;
    }
    std::snprintf(item->label, sizeof item->label, "%s", label ? label : "");
    item->callback = callback;
    items[count++] = item;
}

// This also drops the link to the menu below, so Close on a menu cleared while open leads to no
// menu at all.
void miMenu_c::Clear() {
    for (int i = 0; i < count; ++i) {
        delete items[i];
        items[i] = nullptr;
    }
    title[0] = 0;
    count = 0;
    selected = 0;
    parent = nullptr;
}

void ResetMenuFramework() {
    currentMenu = nullptr;
    moveSound = SoundHandle();
    hideCursorAfter = false;
}

void miMenu_c::SetMoveSound(SoundHandle sound) {
    moveSound = sound;
}

void miMenu_c::Open() {
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(kMenuCell, kMenuCell);
    // A pointer resting where the menu opens selects nothing until it moves.
    placed = false;
    pointerX = Mouse.x;
    pointerY = Mouse.y;
    if (!currentMenu) {
        hideCursorAfter = !Mouse.visible;
        Mouse.Show();
    }
    OnOpen();
    parent = currentMenu;
    currentMenu = this;
}

void miMenu_c::Close() {
    ConsoleClear();
    currentMenu = parent;
    if (!parent) LeaveMenus();
}

void miMenu_c::CloseAll() {
    ConsoleClear();
    currentMenu = nullptr;
    LeaveMenus();
}

void miMenu_c::Step(int direction) {
    // At most one full turn: a menu of dividers alone keeps its selection.
    int next = selected;
    for (int tries = 0; tries < count; ++tries) {
        next = (next + direction + count) % count;
        if (items[next]->GetType() != ITEM_DIVIDER) {
            Select(next);
            return;
        }
    }
}

void miMenu_c::Select(int index) {
    if (index == selected) return;
    selected = index;
    moveSound.Play();
}

void miMenu_c::HandleInput() {
    if (selected >= 0 && selected < count && items[selected]->GetType() == ITEM_TEXT) {
        itemText_c& entry = *static_cast<itemText_c*>(items[selected]);
        if (entry.editing) {
            entry.Edit();
            return;
        }
    }
    // Escape closes the menu, and the other keys of the same frame still act
    // on it: a closed menu keeps its selection and values.
    if (KeyPressed(DIK_ESCAPE)) Close();
    if (count == 0) return;
    for (int i = KeyPressCount(DIK_UP); i > 0; --i) Step(-1);
    for (int i = KeyPressCount(DIK_DOWN); i > 0; --i) Step(1);
    if (selected < 0 || selected >= count) selected = 0;
    for (int i = KeyPressCount(DIK_RIGHT) + KeyPressCount(DIK_RETURN); i > 0; --i)
        items[selected]->Change(true);
    for (int i = KeyPressCount(DIK_LEFT); i > 0; --i) items[selected]->Change(false);
    // Keys that opened or closed a menu leave the pointer to the one current.
    if (currentMenu == this) HandlePointer();
}

void miMenu_c::HandlePointer() {
    const bool moved = Mouse.x != pointerX || Mouse.y != pointerY;
    pointerX = Mouse.x;
    pointerY = Mouse.y;
    const int entry = EntryAt(pointerX, pointerY);
    if (entry < 0) return;
    if (moved) Select(entry);
    if (!Mouse.buttons[kLeftButton].pressed) return;
    Select(entry);
    item_c* item = items[entry];
    const EntryPlace& place = places[entry];
    if (item->GetType() == ITEM_SLIDER && place.marks == kSliderTop + 1 &&
        float(pointerX) >= place.markLeft[0]) {
        int mark = 0;
        while (mark < kSliderTop && float(pointerX) >= place.markLeft[mark + 1]) ++mark;
        static_cast<itemSlider_c*>(item)->SetPosition(mark);
    } else {
        item->Change(true);
    }
}

int miMenu_c::EntryAt(int x, int y) const {
    if (!placed || y < 0 || y >= kScreenTop) return -1;
    const int entry = (kScreenTop - 1 - y) / kMenuCell - kLinesBeforeEntries;
    if (entry < 0 || entry >= count || items[entry]->GetType() == ITEM_DIVIDER) return -1;
    const EntryPlace& place = places[entry];
    const float right = place.right > kPanelRight ? place.right : kPanelRight;
    return float(x) >= kPanelLeft && float(x) < right ? entry : -1;
}

void miMenu_c::RecordLayout() {
    for (EntryPlace& place : places) place = EntryPlace();
    // The console walked as it will be drawn: each glyph's line and place.
    struct Walk {
        miMenu_c* menu;
        static void Place(float x, float y, unsigned char c, void* context) {
            miMenu_c& m = *static_cast<Walk*>(context)->menu;
            const int line = int((float(kScreenTop - kMenuCell) - y) / float(kMenuCell) + 0.5f);
            const int entry = line - kLinesBeforeEntries;
            if (entry < 0 || entry >= m.count) return;
            EntryPlace& place = m.places[entry];
            const float advance = GlyphAdvance(c, gameFont.cellWidth, gameFont);
            const bool blank = c == 128 + kIndentMark;
            if (!blank && (place.right == 0.0f || x < place.left)) place.left = x;
            if (!blank && x + advance > place.right) place.right = x + advance;
            const bool mark = c == 128 + kTrackMark || c == 128 + kKnobMark;
            if (mark && m.items[entry]->GetType() == ITEM_SLIDER && place.marks <= kSliderTop) {
                place.markLeft[place.marks++] = x;
                place.markLeft[place.marks] = x + advance;
            }
        }
    } walk{this};
    WalkConsole(gameFont, kLayoutWidth, Walk::Place, &walk);
    placed = true;
}

void miMenu_c::DrawPanel() {
    DrawShadedRect(-0.3f, kPanelLeft, 100.0f, kPanelRight, 460.0f);
}

void miMenu_c::Draw() {
    DrawPanel();
    ConsoleClear();
    for (int i = 0; i < 3; ++i) ConsolePutSpecial(kIndentMark);
    ConsolePrintf("\n         %s\n\n", title);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < 3; ++j) ConsolePutSpecial(kIndentMark);
        if (i == selected)
            ConsolePrintf(">");
        else
            ConsolePutSpecial(kIndentMark);
        ConsolePutSpecial(kIndentMark);
        items[i]->Draw();
    }
    // The lines after the entries, which the pointer does not reach.
    const bool picking = selected >= 0 && selected < count &&
                         items[selected]->GetType() == ITEM_TEXT &&
                         static_cast<itemText_c*>(items[selected])->editing;
    if (picking && PadConnected()) {
        ConsolePrintf("\n");
        for (const char* hint :
             {"D-pad up, down: letter", "right adds, left erases", "A keeps, B cancels"}) {
            for (int j = 0; j < 5; ++j) ConsolePutSpecial(kIndentMark);
            ConsolePrintf("%s\n", hint);
        }
    }
    RecordLayout();
}
