// Magazine chains: sorting, stations, combined holders and the outer box of the tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolfiles.h"

using namespace toolfiles;

namespace {

// Builds small magazines in memory and checks what the chain functions leave behind. Append puts
// tools at the tail in call order, while AddHolder has the holder chain sorted again after each
// insert, so the tests rely on tool order but look holders up by id. Everything hangs on one
// Magazine and is reached through raw pointers, so a pointer is used only while its record is
// still in the chain. Sorting and deleting tools give back the head, which has to be stored in
// m->tools again.
tagToolList* Append(tagToolMagazine* m, wchar_t kind, int number, const wchar_t* name = L"") {
    tagToolList* t = qxlMallocNewToolList();
    t->kind = kind;
    t->number = number;
    std::wcsncpy(t->name, name, 127);
    // Walks the links instead of the records: link is the address of m->tools for an empty chain
    // and of the last next otherwise, so one store covers both cases.
    tagToolList** link = &m->tools;
    while (*link)
        link = &(*link)->next;
    *link = t;
    return t;
}

// Puts a whole chain into one text for a single comparison. Number -2 marks a named tool, printed
// by name alone, so T 5 followed by the named T$A gives "T5 T$A".
std::wstring Order(const tagToolList* t) {
    std::wstring text;
    for (; t; t = t->next) {
        if (!text.empty()) text += L' ';
        text +=
            t->number == -2 ? std::wstring(t->name) : std::wstring(1, t->kind) + std::to_wstring(t->number);
    }
    return text;
}

// Values go in by position: for kHolderStd the first is the diameter and the second the length, so
// {40, 100} is 100 long.
tagHolderList* AddHolder(tagToolMagazine* m, int id, int type, std::vector<double> values) {
    tagHolderList* h = qxlMallocNewHolderList();
    h->id = id;
    qxlSetTypeHolderList(h, m, type);
    h->paramCount = static_cast<int>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        h->params[i] = values[i];
    qxlReturnHolderLength(h);
    qxlReturnHolderDia(h);
    h->next = m->holders;
    m->holders = h;
    qxlSortHolderList(&m->holders);
    return h;
}

} // namespace

TEST(ToolMagazine, SortPutsNumberedThenNamedToolsThenOffsets) {
    Magazine m = NewMagazine();
    Append(m.get(), L'T', 5);
    Append(m.get(), L'D', 1);
    Append(m.get(), L'T', -2, L"T$B");
    Append(m.get(), L'T', 2);
    Append(m.get(), L'H', 3);
    Append(m.get(), L'T', -2, L"T$A");
    Append(m.get(), L'X', 9); // a kind the sort does not know stays in the chain, last
    // Two tools share number 3. The text reads "T3 T3" whichever comes first, so the pointers are
    // compared below to show that equal tools keep the order they were appended in.
    tagToolList* first3 = Append(m.get(), L'T', 3);
    tagToolList* second3 = Append(m.get(), L'T', 3);
    m->tools = qxlSortToolList(m->tools);
    EXPECT_EQ(Order(m->tools), L"T2 T3 T3 T5 T$A T$B D1 H3 X9");
    const tagToolList* t = m->tools->next;
    EXPECT_EQ(t, first3);
    EXPECT_EQ(t->next, second3);
}

TEST(ToolMagazine, NamedToolsSortAsWordsNotByCodePoint) {
    // Code-point order would give "T$B T$C T$Z9 T$_X T$a T$b": upper case before all lower case and
    // the underscore between the two.
    Magazine m = NewMagazine();
    for (const wchar_t* name : {L"T$b", L"T$C", L"T$_X", L"T$Z9", L"T$a", L"T$B"})
        Append(m.get(), L'T', -2, name);
    m->tools = qxlSortToolList(m->tools);
    // Letters are compared without case first, and lower case leads only where they match: T$b
    // comes before T$B, and T$B before T$C.
    EXPECT_EQ(Order(m->tools), L"T$_X T$a T$b T$B T$C T$Z9");
}

