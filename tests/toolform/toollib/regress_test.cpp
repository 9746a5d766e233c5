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

namespace {

std::wstring WithoutQuotes(std::wstring text) {
    std::erase(text, L'"');
    return text;
}

} // namespace

// A double quote that opens an item and is never closed stays in the item, which then runs to the
// line's end: such a part file, and a name with a quote in it, were saved in quotes as they stood, and
// the saved line split differently (the part file empty, the name a word of the path, a word like
// "INFIX" a number out of range), so the saved list did not load. The quotes, which no part file or
// name of the line can carry, are now left out of the saved line.
TEST(ToolLibRegress, QuotesInPartFilesAndNamesAreLeftOutOfTheSavedLine) {
    const std::string found = ReadBytes(
        (std::filesystem::path(SIM_TEST_DATA_DIR) / "toolform" / "regress" / "attach_unclosed_quote_before_the_name.idx")
            .string());
    const struct {
        const char* what;
        std::string line;
        long number;
    } cases[] = {
        {"fuzzing input", found, 7},
        {"unclosed quote on the part file", "IDX2 IDX_STL 1 2 3 0 0 1 \"part one.stl\r\n", 2},
        {"quote inside the part file", "IDX4 ATT_STD_STL a\"b.stl head\r\n", 4},
        {"quote inside the name", "IDX3 IDX_STDTYPE_2 1 2 3 4 5 6 he\"ad\r\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        WriteBytes(dir.Narrow("in.idx"), c.line);
        AttachHead list;
        ASSERT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), 0);
        const tagAttachList* read = qxlGetAttachList(&list.head, c.number);
        ASSERT_NE(read, nullptr);
        const tagAttachDef& first = *read->attachment->definition;
        ASSERT_EQ(qxlSaveAttachList(&list.head, dir.Wide("out.idx").c_str()), 0);
        AttachHead back;
        EXPECT_EQ(qxlLoadAttachList(&back.head, dir.Wide("out.idx").c_str()), 0) << ReadBytes(dir.Narrow("out.idx"));
        const tagAttachList* again = qxlGetAttachList(&back.head, c.number);
        EXPECT_NE(again, nullptr);
        if (again == nullptr) continue;
        const tagAttachDef& second = *again->attachment->definition;
        EXPECT_EQ(second.kind, first.kind);
        EXPECT_EQ(std::wstring(second.partFiles[0]), WithoutQuotes(first.partFiles[0]));
        EXPECT_EQ(std::wstring(second.name), WithoutQuotes(first.name));
        // Saved again, the file is the same.
        ASSERT_EQ(qxlSaveAttachList(&back.head, dir.Wide("again.idx").c_str()), 0);
        EXPECT_EQ(ReadBytes(dir.Narrow("again.idx")), ReadBytes(dir.Narrow("out.idx")));
    }
}

// Every item of a line was read as a number, a letter before it skipped: a name or a part file that
// begins like "nan" or "inf" (or a letter and then one, as "Info" or "anANK") counted as a value that
// is no number, and the whole line was refused. A name that a quote left open had loaded, was saved
// without its quote and then did not load again. Only the items the line reads as numbers are judged.
TEST(ToolLibRegress, NamesAndPartFilesThatBeginLikeANumberWordLoad) {
    const struct {
        const char* what;
        std::string text;
        long number;
        const wchar_t* name;
        const wchar_t* partFile; // part 0, or part 2 when the line has a FIX_STL line
    } loaded[] = {
        {"name after a letter", "IDX3 IDX_STDTYPE_2 1 2 3 4 5 6 Info\r\n", 3, L"Info", L""},
        {"name in quotes", "IDX3 IDX_STDTYPE_1 1 2 3 4 5 6 7 8 \"nan head\"\r\n", 3, L"nan head", L""},
        {"unclosed quote before a name", "IDX7 IDX_STL 0 0 0 0 0 270 a.stl \"anANK\r\n", 7, L"anANK",
         L"a.stl"},
        {"part file and name after the angle", "IDX4 ATT_STD_STL infeed.stl >10 nano\r\n", 4, L"nano",
         L"infeed.stl"},
        {"clamp part file", "IDX5 IDX_STL 1 2 3 4 5 6 a.stl head\r\n<  FIX_STL \"nan.stl\"\r\n", 5, L"head",
         L"nan.stl"},
    };
    for (const auto& c : loaded) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        WriteBytes(dir.Narrow("in.idx"), c.text);
        AttachHead list;
        EXPECT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), 0);
        EXPECT_NE(qxlGetAttachList(&list.head, c.number), nullptr);
        EXPECT_EQ(qxlSaveAttachList(&list.head, dir.Wide("out.idx").c_str()), 0);
        AttachHead back;
        EXPECT_EQ(qxlLoadAttachList(&back.head, dir.Wide("out.idx").c_str()), 0)
            << ReadBytes(dir.Narrow("out.idx"));
        const tagAttachList* read = qxlGetAttachList(&back.head, c.number);
        EXPECT_NE(read, nullptr);
        if (read == nullptr) continue;
        const tagAttachDef& def = *read->attachment->definition;
        EXPECT_EQ(std::wstring(def.name), c.name);
        const wchar_t* file = def.partFiles[2][0] ? def.partFiles[2] : def.partFiles[0];
        EXPECT_EQ(std::filesystem::path(file).filename().wstring(), std::wstring(c.partFile));
    }

    // A value that is no finite number still refuses its line.
    const struct {
        const char* what;
        std::string text;
        long dropped; // the entry the refused line would have made, 0 for none
    } refused[] = {
        {"value", "IDX3 IDX_STDTYPE_2 1 2 nan 4 5 6 head\r\n", 3},
        {"angle after the part file", "IDX4 ATT_STD_STL a.stl >inf head\r\n", 4},
        {"C_PHASE value", "IDX5 IDX_STL 1 2 3 4 5 6 a.stl head\r\n<    C_PHASE 1e999\r\n", 0},
        {"STEP_OPTION value", "IDX6 IDX_STEP 1 2 3 4 5 6 a.step head\r\n<    STEP_OPTION 0.05 -inf\r\n", 0},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ScratchFolder dir;
        WriteBytes(dir.Narrow("in.idx"), c.text);
        AttachHead list;
        EXPECT_EQ(qxlLoadAttachList(&list.head, dir.Wide("in.idx").c_str()), -1001);
        if (c.dropped) {
            EXPECT_EQ(qxlGetAttachList(&list.head, c.dropped), nullptr);
        }
        for (const tagAttachList* e = list.head; e; e = e->next) {
            EXPECT_DOUBLE_EQ(e->attachment->definition->values[6], 0.0);
            EXPECT_DOUBLE_EQ(e->attachment->definition->angularDeflection[0], 0.0);
        }
    }
}
