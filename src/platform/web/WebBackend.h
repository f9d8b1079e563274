#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace Platform {

class PlatformListener;

// The browser as the game's screen (the web build only; the native one has the SDL2 window).
//
// The page's canvas gets a WebGL 2 context, and a backing store of its CSS size times the device
// pixel ratio, so that the game draws one pixel per physical pixel and text stays sharp on phones;
// the ratio is capped (3x screens cost more than twice the pixels of 2x ones for no sharpness a
// player sees at arm's length). A lost WebGL context is kept (the browser is told it will be
// restored) and the owner hears when it is lost and when it is back, to make its GL resources again.
// Touch and the mouse reach the listener as shares of the canvas, top left origin: the first
// finger down is the pointer, other fingers are ignored, and the mouse events a browser makes up
// after a touch are dropped, so that one tap is one press and one release. The page being hidden
// suspends the game; shown again, it resumes. Frames come from the browser's animation frames, no
// more often than the listener's target frame rate when it has one.
class WebBackend {
public:
    struct Options {
        // CSS selector of the canvas in the page.
        std::string canvas = "#canvas";
        // A frame after a stall (a hidden page, a slow device) advances time by no more than this.
        double longestFrameSeconds = 0.1;
        // The backing store has at most this many pixels per CSS pixel.
        double maxPixelRatio = 2.0;
    };

    WebBackend();
    explicit WebBackend(Options options);
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // Sizes the canvas, creates its WebGL 2 context and makes it current, and starts listening to
    // the page. On failure (no WebGL 2, no such canvas) returns false and says why in `error`.
    bool Open(std::string& error);

    // Starts the frame loop, with input, suspension, the backing size and frames going to the
    // listener (not owned; it must outlive the backend). The listener hears the backing size at once,
    // and a suspension already asked for (hidden page, host pause);
    // each frame checks the canvas size, then calls OnFrame with the real seconds since the previous
    // frame (the first gets 0). Returns at once; the browser drives the loop from then on, for as long
    // as the page lives or until the listener's game ends.
    void Run(PlatformListener& listener);

    // Called when the WebGL context is lost (every GL object is gone; drawing does nothing) and when
    // the browser gives it back (empty: GL objects must be made again). The frame loop carries on.
    void OnContextLoss(std::function<void()> lost, std::function<void()> restored);
    bool ContextLost() const { return contextLost_; }

    // A pause asked for by the page's host (an ad container that hides the game without hiding the
    // page); the game is suspended while either the page is hidden or the host asks.
    void SetHostPaused(bool paused);

    // The canvas's drawing buffer, in physical pixels.
    glm::ivec2 BackingSize() const { return backing_; }
    // The canvas's box in the page, in CSS pixels.
    glm::vec2 CssSize() const { return css_; }
    // Backing pixels per CSS pixel on each axis.
    glm::vec2 Scale() const;
    glm::vec2 CssToBacking(glm::vec2 css) const;
    glm::vec2 BackingToCss(glm::vec2 backing) const;

    // Presses and releases fed to the engine so far (a tap is one of each).
    long PressCount() const { return presses_; }
    long ReleaseCount() const { return releases_; }

    // Reads the canvas's CSS size and the device pixel ratio again and resizes the backing store
    // when they changed; true when it did. Each frame does this before calling `frame`.
    bool UpdateSize();

    // What the page's events do, split out of the browser's callbacks.
    void OnTouch(int type, long identifier, glm::vec2 cssPosition, double nowMs);
    void OnTouchCancel(double nowMs);
    void OnMouse(int type, int button, glm::vec2 cssPosition, double nowMs);
    void OnVisibility(bool hidden);
    void OnAnimationFrame(double nowMs);
    void OnContextLost();
    void OnContextRestored();

private:
    enum class Pointer { None, Touch, Mouse };

    glm::vec2 CssToShare(glm::vec2 css) const;
    void FeedDown(glm::vec2 cssPosition);
    void FeedUp(glm::vec2 cssPosition);
    void FeedMove(glm::vec2 cssPosition);
    bool MouseIsFromTouch(double nowMs) const;
    void Listen(bool on);
    void Suspend(bool hidden, bool hostPaused);

    Options options_;
    PlatformListener* listener_ = nullptr;
    bool hidden_ = false;
    bool hostPaused_ = false;
    bool contextLost_ = false;
    std::function<void()> onLost_;
    std::function<void()> onRestored_;
    int context_ = 0;
    bool listening_ = false;
    glm::ivec2 backing_{0, 0};
    glm::vec2 css_{0.0f, 0.0f};
    double pixelRatio_ = 1.0;
    Pointer pointer_ = Pointer::None;
    long touchId_ = -1;
    double lastTouchMs_ = -1e9;
    double lastFrameMs_ = -1.0;
    double lastStepMs_ = -1.0;
    long presses_ = 0;
    long releases_ = 0;
};

} // namespace Platform
