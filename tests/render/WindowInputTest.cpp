// What the window makes of SDL's events: one press and one release per physical tap, mouse or finger,
// pause on focus loss, the new drawable size on a resize, stop on close; the keys players expect. It
// opens a GL window, so it lives in the suite that keeps the GL driver's own leaks suppressed under
// LeakSanitizer.
#include "engine/core/Runtime.h"
#include "platform/PlatformListener.h"
#include "render/OffscreenGl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each callback as a short string in order of arrival, so one comparison checks the kind,
// the number and the order of calls together.
class Recorder final : public Platform::PlatformListener {
public:
    void OnPointerDown(glm::vec2 p) override { Add("down", p); }
    void OnPointerUp(glm::vec2 p) override { Add("up", p); }
    void OnPointerMove(glm::vec2 p) override { Add("move", p); }
    void OnSuspend(bool s) override { events.push_back(s ? "suspend" : "resume"); }
    void OnResize(glm::ivec2 pixels) override {
        events.push_back("resize " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y));
    }
    bool OnFrame(double) override { return true; }
    int TargetFrameRate() const override { return 60; }
    void OnCloseRequested() override { events.push_back("close"); }
    std::vector<std::string> events;

private:
    void Add(const char* what, glm::vec2 p) {
        // Positions arrive as fractions of the window and are kept as whole hundredths, which
        // hides float noise. A click at (50, 100) in a 200 by 400 window is (0.25, 0.25) and reads
        // "25,25". Adding 0.5 before the cast rounds correctly only for values that are not
        // negative.
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x * 100 + 0.5f)) + "," +
                         std::to_string(static_cast<int>(p.y * 100 + 0.5f)));
    }
};

// What the listener hears when the window is handed these events.
const std::vector<std::string>& Heard(Platform::Window& window, const std::vector<SDL_Event>& events,
                                      Recorder& recorder) {
    // Events are handed over directly, without SDL's queue. The result refers to the recorder's
    // own list, so it is valid only while the recorder lives and keeps growing if the recorder is
    // used again.
    for (const SDL_Event& e : events)
        window.Dispatch(e, recorder);
    return recorder.events;
}

// The position is in window units, unlike a finger's. Passing SDL_TOUCH_MOUSEID as the source
// marks a mouse event that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The position is already a fraction from 0 to 1. The default ids matter only in that a press and
// its release share them and so belong to one finger; SDL_MOUSE_TOUCHID marks a touch made from
// the mouse.
SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 7, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Builds key presses only, so the tests expect the keys to act on the press without waiting for a
// release. A nonzero repeat is what SDL sends while a key is held.
SDL_Event Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = modifiers;
    e.key.repeat = repeat;
    return e;
}

// The event's data fields stay zero, so the "200x400" expected after a resize has to come from the
// window itself and not from the event.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(RenderWindowInput, EachPhysicalTapIsOnePressAndOneReleaseWhateverSdlSynthesises) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, glm::ivec2(200, 400));
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // In the two cases with synthesised events, only the device really used may be heard,
    // whichever copy comes in between. The second finger is ignored from press to release, while
    // the first still moves and lifts normally. A release is passed on only if a press was.
    const std::vector<Case> cases = {
        {"a mouse click",
         {Mouse(SDL_MOUSEBUTTONDOWN, 50, 100), Mouse(SDL_MOUSEBUTTONUP, 50, 100)},
         {"down 25,25", "up 25,25"}},
        {"a finger with the mouse events SDL makes from it",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.75f), Mouse(SDL_MOUSEBUTTONDOWN, 100, 300, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 0.5f, 0.75f), Mouse(SDL_MOUSEBUTTONUP, 100, 300, SDL_TOUCH_MOUSEID)},
         {"down 50,75", "up 50,75"}},
        {"a click with the touch events SDL makes from it",
         {Mouse(SDL_MOUSEBUTTONDOWN, 20, 40), Finger(SDL_FINGERDOWN, 0.1f, 0.1f, 0, SDL_MOUSE_TOUCHID),
          Mouse(SDL_MOUSEBUTTONUP, 20, 40), Finger(SDL_FINGERUP, 0.1f, 0.1f, 0, SDL_MOUSE_TOUCHID)},
         {"down 10,10", "up 10,10"}},
        {"a second finger while the first is down",
         {Finger(SDL_FINGERDOWN, 0.2f, 0.2f, 1), Finger(SDL_FINGERDOWN, 0.8f, 0.8f, 2),
          Finger(SDL_FINGERUP, 0.8f, 0.8f, 2), Finger(SDL_FINGERMOTION, 0.3f, 0.3f, 1),
          Finger(SDL_FINGERUP, 0.3f, 0.3f, 1)},
         {"down 20,20", "move 30,30", "up 30,30"}},
        {"a release with no press (it began outside the window)", {Mouse(SDL_MOUSEBUTTONUP, 50, 100)}, {}},
        {"focus, minimise and close",
         {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
          WindowEvent(SDL_WINDOWEVENT_CLOSE)},
         {"suspend", "resume", "suspend", "resume", "close"}},
        {"a resize", {WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)}, {"resize 200x400"}},
    };
    // All cases share one window, so each has to end with nothing pressed and nothing suspended.
    // The recorder is new each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        EXPECT_EQ(Heard(*window, c.events, recorder), c.expected);
    }
}

