#pragma once

// The kernel library's start-up and end.

// Creates the message list and its display queue; 0, or -1 when they cannot be created.
long InitKernelLibrary();
// Frees what InitKernelLibrary created.
void TermKernelLibrary();
