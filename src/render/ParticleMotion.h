#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine {
class ParticleBurst;
}

namespace Render {

// Where the particles of a burst are: thrown up and out from the origin along directions drawn from the
// burst's seed, falling under its gravity, shrinking to nothing over its lifetime, resting on the ground.
class ParticleMotion {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        float size = 0.0f;
        float spin = 0.0f; // radians
    };

    // A seed from what identifies a burst in the scene (its name and where it is), the same on every run.
    static std::uint32_t Seed(const Engine::ParticleBurst& burst, const glm::vec3& origin);
    // Particle `index` at `age` seconds; size 0 once the burst is over.
    static Particle At(const Engine::ParticleBurst& burst, const glm::vec3& origin, std::uint32_t seed,
                       int index, double age);
};

} // namespace Render
