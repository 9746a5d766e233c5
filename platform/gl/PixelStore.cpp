#include "platform/gl/PixelStore.h"

#include <EGL/egl.h>
#include <GL/glext.h>

namespace platform {

namespace {

// A GL 1.5 entry point: gl.h declares only 1.3, and the dispatch library resolves the rest.
void BindBuffer(GLenum target, GLuint buffer) {
    static const auto bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(eglGetProcAddress("glBindBuffer"));
    if (bind) bind(target, buffer);
}

constexpr GLenum kPack[ScopedTightPixelStore::kParameters] = {GL_PACK_SWAP_BYTES,  GL_PACK_LSB_FIRST,
                                                              GL_PACK_ROW_LENGTH,  GL_PACK_SKIP_ROWS,
                                                              GL_PACK_SKIP_PIXELS, GL_PACK_ALIGNMENT};
constexpr GLenum kUnpack[ScopedTightPixelStore::kParameters] = {GL_UNPACK_SWAP_BYTES,  GL_UNPACK_LSB_FIRST,
                                                                GL_UNPACK_ROW_LENGTH,  GL_UNPACK_SKIP_ROWS,
                                                                GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT};
// Tight: no swaps, most significant bit first, rows as wide as the image, nothing skipped, byte rows.
constexpr GLint kTight[ScopedTightPixelStore::kParameters] = {GL_FALSE, GL_FALSE, 0, 0, 0, 1};

} // namespace

ScopedTightPixelStore::ScopedTightPixelStore(Direction direction)
    : m_names(direction == Direction::Pack ? kPack : kUnpack),
      m_bufferTarget(direction == Direction::Pack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER) {
    // Saved one by one rather than on the client attribute stack, which a caller may have filled.
    for (int i = 0; i < kParameters; ++i) {
        glGetIntegerv(m_names[i], &m_saved[i]);
        glPixelStorei(m_names[i], kTight[i]);
    }
    // With a buffer bound, the client pointer would be taken as an offset into it.
    glGetIntegerv(direction == Direction::Pack ? GL_PIXEL_PACK_BUFFER_BINDING
                                               : GL_PIXEL_UNPACK_BUFFER_BINDING,
                  &m_buffer);
    if (m_buffer != 0) BindBuffer(m_bufferTarget, 0);
}

ScopedTightPixelStore::~ScopedTightPixelStore() {
    for (int i = 0; i < kParameters; ++i)
        glPixelStorei(m_names[i], m_saved[i]);
    if (m_buffer != 0) BindBuffer(m_bufferTarget, static_cast<GLuint>(m_buffer));
}

} // namespace platform
