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

} // namespace prjtest
