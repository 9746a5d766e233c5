// Shared helpers of the tool-file tests: a scratch folder, byte files and a magazine holder.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "toolform/qxltoollib.h"

namespace toolfiles {

// A fresh folder per test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static int serial = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("toollib-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Narrow(const std::string& name) const { return (m_path / name).string(); }
    std::wstring Wide(const std::string& name) const { return (m_path / name).wstring(); }

private:
    std::filesystem::path m_path;
};

// ASCII text as a wide string (paths of the fixtures).
inline std::wstring WideText(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct MagazineDeleter {
    void operator()(tagToolMagazine* m) const { qxlDestroyToolMagazine(m); }
};
using Magazine = std::unique_ptr<tagToolMagazine, MagazineDeleter>;

inline Magazine NewMagazine() {
    return Magazine(qxlCreateToolMagazine());
}

// Number of tools in the chain.
inline int CountTools(const tagToolMagazine* m) {
    int n = 0;
    for (const tagToolList* t = m->tools; t; t = t->next)
        ++n;
    return n;
}

} // namespace toolfiles
