// A rendered stock image on its way to the screen: turned back from its rotated frame, smoothed when
// cells are wider than pixels, and put into the frame buffer with its per-pixel depth so that the stock
// hides and is hidden by the rest of the scene.
#include "cutsolid/stockdisplay/bassview.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "cutsolid/slview.h"
#include "platform/FileSystem.h"

namespace {

// Both signs go through the same floor, so halves move away from zero: 2.5 gives 3 and -2.5 gives
// -3. A plain floor(v + 0.5) would turn -2.5 into -2 and shift one side of a rotated image.
int64_t RoundHalfAway(double v) {
    return static_cast<int64_t>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
}

// The source pixel index nearest to v along an axis of the given size, or -1 when there is none
// (also for a coordinate that is not a number or lies beyond what an integer holds).
int64_t SourceIndex(double v, int size) {
    // The range test is written as a negation because every comparison with NaN is false; NaN
    // therefore leaves here, before the cast to an integer.
    if (!(v > -1.0 && v < static_cast<double>(size))) return -1;
    const int64_t k = RoundHalfAway(v);
    // Values inside the open range can still round off the end. With size 10, 9.4 gives 9 but 9.5
    // gives 10 and is refused; at the low end -0.4 gives 0, while -0.5 gives -1, which is already
    // the refusal value.
    return k < size ? k : -1;
}

// Averages four packed pixels byte by byte, so no channel carries into its neighbour. The sum of
// four bytes is at most 1020 and the shift by two drops the remainder: 10, 20, 30 and 41 sum to
// 101 and give 25.
uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) + ((d >> shift) & 0xFF);
        out |= ((sum >> 2) & 0xFF) << shift;
    }
    return out;
}

// Window point to object coordinates with the matrices of the ordinary drawing.
void UnprojectViewPoint(double p[3], const SLview* view) {
    GLint viewport[4];
    GLdouble mv[16], pr[16];
    // A viewport of four zeros means that the view holds no saved matrices; then the current GL
    // state is read instead. The three sets must come from the same source, or the point lands
    // elsewhere.
    const bool saved = view && (view->savedViewport[0] || view->savedViewport[1] || view->savedViewport[2] ||
                                view->savedViewport[3]);
    if (saved) {
        for (int i = 0; i < 4; ++i)
            viewport[i] = view->savedViewport[i];
        for (int i = 0; i < 16; ++i)
            mv[i] = view->savedModelView[i], pr[i] = view->savedProjection[i];
    } else {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
    }
    double x, y, z;
    // The point is replaced only on success; with a matrix that cannot be inverted p keeps its
    // window coordinates.
    if (gluUnProject(p[0], p[1], p[2], mv, pr, viewport, &x, &y, &z) == GL_TRUE) p[0] = x, p[1] = y, p[2] = z;
}

// Looks for a raster position GL accepts at the image's lower left pixel. Even attempts move the
// point 0.001 nearer, odd ones move it 0.001 right and up, and the first valid position ends the
// search. The 34 moves add up to at most 0.017 in each direction, far less than a pixel. After the
// last attempt the position stays as it is, valid or not. The depth lies just in front of the
// image's nearest depth, because the fragments of a colour glDrawPixels all carry the depth of the
// raster position.
void SetRasterPosition(const double origin[3], const SLview* view) {
    // A stock box reaching in front of the near plane has a negative nearest depth; a raster point there
    // is invalid and GL would discard the whole image, so it is kept just inside the depth range.
    double x = std::trunc(origin[0]), y = std::trunc(origin[1]), z = std::max(origin[2] - 0.0005, 1e-6);
    for (int attempt = 0; attempt <= 34; ++attempt) {
        double p[3] = {x, y, z};
        UnprojectViewPoint(p, view);
        glRasterPos3d(p[0], p[1], p[2]);
        GLboolean valid = GL_FALSE;
        glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
        if (valid || attempt == 34) return;
        if (attempt % 2 == 0) {
            // At the near plane z cannot go further; moving x and y may still bring the point inside.
            if (z > 0.001) z -= 0.001;
        } else {
            x += 0.001;
            y += 0.001;
        }
    }
}

// An empty path (no file opened) when folder and name do not fit: swprintf then leaves the buffer
// unterminated, and a cut-off name would write another file.
std::string DumpPath(const wchar_t* folder, const wchar_t* name) {
    wchar_t path[260];
    // Folder and name are joined with nothing between them, so the folder has to end in its own
    // separator.
    if (std::swprintf(path, 260, L"%ls%ls", folder, name) < 0) return {};
    return platform::NativePath(path);
}

