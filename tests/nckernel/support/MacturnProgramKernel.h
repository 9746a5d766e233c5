#pragma once

// The small mill of the Fanuc-style dialect tests on the MACTURN row: O words name programs, and
// the dialect's common and named variables are read as the user interface and the dialect read them.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/interp/CallCommands.h"

#include <cwchar>
#include <string>
#include <vector>

class MacturnProgramKernel : public FanucProgramKernel {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
        ClearCallCodes();
        Select(L"MACTURN");
    }
    void TearDown() override {
        ClearCallCodes();
        GetMacroLoopLimits() = MacroLoopLimits{};
        FanucProgramKernel::TearDown();
    }
    // The formats of an ordinary machine; T takes the tool's offset number after the point.
    const wchar_t* AddressLine() override {
        return L"G3.1M2.0X4.3Y4.3Z4.3I4.3J4.3K4.3R4.3F5.3N5.0P5.0L4.0O4.0/"
               L"A4.3B4.3C4.3D4.0E4.0H4.0Q4.3S5.0T4.2U4.3V4.3W4.3";
    }
    // Common variable VCn as the user interface reads it.
    static vardats Common(long n) {
        vardats v;
        GetControllerSelection().installedEvaluator(7005, nullptr, &v, static_cast<uint64_t>(n), nullptr, nullptr,
                                                    nullptr);
        return v;
    }
    static vardats Named(const wchar_t* name) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        CncReadVariable(&v, -1);
        return v;
    }
    // Runs each program: it posts only its alarm and makes no move.
    void ExpectAlarmWithoutMoves(const std::vector<std::pair<std::string, long>>& cases) {
        for (const auto& [program, code] : cases) {
            SCOPED_TRACE(program);
            ClearMessageList(0);
            Moved().clear();
            Run(program);
            EXPECT_EQ(Codes(), std::vector<long>{code});
            EXPECT_TRUE(Moved().empty());
        }
    }
};
