/*
 * Builds the rows for milling, turning, edge-shape and holder kinds at compile time and answers
 * lookups in them. Small helpers expand short slot lists into full rows, so a row names just the
 * slots it uses and the rest stay zero, which means hidden. A lookup goes from a kind or letter to
 * a row index and then to a pointer into the table; the visibility tests accept that pointer even
 * when null. The header must be included first: its extern declarations give these constexpr
 * tables external linkage.
 */
#include "simstudio/tooldlg/ToolKindTables.h"

#include <initializer_list>

namespace {

// One shown value slot: place, parameter index, visibility (flag or hand mask), default.
struct Slot {
    int place;
    std::int16_t param;
    std::int16_t visibility;
    double value;
};

// Starts from a zeroed row, so slots left out get parameter 0, visibility 0 and default 0. For
// 90003 the list fills slots 0, 1, 2 and 6, and slots 3 to 5 stay hidden. A place outside 0 to 13
// fails to compile.
constexpr MillKindInfo Kind(std::uint32_t kind, std::uint32_t name, std::initializer_list<Slot> slots,
                            std::uint32_t colour) {
    MillKindInfo row{};
    row.kind = kind;
    row.nameString = name;
    for (const Slot& s : slots) {
        row.slotParam[s.place] = s.param;
        row.slotVisibility[s.place] = s.visibility;
        row.slotDefault[s.place] = s.value;
    }
    row.defaultColour = colour;
    return row;
}

// A shown milling or holder slot k; a hidden slot that still has a default is written Hidden.
constexpr Slot S(int place, std::int16_t param, double value) {
    return {place, param, 1, value};
}
// Parameter 0 and visibility 0 keep the slot off the page while its default stays readable: kind
// 90016 holds 50 in slot 2 this way.
constexpr Slot Hidden(int place, double value) {
    return {place, 0, 0, value};
}

// Turning slots are numbered from 1 as the tool dialog names them; they fill pack slots 0 to 9.
constexpr Slot B(int number, std::int16_t param, std::int16_t mask, double value) {
    // B(10, 25, 7, 42) fills slot 9 with parameter 25 and default 42. Mask 7 is 1 + 2 + 4, so
    // hands 0, 1 and 2 show it; 3 covers hands 0 and 1, and 15 all four.
    return {number - 1, param, mask, value};
}

constexpr BiteKindInfo Bite(std::uint32_t kind, std::uint32_t name, std::initializer_list<int> hands,
                            std::initializer_list<char> shapes, std::initializer_list<Slot> slots,
                            std::uint32_t colour) {
    BiteKindInfo row{};
    row.kind = kind;
    row.nameString = name;
    // Hand 0 is a real hand (left), so unused entries need -1; left at zero, they would offer left
    // again. Shapes need no such step, as 0 already means no entry.
    for (int& h : row.hands)
        h = -1;
    int i = 0;
    for (int h : hands)
        row.hands[i++] = h;
    i = 0;
    for (char c : shapes)
        row.shapes[i++] = static_cast<std::uint32_t>(c);
    for (const Slot& s : slots) {
        row.slotParam[s.place] = s.param;
        row.slotVisibility[s.place] = s.visibility;
        row.slotDefault[s.place] = s.value;
    }
    row.defaultColour = colour;
    return row;
}

// One edge field by position: {0, 0} holds the place of an unused field, so that the next pair
// lands in the right column.
struct Edge {
    std::int16_t param;
    std::int16_t visible;
};
struct EdgeDefaults {
    int kindRow;
    double a, b, c;
};

// Turning rows without an entry in defaults keep zeros. For 'Q', row 5 (80005) gets 0.4, 35 and 4
// for parameters 22, 18 and 19.
constexpr BiteEdgeShapeInfo Shape(std::uint32_t letter, std::uint32_t name, std::initializer_list<Edge> edges,
                                  std::initializer_list<EdgeDefaults> defaults) {
    BiteEdgeShapeInfo row{};
    row.letter = letter;
    row.nameString = name;
    int k = 0;
    for (const Edge& e : edges) {
        row.edgeParam[k] = e.param;
        row.edgeVisible[k] = e.visible;
        ++k;
    }
    for (const EdgeDefaults& d : defaults) {
        row.edgeDefault[d.kindRow][0] = d.a;
        row.edgeDefault[d.kindRow][1] = d.b;
        row.edgeDefault[d.kindRow][2] = d.c;
    }
    return row;
}

// Rows of BiteKindTable that the edge defaults name.
constexpr int kOuterCut = 0, kOuterProfile = 1, kOuterGroove = 2, kOuterThread = 3, kInnerCut = 4,
              kInnerProfile = 5, kInnerGroove = 6, kInnerThread = 7;

} // namespace

