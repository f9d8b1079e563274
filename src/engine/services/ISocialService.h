#pragma once

#include <functional>
#include <string_view>

namespace Engine {

// The outside social and app-events service.
class ISocialService {
public:
    // The name the game uses in its messages about the service.
    static constexpr std::string_view kServiceName = "Social";

    virtual ~ISocialService() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the service; `onComplete` is called once, on the main thread in a later frame, when
    // initialisation has ended, successfully or not (IsInitialized() then tells which).
    virtual void Init(std::function<void()> onComplete) = 0;
    // Reports that the app was activated.
    virtual void ActivateApp() = 0;
};

} // namespace Engine
