#include "platform/web/WebBackend.h"

#include "platform/PlatformListener.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Platform {

namespace {

// Browsers make up mouse events about 300 ms after a tap (and some later still on slow phones);
// mouse events this soon after a touch are taken as those.
constexpr double kSynthesisedMouseMs = 1000.0;
// A frame is due once this share of the target frame time has passed since the last one, so that a
// 60 Hz display stepping a 60 Hz game never skips a frame for jitter, and a 120 Hz one runs every other.
constexpr double kFrameDueShare = 0.75;

// userData is the `this` that Listen and Run registered, so those registrations must end before
// the backend is destroyed.
WebBackend& Self(void* userData) {
    return *static_cast<WebBackend*>(userData);
}

EM_BOOL OnTouchEvent(int type, const EmscriptenTouchEvent* event, void* userData) {
    const double now = emscripten_get_now();
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
        Self(userData).OnTouchCancel(now);
        return EM_TRUE;
    }
    // The list also holds fingers that are merely resting on the screen; without the isChanged
    // test they would be fed as if they had moved or lifted.
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (touch.isChanged)
            Self(userData).OnTouch(
                type, touch.identifier,
                glm::vec2(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)), now);
    }
    // Handled: the browser neither scrolls nor zooms, nor makes up mouse events for the touch.
    return EM_TRUE;
}

EM_BOOL OnMouseEvent(int type, const EmscriptenMouseEvent* event, void* userData) {
    Self(userData).OnMouse(type, event->button,
                           glm::vec2(static_cast<float>(event->targetX), static_cast<float>(event->targetY)),
                           emscripten_get_now());
    // Claiming the press stops the browser from starting a text selection or a drag on the canvas;
    // the other mouse events keep their default handling.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibilityEvent(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    Self(userData).OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResizeEvent(int, const EmscriptenUiEvent*, void* userData) {
    Self(userData).UpdateSize();
    return EM_FALSE;
}

EM_BOOL OnContextEvent(int type, const void*, void* userData) {
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST)
        Self(userData).OnContextLost();
    else
        Self(userData).OnContextRestored();
    // Handled: on a loss the browser's default is to never give the context back.
    return EM_TRUE;
}

void OnFrame(void* userData) {
    Self(userData).OnAnimationFrame(emscripten_get_now());
}

} // namespace

WebBackend::WebBackend()
    : WebBackend(Options{}) {}

WebBackend::WebBackend(Options options)
    : options_(std::move(options)) {}

// The handlers and the loop hold a raw `this`, so they go first; the context goes last, when no
// frame can draw with it any more.
WebBackend::~WebBackend() {
    if (listening_)
        Listen(false);
    // A set listener_ means a loop is running: Run sets it, and OnAnimationFrame clears it when
    // the game ends.
    if (listener_)
        emscripten_cancel_main_loop();
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
}

// Registers the page's event handlers, or withdraws them all.
void WebBackend::Listen(bool on) {
    const char* canvas = options_.canvas.c_str();
    // Emscripten removes a handler when given a null callback, so one list of calls serves both
    // directions and a new event added here is withdrawn too.
    void* self = on ? this : nullptr;
    const auto touch = on ? OnTouchEvent : nullptr;
    const auto mouse = on ? OnMouseEvent : nullptr;
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_mouseleave_callback(canvas, self, EM_TRUE, mouse);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? OnVisibilityEvent : nullptr);
    emscripten_set_webglcontextlost_callback(canvas, self, EM_TRUE, on ? OnContextEvent : nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, self, EM_TRUE, on ? OnContextEvent : nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE,
                                   on ? OnResizeEvent : nullptr);
}

bool WebBackend::Open(std::string& error) {
    const char* canvas = options_.canvas.c_str();
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(canvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the page has no canvas " + options_.canvas;
        return false;
    }
    // Sizing comes before the context, whose drawing buffer then starts at the right size. Before
    // Run there is no listener to tell; Run reports backing_ itself.
    UpdateSize();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_TRUE;
    // The buffer's contents are not kept once shown, so a frame has to redraw the whole canvas
    // rather than add to the last one.
    attributes.preserveDrawingBuffer = EM_FALSE;
    // Slow software rendering is accepted rather than failing to open.
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    // The renderer draws with WebGL 2 itself; turning on every extension the browser offers costs
    // the start a round trip each.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(canvas, &attributes);
    // Failure is zero or a negative result code; storing 0 leaves the destructor nothing to
    // destroy.
    if (context_ <= 0) {
        error = "this browser cannot draw WebGL 2 on " + options_.canvas;
        context_ = 0;
        return false;
    }
    // On this failure context_ stays set, so the destructor still frees the context.
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL 2 context of " + options_.canvas + " cannot be made current";
        return false;
    }

    Listen(true);
    listening_ = true;
    return true;
}

