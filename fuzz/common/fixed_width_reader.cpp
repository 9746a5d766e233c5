// CQxFixedWidthTextDataReader: the first byte picks the layout line and the first data line; columns
// have positive widths and records come within the file's line count.
#include "common/QxTextReaders.h"
#include "fuzz/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::wstring path = fuzz::WriteInput("table.txt", data + 1, size - 1);
    CQxFixedWidthTextDataReader reader;
    reader.SetLayoutLine((options & 7) - 1);
    FUZZ_CHECK(reader.Open(path, (options >> 3) & 3));
    for (int w : reader.GetColumnWidths())
        FUZZ_CHECK(w > 0 && static_cast<size_t>(w) <= size);
    std::vector<std::wstring> fields;
    size_t records = 0;
    while (reader.ReadRecord(fields)) {
        FUZZ_CHECK(++records <= size);
        FUZZ_CHECK(fields.size() <= reader.GetColumnWidths().size() + 1);
        for (const std::wstring& f : fields)
            FUZZ_CHECK(f.size() <= size);
    }
    return 0;
}
