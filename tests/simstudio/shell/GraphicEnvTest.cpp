/*
 * Checks the graphics log that CQxGraphicEnv writes, both as a file and as the text blocks it is
 * made of. For the file, the log is written for an offscreen surface first; then ExpectedLines
 * opens a context of its own on the same surface, queries OpenGL again and builds the lines to
 * compare with, so the expectations follow whatever driver is present. GraphicEnvLines reads the
 * file back and insists on CR LF line ends. The cases on that fixture are skipped without
 * offscreen OpenGL, while the remaining ones need no surface and compare fixed text.
 */
#include "ShellTestSupport.h"

#include "platform/GlSurface.h"
#include "simstudio/shell/QxGraphicEnv.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Binary mode keeps CR LF as it is in the file; a text-mode read could turn it into a bare line
// feed on some platforms.
std::string GraphicEnvFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's lines, each of which must end in CR LF (the log is a text-mode file).
std::vector<std::string> GraphicEnvLines(const std::filesystem::path& path) {
    const std::string bytes = GraphicEnvFileBytes(path);
    std::vector<std::string> lines;
    size_t start = 0;
    // start moves past each CR LF: for "a\r\n\r\n" the lines are "a" and an empty one, and start
    // ends at 5, the size. Text after the last break leaves start short of the size.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "text after the last line break";
    return lines;
}

std::string GlTextOf(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "Error";
}

int GlIntOf(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class GraphicEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        surface = platform::GlCreateOffscreenSurface(32, 32);
        if (!surface) GTEST_SKIP() << "no offscreen OpenGL";
    }
    void TearDown() override { platform::GlDestroySurface(surface); }

    // The lines the log must hold, read from a second context on the same surface.
    std::vector<std::string> ExpectedLines(const std::string& displayLine) {
        platform::GlContext* context = platform::GlCreateContext(surface);
        EXPECT_TRUE(context && platform::GlMakeCurrent(context));
        std::vector<std::string> lines = {"GLVND : " + GlTextOf(GL_VENDOR), "GLRND : " + GlTextOf(GL_RENDERER),
                                          "GLVER : " + GlTextOf(GL_VERSION), "", displayLine, ""};
        lines.push_back("PixelFormat [" + std::to_string(platform::GlGetPixelFormatNumber(surface)) + "]");
        auto bits = [](GLenum r, GLenum g, GLenum b, GLenum a) {
            return std::to_string(GlIntOf(r)) + "/" + std::to_string(GlIntOf(g)) + "/" + std::to_string(GlIntOf(b)) +
                   "/" + std::to_string(GlIntOf(a));
        };
        lines.push_back("RGBA bits : " + bits(GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS));
        // A depth, stencil or accumulation size of zero leaves its line out, so the number of
        // lines depends on the driver.
        if (GlIntOf(GL_DEPTH_BITS)) lines.push_back("Depth bits : " + std::to_string(GlIntOf(GL_DEPTH_BITS)));
        if (GlIntOf(GL_STENCIL_BITS)) lines.push_back("Stencil bits : " + std::to_string(GlIntOf(GL_STENCIL_BITS)));
        if (GlIntOf(GL_ACCUM_RED_BITS) + GlIntOf(GL_ACCUM_GREEN_BITS) + GlIntOf(GL_ACCUM_BLUE_BITS) +
            GlIntOf(GL_ACCUM_ALPHA_BITS))
            lines.push_back("Accum bits : " +
                            bits(GL_ACCUM_RED_BITS, GL_ACCUM_GREEN_BITS, GL_ACCUM_BLUE_BITS, GL_ACCUM_ALPHA_BITS));
        // A pbuffer is single-buffered and draws to no window.
        lines.push_back(GlIntOf(GL_DOUBLEBUFFER) ? "PFDFLAG : DoubleBuffer, SupportGL," : "PFDFLAG : SupportGL,");
        platform::GlDeleteContext(context);
        return lines;
    }

    ScratchDir scratch;
    platform::GlSurface* surface = nullptr;
};

TEST_F(GraphicEnvTest, LogOfAnOffscreenContextHoldsItsStringsDisplayAndPixelFormat) {
    const auto path = scratch.path / "QxGraphicEnv.txt";
    {
        CQxGraphicEnv env(surface, {1920, 1080, 32, -1, false});
        ASSERT_EQ(env.WriteLog(path.wstring().c_str()), 1);
        EXPECT_EQ(platform::GlGetCurrentContext(), nullptr) << "the log leaves no context current";
    }
    const auto lines = GraphicEnvLines(path);
    EXPECT_EQ(lines, ExpectedLines("Display 1920 x 1080 : color 32 bits"));
    EXPECT_NE(lines.at(0), "GLVND : Error") << "an offscreen context gives its vendor";
}

