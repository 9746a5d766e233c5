#include "simstudio/shell/QxGraphicEnv.h"

#include "platform/GlSurface.h"
#include "platform/Utf8.h"

#include <GL/gl.h>

#include <cstdio>
#include <string_view>

namespace {

std::wstring FormatText(const char* format, auto... values) {
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, values...);
    if (n <= 0) return {};
    return platform::WideFromUtf8(std::string_view(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1));
}

// One OpenGL string line; "Error" for a string the driver does not give.
std::wstring GlStringLine(const wchar_t* label, GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    std::wstring line = label;
    line += L" : ";
    line += text ? platform::WideFromUtf8(text) : std::wstring(L"Error");
    line += L'\n';
    return line;
}

GLint GlInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return glGetError() == GL_NO_ERROR ? value : 0;
}

} // namespace

std::wstring QxGraphicEnvDisplayText(const QxDisplayInfo& display) {
    if (display.colours == -1 || display.palette)
        return FormatText("Display %d x %d : color %d bits\n\n", display.width, display.height, display.bitsPerPixel);
    return FormatText("Display %d x %d : color %d\n\n", display.width, display.height, display.colours);
}

std::wstring QxGraphicEnvPixelFormatText(const QxPixelFormatDesc& format) {
    std::wstring text = FormatText("PixelFormat [%d]\n", format.number);
    if (format.rgba)
        text += FormatText("RGBA bits : %d/%d/%d/%d\n", format.redBits, format.greenBits, format.blueBits,
                           format.alphaBits);
    else
        text += FormatText("ColorIndex bits : %d\n", format.colourBits);
    if (format.depthBits != 0) text += FormatText("Depth bits : %d\n", format.depthBits);
    if (format.stencilBits != 0) text += FormatText("Stencil bits : %d\n", format.stencilBits);
    if (format.accumRedBits + format.accumGreenBits + format.accumBlueBits + format.accumAlphaBits != 0)
        text += FormatText("Accum bits : %d/%d/%d/%d\n", format.accumRedBits, format.accumGreenBits,
                           format.accumBlueBits, format.accumAlphaBits);
    static constexpr struct {
        unsigned flag;
        const wchar_t* name;
    } kNames[] = {
        {kPfdDoubleBuffer, L" DoubleBuffer,"},
        {kPfdDrawToWindow, L" Window,"},
        {kPfdDrawToBitmap, L" Bitmap,"},
        {kPfdSupportGdi, L" SupportGDI,"},
        {kPfdSupportGl, L" SupportGL,"},
        {kPfdGenericFormat, L" GenericFormat,"},
        {kPfdNeedPalette, L" Palette,"},
        {kPfdNeedSystemPalette, L" SystemPalette,"},
        {kPfdSwapExchange, L" SwapExchange,"},
        {kPfdSwapCopy, L" SwapCopy,"},
        {kPfdSwapLayerBuffers, L" SwapLayerBuf,"},
        {kPfdGenericAccelerated, L" GenericAccel,"},
        {kPfdSupportDirectDraw, L" SupportDD,"},
        {kPfdDirect3dAccelerated, L" D3DAccel,"},
        {kPfdSupportComposition, L" SupportComposition,"},
    };
    text += L"PFDFLAG :";
    for (const auto& entry : kNames)
        if (format.flags & entry.flag) text += entry.name;
    text += L'\n';
    return text;
}

CQxGraphicEnv::CQxGraphicEnv(platform::GlSurface* window, const QxDisplayInfo& display)
    : m_window(window), m_display(display) {
    if (m_window) m_context = platform::GlCreateContext(m_window);
}

CQxGraphicEnv::~CQxGraphicEnv() {
    platform::GlDeleteContext(m_context);
    if (m_file.IsOpen()) m_file.Close();
}

int CQxGraphicEnv::WriteLog(const wchar_t* path) {
    if (!path || !m_file.Open(path, CQxFile::ModeWrite | CQxFile::ModeTruncate)) return 0;
    if (m_window) {
        const bool current = m_context && platform::GlMakeCurrent(m_context);
        // Without a current context OpenGL gives no strings: each line then reads "Error".
        const auto line = [current](const wchar_t* label, GLenum name) {
            return current ? GlStringLine(label, name) : std::wstring(label) + L" : Error\n";
        };
        m_file.WriteString(line(L"GLVND", GL_VENDOR).c_str());
        m_file.WriteString(line(L"GLRND", GL_RENDERER).c_str());
        m_file.WriteString(line(L"GLVER", GL_VERSION).c_str());
        m_file.WriteString(L"\n");
        platform::GlReleaseCurrent();
    }
    m_file.WriteString(QxGraphicEnvDisplayText(m_display).c_str());
    WritePixelFormat();
    return m_file.Close() ? 1 : 0;
}

bool CQxGraphicEnv::DescribePixelFormat(QxPixelFormatDesc& format) {
    format.number = platform::GlGetPixelFormatNumber(m_window);
    if (format.number == 0 || !m_context || !platform::GlMakeCurrent(m_context)) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    format.rgba = GlInteger(GL_RGBA_MODE) != 0;
    format.redBits = GlInteger(GL_RED_BITS);
    format.greenBits = GlInteger(GL_GREEN_BITS);
    format.blueBits = GlInteger(GL_BLUE_BITS);
    format.alphaBits = GlInteger(GL_ALPHA_BITS);
    format.colourBits = format.rgba ? format.redBits + format.greenBits + format.blueBits : GlInteger(GL_INDEX_BITS);
    format.depthBits = GlInteger(GL_DEPTH_BITS);
    format.stencilBits = GlInteger(GL_STENCIL_BITS);
    format.accumRedBits = GlInteger(GL_ACCUM_RED_BITS);
    format.accumGreenBits = GlInteger(GL_ACCUM_GREEN_BITS);
    format.accumBlueBits = GlInteger(GL_ACCUM_BLUE_BITS);
    format.accumAlphaBits = GlInteger(GL_ACCUM_ALPHA_BITS);
    // Every format here is an OpenGL one; a window surface draws to its window.
    format.flags = kPfdSupportGl;
    if (GlInteger(GL_DOUBLEBUFFER) != 0) format.flags |= kPfdDoubleBuffer;
    if (!platform::GlIsOffscreenSurface(m_window)) format.flags |= kPfdDrawToWindow;
    platform::GlReleaseCurrent();
    return true;
}

int CQxGraphicEnv::WritePixelFormat() {
    if (!m_file.IsOpen() || !m_window) return 0;
    QxPixelFormatDesc format;
    if (!DescribePixelFormat(format)) return 0;
    m_file.WriteString(QxGraphicEnvPixelFormatText(format).c_str());
    return 1;
}
