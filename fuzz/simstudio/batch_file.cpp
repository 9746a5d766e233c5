// The batch file reader and parser over the bytes as a .bat file next to nothing else, on a host that
// records every call. A read gives 0 or 1 and numbers its commands in line order; the parse gives 0 or
// 1 and leaves an error only of the two documented kinds.
#include "simstudio/batch/BatchCommand.h"
#include "simstudio/batch/QxBatch.h"
#include "tests/simstudio/batch/RecordingHost.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // Output paths make their missing folders: no separator, so that every path the input names
    // stays inside the scratch folder.
    if (std::any_of(data, data + size, [](uint8_t b) { return b == '/' || b == '\\'; })) return 0;
    const std::filesystem::path folder = fuzz::Folder() / "batch";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::wstring path = fuzz::WriteInput("batch/job.bat", data, size);

    RecordingHost host;
    CQxBatch& batch = *host.EnsureBatchRunner();
    batch.SetBatchFile(path, path);
    const int read = batch.ReadFile();
    FUZZ_CHECK(read == 0 || read == 1);
    long lines = 1;
    for (size_t i = 0; i < size; ++i)
        lines += data[i] == '\n';
    int previous = 0;
    for (size_t i = 0; i < batch.CommandCount(); ++i) {
        const QXBATCH::CBCommand& command = batch.Command(i);
        FUZZ_CHECK(command.LineNumber() >= previous && command.LineNumber() <= lines);
        previous = command.LineNumber();
    }
    if (read != 1) return 0;
    const int parsed = batch.ParseAll();
    FUZZ_CHECK(parsed == 0 || parsed == 1);
    bool rejected = false;
    for (size_t i = 0; i < batch.CommandCount(); ++i)
        rejected = rejected || batch.Command(i).ErrorNumber() == kErrBadArguments;
    FUZZ_CHECK(rejected == (parsed == 0));
    return 0;
}
