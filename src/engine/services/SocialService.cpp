/*
 * Looks the service up in the current runtime on each call.
 */
#include "engine/services/SocialService.h"

#include "engine/core/Runtime.h"

namespace Engine {

ISocialService& SocialService::Current() {
    return Runtime::Current().services.Social();
}

} // namespace Engine
