// Scratch folders and byte-level file access for the file tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace testfiles {

// A fresh folder removed with everything in it at the end of the test. It also becomes the user's
// temporary folder, so the temporary copies of the text files can be counted.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "common-test-XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given, so the pattern has to be a
        // writable string.
        m_path = ::mkdtemp(pattern.data());
        m_temp = m_path / "tmp";
        std::filesystem::create_directory(m_temp);
        const char* old = std::getenv("TMPDIR");
        m_hadTmpdir = old != nullptr;
        // Copied before the setenv below, which may invalidate the pointer from getenv;
        // m_hadTmpdir keeps an unset variable apart from one set to an empty string.
        if (old) m_oldTmpdir = old;
        ::setenv("TMPDIR", m_temp.c_str(), 1);
    }
    ~ScratchDir() {
        if (m_hadTmpdir)
            ::setenv("TMPDIR", m_oldTmpdir.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        // Gives the owner access to the root again in case a test took it away, since remove_all
        // needs it; failures go to ec instead of throwing from the destructor.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would remove the same folder and restore TMPDIR a second time.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::filesystem::path Path(const std::string& name) const { return m_path / name; }
    std::wstring WPath(const std::string& name) const { return Path(name).wstring(); }
    const std::filesystem::path& Root() const { return m_path; }
    std::size_t TemporaryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(m_temp))
            ++n;
        return n;
    }
    // Directory order is unspecified, so the result is predictable only when TemporaryCount() is
    // 1; with no entries it is an empty path.
    std::filesystem::path FirstTemporary() const {
        for (auto& entry : std::filesystem::directory_iterator(m_temp))
            return entry.path();
        return {};
    }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_temp;
    bool m_hadTmpdir = false;
    std::string m_oldTmpdir;
};

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testfiles
