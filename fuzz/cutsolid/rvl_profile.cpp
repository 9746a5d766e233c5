// The revolved profile text file: a refused file leaves the solid without elements; a built profile is
// a finite chain of known element kinds whose count the solid reports.
#include "cutsolid/slrevolved.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    const std::wstring path = fuzz::WriteInput("profile.txt", data, size);
    tagRvls* rvl = slCreateRvl();
    const long rc = slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, path.c_str(), 4);
    if (rc != 0) {
        FUZZ_CHECK(rvl->forms == nullptr);
    } else {
        long n = 0;
        for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
            FUZZ_CHECK(f->kind == RVL_LINE || f->kind == RVL_ARC_CW || f->kind == RVL_ARC_CCW);
            FUZZ_CHECK(++n < 100000000);
        }
        FUZZ_CHECK(slCountRvlForm(rvl) == n);
    }
    slDestroyRvl(rvl);
    return 0;
}
