// Library and attachment files found by fuzzing their readers; each once broke a promise of the load
// or save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "toolfiles.h"
#include "toolform/qxltoollib.h"

using namespace toolfiles;

namespace {

std::wstring RegressFile(const char* name) {
    return (std::filesystem::path(SIM_TEST_DATA_DIR) / "toolform" / "regress" / name).wstring();
}

struct AttachHead {
    tagAttachList* head = nullptr;
    ~AttachHead() { qxlAllDeleteAttachList(&head); }
};

} // namespace

// A last line without its line end skipped the check for bytes that do not decode: its text was
// taken with a U+FFFD in it, and the saved list (the mark written in the code page's substitute)
// no longer loaded.
TEST(ToolLibRegress, UndecodableLastLineIsRefusedLikeAnyOther) {
    AttachHead list;
    EXPECT_EQ(qxlLoadAttachList(&list.head, RegressFile("attach_undecodable_last_line.idx").c_str()), -1001);
    ASSERT_NE(qxlGetAttachList(&list.head, 3), nullptr);
    EXPECT_EQ(qxlGetAttachList(&list.head, 7), nullptr);

    ScratchFolder dir;
    ASSERT_EQ(qxlSaveAttachList(&list.head, dir.Wide("saved.idx").c_str()), 0);
    AttachHead back;
    EXPECT_EQ(qxlLoadAttachList(&back.head, dir.Wide("saved.idx").c_str()), 0);
    EXPECT_NE(qxlGetAttachList(&back.head, 3), nullptr);
}

// Saving a list with nothing to write reported success but left the file as it was (the old entries
// came back at the next load), or wrote no file at all.
TEST(ToolLibRegress, SavingNothingEmptiesTheFile) {
    ScratchFolder dir;
    WriteBytes(dir.Narrow("heads.idx"), "IDX1 IDX_STDTYPE_1 10 5 30 8 40 20 50 720 old\r\n");
    AttachHead none;
    EXPECT_EQ(qxlSaveAttachList(&none.head, dir.Wide("heads.idx").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("heads.idx")), "");
    EXPECT_EQ(qxlSaveAttachList(&none.head, dir.Wide("new.idx").c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Narrow("new.idx")));
    AttachHead back;
    EXPECT_EQ(qxlLoadAttachList(&back.head, dir.Wide("new.idx").c_str()), 0);
    EXPECT_EQ(back.head, nullptr);

    WriteBytes(dir.Narrow("tools.lib"), "/T FLAT 10 50 50 #old\r\n");
    tagLibrary* library = qxlCreateLibrary(1);
    EXPECT_EQ(qxlSaveLibrary(library, dir.Wide("tools.lib").c_str()), 0);
    EXPECT_EQ(ReadBytes(dir.Narrow("tools.lib")), "");
    qxlDestroyLibrary(library);
}
