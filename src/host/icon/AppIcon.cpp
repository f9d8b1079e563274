/*
 * Builds a small scene from the pack's templates, renders it once at a whole multiple of the
 * icon's size and turns the picture into the icon. Draw runs the steps in order: check the size,
 * load the pack, build the scene, render, read back, cut the corners, reduce, and sharpen if
 * small. Supersample gives the multiple to RenderSize, the cut and the reduction alike, so the
 * three must keep using the same value. Failures come back as false with a text in error.
 */
#include "host/icon/AppIcon.h"

#include "content/PackLoader.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "game/GameComponents.h"
#include "render/Renderer.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace Host {

namespace {

// The largest side drawn before reducing: enough detail for the biggest icons, cheap for the smallest.
constexpr int kDrawnSide = 512;
// Icons this small lose their outlines to the reduction: sharpened again, they read at a glance.
constexpr int kSharpenedUpTo = 32;
constexpr float kSmallSharpening = 0.8f;

const glm::vec3 kCameraAt{0.0f, 2.1f, 5.4f};
const glm::vec3 kLookAt{0.0f, 0.95f, 0.0f};
constexpr float kFieldOfView = 30.0f;
// A maskable icon's camera stands this much further from the fighters.
constexpr float kMaskableDistance = 1.3f;

// Rounds the division up, so the drawn side is not below kDrawnSide: 16 gives 32 (512 drawn), 48
// gives 11 (528 drawn), and 512 or more gives 1. The size must be positive.
int Supersample(int size) {
    return std::max(1, (kDrawnSide + size - 1) / size);
}

// Looks at direct children only and returns the first match. A null parent gives null, so callers
// handle a missing template and a missing child with one check.
const Engine::GameObject* ChildNamed(const Engine::GameObject* parent, std::string_view name) {
    if (parent == nullptr)
        return nullptr;
    for (const Engine::Transform* child : parent->GetTransform().Children())
        if (child->Owner().Name() == name)
            return &child->Owner();
    return nullptr;
}

// The copies of a template's children (its meshes without its logic) under `parent`.
void CopyChildren(Engine::Scene& scene, const Engine::GameObject* original, Engine::Transform& parent) {
    if (original == nullptr)
        return;
    for (const Engine::Transform* child : original->GetTransform().Children())
        scene.Instantiate(child->Owner(), &parent);
}

// A model of a view template (its "Model" child) on the board, at `x`, `z`, turned `yaw` degrees.
bool PlaceModel(Engine::Scene& scene, const Engine::GameObject* view, Engine::Transform& board, glm::vec3 at,
                float yaw) {
    const Engine::GameObject* model = ChildNamed(view, "Model");
    if (model == nullptr)
        return false;
    Engine::GameObject* copy = scene.Instantiate(*model, &board);
    copy->GetTransform().SetLocalPosition(at);
    // glm takes the Euler angles in radians; only the turn about the vertical axis is used.
    copy->GetTransform().SetLocalRotation(glm::quat(glm::vec3(0.0f, glm::radians(yaw), 0.0f)));
    return true;
}

// A fight about to start: the player's fighter and an enemy face each other on a spot, on the first
// scenery's ground, seen through the pack's camera from a little above the front.
bool BuildScene(const GameData::ContentProvider& pack, Engine::Runtime& runtime, float distance,
                std::string& error) {
    Engine::Scene& scene = runtime.scene;
    const Engine::GameObject* cameraTemplate = ChildNamed(pack.CameraView(), "Camera");
    if (cameraTemplate == nullptr) {
        error = "the pack's camera template has no \"Camera\" child";
        return false;
    }
    Engine::GameObject* camera = scene.Instantiate(*cameraTemplate);
    // Scales the offset from the looked-at point, so the viewing direction stays the same at any
    // distance: at 1.3 the camera stands at (0, 2.445, 7.02) instead of (0, 2.1, 5.4).
    camera->GetTransform().SetPosition(kLookAt + (kCameraAt - kLookAt) * distance);
    camera->GetTransform().LookAt(kLookAt);
    if (auto* lens = camera->GetComponent<Engine::Camera>())
        lens->fieldOfView = kFieldOfView;

    Engine::GameObject* board = scene.CreateGameObject("IconBoard");
    // The ground is optional: a pack without sceneries, or whose first has no "Ground" child,
    // still gives an icon. The two models below are required.
    if (!pack.LevelsBioms().empty())
        if (const Engine::GameObject* ground = ChildNamed(pack.LevelsBioms().front(), "Ground"))
            scene.Instantiate(*ground, &board->GetTransform());
    CopyChildren(scene, pack.LocationSpotView(), board->GetTransform());
    // The two yaws are 180 degrees apart, so the models are turned in opposite directions. The
    // player stands nearer the camera, at z 0.3 against -0.35.
    if (!PlaceModel(scene, pack.EnemyView(), board->GetTransform(), {0.5f, 0.0f, -0.35f}, -120.0f) ||
        !PlaceModel(scene, pack.PlayerView(), board->GetTransform(), {-0.45f, 0.0f, 0.3f}, 60.0f)) {
        error = "the pack's player or enemy template has no \"Model\" child";
        return false;
    }
    return true;
}

} // namespace

