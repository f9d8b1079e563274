/*
 * Hands out one shared ad service: the installed pointer if there is one, otherwise a local
 * service built on first use.
 */
#include "engine/services/AdMediationService.h"

#include "engine/services/LocalAdMediationService.h"

namespace Engine {

namespace {
IAdMediationService* installed = nullptr;
} // namespace

IAdMediationService& AdMediationService::Current() {
    if (installed != nullptr)
        return *installed;
    static LocalAdMediationService fallback;
    return fallback;
}

void AdMediationService::SetCurrent(IAdMediationService* service) {
    installed = service;
}

} // namespace Engine
