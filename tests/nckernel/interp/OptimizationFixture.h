#pragma once

// Kernel state for the feed-optimisation tests: settings as a run would have them after the reset,
// an empty optimisation window and the expanded output going to a file in the test's folder.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/FeedOptimizer.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/interp/TapeOut.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/CuttingLoad.h"

#include "../support/NcKernelTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class OptimizationTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetGuiSettings();
        GetCuttingLoadTotals() = CuttingLoadTotals{};
        GetNcMachineSettings().leastIncrement = 0.001;
        GetNcMachineSettings().lathe = 0;
        GetNcInterpreterState() = NcInterpreterState{};
        ResetCoordinateState();
        GetFeedRateState().currentFeed = 0;
        GetOptimizationState() = OptimizationState{};
        GuiOptimSettings& o = GetGuiOptimSettings();
        o.f = 1;
        o.periodOut = 1;
        o.feedPitch = 1;
        o.minFeed = 10;
        o.maxFeed = 1000;
        ValidateOptimizationSettings();
        GetOptimizationState().effectiveMaxFeed = 1000;
        GetOptimizationState().toolOptimisable = true;
        ResetOptimizationWindow();
        InstallMoveOptimizer();
        GetOptimizationWindow().mode = 1;
        m_program = (m_dir / "part.nc").wstring();
        GetNcKernelSettings().ncProgramPath = m_program;
    }
    void TearDown() override {
        CloseTapeOutFile();
        GetNcKernelSettings().ncProgramPath.clear();
        ResetGuiSettings();
        GetCuttingLoadTotals() = CuttingLoadTotals{};
        GetOptimizationState() = OptimizationState{};
        ResetOptimizationWindow();
        NcKernelTest::TearDown();
    }

    // A line move: its block's line collected first, as the block step hands it over.
    static void QueueLine(int32_t kind, const std::wstring& line, std::vector<double> from,
                          std::vector<double> to, double programmedFeed = 0.0) {
        CurrentOptimizedMove().lines.push_back(line);
        if (programmedFeed > 0.0) GetFeedRateState().currentFeed = programmedFeed;
        QueueOptimizedMove(kind, kOptMoveLine, from.data(), to.data());
    }

    // The output file's lines, once it is closed.
    std::vector<std::string> OutputLines(const std::string& name = "part.opt") {
        CloseTapeOutFile();
        std::ifstream in(m_dir / name, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    static long LastMessageCode() {
        const NcMessageNode* m = GetLastPostedMessage();
        return m ? m->msg.code : 0;
    }

    std::wstring m_program;
};
