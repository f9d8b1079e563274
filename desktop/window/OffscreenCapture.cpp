/*
 * Draws one frame of a session in an offscreen window and reads the pixels back. Write adds the
 * PNG step to Draw, and both report a failure through error.
 */
#include "window/OffscreenCapture.h"

#include "engine/core/Runtime.h"
#include "host/GameSession.h"
#include "platform/native/Window.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

namespace Desktop {

bool OffscreenCapture::Write(const GameSession& game, const std::filesystem::path& fontFile,
                             const std::filesystem::path& png, std::string& error) {
    const std::optional<Render::Screenshot> shot = Draw(game, fontFile, error);
    // When Draw yields nothing, WritePng is skipped and error keeps Draw's reason.
    return shot && shot->WritePng(png, error);
}

std::optional<Render::Screenshot>
OffscreenCapture::Draw(const GameSession& game, const std::filesystem::path& fontFile, std::string& error) {
    const Engine::Runtime& runtime = game.Runtime();
    Platform::Window::Options options;
    options.size = runtime.ScreenSize();
    options.offscreen = true;
    const auto window = Platform::Window::Open(options, error);
    if (!window)
        return std::nullopt;
    // The window comes first and must stay open until Capture has read the pixels, since drawing
    // and reading both need its GL context.
    const auto renderer = Render::Renderer::Create(fontFile, error);
    if (!renderer) {
        error = "the renderer cannot start: " + error;
        return std::nullopt;
    }
    renderer->Draw(runtime, window->DrawableSize());
    return Render::Screenshot::Capture(window->DrawableSize());
}

} // namespace Desktop
