/*
 * Turns a wide-character model path into the path of an STL file. Perform rejects bad arguments,
 * gets the name's native bytes, then decides by file content: an STL source is handed back as it
 * is, a CAD model is converted into a new file. A failure returns -1 with the buffer, if given,
 * left empty.
 */
#include "cadbridge/cadbridge.h"

#include "cadbridge/convert/ModelConverter.h"
#include "cadbridge/convert/ModelFormat.h"
#include "platform/FileSystem.h"

#include <cwchar>
#include <string_view>

#include <unistd.h>

namespace {

constexpr std::size_t kPathCapacity = 260; // wide characters of the caller's buffer, NUL included
constexpr long kModeBinaryStl = 1;

// The file name without folder and without its last extension.
std::wstring_view FileStem(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(L'.');
    // "part.v2.step" gives "part.v2"; a name whose only dot comes first, such as ".step", is kept
    // whole.
    if (dot != std::wstring_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

bool CopyToBuffer(std::wstring_view path, wchar_t* buffer) {
    // A path of 259 characters still fits with its NUL; one of 260 is refused before the buffer is
    // touched.
    if (path.size() >= kPathCapacity) return false;
    path.copy(buffer, path.size());
    buffer[path.size()] = L'\0';
    return true;
}

} // namespace

struct OCCExecute::Impl {
    double linearDeflection;
    double angularDeflection;
};

OCCExecute::OCCExecute(double linearDeflection, double angularDeflection)
    : m_impl(std::make_unique<Impl>(Impl{linearDeflection, angularDeflection})) {}

OCCExecute::~OCCExecute() = default;

long OCCExecute::Perform(const wchar_t* sourcePath, wchar_t* outputPath, long mode) {
    m_sourcePath.clear();
    // Emptied before the checks, so the early returns below need no cleanup.
    if (outputPath != nullptr) outputPath[0] = L'\0';
    if (sourcePath == nullptr || outputPath == nullptr || mode != kModeBinaryStl) return -1;
    try {
        m_sourcePath = sourcePath;
        if (m_sourcePath.empty()) return -1;
        std::string source;
        if (!cadbridge::NativeModelPath(m_sourcePath, source)) return -1;
        // The output keeps the bytes of the source's name, whatever their encoding.
        const std::string stem = platform::NativePath(std::wstring(FileStem(m_sourcePath)));
        const cadbridge::ModelFormat format = cadbridge::DetectModelFileFormat(source);
        if (format == cadbridge::ModelFormat::Stl) return CopyToBuffer(m_sourcePath, outputPath) ? 0 : -1;
        if (format == cadbridge::ModelFormat::Unknown) return -1;

        std::string output;
        if (!cadbridge::ConvertCadModel(source, format, m_impl->linearDeflection, m_impl->angularDeflection,
                                        stem, output)) {
            return -1;
        }
        // The converted file already exists on disk, and the outer handler does not remove it, so
        // an exception while widening its name is caught here and ends in the unlink below.
        bool delivered = false;
        try {
            delivered = CopyToBuffer(platform::WideFromNative(output), outputPath);
        } catch (...) {
        }
        if (!delivered) {
            ::unlink(output.c_str());
            outputPath[0] = L'\0';
            return -1;
        }
        return 0;
    } catch (...) {
        // Nothing may escape into callers that only know status codes (out of memory, mostly).
        outputPath[0] = L'\0';
        return -1;
    }
}
