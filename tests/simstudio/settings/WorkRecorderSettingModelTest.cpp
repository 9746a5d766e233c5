// The work recorder's settings without windows: what is read from the kernel, what goes back at
// OK, and the same against the kernel's own exports.
#include "simstudio/settings/WorkRecorderSettingModel.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/NcKernelCalls.h"

#include "nckernel/GuiWorkRecorder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The recorder as the page sees it, every write logged in order.
class RecorderKernel : public KernelCalls {
public:
    QxWorkRecorderSettings settings;
    std::vector<std::wstring> programs;
    std::wstring path;
    std::vector<std::wstring> log;

    void guiGetWorkRecorderSetting(QxWorkRecorderSettings& out) override { out = settings; }
    void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names) override {
        names.insert(names.end(), programs.begin(), programs.end());
    }
    std::wstring guiGetWorkRecorderDataPath() override { return path; }
    void guiSetWorkRecorderTrigger(int32_t set, int32_t clear) override {
        log.push_back(L"trigger " + std::to_wstring(set) + L" " + std::to_wstring(clear));
    }
    void guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names) override {
        std::wstring entry = L"sub " + std::to_wstring(mode);
        if (names == nullptr) entry += L" null";
        else
            for (const std::wstring& name : *names) entry += L" " + name;
        log.push_back(entry);
    }
    void guiSetWorkRecorderDataPath(const std::wstring& folder) override { log.push_back(L"path " + folder); }
};

std::vector<int> CheckedFlags(const WorkRecorderSettingModel& model) {
    std::vector<int> flags;
    for (const auto& target : model.Targets()) flags.push_back(target.checked);
    return flags;
}

TEST(WorkRecorderSettingModelTest, LoadListsTheLoadedProgramsInTheKernelsOrderCheckedByTheSet) {
    RecorderKernel kernel;
    kernel.settings.triggers = 0x5;
    kernel.settings.subprogramMode = 2;
    kernel.settings.subprograms = {L"O100", L"O9000"}; // O9000 is not loaded
    kernel.programs = {L"MAIN", L"O300", L"O100"};
    kernel.path = L"/data/rec/";
    WorkRecorderSettingModel model;
    model.Load(kernel);
    EXPECT_EQ(model.Triggers(), 0x5);
    EXPECT_EQ(model.SubprogramMode(), 2);
    EXPECT_EQ(model.DataPath(), L"/data/rec/");
    ASSERT_EQ(model.Targets().size(), 3u);
    EXPECT_EQ(model.Targets()[0].name, L"MAIN");
    EXPECT_EQ(model.Targets()[1].name, L"O300");
    EXPECT_EQ(model.Targets()[2].name, L"O100");
    EXPECT_EQ(CheckedFlags(model), (std::vector<int>{0, 0, 1}));

    // A second load rebuilds the list rather than adding to it.
    kernel.programs = {L"O100"};
    model.Load(kernel);
    EXPECT_EQ(CheckedFlags(model), (std::vector<int>{1}));
}

TEST(WorkRecorderSettingModelTest, ApplyReplacesTheTriggersAndWritesTheCheckedNamesInListOrder) {
    struct Case {
        const char* what;
        int32_t triggers, mode;
        std::vector<long> toggled;
        std::wstring folder;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"nothing checked, no folder", 0, 0, {}, L"",
         {L"trigger 0 7", L"trigger 0 0", L"sub 0 O100"}},
        {"all triggers, listed mode, a folder", 0x7, 2, {0}, L"/rec",
         {L"trigger 0 7", L"trigger 7 0", L"sub 2 MAIN O100", L"path /rec"}},
        {"bits beyond the three are not sent", 0xFA, 1, {2}, L"",
         {L"trigger 0 7", L"trigger 2 0", L"sub 1"}},
        {"names are written outside the listed mode too", 0x2, 1, {1, 0}, L"",
         {L"trigger 0 7", L"trigger 2 0", L"sub 1 MAIN O300 O100"}},
    };
    for (const Case& c : cases) {
        RecorderKernel kernel;
        kernel.settings.subprograms = {L"O100", L"O9000"};
        kernel.programs = {L"MAIN", L"O300", L"O100"};
        WorkRecorderSettingModel model;
        model.Load(kernel);
        for (long row : c.toggled) EXPECT_TRUE(model.Toggle(row)) << c.what;
        model.Apply(kernel, c.triggers, c.mode, c.folder);
        EXPECT_EQ(kernel.log, c.expected) << c.what;
    }
}

TEST(WorkRecorderSettingModelTest, ToggleRefusesRowsThatAreNotThere) {
    RecorderKernel kernel;
    kernel.programs = {L"A", L"B"};
    WorkRecorderSettingModel model;
    model.Load(kernel);
    for (long row : {-1L, 2L, 100L}) EXPECT_FALSE(model.Toggle(row)) << row;
    EXPECT_EQ(CheckedFlags(model), (std::vector<int>{0, 0}));
    EXPECT_TRUE(model.Toggle(1));
    EXPECT_TRUE(model.Toggle(1));
    EXPECT_EQ(CheckedFlags(model), (std::vector<int>{0, 0}));
}

TEST(WorkRecorderSettingModelTest, TheProgramsWiringReachesTheKernelsRecorder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wrsetting_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    QxWorkRecorderSettings before;
    ::guiGetWorkRecorderSetting(before);

    NcKernelCalls kernel;
    ::guiSetWorkRecorderSubProgram(2, nullptr);
    ::guiSetWorkRecorderTrigger(0x1, 0);
    WorkRecorderSettingModel model;
    model.Load(kernel);
    EXPECT_EQ(model.SubprogramMode(), 2);
    EXPECT_EQ(model.Triggers() & 0x7, 0x1);
    model.Apply(kernel, 0x6, 1, folder.wstring() + L"/");

    QxWorkRecorderSettings after;
    ::guiGetWorkRecorderSetting(after);
    EXPECT_EQ(after.triggers & 0x7, 0x6);
    EXPECT_EQ(after.subprogramMode, 1);
    EXPECT_TRUE(after.subprograms.empty()); // no program is loaded, so none can be checked
    const std::filesystem::path stored(::guiGetWorkRecorderDataPath());
    EXPECT_TRUE(std::filesystem::equivalent(stored, folder)) << stored;

    ::guiSetWorkRecorderTrigger(before.triggers, 0x7);
    const std::vector<std::wstring> names(before.subprograms.begin(), before.subprograms.end());
    ::guiSetWorkRecorderSubProgram(before.subprogramMode, &names);
    std::filesystem::remove_all(folder);
}

} // namespace
