// The macro debugger's records: what one block records, calls and returns, the four files and the
// selection of a recorded block.

#include "nckernel/MacroDebugRecords.h"
#include "nckernel/cnc/MacroRecorder.h"
#include "nckernel/nctext/NcMessageList.h"

#include "nckernel/support/FanucProgramKernel.h"
#include "nckernel/support/KernelLockWait.h"

#include <fstream>
#include <functional>

namespace {

using MacroDebugRecordsTest = FanucObjectKernel;

std::string Bytes(const std::wstring& path) {
    std::ifstream in(platform::NativePath(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(MacroDebugRecordsTest, OneBlockReadingThriceAndAssigningTwice) {
    MacroRecorder& recorder = GetActiveCnc()->Recorder;
    recorder.RecordingEnabled = true;
    recorder.Reset();
    LoadText("#1=#1+#1+#1\n");
    GetNcRunState().RunMode = 1201;
    GetRunControlState().currentBlockNumber = 7;
    GetNcTextBuffer().currentBlockPos = 1;
    for (double v : {1.0, 2.0, 3.0})
        recorder.RecordRead(v, L"#00001");
    recorder.RecordWrite(4.0, L"#00001");
    GetRunControlState().currentBlockNumber = 7;
    recorder.RecordWrite(5.0, L"#00001");
    GetNcRunState().RunMode = 0;
    const MDBGRecords& r = recorder.Records;
    EXPECT_EQ(r.references.at(L"#00001").size(), 1u);
    EXPECT_EQ(r.assigns.at(L"#00001").size(), 2u);
    EXPECT_EQ(r.accesses.at(L"#00001").size(), 3u);
    ASSERT_EQ(r.blocks.size(), 1u);
    EXPECT_EQ(r.blocks.at(7).text, L"#1=#1+#1+#1");
    EXPECT_EQ(r.blocks.at(7).textPos, 0);
    // Attributes, and the record kinds by type.
    EXPECT_EQ(r.GetVarAttrs(), (std::vector<std::pair<std::wstring, int>>{{L"#00001", 3}}));
    EXPECT_EQ(&r.GetRecord(1), &r.assigns);
    EXPECT_EQ(&r.GetRecord(2), &r.references);
    for (int other : {0, 3, -1})
        EXPECT_EQ(&r.GetRecord(other), &r.accesses);
}

TEST_F(MacroDebugRecordsTest, CallsAndReturnsAndTheCallFiles) {
    GetActiveCnc()->Recorder.RecordingEnabled = true;
    Run("O0001\n#100=1\nM98 P0100\nM30\nO0100\n#101=#100\nM99\n");
    MDBGRecords copy;
    ASSERT_TRUE(guiGetMDBGRecords(copy));
    ASSERT_EQ(copy.calls.size(), 3u);
    auto it = copy.calls.begin();
    EXPECT_EQ(it->name, L"main");
    ++it;
    EXPECT_EQ(it->name, L"O0100");
    EXPECT_TRUE(it->isCall);
    ++it;
    // The return carries the program returned to.
    wchar_t mainName[16];
    std::swprintf(mainName, 16, L"O%04.0f", GetNcProgramNaming().programNumber);
    EXPECT_EQ(it->name, mainName);
    EXPECT_FALSE(it->isCall);
    const std::string main(mainName, mainName + std::wcslen(mainName));
    EXPECT_EQ(copy.callCounts, (std::map<std::wstring, int32_t>{{L"O0100", 1}}));

    const std::wstring withReturns = m_dir.wstring() + L"/calls.txt";
    ASSERT_TRUE(copy.OutputCalls(withReturns, true));
    const int32_t call = std::next(copy.calls.begin())->ibn;
    const int32_t back = copy.calls.back().ibn;
    EXPECT_EQ(Bytes(withReturns), "output calls\r\n+main < [0] \r\n++O0100 < [" + std::to_string(call) +
                                      "] M98 P0100\r\n+" + main + " < [" + std::to_string(back) +
                                      "] M99\r\n");
    ASSERT_TRUE(copy.OutputCalls(withReturns, false));
    EXPECT_EQ(Bytes(withReturns),
              "output calls\r\n+main < [0] \r\n++O0100 < [" + std::to_string(call) + "] M98 P0100\r\n");
    const std::wstring list = m_dir.wstring() + L"/list.txt";
    ASSERT_TRUE(copy.OutputCallsList(list));
    EXPECT_EQ(Bytes(list), "output calls list\r\n" + main + "\r\nO0100\r\nmain\r\n");
    const std::wstring vars = m_dir.wstring() + L"/vars.csv";
    ASSERT_TRUE(copy.OutputVariablesList(vars));
    // The left side of an assignment is read as well.
    EXPECT_EQ(Bytes(vars), "var name,attr\r\n#00100,AR\r\n#00101,AR\r\n");
    // An unwritable path writes nothing and says so.
    EXPECT_FALSE(copy.OutputCalls(L"/nonexistent-folder/calls.txt", true));
}

TEST_F(MacroDebugRecordsTest, CallsAndReturnsCountTowardsTheRecordLimit) {
    // A loop of calls records a call and its block each time: without a limit on them the records
    // grow with the run.
    MacroRecorder& recorder = GetActiveCnc()->Recorder;
    recorder.RecordingEnabled = true;
    recorder.Reset();
    LoadText("M98 P0100\n");
    GetNcRunState().RunMode = 1201;
    GetRunControlState().currentBlockNumber = 1;
    GetNcTextBuffer().currentBlockPos = 1;
    const long before = GetMessageTotalCount();
    recorder.RecordCall(true);
    recorder.RecordCall(false);
    for (int64_t i = 0; i + 3 < kMacroRecordLimit; ++i)
        recorder.RecordWrite(1.0, L"#00001");
    recorder.RecordCall(true); // the last record the limit takes
    EXPECT_EQ(recorder.Records.calls.size(), 4u) << "main and three calls or returns";
    EXPECT_EQ(GetMessageTotalCount(), before);
    GetRunControlState().currentBlockNumber = 2;
    recorder.RecordCall(false);
    recorder.RecordCall(true);
    recorder.RecordWrite(2.0, L"#00001");
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(recorder.Records.calls.size(), 4u);
    EXPECT_EQ(recorder.Records.assigns.at(L"#00001").size(), static_cast<size_t>(kMacroRecordLimit - 3));
    EXPECT_EQ(recorder.Records.blocks.count(2), 0u) << "no block is recorded for a refused call";
    EXPECT_EQ(GetMessageTotalCount(), before + 1) << "one message when recording stops";
    recorder.Reset();
}

TEST_F(MacroDebugRecordsTest, AssignmentsFileQuotesItsFields) {
    MDBGRecords r;
    r.Clear();
    r.assigns[L"#00101"] = {{1.5, 4, true}, {-2.0, 9, true}};
    r.blocks[4] = {L"G01 X10. (A,B)", 20, 1, 0};
    const std::wstring path = m_dir.wstring() + L"/mdbg-storevar.csv";
    ASSERT_TRUE(r.OutputAssigns(path));
    EXPECT_EQ(Bytes(path), "output stores\r\nvar name,ibn,nest,value,block\r\n"
                           "#00101,4,1,1.500000,\"G01 X10. (A,B)\"\r\n#00101,9,0,-2.000000,\r\n\r\n");
    // Writing looked up block 9 without adding it.
    EXPECT_EQ(r.blocks.count(9), 0u);
}

TEST_F(MacroDebugRecordsTest, SelectionLastsWhileTheSameTextIsLoaded) {
    GetActiveCnc()->Recorder.RecordingEnabled = true;
    Run("O0001\nG90\n#100=1\nM30\n");
    MDBGRecords copy;
    ASSERT_TRUE(guiGetMDBGRecords(copy));
    ASSERT_EQ(copy.assigns.count(L"#00100"), 1u);
    const int32_t block = copy.assigns.at(L"#00100").front().ibn;
    long out = -1;
    ASSERT_TRUE(guiSetMacroRecorderObj(block));
    const wchar_t* text = guiGetMacroRecorderObj(&out);
    EXPECT_EQ(out, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, 6), L"#100=1");
    EXPECT_FALSE(guiSetMacroRecorderObj(9999));
    EXPECT_EQ(guiGetMacroRecorderObj(&out), nullptr);
    // A reload leaves no pointer into the old text.
    ASSERT_TRUE(guiSetMacroRecorderObj(block));
    LoadText("G90\n");
    EXPECT_EQ(guiGetMacroRecorderObj(&out), nullptr);
}

// Recording runs on the worker under the kernel lock: the pane's copy and selection wait for it
// instead of reading the maps while a block adds to them.
TEST_F(MacroDebugRecordsTest, TheExportsWaitForTheKernelLock) {
    GetActiveCnc()->Recorder.RecordingEnabled = true;
    Run("O0001\n#100=1\nM30\n");
    MDBGRecords copy;
    const struct {
        const char* name;
        std::function<void()> call;
    } exports[] = {
        {"guiGetMDBGRecords", [&] { guiGetMDBGRecords(copy); }},
        {"guiSetMacroRecorderObj", [] { guiSetMacroRecorderObj(1); }},
        {"guiGetMacroRecorderObj",
         [] {
             long out = -1;
             guiGetMacroRecorderObj(&out);
         }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        ExpectWaitsForKernelLock(e.call);
    }
    EXPECT_EQ(copy.assigns.count(L"#00100"), 1u);
}

} // namespace
