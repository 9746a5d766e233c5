// Helpers of the machine-model tests: machine files written into a private folder, and slots that are
// emptied again whatever a test does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "machmodel/machmodel.h"

namespace machmodel_test {

// A folder of its own per test, removed afterwards.
class ModelFolder {
public:
    ModelFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                (std::string("machmodel_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ModelFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Empties every slot when it goes out of scope.
struct SlotsGuard {
    SlotsGuard() { vmlUnloadVM(-1); }
    ~SlotsGuard() {
        vmlUnloadVM(-1);
        vmlSetExtIF(nullptr);
        vmlSetGeneralSetting(0);
    }
};

inline long Load(const std::filesystem::path& path, long tolerant = 0) {
    return vmlLoadVM(path.wstring().c_str(), -1, tolerant);
}

inline std::filesystem::path SamplePath(const char* name) {
    return std::filesystem::path(SIM_SAMPLES_DIR) / "machines" / name;
}

// The three-axis mill the library's tests move, check and write: a fixture of its own, so that the
// shipped sample machine may change.
inline std::filesystem::path MillPath() {
    return std::filesystem::path(SIM_TEST_DATA_DIR) / "machmodel" / "three_axis_mill.msfx";
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A closed tetrahedron as an ASCII STL file, corners at the origin and 10 along each axis.
inline const std::string kTetraStl =
    "solid t\n"
    "facet normal 0 0 -1\nouter loop\nvertex 0 0 0\nvertex 0 10 0\nvertex 10 0 0\n"
    "endloop\nendfacet\n"
    "facet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 10 0 0\nvertex 0 0 10\n"
    "endloop\nendfacet\n"
    "facet normal -1 0 0\nouter loop\nvertex 0 0 0\nvertex 0 0 10\nvertex 0 10 0\n"
    "endloop\nendfacet\n"
    "facet normal 1 1 1\nouter loop\nvertex 10 0 0\nvertex 0 10 0\nvertex 0 0 10\n"
    "endloop\nendfacet\n"
    "endsolid t\n";

// One component block of an MSFX file.
inline std::string Comp(int id, const std::string& parent, const std::string& body) {
    return "COMP_START\nCOMP_ID " + std::to_string(id) + "\nPARENT_ID " + parent + "\n" + body + "COMP_END\n";
}

} // namespace machmodel_test
