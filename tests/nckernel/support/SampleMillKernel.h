#pragma once

// The sample mill with the whole kernel behind a run: motion records carried out by the kernel's
// consumer, tools looked up in the kernel's tool channels, and every move cutting the stock slots.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "toolform/toolform.h"

#include <cwchar>
#include <string>

namespace samplemill {

// Fresh kernel state, then the sample mill (or the machine file given): the result of loading its
// machine file (0 when it loaded).
inline long SetUp(int32_t productMode,
                  const std::wstring& machineFile = SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch") {
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
    GetNcKernelSettings().productMode = productMode;
    GetNcProgramNaming().pnumAddress = L"O";
    GetNcChannelTable() = NcChannelTable{};
    ResetCoordinateState();
    ResetWorkCoordinateTable();
    ResetMotionState();
    // The edition's name, as the frame gives it: the standard stock each work is built into is saved
    // under it and read back only by the edition that wrote it. Without it every machine-file read
    // would build and save the stock three times and keep none.
    const wchar_t* edition = (productMode & kEditionKiv) != 0    ? L"Kiv"
                             : (productMode & kEditionTool) != 0 ? L"TOOLvorl"
                             : (productMode & kEditionVorn) != 0 ? L"Vorn"
                                                                 : nullptr;
    if (edition != nullptr) std::wcscpy(GetEnvironmentInfo().modeName, edition);
    InstallKernelStockHooks(productMode);
    const long loaded = LoadMachineFile(machineFile.c_str());
    SetMotionRecordConsumer(ApplyMotionRecord);
    SetPositionRecordWriter(PutPositionRecord);
    InstallStockCutDispatch();
    SetToolLookup(LookupChannelTool);
    GetStockCutOptions() = StockCutOptions{};
    GetRunControlState().machineReady = 1;
    GetGuiSimSettings().solidCut = 1;
    return loaded;
}

inline void TearDown() {
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
    FreeStockSlots();
    DestroyToolMagazines(0);
    SetMoveStepCutter(nullptr);
    SetCuttingDispatch(nullptr);
    SetToolLookup(nullptr);
    SetMotionRecordConsumer(nullptr);
    SetPositionRecordWriter(nullptr);
    CloseMotionFile();
    LoadMachineFile(nullptr);
}

} // namespace samplemill
