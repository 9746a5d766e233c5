#include "platform/GlSurface.h"
#include "platform/GlFont.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace platform;

struct OffscreenFixture : ::testing::Test {
    void SetUp() override {
        surface = GlCreateOffscreenSurface(64, 32);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        context = GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        GlDeleteContext(context);
        GlDestroySurface(surface);
    }
    GlSurface* surface = nullptr;
    GlContext* context = nullptr;
};

const std::uint8_t* Pixel(const std::vector<std::uint8_t>& rgb, int width, int x, int yFromTop) {
    return rgb.data() + (static_cast<std::size_t>(yFromTop) * width + x) * 3;
}

TEST_F(OffscreenFixture, ClearsAndReadsBackTheRequestedBuffers) {
    ASSERT_TRUE(GlMakeCurrent(context));
    EXPECT_EQ(GlGetCurrentContext(), context);
    GLint depth = 0, stencil = 0, red = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_RED_BITS, &red);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
    EXPECT_EQ(red, 8);

    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Fixed-function drawing must work: the context is a compatibility profile.
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0.0f, 0.0f, 1.0f);
    glRectf(0, 0, 8, 8); // bottom-left corner
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(GlReadPixelsRgb(64, 32, rgb));
    const std::uint8_t* topLeft = Pixel(rgb, 64, 0, 0);
    const std::uint8_t* bottomLeft = Pixel(rgb, 64, 0, 31);
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[2], 0);
    EXPECT_EQ(bottomLeft[0], 0);
    EXPECT_EQ(bottomLeft[2], 255);

    GlReleaseCurrent();
    EXPECT_EQ(GlGetCurrentContext(), nullptr);
    EXPECT_FALSE(GlReadPixelsRgb(64, 32, rgb));
}

// A pixel buffer the caller left bound; unbound and deleted on scope exit.
struct BoundPackBuffer {
    BoundPackBuffer() {
        gen = reinterpret_cast<PFNGLGENBUFFERSPROC>(eglGetProcAddress("glGenBuffers"));
        bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(eglGetProcAddress("glBindBuffer"));
        data = reinterpret_cast<PFNGLBUFFERDATAPROC>(eglGetProcAddress("glBufferData"));
        remove = reinterpret_cast<PFNGLDELETEBUFFERSPROC>(eglGetProcAddress("glDeleteBuffers"));
        if (!gen || !bind || !data || !remove) return;
        gen(1, &name);
        bind(target, name);
        data(target, 64 * 32 * 4, nullptr, GL_STREAM_COPY);
    }
    ~BoundPackBuffer() {
        if (!name) return;
        bind(target, 0);
        remove(1, &name);
    }
    GLint Bound() const {
        GLint bound = 0;
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
        return bound;
    }
    GLenum target = GL_PIXEL_PACK_BUFFER;
    GLuint name = 0;
    PFNGLGENBUFFERSPROC gen = nullptr;
    PFNGLBINDBUFFERPROC bind = nullptr;
    PFNGLBUFFERDATAPROC data = nullptr;
    PFNGLDELETEBUFFERSPROC remove = nullptr;
};

