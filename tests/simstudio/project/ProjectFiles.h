// Helpers of the project-file tests: writing fixtures, reading results, and a manager on a fake kernel.
#pragma once

#include "FakeKernel.h"
#include "common/TestFiles.h"
#include "simstudio/project/PrjSerializeManager.h"

#include <filesystem>
#include <string>

namespace prjtest {

inline const std::string kHeader21 =
    "# /_/_/_/ MILVOX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2025-01-06(mon) 00:05\r\n";

// The file's bytes without line 1 (the header carries the date of the save).
inline std::string Body(const std::filesystem::path& path) {
    const std::string bytes = testfiles::ReadBytes(path);
    const size_t end = bytes.find('\n');
    return end == std::string::npos ? std::string() : bytes.substr(end + 1);
}

// The first line where two file bodies differ, with both versions; empty when they are equal.
inline std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return std::string();
    size_t start = 0;
    while (true) {
        const size_t ea = a.find('\n', start);
        const size_t eb = b.find('\n', start);
        const std::string la = a.substr(start, ea == std::string::npos ? std::string::npos : ea - start);
        const std::string lb = b.substr(start, eb == std::string::npos ? std::string::npos : eb - start);
        if (la != lb || ea == std::string::npos || eb == std::string::npos)
            return "got: " + la + "\nwanted: " + lb;
        start = ea + 1;
    }
}

} // namespace prjtest
