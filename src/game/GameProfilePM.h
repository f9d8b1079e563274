#pragma once

#include "framework/BaseDisposable.h"

namespace Game {

// A presentation model for the profile; the game keeps the profile through GameProfileEntity and
// creates none.
class GameProfilePM final : public Vessik::Framework::BaseDisposable {
public:
    struct Ctx {};

    explicit GameProfilePM(const Ctx& ctx)
        : _ctx(ctx) {}

private:
    [[maybe_unused]] const Ctx _ctx;
};

} // namespace Game
