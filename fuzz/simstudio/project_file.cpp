// The project file reader over the bytes as a .prjx file, opened the way the program opens a project
// (LoadProject, which also keeps a backup of an old-form file) on an in-memory kernel. A file that does
// not parse leaves the kernel untouched; a loaded one frames the kernel once and saves again as a file
// that loads.
#include "simstudio/project/PrjSerializeManager.h"
#include "tests/simstudio/project/FakeKernel.h"
#include "fuzz/FuzzSupport.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("job.prjx", data, size);
    FakeKernel kernel;
    SetPrjKernelApi(&kernel.api);
    std::unique_ptr<CQxPrjSerializeManagerEx> manager;
    const int32_t rc = LoadProject(manager, path.c_str());
    SetPrjKernelApi(nullptr);
    FUZZ_CHECK(manager != nullptr);
    if (rc != 0) {
        // Only a failure after the kernel's reset may have reached the kernel.
        if (kernel.CountCalls("guiInitLoadPrj") == 0) FUZZ_CHECK(kernel.calls.empty());
        return 0;
    }
    FUZZ_CHECK(kernel.CountCalls("guiInitLoadPrj") == 1);
    FUZZ_CHECK(kernel.CountCalls("guiTermLoadPrj") == 1);

    const std::wstring saved = fuzz::PathOf("saved.prjx");
    FUZZ_CHECK(manager->Save(saved, 2, 1, true, nullptr) == 0);
    FakeKernel again;
    CQxPrjSerializeManager reader(&again.api);
    FUZZ_CHECK(reader.Load(saved, false) == 0);
    return 0;
}
