#pragma once

#include <optional>

namespace Host {
class GameSession;
}
namespace Game {
enum class GameState : int;
}

namespace Web {

// Tells the page, for a screen reader, what the game shows on its canvas: the level when one starts
// ("Level 2"), each fight's result ("Fight won: N hit points", "Fight lost") and the level's end
// ("Level 1 cleared", "Level 1 lost"), one message for what one frame changed. Looks at the session
// after each frame; builds a message only when something changed.
class PageAnnouncer {
public:
    void Observe(const Host::GameSession& session);

private:
    std::optional<int> level_;
    std::optional<Game::GameState> phase_;
    bool fighting_ = false;
};

} // namespace Web
