#pragma once

// The renderer reaches OpenGL ES 3 through libepoxy natively; in the browser the same entry points are
// WebGL 2's, declared by Emscripten's GLES 3 header.
#include <GLES3/gl3.h>
