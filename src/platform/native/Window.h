#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace Platform {

class PlatformListener;

// A resizable SDL2 window with a current OpenGL ES 3.0 context.
// `offscreen` uses SDL's offscreen driver (EGL, no display needed): nothing is shown, the frames can
// be read back. One window exists at a time; SDL's video is shut down with it.
class Window {
public:
    struct Options {
        std::string title = "Spotfight";
        glm::ivec2 size{720, 1280};
        bool offscreen = false;
        bool vsync = true;
    };

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null with the reason when SDL, the window or the GL ES 3 context cannot be made.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);

    // Whether a window can be shown here (a display SDL's own drivers reach); tells why not.
    static bool DisplayAvailable(std::string& reason);

    // Runs frames until the listener's game ends, the window is closed, or `maxFrames` frames have run
    // (0: no limit). The size goes to the listener first; then each frame hands over the events, calls
    // OnFrame with the real time since the previous one and swaps, and waits out the rest of the frame
    // time the listener asks for. While suspended it waits for events and runs no frame. After the
    // last of `maxFrames` there is no swap: that frame stays in the back buffer for a screenshot.
    void Run(PlatformListener& listener, long maxFrames = 0);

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
    bool Suspended() const { return suspended_; }
    bool CloseRequested() const { return closeRequested_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    // The finger that owns the pointer while a touch is down.
    std::int64_t finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool suspended_ = false;
    bool closeRequested_ = false;
};

} // namespace Platform
