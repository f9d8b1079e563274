/*
 * Opens an SDL window with an OpenGL ES context, runs the frame loop on it and turns SDL's events
 * into calls on a PlatformListener. Open starts the video, settles size and place, then makes
 * window and context; Run alternates event handling, OnFrame and Swap. Dispatch sets the flags for
 * closing, pausing and pointer ownership, and Run reads the first two between its steps. Being
 * paused and being away are stored apart but reported as one suspended state. Destroying the
 * Window ends SDL as a whole, so no other use of SDL may outlast it.
 */
#include "platform/native/Window.h"

#include "platform/PlatformListener.h"
#include "platform/native/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace Platform {

namespace {

void SetInputHints() {
    // Touch and mouse reach us each as themselves: no mouse events made from touches by SDL's hint
    // where it can be avoided, and the remaining synthesised ones are dropped in Dispatch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keeps a full-screen window on the screen when another window takes the focus; the loss still
    // suspends the run through SetAway.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

// SDL names no driver while its video is not running, so null counts as showing nothing. It must
// be tested first, as a std::string cannot be built from null.
bool ShowsNothing(const char* driver) {
    return driver == nullptr || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

bool StartVideo(bool offscreen, std::string& error) {
    SetInputHints();
    // Video left running by DisplayAvailable serves a real window; any other is started afresh.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && (offscreen || ShowsNothing(SDL_GetCurrentVideoDriver())))
        SDL_Quit();
    // Offscreen wins over the environment (an empty or stale SDL_VIDEODRIVER would make SDL probe for a
    // display); a later real window goes back to the environment's choice.
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // SDL counts the starts of a subsystem: on top of video left up by DisplayAvailable this only
    // raises the count, and SDL_Quit in the destructor ends it whatever the count is.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Whether a window at `position` would show at least a grip's worth of its title bar on a display.
bool OnSomeDisplay(const std::optional<glm::ivec2>& position, glm::ivec2 size) {
    if (!position)
        return false;
    constexpr int kGrip = 48;
    // The strip is the window's top 48 rows. On a 1920 by 1080 display at the origin, a 720 wide
    // window at x = 1872 overlaps by 48 columns and passes; at x = 1880 it overlaps by 40 and
    // fails. Half the height is enough, so y = -24 still passes.
    const SDL_Rect title{position->x, position->y, size.x, kGrip};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&title, &bounds, &overlap) &&
            overlap.w >= kGrip && overlap.h >= kGrip / 2)
            return true;
    }
    return false;
}

// The usable area of the display the position lies on (the first display when it lies on none).
WindowFit::Area UsableArea(const std::optional<glm::ivec2>& position) {
    int display = 0;
    if (position) {
        const SDL_Point point{position->x, position->y};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            // The loop goes on after a match, so where displays mirror each other the last one
            // holding the point is taken.
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&point, &bounds))
                display = i;
        }
    }
    SDL_Rect usable{0, 0, 0, 0};
    // The empty area returned on failure tells Open that there is nothing to fit into.
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return {};
    return {{usable.x, usable.y}, {usable.w, usable.h}};
}

// Turns window coordinates into fractions of the window, the form SDL's finger events already
// have: x = 360 in a width of 720 gives 0.5. A size of zero gives 0 instead of a division by zero.
glm::vec2 Share(float x, float y, glm::ivec2 size) {
    return {size.x > 0 ? x / static_cast<float>(size.x) : 0.0f,
            size.y > 0 ? y / static_cast<float>(size.y) : 0.0f};
}

} // namespace

