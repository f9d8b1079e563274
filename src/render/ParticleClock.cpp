/*
 * Keeps a short list of bursts with the time each was first asked about, searched from the front.
 */
#include "render/ParticleClock.h"

#include "engine/graphics/ParticleBurst.h"

#include <algorithm>

namespace Render {

double ParticleClock::Age(const Engine::ParticleBurst& burst, double now) {
    for (const Entry& entry : entries_)
        if (entry.burst.Get() == &burst)
            return now - entry.firstSeen;
    // A full list records nothing, so an unlisted burst keeps reading 0 until Sweep frees a slot.
    if (entries_.size() < kCapacity)
        entries_.push_back({Engine::Ref<const Engine::ParticleBurst>(&burst), now});
    return 0.0;
}

void ParticleClock::Sweep() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.burst.IsAlive(); }),
        entries_.end());
}

} // namespace Render
