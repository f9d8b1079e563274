// What the page itself may ask of the running game (window.spotfight.setHostPaused in index.html).

#include "WebGame.h"

#include <emscripten/emscripten.h>

extern "C" {

// Suspends the game (1) or lets it go on (0) on behalf of the page's host, such as an ad container
// that reports the game out of view while the page itself stays visible.
EMSCRIPTEN_KEEPALIVE void spotfight_page_host_paused(int paused) {
    if (Web::WebGame* game = Web::WebGame::Current())
        game->Backend().SetHostPaused(paused != 0);
}

// The player tapped the page's painted PLAY before the game ran: the game's own PLAY is pressed as
// soon as it shows.
EMSCRIPTEN_KEEPALIVE void spotfight_page_play() {
    if (Web::WebGame* game = Web::WebGame::Current())
        game->PlayWhenShown();
}

} // extern "C"
