#include "engine/services/SessionServices.h"

#include "engine/services/ISoundService.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/services/LocalAnalyticsService.h"
#include "engine/services/LocalAttributionService.h"
#include "engine/services/LocalSocialService.h"
#include "engine/store/MemoryKeyValueStore.h"

namespace Engine {

namespace {

class SilentSoundService final : public ISoundService {
public:
    void Raise(SoundEvent) override {}
    void SetMuted(bool) override {}
};

} // namespace

struct SessionServices::StandIns {
    SilentSoundService sound;
    LocalAnalyticsService analytics;
    LocalAdMediationService ads;
    LocalSocialService social;
    LocalAttributionService attribution;
    MemoryKeyValueStore store;
};

// Constructor and destructor are defined here, where StandIns is complete, because the unique_ptr
// member must be able to delete it.
SessionServices::SessionServices() = default;
SessionServices::~SessionServices() = default;

SessionServices::StandIns& SessionServices::Local() {
    if (!local_)
        local_ = std::make_unique<StandIns>();
    return *local_;
}

ISoundService& SessionServices::Sound() {
    return sound_ != nullptr ? *sound_ : Local().sound;
}
IAnalyticsService& SessionServices::Analytics() {
    return analytics_ != nullptr ? *analytics_ : Local().analytics;
}
IAdMediationService& SessionServices::Ads() {
    return ads_ != nullptr ? *ads_ : Local().ads;
}
ISocialService& SessionServices::Social() {
    return social_ != nullptr ? *social_ : Local().social;
}
IAttributionService& SessionServices::Attribution() {
    return attribution_ != nullptr ? *attribution_ : Local().attribution;
}
IKeyValueStore& SessionServices::Store() {
    return store_ != nullptr ? *store_ : Local().store;
}

} // namespace Engine