glm::ivec2 AppIcon::RenderSize(int size) {
    const int side = std::clamp(size, kMinSize, kMaxSize) * Supersample(size);
    return {side, side};
}

bool AppIcon::Draw(const std::filesystem::path& contentDir, const std::filesystem::path& fontFile, int size,
                   Render::Screenshot& icon, std::string& error, Shape shape) {
    // Refused before anything is loaded, and before the size is used as a divisor.
    if (size < kMinSize || size > kMaxSize) {
        error = "an icon is " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
                " pixels wide, not " + std::to_string(size);
        return false;
    }
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    const auto loaded = Content::LoadPack(contentDir);
    if (!loaded.Ok()) {
        error = "the content pack \"" + contentDir.string() + "\" does not load";
        for (const auto& fault : loaded.faults)
            error += "\n" + fault.ToString();
        return false;
    }
    const glm::ivec2 drawn = RenderSize(size);
    Engine::Runtime::Settings settings;
    settings.screenWidth = drawn.x;
    settings.screenHeight = drawn.y;
    Engine::Runtime runtime(settings);
    const bool maskable = shape == Shape::Maskable;
    if (!BuildScene(*loaded.value, runtime, maskable ? kMaskableDistance : 1.0f, error))
        return false;
    const auto renderer = Render::Renderer::Create(fontFile, error);
    if (!renderer) {
        // Create's own reason is already in error and is kept behind the prefix.
        error = "the renderer cannot start: " + error;
        return false;
    }
    renderer->Draw(runtime, drawn);
    Render::Screenshot picture = Render::Screenshot::Capture(drawn);
    // Cut at the drawn size, before the reduction, so that the averaging turns the hard edge of
    // the corners into partial alpha. A maskable icon keeps its full square.
    if (!maskable)
        CutRoundedSquare(picture, Supersample(size));
    // The caller's icon is first written here, so the failures above leave it as it was.
    icon = Reduce(picture, Supersample(size));
    if (size <= kSharpenedUpTo)
        Sharpen(icon, kSmallSharpening);
    return true;
}

