// A machine-tool model file read into a slot, as the model window opens one. Any file gives a slot or
// a negative code; a model that writes reads back. The second bit of the first byte hands the reader
// the machine's axis record, which legacy files need.
#include "machmodel/machmodel.h"
#include "fuzz/FuzzSupport.h"

#include <cwchar>
#include <string>

namespace {

const tagExtInterfaces& AxisRecord() {
    static const tagExtInterfaces record = [] {
        tagExtInterfaces r{};
        const wchar_t* names[] = {L"X", L"Y", L"Z", L"A", L"B", L"C"};
        const int32_t kinds[] = {1, 3, 5, 7, 9, 11};
        for (int i = 0; i < 6; ++i) {
            std::wcsncpy(r.axes[i].name, names[i], VM_NAME_LENGTH - 1);
            r.axes[i].kind = kinds[i];
        }
        r.machineType = 1;
        r.axisNumbers[0] = 0, r.axisNumbers[1] = 1, r.axisNumbers[2] = 2;
        r.signs[0] = r.signs[1] = r.signs[2] = 1;
        return r;
    }();
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const long tolerant = data[0] & 1;
    const std::wstring path = fuzz::WriteInput("model.msfx", data + 1, size - 1);
    vmlSetExtIF((data[0] & 2) ? &AxisRecord() : nullptr);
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