// Writes one window rectangle as text: kind 0 is stencil, 1 depth, anything else RGBA. GL returns
// the bottom row first, so the rows are printed from h - 1 down and the text reads like the
// screen. When the file cannot be opened the pixels are still read and only the printing is
// skipped.
void DumpBuffer(const wchar_t* folder, const wchar_t* name, const double origin[3], int w, int h, int kind) {
    FILE* f = std::fopen(DumpPath(folder, name).c_str(), "w");
    const GLint x = static_cast<GLint>(origin[0]), y = static_cast<GLint>(origin[1]);
    const std::size_t n = static_cast<std::size_t>(w) * h;
    GLint pack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    // The vectors hold rows without padding. With an alignment of 4, a stencil row 5 pixels wide
    // would take 8 bytes and glReadPixels would write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (kind == 0) {
        // The stencil drawing below leaves only 0 and 1 in the buffer, so a 2 in the text marks an
        // entry that glReadPixels did not fill.
        std::vector<uint8_t> s(n, 2);
        glReadPixels(x, y, w, h, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data());
        glFinish();
        for (int r = h - 1; f && r >= 0; --r) {
            for (int c = 0; c < w; ++c)
                std::fprintf(f, "%d,", s[static_cast<std::size_t>(r) * w + c]);
            std::fprintf(f, "\n");
        }
    } else if (kind == 1) {
        std::vector<float> d(n, 0.0f);
        glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, d.data());
        for (int r = h - 1; f && r >= 0; --r) {
            for (int c = 0; c < w; ++c)
                std::fprintf(f, "%.4lf,", static_cast<double>(d[static_cast<std::size_t>(r) * w + c]));
            std::fprintf(f, "\n");
        }
    } else {
        std::vector<uint8_t> rgba(4 * n, 0);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int r = h - 1; f && r >= 0; --r) {
            for (int c = 0; c < w; ++c) {
                const uint8_t* p = &rgba[4 * (static_cast<std::size_t>(r) * w + c)];
                std::fprintf(f, "%d %d %d %d,", p[0], p[1], p[2], p[3]);
            }
            std::fprintf(f, "\n");
        }
    }
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    if (f) std::fclose(f);
}

// Writes the buffers of one drawing stage; the suffix names the stage in the file names. Depth is
// written each time, stencil and colour on request. The files are opened for writing from scratch,
// so a later draw into the same folder replaces them.
void DumpAll(const wchar_t* folder, const wchar_t* suffix, const double origin[3], int w, int h, bool stencil,
             bool colour) {
    const std::wstring s = suffix;
    if (stencil) DumpBuffer(folder, (L"StencilBuf_" + s + L".txt").c_str(), origin, w, h, 0);
    DumpBuffer(folder, (L"DepthBuf_" + s + L".txt").c_str(), origin, w, h, 1);
    if (colour) DumpBuffer(folder, (L"ColorBuf_" + s + L".txt").c_str(), origin, w, h, 2);
}

