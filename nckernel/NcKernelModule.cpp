// Start and end of the shared library: the kernel's services that live as long as the library.

#include "nckernel/interp/KernelLibrary.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad() {
    InitKernelLibrary();
}

__attribute__((destructor)) void OnLibraryUnload() {
    TermKernelLibrary();
}

} // namespace
