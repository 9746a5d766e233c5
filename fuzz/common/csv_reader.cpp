// CQxCsvReader: the first byte picks separator, quote and merging as the callers set them; every record
// of a file of n lines comes within n reads, and no field is longer than the file's text.
#include "common/QxTextReaders.h"
#include "fuzz/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::wstring path = fuzz::WriteInput("table.csv", data + 1, size - 1);
    static const wchar_t separators[] = {L',', L'\t', L' ', L';'};
    static const wchar_t quotes[] = {0, L'"', L'\'', L'"'};
    CQxCsvReader reader;
    reader.SetSeparator(separators[options & 3]);
    reader.SetQuote(quotes[(options >> 2) & 3]);
    reader.SetMergeSeparators((options & 16) != 0);
    FUZZ_CHECK(reader.Open(path, (options >> 5) & 3));
    std::vector<std::wstring> fields;
    size_t records = 0;
    while (reader.ReadRecord(fields)) {
        FUZZ_CHECK(++records <= size);
        for (const std::wstring& f : fields)
            FUZZ_CHECK(f.size() <= size);
    }
    return 0;
}
