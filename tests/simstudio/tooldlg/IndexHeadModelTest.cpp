// The attachment dialog's logic over a recording kernel: the pack layout of each kind, the value
// checks, the number rules of both modes and what a store tells the application.
#include "platform/Utf16.h"
#include "nckernel/GuiPackParams.h"
#include "simstudio/tooldlg/IndexHeadModel.h"
#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolMillControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace {

// Runs IndexHeadModel, CheckIndexheadShapeParams and PrepareIndexHeadOpening against a kernel and
// a view that record calls and answer with preset results. HeadDialog joins both fakes to a model
// and loads it from a pack made by HeadPack, where two integer slots carry number and kind and
// dValue carries the dimensions. A test sets the view's texts, calls Register, OnOK or a library
// action, and compares the kernel's log with the view's messages and counters. Logs, errors and
// counters add up over the calls on one dialog unless the test clears them.
class FakeHeadKernel : public IndexHeadCalls {
public:
    // Occupied station numbers. Presence of the key is what counts; the bool is not looked at.
    std::map<long, bool> stations;
    std::vector<std::string> log;
    // Preset answers: 0 means success for the results, and an emptyId of -1 means that no library
    // number is free.
    long addResult = 0, libraryResult = 0, emptyId = 5, previewResult = 0;
    // The pack of the last successful store, copied because the caller owns the one it passes in.
    tagGUIPackParams stored{};
    std::vector<int> previews; // build flag of each preview call

    // The kernel's convention is inverted against what one might expect: -1 says that the number
    // is taken, 0 that it is free.
    long guiExistAttachlist(long, long id) override { return stations.count(id) ? -1 : 0; }
    // Logs the attempt before answering, so a refused add is still visible to the test.
    long guiAddAttachlist(long channel, long id) override {
        log.push_back("add " + std::to_string(channel) + " " + std::to_string(id));
        return addResult;
    }
    long guiSetAttachParams(long, long id, tagGUIPackParams* pack) override {
        log.push_back("set " + std::to_string(id));
        stored = *pack;
        return 0;
    }
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) override {
        log.push_back("lib " + std::to_string(kind) + " " + std::to_string(id));
        // A refused library store leaves the earlier pack in place.
        if (libraryResult == 0) stored = *pack;
        return libraryResult;
    }
    long guiGetToolLibListEmptyID(long) override { return emptyId; }
    // Keeps the build flag alone: the tests care whether a preview was built anew, not what it
    // showed.
    long guiSetPreviewIdxhead(tagGUIPackParams*, int build) override {
        previews.push_back(build);
        return previewResult;
    }
};

class FakeHeadView : public IndexHeadView {
public:
    std::wstring number = L"0", name = L"head", path1, path2;
    std::wstring caption;
    std::vector<std::wstring> errors, questions;
    // Answers for the coming questions, used up from the front.
    std::deque<bool> answers;
    int messages = 0, focused = 0, jobs = 0, modified = 0, libraryModified = 0;
    bool busy = false;
    std::int16_t notCont = 0;
    std::vector<std::int16_t> saved;
    std::vector<long> notified;

    std::wstring NumberText() override { return number; }
    std::wstring NameText() override { return name; }
    // Numbered from 1, while the model's Path and the pack's szPath count from 0: path1 ends up in
    // szPath[0].
    std::wstring PathText(int p) override { return p == 1 ? path1 : path2; }
    void SetCaption(const std::wstring& text) override { caption = text; }
    void ShowError(const std::wstring& text) override { errors.push_back(text); }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        // A question without a prepared answer counts as "no", so an unexpected one makes the
        // store fail instead of passing unnoticed.
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void FocusNumber() override { ++focused; }
    void ShowMessageDialog() override { ++messages; }
    // Runs the job at once on the calling thread and hands its result back, so the preview is
    // finished when the edit returns.
    long RunShapeJob(const std::function<long()>& job) override {
        ++jobs;
        return job();
    }
    void FitPreview(int) override {}
    bool Busy() override { return busy; }
    // Reversed meaning: 0 stands for continuous input, nonzero for closing after a store.
    std::int16_t ToolNotCont() override { return notCont; }
    void SaveToolNotCont(std::int16_t v) override { saved.push_back(v); }
    void SetToolListModified() override { ++modified; }
    void NotifyStored(long number) override { notified.push_back(number); }
    void SetAttachmentLibraryModified() override { ++libraryModified; }
};

