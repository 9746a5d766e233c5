// The program's settings values that the settings file fills at start-up and its savers read.
#pragma once

#include <cstdint>
#include <string>

// Decimals of the numbers the program shows in its panes and dialogs ("%.4lf").
inline constexpr int kDisplayDecimals = 4;

struct EnvRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EnvRect&) const = default;
};

struct EnvValues {
    uint32_t CommonFlags = 0;      // 0x1 PrjNoUpdate, 0x2 SaveEachWatch, 0x4 editor set, 0x8 PrjLoadDefault,
                                   // 0x20 PrjSaveOldType, 0x40 PrjSaveAbsPath, 0x80 DisableAnimation
    std::wstring TextEditor;       // 259 characters kept
    std::wstring NcExt;            // 255
    std::wstring NcEditorFontName; // 31
    std::wstring NcEditorFontNameZh; // 31
    int32_t NcEditorFontSize = 10;
    uint32_t NcEditorColorFore[9] = {};
    uint32_t NcEditorColorBack[9] = {};
    int32_t NcEditorShowOption = 1;
    int32_t NcEditorFindOption = 2;
    std::wstring NcPrintFontName; // 31
    int32_t NcPrintFontSize = 10;
    int32_t NcPrintColumns = 1;
    std::wstring NcPrintSpaces;    // 255
    std::wstring NcPrintHeader[3]; // left, centre, right; 255 each
    std::wstring NcPrintFooter[3];
    std::wstring NcPrintName; // 31
    int16_t NcPrintPageSize = 9;
    int16_t NcPrintOrientation = 1;
    int32_t ScreenShotSaveFormat = 0;
    std::wstring ScreenShotSaveFolder; // 255
    std::wstring ScreenShotFileName;   // 255
    int32_t ScreenShotWidth = 100;
    int32_t ScreenShotHeight = 100;
    uint32_t ScreenShotFlags = 1; // 0x1 keep aspect, 0x2 clipboard, 0x4 each time, 0x8 background mode
    uint32_t ScreenShotBkColor = 0xFFFFFF;
    int32_t DefaultViewShowElm = 99;
    int32_t HideVersion = 0;
    int16_t ToolNotCont = 0;
    int16_t ToolSysValueManual = 0;
    int32_t FileWatcher = 1;
    int32_t GatherOSVersion = 1;
    int32_t ProcessSheetCustom = 0;
    int32_t WorkScrap = 0;
    int32_t ProcessTableSetting = 0;
    int32_t EnableClassicNC = 0;
    int32_t MacroRecorder = 0;
    int32_t WrkJigLIBMch = 1;
    std::wstring WrkJigLIBPath; // 259
    uint32_t VmFlags = 0;       // 0x1 copy STL files, 0x2 save relative paths
    int32_t VmOptionRender = 0;
    int32_t ToolpathDxfRapid = 1;
    int32_t ToolpathDxfType = 0;
    uint32_t RunFlags = 0; // 0x1 a second instance may run
    EnvRect WindowRect;
};

// The system colours the editor defaults use; the program asks the toolkit, headless runs keep these.
struct EnvSystemColors {
    uint32_t windowText = 0x000000;
    uint32_t grayText = 0x6D6D6D;
    uint32_t highlightText = 0xFFFFFF;
    uint32_t window = 0xFFFFFF;
    uint32_t highlight = 0xD77800;
    uint32_t scrollBar = 0xC8C8C8;
};

// Start-up defaults of every field except GatherOSVersion, which only program start sets.
void SetDefaultEditorSettings(EnvValues& values, const EnvSystemColors& colors = EnvSystemColors());
