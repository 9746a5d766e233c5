#pragma once

// The cutting-load history: one record per cutting segment with what it removed, how long it took
// and at what feed and speed.

#include <cstdint>
#include <vector>

struct CuttingLoadRecord {
    float volume = 0;
    float seconds = 0;
    float length = 0;
    float feed = 0;
    float speed = 0;
    int32_t tool = 0;
    int32_t reserved = 0;
    int64_t textPosition = 0;
};

const std::vector<CuttingLoadRecord>& GetCuttingLoadRecords();
void ClearCuttingLoadRecords();
