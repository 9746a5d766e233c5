// Internal pieces of the turning-tool checks.
#pragma once

#include <cstdint>

struct tagToolList;

namespace toollib {

// Insert quantities derived from the tip letter and tip values.
struct InsertShape {
    double r = 0; // inscribed radius
    double h = 0; // corner half-angle, radians
    double K = 0; // edge length
    double W = 0; // cutting corner to opposite corner
    double c = 0; // nose radius
};

// Bite values p (count1) and tip values t (count2) of a turning tool.
struct BiteValues {
    double p[48] = {};
    double t[48] = {};
    int pCount = 0;
    int tCount = 0;
};

BiteValues ReadBiteValues(const tagToolList& tool);

// The insert-against-holder test of the eight cutting and grooving forms: 0 or -331.
long InsertFitsHolder(int32_t biteType, int32_t orientation, uint32_t tipLetter, const BiteValues& v,
                      const InsertShape& s);

} // namespace toollib
