// The holder dialog's logic over recording controls, a recording page and fake kernels: opening by
// mode, the number rules, the store sequence into the channel or the library, and continuous input.
#include "simstudio/tooldlg/ToolHolderModel.h"

#include "simstudio/tooldlg/ToolHolderLaunch.h"
#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillFakes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace millfake;

namespace {

// Writes each call as a line of text into a vector that the fake kernel also writes to, which lets
// a test check the order of calls across both.
class HolderPage : public CToolHolderParamBase {
public:
    std::vector<std::string>& calls;
    // Tests change these two to make the page refuse its values or fail to store.
    bool check = true;
    long storeResult = 0;
    explicit HolderPage(std::vector<std::string>& c) : calls(c) {}
    bool CreatePage(long channel, long kind, bool existing, bool library) override {
        calls.push_back("create " + std::to_string(channel) + " " + std::to_string(kind) + " " +
                        std::to_string(existing) + " " + std::to_string(library));
        return true;
    }
    void InitNewHolder() override { calls.push_back("page new"); }
    void LoadFromHolderList(long number) override { calls.push_back("page load " + std::to_string(number)); }
    void LoadFromLibrary(long entry) override { calls.push_back("page library " + std::to_string(entry)); }
    long StoreToHolderList() override {
        calls.push_back("page store");
        return storeResult;
    }
    long StoreToLibrary(long entry, long kind, const std::wstring& comment) override {
        calls.push_back("page libstore " + std::to_string(entry) + " " + std::to_string(kind) + " " +
                        Narrow(comment));
        return storeResult;
    }
    void SendToPreview(bool fit) override { calls.push_back(std::string("page preview ") + (fit ? "1" : "0")); }
    bool CheckValues(long) override {
        calls.push_back("page check");
        return check;
    }
};

// Implements both kernel interfaces in one object, so the fixture passes it to the model twice and
// all holder calls share one record.
class HolderKernel : public ToolHolderCalls, public ToolHolderDialogCalls {
public:
    std::vector<std::string>& calls;
    std::map<long, tagGUIPackParams> library;
    // Holds copies of the packs together with their flags, since the caller may reuse its pack for
    // the next write.
    std::vector<std::pair<unsigned long, tagGUIPackParams>> written;
    tagGUIPackParams current{};
    explicit HolderKernel(std::vector<std::string>& c) : calls(c) {}
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double*) override {
        // The flags are only logged; the whole current pack is returned whatever was asked for.
        calls.push_back("holder get " + std::to_string(flags));
        *pack = current;
        return 0;
    }
    long guiSetCurHolderlistData(long channel, unsigned long flags, tagGUIPackParams* pack, double*) override {
        calls.push_back("holder set " + std::to_string(channel) + " " + std::to_string(flags));
        written.emplace_back(flags, *pack);
        return 0;
    }
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double*) override {
        const auto it = library.find(id);
        // Answers only for kind 2 and an entry that a test has put in the map; anything else is -1
        // and leaves the pack untouched.
        if (kind != 2 || it == library.end()) return -1;
        *pack = it->second;
        return 0;
    }
    long guiAddHolderlist(long channel, long id) override {
        calls.push_back("holder add " + std::to_string(channel) + " " + std::to_string(id));
        return 0;
    }
    void guiInitHolderShape(long channel, long id) override {
        calls.push_back("holder shape " + std::to_string(channel) + " " + std::to_string(id));
    }
};

class HolderView : public FakeControlsView<ToolHolderView> {
public:
    HolderPage* page = nullptr;
    std::wstring caption;
    std::vector<std::pair<int, std::wstring>> messages;
    // The reply to every message, whether it is a question or a notice. With false a question to
    // overwrite is declined.
    bool answerYes = true;
    std::vector<std::pair<long, long>> notified;
    std::vector<int> ended;

    void SetCaption(const std::wstring& t) override { caption = t; }
    bool MessageAt(int control, const std::wstring& text, ToolMessageKind, int) override {
        messages.emplace_back(control, text);
        return answerYes;
    }
    // Kind 100006 gets no page, so the model has to open and work without one.
    CToolHolderParamBase* CreateParamPage(long kind) override { return kind == 100006 ? nullptr : page; }
    void PlaceParamPage() override {}
    bool InitPreview() override { return true; }
    int PreviewView() const override { return 7; }
    void RedrawPreview() override {}
    void NotifyStored(long number, long bits) override { notified.emplace_back(number, bits); }
    // Only records the result, so an empty list means that the dialog is still open.
    void EndDialog(int result) override { ended.push_back(result); }
};

