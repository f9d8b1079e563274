/*
 * Creates one counting instance per key on first request and returns that same one afterwards.
 * Instances are never erased, so returned references last as long as the service.
 */
#include "engine/services/LocalAttributionService.h"

namespace Engine {

IAttributionInstance& LocalAttributionService::GetInstance(std::string_view apiKey) {
    ++getInstanceCount_;
    auto it = instances_.find(apiKey);
    if (it == instances_.end())
        it = instances_.emplace(std::string(apiKey), std::make_unique<LocalAttributionInstance>()).first;
    return *it->second;
}

// Looks up without inserting, so asking about a key creates no instance.
int LocalAttributionService::ConnectCount(std::string_view apiKey) const {
    auto it = instances_.find(apiKey);
    return it == instances_.end() ? 0 : it->second->ConnectCount();
}

int LocalAttributionService::TotalConnectCount() const {
    int total = 0;
    for (const auto& [key, instance] : instances_)
        total += instance->ConnectCount();
    return total;
}

} // namespace Engine
