#pragma once

#include "platform/native/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// An offscreen GL ES 3 context for the render tests (SDL's offscreen driver over EGL, no display).
// Where none can be made, the test is skipped with the reason.
#define SPOTFIGHT_OPEN_OFFSCREEN(window, pixels)                                                             \
    std::unique_ptr<Platform::Window> window;                                                                \
    {                                                                                                        \
        std::string openError;                                                                               \
        Platform::Window::Options openOptions;                                                               \
        openOptions.size = (pixels);                                                                         \
        openOptions.offscreen = true;                                                                        \
        window = Platform::Window::Open(openOptions, openError);                                             \
        if (!window)                                                                                         \
            GTEST_SKIP() << "no offscreen OpenGL ES 3 context here (Mesa's EGL is needed): " << openError;   \
    }
