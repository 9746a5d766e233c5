#include "simstudio/settings/ProcessCalls.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiSettings.h"

namespace {

class NcProcessCalls final : public ProcessCalls {
public:
    long guiGetChCount() override { return ::guiGetChCount(); }
    long guiGetAllAxisCnt() override { return ::guiGetAllAxisCnt(); }
    long guiGetAxisPosSetting(long axis, tagGUIPackParams* pack) override { return ::guiGetAxisPosSetting(axis, pack); }
    long guiSetAxisPosSetting(long axis, tagGUIPackParams* pack) override { return ::guiSetAxisPosSetting(axis, pack); }
    long guiGetInitialToolFromM() override { return ::guiGetInitialToolFromM(); }
    void guiSetInitialToolFromM(long code) override { ::guiSetInitialToolFromM(code); }
    void guiGetAxisCenter(tagGUIPackParams* pack) override { ::guiGetAxisCenter(pack); }
    void guiSetAxisCenter(tagGUIPackParams* pack) override { ::guiSetAxisCenter(pack); }
    long guiGetNextCoord(long channel, long index) override { return ::guiGetNextCoord(channel, index); }
    long guiGetAxisCnt(long channel) override { return ::guiGetAxisCnt(channel); }
    long guiGetAddrname(long channel, long k, long* kind, wchar_t* letter, long* type, wchar_t* additional) override {
        return ::guiGetAddrname(channel, k, kind, letter, type, additional);
    }
    long guiGetWorkCoordData(long channel, long index, tagGUIPackParams* pack) override {
        return ::guiGetWorkCoordData(channel, index, pack);
    }
    long guiSetWorkCoordData(long channel, long index, tagGUIPackParams* pack) override {
        return ::guiSetWorkCoordData(channel, index, pack);
    }
};

} // namespace

ProcessCalls& ProcessKernelCalls() {
    static NcProcessCalls calls;
    return calls;
}
