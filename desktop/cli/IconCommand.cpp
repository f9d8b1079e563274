/*
 * Adds the icon subcommand to the command line and carries it out. Register collects the options
 * and, when the subcommand is parsed, its callback hands them to Run and stores the returned exit
 * code. Run opens an offscreen window, draws the icon from the content pack and writes the PNG,
 * stopping at the first step that fails.
 */
#include "cli/IconCommand.h"

#include "cli/BundledFiles.h"
#include "host/PackFont.h"
#include "host/icon/AppIcon.h"
#include "platform/native/Window.h"

#include <iostream>
#include <memory>

namespace Cli {

void IconCommand::Register(CLI::App& app, int& exitCode) {
    struct Options {
        int size = 256;
        std::string output;
        std::string content;
        bool maskable = false;
    };
    // The callback runs during parsing, after Register has returned, so it shares ownership of the
    // options that CLI11 writes into. exitCode is held by reference and must outlive the parse.
    auto options = std::make_shared<Options>();
    CLI::App* icon = app.add_subcommand("icon", "Draw the game's icon as a PNG (a build tool)");
    // An empty group name keeps the subcommand out of the help text.
    icon->group("");
    icon->add_option("--size", options->size, "The icon's side in pixels")
        ->check(CLI::Range(Host::AppIcon::kMinSize, Host::AppIcon::kMaxSize));
    icon->add_option("-o,--output", options->output, "The PNG file to write")->required();
    icon->add_option("--content", options->content,
                     "The content pack whose art is drawn (default: the bundled pack)");
    icon->add_flag("--maskable", options->maskable,
                   "The whole square drawn, the fighters inside its central circle (for platforms that "
                   "cut their own shape)");
    icon->callback([options, &exitCode] {
        exitCode = Run(options->size, options->output, options->content, options->maskable, std::cerr);
    });
}

int IconCommand::Run(int size, const std::string& output, const std::string& contentDir, bool maskable,
                     std::ostream& err) {
    const std::filesystem::path content =
        contentDir.empty() ? BundledFiles::ContentDirOrInstalled() : std::filesystem::path(contentDir);
    std::string error;
    Platform::Window::Options windowOptions;
    windowOptions.size = Host::AppIcon::RenderSize(size);
    windowOptions.offscreen = true;
    // The window stays open until Run returns, so it outlasts both the drawing and the writing.
    const auto window = Platform::Window::Open(windowOptions, error);
    if (!window) {
        err << "spotfight icon: " << error << '\n';
        return 1;
    }
    Render::Screenshot icon;
    const auto shape = maskable ? Host::AppIcon::Shape::Maskable : Host::AppIcon::Shape::RoundedSquare;
    if (!Host::AppIcon::Draw(content, Host::PackFont(content), size, icon, error, shape)) {
        err << "spotfight icon: " << error << '\n';
        // The message's wording is what separates a pack that does not load (2) from other drawing
        // failures (1), so a change to that phrase changes the exit code.
        return error.find("does not load") != std::string::npos ? 2 : 1;
    }
    if (!icon.WritePng(output, error)) {
        err << "spotfight icon: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace Cli