TEST(ToolMagazine, FindersAndStations) {
    Magazine m = NewMagazine();
    tagToolList* t4 = Append(m.get(), L'T', 4);
    std::wcscpy(t4->comment, L"rough");
    Append(m.get(), L'D', 4);
    Append(m.get(), L'T', -2, L"T$X"); // empty comment
    EXPECT_EQ(qxlGetToolAttr(m.get(), 4), t4);
    EXPECT_EQ(t4->used, 1);
    EXPECT_EQ(qxlGetToolAttrByComment(m.get(), L"rough"), t4);
    // Empty text finds nothing, although T$X would match in a plain comparison.
    EXPECT_EQ(qxlGetToolAttrByComment(m.get(), L""), nullptr);
    EXPECT_EQ(qxlExistToolList(m.get(), 4, L'D')->kind, L'D');

    ASSERT_NE(qxlAddToolStation(m.get(), 1), nullptr);
    ASSERT_NE(qxlAddToolStation(m.get(), 2), nullptr);
    // Adding a number already in the chain returns the station that is there, so two stations
    // remain, not three.
    EXPECT_EQ(qxlAddToolStation(m.get(), 1), qxlGetToolStation(m.get(), 1));
    EXPECT_EQ(qxlSetStationToollist(m.get(), 2, 4), 0);
    EXPECT_EQ(qxlGetToolStation(m.get(), 2)->tool, t4);
    EXPECT_EQ(qxlSetStationToollist(m.get(), 9, 4), -1001);
    EXPECT_EQ(qxlSetStationAttachment(m.get(), 1, 3), 0);
    EXPECT_EQ(qxlSetStationAttachment(m.get(), 9, 3), -1001);
    // Station 1 is the last of the chain (stations go in at the head).
    EXPECT_EQ(qxlDeleteToolStation(m.get(), 1), 0);
    EXPECT_EQ(m->stations->number, 2);
    EXPECT_EQ(m->stations->next, nullptr);
    EXPECT_EQ(qxlDeleteToolStation(nullptr, 1), -1001);
    // Station 2 still points at t4, so the stations go before the tool does.
    EXPECT_EQ(qxlAllDeleteToolStation(m.get()), 0);
    EXPECT_EQ(m->stations, nullptr);
    // t4 is the head of the chain, so without the assignment m->tools would keep pointing at the
    // deleted record.
    m->tools = qxlDeleteToolList(m->tools, t4);
    EXPECT_EQ(qxlGetToolAttr(m.get(), 4), nullptr);
}

TEST(ToolMagazine, ResetHolderLeavesItUndefined) {
    Magazine m = NewMagazine();
    AddHolder(m.get(), 3, kHolderStd, {40, 100});
    EXPECT_EQ(qxlExistHolder(m.get(), 3), 1);
    qxlResetHolder(m.get(), 3);
    EXPECT_EQ(qxlExistHolder(m.get(), 3), 0);
    // The reset holder stays in the chain with its old length, so finding a record does not mean
    // the holder is defined; qxlExistHolder tells that.
    EXPECT_NE(qxlGetHolderList(m.get(), 3), nullptr);
    EXPECT_DOUBLE_EQ(qxlGetHolderList(m.get(), 3)->length, 100);
}

