#pragma once

#include "engine/services/IAttributionInstance.h"

namespace Engine {

// An attribution instance that counts its connects.
class LocalAttributionInstance final : public IAttributionInstance {
public:
    void Connect() override { ++connectCount_; }
    int ConnectCount() const { return connectCount_; }

private:
    int connectCount_ = 0;
};

} // namespace Engine
