// Temporary files for file-format tests: a private folder removed with the fixture.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tempfiles {

class Folder {
public:
    Folder() {
        static int serial = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("cutsolid_facets_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(m_dir);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::wstring Path(const std::string& name) const { return (m_dir / name).wstring(); }
    std::wstring Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

private:
    std::filesystem::path m_dir;
};

} // namespace tempfiles
