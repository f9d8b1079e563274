#include "WebGame.h"

#include <string>

int main() {
    // Lives as long as the page: main returns at once and the browser's animation frames drive the game.
    static Web::WebGame game;
    std::string error;
    return game.Start(error) ? 0 : 1;
}
