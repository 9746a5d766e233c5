#pragma once

// Character classes of statement text, and the run modes in which the dialects only read blocks
// ahead, shared by the dialect evaluators.

#include "nckernel/interp/NcKernelState.h"

namespace dialectchars {

inline bool IsCapital(wchar_t c) {
    return c >= L'A' && c <= L'Z';
}

inline bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Look-ahead reading and the reset's scan: statements are read, nothing is inserted or changed.
inline bool IsSilentRun() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode == 1204 || mode == 1205;
}

} // namespace dialectchars
