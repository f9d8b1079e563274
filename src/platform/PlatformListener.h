#pragma once

#include <glm/vec2.hpp>

namespace Platform {

// What a platform (the native window, the web page) reports to the game it hosts: the one seam between
// platform code and the rest. Pointer positions are shares of the drawable area (0..1 each, top-left
// origin; outside that range for a release nothing should hear), the same for a mouse and a finger; one
// physical press gives one down and one up.
class PlatformListener {
public:
    virtual ~PlatformListener() = default;
    virtual void OnPointerDown(glm::vec2 share) = 0;
    virtual void OnPointerUp(glm::vec2 share) = 0;
    virtual void OnPointerMove(glm::vec2 share) = 0;
    // Focus lost, minimised or the page hidden (true); back again (false).
    virtual void OnSuspend(bool suspended) = 0;
    // The drawable area is now this many physical pixels (also reported once before the first frame).
    virtual void OnResize(glm::ivec2 pixels) = 0;
    // A frame is due, `seconds` of real time after the previous one (0 for the first). False once the
    // game has ended and wants no more frames.
    virtual bool OnFrame(double seconds) = 0;
    // The frames a second the game asks for; 0 leaves the pace to the display.
    virtual int TargetFrameRate() const = 0;
    // The close button (or the system asked the program to quit).
    virtual void OnCloseRequested() = 0;
};

} // namespace Platform