// A parameter has no fixed slot: index 3 sits in slot 2 for 90001, slot 4 for 90010 and slot 6 for
// 90012, so look it up through slotParam.
constexpr MillKindInfo MillKindTable[kMillKindRows] = {
    Kind(90001, 20010, {S(0, 1, 10), S(1, 2, 100), S(2, 3, 50)}, 1),
    Kind(90002, 20011, {S(0, 1, 10), S(1, 2, 100), S(2, 3, 50)}, 2),
    Kind(90003, 20012, {S(0, 1, 20), S(1, 2, 100), S(2, 3, 50), S(6, 57, 4)}, 3),
    Kind(90004, 20013, {S(0, 1, 20), S(1, 2, 100), S(2, 3, 50), S(3, 4, 9), S(4, 5, 32), S(6, 57, 5.6)}, 4),
    Kind(90005, 20014,
         {S(0, 1, 20), S(1, 2, 100), S(2, 3, 50), S(3, 4, 8), S(4, 5, 15), S(5, 6, 30), S(6, 7, 5)}, 5),
    Kind(90006, 20017, {S(0, 1, 80), S(1, 2, 100), S(2, 3, 30), S(3, 55, 20), S(6, 57, 5)}, 6),
    Kind(90007, 20018, {S(0, 1, 80), S(1, 2, 100), S(2, 3, 30), S(3, 55, 20), S(4, 56, 60)}, 7),
    Kind(90008, 20019, {S(0, 1, 20), S(1, 2, 100), S(2, 3, 50)}, 8),
    Kind(90009, 20020, {S(0, 1, 20), S(1, 2, 100), S(2, 3, 50)}, 9),
    Kind(90010, 20021, {S(0, 1, 20), S(1, 2, 100), S(2, 58, 120), S(4, 3, 0)}, 10),
    Kind(90011, 20191, {S(0, 1, 10), S(1, 2, 100), S(2, 3, 50)}, 0),
    Kind(90012, 20022, {S(6, 3, 0)}, 1),
    Kind(90013, 20015, {S(1, 2, 100), S(2, 3, 60), S(3, 4, 12), S(4, 5, 32), S(6, 57, 5.6)}, 2),
    Kind(90014, 20016, {S(0, 1, 20), S(1, 2, 100), S(2, 3, 60), S(3, 4, 9), S(4, 5, 32)}, 3),
    Kind(90015, 20706, {S(6, 3, 0)}, 1),
    Kind(90016, 20186, {S(0, 56, 10), S(1, 2, 100), Hidden(2, 50), S(4, 4, 45), S(6, 1, 20)}, 4),
    Kind(90017, 20709, {S(0, 1, 80), S(1, 2, 100), S(2, 3, 30), S(3, 55, 20), S(6, 57, 5)}, 5),
};

