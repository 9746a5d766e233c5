// Turning tool definitions shared by the bite tests.
#pragma once

#include <initializer_list>
#include <vector>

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

// Points of a unit line followed by a clockwise quarter arc, as the outline walk gives them at a
// division of 24 under the current arc-division mode.
inline std::vector<qxpos> LineAndQuarterArcPoints() {
    tagBiteForms line{}, arc{};
    line.kind = kBiteLine;
    line.end = qxpos{0, 0, -1};
    line.next = &arc;
    arc.kind = kBiteArcCw;
    arc.end = qxpos{1, 0, 0};
    std::vector<qxpos> pts;
    auto collect = [](qxpos p, const tagBiteForms*, void* user) {
        static_cast<std::vector<qxpos>*>(user)->push_back(p);
    };
    qxlBitef2Lines(&line, collect, nullptr, 24, &pts);
    return pts;
}

} // namespace bitecheck
