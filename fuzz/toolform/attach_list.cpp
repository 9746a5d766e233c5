// The attachment list file (IDX lines with their option lines). Any file gives 0 or a negative code;
// the list ends, its numbers are distinct, every entry holds an attachment with a definition; a list that
// saves reads back with the same numbers.
#include "toolform/qxltoollib.h"
#include "fuzz/FuzzSupport.h"

#include <set>
#include <string>

namespace {

std::set<int32_t> Numbers(tagAttachList* head) {
    std::set<int32_t> numbers;
    size_t n = 0;
    for (const tagAttachList* e = head; e != nullptr; e = e->next) {
        FUZZ_CHECK(++n <= 1000000);
        FUZZ_CHECK(numbers.insert(e->number).second);
        FUZZ_CHECK(e->attachment != nullptr && e->attachment->definition != nullptr);
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::wstring path = fuzz::WriteInput("heads.idx", data, size);
    tagAttachList* head = nullptr;
    FUZZ_CHECK(qxlLoadAttachList(&head, path.c_str()) <= 0);
    const std::set<int32_t> numbers = Numbers(head);
    const std::wstring copy = fuzz::PathOf("copy.idx");
    if (qxlSaveAttachList(&head, copy.c_str()) == 0) {
        tagAttachList* back = nullptr;
        FUZZ_CHECK(qxlLoadAttachList(&back, copy.c_str()) == 0);
        FUZZ_CHECK(Numbers(back) == numbers);
        qxlAllDeleteAttachList(&back);
    }
    qxlAllDeleteAttachList(&head);
    return 0;
}
