// A whole file's bytes in one read. Copying a stock file through stream iterators, a call per byte
// in the tests' unoptimised code under the sanitizers, cost seconds per file.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

// The file's bytes, none when it cannot be opened; Bytes is a string or a vector of 1-byte values.
template <class Bytes = std::string>
Bytes ReadWholeFile(const std::filesystem::path& path) {
    Bytes out;
    std::ifstream in(path, std::ios::binary);
    if (!in) return out;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        out.insert(out.end(), buffer, buffer + in.gcount());
    return out;
}

} // namespace testsupport