TEST_F(GraphicEnvTest, LogReplacesAFormerFileOfTheSameName) {
    const auto path = scratch.path / "QxGraphicEnv.txt";
    // Far longer than the log, so a rest of the old file would remain as text after the last line
    // break.
    std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
    CQxGraphicEnv env(surface, {800, 600, 8, 256, false});
    ASSERT_EQ(env.WriteLog(path.wstring().c_str()), 1);
    // env still exists while the file is read, so the log has to be complete when WriteLog
    // returns.
    EXPECT_EQ(GraphicEnvLines(path), ExpectedLines("Display 800 x 600 : color 256"));
}

TEST_F(GraphicEnvTest, LogThatCannotBeCreatedGivesZeroAndNoFile) {
    // The folder "missing" is not made, so creating the file fails.
    const auto path = scratch.path / "missing" / "QxGraphicEnv.txt";
    CQxGraphicEnv env(surface, {1920, 1080, 32, -1, false});
    EXPECT_EQ(env.WriteLog(path.wstring().c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(env.WritePixelFormat(), 0) << "no open log";
}

TEST(GraphicEnvNoWindowTest, LogWithoutAWindowHoldsOnlyTheDisplay) {
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path.empty());
    const auto path = scratch.path / "env.txt";
    // Without a surface there are no OpenGL and no pixel format lines. The last field is true, so
    // the depth of 8 bits is shown instead of 256 colours.
    CQxGraphicEnv env(nullptr, {1024, 768, 8, 256, true});
    ASSERT_EQ(env.WriteLog(path.wstring().c_str()), 1);
    EXPECT_EQ(GraphicEnvFileBytes(path), "Display 1024 x 768 : color 8 bits\r\n\r\n");
}

TEST(GraphicEnvTextTest, DisplayLineChoosesBitsOrColours) {
    struct Case {
        QxDisplayInfo display;
        const wchar_t* text;
    } cases[] = {
        {{1920, 1080, 32, -1, false}, L"Display 1920 x 1080 : color 32 bits\n\n"},
        {{640, 480, 8, 256, true}, L"Display 640 x 480 : color 8 bits\n\n"},
        {{640, 480, 4, 16, false}, L"Display 640 x 480 : color 16\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(QxGraphicEnvDisplayText(c.display), c.text);
}

TEST(GraphicEnvTextTest, PixelFormatBlockListsSetBitsAndFlagsInOrder) {
    // Sizes left unset count as zero: alpha shows as 0 within its line, while stencil and
    // accumulation drop out. kPfdStereo is set but has no name in the expected text, and the
    // others appear in a fixed order, not that of the expression.
    QxPixelFormatDesc window;
    window.number = 7;
    window.redBits = window.greenBits = window.blueBits = 8;
    window.depthBits = 24;
    window.flags = kPfdSupportGl | kPfdDrawToWindow | kPfdDoubleBuffer | kPfdStereo;
    EXPECT_EQ(QxGraphicEnvPixelFormatText(window),
              L"PixelFormat [7]\nRGBA bits : 8/8/8/0\nDepth bits : 24\nPFDFLAG : DoubleBuffer, Window, SupportGL,\n");

    // With rgba false, the single colour depth replaces the RGBA line. One accumulation size above
    // zero is enough for that line, which then lists all four: 0/0/0/16.
    QxPixelFormatDesc index;
    index.number = 2;
    index.rgba = false;
    index.colourBits = 8;
    index.stencilBits = 1;
    index.accumAlphaBits = 16;
    index.flags = 0x7FFF;
    EXPECT_EQ(QxGraphicEnvPixelFormatText(index),
              L"PixelFormat [2]\nColorIndex bits : 8\nStencil bits : 1\nAccum bits : 0/0/0/16\n"
              L"PFDFLAG : DoubleBuffer, Window, Bitmap, SupportGDI, SupportGL, GenericFormat, Palette, "
              L"SystemPalette, SwapExchange, SwapCopy, SwapLayerBuf, GenericAccel, SupportDD, D3DAccel, "
              L"SupportComposition,\n");
}

} // namespace
