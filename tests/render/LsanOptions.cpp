// Under LeakSanitizer the render tests read the committed suppressions for the GL driver's own leaks.
// EGL unloads Mesa's driver and its own vendor library when the display closes, which would leave their
// leaks without a module name to match: the test program keeps them loaded (RTLD_NODELETE) so that the
// suppressions apply.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_options() {
    return "suppressions=" SPOTFIGHT_SOURCE_DIR "/tests/render/lsan.supp";
}

namespace {

struct KeepDriverLoaded {
    KeepDriverLoaded() {
        for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE) != nullptr)
                break;
        for (const char* library : {"libEGL_mesa.so.0", "libglapi.so.0"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};
const KeepDriverLoaded keepDriverLoaded;

} // namespace
#endif