// The environment is asked first, so a forced unseen driver or a missing display is answered
// without starting SDL. Only success leaves the video running.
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
    SetInputHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("SDL cannot start its video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The function-local static registers the exit handler on the first success only, however
    // often this is called.
    if (!ShowsNothing(driver)) {
        // The video stays up for the window that follows: one connection to the display. A run that
        // then opens no window still shuts SDL down on its way out.
        static const bool shutDownAtExit = std::atexit(SDL_Quit) == 0;
        (void)shutDownAtExit;
        return true;
    }
    // The text is built before SDL_Quit, while the driver's name still belongs to a running video.
    reason = std::string("SDL found only the ") + (driver ? driver : "no") + " video driver";
    SDL_Quit();
    return false;
}

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error) {
    if (!StartVideo(options.offscreen, error))
        return nullptr;
    // From here on an early return destroys this half-built Window, and its destructor releases
    // what exists and shuts SDL down. The error text is therefore copied before each return.
    auto window = std::unique_ptr<Window>(new Window());
    window->offscreen_ = options.offscreen;
    // These attributes must be set before SDL_CreateWindow, which picks the window's pixel format
    // by them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // With high DPI allowed the drawable may have more pixels than the window has units. The
    // listener is therefore given DrawableSize, while mouse positions are divided by Size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::optional<glm::ivec2> wanted =
        OnSomeDisplay(options.position, options.size) ? options.position : std::nullopt;
    glm::ivec2 size = options.size;
    std::optional<glm::ivec2> position = wanted;
    // Nothing offscreen is shown, so no display's room limits it.
    const WindowFit::Area usable = options.offscreen ? WindowFit::Area{} : UsableArea(wanted);
    // False offscreen or when the usable area is unknown; the requested size is then kept as it
    // is.
    const bool fits = usable.size.x > 0 && usable.size.y > 0;
    if (fits) {
        // The frame is not known before the window exists, so this first fit assumes none and
        // FitFrame repeats it with the real one.
        size = WindowFit::Size(options.size, usable, {});
        position = WindowFit::Position(wanted, size, usable, {});
    }
    const glm::ivec2 at = position.value_or(glm::ivec2(static_cast<int>(SDL_WINDOWPOS_CENTERED)));
    window->title_ = options.title;
    window->fullscreen_ = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    window->window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, size.x, size.y, flags);
    if (window->window_ == nullptr) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // What Placement reports for a window that opened full screen, until it has been windowed.
    window->windowed_ = {position, size, false};
    if (fits && !window->fullscreen_) {
        // Tried at once in case the frame is known already; otherwise the request waits for later
        // window events.
        window->pendingFit_ = PendingFit{wanted, usable};
        window->FitFrame();
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("SDL cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, static_cast<SDL_GLContext>(window->context_));
    // The swap interval applies to the current context, so this must follow SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    return window;
}

// The context goes before the window it draws to; the null tests serve an Open that stopped
// halfway.
Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    // The program uses no other part of SDL: shut it down whole, which frees all it holds.
    SDL_Quit();
}

// The window manager's frame is known some time after the window is shown (there is none without a
// window manager): once it is, window and frame are fitted again, once.
void Window::FitFrame() {
    // Borders that are unavailable or all zero count as not known yet: pendingFit_ stays set and
    // the next window event tries again.
    WindowFit::Frame frame;
    if (!pendingFit_ || fullscreen_ ||
        SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0 ||
        frame.top + frame.left + frame.bottom + frame.right == 0)
        return;
    const PendingFit fit = *pendingFit_;
    // Cleared before the window is changed, so the events that change brings do not fit it again.
    pendingFit_.reset();
    // A 640 by 1024 window in an area 1024 high, with a title bar of 32 and no other border,
    // becomes 620 by 992 and starts 32 below the area's top.
    const glm::ivec2 size = WindowFit::Size(Size(), fit.usable, frame);
    glm::ivec2 position{0};
    SDL_GetWindowPosition(window_, &position.x, &position.y);
    const glm::ivec2 fitted = WindowFit::Position(fit.wanted.value_or(position), size, fit.usable, frame);
    if (size != Size())
        SDL_SetWindowSize(window_, size.x, size.y);
    if (fitted != position)
        SDL_SetWindowPosition(window_, fitted.x, fitted.y);
}

