// Turning tool definitions shared by the bite tests.
#pragma once

#include <initializer_list>

#include "toolform/toolform.h"

namespace bitecheck {

inline void SetCells(tagToolList& tool, std::initializer_list<double> p, std::initializer_list<double> h) {
    int i = 0;
    for (double v : p)
        tool.cells[i++].value = v;
    tool.count1 = i;
    i = 0;
    for (double v : h)
        tool.cells[48 + i++].value = v;
    tool.count2 = i;
}

inline void MakeBite(tagToolList& tool, int type, uint32_t letter, int hand, std::initializer_list<double> p,
                     std::initializer_list<double> h) {
    tool.kind = L'T';
    tool.number = 3;
    tool.type = type;
    tool.bitetype = type;
    tool.letter2 = letter;
    tool.hand = hand;
    tool.cutcolor = 140;
    SetCells(tool, p, h);
}

// The OUTERCUT example: 'S' insert of side 12.7 and nose radius 0.8, insert angle 80, right hand.
inline void OuterCut(tagToolList& tool, double reach = 20) {
    MakeBite(tool, 80000, 'S', 1, {80, reach, 25, 100, 12, 30}, {12.7, 0.8});
}

} // namespace bitecheck
