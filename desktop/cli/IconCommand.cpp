#include "cli/IconCommand.h"

#include "cli/PlayCommand.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "host/GameSession.h"
#include "host/PackFont.h"
#include "host/script/SessionProbe.h"
#include "window/OffscreenCapture.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

namespace Cli {

namespace {

// The icon is drawn this many times larger, then averaged down: smooth edges at every size.
int Supersampling(int size) {
    return std::max(2, (512 + size - 1) / size);
}

// Frames of play after Start before the picture (1.5 s): the camera has settled on the board.
constexpr long kSettleFrames = 90;
// The icon is the middle of a larger picture: the fighter and the first enemies, close up.
// A maskable icon is cut to a circle or a squircle by the platform: its picture is not enlarged, so that
// the fighters stay inside the part every shape keeps.
constexpr int kZoomHalves = 3; // the picture is 1.5 times the icon's side
constexpr int kMaskableZoomHalves = 2;
constexpr float kFocusX = 0.5f, kFocusY = 0.38f;
// A plain icon's corner radius, as a share of its side.
constexpr float kCornerShare = 0.18f;

// Coverage of the rounded square at a pixel of the output (1 inside, 0 outside), from samples.
float RoundedCoverage(int x, int y, int size, int samples) {
    const float radius = kCornerShare * static_cast<float>(size);
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy)
        for (int sx = 0; sx < samples; ++sx) {
            const float px =
                static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples);
            const float py =
                static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples);
            const float dx = std::max({radius - px, px - (static_cast<float>(size) - radius), 0.0f});
            const float dy = std::max({radius - py, py - (static_cast<float>(size) - radius), 0.0f});
            inside += dx * dx + dy * dy <= radius * radius ? 1 : 0;
        }
    return static_cast<float>(inside) / static_cast<float>(samples * samples);
}

// Averages each factor x factor block of the size*factor square of `big` around the focus into one
// pixel; rounds the corners unless maskable.
Render::Screenshot Reduce(const Render::Screenshot& big, int size, int factor, bool maskable) {
    const int side = size * factor;
    const int left = std::clamp(static_cast<int>(kFocusX * static_cast<float>(big.size.x)) - side / 2, 0,
                                big.size.x - side);
    const int top = std::clamp(static_cast<int>(kFocusY * static_cast<float>(big.size.y)) - side / 2, 0,
                               big.size.y - side);
    Render::Screenshot icon;
    icon.size = {size, size};
    icon.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum[3] = {0, 0, 0};
            for (int by = 0; by < factor; ++by)
                for (int bx = 0; bx < factor; ++bx) {
                    // At() packs red in the top byte, alpha in the bottom one.
                    const std::uint32_t c = big.At(left + x * factor + bx, top + y * factor + by);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += static_cast<float>((c >> (24 - 8 * k)) & 0xffu);
                }
            const float alpha = maskable ? 1.0f : RoundedCoverage(x, y, size, 4);
            std::uint8_t* out = &icon.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                            static_cast<std::size_t>(x)) *
                                           4];
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>(std::lround(sum[k] / static_cast<float>(factor * factor)));
            out[3] = static_cast<std::uint8_t>(std::lround(255.0f * alpha));
        }
    return icon;
}

} // namespace

void IconCommand::Register(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<Options>();
    CLI::App* icon = app.add_subcommand("icon", "Draw the game's icon as a PNG (a build tool)");
    icon->group("");
    icon->add_option("--size", options->size, "Width and height in pixels")
        ->check(CLI::Range(kMinSize, kMaxSize));
    icon->add_flag("--maskable", options->maskable, "Fill the whole square (the platform cuts the shape)");
    icon->add_option("-o,--output", options->output, "The PNG to write")->required();
    icon->add_option("--content", options->content, "The content pack (default: the bundled one)");
    icon->callback([options, &exitCode] { exitCode = Run(*options, std::cerr); });
}

int IconCommand::Run(const Options& o, std::ostream& err) {
    const int factor = Supersampling(o.size);
    Host::SessionOptions session;
    session.contentDir = o.content.empty() ? PlayCommand::DefaultContentDir() : o.content;
    session.width = o.size * factor * (o.maskable ? kMaskableZoomHalves : kZoomHalves) / 2;
    session.height = session.width;
    session.adMode = Engine::AdMode::NoFill;
    session.keepLog = false;
    std::vector<std::string> loadErrors;
    auto game = Host::GameSession::Open(session, loadErrors);
    if (!game) {
        for (const std::string& e : loadErrors)
            err << e << '\n';
        err << "spotfight icon: the content pack \"" << session.contentDir.string() << "\" does not load\n";
        return 2;
    }
    game->Start();
    Host::SessionProbe probe(*game);
    std::string error;
    if (!probe.Press(Host::ScreenButton::Start, error)) {
        err << "spotfight icon: the first board cannot be shown: " << error << '\n';
        return 1;
    }
    game->Step(kSettleFrames);
    // The board alone: every screen-space canvas is left out of the picture.
    game->Runtime().scene.ForEachLiveObject([](Engine::GameObject& object) {
        if (object.GetComponent<Engine::Canvas>())
            object.SetActive(false);
    });
    const auto shot = Desktop::OffscreenCapture::Draw(
        *game, Host::PackFont(session.contentDir, PlayCommand::DefaultContentDir()), error);
    if (!shot || !Reduce(*shot, o.size, factor, o.maskable).WritePng(o.output, error)) {
        err << "spotfight icon: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace Cli
