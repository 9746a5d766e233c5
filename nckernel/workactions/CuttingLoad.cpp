#include "nckernel/workactions/CuttingLoad.h"

namespace {

std::vector<CuttingLoadRecord> g_records;

} // namespace

const std::vector<CuttingLoadRecord>& GetCuttingLoadRecords() {
    return g_records;
}

void ClearCuttingLoadRecords() {
    g_records.clear();
    g_records.shrink_to_fit();
}
