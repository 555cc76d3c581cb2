/*
 * Draws the waiting banner from the shared gameClient's state and lets Escape abandon the wait by
 * closing that client's socket. Draw clears the console and builds its text anew on each call. A
 * line may be put together from several ConsolePrintf calls, so it ends only where a newline is
 * printed.
 */
#include "net/wait_for_players.h"

#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"
#include "net/game_client.h"
#include "platform/clock.h"

#include <cstdio>

namespace {

// The console wraps a long line at the screen's edge, back at the left;
// broken at spaces instead, each line keeps its indent.
constexpr int kLineCharacters = 90;

void PrintIndented(const char* text) {
    ConsolePrintf("~");
    int column = 0;
    for (const char* word = text; *word;) {
        const char* end = word;
        while (*end && *end != ' ') ++end;
        const int length = int(end - word);
        // The 1 is the space before the word: at column 85 a word of four letters ends at 90 and
        // stays, while one of five starts a new line. A word longer than the limit is printed
        // whole.
        if (column > 0 && column + 1 + length > kLineCharacters) {
            ConsolePrintf("\n~");
            column = 0;
        } else if (column > 0) {
            ConsolePrintf(" ");
            ++column;
        }
        // The precision is needed because the word ends at a space, not at a terminator.
        ConsolePrintf("%.*s", length, word);
        column += length;
        word = *end ? end + 1 : end;
    }
    ConsolePrintf("\n");
}

} // namespace

void WaitForPlayers::Update(void (*openMainMenu)()) {
    if (!KeyPressed(DIK_ESCAPE)) return;
    gameClient.CloseSocket();
    if (openMainMenu) openMainMenu();
}

void WaitForPlayers::Draw() {
    const GameClient& client = gameClient;
    ConsoleClear();
    DrawShadedRect(-0.5f, 10.0f, kBannerBottom, 630.0f, 470.0f);
    // Each tilde moves the line right to the next 32-pixel tab stop.
    ConsolePrintf("\n~~~~~Waiting for other players. Press ESCAPE to cancel\n");
    char calling[24];
    FormatAddress(client.calling, calling, sizeof calling);
    const int waited = int(ClockSeconds() - client.waitingSince);
    const char* over = client.overInternet ? "over the internet" : "on the LAN";
    if (client.isHost)
        ConsolePrintf("~Hosting %s for %d s, announcing to %s\n", over, waited, calling);
    else
        ConsolePrintf("~Joining %s for %d s, calling %s\n", over, waited, calling);
    if (client.isHost) {
        // Stays empty without a routerPort. With a router address R and local ones A and B the
        // line reads "R (the router's) or A, B"; with neither kind it falls back to general words.
        char external[16] = {};
        if (client.routerPort) client.routerPort->ExternalAddress(external, sizeof external);
        ConsolePrintf("~Give your opponent ");
        if (external[0])
            ConsolePrintf("%s (the router's)%s", external,
                          client.localAddressCount > 0 ? " or " : "");
        for (int i = 0; i < client.localAddressCount; ++i)
            ConsolePrintf("%s%s", i > 0 ? ", " : "", client.localAddresses[i]);
        if (!external[0] && client.localAddressCount == 0) ConsolePrintf("this machine's address");
        ConsolePrintf("\n");
    }
    if (client.lastNote[0]) PrintIndented(client.lastNote);
}
