#include "bench/draw_counter.h"

#include <GL/gl.h>
#include <dlfcn.h>

namespace {
std::uint64_t s_draws = 0;

template <typename Fn>
Fn real(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

std::uint64_t draw_calls() { return s_draws; }

// The executable's own definitions win over the driver's for every library loaded after it, so
// these see the media library's calls and hand them on unchanged.
extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto next = real<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    ++s_draws;
    next(mode, first, count);
}

extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    static const auto next = real<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
    ++s_draws;
    next(mode, count, type, indices);
}