// The first eight rows must keep the order of the constants kOuterCut to kInnerThread; moving one
// would give edge defaults to the wrong kind, and the compiler would not notice.
constexpr BiteKindInfo BiteKindTable[kBiteKindRows] = {
    Bite(80000, 20023, {1, 0, 2}, {'T', 'Q', 'S'},
         {B(1, 23, 3, 90), B(2, 27, 3, 40), B(3, 33, 7, 20), B(5, 24, 7, 80), B(9, 26, 7, 30),
          B(10, 25, 7, 42)},
         1),
    Bite(80001, 20024, {1, 0, 2}, {'R'},
         {B(2, 27, 3, 30), B(3, 33, 7, 10), B(5, 24, 7, 80), B(9, 26, 7, 20), B(10, 25, 7, 40)}, 2),
    Bite(80002, 20025, {1, 0, 2}, {'L'},
         {B(3, 33, 7, 10), B(5, 24, 7, 80), B(9, 26, 3, 20), B(10, 25, 3, 30)}, 3),
    Bite(80003, 20026, {1, 0, 2}, {'T'},
         {B(3, 33, 7, 10), B(5, 24, 7, 80), B(9, 27, 3, 20), B(10, 25, 3, 30)}, 4),
    Bite(80004, 20027, {1, 0}, {'T', 'Q', 'S'},
         {B(1, 23, 3, 100), B(2, 32, 3, 2), B(3, 28, 3, 40), B(4, 29, 3, 150), B(5, 39, 3, 16),
          B(6, 31, 3, 9), B(7, 30, 3, 27), B(8, 40, 3, 19), B(9, 33, 3, 20)},
         5),
    Bite(80005, 20028, {1, 0}, {'Q'},
         {B(1, 30, 3, 17), B(2, 32, 3, 1), B(3, 24, 3, 18), B(4, 28, 3, 40), B(5, 29, 3, 150),
          B(6, 39, 3, 16), B(7, 31, 3, 9), B(8, 40, 3, 19), B(9, 33, 3, 20), B(10, 23, 3, 105)},
         6),
    Bite(80006, 20029, {1, 0}, {'L'},
         {B(1, 30, 3, 13), B(2, 32, 3, 1), B(3, 28, 3, 40), B(4, 29, 3, 80), B(5, 39, 3, 20), B(6, 31, 3, 9),
          B(7, 40, 3, 19), B(8, 33, 3, 10)},
         7),
    Bite(80007, 20030, {1, 0}, {'T'},
         {B(1, 30, 3, 35), B(2, 32, 3, 1), B(3, 28, 3, 21), B(4, 29, 3, 100), B(5, 39, 3, 25),
          B(6, 31, 3, 15), B(7, 40, 3, 24), B(8, 33, 3, 5)},
         8),
    Bite(80008, 20031, {3}, {}, {B(1, 37, 15, 130), B(5, 35, 15, 15), B(8, 34, 15, 128), B(10, 36, 15, 52)},
         9),
    Bite(80009, 20032, {3}, {}, {B(5, 35, 15, 15), B(8, 34, 15, 128), B(10, 36, 15, 52)}, 10),
    Bite(80010, 0, {}, {}, {}, 0),
    Bite(80011, 20033, {3}, {}, {B(1, 59, 15, 0), B(8, 60, 15, 0), B(9, 61, 15, 0)}, 1),
    Bite(80111, 20034, {3}, {}, {B(9, 62, 15, 100)}, 2),
};

// Letter 0 has a row of its own, so a search for it gives row 6, which shows no field, and not -1
// or null.
constexpr BiteEdgeShapeInfo BiteEdgeShapeTable[kBiteEdgeShapeRows] = {
    Shape('S', 20038, {{22, 1}, {0, 0}, {19, 1}}, {{kOuterCut, 0.4, 0, 6.0}, {kInnerCut, 0.4, 0, 6.0}}),
    Shape('T', 20039, {{22, 1}, {0, 0}, {19, 1}},
          {{kOuterCut, 0.4, 0, 6.0},
           {kOuterThread, 0.4, 0, 6.0},
           {kInnerCut, 0.4, 0, 6.0},
           {kInnerThread, 0.4, 0, 6.0}}),
    Shape('Q', 20040, {{22, 1}, {18, 1}, {19, 1}},
          {{kOuterCut, 0.4, 60.0, 6.0}, {kInnerCut, 0.4, 60.0, 6.0}, {kInnerProfile, 0.4, 35.0, 4.0}}),
    Shape('L', 20041, {{22, 1}, {21, 1}, {20, 1}},
          {{kOuterGroove, 0.4, 4.0, 3.0}, {kInnerGroove, 0.4, 3.5, 11.0}}),
    Shape('R', 20042, {{19, 1}, {0, 0}, {0, 0}}, {{kOuterProfile, 6.0, 0, 0}}),
    Shape('U', 0, {}, {}),
    Shape(0, 0, {}, {}),
};