// Writes a text report of the GL state and changes none of that state, so it can stand between the
// two passes of the stencil drawing. Matrices are printed in the order GL returns them, column by
// column.
void DumpGlState(const wchar_t* folder) {
    FILE* f = std::fopen(DumpPath(folder, L"Status_Kiv.txt").c_str(), "w");
    if (!f) return;
    // A query the context refuses leaves v untouched and prints as 0. It also records a GL error,
    // which the glGetError at the end of a dumping draw may then pick up.
    auto geti = [](GLenum e) {
        GLint v = 0;
        glGetIntegerv(e, &v);
        return v;
    };
    double m[16];
    std::fprintf(f, "------ Matrix/ViewPort ------\n");
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    std::fprintf(f, "GL_PROJECTION_MATRIX : ");
    for (int i = 0; i < 16; ++i)
        std::fprintf(f, i ? " %.4lf" : "%.4lf", m[i]);
    std::fprintf(f, "\n");
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    std::fprintf(f, "GL_MODELVIEW_MATRIX : ");
    for (int i = 0; i < 16; ++i)
        std::fprintf(f, i ? " %.4lf" : "%.4lf", m[i]);
    std::fprintf(f, "\n");
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    std::fprintf(f, "GL_VIEWPORT : %d %d %d %d\n", vp[0], vp[1], vp[2], vp[3]);
    std::fprintf(f, "------ Enable ------\n");
    std::fprintf(f, "GL_STENCIL_TEST : %d\n", glIsEnabled(GL_STENCIL_TEST));
    std::fprintf(f, "GL_DEPTH_TEST : %d\n", glIsEnabled(GL_DEPTH_TEST));
    std::fprintf(f, "------ bits ------\n");
    const std::pair<const char*, GLenum> bits[] = {
        {"GL_STENCIL_BITS", GL_STENCIL_BITS},       {"GL_DEPTH_BITS", GL_DEPTH_BITS},
        {"GL_RED_BITS", GL_RED_BITS},               {"GL_GREEN_BITS", GL_GREEN_BITS},
        {"GL_BLUE_BITS", GL_BLUE_BITS},             {"GL_ALPHA_BITS", GL_ALPHA_BITS},
        {"GL_ACCUM_RED_BITS", GL_ACCUM_RED_BITS},   {"GL_ACCUM_GREEN_BITS", GL_ACCUM_GREEN_BITS},
        {"GL_ACCUM_BLUE_BITS", GL_ACCUM_BLUE_BITS}, {"GL_ACCUM_ALPHA_BITS", GL_ACCUM_ALPHA_BITS},
        {"GL_SUBPIXEL_BITS", GL_SUBPIXEL_BITS}};
    for (const auto& [name, e] : bits)
        std::fprintf(f, "%s : %d\n", name, geti(e));
    std::fprintf(f, "------ func ------\n");
    std::fprintf(f, "GL_STENCIL_FUNC : 0x%X\n", geti(GL_STENCIL_FUNC));
    std::fprintf(f, "GL_DEPTH_FUNC : 0x%X\n", geti(GL_DEPTH_FUNC));
    std::fprintf(f, "------ mode ------\n");
    std::fprintf(f, "GL_MATRIX_MODE : 0x%X\n", geti(GL_MATRIX_MODE));
    std::fprintf(f, "GL_RENDER_MODE : 0x%X\n", geti(GL_RENDER_MODE));
    std::fprintf(f, "GL_RGBA_MODE : %d\n", geti(GL_RGBA_MODE));
    std::fprintf(f, "------ Stencil Detail ------\n");
    const std::pair<const char*, GLenum> stencil[] = {
        {"GL_STENCIL_CLEAR_VALUE", GL_STENCIL_CLEAR_VALUE},
        {"GL_STENCIL_FAIL", GL_STENCIL_FAIL},
        {"GL_STENCIL_PASS_DEPTH_FAIL", GL_STENCIL_PASS_DEPTH_FAIL},
        {"GL_STENCIL_PASS_DEPTH_PASS", GL_STENCIL_PASS_DEPTH_PASS},
        {"GL_STENCIL_REF", GL_STENCIL_REF},
        {"GL_STENCIL_VALUE_MASK", GL_STENCIL_VALUE_MASK},
        {"GL_STENCIL_WRITEMASK", GL_STENCIL_WRITEMASK}};
    for (const auto& [name, e] : stencil) {
        // The three stencil operations are GL enumerants and print in hexadecimal, to be compared
        // with the GL header; the other values are plain numbers.
        const bool enumerated = e == GL_STENCIL_FAIL || e == GL_STENCIL_PASS_DEPTH_FAIL || e == GL_STENCIL_PASS_DEPTH_PASS;
        std::fprintf(f, enumerated ? "%s : 0x%X\n" : "%s : %d\n", name, geti(e));
    }
    std::fprintf(f, "------ Raster Pos ------\n");
    GLfloat v[4];
    std::fprintf(f, "GL_CURRENT_RASTER_POSITION_VALID : %d\n", geti(GL_CURRENT_RASTER_POSITION_VALID));
    glGetFloatv(GL_CURRENT_RASTER_POSITION, v);
    std::fprintf(f, "GL_CURRENT_RASTER_POSITION : %.4lf %.4lf %.4lf %.4lf\n", double(v[0]), double(v[1]),
                 double(v[2]), double(v[3]));
    glGetFloatv(GL_CURRENT_RASTER_COLOR, v);
    std::fprintf(f, "GL_CURRENT_RASTER_COLOR : %.4lf %.4lf %.4lf %.4lf\n", double(v[0]), double(v[1]),
                 double(v[2]), double(v[3]));
    glGetFloatv(GL_CURRENT_RASTER_DISTANCE, v);
    std::fprintf(f, "GL_CURRENT_RASTER_DISTANCE : %.4lf\n", double(v[0]));
    std::fprintf(f, "GL_CURRENT_RASTER_INDEX : %d\n", geti(GL_CURRENT_RASTER_INDEX));
    const GLenum pack[6] = {GL_PACK_ALIGNMENT, GL_PACK_LSB_FIRST, GL_PACK_ROW_LENGTH,
                            GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS, GL_PACK_SWAP_BYTES};
    const GLenum unpack[6] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                              GL_UNPACK_SKIP_PIXELS, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SWAP_BYTES};
    const char* names[6] = {"ALIGNMENT", "LSB_FIRST", "ROW_LENGTH", "SKIP_PIXELS", "SKIP_ROWS", "SWAP_BYTES"};
    std::fprintf(f, "------ Pack ------\n");
    for (int i = 0; i < 6; ++i)
        std::fprintf(f, "GL_PACK_%s : %d\n", names[i], geti(pack[i]));
    std::fprintf(f, "------ Unpack ------\n");
    for (int i = 0; i < 6; ++i)
        std::fprintf(f, "GL_UNPACK_%s : %d\n", names[i], geti(unpack[i]));
    std::fprintf(f, "------ Others ------\n");
    std::fprintf(f, "GL_DOUBLEBUFFER : %d\n", geti(GL_DOUBLEBUFFER));
    std::fprintf(f, "GL_DRAW_BUFFER : 0x%X\n", geti(GL_DRAW_BUFFER));
    std::fprintf(f, "GL_BLEND : %d\n", glIsEnabled(GL_BLEND));
    std::fprintf(f, "GL_AUX_BUFFERS : %d\n", geti(GL_AUX_BUFFERS));
    std::fprintf(f, "GL_MODELVIEW_STACK_DEPTH : %d\n", geti(GL_MODELVIEW_STACK_DEPTH));
    std::fprintf(f, "GL_PROJECTION_STACK_DEPTH : %d\n", geti(GL_PROJECTION_STACK_DEPTH));
    std::fprintf(f, "GL_ALPHA_TEST : %d\n", glIsEnabled(GL_ALPHA_TEST));
    std::fprintf(f, "GL_SCISSOR_TEST : %d\n", glIsEnabled(GL_SCISSOR_TEST));
    glGetFloatv(GL_SCISSOR_BOX, v);
    std::fprintf(f, "GL_SCISSOR_BOX : %.4lf %.4lf %.4lf %.4lf\n", double(v[0]), double(v[1]), double(v[2]),
                 double(v[3]));
    std::fprintf(f, "GL_DITHER : %d\n", glIsEnabled(GL_DITHER));
    std::fclose(f);
}

} // namespace