void Window::Run(PlatformListener& listener, long maxFrames, LastFrame lastShown) {
    using Clock = std::chrono::steady_clock;
    listener.OnResize(DrawableSize());
    Clock::time_point last = Clock::now();
    bool first = true;
    for (long frames = 0; maxFrames <= 0 || frames < maxFrames;) {
        const Clock::time_point frameStart = Clock::now();
        if (Suspended())
            WaitEvents(listener, 100);
        else
            PollEvents(listener);
        if (closeRequested_)
            return;
        // Asked anew, because the events just handled may have paused or resumed the run. Turns
        // skipped here do not count towards maxFrames.
        if (Suspended()) {
            // Nothing runs while the application is paused; the clock restarts on resume.
            last = Clock::now();
            continue;
        }
        const Clock::time_point now = Clock::now();
        // The first frame gets zero, as no frame came before it.
        const double elapsed = first ? 0.0 : std::chrono::duration<double>(now - last).count();
        first = false;
        last = now;
        if (!listener.OnFrame(elapsed))
            return;
        // The count is at least 1 here, so a maxFrames of 0 never matches and the run has no last
        // frame.
        const bool lastFrame = ++frames == maxFrames;
        if (lastFrame && lastShown == LastFrame::Kept)
            return;
        Swap();
        if (lastFrame)
            return;
        // A target of 60 allows about 16.7 ms from frameStart, so events, frame and swap all count
        // towards it. A frame that took longer does not sleep.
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
    // The wait takes its event off the queue, so it must be dispatched here, ahead of the rest.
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
        // Any window event may be the first after the frame became known.
        FitFrame();
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // SDL follows the closing of its last window with SDL_QUIT, so one close can reach the
            // listener twice.
            closeRequested_ = true;
            listener.OnCloseRequested();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetAway(true, listener);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            SetAway(false, listener);
            break;
        // Comes for changes made by the program as well, such as FitFrame's or a switch to full
        // screen.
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
            if (PressResumes(listener))
                break;
            mouseDown_ = true;
            listener.OnPointerDown(
                Share(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size));
        } else if (swallowRelease_) {
            swallowRelease_ = false;
        } else if (mouseDown_) {
            // A release is passed on only when its press was.
            mouseDown_ = false;
            listener.OnPointerUp(
                Share(static_cast<float>(event.button.x), static_cast<float>(event.button.y), size));
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || fingerDown_)
            break;
        // Moves are passed on with no button held, too.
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
            // PressResumes comes last because it changes state: a finger that is ignored anyway
            // must not end a pause.
            if (fingerDown_ || mouseDown_ || PressResumes(listener))
                break;
            fingerDown_ = true;
            finger_ = event.tfinger.fingerId;
            listener.OnPointerDown(share);
        } else if (event.type == SDL_FINGERUP && swallowRelease_) {
            swallowRelease_ = false;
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
    case SDL_KEYDOWN:
        OnKey(event, listener);
        break;
    default:
        break;
    }
}

void Window::OnKey(const SDL_Event& event, PlatformListener& listener) {
    // Without this, holding Escape or F11 down would toggle over and over.
    if (event.key.repeat != 0)
        return;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        SetFullscreen(!fullscreen_);
    else if (key == SDLK_ESCAPE)
        SetPaused(!paused_, listener);
}

// More than a question: when paused it resumes the game and arms swallowRelease_, and the caller
// must then drop the press. Being away alone does not count.
bool Window::PressResumes(PlatformListener& listener) {
    if (!paused_)
        return false;
    SetPaused(false, listener);
    swallowRelease_ = true;
    return true;
}

void Window::SetPaused(bool paused, PlatformListener& listener) {
    // Taken before the flag changes, so ReportSuspension can compare old and new.
    const bool was = Suspended();
    paused_ = paused;
    if (window_ != nullptr)
        SDL_SetWindowTitle(window_, paused ? (title_ + " (paused)").c_str() : title_.c_str());
    ReportSuspension(was, listener);
}

void Window::SetAway(bool away, PlatformListener& listener) {
    const bool was = Suspended();
    away_ = away;
    ReportSuspension(was, listener);
}

// Escape pressed while the window is away changes paused_ but not Suspended, so the listener hears
// nothing; it is told of a resume only once both flags are clear.
void Window::ReportSuspension(bool wasSuspended, PlatformListener& listener) {
    if (Suspended() != wasSuspended)
        listener.OnSuspend(Suspended());
}

void Window::SetFullscreen(bool fullscreen) {
    if (window_ == nullptr || fullscreen == fullscreen_)
        return;
    // Must be read before the switch: once fullscreen_ is set, Placement returns windowed_ itself.
    // If SDL refuses the switch, fullscreen_ keeps its value.
    if (fullscreen)
        windowed_ = Placement();
    // The desktop's own mode: no mode switch, the game's screen follows the new drawable size.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

WindowPlacement Window::Placement() const {
    if (fullscreen_) {
        WindowPlacement placement = windowed_;
        placement.fullscreen = true;
        return placement;
    }
    WindowPlacement placement;
    glm::ivec2 position{0};
    if (window_ != nullptr)
        SDL_GetWindowPosition(window_, &position.x, &position.y);
    placement.position = position;
    placement.size = Size();
    return placement;
}

void Window::SetIcon(glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    // The buffer must hold exactly four bytes a pixel, 4096 for 32 by 32; anything else leaves the
    // icon unchanged.
    if (window_ == nullptr || size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size.x,
                                                              size.y, 32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

// With vsync on this may wait for the display, which Run's sleep then takes into account.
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
