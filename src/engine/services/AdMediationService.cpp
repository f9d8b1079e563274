/*
 * Asks the current Runtime on each call and keeps no reference.
 */
#include "engine/services/AdMediationService.h"

#include "engine/core/Runtime.h"

namespace Engine {

IAdMediationService& AdMediationService::Current() {
    return Runtime::Current().services.Ads();
}

} // namespace Engine
