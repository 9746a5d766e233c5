#pragma once

// Board vertices for element-boolean tests: stock vertices in colour 1, tool vertices in
// colour 9 so that cut surfaces are recognisable.
#include "cutsolid/stock/bassbar.h"

namespace booltest {

constexpr uint8_t U = BassAux::Up, L = BassAux::Low, W = BassAux::Step, M = BassAux::Ms;

inline BassBar V(int z, int w, uint8_t aux) {
    BassBar b{};
    b.bz = BarCode(w, z);
    b.aux = aux;
    b.colL = b.colU = 1;
    return b;
}

inline BassBar T(int z, int w, uint8_t aux) {
    BassBar b = V(z, w, aux);
    b.colL = b.colU = 9;
    return b;
}

// Material cross-section of a list: the trapezoids between joined vertices.
inline double Area(const BassBarList& list) {
    double a = 0;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].aux & (U | W))
            a += (BarLevel(list[i + 1]) - BarLevel(list[i])) * (BarWidth(list[i]) + BarWidth(list[i + 1])) *
                 0.5;
    return a;
}

} // namespace booltest
