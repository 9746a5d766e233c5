// The library browser over a library in memory: the sub-kind's view, its search flags, picked
// entries opened for the channel, and loading another file through the opener's save question.
#include "LibToolFakes.h"

#include <gtest/gtest.h>

using namespace libfake;

namespace {

// The kernel and view are declared before the model that is built over them. The entries go in
// before Start, which fills the list from them. The channel is fixed at 2.
struct LibBrowser {
    LibBrowser(long library, int subKind, std::vector<libfake::Entry> entries, ToolSettingLibHost host = {})
        : model(kernel, view, 2, library, subKind, nullptr, std::move(host)) {
        kernel.entries = std::move(entries);
        model.Start();
    }
    FakeLibKernel kernel;
    FakeLibView view;
    ToolSettingLibModel model;
};

// Two milling types (90001, 90002) and two turning types (80000, 80001), so either sub-kind shows
// two rows and the tests tell them apart by text or number.
std::vector<libfake::Entry> LibMixed() {
    return {{1, 90001, L"flat", 10, 50, 20},
            {2, 80000, L"outer"},
            {3, 80001, L"profile"},
            {4, 90002, L"ball", 6, 30, 9}};
}

// Sub-kind 1 lists entries 1 and 3, and sub-kind 0 only entry 2, so a row number and an entry
// number differ here.
std::vector<libfake::Entry> LibAttachments() {
    return {{1, 1, L"head"}, {2, 0x10000002, L"box"}, {3, 0x20000008, L"univ"}};
}

} // namespace

TEST(ToolSettingLib, SubKindNarrowsTheViewAndTheSizeFields) {
    struct Case {
        long library;
        int subKind;
        const char* create;
        bool sizeShown;
        int rows;
    } cases[] = {
        {kLibTools, 0, "create 1 2", false, 2},       {kLibTools, 1, "create 1 1", true, 2},
        {kLibHolders, 0, "create 2 1", true, 1}, // holders are always opened with sub-kind 1
        {kLibAttachments, 1, "create 3 1", false, 2}, {kLibAttachments, 0, "create 3 2", false, 1},
    };
    for (const Case& c : cases) {
        LibBrowser b(c.library, c.subKind,
                     c.library == kLibAttachments ? LibAttachments()
                     : c.library == kLibHolders   ? std::vector<libfake::Entry>{{1, 100001, L"h"}}
                                                  : LibMixed());
        // The log line carries the library and then the kernel's sub-kind, where the dialog's 0
        // becomes 2. Holders go as 1 even when 0 was asked for.
        EXPECT_EQ(b.kernel.log.front(), c.create);
        EXPECT_EQ(b.view.sizeShown, c.sizeShown) << c.library << c.subKind;
        EXPECT_EQ(b.view.itemCount, c.rows);
    }
    LibBrowser turning(kLibTools, 0, LibMixed());
    EXPECT_EQ(turning.model.CellText(0, 1), L"outer");
    EXPECT_EQ(turning.model.CellText(1, 1), L"profile");
}

// Uses the plain LibToolCalls rather than the fake. Reading a cell, picking a row and searching
// must all cope with the view that never came to be.
TEST(ToolSettingLib, LibraryNotLoadedGivesAnEmptyList) {
    LibToolCalls noLibraries;
    FakeLibView view;
    ToolSettingLibModel model(noLibraries, view, 0, kLibTools, 1, nullptr);
    model.Start();
    EXPECT_EQ(view.itemCount, 0);
    EXPECT_EQ(model.CellText(0, 0), L"");
    model.PickRow(0, false);
    model.Search({});
    EXPECT_EQ(view.itemCount, 0);
}

TEST(ToolSettingLib, SearchCarriesTheSubKindFlag) {
    LibBrowser mill(kLibTools, 1, LibMixed());
    mill.model.Search({90002, L"", L"5", L"", L"", L""});
    // The sub-kind bit is joined by 1 for the kind and 4 for the filled third field. Empty fields
    // add nothing, and only entry 4 has type 90002.
    EXPECT_EQ(mill.kernel.searches.back().flags, 0x10000000 | 1 | 4);
    EXPECT_EQ(mill.view.itemCount, 1);
    mill.model.ResetSearch();
    // A reset still sends the sub-kind bit, otherwise the turning tools would appear in the
    // milling list.
    EXPECT_EQ(mill.kernel.searches.back().flags, 0x10000000);
    EXPECT_EQ(mill.view.itemCount, 2);

    LibBrowser turn(kLibTools, 0, LibMixed());
    turn.model.Search({80000, L"", L"5", L"", L"", L"9"});
    // The sizes "5" and "9" add no bits, because the turning view does not show the size fields.
    EXPECT_EQ(turn.kernel.searches.back().flags, 0x20000000 | 1);

    LibBrowser att(kLibAttachments, 1, LibAttachments());
    att.model.Search({-1, L"he", L"1", L"2", L"3", L"4"});
    // Kind -1 adds no kind bit, the name adds 2, and the four sizes are left out as for turning
    // tools.
    EXPECT_EQ(att.kernel.searches.back().flags, 0x10000000 | 2);
}

