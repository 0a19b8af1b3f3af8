// Mesa's software driver keeps a few small buffers in its own globals and is unloaded when the
// last GL context goes. After that, LeakSanitizer finds those buffers referenced by nothing and
// reports them as leaks of an "<unknown module>" that no suppression can name. Holding the
// driver loaded for the whole process keeps them reachable, so the sanitized unit tests report
// only leaks of the game's own.
#include <dlfcn.h>

namespace {

constexpr const char* kDriverPaths[] = {
    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
    "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
    "/usr/lib/dri/swrast_dri.so",
};

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded() {
        for (const char* path : kDriverPaths) {
            // RTLD_NODELETE: the driver's own dlclose later leaves it in place.
            if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) return;
        }
    }
};

const KeepGlDriverLoaded s_keep_gl_driver;

}  // namespace
