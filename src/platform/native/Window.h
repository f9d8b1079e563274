#pragma once

#include "platform/native/WindowFit.h"
#include "platform/native/WindowPlacement.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace Platform {

class PlatformListener;

// A resizable SDL2 window with a current OpenGL ES 3.0 context.
// `offscreen` uses SDL's offscreen driver (EGL, no display needed): nothing is shown, the frames can
// be read back. One window exists at a time; SDL's video is shut down with it. A shown window fits
// the usable area of its display, title bar included (WindowFit): a size too big for it shrinks,
// keeping its shape, and a position is moved inside it.
// The keys players expect: F11 and Alt+Enter toggle full screen; Escape pauses the game and resumes
// it, as does a click or a touch while paused (that press goes no further).
class Window {
public:
    struct Options {
        std::string title = "Spotfight";
        glm::ivec2 size{720, 1280};
        // None opens centred on the usable area; a position no display shows is ignored likewise.
        std::optional<glm::ivec2> position;
        bool fullscreen = false;
        bool offscreen = false;
        bool vsync = true;
    };

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null with the reason when SDL, the window or the GL ES 3 context cannot be made.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);

    // Whether a window can be shown here (a display SDL's own drivers reach); tells why not. When one
    // can, SDL's video stays up for the window to come (the window's end shuts it down).
    static bool DisplayAvailable(std::string& reason);

    // Runs frames until the listener's game ends, the window is closed, or `maxFrames` frames have run
    // (0: no limit). The size goes to the listener first; then each frame hands over the events, calls
    // OnFrame with the real time since the previous one and swaps, and waits out the rest of the frame
    // time the listener asks for. While suspended it waits for events and runs no frame. The last of
    // `maxFrames` is either kept in the back buffer, unswapped, for a screenshot, or shown, and the run
    // then ends at once.
    enum class LastFrame { Kept, Shown };
    void Run(PlatformListener& listener, long maxFrames = 0, LastFrame lastShown = LastFrame::Kept);

    // Hands the pending events to the listener.
    void PollEvents(PlatformListener& listener);
    // Waits for an event for up to the given time, then hands over all pending ones.
    void WaitEvents(PlatformListener& listener, int timeoutMilliseconds);
    // Translates one SDL event for the listener (the poll loop's work, open to tests).
    void Dispatch(const SDL_Event& event, PlatformListener& listener);

    void Swap();
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    bool Offscreen() const { return offscreen_; }
    // Paused by the player (Escape), or away (focus lost, minimised, hidden).
    bool Suspended() const { return paused_ || away_; }
    bool Paused() const { return paused_; }
    bool CloseRequested() const { return closeRequested_; }

    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }
    // Where the window is now; while full screen, where it was before.
    WindowPlacement Placement() const;
    // The window manager's icon: `rgba` holds size.x × size.y pixels, top row first.
    void SetIcon(glm::ivec2 size, const std::vector<std::uint8_t>& rgba);

private:
    Window() = default;

    void FitFrame();
    void OnKey(const SDL_Event& event, PlatformListener& listener);
    void SetPaused(bool paused, PlatformListener& listener);
    void SetAway(bool away, PlatformListener& listener);
    // Tells the listener when being paused or away, together, changes.
    void ReportSuspension(bool wasSuspended, PlatformListener& listener);
    // Whether a press resumes the paused game instead of reaching it (and its release with it).
    bool PressResumes(PlatformListener& listener);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    std::string title_;
    bool fullscreen_ = false;
    // Position and size before going full screen.
    WindowPlacement windowed_;
    bool paused_ = false;
    bool away_ = false;
    // The press that resumed a paused game: its release is not handed over either.
    bool swallowRelease_ = false;
    // The finger that owns the pointer while a touch is down.
    std::int64_t finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool closeRequested_ = false;
    // What the window is fitted to once the window manager's frame is known.
    struct PendingFit {
        std::optional<glm::ivec2> wanted;
        WindowFit::Area usable;
    };
    std::optional<PendingFit> pendingFit_;
};

} // namespace Platform
