#include "nckernel/coords/ControllerOptions.h"

#include "nckernel/machinedef/MachineSettings.h"

namespace {

wchar_t Upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool EqualNoCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return i == a.size() && b[i] == 0;
}

} // namespace

int IsControllerOption(const wchar_t* word) {
    if (word == nullptr) return 0;
    for (const std::wstring& option : GetNcMachineSettings().controllerOptions)
        if (!option.empty() && EqualNoCase(option, word)) return 1;
    return 0;
}
