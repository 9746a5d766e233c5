// Holder profiles as (radius, height) points with the arc radius of the segment ending at each point.
#pragma once

#include <vector>

struct tagHolderList;

namespace toollib {

struct ProfilePoint {
    double x;
    double z;
    double radius;
};

struct OutlinePoint {
    double x;
    double z;
};

// The closed 2-D outline of one holder (radius X, height Z from its tool end); none for a combined
// holder. 0, or -1001 for an unknown type.
long HolderOutline(const tagHolderList& holder, std::vector<OutlinePoint>& out);

// Appends the profile of one holder at the base height (none for combined and unknown types).
void AppendHolderProfile(const tagHolderList& holder, double base, std::vector<ProfilePoint>& out);

} // namespace toollib