class ToolHolderModelTest : public ::testing::Test {
protected:
    ToolHolderModelTest() {
        // These are pointers and captures into the fixture itself, which is why the model built
        // from them must not outlive it.
        view.page = &page;
        env.kernel = &kernel;
        env.showMessages = [this] { ++messageLists; };
        env.toolNotCont = [this] { return toolNotCont; };
        env.setToolListModified = [this] { ++listModified; };
        env.setLibraryChanged = [this] { ++libraryChanged; };
    }
    // Builds a new model for each call and opens it. Init runs only when Open returned 0;
    // otherwise the result is null and the reason is left in openResult. Calls are not cleared
    // here, so counts run on over several dialogs of one test.
    ToolHolderModel* Dialog(int newHolder, int library, int mode, long argument) {
        model = std::make_unique<ToolHolderModel>(env, holder, holder, view, 1, newHolder, library);
        openResult = model->Open(mode, argument);
        if (openResult != 0) return nullptr;
        model->Init();
        return model.get();
    }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    // Declared before the page and the kernel because both keep a reference to it; the model comes
    // later still and is destroyed before what it uses.
    std::vector<std::string> calls;
    HolderPage page{calls};
    HolderKernel holder{calls};
    FakeMillKernel kernel;
    HolderView view;
    ToolMillEnv env;
    std::unique_ptr<ToolHolderModel> model;
    int openResult = -99, messageLists = 0, listModified = 0, libraryChanged = 0;
    std::int16_t toolNotCont = 0;
};

TEST_F(ToolHolderModelTest, OpeningByModeLoadsThePageAccordingly) {
    // Mode 3 is not one that the dialog opens in, so it is refused with 2.
    EXPECT_EQ(Dialog(1, 0, 3, 0), nullptr);
    EXPECT_EQ(openResult, 2);
    EXPECT_EQ(Dialog(1, 0, 1, 4), nullptr) << "a holder not in the channel";
    // An entry in this map is what makes holder 4 exist in the channel; the same call failed just
    // above without it.
    kernel.holderLengths[4] = 60;
    PackIntSlot(holder.current, 2) = 100003;
    SetMillPackText(holder.current, 0, L"shrink");
    ASSERT_NE(Dialog(0, 0, 1, 4), nullptr);
    EXPECT_EQ(model->Kind(), 100003);
    EXPECT_EQ(view[1023].text, L"shrink");
    EXPECT_EQ(Count("create 1 100003 1 0"), 1);
    EXPECT_EQ(Count("page load 4"), 1);
    // The number of an existing holder cannot be edited, only its values.
    EXPECT_TRUE(view[1022].readOnly);
    EXPECT_EQ(view.caption, L"/4");
    EXPECT_FALSE(view[2310].shown);
    EXPECT_EQ(view.focused, 1023);

    // With no free library number a new entry cannot be opened, and the kernel's messages are
    // shown.
    kernel.libraryFree = -1;
    EXPECT_EQ(Dialog(1, 1, 0, 100001), nullptr);
    EXPECT_EQ(messageLists, 1);
    kernel.libraryFree = 6;
    ASSERT_NE(Dialog(1, 1, 0, 100002), nullptr);
    // A new library entry takes the free number by itself, so the number field is hidden.
    EXPECT_EQ(model->Number(), 6);
    EXPECT_FALSE(view[1022].shown);
    EXPECT_TRUE(view[1530].shown);
    EXPECT_EQ(Count("page new"), 1);
    // The combined holder offers no copy into the library.
    ASSERT_NE(Dialog(1, 0, 0, 100006), nullptr);
    EXPECT_FALSE(view[2426].shown);
}

TEST_F(ToolHolderModelTest, NumbersOutsideTheirRangeAreRefused) {
    struct Case {
        int library;
        const wchar_t* number;
        std::uint32_t message;
    };
    // The limits depend on the target: 0 is refused for the library but is the default holder's
    // number in the channel, and 10000 is already too high for the library while the channel's
    // refused value is 100000000.
    const Case cases[] = {{0, L"-1", 40035}, {0, L"100000000", 40035}, {1, L"0", 20632}, {1, L"10000", 20632}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        view.messages.clear();
        calls.clear();
        ASSERT_NE(Dialog(1, c.library, 0, 100001), nullptr);
        // Field 1022 is read on storing even for a library entry, where it is hidden.
        view[1022].text = c.number;
        EXPECT_EQ(model->StoreHolder(0), -1);
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].second, ToolString(c.message));
        // The message appears at one control while the focus goes to the number field, so that the
        // user can correct it.
        EXPECT_EQ(view.messages[0].first, 1771);
        EXPECT_EQ(view.focused, 1022);
        // The number is tested first, so the page's values are not looked at when it is wrong.
        EXPECT_EQ(Count("page check"), 0);
    }
}

