#pragma once

#include "engine/services/ISoundService.h"

namespace Engine {

// The sound service the host installed (not owned). With none installed, events go nowhere.
class SoundService {
public:
    static ISoundService& Current();
    // nullptr goes back to silence.
    static void SetCurrent(ISoundService* service);
};

} // namespace Engine
