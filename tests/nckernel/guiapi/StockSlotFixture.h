#pragma once

// Shared set-up of the stock-slot tests: a Vorn kernel with its message list, the hook table, a
// worker pool, tool files written into the test folder and a box stock built through hook 3.

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcChannelTable.h"
#include "toolform/toolstock.h"

#include "../support/NcKernelTestSupport.h"
#include "BoxStock.h"

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>

namespace stockslots {

inline constexpr uint32_t kVorn = 0x20;

// Messages of a code, in the order posted.
inline int CountMessages(long code) {
    int n = 0;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code) ++n;
    return n;
}

inline const NcMessageNode* LastMessage(long code) {
    const NcMessageNode* found = nullptr;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code)
            found = m;
    return found;
}

// The value the last message of a code carries (its cause's number), 0 without the message or a cause.
inline long Related(long code) {
    const NcMessageNode* m = LastMessage(code);
    return m != nullptr && m->msg.cause != nullptr ? m->msg.cause->related : 0;
}

// A box STL in `dir` from the corner with the sizes; its path.
inline std::wstring WriteBoxStl(const std::filesystem::path& dir, const char* name, qxpos corner, qxpos size) {
    slSetPrimitiveAttr(corner.x, corner.y, corner.z, 0);
    tagfacets* box = slBoxFacets(size.x, size.y, size.z);
    slSetPrimitiveAttr(0, 0, 0, 0);
    const std::wstring path = (dir / name).wstring();
    EXPECT_EQ(slOutputSTLFacets(path.c_str(), 1, box), 0);
    slDestroyFacets(box);
    return path;
}

// Hands the design file at `path` to the model comparison, as the design dialog does.
inline long SetDesignFile(const std::wstring& path) {
    auto pack = std::make_unique<tagGUIPackParams>();
    for (size_t i = 0; i < path.size() && i < 259; ++i)
        pack->szPath[0][i] = static_cast<char16_t>(path[i]);
    pack->lValue[4] = 1;
    return guiSetDesignModelComp(pack.get());
}

class StockSlotTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        SetEdition(kVorn, L"Vorn");
        GetParamFields() = KernelParamFields{};
        SetTempEnvFlag(kTempEnvAsyncCutting, 0);
        GetStockCutOptions() = StockCutOptions{};
        GetStockMoveInfo() = StockMoveInfo{};
        GetStockCutLatches() = StockCutLatches{};
        InstallKernelStockHooks(kVorn);
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].turretIndex = 0;
        slBassThreadPoolInit(1);
    }

    void TearDown() override {
        SetTempEnvFlag(kTempEnvAsyncCutting, 0);
        FreeStockSlots();
        DestroyToolMagazines(0);
        NcKernelTest::TearDown();
    }

    // The running edition: its bits and its name in the environment record.
    static void SetEdition(uint32_t bits, const wchar_t* name) {
        GetNcKernelSettings().productMode = bits;
        std::wcsncpy(GetEnvironmentInfo().modeName, name, 15);
    }

    // A box of x by y by z whose top face lies at Z 0, built into the slot through hook 3.
    long BuildBox(long slot, double x, double y, double z, int level = 5) {
        return BuildBoxAt(slot, {0, 0, -z}, x, y, z, level);
    }

    // Loads a tool file into channel 0 and mounts station `station`.
    void MountTool(const std::string& toolFile, long station) {
        ASSERT_EQ(LoadToolFile(0, WriteFile("tools.tol", toolFile).c_str(), false), 0);
        ASSERT_EQ(SelectToolStation(0, station), 0);
        ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
    }

    static double Volume(long slot) {
        slBassThreadPoolWait();
        return slVolumeBass(GetStockSlot(slot)->bass);
    }
};

// One move through hook 0 on slot 0.
inline long Cut(double x0, double y0, double z0, double x1, double y1, double z1, int16_t code) {
    const qxpos a{x0, y0, z0}, b{x1, y1, z1};
    return GetKernelStockHooks().cutByMove(0, &a, &b, code);
}

} // namespace stockslots
