// GL keeps an error flag until someone reads it: a call that judges its own GL work by glGetError
// clears the flags that earlier work left first, or an old error would fail it.
#pragma once

#include <GL/gl.h>

namespace platform {

inline void ClearPendingGlErrors() {
    // Bounded: an implementation may hold one flag per kind of error, and one without a context may
    // answer the same error for ever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace platform
