/*
 * Returns the installed service or a shared silent one, so callers can raise events without a null
 * check. The installed object must outlive its installation.
 */
#include "engine/services/SoundService.h"

namespace Engine {

namespace {

class SilentSoundService final : public ISoundService {
public:
    void Raise(SoundEvent) override {}
    void SetMuted(bool) override {}
};

ISoundService* installed = nullptr;

} // namespace

ISoundService& SoundService::Current() {
    if (installed != nullptr)
        return *installed;
    static SilentSoundService silence;
    return silence;
}

void SoundService::SetCurrent(ISoundService* service) {
    installed = service;
}

} // namespace Engine
