#pragma once

// The fixture of the tests that run whole programs on a mill into a box on the coarsest grid: the
// machine stays loaded while the cases keep it, and the programs take the end mill T1 and drill T10.

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "nckernel/support/HeidenhainKernel.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <optional>
#include <regex>
#include <string>

enum class CaseMachine { FanucMill, Heidenhain, Siemens, Osp, Meldas, Tosnuc };

class MillCaseTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        slBassThreadPoolInit(1);
    }
    void TearDown() override {
        FreeKernelHoleList();
        FreeWorkJigList(0);
        samplemill::TearDown();
        InstallKernelStockHooks(0);
        NcKernelTest::TearDown();
    }

    std::wstring MachineFile(CaseMachine machine) {
        const std::wstring sample = SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch";
        auto renamed = [&](const char* row) {
            std::string text = ReadBytes(sample);
            text.replace(text.find("FANUC_CNC"), 9, row);
            return text;
        };
        switch (machine) {
        case CaseMachine::FanucMill:
            return sample;
        case CaseMachine::Heidenhain:
            return WriteFile("heidenhain.mch", heidenhainkernel::kMachine);
        case CaseMachine::Siemens: {
            // The same mill under the Siemens controller, whose tools change with M06.
            std::string text = std::regex_replace(std::string(heidenhainkernel::kMachine),
                                                  std::regex("MACRO +HEIDENHAIN"), "MACRO     SIEMENS");
            return WriteFile("siemens.mch", text + "CHANGE_TOOL     M06\n");
        }
        case CaseMachine::Osp:
            return WriteFile("osp.mch", renamed("MACTURN"));
        case CaseMachine::Meldas:
            return WriteFile("meldas.mch", renamed("MELDAS_M") + "SET_ORIGIN      G92\n");
        case CaseMachine::Tosnuc:
            return SIM_TEST_DATA_DIR L"/nckernel/cycles/tosnuc_mill.mch";
        }
        return L"";
    }

    // The machine file loaded afresh under the edition, over a new work list of one coarse work.
    void LoadMachineFile(int32_t edition, const std::wstring& file) {
        samplemill::TearDown();
        FreeWorkJigList(0);
        EXPECT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        EXPECT_EQ(samplemill::SetUp(edition, file), 0);
        m_loaded.reset();
    }

    // No stock left, the case's machine loaded (again only when it changes) and the tools.
    void PrepareCase(CaseMachine machine) {
        FreeStockSlots();
        if (!m_loaded || *m_loaded != machine) {
            LoadMachineFile(0x20, MachineFile(machine));
            m_loaded = machine;
        }
    }
    void LoadCaseTools() {
        const std::string tools = "T1 FLAT 10 50 20\r\nT10 DRILL 8 60 2.403701\r\nD1 5.0\r\n";
        EXPECT_EQ(LoadToolFile(0, WriteFile("tools.tol", tools).c_str(), false), 0);
    }

private:
    std::optional<CaseMachine> m_loaded;
};
