// Record of the stepped debugging tests: one text log per test with a line per step (placement value,
// result and the counter record's totals), the colliding pairs at the contact, and the two objects at
// the contact as ASCII STL files. Everything goes to the folder "QxColDebug" in the user's temporary
// folder, named after the test; a log that cannot be written is skipped without affecting the test.
#pragma once

#include <cstdio>
#include <string>

#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagfacets;
struct tagdbgcolcounter;

namespace cutsolid::collision {

class ColDebugLog {
public:
    explicit ColDebugLog(const wchar_t* test);
    ~ColDebugLog();
    ColDebugLog(const ColDebugLog&) = delete;
    ColDebugLog& operator=(const ColDebugLog&) = delete;

    void Step(int step, double value, long result, const tagdbgcolcounter* counter);
    // The pairs the record holds from its last query.
    void Pairs(const tagdbgcolcounter& record);
    // The two objects placed as at the contact.
    void Objects(const SLfacet* a, const tagSLm4x4s& placeA, const SLfacet* b, const tagSLm4x4s& placeB);
    void Objects(const tagfacets* a, const tagSLm4x4s& placeA, const tagfacets* b, const tagSLm4x4s& placeB);

private:
    std::wstring base_; // folder and test name; empty when the folder is not available
    std::FILE* file_ = nullptr;
};

} // namespace cutsolid::collision
