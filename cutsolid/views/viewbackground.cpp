// Background colour and gradient back image of a view, the 2-D overlay mode and glyph text.
#include "cutsolid/slview.h"

#include "cutsolid/views/viewstate.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

void slSetBackgroundColor(SLview* view, int r, int g, int b) {
    if (!view) return;
    view->backColour[0] = r;
    view->backColour[1] = g;
    view->backColour[2] = b;
    view->clearColour[0] = static_cast<float>(r) / 255.0f;
    view->clearColour[1] = static_cast<float>(g) / 255.0f;
    view->clearColour[2] = static_cast<float>(b) / 255.0f;
    view->clearColour[3] = 0.0f;
}

void slSetBackgroundGradColor(SLview* view, int r1, int g1, int b1, int r2, int g2, int b2) {
    if (!view) return;
    const int from[3] = {r1, g1, b1}, to[3] = {r2, g2, b2};
    for (int i = 0; i < 3; ++i) {
        view->gradFrom[i] = from[i];
        view->gradTo[i] = to[i];
    }
}

namespace {

// The size each back image was made for. The record's width and height change without the image (resized
// while it was switched off, or written straight into the record), and the pixels must never be read as
// if they had the new size.
std::mutex g_imageSizesLock;
std::map<const unsigned char*, std::pair<int, int>> g_imageSizes;

void RecordImageSize(const unsigned char* image, int width, int height) {
    const std::lock_guard<std::mutex> lock(g_imageSizesLock);
    g_imageSizes[image] = {width, height};
}

void ForgetImageSize(const unsigned char* image) {
    const std::lock_guard<std::mutex> lock(g_imageSizesLock);
    g_imageSizes.erase(image);
}

// True when the image is known to have been made for another size than the record's.
bool ImageSizeDiffers(const SLview* view) {
    const std::lock_guard<std::mutex> lock(g_imageSizesLock);
    const auto found = g_imageSizes.find(view->backImage);
    return found != g_imageSizes.end() &&
           found->second != std::pair<int, int>{view->width, view->height};
}

} // namespace

long slDestroyViewBackImage(SLview* view) {
    if (!view) return -1;
    if (view->backImage) ForgetImageSize(view->backImage);
    std::free(view->backImage);
    view->backImage = nullptr;
    return 0;
}

long slInitViewBackImage(SLview* view) {
    if (!view) return -1;
    view->backImageMode = 0;
    for (int i = 0; i < 3; ++i)
        view->backColour[i] = view->gradFrom[i] = view->gradTo[i] = 0;
    return slDestroyViewBackImage(view);
}

long slSetUseBackImage(SLview* view, int on) {
    if (!view) return -1;
    view->backImageMode = on ? 1 : 0;
    return 0;
}

namespace {

// Gradient step i of steps: from + (int)(i * (to - from) / steps) per channel, in double precision.
void GradientPixel(const SLview* view, int i, int steps, unsigned char* rgb) {
    for (int c = 0; c < 3; ++c) {
        const double span = static_cast<double>(view->gradTo[c] - view->gradFrom[c]);
        rgb[c] = static_cast<unsigned char>(view->gradFrom[c] + static_cast<int>(i * span / steps));
    }
}

} // namespace

namespace {

// Frees the old pixels and makes them afresh for the record's size and gradient; false when there is no
// room or the size is empty.
bool MakeBackImage(SLview* view) {
    slDestroyViewBackImage(view);
    if (view->width <= 0 || view->height <= 0) return false;
    const std::size_t w = static_cast<std::size_t>(view->width), h = static_cast<std::size_t>(view->height);
    view->backImage = static_cast<unsigned char*>(std::calloc(w * h, 3));
    if (!view->backImage) return false;
    RecordImageSize(view->backImage, view->width, view->height);
    if (view->backImageMode == 1) {
        for (std::size_t row = 0; row < h; ++row) {
            unsigned char rgb[3];
            GradientPixel(view, static_cast<int>(row), view->height, rgb);
            for (std::size_t col = 0; col < w; ++col)
                std::memcpy(view->backImage + (row * w + col) * 3, rgb, 3);
        }
    } else if (view->backImageMode == 2) {
        for (std::size_t col = 0; col < w; ++col) {
            unsigned char rgb[3];
            GradientPixel(view, static_cast<int>(col), view->width, rgb);
            for (std::size_t row = 0; row < h; ++row)
                std::memcpy(view->backImage + (row * w + col) * 3, rgb, 3);
        }
    }
    return true;
}

} // namespace

