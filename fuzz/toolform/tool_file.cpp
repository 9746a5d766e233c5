// The tool file reader over the bytes as a .tol file. Any readable file gives 0; the magazine's lists
// end (a combined holder whose parts are all missing is dropped, even one that took over the default
// holder 0, so the holder chain may end up empty), every station points at a T tool of the list and at a
// holder of the list or none.
#include "toolform/qxltoollib.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {

template <typename T> bool Holds(const T* list, const T* item, size_t& count) {
    count = 0;
    bool found = false;
    for (const T* p = list; p && count <= 100000; p = p->next, ++count)
        found = found || p == item;
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("tools.tol", data, size);
    tagToolMagazine* magazine = qxlCreateToolMagazine();
    FUZZ_CHECK(magazine != nullptr);
    const long rc = qxlBuildToolMagazine(magazine, path.c_str(), 40, 100, false);
    FUZZ_CHECK(rc == 0);
    size_t tools = 0, holders = 0, stations = 0;
    Holds<tagToolList>(magazine->tools, nullptr, tools);
    Holds<tagHolderList>(magazine->holders, nullptr, holders);
    FUZZ_CHECK(tools <= 100000);
    FUZZ_CHECK(holders <= 100000);
    for (const tagToolStation* s = magazine->stations; s; s = s->next) {
        FUZZ_CHECK(++stations <= tools);
        size_t n = 0;
        FUZZ_CHECK(s->tool != nullptr && Holds<tagToolList>(magazine->tools, s->tool, n));
        FUZZ_CHECK(s->tool->kind == L'T' && s->number == s->tool->number);
        FUZZ_CHECK(s->holder == nullptr || Holds<tagHolderList>(magazine->holders, s->holder, n));
    }
    qxlDestroyToolMagazine(magazine);
    return 0;
}