void WebBackend::Run(PlatformListener& listener) {
    if (listener_)
        emscripten_cancel_main_loop();
    listener_ = &listener;
    listener_->OnResize(backing_);
    // A suspension asked for before the loop started (the page hidden, the host's pause while the
    // first frame was drawn) holds from the loop's first frame on.
    if (hidden_ || hostPaused_)
        listener_->OnSuspend(true);
    lastFrameMs_ = -1.0;
    lastStepMs_ = -1.0;
    // 0 frames a second: the browser's animation frames drive the loop.
    emscripten_set_main_loop_arg(OnFrame, this, 0, EM_FALSE);
}

// Taken from the real sizes, not from pixelRatio_, because the backing size is rounded: 101 CSS
// pixels at ratio 1.5 give 151.5, rounded to 152, so the scale is 152 / 101, about 1.505. A canvas
// with no area falls back to the ratio, which avoids dividing by a zero CSS size.
glm::vec2 WebBackend::Scale() const {
    if (css_.x <= 0.0f || css_.y <= 0.0f)
        return glm::vec2(static_cast<float>(pixelRatio_));
    return glm::vec2(static_cast<float>(backing_.x) / css_.x, static_cast<float>(backing_.y) / css_.y);
}

glm::vec2 WebBackend::CssToBacking(glm::vec2 css) const {
    return css * Scale();
}

glm::vec2 WebBackend::BackingToCss(glm::vec2 backing) const {
    return backing / Scale();
}

bool WebBackend::UpdateSize() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(options_.canvas.c_str(), &width, &height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
        return false;
    // With the default cap of 2, a ratio of 3 becomes 2, so a canvas 390 CSS pixels wide gets 780
    // backing pixels, not 1170.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.25, options_.maxPixelRatio);
    // A hidden or collapsed canvas keeps at least one pixel, which every GL call accepts.
    const glm::ivec2 backing(std::max(1, static_cast<int>(std::lround(width * ratio))),
                             std::max(1, static_cast<int>(std::lround(height * ratio))));
    const glm::vec2 css(static_cast<float>(width), static_cast<float>(height));
    // The CSS size can change while the rounded backing size does not; css_ must still follow, or
    // pointer shares would be computed against the old box.
    if (backing == backing_ && css == css_ && ratio == pixelRatio_)
        return false;
    css_ = css;
    pixelRatio_ = ratio;
    // Setting a canvas's size clears it even when the numbers are the same, so this happens only
    // on a real change. The fields are updated before OnResize, so a listener that asks for Scale
    // or BackingSize gets the new values.
    if (backing != backing_) {
        backing_ = backing;
        emscripten_set_canvas_element_size(options_.canvas.c_str(), backing_.x, backing_.y);
        if (listener_)
            listener_->OnResize(backing_);
    }
    return true;
}

// A position 90 pixels into a canvas 360 wide gives 0.25. Nothing is clamped, so a finger dragged
// off the canvas gives shares below 0 or above 1; an axis without length gives 0.
glm::vec2 WebBackend::CssToShare(glm::vec2 css) const {
    return {css_.x > 0.0f ? css.x / css_.x : 0.0f, css_.y > 0.0f ? css.y / css_.y : 0.0f};
}

// The counters advance even when no listener is set.
void WebBackend::FeedDown(glm::vec2 cssPosition) {
    ++presses_;
    if (listener_)
        listener_->OnPointerDown(CssToShare(cssPosition));
}

void WebBackend::FeedUp(glm::vec2 cssPosition) {
    ++releases_;
    if (listener_)
        listener_->OnPointerUp(CssToShare(cssPosition));
}

void WebBackend::FeedMove(glm::vec2 cssPosition) {
    if (listener_)
        listener_->OnPointerMove(CssToShare(cssPosition));
}

// With the last touch at 5000 ms, a mouse event at 5300 is dropped and one at 6000 is accepted.
// While a finger holds the pointer, mouse events are dropped however long the press lasts.
bool WebBackend::MouseIsFromTouch(double nowMs) const {
    return pointer_ == Pointer::Touch || nowMs - lastTouchMs_ < kSynthesisedMouseMs;
}

void WebBackend::OnTouch(int type, long identifier, glm::vec2 cssPosition, double nowMs) {
    // Ignored fingers refresh this time too, since the browser may make up mouse events for them
    // as well.
    lastTouchMs_ = nowMs;
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        // Whichever press came first keeps the pointer; touchId_ then ties later moves and the
        // release to that same finger.
        if (pointer_ != Pointer::None)
            return;
        pointer_ = Pointer::Touch;
        touchId_ = identifier;
        FeedDown(cssPosition);
        break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
        if (pointer_ == Pointer::Touch && identifier == touchId_)
            FeedMove(cssPosition);
        break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
        if (pointer_ == Pointer::Touch && identifier == touchId_) {
            pointer_ = Pointer::None;
            touchId_ = -1;
            FeedUp(cssPosition);
        }
        break;
    default:
        break;
    }
}

