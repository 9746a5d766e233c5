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

// Appends the profile of one holder at the base height (none for combined and unknown types).
void AppendHolderProfile(const tagHolderList& holder, double base, std::vector<ProfilePoint>& out);

} // namespace toollib
