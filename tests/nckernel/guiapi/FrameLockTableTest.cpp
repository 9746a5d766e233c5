// The batch loads of a work take the kernel state lock at entry: while a worker holds the kernel, a
// load from another thread changes no work item until every level is released.

#include "nckernel/GuiWork.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "nckernel/support/NcKernelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

class FrameLockTableTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
    }
    void TearDown() override {
        UnloadWorkJigItems(0);
        FreeWorkJigList(0);
        NcKernelTest::TearDown();
    }
    static const tagWrkJigItem* WorkZero() {
        const tagWUD* list = GetWorkJigList(0);
        return list ? list->works : nullptr;
    }
};

TEST_F(FrameLockTableTest, BatchWorkLoadsWaitForTheWorkerHoldingTheKernel) {
    struct Case {
        const char* name;
        std::function<void()> load;
        std::function<bool(const tagWrkJigItem&)> loaded;
    };
    const std::wstring wrk = (m_dir / "w.wrk").wstring();
    const std::wstring stl = (m_dir / "w.stl").wstring();
    const Case cases[] = {
        {"box",
         [] { guiBatchSetLoadBoxMaterial(0, 120, 80, 40, 1, qxpos{1, 2, 3}, 0, qxpos{}); },
         [](const tagWrkJigItem& w) { return w.shape.param[0] == 120 && w.pos.x == 1; }},
        {"bar",
         [] { guiBatchSetLoadBarMaterial(0, 30, 90, 1, qxpos{4, 5, 6}, 0, qxpos{}); },
         [](const tagWrkJigItem& w) { return w.shape.param[1] == 30 && w.pos.x == 4; }},
        {"model file",
         [&] { guiBatchSetLoadWorkEx(0, kShapeStl, stl.c_str(), 1, qxpos{7, 8, 9}, 0, qxpos{}); },
         [&](const tagWrkJigItem& w) { return std::wstring(w.shape.path) == stl && w.pos.x == 7; }},
        {"work file",
         [&] { guiBatchSetLoadWork(0, wrk.c_str(), 1, qxpos{10, 11, 12}, 0, qxpos{}); },
         [](const tagWrkJigItem& w) { return w.pos.x == 10; }},
    };
    CKernelStateLock& lock = GetKernelStateLock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(WorkZero(), nullptr);
        ASSERT_FALSE(c.loaded(*WorkZero()));
        lock.Lock();
        std::thread host(c.load);
        while (lock.Waiters() == 0)
            std::this_thread::yield();
        EXPECT_FALSE(c.loaded(*WorkZero())) << "the work changed under the worker's lock";
        lock.Unlock(false);
        host.join();
        ASSERT_NE(WorkZero(), nullptr);
        EXPECT_TRUE(c.loaded(*WorkZero()));
        EXPECT_FALSE(lock.IsHeldByCaller());
    }
}

} // namespace
