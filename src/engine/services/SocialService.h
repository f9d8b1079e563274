#pragma once

#include "engine/services/ISocialService.h"

namespace Engine {

// The social service the app installed (not owned); with none installed, a local one that succeeds.
class SocialService {
public:
    static ISocialService& Current();
    // nullptr goes back to the local fallback.
    static void SetCurrent(ISocialService* service);
};

} // namespace Engine
