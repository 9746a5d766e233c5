#pragma once

// The revolved display profile of the active mill tool and its holder, built from the decoded tool
// record into the ring table (nckernel/interp/ToolProfileRings.h).

#include <limits>
#include <vector>

struct udefps;

inline constexpr double kNoAngle = std::numeric_limits<double>::quiet_NaN();

// The profile of the active tool's type, with the holder of its magazine: 0, or -1 for a type that
// has no profile (BALLTAPER, FLATTAPER and unknown types). Degenerate bull-nose and tapered tools are
// rewritten in the replay's tool record as the type they draw as.
int BuildToolDisplayProfile(int magazine);

// The next point of a packed profile from index on: x, z and the corner radius of an 'R' item right
// after the pair; the index after what was read. Lone letter items are skipped. Without a pair: x =
// fallback, z = radius = 0, and count.
int NextProfilePoint(const udefps* items, int index, int count, double fallback, double* x, double* z,
                     double* radius);

// The arc of the profile from (x0, z0) to (x1, z1) with radius (negative: the concave side), after
// station. With angleOut only the normal's angle at the start is given. Otherwise the arc is divided
// into at least five steps (about 2 acos(0.9) each) from the start point to the end point: the points
// (x + xOffset, 0, z) go to points when given, else become curved stations, the last with endAngle
// when that is a number. extentFlag raises extent (largest x, largest z). An arc whose radius is too
// short for its chord has no centre: its end is added as a straight station (or point). Returns the
// index of the last station written; the table ends at 88.
int AddArcProfileStations(int station, double x0, double z0, double x1, double z1, double radius,
                          double* angleOut, std::vector<double>* points, double endAngle, bool extentFlag,
                          double xOffset, double extent[2]);

