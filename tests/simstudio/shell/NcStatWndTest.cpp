// The windowless NC program pane on the kernel's program store: several files make one program in
// their order, adding skips the file the program already is, emptying leaves an empty program.
#include "ShellTestSupport.h"

#include "simstudio/shell/NcStatWnd.h"

#include "nckernel/NcDataManager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

constexpr long kPaneChannel = 3;

class NcStatWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path.empty());
        for (const char* name : {"a", "b", "c", "d"})
            std::ofstream(scratch.path / (std::string(name) + ".nc"), std::ios::binary)
                << "N" << name << "1\nN" << name << "2\n";
    }
    void TearDown() override { CNcStatWnd(kPaneChannel).OpenFiles(CNcStatWnd::kEmpty, {}); }
    std::wstring Path(const char* name) const { return (scratch.path / (std::string(name) + ".nc")).wstring(); }
    // The program's non-empty lines.
    static std::vector<std::wstring> Lines() {
        CNcDataManager& store = CNcDataManager::GetInstance();
        std::vector<std::wstring> lines;
        for (int64_t i = 0; i < store.GetLineCount(kPaneChannel, 0); ++i) {
            std::wstring line;
            store.GetLine(kPaneChannel, 0, i, line);
            while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
                line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    ScratchDir scratch;
};

TEST_F(NcStatWndTest, OpenReplaceAddAndEmpty) {
    CNcStatWnd pane(kPaneChannel);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {Path("d")}), 0);
    ASSERT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {Path("a"), Path("b"), Path("c")}), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"Na1", L"Na2", L"Nb1", L"Nb2", L"Nc1", L"Nc2"}));
    EXPECT_EQ(pane.FileCount(), 1) << "one program per channel";

    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {Path("a")}), -1) << "the program is that file already";
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {Path("a"), Path("d")}), 0);
    EXPECT_EQ(Lines().back(), L"Nd2");
    EXPECT_EQ(Lines().size(), 8u);

    // A file that cannot be read stops the list; what came before stays.
    EXPECT_NE(pane.OpenFiles(CNcStatWnd::kReplace, {Path("b"), Path("missing"), Path("c")}), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"Nb1", L"Nb2"}));

    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {}), 0);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kAdd, {}), -1);
    EXPECT_EQ(pane.OpenFiles(CNcStatWnd::kReplace, {std::wstring(300, L'x')}), -5) << "a cut path is refused";
}

} // namespace
