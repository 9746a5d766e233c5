#include "simstudio/analysis/StockOutputWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// Records the kernel call and writes the file the kernel would, or fails after a partial write.
class KernelStub : public IStockOutputHost {
public:
    std::vector<std::string> calls;
    long result = 0;
    bool batch = true;
    int dialogs = 0;

    std::vector<std::wstring> paths;

    long Write(const std::string& what, const wchar_t* path) {
        calls.push_back(what);
        paths.push_back(path);
        std::ofstream(std::filesystem::path(path)) << (result == 0 ? what : "partial");
        return result;
    }
    long guiFileSaveWrk(long id, long flag, const wchar_t* p) override {
        return Write("wrk " + std::to_string(id) + " " + std::to_string(flag), p);
    }
    long guiFileSaveWrkForBatch(long id, long flag, const wchar_t* p) override {
        return Write("batch wrk " + std::to_string(id) + " " + std::to_string(flag), p);
    }
    long guiFileSaveWrkToStl(long id, const wchar_t* p) override {
        return Write("stl " + std::to_string(id), p);
    }
    long guiFileSaveWrkToDxf(long id, const wchar_t* p) override {
        return Write("dxf " + std::to_string(id), p);
    }
    bool IsBatchMode() override { return batch; }
    void ShowMessageDialog() override { ++dialogs; }
};

class StockOutputWriters : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "stockoutXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Read(const char* name) const {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t Files() const { return std::distance(std::filesystem::directory_iterator(dir), {}); }

    std::filesystem::path dir;
    KernelStub kernel;
};

TEST_F(StockOutputWriters, EachTypeWritesThroughItsKernelCallInBothModes) {
    struct Case {
        int type;
        bool batch;
        const char* written;
    } cases[] = {
        {kStockOutputWrk, true, "batch wrk 3 0"}, {kStockOutputWrk, false, "wrk 3 -1"},
        {kStockOutputStl, true, "stl 3"},         {kStockOutputStl, false, "stl 3"},
        {kStockOutputDxf, true, "dxf 3"},         {kStockOutputDxf, false, "dxf 3"},
    };
    for (const Case& c : cases) {
        kernel.batch = c.batch;
        auto writer = MakeStockWriter(c.type, kernel, 1);
        ASSERT_TRUE(writer);
        const std::wstring target = (dir / "out.file").wstring();
        EXPECT_EQ(writer->Save(3, target.c_str()), 0);
        EXPECT_EQ(Read("out.file"), c.written);
        EXPECT_EQ(Files(), 1u);
    }
    EXPECT_EQ(kernel.dialogs, 0);
    EXPECT_FALSE(MakeStockWriter(5, kernel, 0));
}

TEST_F(StockOutputWriters, AFailedSaveLeavesTheTargetAsItWas) {
    std::ofstream(dir / "out.wrk") << "old";
    kernel.result = -4;
    const std::wstring target = (dir / "out.wrk").wstring();
    CSaveWrk quiet(kernel, 0);
    EXPECT_EQ(quiet.Save(0, target.c_str()), -4);
    EXPECT_EQ(kernel.dialogs, 0);
    CSaveStl shown(kernel, 1);
    EXPECT_EQ(shown.Save(0, target.c_str()), -4);
    EXPECT_EQ(kernel.dialogs, 1);
    EXPECT_EQ(Read("out.wrk"), "old");
    EXPECT_EQ(Files(), 1u);
    EXPECT_EQ(quiet.Save(0, L""), -1);
}

// The kernel's message for a failed save names the file it was handed: every writer is handed the
// target, and a failure leaves the target as it was, or no file.
TEST_F(StockOutputWriters, TheKernelIsHandedTheTarget) {
    struct Case {
        int type;
        bool old; // a file is there before
        long result;
    } cases[] = {
        {kStockOutputWrk, false, -1}, {kStockOutputWrk, true, -1}, {kStockOutputWrk, true, 0},
        {kStockOutputStl, false, -1}, {kStockOutputDxf, true, -1}, {kStockOutputDxf, true, 0},
    };
    kernel.batch = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + c.old * 10 - c.result);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        const std::wstring target = (dir / "out.file").wstring();
        if (c.old) std::ofstream(dir / "out.file") << "old";
        kernel.result = c.result;
        kernel.paths.clear();
        EXPECT_EQ(MakeStockWriter(c.type, kernel, 0)->Save(3, target.c_str()), c.result);
        ASSERT_EQ(kernel.paths.size(), 1u);
        EXPECT_EQ(kernel.paths[0], target);
        if (c.result == 0 || c.old) {
            EXPECT_EQ(Files(), 1u);
            EXPECT_EQ(Read("out.file"), c.result != 0 ? "old" : c.type == kStockOutputWrk ? "wrk 3 -1" : "dxf 3");
        } else {
            EXPECT_EQ(Files(), 0u);
        }
    }
}