// The read gives tight top-first rows whatever packing the caller left set, and leaves that packing as
// it was. A row length or a bound pack buffer used to send the pixels elsewhere.
TEST_F(OffscreenFixture, ReadBackIgnoresAndKeepsTheCallersPacking) {
    ASSERT_TRUE(GlMakeCurrent(context));
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0.0f, 0.0f, 1.0f);
    glRectf(0, 0, 8, 8);

    struct Case {
        const char* what;
        GLenum parameter; // 0: a bound pack buffer instead
        GLint value;
    };
    const Case cases[] = {
        {"row length shorter than a row", GL_PACK_ROW_LENGTH, 2},
        {"alignment 8", GL_PACK_ALIGNMENT, 8},
        {"pack buffer bound", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BoundPackBuffer> buffer;
        if (c.parameter)
            glPixelStorei(c.parameter, c.value);
        else {
            buffer = std::make_unique<BoundPackBuffer>();
            ASSERT_NE(buffer->name, 0u);
        }
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(GlReadPixelsRgb(63, 32, rgb)); // odd width: rows of 189 bytes, no padding
        ASSERT_EQ(rgb.size(), 63u * 32u * 3u);
        EXPECT_EQ(Pixel(rgb, 63, 0, 0)[0], 255);   // top left: red
        EXPECT_EQ(Pixel(rgb, 63, 62, 0)[0], 255);  // top right
        EXPECT_EQ(Pixel(rgb, 63, 0, 31)[2], 255);  // bottom left: the blue square
        EXPECT_EQ(Pixel(rgb, 63, 7, 24)[2], 255);  // its top right pixel
        EXPECT_EQ(Pixel(rgb, 63, 8, 31)[0], 255);  // right of it: red again
        EXPECT_EQ(Pixel(rgb, 63, 62, 31)[0], 255); // bottom right
        if (c.parameter) {
            GLint kept = 0;
            glGetIntegerv(c.parameter, &kept);
            EXPECT_EQ(kept, c.value);
            glPixelStorei(c.parameter, c.parameter == GL_PACK_ALIGNMENT ? 4 : 0);
        } else {
            EXPECT_EQ(buffer->Bound(), static_cast<GLint>(buffer->name));
        }
    }
}

// The caller's client attribute stack is left alone, also when it is full.
TEST_F(OffscreenFixture, ReadBackAndGlyphsLeaveAFullClientAttributeStackAlone) {
    ASSERT_TRUE(GlMakeCurrent(context));
    GLint most = 0;
    glGetIntegerv(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, &most);
    ASSERT_GT(most, 0);
    for (GLint i = 0; i < most; ++i) {
        glPixelStorei(GL_PACK_ROW_LENGTH, i + 1);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 3);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(GlReadPixelsRgb(8, 8, rgb));
    EXPECT_TRUE(GlBuildBitmapFontLists(4000, 128));
    GLint depth = 0, pack = 0, unpack = 0;
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &pack);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpack);
    EXPECT_EQ(depth, most);
    EXPECT_EQ(pack, 3);
    EXPECT_EQ(unpack, 5);
    for (GLint i = 0; i < most; ++i)
        glPopClientAttrib();
    glGetIntegerv(GL_PACK_ROW_LENGTH, &pack);
    EXPECT_EQ(pack, 1); // the caller's first saved state
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Errors that earlier drawing left in the context are not taken for a failed read or a failed build
// of the glyph lists (a view that once drew wrongly would lose its text and its screenshots).
TEST_F(OffscreenFixture, ErrorsLeftByEarlierDrawingFailNeitherReadNorGlyphs) {
    ASSERT_TRUE(GlMakeCurrent(context));
    auto leaveErrors = [] {
        glEnable(0x7FFF); // invalid enum
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix(); // stack underflow
    };
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    leaveErrors();
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(GlReadPixelsRgb(64, 32, rgb));
    ASSERT_EQ(rgb.size(), 64u * 32u * 3u);
    EXPECT_EQ(Pixel(rgb, 64, 10, 10)[1], 255);
    leaveErrors();
    EXPECT_TRUE(GlBuildBitmapFontLists(3000, 128));
    EXPECT_TRUE(glIsList(3000 + 'A'));
}