// Colours are divided by the alpha they were weighted with, the alpha by the whole block. With
// factor 2, two opaque pixels of red 200 and two transparent ones give red 200 at alpha 128, not a
// darkened red 100. Rows and columns that do not fill a block are dropped: 10 pixels by factor 4
// give 2.
Render::Screenshot AppIcon::Reduce(const Render::Screenshot& picture, int factor) {
    Render::Screenshot out;
    factor = std::max(factor, 1);
    out.size = picture.size / factor;
    out.rgba.resize(static_cast<std::size_t>(out.size.x) * static_cast<std::size_t>(out.size.y) * 4);
    // The byte offset of a pixel: rows follow one another without padding, four bytes to a pixel.
    const auto at = [&picture](int x, int y) {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.size.x) +
                static_cast<std::size_t>(x)) *
               4;
    };
    for (int y = 0; y < out.size.y; ++y) {
        for (int x = 0; x < out.size.x; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const std::size_t i = at(x * factor + sx, y * factor + sy);
                    const double alpha = picture.rgba[i + 3];
                    r += picture.rgba[i] * alpha;
                    g += picture.rgba[i + 1] * alpha;
                    b += picture.rgba[i + 2] * alpha;
                    a += alpha;
                }
            }
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(out.size.x) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            const double blocks = static_cast<double>(factor) * factor;
            const auto channel = [a](double sum) {
                // A wholly transparent block has no weight to divide by and becomes black.
                return static_cast<std::uint8_t>(a > 0 ? std::lround(sum / a) : 0);
            };
            out.rgba[o] = channel(r);
            out.rgba[o + 1] = channel(g);
            out.rgba[o + 2] = channel(b);
            out.rgba[o + 3] = static_cast<std::uint8_t>(std::lround(a / blocks));
        }
    }
    return out;
}

void AppIcon::Sharpen(Render::Screenshot& picture, float amount) {
    // Neighbours are read from this copy; read from the picture itself, they would include pixels
    // already sharpened.
    const Render::Screenshot original = picture;
    // Coordinates past the border fall back on the nearest edge pixel, so a corner pixel counts
    // itself four times among its nine samples.
    const auto index = [&picture](int x, int y) {
        x = std::clamp(x, 0, picture.size.x - 1);
        y = std::clamp(y, 0, picture.size.y - 1);
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.size.x) +
                static_cast<std::size_t>(x)) *
               4;
    };
    for (int y = 0; y < picture.size.y; ++y) {
        for (int x = 0; x < picture.size.x; ++x) {
            const std::size_t at = index(x, y);
            for (std::size_t channel = 0; channel < 3; ++channel) {
                // The neighbourhood as it covers: transparent neighbours have no colour to differ from.
                float around = 0.0f, cover = 0.0f;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const std::size_t near = index(x + dx, y + dy);
                        around += static_cast<float>(original.rgba[near + channel]) * original.rgba[near + 3];
                        cover += original.rgba[near + 3];
                    }
                }
                const float here = original.rgba[at + channel];
                // With amount 0.8, a value of 100 among an average of 90 becomes 108. The average
                // includes the pixel itself, and where nothing covers the neighbourhood the value
                // stays.
                const float sharpened = cover > 0.0f ? here + amount * (here - around / cover) : here;
                // The clamp comes before the narrowing to a byte: 250 among an average of 200
                // gives 290, which would otherwise wrap.
                picture.rgba[at + channel] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(sharpened, 0.0f, 255.0f)));
            }
        }
    }
}

void AppIcon::CutRoundedSquare(Render::Screenshot& picture, int factor) {
    const float side = static_cast<float>(std::min(picture.size.x, picture.size.y));
    factor = std::max(factor, 1);
    // Integer arithmetic rounds to the nearest whole icon pixel and then scales back to picture
    // pixels. A side of 512 with factor 32 is a 16-pixel icon: (16 + 16) / 32 is 1, so the margin
    // is 32. An icon under 16 pixels gets no margin.
    const float margin = static_cast<float>((static_cast<int>(side) / factor + 16) / 32 * factor);
    const float radius = side / 5.0f;
    // The corners of the inner rectangle, which are also the centres of the rounding circles.
    const glm::vec2 low(margin + radius);
    const glm::vec2 high = glm::vec2(picture.size) - glm::vec2(margin + radius);
    for (int y = 0; y < picture.size.y; ++y) {
        for (int x = 0; x < picture.size.x; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Distance from the square shrunk by the radius: within the radius is inside.
            const glm::vec2 outside = glm::max(glm::max(low - centre, centre - high), glm::vec2(0.0f));
            // Beside a straight edge only one component is above zero, so the cut is straight
            // there; in a corner both are, which makes it round. Only alpha is cleared, as Reduce
            // gives the leftover colour no weight.
            if (glm::length(outside) > radius)
                picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.size.x) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3] = 0;
        }
    }
}

} // namespace Host
