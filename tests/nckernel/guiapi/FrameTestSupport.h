#pragma once

// A started kernel for the frame tests: parameter fields of one edition, guiInitDll, and the stop at
// the end of the scope; a private temporary folder.

#include "nckernel/GuiKernel.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

struct FrameKernel {
    explicit FrameKernel(int editionField, long flags = 1) {
        ResetNcKernelState();
        ResetGuiSettings();
        tagGUIPackParams pack{};
        pack.bFlag[editionField] = 1;
        pack.bFlag[kFieldSingleThread] = 1; // one cutting worker is enough for the tests
        paramResult = guiInitParamFields(pack);
        initResult = guiInitDll(flags);
    }
    ~FrameKernel() { Stop(); }
    void Stop() {
        if (stopped) return;
        stopped = true;
        guiTermDll();
        ResetNcKernelState();
        if (!HasMessageList()) InitMessageList();
    }
    long paramResult = 0;
    long initResult = 0;
    bool stopped = false;
};

struct TempFolder {
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path =
            std::filesystem::temp_directory_path() / (std::string("guiapi-") + info->test_suite_name() + "-" +
                                                      info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