TEST(StockOutputType, PickedByExtension) {
    struct Case {
        const wchar_t* path;
        int type;
    } cases[] = {{L"a/b.stl", kStockOutputStl},  {L"B.STL", kStockOutputStl}, {L"c.dxf", kStockOutputDxf},
                 {L"c.Dxf", kStockOutputDxf},    {L"c.wrk", kStockOutputWrk}, {L"noext", kStockOutputWrk},
                 {L"x.stl.bak", kStockOutputWrk}};
    for (const Case& c : cases)
        EXPECT_EQ(StockOutputTypeOfPath(c.path), c.type);
}

} // namespace

namespace {

// The kernel's stock writers cut every path to 259 characters before they open it.
class CuttingKernelStub : public KernelStub {
public:
    long Write(const std::string& what, const wchar_t* path) {
        const std::wstring cut = std::wstring(path).substr(0, 259);
        return KernelStub::Write(what, cut.c_str());
    }
    long guiFileSaveWrkForBatch(long id, long, const wchar_t* p) override {
        return Write("wrk " + std::to_string(id), p);
    }
    long guiFileSaveWrkToStl(long id, const wchar_t* p) override {
        return Write("stl " + std::to_string(id), p);
    }
};

TEST_F(StockOutputWriters, ATargetNearTheKernelsPathLimitIsWrittenWhole) {
    CuttingKernelStub cutting;
    const std::size_t folder = dir.wstring().size() + 1;
    ASSERT_LT(folder + 20, 259u);
    struct Case {
        std::size_t length; // of the whole target path
        const wchar_t* extension;
        long status;
    } cases[] = {
        {240, L".wrk", 0}, // a name beside it would pass the limit; the kernel gets the target
        {259, L".stl", 0}, // at the limit
        {260, L".wrk", -1}, // the kernel would write another file
        {270, L".stl", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::size_t stem = c.length - folder - std::wcslen(c.extension);
        const std::wstring name = std::wstring(stem, L'n') + c.extension;
        const std::wstring target = (dir / name).wstring();
        ASSERT_EQ(target.size(), c.length);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        std::ofstream(dir / name) << "old";
        auto writer = MakeStockWriter(StockOutputTypeOfPath(target), cutting, 0);
        EXPECT_EQ(writer->Save(2, target.c_str()), c.status);
        std::ifstream in(dir / name);
        const std::string content(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(content, c.status == 0 ? (c.extension[1] == L's' ? "stl 2" : "wrk 2") : "old");
        EXPECT_EQ(Files(), 1u) << "no file beside the target is left";
    }
    // A folder so deep that no name beside a short target fits: the target itself is written.
    const std::filesystem::path deep = dir / std::string(258 - folder - 6, 'd');
    std::filesystem::create_directory(deep);
    const std::wstring target = (deep / "a.wrk").wstring();
    ASSERT_EQ(target.size(), 258u);
    EXPECT_EQ(CSaveWrk(cutting, 0).Save(4, target.c_str()), 0);
    std::ifstream in(deep / "a.wrk");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "wrk 4");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(deep), {}), 1);
}

} // namespace

namespace {

// What a write beside the target must leave in place: the kinds of target, their permissions and
// the links that lead to them.
TEST_F(StockOutputWriters, OnlyAWritableRegularFileIsReplacedAndItKeepsItsMode) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        long status;
        const char* content; // of the file the target names afterwards; null: not a regular file
        fs::perms perms;
    } cases[] = {
        {"read-only file", [](const fs::path& p) {
             std::ofstream(p) << "old";
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
         }, -1, "old", fs::perms::owner_read | fs::perms::group_read},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, -1, nullptr,
         fs::perms::owner_read | fs::perms::owner_write},
        {"file of mode 0640", [](const fs::path& p) {
             std::ofstream(p) << "old";
             fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }, 0, "stl 1", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir / (std::string(c.what) + ".stl");
        c.make(target);
        kernel.calls.clear();
        EXPECT_EQ(CSaveStl(kernel, 0).Save(1, target.wstring().c_str()), c.status);
        EXPECT_EQ(fs::status(target).permissions(), c.perms);
        if (c.content) {
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        } else {
            EXPECT_EQ(fs::status(target).type(), fs::file_type::fifo);
        }
        if (c.status != 0) {
            EXPECT_TRUE(kernel.calls.empty()) << "nothing was written";
        }
    }
    EXPECT_EQ(Files(), 3u);

    // Through a link the file it leads to is replaced; the link stays.
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "s.stl") << "old";
    fs::create_symlink(dir / "real" / "s.stl", dir / "link.stl");
    EXPECT_EQ(CSaveStl(kernel, 0).Save(1, (dir / "link.stl").wstring().c_str()), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "link.stl"));
    std::ifstream in(dir / "real" / "s.stl");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "stl 1");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 1);
}

} // namespace
