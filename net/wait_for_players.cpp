#include "net/wait_for_players.h"

#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"
#include "net/game_client.h"

void WaitForPlayers::Update(void (*openMainMenu)()) {
    if (!KeyPressed(DIK_ESCAPE)) return;
    gameClient.CloseSocket();
    if (openMainMenu) openMainMenu();
}

void WaitForPlayers::Draw() {
    ConsoleClear();
    DrawShadedRect(-0.5f, 10.0f, 380.0f, 630.0f, 470.0f);
    // The five tildes move the line right by five 32-pixel tab stops.
    ConsolePrintf("\n~~~~~Waiting for other players. Press ESCAPE to cancel\n");
}
