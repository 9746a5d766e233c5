// Well-formedness check of a tile's board element vector.
#pragma once

#include "cutsolid/stock/bassbar.h"

// 0 for a well-formed list (X-board part, then Y-board part, each in run form), else
// the code of the first defect: 97 odd step run, 98 element outside any run role,
// 99 unclosed last run, 11 X part not closed at the switch, 51 X element after the
// Y part, 12-19 and 21 defects inside the X part (52-59 and 61 in the Y part).
int BassCheckBoardList(const BassBarList& list);
