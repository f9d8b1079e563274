#pragma once

#include "engine/services/AdMode.h"
#include "host/GameSession.h"
#include "host/script/ScreenButton.h"
#include "host/script/SessionProbe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A headless session of the bundled pack played as a player would: presses and taps through the
// real pointer and screens, the scene read back as a dump.
class PlaySession {
public:
    struct Options {
        Engine::AdMode ads = Engine::AdMode::NoFill;
        // The pack's levels are replaced by these files when given.
        std::vector<std::filesystem::path> levels;
        std::optional<std::string> today;
        // Stored before the game starts: the level index reached, and other keys of the save.
        std::optional<int> levelIndex;
        std::vector<std::pair<std::string, std::string>> stored;
    };

    explicit PlaySession(const Options& options);
    PlaySession()
        : PlaySession(Options{}) {}

    Host::GameSession& Session() { return *session_; }
    Host::SessionProbe& Probe() { return *probe_; }

    void Press(Host::ScreenButton button);
    bool TryPress(Host::ScreenButton button, std::string& error);
    void PressLevel(int number);
    void Tap(int spot);
    // Taps the spot and waits until the fight is over and everything it moved has come to rest.
    void Fight(int spot);
    void Settle() { session_->Wait(3.0); }
    bool Shown(Host::ScreenButton button) { return probe_->IsButtonActive(button); }

    // The dump as a sorted list of lines (the order of the scene's roots tells nothing a player
    // sees), without the lines that contain any of `leaveOut`.
    std::vector<std::string> Board(const std::vector<std::string>& leaveOut = {});
    bool Logged(const std::string& part) const;
    std::vector<std::string> EventNames() const;
    // The text of the first live UI label whose object is named so, or empty.
    std::string Text(const std::string& objectName) const;
    std::string Stored(const std::string& key) const;

private:
    std::unique_ptr<Host::GameSession> session_;
    std::unique_ptr<Host::SessionProbe> probe_;
};

} // namespace TestSupport
