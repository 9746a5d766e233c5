#pragma once
// The constant tables of tool kinds: which values each kind shows, under which parameter index,
// with which defaults, and (turning) which hands and edge shapes it offers. Nothing writes them.
#include <cstdint>

inline constexpr int kKindSlots = 14;

// Milling and holder rows share one layout; the last field is the default colour index (0 for
// every holder kind).
struct MillKindInfo {
    std::uint32_t kind;
    std::uint32_t nameString;
    std::int16_t slotParam[kKindSlots];
    std::int16_t slotVisibility[kKindSlots]; // 1 when the slot is shown
    double slotDefault[kKindSlots];
    std::uint32_t defaultColour;
};
using HolderKindInfo = MillKindInfo;

struct BiteKindInfo {
    std::uint32_t kind;
    std::uint32_t nameString;                // 0: the kind has no name
    std::int32_t hands[4];                   // 0 left, 1 right, 2 centre, 3 no hand, -1 no entry
    std::uint32_t shapes[7];                 // edge-shape letters; 0 no entry
    std::int16_t slotParam[kKindSlots];      // value slot k is pack double slot k
    std::int16_t slotVisibility[kKindSlots]; // mask of the hands showing the slot (see HandMask)
    double slotDefault[kKindSlots];
    std::uint32_t defaultColour;
};

inline constexpr int kBiteKindRows = 13;
inline constexpr int kBiteEdgeFields = 3;

struct BiteEdgeShapeInfo {
    std::uint32_t letter; // character code; 0 in the last row
    std::uint32_t nameString;
    std::int16_t edgeParam[kBiteEdgeFields];
    std::int16_t edgeVisible[kBiteEdgeFields];
    double edgeDefault[kBiteKindRows][kBiteEdgeFields]; // per row of BiteKindTable
};

inline constexpr int kMillKindRows = 17;
inline constexpr int kHolderKindRows = 6;
inline constexpr int kBiteEdgeShapeRows = 7;
inline constexpr int kBiteValueSlots = 10;
inline constexpr int kMillValueSlots = 7;

extern const MillKindInfo MillKindTable[kMillKindRows];
extern const BiteKindInfo BiteKindTable[kBiteKindRows];
extern const BiteEdgeShapeInfo BiteEdgeShapeTable[kBiteEdgeShapeRows];
extern const HolderKindInfo HolderKindTable[kHolderKindRows];

// Row index of a kind in its table (linear search from the first row), -1 when absent.
int MillKindRow(std::uint32_t kind);
int BiteKindRow(std::uint32_t kind);
int HolderKindRow(std::uint32_t kind);
int BiteEdgeShapeRow(std::uint32_t letter);

// The row of a kind or letter, null when absent.
const MillKindInfo* FindMillKind(std::uint32_t kind);
const BiteKindInfo* FindBiteKind(std::uint32_t kind);
const HolderKindInfo* FindHolderKind(std::uint32_t kind);
const BiteEdgeShapeInfo* FindBiteEdgeShape(std::uint32_t letter);

// The visibility bit of a hand: 0 -> 1, 1 -> 2, 2 -> 4, 3 -> 8, anything else 0.
int HandMask(int hand);
// Whether value slot k of a turning row is shown with the hand; never without a row.
bool IsSlotVisible(const BiteKindInfo* row, int hand, int slot);
// Whether edge field k of a shape row is in use; never without a row.
bool IsEdgeFieldVisible(const BiteEdgeShapeInfo* row, int field);
