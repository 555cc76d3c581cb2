/*
 * Runs text menus that stack over one another. AddItem builds entries of several kinds behind one
 * interface, and HandleInput and Draw work on them without knowing the kind, apart from Step,
 * which asks for the type to pass over dividers. The stack is a chain: currentMenu points at the
 * top and each menu's parent at the one below. Opening and closing also switch the shared game
 * font between menu and closed settings.
 */
#include "frontend/mi_menu.h"

#include "frontend/font.h"
#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"

#include <cstdio>

miMenu_c* currentMenu = nullptr;

namespace {

// Marks of the font's menu glyphs (the second glyph set, written as code + 128).
constexpr int kIndentMark = 0; // blank, as wide as '>'
constexpr int kTrackMark = 2;
constexpr int kKnobMark = 3;

// Cells the console uses while no menu is open.
constexpr int kClosedCell = 20;
constexpr int kMenuCell = 32;

void CloseFont() {
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(kClosedCell, kClosedCell);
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
        // Names end at the first null, so one given after a gap is dropped.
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
    case ITEM_DIVIDER:
        item = new itemDivider_c;
        break;
    default:
        ConsolePrintf("\nERROR: INVALID MENU OPTION\n");
        return;
    }
    // The entry already exists here, so a full menu has to delete it before returning.
    if (count >= kMenuCapacity) {
        delete item;
        return;
    }
    std::snprintf(item->label, sizeof item->label, "%s", label ? label : "");
    item->callback = callback;
    // From here the menu owns the entry, and Clear deletes it.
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

void miMenu_c::Open() {
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(kMenuCell, kMenuCell);
    // OnOpen runs before the parent is stored, so an override may rebuild the menu with Clear
    // without losing the way back.
    OnOpen();
    // The menu must not be current already: it would become its own parent, and Close would never
    // get out of it.
    parent = currentMenu;
    currentMenu = this;
}

void miMenu_c::Close() {
    ConsoleClear();
    currentMenu = parent;
    // With a parent left, the font stays as it is, because that menu uses the same cells and
    // glyphs.
    if (!parent) CloseFont();
}

void miMenu_c::CloseAll() {
    ConsoleClear();
    currentMenu = nullptr;
    CloseFont();
}

void miMenu_c::Step(int direction) {
    // At most one full turn: a menu of dividers alone keeps its selection.
    int next = selected;
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the remainder from going negative: with five entries, Up from 0 gives
        // (0 - 1 + 5) % 5 = 4.
        next = (next + direction + count) % count;
        if (items[next]->GetType() != ITEM_DIVIDER) {
            selected = next;
            return;
        }
    }
}

void miMenu_c::HandleInput() {
    // Escape closes the menu, and the other keys of the same frame still act
    // on it: a closed menu keeps its selection and values.
    if (KeyPressed(DIK_ESCAPE)) Close();
    // An empty menu has no entry to index below, but Escape above still closes it.
    if (count == 0) return;
    if (KeyPressed(DIK_UP)) Step(-1);
    if (KeyPressed(DIK_DOWN)) Step(1);
    if (selected < 0 || selected >= count) selected = 0;
    if (KeyPressed(DIK_RIGHT) || KeyPressed(DIK_RETURN)) items[selected]->Change(true);
    if (KeyPressed(DIK_LEFT)) items[selected]->Change(false);
}

void miMenu_c::Draw() {
    DrawShadedRect(-0.3f, 20.0f, 100.0f, 320.0f, 460.0f);
    ConsoleClear();
    for (int i = 0; i < 3; ++i) ConsolePutSpecial(kIndentMark);
    ConsolePrintf("\n         %s\n\n", title);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < 3; ++j) ConsolePutSpecial(kIndentMark);
        if (i == selected)
            ConsolePrintf(">");
        else
            ConsolePutSpecial(kIndentMark);
        // Every line gets the same lead-in width, selected or not, so labels don't shift as the
        // selection moves.
        ConsolePutSpecial(kIndentMark);
        items[i]->Draw();
    }
}
