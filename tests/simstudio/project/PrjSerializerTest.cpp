/*
 * Exercises the section serializer base through a small derived section that records the callbacks
 * it receives. Init sets the direction with its second argument, 0 for a save and 1 for a load,
 * and the tests call it before adding items. ExchangeItems then works through those items: bound
 * keywords go straight to and from members, while the two unbound ones reach ReadItem or
 * WriteItem. The tests compare the resulting values, the return codes and the callback counters.
 */
#include "simstudio/project/PrjSerializer.h"

#include "simstudio/project/PrjKernelApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A section with one member of each bound kind and an unbound repeatable keyword with sub-lines.
class ProbeSection : public CQxPrjSerializer {
public:
    ProbeSection() : CQxPrjSerializer(&CurrentPrjKernelApi()) {}

    void RegisterItems() override {
        BindLong(L".l", 1, &l, 0);
        BindDouble(L".d", 2, &d, 0);
        BindPath(L".p", 3, &p);
        BindOnOffShort(L".o", 4, &o);
        BindOnOffBit(L".b", 7, &bits, 0x4);
        // The value AddCommand returns is what SetCommandAttributes takes, so the two calls belong
        // together. The 5 in the second pair ties .s to .u, whereas -1 leaves .u a main keyword.
        const int32_t u = AddCommand(L".u", 5);
        SetCommandAttributes(u, 1, 3, true, -1, false);
        const int32_t s = AddCommand(L".s", 6);
        SetCommandAttributes(s, 1, 3, false, 5, false);
    }
    void CollectState() override { ++collected; }
    void ApplyState() override { ++applied; }
    // The results -7 and -3 come back unchanged from ExchangeItems, and the exception for a
    // missing value turns into -1. For .u the repeat number is recorded before anything can fail,
    // so a failing line still counts as read.
    int32_t ReadItem(int32_t id) override {
        if (id == 5) {
            repeats.push_back(m_nRepeat);
            int32_t v = 0;
            ExchangeLong(0, &v);
            if (v < 0) return -7;
            values.push_back(v);
            ExchangeLong(1, &v); // throws when the line has one value only
            return 0;
        }
        if (id == 6) {
            std::wstring text;
            ExchangeString(0, &text);
            subTexts.push_back(text);
            return text == L"bad" ? -3 : 0;
        }
        return -1;
    }
    // The Exchange calls serve both directions, so here the variables are filled first and then
    // handed over, the reverse of ReadItem. The repeat number goes into the value to make it
    // visible in the text: the second .u of a run gives 10 + 1 = 11.
    int32_t WriteItem(int32_t id) override {
        if (id == 5) {
            int32_t v = 10 + m_nRepeat;
            ExchangeLong(0, &v);
            double dd = 1.5;
            ExchangeDouble(1, &dd, 3);
            return 0;
        }
        if (id == 6) {
            std::wstring text = L"A B";
            ExchangeString(0, &text);
            return 0;
        }
        return -1;
    }

    int32_t l = 0;
    double d = 0.0;
    std::wstring p;
    int16_t o = 0;
    int32_t bits = 0;
    int collected = 0;
    int applied = 0;
    std::vector<int32_t> repeats;
    std::vector<int32_t> values;
    std::vector<std::wstring> subTexts;
};

PrjStrings One(const wchar_t* v) {
    return PrjStrings{v};
}

TEST(PrjSerializer, SaveDropsDefaultsOnlyUnderTheCheck) {
    const struct {
        int32_t l;
        double d;
        const wchar_t* p;
        bool check;
        size_t written;
    } cases[] = {
        {0, 0.0, L"", true, 3},                              // .o and .b are always written, .u once
        {0, 0.0, L"", false, 6},                             // no check: every item
        {1, 0.0, L"", true, 4},     {0, -0.0, L"", true, 4}, // "-0.000000" differs from the default
        {0, 0.0, L"x.nc", true, 4},
    };
    for (const auto& c : cases) {
        ProbeSection section;
        section.Init(L"C:\\work\\job.prjx", 0, true);
        for (int32_t id : {1, 2, 3, 4, 5, 7})
            section.AddItem(id, nullptr, -1);
        // The items are already added when the members get their values, which works because a
        // save reads the members during ExchangeItems.
        section.l = c.l;
        section.d = c.d;
        section.p = c.p;
        ASSERT_EQ(section.ExchangeItems(c.check), 0);
        size_t written = 0;
        for (const auto& item : section.Items())
            written += item ? 1 : 0;
        EXPECT_EQ(written, c.written) << c.l << " " << c.d << " " << c.p << " " << c.check;
        EXPECT_EQ(section.applied, 0) << "a save applies nothing";
    }
}

