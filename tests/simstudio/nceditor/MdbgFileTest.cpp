// The macro-debugger list file as the editor's panes leave their watch lists in it.
#include "simstudio/nceditor/MdbgFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(MdbgFileWatchList, ABlankExpressionDoesNotCutOffTheEntriesAfterIt) {
    const fs::path dir = fs::temp_directory_path() / ("mdbgfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::wstring folder = dir.wstring() + L"/";
    // A blank reads back as an empty text, which ends a list: it is not written.
    const std::vector<std::wstring> typed = {L"#100", L"  ", L"#101", L"\t", L"#102+1"};
    {
        CMdbgFile file(folder, 7);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_EQ(file.WriteLayout(CMdbgFile::kWatch1, 1, &typed), 1);
    }
    {
        CMdbgFile file(folder, 7);
        long columns = 0;
        std::vector<std::wstring> read;
        ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch1, columns, &read), 1);
        EXPECT_EQ(read, (std::vector<std::wstring>{L"#100", L"#101", L"#102+1"}));
        // The count written is that of the entries written.
        std::vector<std::wstring> shorter = {L"#7"};
        ASSERT_EQ(file.WriteLayout(CMdbgFile::kWatch1, 1, &shorter), 1);
    }
    {
        CMdbgFile file(folder, 7);
        long columns = 0;
        std::vector<std::wstring> read;
        ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch1, columns, &read), 1);
        EXPECT_EQ(read, (std::vector<std::wstring>{L"#7"}));
    }
    fs::remove_all(dir);
}

} // namespace