// 100005 and 100006 show no slots but still have rows, so a lookup finds them and their names.
constexpr HolderKindInfo HolderKindTable[kHolderKindRows] = {
    Kind(100001, 20035, {S(0, 63, 40), S(1, 64, 100)}, 0),
    Kind(100002, 20013, {S(0, 63, 40), S(1, 64, 100), S(3, 65, 60)}, 0),
    Kind(100003, 20036, {S(0, 63, 40), S(1, 66, 50), S(2, 64, 50), S(3, 65, 60)}, 0),
    Kind(100004, 20037, {S(0, 63, 40), S(1, 66, 50), S(2, 64, 50), S(3, 67, 60), S(4, 65, 50)}, 0),
    Kind(100005, 20022, {}, 0),
    Kind(100006, 20178, {}, 0),
};

namespace {

// Searches because the codes have gaps: 80011 is row 11 but 80111 is row 12. N is deduced from the
// array, so the bound follows the table.
template <typename Row, int N> int RowOf(const Row (&table)[N], std::uint32_t kind) {
    for (int i = 0; i < N; ++i)
        if (table[i].kind == kind) return i;
    return -1;
}

// Turns the -1 of a failed search into null. The upper end is not checked, so the row must come
// from a search in the same table.
template <typename Row, int N> const Row* Find(const Row (&table)[N], int row) {
    return row < 0 ? nullptr : &table[row];
}

} // namespace

int MillKindRow(std::uint32_t kind) {
    return RowOf(MillKindTable, kind);
}
int BiteKindRow(std::uint32_t kind) {
    return RowOf(BiteKindTable, kind);
}
int HolderKindRow(std::uint32_t kind) {
    return RowOf(HolderKindTable, kind);
}
int BiteEdgeShapeRow(std::uint32_t letter) {
    for (int i = 0; i < kBiteEdgeShapeRows; ++i)
        if (BiteEdgeShapeTable[i].letter == letter) return i;
    return -1;
}

const MillKindInfo* FindMillKind(std::uint32_t kind) {
    return Find(MillKindTable, MillKindRow(kind));
}
const BiteKindInfo* FindBiteKind(std::uint32_t kind) {
    return Find(BiteKindTable, BiteKindRow(kind));
}
const HolderKindInfo* FindHolderKind(std::uint32_t kind) {
    return Find(HolderKindTable, HolderKindRow(kind));
}
const BiteEdgeShapeInfo* FindBiteEdgeShape(std::uint32_t letter) {
    return Find(BiteEdgeShapeTable, BiteEdgeShapeRow(letter));
}

// The range test comes before the shift, since shifting by a negative count is undefined. The
// empty hand entry -1 gives 0 and so matches no slot.
int HandMask(int hand) {
    return hand >= 0 && hand <= 3 ? 1 << hand : 0;
}

// In 80000, slot 1 has mask 3: hand 1 gives 2 & 3 = 2 and shows it, hand 2 gives 4 & 3 = 0 and
// hides it. Slots 10 to 13 are within range but stay hidden, as turning rows fill at most 0 to 9.
bool IsSlotVisible(const BiteKindInfo* row, int hand, int slot) {
    if (row == nullptr || slot < 0 || slot >= kKindSlots) return false;
    return (row->slotVisibility[slot] & HandMask(hand)) != 0;
}

bool IsEdgeFieldVisible(const BiteEdgeShapeInfo* row, int field) {
    if (row == nullptr || field < 0 || field >= kBiteEdgeFields) return false;
    return row->edgeVisible[field] == 1;
}
