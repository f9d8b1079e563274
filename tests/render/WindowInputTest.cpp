// What the window makes of SDL's events: one press and one release per physical tap, mouse or finger,
// shares of the window turned into the game's screen pixels, pause on focus loss, stop on close.
#if SPOTFIGHT_HAVE_RENDER
#include "OffscreenGl.h"
#include "engine/core/Runtime.h"
#include "render/WindowListener.h"
#include "window/SessionPointer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder final : public Render::WindowListener {
public:
    void OnPointerDown(glm::vec2 p) override { Add("down", p); }
    void OnPointerUp(glm::vec2 p) override { Add("up", p); }
    void OnPointerMove(glm::vec2 p) override { Add("move", p); }
    void OnSuspend(bool s) override { events.push_back(s ? "suspend" : "resume"); }
    void OnCloseRequested() override { events.push_back("close"); }
    std::vector<std::string> events;

private:
    void Add(const char* what, glm::vec2 p) {
        events.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x * 100 + 0.5f)) + "," +
                         std::to_string(static_cast<int>(p.y * 100 + 0.5f)));
    }
};

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID finger = 7, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        for (const SDL_Event& e : c.events)
            window->Dispatch(e, recorder);
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST(RenderWindowInput, SharesOfTheWindowBecomeGamePixelsAndSuspendPausesTheApplication) {
    Engine::Runtime::Settings settings;
    settings.screenWidth = 720;
    settings.screenHeight = 1280;
    Engine::Runtime runtime(settings);
    Play::SessionPointer pointer(runtime);
    // A window of any size: a tap at its centre is the game screen's centre.
    pointer.OnPointerDown({0.5f, 0.5f});
    pointer.OnPointerUp({0.25f, 0.75f});
    runtime.Step(1.0 / 60.0);
    EXPECT_TRUE(runtime.input.released);
    EXPECT_EQ(runtime.input.position, glm::vec2(180.0f, 960.0f));

    pointer.OnSuspend(true);
    EXPECT_TRUE(runtime.ApplicationPaused());
    EXPECT_TRUE(pointer.Suspended());
    pointer.OnSuspend(false);
    EXPECT_FALSE(runtime.ApplicationPaused());
    EXPECT_FALSE(pointer.CloseRequested());
    pointer.OnCloseRequested();
    EXPECT_TRUE(pointer.CloseRequested());
}

} // namespace
#endif
