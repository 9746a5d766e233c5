// CQxFile reading a code page 932 text file in text mode: lines hold no line feed, and the same file
// read whole, block by block, or line by line gives the same text.
#include "common/QxFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::WriteInput("text.txt", data, size);

    std::wstring whole;
    {
        CQxFile file(932);
        FUZZ_CHECK(file.Open(path.c_str(), CQxFile::ModeRead));
        file.ReadAll(whole);
        file.Close();
    }
    std::wstring blocks;
    {
        CQxFile file(932);
        FUZZ_CHECK(file.Open(path.c_str(), CQxFile::ModeRead));
        std::vector<wchar_t> buffer(65536 + 16);
        for (size_t n = 0; (n = file.ReadBlock(buffer.data())) != 0;) {
            FUZZ_CHECK(n % 2 == 0 && n / 2 <= 65536);
            blocks.append(buffer.data(), n / 2);
        }
        file.Close();
    }
    // A NUL ends a converted text (ReadAll, ReadLine) but not a block; compare only NUL-free files.
    if (std::find(data, data + size, 0) != data + size) return 0;
    FUZZ_CHECK(blocks == whole);
    std::wstring joined;
    {
        CQxFile file(932);
        FUZZ_CHECK(file.Open(path.c_str(), CQxFile::ModeRead));
        std::wstring line;
        while (file.ReadLine(line)) {
            FUZZ_CHECK(line.find(L'\n') == std::wstring::npos);
            joined += line;
            joined += L'\n';
        }
        file.Close();
    }
    // The last line may end without a line feed.
    FUZZ_CHECK(joined == whole || joined == whole + L'\n');
    return 0;
}
