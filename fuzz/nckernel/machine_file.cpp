// The machine definition reader over the bytes as a .mch file. A failed read gives a negative code and
// leaves no machine behind: generation 0, the run loop not ready and no machine path. A good read counts
// a generation from 100 and marks the run loop ready.
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/nctext/NcMessageList.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    static const bool ready = [] {
        // The text buffer's first load names the motion file the read's records go to: in the private
        // folder, not the current one.
        GetNcKernelSettings().workFolder = fuzz::Folder().wstring();
        SetNcTextBufferLines(20000);
        std::atexit([] { FreeMessageList(); });
        return InitMessageList() == 0 && AllocNcTextBuffer() == 0;
    }();
    FUZZ_CHECK(ready);
    ClearMessageList(0);
    GetNcKernelSettings().workFolder = fuzz::Folder().wstring();

    const std::wstring path = fuzz::WriteInput("machine.mch", data, size);
    const long rc = LoadMachineFile(path.c_str());
    const NcMachineFileReader& reader = GetNcMachineFileReader();
    std::wstring machinePath;
    if (rc == 0) {
        FUZZ_CHECK(reader.generation >= 100);
        FUZZ_CHECK(GetRunControlState().machineReady != 0);
        FUZZ_CHECK(GetKernelPath(2, 0, machinePath) >= 0);
    } else {
        FUZZ_CHECK(rc < 0);
        FUZZ_CHECK(reader.generation == 0);
        FUZZ_CHECK(GetRunControlState().machineReady == 0);
        FUZZ_CHECK(GetKernelPath(2, 0, machinePath) < 0);
    }
    return 0;
}
