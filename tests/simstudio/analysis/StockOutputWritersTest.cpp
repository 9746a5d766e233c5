#include "simstudio/analysis/StockOutputWriters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Records the kernel call and writes the file the kernel would, or fails after a partial write.
class KernelStub : public IStockOutputHost {
public:
    std::vector<std::string> calls;
    long result = 0;
    bool batch = true;
    int dialogs = 0;

    long Write(const std::string& what, const wchar_t* path) {
        calls.push_back(what);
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
