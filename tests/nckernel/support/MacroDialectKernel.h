#pragma once

// The small mill of FanucProgramKernel running programs on a macro-dialect controller row: offsets,
// work slots and kept commons start empty; messages are read with their origin and offending words.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/MacroDialect.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using Moves = std::vector<std::pair<double, double>>;

class MacroDialectKernel : public FanucProgramKernel {
protected:
    void SetUp() override {
        FanucProgramKernel::SetUp();
        for (int i = 0; i < kToolOffsetCount; ++i)
            LengthOffsetTable().geometry[i] = DiameterOffsetTable().geometry[i] = 0.0;
        // The kept commons outlive a reset; each test starts without them.
        for (vardats& v : GetMacroVariableStorage().nonVolatile)
            v = vardats{};
        for (int s = 0; s < 316; ++s)
            for (double& v : WorkCoordinateTable()[s].offset)
                v = 0.0;
        GetCoordinateState().RequestedWorkCode = 0;
        WorkIndex() = -1;
    }
    void TearDown() override {
        // MELDAS_M2A's "D2" changes the comment brackets.
        GetNcKernelSettings().commentOpen = L'(';
        GetNcKernelSettings().commentClose = L')';
        FanucProgramKernel::TearDown();
    }
    static std::vector<int32_t> Origins() {
        std::vector<int32_t> origins;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) origins.push_back(n->msg.origin);
        return origins;
    }
    static std::wstring FirstWord() {
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code != 0) return n->msg.word;
        return L"";
    }
    static bool IsNull(long n) { return Var(n).state == 0; }

    // A G10 block of tool data: which table's offset (element) takes the value, or that none does.
    struct OffsetInputCase {
        std::vector<std::wstring> options;
        const char* block;
        bool tableB;
        bool written;
    };
    void ExpectOffsetInputs(const wchar_t* row, const std::vector<OffsetInputCase>& cases, int element,
                            double value) {
        for (const OffsetInputCase& c : cases) {
            SCOPED_TRACE(c.block);
            LengthOffsetTable().geometry[element] = DiameterOffsetTable().geometry[element] = 0.0;
            Select(row, 1, c.options);
            Run(std::string(c.block) + "\nM30\n");
            const double a = LengthOffsetTable().geometry[element], b = DiameterOffsetTable().geometry[element];
            EXPECT_DOUBLE_EQ(c.tableB ? b : a, c.written ? value : 0.0);
            EXPECT_DOUBLE_EQ(c.tableB ? a : b, 0.0);
        }
    }
    // The slot the dialect selects for a work code with the block's P word (0: none).
    static double SelectedSlot(double code, double p) {
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
        w.setMark = p != 0 ? 1 : 0;
        w.value = p;
        NcCommandDef def;
        def.value = code;
        NcAddressGroup group;
        group.letter = L'G';
        CncSelectWork(&group, &def);
        w.setMark = 0;
        return WorkIndex();
    }

    // A call program that counts its passes in #100: the moves and passes it gives, no message,
    // and no call level left open.
    struct CallCase {
        const char* what;
        const char* program;
        Moves moves;
        double runs;
    };
    void ExpectCallCases(const wchar_t* row, const std::vector<CallCase>& cases) {
        for (const CallCase& c : cases) {
            SCOPED_TRACE(c.what);
            ClearMessageList(0);
            Moved().clear();
            Select(row);
            Run(std::string("#100=0\n") + c.program);
            EXPECT_TRUE(Codes().empty());
            EXPECT_EQ(Moved(), c.moves);
            EXPECT_DOUBLE_EQ(Var(100).value, c.runs);
            EXPECT_EQ(GetCallDepth(), 0);
        }
    }
};
