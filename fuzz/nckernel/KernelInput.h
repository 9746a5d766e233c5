// Per-input start of the fuzz targets that drive the NC kernel. The message list and the text buffer
// are made once for the process (the last input's messages go before the list itself, as the library's
// unload does); each input then starts from a reset kernel without macro libraries, an empty message
// list (emptying it is enough; building its node pool again cost most of a run) and the target's
// private folder as the work folder.
#pragma once

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageList.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace fuzz {

inline void StartKernelInput() {
    static const bool ready = [] {
        SetNcTextBufferLines(20000);
        std::atexit([] { FreeMessageList(); });
        return InitMessageList() == 0 && AllocNcTextBuffer() == 0;
    }();
    FUZZ_CHECK(ready);
    ResetNcKernelState();
    ClearMacroLibraries();
    ClearMessageList(0);
    GetNcKernelSettings().workFolder = Folder().wstring();
}

} // namespace fuzz
