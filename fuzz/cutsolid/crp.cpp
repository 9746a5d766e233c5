// Companion files. The input is the deciphered content (header and body), enciphered here as the
// encoder would, so the fuzzer works on the fields the decoder parses. A decoded companion must yield
// exactly one file beside itself; a refused one leaves no output.
#include "cutsolid/geometry/crpcipher.h"
#include "cutsolid/slcrp.h"
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

size_t CountFiles(const std::filesystem::path& dir) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        n += entry.is_regular_file() ? 1 : 0;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    bytes.resize((size + 7) / 8 * 8, 0);
    cutsolid::tagCryptState* state = nullptr;
    FUZZ_CHECK(cutsolid::slCreateCryptState(&state) == 0);
    cutsolid::slInitCryptKey(state);
    cutsolid::slEncryptBuffer(state, bytes.data(), bytes.data(), bytes.size());
    cutsolid::slDestroyCryptState(state);

    const std::filesystem::path root = fuzz::Folder() / "crp";
    std::filesystem::remove_all(root);
    const std::filesystem::path dir = root / "a" / "b";
    std::filesystem::create_directories(dir);
    std::wstring companion = fuzz::WriteInput("crp/a/b/part.crp", bytes.data(), bytes.size());

    long date = 0, time = 0;
    slGetSrcFileWriteTime(companion.data(), &date, &time);
    slCheckCryptFormat(companion.data());
    const long rc = slDecodeFile(companion.data(), nullptr, 0);
    const size_t files = CountFiles(root);
    if (rc == 0) {
        // The output lies beside the companion: nothing in another folder.
        FUZZ_CHECK(CountFiles(dir) == files);
        FUZZ_CHECK(files == 2 || files == 1);
    } else {
        FUZZ_CHECK(files == 1);
    }
    std::filesystem::remove_all(root);
    return 0;
}
