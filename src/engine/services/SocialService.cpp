/*
 * Returns the installed service, or a local fallback built on first need and then reused, keeping
 * its counts and state.
 */
#include "engine/services/SocialService.h"

#include "engine/services/LocalSocialService.h"

namespace Engine {

namespace {
ISocialService* installed = nullptr;
} // namespace

ISocialService& SocialService::Current() {
    if (installed != nullptr)
        return *installed;
    static LocalSocialService fallback;
    return fallback;
}

void SocialService::SetCurrent(ISocialService* service) {
    installed = service;
}

} // namespace Engine
