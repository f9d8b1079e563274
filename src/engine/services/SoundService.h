#pragma once

#include "engine/services/ISoundService.h"

namespace Engine {

// The sound service of the running session (Runtime::Current().services): the one its host
// installed, else silence.
class SoundService {
public:
    static ISoundService& Current();
};

} // namespace Engine
