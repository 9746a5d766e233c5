/*
 * Exercises the slutil hash table through its C-style calls: build, insert, look up, step to
 * further values, clear and rebuild. The flags given to slBuildHash choose between text and binary
 * keys and decide what a repeated key does: it is refused, appended to a value list, or given a
 * slot of its own. Lookups are a pair, since slQueryHash finds the first value and leaves a
 * position in the table from which slQueryNextHash goes on, so the order of the calls matters.
 * Several tests predict exact slots and hash values by hand, which ties them to the hash formula
 * and the probe order.
 */
#include "cutsolid/slutil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets HashPtr release the table on every way out of a test, including an early return from a
// failed ASSERT.
struct HashDeleter {
    void operator()(tagHash* h) const { slDestroyHash(h); }
};
using HashPtr = std::unique_ptr<tagHash, HashDeleter>;

// Uses EXPECT because the ASSERT macros need a function returning void; a failed build is reported
// but the table is still handed back. A null func leaves the choice to the table, which picks the
// text or binary hash from the flags.
HashPtr Build(long flags, long keyLength, long buckets, tagHashFunc func = nullptr) {
    HashPtr h(slCreateHash());
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(slBuildHash(h.get(), flags, keyLength, buckets, func), 0);
    return h;
}

// An 8-byte binary key (two 32-bit numbers, as the solid booleans use).
struct Key8 {
    // Two 4-byte fields leave no padding, so the 8 key bytes hashed and compared are exactly these
    // numbers.
    int32_t a, b;
    wchar_t* ptr() { return reinterpret_cast<wchar_t*>(this); }
};

long Everything(wchar_t*, long, long) {
    return 0;
} // every key in one probe chain

TEST(HashTable, CreateAndBuild) {
    HashPtr h(slCreateHash());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->slots, nullptr);
    EXPECT_EQ(h->flags, 10);
    EXPECT_EQ(h->hashFunc, &slMakeHashBin);
    long long v = 1;
    // A table that was created but not built has no slots, yet querying and clearing it must still
    // return normally.
    EXPECT_EQ(slQueryHash(h.get(), const_cast<wchar_t*>(L"x"), &v), SL_HASH_NOTFOUND) << "no slots yet";
    EXPECT_EQ(slClearHash(h.get()), 0);

    ASSERT_EQ(slBuildHash(h.get(), 0, 9, 16, nullptr), 0);
    EXPECT_EQ(h->unitSize, 5);
    EXPECT_EQ(h->hashFunc, &slMakeHashText);
    ASSERT_EQ(slBuildHash(h.get(), SL_HASH_BINARY, 8, 32, nullptr), 0)
        << "building again releases the old slots";
    EXPECT_EQ(h->unitSize, 4);
    EXPECT_EQ(h->hashFunc, &slMakeHashBin);
    EXPECT_EQ(slBuildHash(nullptr, 0, 8, 8, nullptr), SL_HASH_NOTABLE);
    EXPECT_EQ(slClearHash(nullptr), SL_HASH_NOTABLE);
    EXPECT_EQ(slDestroyHash(nullptr), nullptr);

    // Sizes count 8-byte words: two ahead of the key, then the key at two bytes per unit of
    // length, rounded up. Length 9 needs 18 bytes, so three words and 5 in all; length 1 still
    // takes one whole word, giving 3.
    EXPECT_EQ(slGetHashUnitSize(8), 4);
    EXPECT_EQ(slGetHashUnitSize(9), 5);
    EXPECT_EQ(slGetHashUnitSize(1), 3);
}

// The bucket counts are large enough in most cases to show the sum itself, so a changed weight or
// sign rule shows up directly.
TEST(HashTable, HashFunctions) {
    unsigned char twoBytes[2] = {1, 2};
    // 1*47 + 2*1230 = 2507, and 2507 % 1000 = 507.
    EXPECT_EQ(slMakeHashBin(reinterpret_cast<wchar_t*>(twoBytes), 2, 1000), 507);
    unsigned char minusOne[1] = {0xFF};
    // Bytes count as signed: 0xFF is -1, the sum is -47, and its absolute value 47 is reduced, so
    // the bucket index cannot come out negative.
    EXPECT_EQ(slMakeHashBin(reinterpret_cast<wchar_t*>(minusOne), 1, 1000), 47);
    EXPECT_EQ(slMakeHashBin(reinterpret_cast<wchar_t*>(minusOne), 1, 10), 7);
    unsigned char six[6] = {1, 1, 1, 1, 1, 1}; // weights cycle: 47+1230+11+917+3+47
    EXPECT_EQ(slMakeHashBin(reinterpret_cast<wchar_t*>(six), 6, 100000), 2255);
    // The text hash adds character codes: 97 + 98 = 195, and 195 % 100 = 95. The length passed is
    // 0, so it plays no part in the result.
    EXPECT_EQ(slMakeHashText(const_cast<wchar_t*>(L"ab"), 0, 100), 95);
    EXPECT_EQ(slMakeHashText(const_cast<wchar_t*>(L"\x3042"), 0, 1000), 0x3042 % 1000);
}

