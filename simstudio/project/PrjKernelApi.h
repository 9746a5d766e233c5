// The kernel exports the project sections call, gathered in one table so that the sections can run
// against the real kernel or an in-memory one. An empty entry is an export this build does not have:
// a getter then reports nothing (the member keeps its value) and a setter does nothing.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>
#include <functional>
#include <string>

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
};

// The table the managers created from now on use; null restores the empty table.
void SetPrjKernelApi(const PrjKernelApi* api);
const PrjKernelApi& CurrentPrjKernelApi();

// Pack text helpers (the pack holds 16-bit text).
std::wstring PackPath(const tagGUIPackParams& pack, int slot);
void SetPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text);
std::wstring PackText(const tagGUIPackParams& pack, int slot);
void SetPackText(tagGUIPackParams& pack, int slot, const std::wstring& text);
