// The library editor's tab and the browser on the kernel's own libraries, through the program's
// wiring of the exports: a sample library opened, searched, sorted, saved and emptied.
#include "../LibToolFakes.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace libfake;

namespace {

std::wstring Sample(const char* name) {
    return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/" + name);
}

class KernelLibTool : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        calls.guiInitToolLib();
    }
    void TearDown() override {
        for (long k = 1; k <= 3; ++k)
            calls.guiToolLib_FreeView(k);
        calls.guiTermToolLib();
        NcKernelTest::TearDown();
    }
    std::vector<std::wstring> Names(LibToolList& list, int rows) {
        std::vector<std::wstring> names;
        for (int r = 0; r < rows; ++r)
            names.push_back(list.CellText(r, 1));
        return names;
    }
    LibToolKernelCalls calls;
};

} // namespace

TEST_F(KernelLibTool, OpenSearchSortSaveAndDeleteAll) {
    FakeLibView view;
    LibToolTabModel tab(calls, view, kLibTools, nullptr);
    tab.Start();
    EXPECT_EQ(view.itemCount, 0);
    EXPECT_EQ(view.total, 0);

    view.files = {Sample("tools.lib")};
    tab.OpenLibrary();
    ASSERT_EQ(view.messageLists, 0);
    const int rows = view.itemCount;
    ASSERT_GT(rows, 3);
    EXPECT_EQ(view.total, rows);
    EXPECT_FALSE(tab.Modified());
    // Every milling row tells its sizes, every row a name.
    int sized = 0;
    for (int r = 0; r < rows; ++r)
        sized += tab.CellText(r, 2).rfind(L"D:", 0) == 0 ? 1 : 0;
    EXPECT_GT(sized, 0);

    // Name ascending, then descending: the same names reversed.
    tab.ColumnClick(1);
    const std::vector<std::wstring> up = Names(tab.List(), rows);
    tab.ColumnClick(1);
    std::vector<std::wstring> down = Names(tab.List(), rows);
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(up, down);

    // A search for one row's name keeps that row among the shown ones.
    const std::wstring name = up.front();
    ASSERT_FALSE(name.empty());
    tab.Search(ByName(-1, name));
    ASSERT_GE(view.itemCount, 1);
    EXPECT_LE(view.itemCount, rows);
    for (int r = 0; r < view.itemCount; ++r)
        EXPECT_NE(tab.CellText(r, 1).find(name), std::wstring::npos);

    const std::filesystem::path saved = std::filesystem::temp_directory_path() / "simstudio_libtool_test.lib";
    view.files = {saved.wstring()};
    tab.SaveLibraryAs();
    EXPECT_EQ(view.messageLists, 0);
    EXPECT_TRUE(std::filesystem::exists(saved));

    view.answers = {LibAnswer::kYes};
    tab.DeleteAll();
    EXPECT_EQ(view.itemCount, 0);
    EXPECT_EQ(view.total, 0);
    EXPECT_TRUE(tab.Modified());

    // The browser over the reloaded file shows only the milling tools.
    ASSERT_EQ(calls.guiLoadToolLib(kLibTools, saved.wstring().c_str(), 3), 0);
    FakeLibView browserView;
    ToolSettingLibModel browser(calls, browserView, 0, kLibTools, 1, nullptr);
    browser.Start();
    EXPECT_EQ(browserView.itemCount, sized);
    for (int r = 0; r < browserView.itemCount; ++r)
        EXPECT_EQ(browser.CellText(r, 2).rfind(L"D:", 0), 0u);
    browser.Close();
    tab.Close();
    std::filesystem::remove(saved);
}

TEST_F(KernelLibTool, EditorWithoutRememberedFilesOpensEmpty) {
    int messages = 0;
    LibToolDialogModel editor(calls, 0x1, L"/nonexistent-base");
    editor.Open([&] { ++messages; });
    EXPECT_EQ(messages, 0);
    FakeLibView view;
    LibToolTabModel holders(calls, view, kLibHolders, nullptr);
    holders.Start();
    EXPECT_EQ(view.itemCount, 0);
    holders.Close();
    editor.Close();
}
