#pragma once

namespace Engine {

// The install-attribution service as known under one key.
class IAttributionInstance {
public:
    virtual ~IAttributionInstance() = default;
    virtual void Connect() = 0;
};

} // namespace Engine