TEST(HashTable, UniqueBinaryKeys) {
    HashPtr h = Build(SL_HASH_UNIQUE | SL_HASH_BINARY, 8, 64);
    Key8 k{3, 7};
    long long v = 100;
    EXPECT_EQ(slEntryHash(h.get(), k.ptr(), &v), 0);
    v = 200;
    EXPECT_EQ(slEntryHash(h.get(), k.ptr(), &v), SL_HASH_PRESENT);
    EXPECT_EQ(v, 100) << "the present value is written back";

    Key8 other{7, 3};
    v = 300;
    EXPECT_EQ(slEntryHash(h.get(), other.ptr(), &v), 0);
    long long found = 0;
    const long slot = slQueryHash(h.get(), k.ptr(), &found);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(found, 100);
    EXPECT_EQ(*slGetHashUnitAttrPointer(h.get(), slot), 100);
    EXPECT_EQ(*slGetHashUnitPointer(h.get(), slot + 64), 12345) << "index taken modulo the bucket count";
    EXPECT_EQ(std::memcmp(slGetHashUnitPointer(h.get(), slot) + 2, &k, 8), 0);
    EXPECT_EQ(slQueryNextHash(h.get(), k.ptr(), &found), SL_HASH_NOTFOUND);
    Key8 absent{1, 1};
    EXPECT_EQ(slQueryHash(h.get(), absent.ptr(), &found), SL_HASH_NOTFOUND);
    // A negative index gives null instead of being wrapped like one past the end.
    EXPECT_EQ(slGetHashUnitPointer(h.get(), -1), nullptr);
    EXPECT_EQ(slGetHashUnitAttrPointer(nullptr, 0), nullptr);
}

TEST(HashTable, ValueListsPerKey) {
    HashPtr h = Build(SL_HASH_LIST | SL_HASH_LISTQUERY | SL_HASH_BINARY, 8, 16);
    Key8 k{1, 2};
    for (long long v : {1LL, 2LL, 3LL}) {
        long long value = v;
        // The first value creates the slot and returns 0; later ones join its list and return 1,
        // so the result is not the length of the list.
        EXPECT_EQ(slEntryHash(h.get(), k.ptr(), &value), v == 1 ? 0 : 1);
    }
    long long v = 0;
    const long slot = slQueryHash(h.get(), k.ptr(), &v);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(v, 1);
    // The slot stays the same while the value advances, because all three values hang off one slot
    // in insertion order.
    EXPECT_EQ(slQueryNextHash(h.get(), k.ptr(), &v), slot);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(slQueryNextHash(h.get(), k.ptr(), &v), slot);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(slQueryNextHash(h.get(), k.ptr(), &v), SL_HASH_NOTFOUND);

    Key8 absent{9, 9};
    EXPECT_EQ(slQueryHash(h.get(), absent.ptr(), &v), SL_HASH_NOTFOUND);
    // The failed query must also drop the earlier position, or this call could go on through the
    // list of another key.
    EXPECT_EQ(slQueryNextHash(h.get(), absent.ptr(), &v), SL_HASH_NOTFOUND) << "after a failed query";

    // Clearing releases the lists and empties every slot; the table is usable again.
    EXPECT_EQ(slClearHash(h.get()), 0);
    EXPECT_EQ(slQueryHash(h.get(), k.ptr(), &v), SL_HASH_NOTFOUND);
    long long again = 5;
    EXPECT_EQ(slEntryHash(h.get(), k.ptr(), &again), 0);
    EXPECT_GE(slQueryHash(h.get(), k.ptr(), &v), 0);
    EXPECT_EQ(v, 5);
    // Rebuilding a table that holds lists releases them (checked by the leak sanitizer).
    EXPECT_EQ(slBuildHash(h.get(), SL_HASH_LIST | SL_HASH_LISTQUERY | SL_HASH_BINARY, 8, 8, nullptr), 0);
}

