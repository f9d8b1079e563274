#pragma once

#include "engine/services/ISocialService.h"

namespace Engine {

// The social service of the running session (Runtime::Current().services): the one its host
// installed, else a local service.
class SocialService {
public:
    static ISocialService& Current();
};

} // namespace Engine
