/*
 * Computes a particle's place, size and spin directly from seed, index and age, with no state
 * carried between frames. Seed hashes the burst's name and position once; At then derives each
 * particle's random numbers from that, so the same arguments give the same particle.
 */
#include "render/ParticleMotion.h"

#include "engine/graphics/ParticleBurst.h"
#include "engine/scene/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Render {

namespace {

std::uint32_t Mix(std::uint32_t h, std::uint32_t v) {
    h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps 24 bits, which a float holds exactly, so the result stays below 1.
float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

std::uint32_t Bits(float value) {
    // Centimetres: the same place gives the same bits whatever the float noise.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value * 100.0f)));
}

} // namespace

std::uint32_t ParticleMotion::Seed(const Engine::ParticleBurst& burst, const glm::vec3& origin) {
    // FNV-1a over the name, then the position is mixed in axis by axis.
    std::uint32_t h = 2166136261u;
    for (char c : burst.GetGameObject().Name())
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    h = Mix(h, Bits(origin.x));
    h = Mix(h, Bits(origin.y));
    return Mix(h, Bits(origin.z));
}

ParticleMotion::Particle ParticleMotion::At(const Engine::ParticleBurst& burst, const glm::vec3& origin,
                                            std::uint32_t seed, int index, double age) {
    Particle p;
    const float life = burst.lifetime > 0.0f ? burst.lifetime : 0.0f;
    const float t = static_cast<float>(age);
    // A lifetime of zero also ends here, so the division by `life` below is never by zero.
    if (t < 0.0f || t >= life)
        return p;
    const std::uint32_t h1 = Mix(seed, static_cast<std::uint32_t>(index) * 3u + 1u);
    const std::uint32_t h2 = Mix(h1, 0x51ed27u);
    const std::uint32_t h3 = Mix(h2, 0x2545f491u);
    const float around = glm::two_pi<float>() * Unit(h1);
    // Never below 0.25, so every direction points upwards and has a length to normalize.
    const float rise = 0.25f + 0.75f * Unit(h2);
    const glm::vec3 direction = glm::normalize(glm::vec3(std::cos(around), rise, std::sin(around)));
    const float speed = burst.speed * (0.45f + 0.55f * Unit(h3));
    p.position = origin + direction * speed * t;
    p.position.y -= 0.5f * burst.gravity * t * t;
    // The square root holds the size up until late: at three quarters of the lifetime half of it
    // is left.
    p.size = burst.size * (0.6f + 0.4f * Unit(h3 >> 8)) * std::sqrt(1.0f - t / life);
    // Ground is y = 0; a particle rests half its size above it.
    p.position.y = std::max(p.position.y, p.size * 0.5f);
    p.spin = (Unit(h2 >> 4) * 2.0f - 1.0f) * 8.0f * t + around;
    return p;
}

} // namespace Render
