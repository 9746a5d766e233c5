// Shared pieces of the fuzz targets: the input written to a private file the way the product meets it,
// and a check that stops the run with a message when a reader breaks its promise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzz {

// A folder of this process, removed at exit; several fuzzing processes never share files.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("simfuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    // Registered once the path is made: a handler registered while it is being made runs after its
    // destructor, on a destroyed path.
    static const bool removedAtExit = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }) == 0;
    (void)removedAtExit;
    return dir;
}

// Writes the bytes to <folder>/<name> and returns the wide path.
inline std::wstring WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path p = Folder() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return p.wstring();
}

inline std::wstring PathOf(const std::string& name) {
    return (Folder() / name).wstring();
}

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__);                                                \
    } while (0)
