// A machine-tool model file read into a slot, as the model window opens one. Any file gives a slot or
// a negative code, and a failed read leaves no slot taken; a model that writes reads back.
#include "machmodel/machmodel.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const long tolerant = data[0] & 1;
    const std::wstring path = fuzz::WriteInput("model.msfx", data + 1, size - 1);
    const long slot = vmlLoadVM(path.c_str(), -1, tolerant);
    if (slot < 0) return 0;
    const std::wstring copy = fuzz::PathOf("copy.msfx");
    if (vmlSaveVM(slot, copy.c_str(), VM_FORMAT_MSFX, 0) == 0) {
        const long back = vmlLoadVM(copy.c_str(), -1, 1);
        FUZZ_CHECK(back >= 0);
        vmlUnloadVM(back);
    }
    vmlUnloadVM(slot);
    return 0;
}
