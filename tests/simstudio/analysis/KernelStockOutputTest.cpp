// The stock writers on the kernel's own saves: a failed save's message names the file the user chose.
#include "nckernel/cycles/DrillTestKernel.h"

#include "nckernel/GuiWork.h"
#include "nckernel/nctext/NcMessageList.h"
#include "simstudio/analysis/StockOutputWriters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Forwards the writers' save calls to the kernel, so a failed save is followed from the writer
// down to the message the kernel posts. The leading :: in each call is needed: without it the name
// would find the member itself and recurse without end. The message dialog does nothing, as the
// test reads the message list directly.
class KernelStockHost : public IStockOutputHost {
public:
    bool batch = false;
    long guiFileSaveWrk(long id, long flag, const wchar_t* path) override {
        return ::guiFileSaveWrk(id, flag, path);
    }
    long guiFileSaveWrkForBatch(long id, long flag, const wchar_t* path) override {
        return ::guiFileSaveWrkForBatch(id, flag, path);
    }
    long guiFileSaveWrkToStl(long id, const wchar_t* path) override { return ::guiFileSaveWrkToStl(id, path); }
    long guiFileSaveWrkToDxf(long id, const wchar_t* path) override { return ::guiFileSaveWrkToDxf(id, path); }
    bool IsBatchMode() override { return batch; }
    void ShowMessageDialog() override {}
};

using KernelStockOutput = DrillKernelTest;

TEST_F(KernelStockOutput, AFailedSaveNamesTheChosenFileAndKeepsIt) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "stockout";
    KernelStockHost host;
    for (const char* name : {"w.wrk", "w.stl", "w.dxf"}) {
        for (bool batch : {false, true}) {
            SCOPED_TRACE(std::string(name) + (batch ? " batch" : ""));
            host.batch = batch;
            // The folder is emptied for each combination, so the file count at the end sees only
            // what this save left behind.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            const std::filesystem::path target = folder / name;
            // The temporary stream closes at the end of the statement, so the old content is on
            // disk before the save starts.
            std::ofstream(target) << "old";
            const auto writer = MakeStockWriter(StockOutputTypeOfPath(target.wstring()), host, 0);
            // Work 5 does not exist.
            EXPECT_LT(writer->Save(5, target.wstring().c_str()), 0);
            const NcMessageNode* last = GetLastPostedMessage();
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->msg.code, -1991);
            // The message must carry the full chosen path; the name of any intermediate file would
            // fail here.
            EXPECT_EQ(std::wstring(last->msg.word), target.wstring());
            std::ifstream in(target);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
            // The single entry is the target itself; a leftover working file would make it two.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