TEST_F(OffscreenFixture, ResizeKeepsTheCurrentContextDrawing) {
    ASSERT_TRUE(GlMakeCurrent(context));
    ASSERT_TRUE(GlResizeSurface(surface, 20, 10));
    int w = 0, h = 0;
    GlGetSurfaceSize(surface, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(GlReadPixelsRgb(20, 10, rgb));
    EXPECT_EQ(Pixel(rgb, 20, 19, 9)[1], 255);
    EXPECT_FALSE(GlResizeSurface(surface, 0, 10));
}

TEST(GlSurface, RefusesEmptySizesAndNullHandles) {
    EXPECT_EQ(GlCreateOffscreenSurface(0, 10), nullptr);
    EXPECT_EQ(GlCreateOffscreenSurface(10, -1), nullptr);
    EXPECT_EQ(GlCreateWindowSurface(nullptr), nullptr);
    EXPECT_EQ(GlCreateContext(nullptr), nullptr);
    EXPECT_FALSE(GlMakeCurrent(nullptr));
    GlDeleteContext(nullptr);
    GlDestroySurface(nullptr);
}

// Two contexts on two surfaces keep their own state; switching releases the other.
TEST(GlSurface, ContextsAreIndependent) {
    GlSurface* a = GlCreateOffscreenSurface(8, 8);
    GlSurface* b = GlCreateOffscreenSurface(8, 8);
    ASSERT_TRUE(a && b);
    GlContext* ca = GlCreateContext(a);
    GlContext* cb = GlCreateContext(b);
    ASSERT_TRUE(ca && cb);
    ASSERT_TRUE(GlMakeCurrent(ca));
    glLineWidth(3.0f);
    ASSERT_TRUE(GlMakeCurrent(cb));
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f);
    ASSERT_TRUE(GlMakeCurrent(ca));
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 3.0f);
    GlDeleteContext(ca); // current: released first
    EXPECT_EQ(GlGetCurrentContext(), nullptr);
    GlDeleteContext(cb);
    GlDestroySurface(a);
    GlDestroySurface(b);
}

// EGL binds the client API per thread; a thread other than the first must still get desktop GL.
TEST(GlSurface, ContextsWorkOnAnotherThread) {
    int red = -1;
    std::thread worker([&red] {
        GlSurface* surface = GlCreateOffscreenSurface(4, 4);
        GlContext* context = surface ? GlCreateContext(surface) : nullptr;
        if (context && GlMakeCurrent(context)) {
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glBegin(GL_POINTS); // fixed-function entry points exist only in desktop GL
            glEnd();
            std::vector<std::uint8_t> rgb;
            if (GlReadPixelsRgb(4, 4, rgb)) red = rgb[0];
        }
        GlDeleteContext(context);
        GlDestroySurface(surface);
    });
    worker.join();
    EXPECT_EQ(red, 255);
}

struct RecordingHooks : GlWindowHooks {
    bool MakeCurrent() override {
        ++makes;
        return allow;
    }
    void ReleaseCurrent() override { ++releases; }
    void SwapBuffers() override { ++swaps; }
    void GetSize(int& width, int& height) const override {
        width = 320;
        height = 200;
    }
    bool allow = true;
    int makes = 0, releases = 0, swaps = 0;
};

