/*
 * Gives callers the installed attribution service, or a function-local static one that is
 * constructed only when first asked for.
 */
#include "engine/services/AttributionService.h"

#include "engine/services/LocalAttributionService.h"

namespace Engine {

namespace {
IAttributionService* installed = nullptr;
} // namespace

IAttributionService& AttributionService::Current() {
    if (installed != nullptr)
        return *installed;
    static LocalAttributionService fallback;
    return fallback;
}

void AttributionService::SetCurrent(IAttributionService* service) {
    installed = service;
}

} // namespace Engine
