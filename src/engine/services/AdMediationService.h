#pragma once

#include "engine/services/IAdMediationService.h"

namespace Engine {

// The ad mediation service of the running session (Runtime::Current().services): the one its host
// installed, else a local service.
class AdMediationService {
public:
    static IAdMediationService& Current();
};

} // namespace Engine
