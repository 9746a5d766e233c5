// A headless view of 160 x 120 pixels with a 100 x 100 x 50 dexel block, for the stock display tests.
#pragma once

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/stockfixtures.h"
#include "platform/GlSurface.h"

namespace stockview {

inline constexpr int kWidth = 160;
inline constexpr int kHeight = 120;
inline constexpr int kBlockColour = 3;

struct Frame {
    std::vector<uint8_t> rgba;
    std::vector<float> depth;
    const uint8_t* At(int x, int y) const { return rgba.data() + 4 * (static_cast<std::size_t>(y) * kWidth + x); }
    float DepthAt(int x, int y) const { return depth[static_cast<std::size_t>(y) * kWidth + x]; }
};

// Window depth where the ray through a window point meets the plane coordinate[axis] = at, under the
// current camera (window depth is linear along the ray in an orthographic view).
inline double PlaneDepth(double wx, double wy, int axis, double at) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double a[3], b[3];
    gluUnProject(wx, wy, 0.0, mv, pr, vp, &a[0], &a[1], &a[2]);
    gluUnProject(wx, wy, 1.0, mv, pr, vp, &b[0], &b[1], &b[2]);
    return (at - a[axis]) / (b[axis] - a[axis]);
}

// A tool volume as the cutting callers hand it over: a closed box whose normals point into the volume,
// so that the surfaces it leaves face out of the remaining material. Colour 7.
inline stocktest::FacetsPtr CutterBox(qxpos lo, qxpos hi) {
    stocktest::FacetsPtr box = stocktest::SweptBox(lo, hi);
    for (int32_t b = 0; b < box->blockCount; ++b)
        for (int32_t i = 0; i < box->blockSizes[b]; ++i)
            box->nrmBlocks[b][i] = -box->nrmBlocks[b][i];
    return box;
}

// The 100 x 100 x 50 block of colour kBlockColour at the origin, built once per test program and kept
// in a stock file: reading a copy costs a third of building one, and most tests start from the block.
class BlockFile {
public:
    static int ReadInto(SLbass* stock) {
        static BlockFile file;
        if (file.built != 0) return file.built;
        return slReadFileBass(file.path.c_str(), 0, nullptr, stock, 0, 0);
    }

private:
    BlockFile() {
        path = (std::filesystem::temp_directory_path() / ("stockview-block-" + std::to_string(::getpid()) + ".bas"))
                   .wstring();
        SLbass* block = slCreateBass();
        built = slDbgBuildBassBox(block, 100, 100, 50, kBlockColour, qxpos{0, 0, 0});
        if (built == 0) built = static_cast<int>(slWriteFileBass(path.c_str(), block, 1, 2));
        slDestroyBass(block);
    }
    ~BlockFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    std::wstring path;
    int built = -1;
};

struct StockView : ::testing::Test {
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(kWidth, kHeight);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
        map = slCreateColorMap();
        slSetDefaultColorMap(map);
        slColorMap(map);
        slBassThreadPoolInit(3);
        stock = slCreateBass();
        if (withBlock) ASSERT_EQ(BlockFile::ReadInto(stock), 0);
        slSetBackgroundColor(view, 0, 0, 64);
    }
    void TearDown() override {
        slDestroyBass(stock);
        slBassThreadPoolTerm();
        slColorMap(nullptr);
        slDestroyColorMap(map);
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }
    // Camera angles about X, Y, Z; the range holds the block with room around it.
    void Camera(double ax, double ay, double az) {
        slSetViewAngle(view, ax, ay, az);
        slSetViewRange(view, 110, 110, 60, -10, -10, -10);
    }
    // Starts a frame: cleared colour and depth, lit solid state, and the view's stock images.
    void Begin() {
        ASSERT_EQ(slBeginDraw(view, 1), 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        slRender(1);
        slGlLight();
        ASSERT_EQ(slBuildBassViewBuf(view, 1), 0);
    }
    Frame Read() const {
        Frame f;
        f.rgba.resize(4u * kWidth * kHeight);
        f.depth.resize(static_cast<std::size_t>(kWidth) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_FLOAT, f.depth.data());
        return f;
    }
    // Window point of a world point under the current camera.
    static qxpos Project(qxpos p) {
        GLdouble mv[16], pr[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        qxpos w{};
        gluProject(p.x, p.y, p.z, mv, pr, vp, &w.x, &w.y, &w.z);
        return w;
    }
    static uint32_t Lit(int colour, qxpos normal) { return static_cast<uint32_t>(slGlColor(colour, &normal)); }
    static bool SameColour(const uint8_t* p, uint32_t ref, int tolerance = 2) {
        return std::abs(p[0] - int(ref & 0xFF)) <= tolerance && std::abs(p[1] - int((ref >> 8) & 0xFF)) <= tolerance &&
               std::abs(p[2] - int((ref >> 16) & 0xFF)) <= tolerance;
    }
    bool Background(const uint8_t* p) const { return p[0] == 0 && p[1] == 0 && p[2] == 64; }

    // Off for tests that build a stock of their own: the block would only be thrown away.
    bool withBlock = true;
    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
    tagColorMap* map = nullptr;
    SLbass* stock = nullptr;
};

} // namespace stockview
