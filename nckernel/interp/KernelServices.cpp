#include "nckernel/interp/KernelServices.h"

#include "nckernel/machinedef/NcCommandTable.h"

int RunRowHandlerWithoutWord(const wchar_t* keyword) {
    const int row = FindCommandRow(keyword);
    if (row < 0 || NcCommandTable[row].handler == nullptr) return 0;
    return NcCommandTable[row].handler(nullptr, nullptr);
}