TEST(GlSurface, WindowSurfaceGoesThroughTheHooks) {
    RecordingHooks hooks;
    GlSurface* surface = GlCreateWindowSurface(&hooks);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(GlIsOffscreenSurface(surface));
    int w = 0, h = 0;
    GlGetSurfaceSize(surface, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    GlContext* context = GlCreateContext(surface);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(GlMakeCurrent(context));
    GlSwapBuffers(surface);
    GlReleaseCurrent();
    EXPECT_EQ(hooks.makes, 1);
    EXPECT_EQ(hooks.swaps, 1);
    EXPECT_EQ(hooks.releases, 1);
    hooks.allow = false;
    EXPECT_FALSE(GlMakeCurrent(context));
    EXPECT_EQ(GlGetCurrentContext(), nullptr);
    GlDeleteContext(context);
    GlDestroySurface(surface);
    EXPECT_EQ(hooks.releases, 1); // nothing was current any more
}

TEST(GlFont, GlyphCellsHoldPrintableAsciiOnly) {
    auto ink = [](unsigned char code) {
        int bits = 0;
        const unsigned char* rows = GlFontGlyphRows(code);
        for (int r = 0; r < kGlFontCellHeight; ++r)
            bits += __builtin_popcount(rows[r]);
        return bits;
    };
    EXPECT_EQ(ink(' '), 0);
    EXPECT_EQ(ink(0x7F), 0);
    EXPECT_EQ(ink(200), 0);
    EXPECT_GT(ink('A'), 10);
    // 'I' of the table: a vertical stroke with serifs, centred in the glyph's third column.
    const unsigned char* rows = GlFontGlyphRows('I');
    for (int r = kGlFontDescent; r < kGlFontDescent + 7; ++r)
        EXPECT_TRUE(rows[r] & (0x80 >> 3)) << "row " << r;
    EXPECT_EQ(rows[0], 0); // nothing below the baseline
    EXPECT_EQ(rows[kGlFontCellHeight - 1], 0);
}

TEST_F(OffscreenFixture, FontListsDrawGlyphsAndAdvance) {
    EXPECT_FALSE(GlBuildBitmapFontLists(1000)); // no current context yet
    ASSERT_TRUE(GlMakeCurrent(context));
    EXPECT_FALSE(GlBuildBitmapFontLists(1000, 0));
    ASSERT_TRUE(GlBuildBitmapFontLists(1000));
    EXPECT_TRUE(glIsList(1000));
    EXPECT_TRUE(glIsList(1255));
    EXPECT_FALSE(glIsList(1256));
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glRasterPos2i(0, 10);
    const GLubyte text[] = {' ', 'I'};
    glListBase(1000);
    glCallLists(2, GL_UNSIGNED_BYTE, text);
    GLfloat raster[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
    EXPECT_FLOAT_EQ(raster[0], 2.0f * kGlFontCellWidth);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(GlReadPixelsRgb(64, 32, rgb));
    // The space left its cell empty; the I's stem is at column 8 + 3, rows baseline .. baseline + 6.
    int spaceInk = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 32; ++y)
            spaceInk += Pixel(rgb, 64, x, y)[0];
    EXPECT_EQ(spaceInk, 0);
    EXPECT_EQ(Pixel(rgb, 64, 11, 31 - 10)[0], 255);
    EXPECT_EQ(Pixel(rgb, 64, 11, 31 - 16)[0], 255);
    EXPECT_EQ(Pixel(rgb, 64, 11, 31 - 17)[0], 0);
}

// Glyph lists come out the same whatever unpacking the caller left set when they were built (the
// bitmaps are unpacked as the lists compile), and that unpacking is kept.
TEST_F(OffscreenFixture, FontListsIgnoreAndKeepTheCallersUnpacking) {
    ASSERT_TRUE(GlMakeCurrent(context));
    struct Case {
        const char* what;
        GLenum parameter;
        GLint value;
    };
    const Case cases[] = {
        {"least significant bit first", GL_UNPACK_LSB_FIRST, GL_TRUE},
        {"row length of two bytes", GL_UNPACK_ROW_LENGTH, 16},
        {"skipped rows", GL_UNPACK_SKIP_ROWS, 2},
    };
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLuint base = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glPixelStorei(c.parameter, c.value);
        ASSERT_TRUE(GlBuildBitmapFontLists(base, 128));
        GLint kept = 0;
        glGetIntegerv(c.parameter, &kept);
        EXPECT_EQ(kept, c.value);
        glPixelStorei(c.parameter, 0);

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
        glRasterPos2i(0, 10);
        glCallList(base + 'I');
        std::vector<std::uint8_t> rgb;
        ASSERT_TRUE(GlReadPixelsRgb(64, 32, rgb));
        // Each lit pixel of the cell must be a set bit of the glyph, and each set bit lit.
        const unsigned char* rows = GlFontGlyphRows('I');
        for (int y = 0; y < kGlFontCellHeight; ++y)
            for (int x = 0; x < kGlFontCellWidth; ++x) {
                const bool set = (rows[y] & (0x80u >> x)) != 0;
                // The cell's bottom row sits kGlFontDescent below the raster position's row 10.
                const int fromTop = 31 - (10 - kGlFontDescent + y);
                EXPECT_EQ(Pixel(rgb, 64, x, fromTop)[0], set ? 255 : 0)
                    << "cell column " << x << ", row " << y;
            }
        base += 128;
    }
}

} // namespace
