#pragma once

#include "engine/services/IAttributionService.h"

namespace Engine {

// The attribution service of the running session (Runtime::Current().services): the one its host
// installed, else a local service.
class AttributionService {
public:
    static IAttributionService& Current();
};

} // namespace Engine
