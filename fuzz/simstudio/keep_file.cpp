// The keep file read at start-up. Any file gives a path or nothing; a path that is written again reads
// back the same.
#include "simstudio/shell/KeepFile.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::wstring path = fuzz::WriteInput("simstudio.keep", data, size);
    const std::wstring project = KeepFile::Read(path);
    if (project.empty()) return 0;
    FUZZ_CHECK(size == KeepFile::kSize);
    const std::wstring copy = fuzz::PathOf("copy.keep");
    const int written = KeepFile::Write(copy, project);
    FUZZ_CHECK(written == 0 || written == 1);
    if (written == 0) FUZZ_CHECK(KeepFile::Read(copy) == project);
    return 0;
}
