#pragma once

#include "engine/services/IAdMediationService.h"

namespace Engine {

// The ad mediation service the app installed (not owned); with none installed, a local one that fills.
class AdMediationService {
public:
    static IAdMediationService& Current();
    // nullptr goes back to the local fallback.
    static void SetCurrent(IAdMediationService* service);
};

} // namespace Engine
