// A tool, holder or attachment library read as the kind the first byte picks, as the library window
// opens a file the user names. Any file gives 0 or a negative code; the entries end, their numbers are
// distinct and within 1-9999, and only the records of the library's kind are set (a line that could not
// be read leaves its entry without one); a library that saves reads back with no more entries than
// it had records.
#include "toolform/qxltoollib.h"
#include "fuzz/FuzzSupport.h"

#include <set>
#include <string>

namespace {

struct Counts {
    size_t entries = 0, records = 0;
};

Counts CountEntries(const tagLibrary* library) {
    Counts c;
    std::set<int32_t> numbers;
    for (const tagLibList* e = library->entries; e != nullptr; e = e->next) {
        FUZZ_CHECK(++c.entries <= 9999);
        FUZZ_CHECK(e->number >= 1 && e->number <= 9999);
        FUZZ_CHECK(numbers.insert(e->number).second);
        const void* own = library->kind == 1   ? static_cast<const void*>(e->tool)
                          : library->kind == 2 ? static_cast<const void*>(e->holder)
                                               : static_cast<const void*>(e->attachment);
        FUZZ_CHECK((e->tool != nullptr) + (e->holder != nullptr) + (e->attachment != nullptr) ==
                   (own != nullptr));
        if (own != nullptr) ++c.records;
    }
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const long kind = 1 + data[0] % 3;
    const std::wstring path = fuzz::WriteInput("library.lib", data + 1, size - 1);
    tagLibrary* library = qxlCreateLibrary(kind);
    FUZZ_CHECK(library != nullptr);
    const long rc = qxlLoadLibrary(library, path.c_str());
    FUZZ_CHECK(rc <= 0);
    const Counts counts = CountEntries(library);
    FUZZ_CHECK(static_cast<size_t>(qxlGetLibraryDataCnt(library)) == counts.entries);
    const std::wstring copy = fuzz::PathOf("copy.lib");
    if (qxlSaveLibrary(library, copy.c_str()) == 0) {
        tagLibrary* back = qxlCreateLibrary(kind);
        FUZZ_CHECK(qxlLoadLibrary(back, copy.c_str()) <= 0);
        FUZZ_CHECK(CountEntries(back).entries <= counts.records);
        qxlDestroyLibrary(back);
    }
    qxlDestroyLibrary(library);
    return 0;
}
