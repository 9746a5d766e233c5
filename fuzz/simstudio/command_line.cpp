// The program's command line: the bytes split at NUL into arguments (UTF-8). Any arguments give a
// parse whose texts and paths keep their bounds, a filled parameter pack and an edition the flags allow.
#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudio/shell/CommandLineInfo.h"
#include "fuzz/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    std::vector<std::wstring> arguments;
    std::string current;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            arguments.push_back(platform::WideFromUtf8(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    CCLInfo info(L"/start/folder");
    info.ParseCommandLine(arguments);
    for (const std::wstring& text : info.m_szText)
        FUZZ_CHECK(text.size() <= CCLInfo::kTextMax);
    for (const std::wstring& p : info.m_szPath)
        FUZZ_CHECK(p.size() <= CCLInfo::kPathMax);
    const int mode = info.ProductMode();
    FUZZ_CHECK(mode == 0 || mode == 1 || mode == 2 || mode == 4 || mode == 8 || mode == 16 || mode == 32);
    tagGUIPackParams pack;
    info.FillKernelParamFields(pack);
    return 0;
}
