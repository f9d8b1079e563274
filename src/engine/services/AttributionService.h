#pragma once

#include "engine/services/IAttributionService.h"

namespace Engine {

// The attribution service the app installed (not owned); with none installed, a local one.
class AttributionService {
public:
    static IAttributionService& Current();
    // nullptr goes back to the local fallback.
    static void SetCurrent(IAttributionService* service);
};

} // namespace Engine