long slCreateViewBackImage(SLview* view) {
    if (!view) return -1;
    if (!MakeBackImage(view)) return -1;
    if (slMakeCurrentView(view)) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    slEndDraw(view, 1);
    return 0;
}

long slClearViewBackImage(SLview* view) {
    if (!view || view->backImageMode == 0 || !view->backImage) return -1;
    // Made for another size: made again for this one rather than read past its end.
    if (ImageSizeDiffers(view) && !MakeBackImage(view)) return -1;
    slInit2DGL();
    glRasterPos2i(0, 0);
    glDepthMask(GL_FALSE);
    glDrawPixels(view->width, view->height, GL_RGB, GL_UNSIGNED_BYTE, view->backImage);
    glDepthMask(GL_TRUE);
    slTerm2DGL();
    return 0;
}

namespace {

struct Saved2D {
    GLdouble projection[16];
    GLdouble modelView[16];
    GLint viewport[4];
};

Saved2D& Saved() {
    thread_local Saved2D saved{};
    return saved;
}

} // namespace

long slInit2DGL() {
    Saved2D& saved = Saved();
    glGetDoublev(GL_PROJECTION_MATRIX, saved.projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, saved.modelView);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    if (saved.viewport[2] <= 0 || saved.viewport[3] <= 0) return -1;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, saved.viewport[2], 0.0, saved.viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    slRender(0x2000);
    return 0;
}

void slTerm2DGL() {
    const Saved2D& saved = Saved();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glLoadIdentity();
    glMultMatrixd(saved.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMultMatrixd(saved.modelView);
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
}

namespace {

// Glyphs exist for codes 0-255 only; the list numbers past them (and below them, for a negative code)
// belong to whatever else the context holds, so other codes draw nothing.
bool HasGlyph(wchar_t c) {
    return c >= 0 && c <= 255;
}

} // namespace

void slDrawGlyphString(SLview* view, float x, float y, const wchar_t* text, std::size_t length) {
    if (!view || !view->glyphsReady || !text) return;
    glRasterPos2f(x, y);
    glPushAttrib(GL_POLYGON_BIT);
    glPushMatrix();
    for (std::size_t i = 0; i < length; ++i)
        if (HasGlyph(text[i])) glCallList(kSLglyphListBase + static_cast<GLuint>(text[i]));
    glPopMatrix();
    glPopAttrib();
}

long slDrawStringGL(SLview* view, const wchar_t* text, int x, int y) {
    if (!view) return -1;
    if (text) slDrawGlyphString(view, static_cast<float>(x), static_cast<float>(y), text, std::wcslen(text));
    return 0;
}

long slDrawPointStringGL(wchar_t* text, SLview* view, tagSLintpos* point, tagSLintpos* offset) {
    if (!view || !point) return -1;
    glBegin(GL_POINTS);
    glVertex2i(point->x, point->y);
    glEnd();
    if (text) {
        const int dx = offset ? offset->x : 0, dy = offset ? offset->y : 0;
        slDrawGlyphString(view, static_cast<float>(point->x + dx), static_cast<float>(point->y + dy), text,
                          std::wcslen(text));
    }
    return 0;
}

void slDrawChar(SLview* view, wchar_t c) {
    if (!view || !view->glyphsReady || !HasGlyph(c)) return;
    glPushAttrib(GL_POLYGON_BIT);
    glPushMatrix();
    glCallList(kSLglyphListBase + static_cast<GLuint>(c));
    glPopMatrix();
    glPopAttrib();
}