void WebBackend::OnTouchCancel(double nowMs) {
    lastTouchMs_ = nowMs;
    // The browser took the touch over (a system gesture): the finger is up, but nothing was tapped,
    // so the release lands outside the screen.
    if (pointer_ == Pointer::Touch) {
        pointer_ = Pointer::None;
        touchId_ = -1;
        // Counted as a release so that it still balances the press.
        ++releases_;
        if (listener_)
            listener_->OnPointerUp(glm::vec2(-1.0f, -1.0f));
    }
}

void WebBackend::OnMouse(int type, int button, glm::vec2 cssPosition, double nowMs) {
    if (MouseIsFromTouch(nowMs))
        return;
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (button != 0 || pointer_ != Pointer::None)
            return;
        pointer_ = Pointer::Mouse;
        FeedDown(cssPosition);
        break;
    // Moves are passed on without a press too, so the listener can follow a hovering mouse.
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        FeedMove(cssPosition);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // A release whose press began outside the canvas finds pointer_ at None and is dropped, so
        // the listener hears no release without a press.
        if (button != 0 || pointer_ != Pointer::Mouse)
            return;
        pointer_ = Pointer::None;
        FeedUp(cssPosition);
        break;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
        // The release would happen outside the canvas, where it cannot be heard: end the press here.
        if (pointer_ == Pointer::Mouse) {
            pointer_ = Pointer::None;
            FeedUp(cssPosition);
        }
        break;
    default:
        break;
    }
}

void WebBackend::OnVisibility(bool hidden) {
    Suspend(hidden, hostPaused_);
}

void WebBackend::SetHostPaused(bool paused) {
    Suspend(hidden_, paused);
}

// The two causes are combined with "or", and the listener hears only changes of the result: if the
// page is hidden and the host then pauses, OnSuspend(true) is called once, and OnSuspend(false)
// waits until both have ended.
void WebBackend::Suspend(bool hidden, bool hostPaused) {
    const bool was = hidden_ || hostPaused_;
    const bool now = hidden || hostPaused;
    hidden_ = hidden;
    hostPaused_ = hostPaused;
    if (listener_ && was != now)
        listener_->OnSuspend(now);
    // The time spent suspended is not played through: the first frame back starts afresh.
    if (!now)
        lastFrameMs_ = -1.0;
}

// Replaces both callbacks; either may be empty. A loss that has already happened is not reported
// again, so ask ContextLost when registering late.
void WebBackend::OnContextLoss(std::function<void()> lost, std::function<void()> restored) {
    onLost_ = std::move(lost);
    onRestored_ = std::move(restored);
}

void WebBackend::OnContextLost() {
    if (contextLost_)
        return;
    contextLost_ = true;
    if (onLost_)
        onLost_();
}

void WebBackend::OnContextRestored() {
    if (!contextLost_)
        return;
    // The flag is cleared and the context made current before the callback, because the GL objects
    // it makes go to the current context.
    contextLost_ = false;
    emscripten_webgl_make_context_current(context_);
    if (onRestored_)
        onRestored_();
}

void WebBackend::OnAnimationFrame(double nowMs) {
    if (!listener_)
        return;
    const int target = listener_->TargetFrameRate();
    // At a target of 60 a frame is due after 0.75 * 1000 / 60 = 12.5 ms: a 60 Hz display, with
    // 16.7 ms between frames, runs each one, while a 120 Hz one skips at 8.3 ms and runs at 16.7.
    // A skipped frame leaves both times alone, so its time counts towards the next step. A target
    // of 0 or less turns pacing off.
    if (target > 0 && lastStepMs_ >= 0.0 && nowMs - lastStepMs_ < kFrameDueShare * 1000.0 / target)
        return;
    UpdateSize();
    // With the default limit, a stall of 2.5 s advances the game by 0.1 s.
    const double seconds =
        lastFrameMs_ < 0.0 ? 0.0
                           : std::clamp((nowMs - lastFrameMs_) / 1000.0, 0.0, options_.longestFrameSeconds);
    lastFrameMs_ = nowMs;
    lastStepMs_ = nowMs;
    // Clearing listener_ marks the loop as ended, so later input is not passed on and the
    // destructor does not cancel the loop again.
    if (!listener_->OnFrame(seconds)) {
        emscripten_cancel_main_loop();
        listener_ = nullptr;
    }
}

} // namespace Platform
