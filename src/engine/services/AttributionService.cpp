/*
 * Resolves the service through the current Runtime each time, holding no state.
 */
#include "engine/services/AttributionService.h"

#include "engine/core/Runtime.h"

namespace Engine {

IAttributionService& AttributionService::Current() {
    return Runtime::Current().services.Attribution();
}

} // namespace Engine
