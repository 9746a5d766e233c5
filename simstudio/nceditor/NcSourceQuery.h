// The kernel queries behind "show source": each answers the characters of its object's NC line in
// the program store (or null), the out value being the query's own detail.
#pragma once

#include <array>

using NcSourceQuery = const wchar_t* (*)(long*);

struct NcSourceRow {
    unsigned mask;
    NcSourceQuery query;
};

// The rows in the order that decides when a request carries several source bits.
const std::array<NcSourceRow, 8>& NcSourceRows();

// The query of the first row whose bit the flags carry; null when none does. The marker bits
// (0x4, 0x8) are not queries: the caller handles them before.
NcSourceQuery NcSourceQueryOf(unsigned flags);
