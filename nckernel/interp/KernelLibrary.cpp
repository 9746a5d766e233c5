#include "nckernel/interp/KernelLibrary.h"

#include "nckernel/nctext/NcMessageList.h"

long InitKernelLibrary() {
    return InitMessageList();
}

void TermKernelLibrary() {
    FreeMessageList();
}
