// Ascending sort of four doubles, used to intersect two intervals: after sorting the bounds of two
// overlapping intervals, the second and third values are the common interval.
#pragma once

void SortFourDoubles(double v[4]);
