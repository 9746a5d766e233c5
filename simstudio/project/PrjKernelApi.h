// The kernel exports the project sections call, gathered in one table so that the sections can run
// against the real kernel or an in-memory one. An empty entry is an export this build does not have:
// a section whose exports are not all there stays off (its lines are kept and written back).
#pragma once

#include "cutsolid/sltypes.h"
#include "nckernel/DxfInterface.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/WorkRecorderSettings.h"
#include "nckernel/WrkJigInterface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PrjKernelApi {
    // Project framing.
    std::function<int32_t()> guiInitLoadPrj;
    std::function<int32_t(const wchar_t* projectPath)> guiTermLoadPrj;
    std::function<int32_t()> guiInitSavePrj;

    // Paths and folders by kind (int slot 0) and index (int slot 1), text in path slot 0.
    std::function<int32_t(tagGUIPackParams*)> guiGetPathName;
    std::function<void(const tagGUIPackParams&)> guiSetPathName;
    std::function<int32_t(tagGUIPackParams*)> guiGetDirName;
    std::function<void(const tagGUIPackParams&)> guiSetDirName;
    std::function<void(std::wstring&)> guiGetSafeMonPath;
    std::function<void(const std::wstring&)> guiSetSafeMonPath;

    // Settings groups.
    std::function<int32_t(int32_t group, tagGUIPackParams*)> guiGetSimSetting;
    std::function<int32_t(int32_t group, tagGUIPackParams*, bool rebuild)> guiSetSimSetting;

    // Works, jigs, chucks and the four work set-up entries.
    std::function<int32_t()> guiGetWUDCnt;
    std::function<int32_t(int32_t entry, tagGUIPackParams*)> guiGetWUDParamsWJ;
    std::function<void(int32_t entry, int32_t kind, qxpos position, wchar_t rebuild)> guiSetWUDParamsWJ;
    std::function<void(int32_t entry)> guiCreateWUD;
    std::function<int32_t(int32_t* works, int32_t* jigs, int32_t* chucks)> guiGetAllItemCntWJ;
    std::function<int32_t(int32_t entry, int32_t count, tagWrkJigInterface*)> guiGetWorkParamsWJ;
    std::function<int32_t(int32_t entry, int32_t count, tagWrkJigInterface*)> guiGetJigParamsWJ;
    std::function<int32_t(int32_t entry, int32_t count, tagWrkJigInterface*)> guiGetChuckParamsWJ;
    std::function<int32_t(int32_t entry, tagWrkJigInterface*)> guiSetWorkParamsWJ;
    std::function<int32_t(int32_t entry, tagWrkJigInterface*)> guiSetJigParamsWJ;
    std::function<int32_t(int32_t entry, tagWrkJigInterface*)> guiSetChuckParamsWJ;
    std::function<void(int32_t kind, tagWrkJigInterface*)> guiGetDefaultParamWJ;
    std::function<void(int32_t shapeKind, double* params, double* oldParams, wchar_t toOld)>
        guiConvShapeParamWJ;
    std::function<void(wchar_t& masterFlag, std::vector<std::wstring>& masterFiles, wchar_t& lastOpenFlag,
                       std::vector<std::wstring>& workFiles)>
        guiGetMasterModel;
    std::function<void(wchar_t masterFlag, wchar_t lastOpenFlag, const std::vector<std::wstring>& files)>
        guiSetMasterModel;

    // Machine axes and work coordinates.
    std::function<void(tagGUIPackParams*)> guiGetAxisCenter;
    std::function<void(tagGUIPackParams*)> guiSetAxisCenter;
    std::function<int32_t()> guiGetInitialToolFromM;
    std::function<void(int32_t code)> guiSetInitialToolFromM;
    std::function<int32_t(int32_t axis, tagGUIPackParams*)> guiGetAxisPosSetting;
    std::function<int32_t(int32_t axis, tagGUIPackParams*)> guiSetAxisPosSetting;
    std::function<std::wstring(int32_t index)> guiGetWorkCoordName;
    std::function<void(int32_t index, const std::wstring& name)> guiSetWorkCoordName;
    std::function<void(int32_t index, tagGUIPackParams&)> guiGetWorkCoordOffset;
    std::function<void(int32_t index, const tagGUIPackParams&)> guiSetWorkCoordOffset;
    std::function<void(int32_t index, tagGUIPackParams&)> guiGetWorkCoordOffsetOld;
    std::function<void(int32_t index, const tagGUIPackParams&)> guiSetWorkCoordOffsetOld;
    std::function<void(int32_t index, tagGUIPackParams&)> guiGetWorkCoordFixtureOffset;
    std::function<void(int32_t index, const tagGUIPackParams&)> guiSetWorkCoordFixtureOffset;
    std::function<unsigned char()> guiIsVmActAxis;
    std::function<void(qxpos xyz, qxpos uvw)> guiSetInitAxis;
    std::function<void(int32_t n, qxpos xyz)> guiSetReferenceAxis;
    std::function<void()> guiConvertWorkCoordOffset;

    // Display options, tool colours, turning display and comparison.
    std::function<wchar_t()> guiGetLineColorModePrj;
    std::function<void(wchar_t mode)> guiSetLineColorModePrj;
    std::function<wchar_t()> guiGetToolShow;
    std::function<void(wchar_t bits)> guiSetToolShow;
    std::function<void(int32_t type, wchar_t edge, wchar_t shank, wchar_t holder)> guiSetToolColor;
    std::function<int32_t(int32_t* mode, double* beginAngle, double* endAngle, int32_t* type)>
        guiGetSolidDispT;
    std::function<int32_t(int32_t* mode, double* beginAngle, double* endAngle, int32_t* type)>
        guiSetSolidDispT;
    std::function<void(tagGUIPackParams*)> guiGetModelCompT;
    std::function<void(tagGUIPackParams*)> guiSetModelCompT;

    // Process sheet and work properties (section output, measurement collation).
    std::function<void(wchar_t* text, int32_t* options)> guiGetReportItemSetting;
    std::function<void(const wchar_t* first, const wchar_t* second, int32_t options)> guiSetReportItemSetting;
    std::function<void(tagGUIPackParams*)> guiGetSectionInfo;
    std::function<void(int32_t mode, const std::wstring& file)> guiSetSectionOut;
    std::function<void(const std::wstring& leader, const std::wstring& separator,
                       const std::wstring& continuation, const std::wstring& terminator)>
        guiSetSectionString;
    std::function<void(tagGUIPackParams*)> guiGetMeasureCollate;
    std::function<void(tagGUIPackParams*)> guiSetMeasureCollate;

    // Simulation settings outside the groups.
    std::function<double()> guiGetThickSetting;
    std::function<void(double)> guiSetThickSetting;
    std::function<void(tagGUIPackParams*)> guiGetPlotOutSetting;
    std::function<void(tagGUIPackParams*)> guiSetPlotOutSetting;
    std::function<void(int32_t& index, wchar_t& stopAtAllErrors, wchar_t& noStopOnErrors)>
        guiGetStdBreakPointPrj;
    std::function<void(int32_t index)> guiSetStdBreakPointPrj;
    std::function<uint32_t()> guiSafeMon_GetBlocks;
    std::function<void(int32_t)> guiSafeMon_SetBlocks;
    std::function<int32_t()> guiGetMdlMemSize;
    std::function<void(int32_t)> guiSetMdlMemSize;
    std::function<int32_t()> guiGetOpSkipPrj;
    std::function<void(int32_t)> guiSetOpSkipPrj;
    std::function<wchar_t()> guiGetOpStop;
    std::function<void(wchar_t)> guiSetOpStop;
    std::function<std::wstring()> guiGetWorkRecorderDataPath;
    std::function<void(const std::wstring&)> guiSetWorkRecorderDataPath;
    std::function<void(QxWorkRecorderSettings&)> guiGetWorkRecorderSetting;
    std::function<void(int32_t set, int32_t clear)> guiSetWorkRecorderTrigger;
    std::function<void(int32_t kind, const std::vector<std::wstring>* names)> guiSetWorkRecorderSubProgram;

    // Status panel.
    std::function<void(std::vector<std::wstring>& items, std::vector<std::wstring>& macros,
                       std::vector<std::wstring>& relative, std::wstring& rotShow)>
        guiGetStatItemPrj;
    std::function<void(const std::vector<std::wstring>& items, const std::vector<std::wstring>& macros,
                       const std::vector<std::wstring>& relative, const std::wstring& rotShow)>
        guiSetStatItemPrj;
    std::function<bool(const std::wstring& name)> guiIsStatName;

    // View postures: the count since the last reset (-1 when the kernel keeps none), storing a view's
    // posture, reading stored posture j as its text (above 0 when there is one), restoring a list.
    std::function<int32_t()> guiGetLastViewCnt;
    std::function<int32_t(int32_t view)> guiSaveLastViewInfo;
    std::function<int32_t(int32_t index, std::wstring& text)> guiGetLastPstInfo;
    std::function<void(const std::vector<std::wstring>& postures)> guiSetPstInfo;

    // Feed optimisation: switches, values, the load settings and the removal-volume defaults.
    std::function<void(tagGUIPackParams*)> guiGetOptimParams;
    std::function<int32_t(tagGUIPackParams*)> guiGetLoadSetting;
    std::function<int32_t(tagGUIPackParams*)> guiGetLoadOptSetting;
    std::function<void(int16_t)> guiSetOptF, guiSetOptT, guiSetOptZ, guiSetOptNoCallMacro,
        guiSetOptNoAutoVerify, guiSetOptmsPeriodout, guiSetOptmsTapeout, guiSetOptfsFs, guiSetOptzsOptimA,
        guiSetOptM, guiSetLoadPerSpin, guiSetLoadOnlyMax, guiSetLoadOptSaveNcDir;
    std::function<void(double)> guiSetOptmsEdge, guiSetOptmsTool, guiSetOptmsZretract, guiSetOptfsMax,
        guiSetOptfsMin, guiSetOptDefaultF, guiSetOptfsPitch, guiSetOptfsDist, guiSetOptfsPitch_mpr,
        guiSetOptmtsOverrideS;
    std::function<void(int32_t index, double value, int16_t force)> guiSetOptzsDF, guiSetOptzsD;
    std::function<void(const std::wstring& path)> guiSetLoadOptFilePath;

    // Model comparison.
    std::function<void(tagGUIPackParams*)> guiGetModelCompN;
    std::function<void(tagGUIPackParams*)> guiSetModelCompN;
    std::function<qxpos()> guiGetEditInputGravityModelCompN;

    // DXF drawings.
    std::function<int32_t(int32_t kind, tagGUIPackParams*)> guiGetDxfDisplaySetting;
    std::function<int32_t(int32_t kind, tagGUIPackParams*)> guiSetDxfDisplaySetting;
    std::function<void(qxDxfInterface&)> guiGetDxfPrjInterface;
    std::function<void(qxDxfInterface&)> guiSetDxfPrjInterface;

    // The application's custom-sheet flag (settings value "ProcessSheetCustom").
    bool processSheetCustom = false;
    // The application's edition flags (SOLID 0x1, TIRSO 0x2, TOOL 0x4, TURN 0x8, Kiv 0x10, Vorn 0x20).
    int32_t productMode = 0x20;
};

// The table the managers created from now on use; null restores the empty table.
void SetPrjKernelApi(const PrjKernelApi* api);
const PrjKernelApi& CurrentPrjKernelApi();

// Pack text helpers (the pack holds 16-bit text).
std::wstring PackPath(const tagGUIPackParams& pack, int slot);
// Whether a path fits the kernel's 259-character path slots (counted in UTF-16 units).
bool FitsPackPath(const std::wstring& path);
// A path that does not fit the slot's 259 characters is written as no path, never cut.
void SetPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text);
std::wstring PackText(const tagGUIPackParams& pack, int slot);
void SetPackText(tagGUIPackParams& pack, int slot, const std::wstring& text);