// With neither the unique nor the list flag, an equal key takes another slot further along the
// probe chain. "ab" and "ba" have the same character sum, so they share a chain and only the key
// comparison tells them apart.
TEST(HashTable, RepeatedTextKeys) {
    HashPtr h = Build(0, 8, 32);
    long long v1 = 10, v2 = 20, v3 = 30;
    EXPECT_EQ(slEntryHash(h.get(), const_cast<wchar_t*>(L"ab"), &v1), 0);
    EXPECT_EQ(slEntryHash(h.get(), const_cast<wchar_t*>(L"ba"), &v3), 0) << "same hash, other key";
    EXPECT_EQ(slEntryHash(h.get(), const_cast<wchar_t*>(L"ab"), &v2), 1) << "one equal key passed";

    long long v = 0;
    const long first = slQueryHash(h.get(), const_cast<wchar_t*>(L"ab"), &v);
    EXPECT_EQ(first, (97 + 98) % 32) << "the home slot of the text hash";
    EXPECT_EQ(v, 10);
    EXPECT_GT(slQueryNextHash(h.get(), const_cast<wchar_t*>(L"ab"), &v), first);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(slQueryNextHash(h.get(), const_cast<wchar_t*>(L"ab"), &v), SL_HASH_NOTFOUND);
    EXPECT_GE(slQueryHash(h.get(), const_cast<wchar_t*>(L"ba"), &v), 0);
    EXPECT_EQ(v, 30);
    EXPECT_EQ(slQueryHash(h.get(), const_cast<wchar_t*>(L"AB"), &v), SL_HASH_NOTFOUND) << "case-sensitive";
}

TEST(HashTable, TextKeysFitTheirSlotsWhateverTheCharacterSize) {
    // keyLength 5: four units and the terminator in one 8-byte key word.
    HashPtr h = Build(SL_HASH_UNIQUE, 5, 8);
    EXPECT_EQ(h->unitSize, 4);
    const std::wstring wide = L"\x65E5\x672C\x8A9E\x5B57"; // four characters outside ASCII
    long long v = 7;
    EXPECT_EQ(slEntryHash(h.get(), const_cast<wchar_t*>(wide.c_str()), &v), 0);
    long long found = 0;
    const long slot = slQueryHash(h.get(), const_cast<wchar_t*>(wide.c_str()), &found);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(found, 7);
    // The key starts two words into the slot and is stored as 16-bit units, even where wchar_t is
    // 32 bits wide.
    const char16_t* stored = reinterpret_cast<const char16_t*>(slGetHashUnitPointer(h.get(), slot) + 2);
    EXPECT_EQ(std::u16string(stored), u"\x65E5\x672C\x8A9E\x5B57");
    // The neighbouring slot is untouched by the key copy.
    const long long* next = slGetHashUnitPointer(h.get(), slot + 1);
    // The first word of a slot is 0 while it is empty, so a key copy running past its own slot
    // would show here.
    EXPECT_EQ(next[0], 0);
}

TEST(HashTable, FullTableAndProbeWrap) {
    // With every key hashed to 0, the four entries fill slots 0 to 3 in order, which is why key 3
    // is expected in slot 3 below.
    HashPtr h = Build(SL_HASH_BINARY, 8, 4, Everything);
    for (int i = 0; i < 4; ++i) {
        Key8 k{i, 0};
        long long v = i;
        EXPECT_EQ(slEntryHash(h.get(), k.ptr(), &v), 0);
    }
    Key8 fifth{4, 0};
    long long v = 4;
    EXPECT_EQ(slEntryHash(h.get(), fifth.ptr(), &v), SL_HASH_FULL);

    Key8 last{3, 0};
    long long found = -1;
    EXPECT_EQ(slQueryHash(h.get(), last.ptr(), &found), 3);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(slQueryNextHash(h.get(), last.ptr(), &found), SL_HASH_NOTFOUND) << "stops before wrapping";
    // No empty slot is left to end the search, so it must stop by itself after one round of the
    // table.
    EXPECT_EQ(slQueryHash(h.get(), fifth.ptr(), &found), SL_HASH_NOTFOUND) << "full table, absent key";
}

} // namespace
