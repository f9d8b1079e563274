#pragma once

// The renderer's one door to OpenGL ES 3: natively through libepoxy, in the browser WebGL 2 through
// Emscripten's GLES 3 header. Only the renderer's own sources include it.
#if defined(SPOTFIGHT_GL_WEBGL)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace Render {

// Whether the current context offers OpenGL ES 3.0 or later (WebGL 2 always does).
inline bool CurrentContextHasGles3() {
#if defined(SPOTFIGHT_GL_WEBGL)
    return true;
#else
    return epoxy_gl_version() >= 30;
#endif
}

} // namespace Render