TEST(PrjSerializer, SaveFormatsBoundAndUnboundItems) {
    ProbeSection section;
    section.Init(L"C:\\work\\job.prjx", 0, true);
    for (int32_t id : {1, 2, 3, 4, 7, 5})
        section.AddItem(id, nullptr, -1);
    // CurrentMain() stands for the .u item added just before, so this call has to follow it
    // directly. As a sub-item, .s takes no index in Items() and does not break the run: the next
    // .u is items[6] and has repeat 1.
    section.AddItem(6, nullptr, section.CurrentMain());
    section.AddItem(5, nullptr, -1);
    section.l = -3;
    section.d = 2.5;
    section.p = L"C:\\work\\nc\\a.nc";
    section.o = 1;
    section.bits = 0x4;
    ASSERT_EQ(section.ExchangeItems(true), 0);
    const auto& items = section.Items();
    EXPECT_EQ(items[0]->values, One(L"-3"));
    EXPECT_EQ(items[1]->values, One(L"2.500000"));
    EXPECT_EQ(items[2]->values, One(L"\"nc\\a.nc\"")) << "relative to the project folder, quoted";
    EXPECT_EQ(items[3]->values, One(L"ON"));
    EXPECT_EQ(items[4]->values, One(L"ON"));
    EXPECT_EQ(items[5]->values, (PrjStrings{L"10", L"1.500"}));
    EXPECT_EQ(items[5]->subItems[0]->values, One(L"\"A B\""));
    EXPECT_EQ(items[6]->values, (PrjStrings{L"11", L"1.500"})) << "second of a run: repeat 1";
}

TEST(PrjSerializer, LoadParsesRepeatsAndSkipsEmptyLines) {
    ProbeSection section;
    section.Init(L"/w/job.prjx", 1, true);
    const PrjStrings pair{L"4", L"0"};
    section.AddItem(5, &pair, -1);
    section.AddItem(5, &pair, -1);
    section.AddItem(1, nullptr, -1); // a keyword without values changes nothing
    section.AddItem(5, &pair, -1);
    const PrjStrings on{L"on"};
    section.AddItem(4, &on, -1);
    section.l = 9;
    section.o = 1;
    ASSERT_EQ(section.ExchangeItems(false), 0);
    // Two .u lines in a row count 0 and 1. The .l line before the third restarts the count at 0,
    // although it has no values itself.
    EXPECT_EQ(section.repeats, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(section.l, 9);
    EXPECT_EQ(section.o, 0) << "lower-case on reads as off";
    EXPECT_EQ(section.collected, 1);
    EXPECT_EQ(section.applied, 1);
}

TEST(PrjSerializer, FailuresStopThePassAndSkipApply) {
    struct Case {
        const char* what;
        std::vector<PrjStrings> mains;
        int32_t result;
        size_t parsed; // main items of id 5 read before the stop
    };
    // With -1 as its first value a line makes ReadItem return -7; the line holding just 3 passes
    // the first exchange and throws on the second, which gives -1. In both cases the third line is
    // not read, hence 2.
    const Case cases[] = {
        {"section code", {{L"1", L"0"}, {L"-1", L"0"}, {L"2", L"0"}}, -7, 2},
        {"too few values", {{L"1", L"0"}, {L"3"}, {L"2", L"0"}}, -1, 2},
    };
    for (const Case& c : cases) {
        ProbeSection section;
        section.Init(L"/w/job.prjx", 1, true);
        for (const auto& values : c.mains)
            section.AddItem(5, &values, -1);
        EXPECT_EQ(section.ExchangeItems(false), c.result) << c.what;
        EXPECT_EQ(section.repeats.size(), c.parsed) << c.what;
        EXPECT_EQ(section.applied, 0) << c.what;
    }
}

TEST(PrjSerializer, FailingSubItemDoesNotStopItsSiblings) {
    ProbeSection section;
    section.Init(L"/w/job.prjx", 1, true);
    const PrjStrings pair{L"1", L"0"};
    section.AddItem(5, &pair, -1);
    for (const wchar_t* text : {L"a", L"bad", L"c"}) {
        const PrjStrings v{text};
        section.AddItem(6, &v, section.CurrentMain());
    }
    section.AddItem(5, &pair, -1);
    // The code of the failing middle sub-item survives the success of the one after it.
    EXPECT_EQ(section.ExchangeItems(false), -3);
    EXPECT_EQ(section.subTexts, (std::vector<std::wstring>{L"a", L"bad", L"c"}));
    EXPECT_EQ(section.values.size(), 1u) << "the pass stops after that main item";
}

TEST(PrjSerializer, SubItemNeedsAParentAndDeclarationsAreChecked) {
    ProbeSection section;
    section.Init(L"/w/job.prjx", 1, true);
    // No main item has been added yet, so index 0 names no parent and AddItem answers -1.
    EXPECT_EQ(section.AddItem(6, nullptr, 0), -1);
    EXPECT_THROW(section.SetCommandAttributes(99, 1, 3, false, -1, false), std::invalid_argument);
    // The rejected call leaves the count at the seven keywords that RegisterItems declares.
    EXPECT_EQ(section.Commands().size(), 7u);
}

} // namespace
