// Pixel transfers on behalf of callers whose GL state is unknown: the caller's packing or unpacking
// (row length, skips, bit order, a bound pixel buffer) would make GL read or write other memory than
// the tightly packed buffer passed in.
#pragma once

#include <GL/gl.h>

namespace platform {

// For its scope, pixel transfers of one direction use tightly packed client memory (alignment 1, no
// row length, skips or swaps, no pixel buffer bound); the caller's settings come back afterwards.
class ScopedTightPixelStore {
public:
    enum class Direction { Pack, Unpack };
    explicit ScopedTightPixelStore(Direction direction);
    ~ScopedTightPixelStore();
    ScopedTightPixelStore(const ScopedTightPixelStore&) = delete;
    ScopedTightPixelStore& operator=(const ScopedTightPixelStore&) = delete;

    static constexpr int kParameters = 6;

private:
    const GLenum* m_names;
    GLint m_saved[kParameters] = {};
    GLenum m_bufferTarget;
    GLint m_buffer = 0;
};

} // namespace platform
