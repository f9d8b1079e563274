#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine {
class ParticleBurst;
}

namespace Render {

// Remembers when each particle burst was first seen, so that its particles can be placed from its
// time alive. Room is reserved up front; a steady frame allocates nothing.
class ParticleClock {
public:
    static constexpr std::size_t kCapacity = 128;

    ParticleClock() { entries_.reserve(kCapacity); }

    // Seconds since the burst was first seen (0 the first time); past capacity a burst reads as new.
    double Age(const Engine::ParticleBurst& burst, double now);
    // Forgets bursts that no longer exist.
    void Sweep();
    std::size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Engine::Ref<const Engine::ParticleBurst> burst;
        double firstSeen = 0.0;
    };
    std::vector<Entry> entries_;
};

} // namespace Render
