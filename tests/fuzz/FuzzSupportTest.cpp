// The fuzz targets' private folder: each process writes its inputs there and nothing of it may outlive
// the process, however many inputs it ran.

#include "fuzz/FuzzSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder for the child process to make its private folder in.
fs::path FreshTemp(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The folder's removal ran at exit after the folder's own path had been destroyed (the handler was
// registered while the path was still being made), so it removed nothing and read freed memory.
TEST(FuzzFolderDeathTest, ProcessExitRemovesThePrivateFolder) {
    // Forked, so the child makes its folder under this test's temporary folder, not one of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path temp = FreshTemp("fuzz_folder");
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    EXPECT_EXIT(
        {
            fuzz::WriteInput("an_input_file_with_a_long_name.nc", reinterpret_cast<const uint8_t*>("G0X1\n"), 5);
            std::exit(fs::exists(fuzz::PathOf("an_input_file_with_a_long_name.nc")) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
    fs::remove_all(temp);
}

} // namespace
