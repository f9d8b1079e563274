#pragma once

#include "engine/services/IAttributionService.h"
#include "engine/services/LocalAttributionInstance.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {

// An attribution service that records the keys asked for and the connects made under each.
// Keys are secrets of the app: they are kept, never written anywhere.
class LocalAttributionService final : public IAttributionService {
public:
    IAttributionInstance& GetInstance(std::string_view apiKey) override;

    int GetInstanceCount() const { return getInstanceCount_; }
    // Connects made under this key (0 for a key never asked for).
    int ConnectCount(std::string_view apiKey) const;
    int TotalConnectCount() const;

private:
    std::map<std::string, std::unique_ptr<LocalAttributionInstance>, std::less<>> instances_;
    int getInstanceCount_ = 0;
};

} // namespace Engine