// Walks over the target and turns each target pixel back into the source, so every target pixel is
// written exactly once and the turn leaves no holes. With a quarter turn, the pixel two to the
// right of the target centre takes the source pixel two rows above the source centre. Returns -1
// without writing when an image is missing.
long slImageRot2D(const uint32_t* src, int srcWidth, int srcHeight, double srcCx, double srcCy, uint32_t* dst,
                  int dstWidth, int dstHeight, double dstCx, double dstCy, double angle, const uint32_t* fill) {
    if (!src || !dst) return -1;
    const double c = std::cos(angle), s = std::sin(angle);
    const uint32_t background = fill ? *fill : 0;
    for (int i = 0; i < dstHeight; ++i) {
        for (int j = 0; j < dstWidth; ++j) {
            const int64_t sx = SourceIndex((j - dstCx) * c - (i - dstCy) * s + srcCx, srcWidth);
            const int64_t sy = SourceIndex((j - dstCx) * s + (i - dstCy) * c + srcCy, srcHeight);
            // Both indexes have to be valid; a target pixel whose origin lies outside the source
            // takes the background, which is 0 when no fill is given.
            const bool inside = sx >= 0 && sy >= 0;
            dst[static_cast<std::size_t>(i) * dstWidth + j] =
                inside ? src[static_cast<std::size_t>(sy) * srcWidth + sx] : background;
        }
    }
    return 0;
}

