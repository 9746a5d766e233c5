// Raw material measures of board lists.
#pragma once

#include "cutsolid/stock/bassext.h"

// Area of a board's material polygons in Z levels x width units (trapezoid rule).
double BassBoardArea(const BassBarList& list);