TEST_F(ToolHolderModelTest, StoringIntoTheChannelRunsTheSequenceAndStaysOpenForTheNext) {
    ASSERT_NE(Dialog(1, 0, 0, 100002), nullptr);
    view[1022].text = L"12";
    view[1023].text = L"collet";
    calls.clear();
    model->OnRegister();
    // The values are checked before anything is changed in the kernel. The holder is then added
    // and given its shape before its data is written, the page stores its own values, and a second
    // write ends the sequence. The last number of each set line is its flags, 10 and then 0.
    const std::vector<std::string> expected{"page preview 0", "page check", "holder add 1 12", "holder shape 1 12",
                                            "holder set 1 10", "page store", "holder set 1 0"};
    std::vector<std::string> seen;
    for (const std::string& c : calls)
        if (c.rfind("page", 0) == 0 || c.rfind("holder", 0) == 0) seen.push_back(c);
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(holder.written.size(), 2u);
    // The first write carries the kind and the comment, the second a 1 in slot 0.
    EXPECT_EQ(PackIntSlot(holder.written[0].second, 2), 100002);
    EXPECT_EQ(MillPackText(holder.written[0].second, 0), L"collet");
    EXPECT_EQ(PackIntSlot(holder.written[1].second, 0), 1);
    EXPECT_EQ(view.caption, ToolString(533) + L" / 12" + ToolString(40003));
    EXPECT_EQ(view.notified, (std::vector<std::pair<long, long>>{{12, 0x4000000}}));
    EXPECT_EQ(listModified, 1);
    EXPECT_EQ(kernel.CountCalls("mindia"), 1);
    // Continuous input: storing leaves the dialog open for the next holder.
    EXPECT_TRUE(view.ended.empty());

    // The same number again is rewritten without a question; another existing one asks.
    kernel.holderLengths[12] = 1;
    model->OnRegister();
    EXPECT_TRUE(view.messages.empty());
    view[1022].text = L"0"; // the default holder always exists
    // Declining the question must leave the channel as it was, so no add for holder 0 may follow.
    view.answerYes = false;
    model->OnRegister();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].second, L"0" + ToolString(40002));
    EXPECT_EQ(Count("holder add 1 0"), 0);
    // A nonzero value turns continuous input off, so the next successful store also closes the
    // dialog, with result 0.
    toolNotCont = 1;
    view.answerYes = true;
    model->OnEnterKey();
    EXPECT_EQ(view.ended, (std::vector<int>{0}));
}

TEST_F(ToolHolderModelTest, RefusedValuesAndLibraryStores) {
    ASSERT_NE(Dialog(1, 0, 0, 100001), nullptr);
    view[1022].text = L"3";
    // The number is valid but the page refuses, so the store stops before the holder is added and
    // the caption shows no stored number.
    page.check = false;
    EXPECT_EQ(model->StoreHolder(0), -1);
    EXPECT_EQ(messageLists, 1);
    EXPECT_EQ(Count("holder add 1 3"), 0);
    EXPECT_EQ(view.caption, ToolString(533));

    page.check = true;
    // The entry goes under the free library number 8, not the 3 typed for the channel.
    kernel.libraryFree = 8;
    view[1023].text = L"lib";
    model->OnAddToLibrary();
    EXPECT_EQ(Count("page libstore 8 100001 lib"), 1);
    EXPECT_EQ(Count("holder add 1 8"), 0) << "the channel's list is not changed";
    EXPECT_EQ(libraryChanged, 1);
    // The window is told the library number with the same bits as for a store into the channel.
    EXPECT_EQ(view.notified.back(), (std::pair<long, long>{8, 0x4000000}));
}

// The holder launchers through an installed factory.
class RecordingHolderDialog : public ToolHolderDialog {
public:
    std::vector<std::string>& log;
    explicit RecordingHolderDialog(std::vector<std::string>& l) : log(l) {}
    // Logs even a null window, so a launcher that makes no call at all can be told from one that
    // passes null.
    void SetNotifyWindow(void* w) override { log.push_back(w ? "notify" : "no notify"); }
    long Open(int mode, long argument) override {
        log.push_back("open " + std::to_string(mode) + " " + std::to_string(argument));
        return 0;
    }
};

TEST(ToolHolderLaunch, LaunchersOpenTheirModes) {
    std::vector<std::string> log;
    // The factory keeps a reference to the local log, so it has to be removed before this test
    // returns.
    SetToolHolderLaunch([&](long channel, int newHolder, void*, int library) {
        log.push_back("make " + std::to_string(channel) + " " + std::to_string(newHolder) + " " +
                      std::to_string(library));
        return std::make_unique<RecordingHolderDialog>(log);
    });
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog(catalogKernel, NoArt);
    int window = 0;
    EXPECT_EQ(catalog.OpenHolder(2, 5, &window, 0), 0);
    EXPECT_EQ(catalog.OpenHolderFromLibrary(2, 9, &window, &window), 0);
    EXPECT_EQ(catalog.OpenHolderLibraryEntry(4, &window), 0);
    EXPECT_EQ(OpenNewHolderDialog(1, 100004, &window, &window), 0);
    // The make lines show channel, new holder and library; the open lines show mode and argument.
    // Only the launchers given a window to notify have a notify line, and the other two do not
    // call SetNotifyWindow at all. Opening a library entry uses channel 0.
    EXPECT_EQ(log, (std::vector<std::string>{"make 2 0 0", "open 1 5", "make 2 1 0", "notify", "open 2 9",
                                             "make 0 1 1", "open 2 4", "make 1 1 0", "notify", "open 0 100004"}));
    SetToolHolderLaunch(nullptr);
    // Without a factory the launcher returns 2, as the mill tool launchers do.
    EXPECT_EQ(catalog.OpenHolder(2, 5, &window, 0), 2);
}

} // namespace
