// Texts over the board read on every biome and under the win and defeat screens: measured from the
// drawn picture, each text's fill stands out from the edge drawn around it by at least 4.5 to 1. And a
// refused tap answers with a picture of its own.
#include "content/PackLoader.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/graphics/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/GameState.h"
#include "host/GameSession.h"
#include "host/script/SessionProbe.h"
#include "render/OffscreenGl.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "support/EndingBoards.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr glm::ivec2 kSize{720, 1280};
constexpr int kBiomes = 3;

// The relative luminance of a pixel, as contrast ratios are reckoned.
double Luminance(std::uint32_t pixel) {
    const auto channel = [](std::uint32_t c) {
        const double v = static_cast<double>(c & 0xffU) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(pixel >> 24) + 0.7152 * channel(pixel >> 16) + 0.0722 * channel(pixel >> 8);
}

// The contrast of a text with what is drawn around its glyphs: within the box its fill covers, the
// fill (the brightest tenth of the pixels) against the darkest tenth (its edge, or the ground).
double TextContrast(const Render::Screenshot& shot, const Engine::ScreenRect& rect) {
    const int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
    const int x1 = std::min(shot.size.x, static_cast<int>(rect.x + rect.width));
    const int y1 = std::min(shot.size.y, static_cast<int>(rect.y + rect.height));
    double brightest = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            brightest = std::max(brightest, Luminance(shot.At(x, y)));
    // The glyphs' box: where pixels come near the fill.
    int gx0 = x1, gy0 = y1, gx1 = x0, gy1 = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Luminance(shot.At(x, y)) > 0.8 * brightest) {
                gx0 = std::min(gx0, x), gy0 = std::min(gy0, y);
                gx1 = std::max(gx1, x + 1), gy1 = std::max(gy1, y + 1);
            }
    std::vector<double> seen;
    for (int y = gy0; y < gy1; ++y)
        for (int x = gx0; x < gx1; ++x)
            seen.push_back(Luminance(shot.At(x, y)));
    if (seen.size() < 20)
        return 0.0;
    std::sort(seen.begin(), seen.end());
    const double fill = seen[seen.size() * 95 / 100];
    const double edge = seen[seen.size() / 10];
    return (fill + 0.05) / (edge + 0.05);
}

// A game on the bundled pack whose profile stands at a level index (so at a biome), playing the
// given level file.
std::unique_ptr<Host::GameSession> Open(int levelIndex, const fs::path& level) {
    Host::SessionOptions options;
    options.contentDir = SPOTFIGHT_CONTENT_DIR;
    options.width = kSize.x;
    options.height = kSize.y;
    options.keepLog = false;
    if (!level.empty())
        options.pack.levelOverrides.push_back(level);
    Engine::RegisterEngineComponents();
    Game::RegisterGameComponents();
    auto pack = Content::LoadPack(options.contentDir, options.pack);
    if (!pack.Ok())
        return nullptr;
    auto store = std::make_unique<Engine::MemoryKeyValueStore>();
    store->SetString("GameProfile", Engine::Format("{{\"levelIndex\":{}}}", levelIndex));
    auto game = std::make_unique<Host::GameSession>(std::move(pack.value), options, std::move(store));
    game->Start();
    return game;
}

std::vector<const Engine::GameObject*> ShownTexts(const Host::GameSession& game) {
    std::vector<const Engine::GameObject*> texts;
    game.Runtime().scene.ForEachLiveObject([&](Engine::GameObject& o) {
        const auto* text = o.GetComponent<Engine::Text>();
        if (text != nullptr && text->outline && o.ActiveInHierarchy() && !text->text.empty())
            texts.push_back(&o);
    });
    return texts;
}

void ExpectLegible(const Host::GameSession& game, const Render::Screenshot& shot, const std::string& where) {
    const auto texts = ShownTexts(game);
    ASSERT_FALSE(texts.empty()) << where;
    for (const Engine::GameObject* text : texts) {
        const double contrast =
            TextContrast(shot, text->GetComponent<Engine::RectTransform>()->GetScreenRect());
        EXPECT_GE(contrast, 4.5) << where << ": \"" << text->GetComponent<Engine::Text>()->text << "\" at "
                                 << Engine::Format("{:.2f}", contrast) << ":1";
    }
}

Render::Screenshot Draw(const Host::GameSession& game, Platform::Window& window) {
    std::string error;
    auto renderer =
        Render::Renderer::Create(std::string(SPOTFIGHT_CONTENT_DIR) + "/fonts/DejaVuSans-Bold.ttf", error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer)
        return {};
    renderer->Draw(game.Runtime(), window.DrawableSize());
    return Render::Screenshot::Capture(window.DrawableSize());
}

TEST(Legibility, TheCaptionHintAndOverlayTextsStandOutOnEveryBiome) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, kSize);
    const fs::path lost = TestSupport::WriteBoard(TestSupport::TempPath("spotfight-legibility-lost.json"),
                                                  TestSupport::kLostFightBoard);
    for (int biome = 0; biome < kBiomes; ++biome) {
        const std::string where = Engine::Format("biome {}", biome + 1);
        {
            // The first pass shows the tutorial's hint: on the first level only.
            auto game = Open(5 * biome, biome == 0 ? fs::path() : lost);
            ASSERT_TRUE(game) << where;
            std::string error;
            ASSERT_TRUE(Host::SessionProbe(*game).Press(Host::ScreenButton::Start, error)) << error;
            game->Wait(0.5);
            ExpectLegible(*game, Draw(*game, *window), where + ", playing");
        }
        auto game = Open(5 * biome, lost);
        ASSERT_TRUE(game) << where;
        ASSERT_TRUE(TestSupport::PlayTheFirstMoveToTheEnd(*game)) << where;
        game->Wait(0.2);
        ExpectLegible(*game, Draw(*game, *window), where + ", defeated");
    }
    fs::remove(lost);
}

// The number of pixels that differ between two pictures inside a box.
int Changed(const Render::Screenshot& a, const Render::Screenshot& b, glm::ivec2 centre, int half) {
    int changed = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y)
        for (int x = centre.x - half; x <= centre.x + half; ++x)
            if (x >= 0 && y >= 0 && x < a.size.x && y < a.size.y && a.At(x, y) != b.At(x, y))
                ++changed;
    return changed;
}

TEST(Legibility, ARefusedTapShowsOnItsSpot) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, kSize);
    auto game = Open(0, {});
    ASSERT_TRUE(game);
    Host::SessionProbe probe(*game);
    std::string error;
    ASSERT_TRUE(probe.Press(Host::ScreenButton::Start, error)) << error;
    game->Wait(1.0);
    const auto point = probe.SpotScreenPoint(2);
    ASSERT_TRUE(point);
    const glm::ivec2 spot(glm::round(*point));
    // The board as it stands still, then a moment after a tap on spot 2, which the first move cannot
    // reach.
    const Render::Screenshot before = Draw(*game, *window);
    game->Step(4);
    const Render::Screenshot still = Draw(*game, *window);
    ASSERT_TRUE(probe.TapSpot(2, error)) << error;
    game->Step(3);
    const Render::Screenshot answered = Draw(*game, *window);
    const int idle = Changed(before, still, spot, 60);
    EXPECT_GT(Changed(still, answered, spot, 60), idle + 500) << "idle frames change " << idle << " pixels";
}

} // namespace
