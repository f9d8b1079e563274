#include "platform/native/Window.h"

#include "platform/PlatformListener.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Platform {

namespace {

bool StartVideo(bool offscreen, std::string& error) {
    // Touch and mouse reach us each as themselves: no mouse events made from touches by SDL's hint
    // where it can be avoided, and the remaining synthesised ones are dropped in Dispatch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Offscreen wins over the environment (an empty or stale SDL_VIDEODRIVER would make SDL probe for a
    // display); a later real window goes back to the environment's choice.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    return true;
}

glm::vec2 Share(float x, float y, glm::ivec2 size) {
    return {size.x > 0 ? x / static_cast<float>(size.x) : 0.0f,
            size.y > 0 ? y / static_cast<float>(size.y) : 0.0f};
}

} // namespace

bool Window::DisplayAvailable(std::string& reason) {
    // The offscreen and dummy drivers show nothing: only a real display counts.
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced != nullptr && (std::string(forced) == "offscreen" || std::string(forced) == "dummy")) {
        reason = std::string("SDL_VIDEODRIVER is ") + forced;
        return false;
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        reason = "no DISPLAY or WAYLAND_DISPLAY";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver != nullptr && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    if (!real)
        reason = std::string("SDL found only the ") + (driver ? driver : "no") + " video driver";
    SDL_Quit();
    return real;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    if (!StartVideo(options.offscreen, error))
        return nullptr;
    auto window = std::unique_ptr<Window>(new Window());
    window->offscreen_ = options.offscreen;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.size.x, options.size.y, flags);
    if (window->window_ == nullptr) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("SDL cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    return window;
}

Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    // The program uses no other part of SDL: shut it down whole, which frees all it holds.
    SDL_Quit();
}

void Window::Run(PlatformListener& listener, long maxFrames) {
    using Clock = std::chrono::steady_clock;
    listener.OnResize(DrawableSize());
    Clock::time_point last = Clock::now();
    bool first = true;
    for (long frames = 0; maxFrames <= 0 || frames < maxFrames;) {
        const Clock::time_point frameStart = Clock::now();
        if (suspended_)
            WaitEvents(listener, 100);
        else
            PollEvents(listener);
        if (closeRequested_)
            return;
        if (suspended_) {
            // Nothing runs while the application is paused; the clock restarts on resume.
            last = Clock::now();
            continue;
        }
        const Clock::time_point now = Clock::now();
        const double elapsed = first ? 0.0 : std::chrono::duration<double>(now - last).count();
        first = false;
        last = now;
        if (!listener.OnFrame(elapsed))
            return;
        if (++frames == maxFrames)
            return;
        Swap();
        const int target = listener.TargetFrameRate();
        if (target > 0)
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(1.0 / target)));
    }
}

void Window::PollEvents(PlatformListener& listener) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Dispatch(event, listener);
}

void Window::WaitEvents(PlatformListener& listener, int timeoutMilliseconds) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeoutMilliseconds) != 0)
        Dispatch(event, listener);
    PollEvents(listener);
}

void Window::Dispatch(const SDL_Event& event, PlatformListener& listener) {
    const glm::ivec2 size = Size();
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        listener.OnCloseRequested();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            listener.OnCloseRequested();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            suspended_ = true;
            listener.OnSuspend(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            suspended_ = false;
            listener.OnSuspend(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            listener.OnResize(DrawableSize());
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A mouse event SDL made from a touch repeats the finger's own event.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_)
            break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            mouseDown_ = true;
            listener.OnPointerDown(
                Share(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size));
        } else if (mouseDown_) {
            mouseDown_ = false;
            listener.OnPointerUp(
                Share(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_)
            break;
        listener.OnPointerMove(
            Share(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), size));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        // Touches SDL made from the mouse repeat the mouse's own events; a second finger is ignored.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            break;
        const glm::vec2 share(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            if (fingerDown_ || mouseDown_)
                break;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            listener.OnPointerDown(share);
        } else if (fingerDown_ && finger_ == event.tfinger.fingerId) {
            if (event.type == SDL_FINGERUP) {
                fingerDown_ = false;
                listener.OnPointerUp(share);
            } else {
                listener.OnPointerMove(share);
            }
        }
        break;
    }
    default:
        break;
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (window_ != nullptr)
        SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

} // namespace Platform
