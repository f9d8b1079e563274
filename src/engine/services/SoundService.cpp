/*
 * Asks the current runtime on each call and caches nothing here.
 */
#include "engine/services/SoundService.h"

#include "engine/core/Runtime.h"

namespace Engine {

ISoundService& SoundService::Current() {
    return Runtime::Current().services.Sound();
}

} // namespace Engine
