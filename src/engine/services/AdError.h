#pragma once

#include <string>

namespace Engine {

// What the ad mediation service reports when something fails.
struct AdError {
    int code = 0;
    std::string message;

    // "code 509: No ads to show"
    std::string ToString() const { return "code " + std::to_string(code) + ": " + message; }

    friend bool operator==(const AdError&, const AdError&) = default;
};

} // namespace Engine
