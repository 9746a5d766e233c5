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

} // namespace

ScopedTightPixelStore::ScopedTightPixelStore(Direction direction)
    : m_bufferTarget(direction == Direction::Pack ? GL_PIXEL_PACK_BUFFER : GL_PIXEL_UNPACK_BUFFER) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    const bool pack = direction == Direction::Pack;
    glPixelStorei(pack ? GL_PACK_SWAP_BYTES : GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(pack ? GL_PACK_LSB_FIRST : GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(pack ? GL_PACK_ROW_LENGTH : GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(pack ? GL_PACK_SKIP_ROWS : GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(pack ? GL_PACK_SKIP_PIXELS : GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(pack ? GL_PACK_ALIGNMENT : GL_UNPACK_ALIGNMENT, 1);
    // With a buffer bound, the client pointer would be taken as an offset into it.
    glGetIntegerv(pack ? GL_PIXEL_PACK_BUFFER_BINDING : GL_PIXEL_UNPACK_BUFFER_BINDING, &m_buffer);
    if (m_buffer != 0) BindBuffer(m_bufferTarget, 0);
}

ScopedTightPixelStore::~ScopedTightPixelStore() {
    glPopClientAttrib();
    if (m_buffer != 0) BindBuffer(m_bufferTarget, static_cast<GLuint>(m_buffer));
}

} // namespace platform
