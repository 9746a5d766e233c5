#include "simstudio/settings/OptimCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiToolList.h"

namespace {

class NcOptimCalls final : public OptimCalls {
public:
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override { return ::guiGetSimSetting(group, pack); }
    long guiSetSimSetting(long group, tagGUIPackParams* pack, uint8_t force) override {
        return ::guiSetSimSetting(group, pack, force);
    }
    long guiGetLoadSetting(tagGUIPackParams* pack) override { return ::guiGetLoadSetting(pack); }
    long guiSetLoadSetting(tagGUIPackParams* pack) override { return ::guiSetLoadSetting(pack); }
    void guiSetOptOnOff() override { ::guiSetOptOnOff(); }
    long guiGetParamFieldU(long field) override { return ::guiGetParamFieldU(field); }
    long guiGetToolInfoLoad(long channel, wchar_t mode, long tool, tagGUIPackParams* pack) override {
        return ::guiGetToolInfoLoad(channel, mode, tool, pack);
    }
    long guiSetLoadTool(long channel, long tool, wchar_t flag) override { return ::guiSetLoadTool(channel, tool, flag); }
    long guiCheckEnableLoad(long channel, long tool, wchar_t perRevolution) override {
        return ::guiCheckEnableLoad(channel, tool, perRevolution);
    }
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) override {
        return ::guiSetNextToolItem(channel, mode, number, name);
    }
    long guiGetCurToolIsMill(int16_t* isMill) override { return ::guiGetCurToolIsMill(isMill); }
    long guiGetLoadOptSetting(tagGUIPackParams* pack) override { return ::guiGetLoadOptSetting(pack); }
    long guiSetLoadOptSetting(tagGUIPackParams* pack) override { return ::guiSetLoadOptSetting(pack); }
    long guiGetPathName(tagGUIPackParams* pack) override { return ::guiGetPathName(pack); }
};

} // namespace

OptimCalls& OptimKernelCalls() {
    static NcOptimCalls calls;
    return calls;
}