TEST(RenderWindowInput, EscapePausesUntilEscapeOrAPressAndThePressGoesNoFurther) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, glm::ivec2(200, 400));
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
        // Checked separately because the calls heard do not tell who paused: a lone "suspend"
        // could also come from a lost focus.
        bool pausedAfter;
    };
    // There are two reasons to be suspended, the player's pause and the window being away, and the
    // listener hears only changes of the combined state. Minimising gives "suspend", two presses
    // of Escape then set and clear the pause unheard, and restoring gives "resume". The press that
    // ends a pause is swallowed together with its release, so only the second click is a tap.
    const std::vector<Case> cases = {
        {"escape twice", {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE)}, {"suspend", "resume"}, false},
        {"a held escape repeats nothing",
         {Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, KMOD_NONE, 1)},
         {"suspend"},
         true},
        {"a click resumes and is not a tap",
         {Key(SDLK_ESCAPE), Mouse(SDL_MOUSEBUTTONDOWN, 50, 100), Mouse(SDL_MOUSEBUTTONUP, 50, 100),
          Mouse(SDL_MOUSEBUTTONDOWN, 50, 100), Mouse(SDL_MOUSEBUTTONUP, 50, 100)},
         {"suspend", "resume", "down 25,25", "up 25,25"},
         false},
        {"a finger resumes and is not a tap",
         {Key(SDLK_ESCAPE), Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)},
         {"suspend", "resume"},
         false},
        {"coming back to the window keeps the player's pause",
         {Key(SDLK_ESCAPE), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"suspend"},
         true},
        {"resuming while away waits for the window",
         {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Key(SDLK_ESCAPE), Key(SDLK_ESCAPE),
          WindowEvent(SDL_WINDOWEVENT_RESTORED)},
         {"suspend", "resume"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        EXPECT_EQ(Heard(*window, c.events, recorder), c.expected);
        EXPECT_EQ(window->Paused(), c.pausedAfter);
        // Clears a pause the case left behind, because the next case uses the same window and
        // would otherwise start paused. It comes after the comparisons, so the extra "resume" does
        // no harm.
        if (window->Paused())
            window->Dispatch(Key(SDLK_ESCAPE), recorder);
    }
}

TEST(RenderWindowInput, F11AndAltEnterToggleFullScreenAndThePlacementIsTheWindowedOne) {
    SPOTFIGHT_OPEN_OFFSCREEN(window, glm::ivec2(200, 400));
    Recorder recorder;
    // Taken while still windowed, as the reference for the placement read in full screen.
    const Platform::WindowPlacement before = window->Placement();
    EXPECT_FALSE(before.fullscreen);
    EXPECT_EQ(before.size, glm::ivec2(200, 400));
    window->Dispatch(Key(SDLK_F11), recorder);
    // Without driver support the rest cannot be tested, but the checks of the windowed placement
    // have already run by then.
    if (!window->Fullscreen())
        GTEST_SKIP() << "SDL's offscreen driver here has no full screen";
    const Platform::WindowPlacement full = window->Placement();
    EXPECT_TRUE(full.fullscreen);
    // In full screen the size and position must still be the windowed ones, so that a placement
    // kept from here can bring the old window back.
    EXPECT_EQ(full.size, before.size);
    EXPECT_EQ(full.position, before.position);
    // The same switch works in both directions and from either shortcut: F11 turned full screen
    // on, left Alt with Enter turns it off.
    window->Dispatch(Key(SDLK_RETURN, KMOD_LALT), recorder);
    EXPECT_FALSE(window->Fullscreen());
    window->Dispatch(Key(SDLK_RETURN), recorder);
    EXPECT_FALSE(window->Fullscreen()) << "Enter without Alt is no toggle";
    // The keypad's Enter and the right Alt count as well, so the modifier test must accept either
    // Alt key.
    window->Dispatch(Key(SDLK_KP_ENTER, KMOD_RALT), recorder);
    EXPECT_TRUE(window->Fullscreen());
}

} // namespace
