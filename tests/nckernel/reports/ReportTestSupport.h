#pragma once

// The report tests' kernel: the sample mill, the sample tool file as the channel's magazine, test
// label texts with the placeholders of each label, and a fixed date.

#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/reports/ReportTime.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"

#include <cwchar>
#include <string>
#include <vector>

namespace reporttest {

// Label texts: each carries the placeholders of the values its label takes.
inline const mlxConstLanguageTag kLabels[] = {
    {12, L"Feed"},
    {226, L"--- run ---"},
    {227, L"Program: %s"},
    {228, L"Blocks: %ld, characters: %ld"},
    {229, L"Machine: %s"},
    {230, L"Date: %s"},
    {232, L"Product: %s"},
    {233, L"----------"},
    {234, L"Start"},
    {235, L"Start position X%.3lf Y%.3lf Z%.3lf"},
    {238, L"Machine position X%.3lf Y%.3lf Z%.3lf"},
    {239, L"Process %ld"},
    {240, L"Position X%.3lf Z%.3lf machine Z%.3lf"},
    {242, L"Position X%.3lf Y%.3lf Z%.3lf"},
    {244, L"Tool T%ld turret values %.4lf %.4lf"},
    {245, L"Cutting distance %16.4lf total %16.4lf"},
    {246, L"Rapid distance   %16.4lf total %16.4lf"},
    {247, L"Cutting time     %16.4lf total %16.4lf"},
    {248, L"Rapid time       %16.4lf total %16.4lf"},
    {249, L"Tool change time %16.4lf total %16.4lf"},
    {250, L"Process time     %16.4lf total %16.4lf"},
    {252, L"Tool T%ld D%ld =%.4lf"},
    {253, L"Length H%ld =%.4lf"},
    {261, L"Tools"},
    {262, L"Tool  time"},
    {263, L"----"},
    {264, L"T%ld %.4lf"},
    {267, L"Tool  time  D  H"},
    {269, L"T%ld %.4lf D%ld =%.4lf H%ld =%.4lf"},
    {702, L"Program"},
    {703, L"Channel programs"},
    {704, L"Machine"},
    {705, L"Tool change"},
    {706, L"Other"},
    {707, L"Total"},
    {708, L"Stop time"},
    {709, L"Optional stop time"},
    {710, L"Stops"},
    {711, L"Optional stops"},
    {712, L"Process report"},
    {713, L"Tool report"},
    {720, L"Process"},
    {721, L"Tool"},
    {722, L"Type"},
    {723, L"Comment"},
    {724, L"Diameter"},
    {725, L"Edge length"},
    {726, L"Length"},
    {727, L"Edge"},
    {728, L"Optimised length"},
    {729, L"H"},
    {730, L"D"},
    {731, L"Spindle"},
    {733, L"Cutting distance"},
    {734, L"Rapid distance"},
    {735, L"Cutting time"},
    {736, L"Rapid time"},
    {737, L"Other time"},
    {738, L"Process time"},
    {739, L"Accumulated"},
    {740, L"Break"},
    {741, L"Holder"},
    {742, L"Start Z"},
    {743, L"Totals"},
    {744, L"(last tool)"},
    {745, L"(no tool)"},
    {750, L"Gauge length"},
    {751, L"Stop comment"},
    {752, L"Opt 2"},
    {753, L"Ratio"},
    {754, L"Length with holder"},
    {755, L"C"},
    {756, L"Sheet"},
    {757, L"Sheet label"},
    {758, L"Stop"},
    {759, L"End"},
    {760, L"Tool change end"},
    {761, L"Stop end"},
    {9112, L"Tool report"},
    {9113, L"Files: "},
    {9114, L"Total time"},
    {9115, L"Rapid time"},
    {9116, L"Cutting time"},
    {9117, L"Other time"},
    {9118, L"Rapid distance"},
    {9119, L"Cutting distance"},
    {9122, L"Cutting time"},
    {9124, L"Cutting distance"},
};

inline tagToolMagazine*& Magazine() {
    static tagToolMagazine* m = nullptr;
    return m;
}

inline tagToolMagazine* MagazineOf(int) {
    return Magazine();
}

// The tool change's view of the magazine.
inline bool LookUp(int, int number, ToolDefinitionView& out) {
    for (tagToolList* t = Magazine() ? Magazine()->tools : nullptr; t; t = t->next) {
        if (t->kind != L'T' || t->number != number) continue;
        out = ToolDefinitionView{};
        out.typeWord = t->type;
        const double d[7] = {t->diameter, t->length, t->edgelength, t->subvalue1, t->angle, t->sublength, 0};
        for (int i = 0; i < 7; ++i)
            out.dimensions[i] = d[i];
        out.colour = t->cutcolor;
        out.holder = t->holderid;
        out.cValue = t->cvalue;
        return true;
    }
    return false;
}

// Replaces the handler of a stop word the machine file defines (M00 is M value 0).
inline void BindStop(double value, NcCommandHandler handler) {
    for (NcCommandDef* d = FindAddressGroup(L'M')->definitions; d; d = d->next)
        if (d->row >= 0 && d->kind == 1 && d->value == value) d->handler = handler;
}

inline std::wstring FixedDate() {
    return L"YYYY/MM/DD";
}

// The pieces of text between the separators (a report's lines, a CSV line's cells).
inline std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

class ReportRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        SetMessLanguageTable(kLabels, sizeof(kLabels) / sizeof(kLabels[0]));
        ResetMotionState();
        ASSERT_EQ(LoadMachineFile(Sample("machines/vertical_mill_3axis.mch").c_str()), 0);
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
        // Half a minute per machine stop (the mill gives no stop time); the tool-change time is
        // the mill's TOOLCHANGE_TIME.
        GetRunControlState().programStopTime = 0.5;
        Magazine() = qxlCreateToolMagazine();
        ASSERT_GE(qxlBuildToolMagazine(Magazine(), Sample("tools/sample.tol").c_str(), 0, 0, false), 0);
        SetToolLookup(LookUp);
        SetReportMagazineSource(MagazineOf);
        SetMotionRecordConsumer(ApplyMotionRecord);
        SetReportDateSource(FixedDate);
        GetKernelTimeConvert().unit = 1;
        // The product line names the edition (none of the Kiv and Vorn bits is set here).
        m_keptEnvironment = GetEnvironmentInfo();
        std::wcscpy(GetEnvironmentInfo().modeName, L"TOOLvorl");
        ResetReportColumns();
        FreeReportSheets();
        GetReportState() = ReportState{};
        m_report = WriteFile("report.txt", "");
        SetKernelPath(18, 0, m_report, 1);
    }
    void TearDown() override {
        GetEnvironmentInfo() = m_keptEnvironment;
        CloseReportTextFile();
        SetReportDateSource(nullptr);
        SetMotionRecordConsumer(nullptr);
        SetReportMagazineSource(nullptr);
        SetToolLookup(nullptr);
        qxlDestroyToolMagazine(Magazine());
        Magazine() = nullptr;
        FreeReportSheets();
        ResetReportColumns();
        LoadMachineFile(nullptr);
        SetMessLanguageTable(nullptr, 0);
        NcKernelTest::TearDown();
    }
    static std::wstring Sample(const std::string& name) {
        return platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/" + name);
    }
    // Loads the program under its own name, resets the kernel and runs the report as the report
    // export does.
    int Report(const std::wstring& path) {
        EXPECT_EQ(LoadNcProgram(path), 0);
        SetKernelPath(5, 0, path, 1);
        treset_sw(0);
        BuildProcessReportRows();
        SetReportDecimals();
        return RunProcessReport();
    }
    // An ordinary continuous run of the program, through its machine stops.
    void RunContinuously(const std::wstring& path) {
        ASSERT_EQ(LoadNcProgram(path), 0);
        SetKernelPath(5, 0, path, 1);
        treset_sw(0);
        GetRunControlState().m00NoStop = 1;
        contexec();
    }
    std::wstring m_report;
    EnvironmentInfo m_keptEnvironment;
};

} // namespace reporttest
