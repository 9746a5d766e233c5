// Simplification of board lists.
#pragma once

#include "cutsolid/stock/bassext.h"

// Removes inner run vertices that lie on the straight line between their neighbours
// and change neither normal nor colour; returns how many were removed.
int RemoveRedundantEvents(BassBarList& list);
