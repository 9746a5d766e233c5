#include "simstudio/shell/KeepFile.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace KeepFile {

const char kMagic[23] = "%milvox.project.magic%";

namespace {
std::filesystem::path FsPath(const std::wstring& path) {
    return std::filesystem::path(platform::NativePath(path));
}

// A field holds the name's bytes as the file system has them (UTF-8, or the undecodable bytes of a
// name made elsewhere), separators as they were given.
std::string FieldBytes(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        platform::AppendFileNameChar(out, c);
    return out;
}

// A field's text up to its terminator; false when the field has none.
bool FieldText(const std::array<char, kSize>& bytes, std::size_t offset, std::string& out) {
    const char* field = bytes.data() + offset;
    const void* end = std::memchr(field, 0, kFieldSize);
    if (!end) return false;
    out.assign(field, static_cast<const char*>(end));
    return true;
}
} // namespace

int Write(const std::wstring& keepPath, const std::wstring& projectPath) {
    const std::size_t split = projectPath.find_last_of(L"\\/");
    const std::string folder =
        FieldBytes(split == std::wstring::npos ? std::wstring() : projectPath.substr(0, split + 1));
    const std::string name =
        FieldBytes(split == std::wstring::npos ? projectPath : projectPath.substr(split + 1));
    // A cut path would reopen another project: keep the previous file instead.
    if (folder.size() >= kFieldSize || name.size() >= kFieldSize) return 1;

    std::array<char, kSize> bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    std::memcpy(bytes.data() + kFolderOffset, folder.data(), folder.size());
    std::memcpy(bytes.data() + kNameOffset, name.data(), name.size());

    const std::filesystem::path target = FsPath(keepPath);
    std::filesystem::path partial = target;
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file.write(bytes.data(), bytes.size()) || !file.flush()) {
            file.close();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return -1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return -1;
    }
    return 0;
}

std::wstring Read(const std::wstring& keepPath) {
    std::ifstream file(FsPath(keepPath), std::ios::binary);
    if (!file) return {};
    std::array<char, kSize> bytes{};
    file.read(bytes.data(), bytes.size());
    if (static_cast<std::size_t>(file.gcount()) != kSize || file.peek() != std::ifstream::traits_type::eof())
        return {};
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic - 1) != 0) return {};
    std::string folder, name;
    // A name ending in a separator makes the path a folder's, which no project file can be.
    if (!FieldText(bytes, kFolderOffset, folder) || !FieldText(bytes, kNameOffset, name) || name.empty() ||
        name.back() == '/' || name.back() == '\\')
        return {};
    return platform::WideFromNative(folder + name);
}

} // namespace KeepFile
