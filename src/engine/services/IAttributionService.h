#pragma once

#include "engine/services/IAttributionInstance.h"

#include <string_view>

namespace Engine {

// The outside install-attribution service. The instance for a key lives as long as the service.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual IAttributionInstance& GetInstance(std::string_view apiKey) = 0;
};

} // namespace Engine
