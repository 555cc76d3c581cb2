// The bindings as the settings file gives them: whatever the texts, the
// table that loads holds no input twice and no debug key, and each action's
// text reads back as the same binding.
#include "fuzz/fuzz_support.h"
#include "media/key_bindings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One text a line, in the actions' order.
    std::string texts[kPlayerActionCount];
    int action = 0;
    for (size_t i = 0; i < size && action < kPlayerActionCount; ++i) {
        if (data[i] == '\n')
            ++action;
        else
            texts[action] += char(data[i]);
    }
    KeyBindings bindings;
    bool refused[kPlayerActionCount];
    const int refusals = bindings.Load(texts, refused);
    int counted = 0;
    for (int a = 0; a < kPlayerActionCount; ++a) {
        counted += refused[a] ? 1 : 0;
        FuzzCheck(!refused[a] || !texts[a].empty(), "only a given text is refused");
        const ActionBinding& row = bindings.Get(PlayerAction(a));
        const int inputs[] = {row.keys[0], row.keys[1], row.pad};
        for (int input : inputs) {
            if (input == kNoInput) continue;
            FuzzCheck(bindings.ActionOf(input) == a, "an input on one action only");
            FuzzCheck(!KeyBindings::Reserved(input), "no debug key bound");
        }
        const std::string text = bindings.Text(PlayerAction(a));
        FuzzCheck(KeyBindings::WellFormed(text), "what is written reads back");
        KeyBindings again = bindings;
        FuzzCheck(again.SetFromText(PlayerAction(a), text) && again.Text(PlayerAction(a)) == text,
                  "a text reads back as the same binding");
    }
    FuzzCheck(counted == refusals, "the refusals counted as marked");
    return 0;
}