// make_unique clears the pack, so slots beyond the given ones are zero and the paths are empty.
std::unique_ptr<tagGUIPackParams> HeadPack(long number, long kind, std::initializer_list<double> slots) {
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 0) = static_cast<std::int32_t>(number);
    PackIntSlot(*pack, 1) = static_cast<std::int32_t>(kind);
    int i = 0;
    for (double v : slots)
        pack->dValue[i++] = v;
    return pack;
}

struct HeadDialog {
    // The number -1 stands for an attachment that has none yet. The first 3 given to the model is
    // the channel, seen again in the log as "add 3 0".
    HeadDialog(bool library, long kind, std::initializer_list<double> slots, long number = -1,
               long continuation = 1)
        : model(kernel, view, 3, continuation, library, 3) {
        model.LoadFromPack(*HeadPack(number, kind, slots));
    }
    // Kernel and view are declared before the model because it is constructed with both, and
    // members are built in the order of declaration.
    FakeHeadKernel kernel;
    FakeHeadView view;
    IndexHeadModel model;
};

} // namespace

// The pack written from the values, against the slots as laid out for each kind.
TEST(IndexHead, PackLayoutOfTheKinds) {
    // For each kind: the slots read, the rows the dialog shows, and the slots expected after
    // storing.
    struct Case {
        long kind;
        std::vector<double> in, rows, out;
    } cases[] = {
        // Kind 1: slot 1 unused, written as 0.
        {1,
         {70, 9, 100, 50, 70, 80, 60, 15},
         {70, 100, 50, 70, 80, 60, 15},
         {70, 0, 100, 50, 70, 80, 60, 15}},
        // Kind 2: D also written into slot 1.
        {2, {70, 0, 50, 45, 60, 30}, {70, 50, 45, 60, 30}, {70, 70, 50, 45, 60, 30}},
        {0x10000004, {100, 150, 1, 2, 3, 4, 5}, {100, 150, 1, 2, 3, 4, 5}, {100, 150, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // A cleared pack for each case, so nothing is carried over from the kind before.
        auto in = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*in, 0) = 4;
        PackIntSlot(*in, 1) = static_cast<std::int32_t>(c.kind);
        for (std::size_t i = 0; i < c.in.size(); ++i)
            in->dValue[i] = c.in[i];
        FakeHeadKernel kernel;
        FakeHeadView view;
        IndexHeadModel model(kernel, view, 0, 1, false, 3);
        model.LoadFromPack(*in);
        // Rows can be fewer than slots: kind 1 shows 7 rows for 8 slots and kind 2 shows 5 for 6.
        // It is asserted because the loop below uses the count as its limit.
        ASSERT_EQ(model.RowCount(), static_cast<int>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_DOUBLE_EQ(model.Value(static_cast<int>(r)), c.rows[r]);
        // Stored into a fresh pack, so a value that is merely left untouched cannot pass as
        // written. For kind 1 the 9 read from slot 1 must come out as 0.
        auto out = std::make_unique<tagGUIPackParams>();
        model.StoreToPack(*out);
        for (std::size_t i = 0; i < c.out.size(); ++i)
            EXPECT_DOUBLE_EQ(out->dValue[i], c.out[i]) << c.kind << " " << i;
        EXPECT_EQ(PackIntSlot(*out, 0), 4);
        EXPECT_EQ(PackIntSlot(*out, 1), c.kind);
    }
}

TEST(IndexHead, AngleStepValuesAndPathsTravelWithThePack) {
    auto in = HeadPack(2, 0x10000001, {});
    // Slot 10 carries the angle and slots 11 to 14 the step values; they must survive even for a
    // kind loaded without dimensions.
    in->dValue[10] = 45;
    in->dValue[11] = 0.1, in->dValue[12] = 0.2, in->dValue[13] = 0.3, in->dValue[14] = 0.4;
    const char16_t third[] = u"/third.stl";
    // The array's end lies behind its terminating zero, so the terminator is copied along with the
    // ten characters.
    std::copy(std::begin(third), std::end(third), in->szPath[2]);
    FakeHeadKernel kernel;
    FakeHeadView view;
    IndexHeadModel model(kernel, view, 0, 1, false, 3);
    model.LoadFromPack(*in);
    EXPECT_DOUBLE_EQ(model.Angle(), 45);
    // Index 2 is the third path, which has no text field of its own in the view and must still be
    // kept.
    EXPECT_EQ(model.Path(2), L"/third.stl");
    auto out = std::make_unique<tagGUIPackParams>();
    model.StoreToPack(*out);
    EXPECT_DOUBLE_EQ(out->dValue[10], 45);
    for (int s = 11; s <= 14; ++s)
        EXPECT_DOUBLE_EQ(out->dValue[s], in->dValue[s]);
    EXPECT_EQ(std::u16string(out->szPath[2]), u"/third.stl");
}

TEST(IndexHead, ValueChecks) {
    // The result tells the sort of failure, the name which value it concerns; a null name stands
    // for a pack that passes. In these cases a zero dimension gives -2, C above 360 gives -3, and
    // B above 180 or a negative SB gives -4. The limits themselves are allowed: kind 2 passes with
    // 180 and 360.
    struct Case {
        long kind;
        std::vector<double> slots;
        int result;
        const wchar_t* name;
    } cases[] = {
        {1, {0, 0, 0, 50, 70, 80, 60, 400}, -2, L"IX"}, // the first failure only
        {1, {70, 0, 100, 50, 70, 80, 60, 361}, -3, L"C"},
        {2, {70, 70, 50, 45, 180, 360}, 0, nullptr},
        {2, {70, 70, 50, 45, 181, 0}, -4, L"B"},
        {0x20000020, {0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0}, -4, L"SB"},
        {0x10000002, {100, 0, 60}, -2, L"D"},
        {64, {0}, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Slots a case does not list are zero, so kind 64 passes with its dimensions at zero.
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 1) = static_cast<std::int32_t>(c.kind);
        for (std::size_t i = 0; i < c.slots.size(); ++i)
            pack->dValue[i] = c.slots[i];
        std::vector<std::wstring> shown;
        // Collects the messages, to prove that one failure gives one message even when a later
        // value is wrong too, such as the 400 in the first case.
        EXPECT_EQ(CheckIndexheadShapeParams(*pack, [&](const std::wstring& t) { shown.push_back(t); }),
                  c.result)
            << c.kind;
        if (c.name == nullptr) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            // rfind with position 0 tests for a prefix: the text must begin with the value's name,
            // as in "IX : ".
            EXPECT_EQ(shown[0].rfind(std::wstring(c.name) + L" : ", 0), 0u) << shown[0];
        }
    }
}

TEST(IndexHead, ShapeFileKinds) {
    // Pairs of a kind and the one it turns into for a STEP file. 64 stays 64, so a kind already
    // switched is not changed again, and kind 1 has no counterpart.
    const std::pair<long, long> cases[] = {{4, 64},
                                           {0x10000001, 0x10000008},
                                           {0x20000008, 0x20000080},
                                           {0x20000010, 0x20000100},
                                           {0x20000020, 0x20000200},
                                           {64, 64},
                                           {1, 1}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(SwitchShapeKind(from), to);
}

TEST(IndexHead, StepFileTurnsTheKindAndAnStlFileKeepsIt) {
    HeadDialog head(false, 4, {0, 0, 0, 0, 0, 1});
    // A STEP file turns kind 4 into 64 and brings its two step values along.
    head.model.PathChosen(1, L"/h.step", true, 0.01, 0.5);
    EXPECT_EQ(head.model.KindCode(), 64);
    // Going back to an STL file keeps kind 64, and the zeros passed here must not replace the step
    // values 0.01 and 0.5.
    head.model.PathChosen(1, L"/h.stl", false, 0, 0);
    EXPECT_EQ(head.model.KindCode(), 64);
    auto out = std::make_unique<tagGUIPackParams>();
    head.model.StoreToPack(*out);
    // The step values of the first path go to slots 11 and 13.
    EXPECT_DOUBLE_EQ(out->dValue[11], 0.01);
    EXPECT_DOUBLE_EQ(out->dValue[13], 0.5);
}

TEST(IndexHead, QuickRowsOnlyReplaceThePreview) {
    HeadDialog head(false, 1, {70, 0, 100, 50, 70, 80, 60, 0});
    // Rows count without the unused slot 1, so row 6 is slot 7.
    head.model.CellEdited(6, L"12.34567"); // C
    head.model.CellEdited(2, L"55");       // D1
    // The flag is 0 for C, which just replaces the preview, and 1 for D1, which has the shape
    // built.
    EXPECT_EQ(head.kernel.previews, (std::vector<int>{0, 1}));
    // Only the edit that builds goes through the shape job.
    EXPECT_EQ(head.view.jobs, 1);
    EXPECT_DOUBLE_EQ(head.model.Value(6), 12.346); // rounded to the three shown decimals
    // Column 1 is the value and column 0 the name.
    EXPECT_EQ(head.model.CellText(6, 1), L"12.346");
    EXPECT_EQ(head.model.CellText(6, 0), L"C");
    // No cell may be edited while the view is busy.
    head.view.busy = true;
    EXPECT_FALSE(head.model.CellEditable());
}

TEST(IndexHead, NewMagazineAttachmentStartsAtZeroAndStoresStations) {
    HeadDialog head(false, 0x10000002, {100, 80, 60});
    // No number was given, so the pack holds -1 and the field shows 0 instead.
    EXPECT_EQ(head.model.NumberFieldText(), L"0");
    // Station numbers run from 0 to 999. Text that is no number is not refused but read as 0.
    struct Case {
        const wchar_t* number;
        bool stored;
    } cases[] = {{L"0", true}, {L"999", true}, {L"1000", false}, {L"-1", false}, {L"abc", true}};
    for (const Case& c : cases) {
        head.view.number = c.number;
        // Errors add up in the view, and the comparison below expects exactly one.
        head.view.errors.clear();
        EXPECT_EQ(head.model.Register(0) == 0, c.stored) << c.number;
        if (!c.stored) {
            EXPECT_EQ(head.view.errors, std::vector<std::wstring>{ToolString(40028)});
        }
    }
    EXPECT_EQ(head.kernel.log.front(), "add 3 0");
    EXPECT_EQ(head.view.caption, ToolString(20000) + L" / " + ToolString(40003));
    // Three of the five numbers were stored, and the two refused ones must not mark the list as
    // changed.
    EXPECT_EQ(head.view.modified, 3);
    // The last 0 comes from "abc".
    EXPECT_EQ(head.view.notified, (std::vector<long>{0, 999, 0}));
}

TEST(IndexHead, AnotherStationsNumberAsksAndTheOwnDoesNot) {
    HeadDialog head(false, 2, {70, 70, 50, 45, 60, 0}, 7);
    head.kernel.stations = {{7, true}, {8, true}};
    // Station 7 is occupied by this very attachment, so storing it again is no conflict.
    head.view.number = L"7";
    EXPECT_EQ(head.model.Register(0), 0);
    EXPECT_TRUE(head.view.questions.empty());
    head.view.number = L"8";
    // No answer is prepared, so the question counts as declined: nothing is stored, the caption
    // stays plain and the number field gets the focus.
    EXPECT_EQ(head.model.Register(0), -1);
    EXPECT_EQ(head.view.questions, std::vector<std::wstring>{L"8" + ToolString(40002)});
    EXPECT_EQ(head.view.caption, ToolString(20000));
    EXPECT_EQ(head.view.focused, 1);
    // One "yes" is enough for the single question of the next attempt.
    head.view.answers = {true};
    EXPECT_EQ(head.model.Register(0), 0);
    // After the store the model goes by the new number, so 8 is now its own.
    EXPECT_EQ(head.model.Number(), 8);
}

TEST(IndexHead, ShapeFilesAreRequiredByHeadsButNotByFileAttachments) {
    // The values of this head are complete; the missing shape file alone makes the store fail.
    HeadDialog stl(false, 4, {0, 0, 0, 0, 0, 1});
    EXPECT_EQ(stl.model.Register(0), -1);
    EXPECT_EQ(stl.view.errors, std::vector<std::wstring>{ToolString(40021)});
    // This kind needs two files: the first alone is still refused, and the store goes through once
    // both are named.
    HeadDialog universal(false, 0x20000008, {10, 20, 0});
    universal.view.path1 = L"/a.stl";
    EXPECT_EQ(universal.model.Register(0), -1);
    universal.view.path2 = L"/b.stl";
    EXPECT_EQ(universal.model.Register(0), 0);
    // The same call without any path succeeds for this kind.
    HeadDialog file(false, 0x10000001, {});
    EXPECT_EQ(file.model.Register(0), 0);
}

// A shape file path is kept in 259 UTF-16 units: a longer one, cut, would name another file, so it
// has to be chosen again; the longest that fits is stored whole.
TEST(IndexHead, AShapeFilePathLongerThanItsSlotIsNotStored) {
    // 1 + 256 characters and a final one that takes two UTF-16 units make 259. Adding "x" gives
    // 260, one too many.
    const std::wstring longest = L"/" + std::wstring(256, L's') + L"\U0001F600";
    HeadDialog over(false, 0x20000008, {10, 20, 0});
    over.view.path1 = longest + L"x";
    over.view.path2 = L"/b.stl";
    EXPECT_EQ(over.model.Register(0), -1);
    EXPECT_EQ(over.view.errors, std::vector<std::wstring>{ToolString(40021)});
    // The refusal must come before the kernel is asked to add a station.
    EXPECT_EQ(std::count_if(over.kernel.log.begin(), over.kernel.log.end(),
                            [](const std::string& call) { return call.rfind("add", 0) == 0; }),
              0);
    HeadDialog fits(false, 0x20000008, {10, 20, 0});
    fits.view.path1 = longest;
    fits.view.path2 = L"/b.stl";
    EXPECT_EQ(fits.model.Register(0), 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    fits.model.StoreToPack(*pack);
    // Reading the path back proves that the closing surrogate pair was not split.
    EXPECT_EQ(platform::GetUtf16(pack->szPath[0]), longest);
}

TEST(IndexHead, LibraryModeNumbersAndClosing) {
    HeadDialog head(true, 0x10000004, {100, 150}, 12);
    head.view.number = L"12";
    // A true result lets the dialog close.
    EXPECT_TRUE(head.model.OnOK());
    // In library mode the entry goes straight to the library under its number; no station is added
    // and the tool list is not marked as changed.
    EXPECT_EQ(head.kernel.log, std::vector<std::string>{"lib 3 12"});
    EXPECT_EQ(head.view.modified, 0);
    // Library entries have their own range and message: 10000 is refused with text 20632, not with
    // the 40028 of the stations.
    head.view.number = L"10000";
    EXPECT_FALSE(head.model.OnOK());
    EXPECT_EQ(head.view.errors.back(), ToolString(20632));
    // The number is valid again, so this failure comes from the kernel: the dialog stays open, the
    // message dialog is shown and the caption returns to the plain title.
    head.kernel.libraryResult = -1;
    head.view.number = L"12";
    EXPECT_FALSE(head.model.OnOK());
    EXPECT_EQ(head.view.messages, 1);
    EXPECT_EQ(head.view.caption, ToolString(20000));
}

TEST(IndexHead, ContinuousInputKeepsAMagazineDialogOpen) {
    // The dialog stays open only when continuation is 1 and the saved setting is 0; a change in
    // either one lets it close.
    struct Case {
        std::int16_t notCont;
        long continuation;
        bool closes;
    } cases[] = {{0, 1, false}, {1, 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        HeadDialog head(false, 0x10000004, {100, 150}, -1, c.continuation);
        head.view.notCont = c.notCont;
        EXPECT_EQ(head.model.OnOK(), c.closes);
    }
    HeadDialog head(false, 1, {70, 0, 100, 50, 70, 80, 60, 0});
    head.model.ContinueToggled(true);
    head.model.ContinueToggled(false);
    // The setting is saved in its reversed form: switching on saves 0 and switching off saves 1.
    EXPECT_EQ(head.view.saved, (std::vector<std::int16_t>{0, 1}));
}

TEST(IndexHead, FailedValueCheckOrKernelRefusalStoresNothing) {
    // The zero in the second slot fails the value check.
    HeadDialog bad(false, 0x10000002, {100, 0, 60});
    EXPECT_EQ(bad.model.Register(0), -1);
    // The values are checked before the first storing call, so the kernel sees nothing.
    EXPECT_TRUE(bad.kernel.log.empty());
    HeadDialog refused(false, 0x10000002, {100, 80, 60});
    refused.kernel.addResult = -1;
    EXPECT_EQ(refused.model.Register(0), -1);
    EXPECT_EQ(refused.view.messages, 1);
    // After a refused add there must be no "set": the parameters would go to a station that was
    // not created.
    EXPECT_EQ(refused.kernel.log, std::vector<std::string>{"add 3 0"});
    EXPECT_TRUE(refused.view.notified.empty());
}

TEST(IndexHead, LibraryCopiesOfAStationKeepTheStationsNumber) {
    HeadDialog head(false, 0x10000004, {100, 150}, 4);
    head.kernel.stations = {{4, true}};
    head.kernel.emptyId = 31;
    head.model.OnRegisterInLibrary();
    // The copy gets the free library number 31, not the station's 4.
    EXPECT_EQ(head.kernel.log, std::vector<std::string>{"lib 3 31"});
    EXPECT_EQ(head.view.libraryModified, 1);
    // Making the copy must not switch the dialog itself to library mode.
    EXPECT_FALSE(head.model.Library());
    // Storing the station again asks nothing: it is still the dialog's own number.
    head.view.number = L"4";
    EXPECT_EQ(head.model.Register(0), 0);
    EXPECT_TRUE(head.view.questions.empty());

    // Without a free number both library actions end in the message dialog.
    head.kernel.emptyId = -1;
    head.model.OnStoreAsNew();
    head.model.OnRegisterInLibrary();
    EXPECT_EQ(head.view.messages, 2);
}

TEST(IndexHead, RequestsOpenWithTheirPacksAndModes) {
    FakeHeadKernel kernel;
    // Answers for one library entry, 21, and one station, 6 on channel 1; anything else fails, so
    // a request that asks for the wrong place is noticed.
    struct LibraryKernel : FakeHeadKernel {
        long guiGetToolLibList(long, long id, tagGUIPackParams* pack) override {
            if (id != 21) return -1;
            PackIntSlot(*pack, 0) = 99; // whatever the kernel leaves there
            PackIntSlot(*pack, 1) = 2;
            return 0;
        }
        long guiGetAttachParams(long channel, long id, tagGUIPackParams* pack) override {
            if (channel != 1 || id != 6) return -1;
            PackIntSlot(*pack, 0) = 6;
            PackIntSlot(*pack, 1) = 0x10000004;
            return 0;
        }
    } lib;
    // The requests hold a plain pointer to this pack, so it has to live as long as they are used.
    auto prepared = HeadPack(-1, 0x10000002, {100, 80, 60});
    auto pack = std::make_unique<tagGUIPackParams>();
    IndexHeadOpening opening;

    ToolDialogRequest fromBrowser;
    fromBrowser.kind = ToolDialogKind::kAttachment;
    // An entry picked from the library for a station list: the values come from the library, yet
    // the dialog opens in station mode for channel 1.
    fromBrowser.fromLibrary = true;
    fromBrowser.list = 1;
    fromBrowser.number = 21;
    ASSERT_TRUE(PrepareIndexHeadOpening(lib, fromBrowser, *pack, opening));
    EXPECT_FALSE(opening.library);
    EXPECT_EQ(opening.channel, 1);
    EXPECT_EQ(PackIntSlot(*pack, 0), -1); // the user gives the station number
    EXPECT_EQ(PackIntSlot(*pack, 1), 2);

    ToolDialogRequest libraryEntry;
    libraryEntry.library = 1;
    libraryEntry.number = 21;
    ASSERT_TRUE(PrepareIndexHeadOpening(lib, libraryEntry, *pack, opening));
    EXPECT_TRUE(opening.library);
    // The number comes from the request and replaces the 99 left by the kernel.
    EXPECT_EQ(PackIntSlot(*pack, 0), 21);
    // The entry does not exist, and the failed read makes the opening fail too.
    libraryEntry.number = 22;
    EXPECT_FALSE(PrepareIndexHeadOpening(lib, libraryEntry, *pack, opening));

    ToolDialogRequest newStation;
    newStation.create = true;
    newStation.list = 1;
    // A new station starts from the prepared pack, so its dimensions are taken over while the
    // number stays -1.
    newStation.pack = prepared.get();
    ASSERT_TRUE(PrepareIndexHeadOpening(lib, newStation, *pack, opening));
    EXPECT_EQ(PackIntSlot(*pack, 0), -1);
    EXPECT_DOUBLE_EQ(pack->dValue[1], 80);

    // Neither a library entry nor a new one: the values are read from the station itself.
    ToolDialogRequest station;
    station.list = 1;
    station.number = 6;
    ASSERT_TRUE(PrepareIndexHeadOpening(lib, station, *pack, opening));
    EXPECT_EQ(PackIntSlot(*pack, 1), 0x10000004);
    station.number = 7;
    EXPECT_FALSE(PrepareIndexHeadOpening(lib, station, *pack, opening));

    ToolDialogRequest newEntry;
    newEntry.library = 1;
    newEntry.create = true;
    newEntry.pack = prepared.get();
    // A new library entry needs a free number before it opens. With none left, noFreeNumber tells
    // the caller why it failed.
    kernel.emptyId = -1;
    EXPECT_FALSE(PrepareIndexHeadOpening(kernel, newEntry, *pack, opening));
    EXPECT_TRUE(opening.noFreeNumber);
    kernel.emptyId = 17;
    ASSERT_TRUE(PrepareIndexHeadOpening(kernel, newEntry, *pack, opening));
    // The free number is already in the pack, whereas a new station waits for the user to give
    // one.
    EXPECT_EQ(PackIntSlot(*pack, 0), 17);
}