TEST(ToolSettingLib, MillingKindsKeepTheSizeFieldsEnabled) {
    LibBrowser mill(kLibTools, 1, LibMixed());
    for (long code : {90001L, 90012L, -1L}) {
        mill.model.KindChanged(code);
        EXPECT_EQ(mill.view.sizeEnabled, true) << code;
    }
}

TEST(ToolSettingLib, PickedEntriesOpenForTheChannel) {
    OpenerRecorder opened;
    LibBrowser att(kLibAttachments, 1, LibAttachments());
    int notify = 0;
    att.model.SetNotifyWindow(&notify);
    // Row 1 of the narrowed list is entry 3, so the request must carry the entry's number and not
    // the row. Row -1 on the next line opens nothing, which keeps the count at one.
    att.model.PickRow(1, true);
    att.model.PickRow(-1, false);
    ASSERT_EQ(opened.requests.size(), 1u);
    const ToolDialogRequest& r = opened.requests[0];
    EXPECT_EQ(r.kind, ToolDialogKind::kAttachment);
    EXPECT_TRUE(r.fromLibrary);
    EXPECT_EQ(r.library, 0);
    // The list is the channel that LibBrowser passes to the model.
    EXPECT_EQ(r.list, 2);
    EXPECT_EQ(r.number, 3);
    EXPECT_EQ(r.parent, att.view.Window());
    EXPECT_EQ(r.notify, &notify);
    EXPECT_EQ(att.view.focused, 1);

    LibBrowser tools(kLibTools, 0, LibMixed());
    tools.model.PickRow(0, false);
    EXPECT_EQ(opened.requests.back().kind, ToolDialogKind::kTurn);
    EXPECT_EQ(opened.requests.back().number, 2);
    // With no notify window set, the browser's own window takes its place.
    EXPECT_EQ(opened.requests.back().notify, tools.view.Window());
}

TEST(ToolSettingLib, OpeningAnotherFileGoesThroughTheOpenersQuestion) {
    std::vector<long> asked, cleared;
    bool allow = false;
    ToolSettingLibHost host;
    // Captures by reference, so changing allow later also affects the copy of the host held by the
    // browser.
    host.querySaveLibrary = [&](long library) {
        asked.push_back(library);
        return allow;
    };
    host.clearLibraryModified = [&](long library) { cleared.push_back(library); };
    LibBrowser b(kLibHolders, 1, {{1, 100001, L"h", 20, 40}}, host);
    b.model.OpenLibrary();
    // The question names library 2, the holders, and a refusal ends the command before a file
    // dialog opens.
    EXPECT_EQ(asked, std::vector<long>{2});
    EXPECT_TRUE(b.view.fileDialogs.empty());

    allow = true;
    // A failed load shows the message list and must leave the modified mark alone, since the old
    // library has not been replaced.
    b.kernel.loadResult = -1;
    b.view.files = {std::wstring(L"/tmp/h.lib")};
    b.model.OpenLibrary();
    EXPECT_EQ(b.view.fileDialogs.back(), std::make_pair(false, 20));
    EXPECT_EQ(b.view.messageLists, 1);
    EXPECT_TRUE(cleared.empty());

    b.kernel.loadResult = 0;
    b.kernel.paths[20] = L"/tmp/h2.lib";
    b.view.files = {std::wstring(L"/tmp/h2.lib")};
    b.model.OpenLibrary();
    EXPECT_EQ(b.kernel.log.back(), "load 2 1");
    EXPECT_EQ(cleared, std::vector<long>{2});
    EXPECT_EQ(b.view.path, L"/tmp/h2.lib");

    // Cut to the kernel's 259 UTF-16 units, a longer path would name another library file.
    const std::size_t loads = b.kernel.loadedPaths.size();
    // The last character takes two UTF-16 units, making 260 in all. Where wchar_t is 32 bits wide
    // the string has just 259 elements, so a check on its length alone would let it through.
    b.view.files = {std::wstring(258, L'p') + L"\U0001F600"};
    b.model.OpenLibrary();
    // The path is turned down before the kernel is called: no load is recorded, one more message
    // list appears and the modified mark stays.
    EXPECT_EQ(b.kernel.loadedPaths.size(), loads);
    EXPECT_EQ(b.view.messageLists, 2);
    EXPECT_EQ(cleared, std::vector<long>{2});
}

TEST(ToolSettingLib, ClosingFreesTheViewAndSavesNothing) {
    LibBrowser b(kLibTools, 1, LibMixed());
    b.model.Close();
    EXPECT_EQ(b.kernel.log.back(), "free 1");
    // rfind with position 0 can match only at the start, so this tests whether a log entry begins
    // with "save".
    for (const std::string& entry : b.kernel.log)
        EXPECT_EQ(entry.rfind("save", 0), std::string::npos);
}
