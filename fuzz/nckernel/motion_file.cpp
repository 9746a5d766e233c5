// The motion record file readers over the bytes as a .mof file. When the first byte is odd the rest
// follows a good header, so the records themselves get the attention; otherwise the bytes are the whole
// file. Every file gives its records and then the end or the read error (-9003); records never run past
// the file, never carry more than 99 values and tile the file from the header on.
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionRecord.h"
#include "nckernel/nctext/NcMessageList.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    static const bool ready = [] {
        std::atexit([] { FreeMessageList(); });
        return InitMessageList() == 0;
    }();
    FUZZ_CHECK(ready);
    ClearMessageList(0);

    std::vector<uint8_t> file;
    if (data[0] & 1) {
        mof_infos header;
        InitMofHeaderTexts(header);
        file.resize(kMofHeaderBytes);
        EncodeMofHeader(header, file.data());
    }
    file.insert(file.end(), data + 1, data + size);
    const std::wstring path = fuzz::WriteInput("records.mof", file.data(), file.size());

    mofin_init();
    mof_infos header;
    const long begun = mofin_begin(path.c_str(), &header);
    if (begun != kMofHeaderBytes) {
        FUZZ_CHECK(begun == -1);
        const NcMessageNode* last = GetLastPostedMessage();
        FUZZ_CHECK(last != nullptr && last->msg.code == -9003);
        mofin_init();
        return 0;
    }
    FUZZ_CHECK(file.size() >= static_cast<size_t>(kMofHeaderBytes));
    // Exactly room for 99 values on the heap, so a longer record shows as an overflow.
    const std::unique_ptr<double[]> values(new double[kMofMaxValues]);
    int64_t offset = kMofHeaderBytes;
    long got;
    mof_records head;
    while ((got = mofin_get(&head, values.get())) == 1) {
        FUZZ_CHECK(head.length >= kMofHeadBytes && head.ValueCount() <= kMofMaxValues);
        offset += head.length;
        FUZZ_CHECK(offset <= static_cast<int64_t>(file.size()));
    }
    if (got == 0) {
        FUZZ_CHECK(offset == static_cast<int64_t>(file.size()));
    } else {
        FUZZ_CHECK(got == -1);
        const NcMessageNode* last = GetLastPostedMessage();
        FUZZ_CHECK(last != nullptr && last->msg.code == -9003);
    }
    mofin_init();
    return 0;
}