// Replaces each n by n block with one colour, the average of its own lower left pixel and those of
// the blocks to the right, above and diagonal. It works in place: the scan goes right and up and
// reads only blocks that are not yet overwritten, so reversing a loop would average colours
// already smoothed. A negative n counts as its absolute value; 0 is refused because the loops
// would not advance.
int SmoothBassImage(uint32_t* image, const int size[2], int n) {
    if (!image || !size || n == 0) return -1;
    if (n < 0) n = -n;
    const int w = size[0], h = size[1];
    auto at = [&](int row, int col) -> uint32_t& { return image[static_cast<std::size_t>(row) * w + col]; };
    for (int d = 0; d < h; d += n) {
        for (int c = 0; c < w; c += n) {
            // In the last column or row of blocks a neighbour is missing. There the two remaining
            // pixels are each counted twice, and the last corner block keeps its own colour.
            const bool right = c + n < w, above = d + n < h;
            const uint32_t own = at(d, c);
            uint32_t value;
            if (right && above)
                value = Average(own, at(d + n, c), at(d + n, c + n), at(d, c + n));
            else if (above)
                value = Average(own, own, at(d + n, c), at(d + n, c));
            else if (right)
                value = Average(own, own, at(d, c + n), at(d, c + n));
            else
                value = own;
            // The limits cut blocks at the image edge: with n = 3 and a width of 7 the blocks
            // start at 0, 3 and 6, and the last is one pixel wide.
            for (int r = d; r < std::min(d + n, h); ++r)
                for (int k = c; k < std::min(c + n, w); ++k)
                    at(r, k) = value;
        }
    }
    return 0;
}

// Draws the image in two passes, since one glDrawPixels call can carry depth or colour but not
// both. The depth pass marks in the stencil the pixels that win against the scene, and the colour
// pass paints only those. GL_DEPTH_TEST stays as the caller set it; without it GL writes no depth
// at all.
void DrawBassImageStencil(const double origin[3], int width, int height, const uint8_t* colour, const float* depth,
                          const wchar_t* folder, const SLview* view) {
    const bool dump = folder && folder[0] != 0;
    glEnable(GL_STENCIL_TEST);
    GLint clearValue = 0;
    // The clear value is part of the GL state and is put back at the end, so later clears by the
    // scene behave as before.
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (dump) DumpAll(folder, L"init", origin, width, height, true, true);
    // One raster position serves both passes because glDrawPixels does not move it.
    SetRasterPosition(origin, view);
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDepthMask(GL_TRUE);
    // Depth pixels become fragments that carry the current raster colour; without this mask they
    // would paint the whole rectangle in it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The stencil test lets everything through here, so the depth test alone decides which pixels
    // change from 1 to 0.
    glStencilFunc(GL_ALWAYS, 0, 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    if (dump) {
        DumpGlState(folder);
        DumpAll(folder, L"afterDepth", origin, width, height, true, false);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Depth writes must be off for the colour pass: its fragments have the single depth of the
    // raster position and would overwrite the per-pixel depths just stored.
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_EQUAL, 0, 0xFFFFFFFFu);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, colour);
    if (dump) {
        DumpAll(folder, L"afterCol", origin, width, height, false, true);
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            if (FILE* f = std::fopen(DumpPath(folder, L"OpenGL_error.txt").c_str(), "w")) {
                std::fprintf(f, "ErrorCode : %d", static_cast<int>(error));
                std::fclose(f);
            }
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    // Depth writes end switched on and the stencil test switched off, whatever they were before,
    // and the stencil function and operation stay as the colour pass set them. Only the unpack
    // alignment and the clear value are restored.
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glClearStencil(clearValue);
}

// Draws the image as one GL point per pixel, so the ordinary depth test works on each pixel
// without stencil or raster position. The colour array holds four bytes per pixel in the same row
// order as the depths.
void DrawBassImagePoints(const double origin[3], int width, int height, const uint8_t* colour, const float* depth) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel of the viewport, so origin plus column and row address pixels
    // directly. The near and far values of -1 and 1 flip z, which makes the window depth (1 - z) /
    // 2: a depth of 0.25 is given as z = 0.5 and comes back as 0.25.
    glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const std::size_t n = static_cast<std::size_t>(width) * height;
    std::vector<float> points(3 * n);
    for (int j = 0; j < height; ++j) {
        for (int k = 0; k < width; ++k) {
            const std::size_t i = static_cast<std::size_t>(j) * width + k;
            points[3 * i] = static_cast<float>(origin[0] + k);
            points[3 * i + 1] = static_cast<float>(origin[1] + j);
            // In this projection z = 1 - 2 d lands at window depth d.
            points[3 * i + 2] = 1.0f - 2.0f * depth[i];
        }
    }
    // These settings outlast the call; only the matrices and the two client arrays are put back.
    // Lighting has to be off, or GL would light the points instead of taking the colours from the
    // array.
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_DEPTH_TEST);
    glPointSize(1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // GL reads both arrays from client memory during glDrawArrays, so points must stay alive and
    // unchanged until that call returns.
    glVertexPointer(3, GL_FLOAT, 0, points.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colour);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(n));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
