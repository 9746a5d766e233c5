// Text log and STL snapshots of the stepped debugging tests.
#include "cutsolid/collision/debug_log.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "platform/FileSystem.h"

namespace cutsolid::collision {

namespace {

// Writes a text log of a stepped test and STL files of the two objects at contact. The constructor
// prepares the folder, the base name and the log file; the other methods depend on what it managed
// to set up and return quietly where it did not. Meshes and sets are written from transformed
// copies, so the objects under test keep their coordinates.
constexpr wchar_t kAsciiStl = 1;

void WriteMesh(const std::wstring& path, const SLfacet* mesh, const tagSLm4x4s& place) {
    SLfacet* copy = slCreateFacet();
    if (!copy) return;
    tagSLm4x4s m = place;
    // The file is written only when both the copy and the transformation succeed; the copy is
    // destroyed either way.
    if (slCopyFacet(copy, mesh) == 0 && slMultiM4x4Facet(copy, &m) == 0)
        slOutputSTLFacet(path.c_str(), kAsciiStl, copy);
    slDestroyFacet(copy);
}

void WriteSet(const std::wstring& path, const tagfacets* set, const tagSLm4x4s& place) {
    tagfacets* copy = slCopyFacets(set);
    if (!copy) return;
    if (slMultiM4x4Facets(copy, &place) == 0) slOutputSTLFacets(path.c_str(), kAsciiStl, copy);
    slDestroyFacets(copy);
}

} // namespace

ColDebugLog::ColDebugLog(const wchar_t* test) {
    std::wstring folder;
    if (!platform::GetTempFolder(folder)) return;
    folder += L"QxColDebug/";
    if (!platform::CreateFolders(folder)) return;
    // Set before the log is opened, because Objects depends on the name alone and can still write
    // the STL files when the log cannot be opened.
    base_ = folder + test;
    // Opening with "w" discards the log of an earlier run of the same test.
    file_ = std::fopen(platform::NativePath(base_ + L".log").c_str(), "w");
}

ColDebugLog::~ColDebugLog() {
    if (file_) std::fclose(file_);
}

void ColDebugLog::Step(int step, double value, long result, const tagdbgcolcounter* counter) {
    if (!file_) return;
    std::fprintf(file_, "step %d value %.4f result %ld", step, value + 0.0, result); // no "-0.0000"
    if (counter)
        std::fprintf(
            file_, " contacts %lld boxes %lld triangles %lld counters %lld %lld debug %lld branches 0x%x",
            static_cast<long long>(counter->contacts), static_cast<long long>(counter->boxTests),
            static_cast<long long>(counter->triangleTests), static_cast<long long>(counter->extraCounter1),
            static_cast<long long>(counter->extraCounter2), static_cast<long long>(counter->debugCounter),
            static_cast<unsigned>(counter->branches));
    std::fputc('\n', file_);
}

void ColDebugLog::Pairs(const tagdbgcolcounter& record) {
    if (!file_) return;
    std::fprintf(file_, "pairs %d:", record.pairCount);
    // The count above is printed in full but at most 32 pairs follow: a count of 40 would print
    // "pairs 40:" and then 32 pairs.
    for (int i = 0; i < record.pairCount && i < 32; ++i)
        std::fprintf(file_, " (%lld, %lld)", static_cast<long long>(record.pairs[i][0]),
                     static_cast<long long>(record.pairs[i][1]));
    std::fputc('\n', file_);
}

void ColDebugLog::Objects(const SLfacet* a, const tagSLm4x4s& placeA, const SLfacet* b,
                          const tagSLm4x4s& placeB) {
    if (base_.empty()) return;
    WriteMesh(base_ + L"_1.stl", a, placeA);
    WriteMesh(base_ + L"_2.stl", b, placeB);
}

void ColDebugLog::Objects(const tagfacets* a, const tagSLm4x4s& placeA, const tagfacets* b,
                          const tagSLm4x4s& placeB) {
    if (base_.empty()) return;
    WriteSet(base_ + L"_1.stl", a, placeA);
    WriteSet(base_ + L"_2.stl", b, placeB);
}

} // namespace cutsolid::collision
