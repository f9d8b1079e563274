#pragma once

#include "engine/services/SoundEvent.h"

namespace Engine {

// Where the game's sound events go: the host turns them into sounds. Calls come from the game's
// thread, inside frames; an implementation must not allocate in Raise.
class ISoundService {
public:
    virtual ~ISoundService() = default;
    virtual void Raise(SoundEvent event) = 0;
    // The player's choice, told at start-up and whenever it changes; muted: nothing sounds.
    virtual void SetMuted(bool muted) = 0;
};

} // namespace Engine