TEST(ToolMagazine, CombinedProfileStacksPartsFromTheToolEnd) {
    Magazine m = NewMagazine();
    AddHolder(m.get(), 1, kHolderStd, {40, 50});
    AddHolder(m.get(), 2, kHolderStd, {30, 20});
    tagHolderList* c = AddHolder(m.get(), 5, kHolderCombine, {});
    c->combine->parts = {{1, 0}, {2, 0}};
    c->paramCount = 2;
    ASSERT_EQ(qxlVerifyCombineHolder(m.get(), -1, true), 0);
    // Looked up again by id, since the check can take a combined holder out of the chain, as the
    // next test shows.
    c = qxlGetHolderList(m.get(), 5);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->paramCount, 8);
    // Pairs of radius and height. The part listed last is nearest the tool: holder 2, 30 across
    // and 20 long, gives (15, 0) and (15, 20). Holder 1, 40 across and 50 long, stands on it and
    // gives (20, 20) and (20, 70).
    const double expected[8] = {15, 0, 15, 20, 20, 20, 20, 70};
    for (int i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(c->params[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(c->length, 70);
    EXPECT_DOUBLE_EQ(c->diameter, 40);
    EXPECT_DOUBLE_EQ(c->bottomDiameter, 30);
    EXPECT_EQ(qxlIsIncludedHolderID(qxlGetHolderList(m.get(), 2), c), 1);
    EXPECT_EQ(qxlIsIncludedHolderID(c, qxlGetHolderList(m.get(), 2)), 0);
}

TEST(ToolMagazine, CombinedHolderDropsBadPartsAndStationsLetGoOfAFreedOne) {
    Magazine m = NewMagazine();
    AddHolder(m.get(), 7, kHolderStd, {40, 60});
    tagHolderList* self = AddHolder(m.get(), 8, kHolderCombine, {});
    // Holder 8 names itself as a part. That part is dropped and 7 stays.
    self->combine->parts = {{8, 0}, {7, 0}};
    tagHolderList* orphan = AddHolder(m.get(), 9, kHolderCombine, {});
    // Its only part, 4, does not exist, so no part is left and the holder itself goes. orphan must
    // not be used after the check.
    orphan->combine->parts = {{4, 0}};
    tagToolStation* s = qxlAddToolStation(m.get(), 1);
    s->holder = orphan;
    qxlVerifyCombineHolder(m.get(), -1, true);
    EXPECT_EQ(qxlGetHolderList(m.get(), 9), nullptr);
    EXPECT_EQ(s->holder, nullptr);
    self = qxlGetHolderList(m.get(), 8);
    ASSERT_EQ(self->combine->parts.size(), 1u);
    EXPECT_EQ(self->combine->parts[0].id, 7);
    EXPECT_DOUBLE_EQ(self->combine->parts[0].length, 60);
}

TEST(ToolMagazine, OuterBoxLeavesTheToolsShapesAlone) {
    Magazine m = NewMagazine();
    AddHolder(m.get(), 1, kHolderStd, {40, 60});
    tagToolList* a = Append(m.get(), L'T', 1);
    a->type = kToolFlat, a->diameter = 10, a->length = 50, a->edgelength = 20, a->shankdia = 10,
    a->holderid = 1;
    tagToolList* b = Append(m.get(), L'T', 2);
    b->type = kToolBall, b->diameter = 20, b->length = 80, b->edgelength = 30, b->shankdia = 20;
    ASSERT_EQ(qxlBuildToolShape(a, m->holders, 0, 0, 36), 0);
    tagToolShape* own = a->shape;
    // Starts inside out, each minimum above its maximum, so the first point taken in sets all six
    // sides.
    tagMinMax3 box{1e30, 1e30, 1e30, -1e30, -1e30, -1e30};
    EXPECT_EQ(qxlGetToolHolderMinMax(m.get(), &box, 0, 0), 0);
    EXPECT_EQ(a->shape, own);
    EXPECT_EQ(b->shape, nullptr);
    // The sides come from b, 20 across. Holder 1, 40 across, would give 20, so it does not count
    // with these arguments.
    EXPECT_NEAR(box.xmax, 10, 1e-6);
    EXPECT_NEAR(box.xmin, -10, 1e-6);
    EXPECT_GE(box.zmax, 80 - 1e-6);
    EXPECT_EQ(qxlGetToolHolderMinMax(nullptr, &box, 0, 0), -1);
}

// Entries are found from the stations' tools on: an entry ahead of every station's tool is not.
TEST(ToolMagazine, GetToolListSearchesFromTheStationTools) {
    Magazine m = NewMagazine();
    // The order of these five is what is tested: D1 and H2 follow T1, the first station tool, and
    // are found, while D5 stands ahead of it and is not.
    Append(m.get(), L'D', 5);
    Append(m.get(), L'T', 1);
    Append(m.get(), L'D', 1);
    Append(m.get(), L'T', 2);
    Append(m.get(), L'H', 2);
    EXPECT_EQ(qxlGetToolList(m.get(), 1, L'D'), nullptr); // no station yet
    for (int n : {1, 2}) {
        ASSERT_NE(qxlAddToolStation(m.get(), n), nullptr);
        ASSERT_EQ(qxlSetStationToollist(m.get(), n, n), 0);
    }
    struct Case {
        int number;
        wchar_t kind;
        bool found;
    };
    for (const Case& c : {Case{1, L'D', true}, Case{2, L'H', true}, Case{1, L'T', true}, Case{5, L'D', false},
                          Case{3, L'T', false}}) {
        SCOPED_TRACE(std::to_string(c.number) + static_cast<char>(c.kind));
        const tagToolList* t = qxlGetToolList(m.get(), c.number, c.kind);
        EXPECT_EQ(t != nullptr, c.found);
        if (t) {
            EXPECT_EQ(t, qxlExistToolList(m.get(), c.number, c.kind));
        }
    }
    EXPECT_NE(qxlExistToolList(m.get(), 5, L'D'), nullptr);
    EXPECT_EQ(qxlGetToolList(nullptr, 1, L'T'), nullptr);
}
