// Project files found by fuzzing the project reader; each once broke a promise of the load or save.
#include "ProjectFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path RegressFile(const char* name) {
    return std::filesystem::path(SIM_TEST_DATA_DIR) / "simstudio" / "regress" / name;
}

// A byte that does not decode in a value was written back as 0x1A, the end-of-text marker: the saved
// project then ended inside that line and no longer loaded.
TEST(PrjRegress, UndecodableByteInAValueSavesAsAProjectThatLoads) {
    testfiles::ScratchDir dir;
    FakeKernel first;
    CQxPrjSerializeManager loader(&first.api);
    ASSERT_EQ(loader.Load(RegressFile("project_undecodable_byte.prjx").wstring(), false), 0);
    const auto saved = dir.Path("saved.prjx");
    ASSERT_EQ(loader.Save(saved.wstring(), 2, 1, true, nullptr), 0);
    EXPECT_EQ(testfiles::ReadBytes(saved).find('\x1A'), std::string::npos);

    FakeKernel second;
    CQxPrjSerializeManager reader(&second.api);
    ASSERT_EQ(reader.Load(saved.wstring(), false), 0);
    EXPECT_EQ(second.reportSelection, first.reportSelection);
    EXPECT_NE(first.reportSelection.find(L'\uFFFD'), std::wstring::npos) << "the byte is kept as a mark";
}

} // namespace
