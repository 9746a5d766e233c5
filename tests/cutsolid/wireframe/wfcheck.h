// Builders and checkers shared by the wireframe tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slwireframe.h"

namespace wftest {

// Owns a list; the first element is the caller's handle.
struct List {
    tagWireframe* head = nullptr;
    List() = default;
    explicit List(tagWireframe* h) : head(h) {}
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { slDestroyWireFrame(head); }
    tagWireframe* get() const { return head; }
};

inline tagWireframe* Line(double x1, double y1, double x2, double y2) {
    return slBuildWireFrameLine1(x1, y1, 0, x2, y2, 0);
}

inline tagWireframe* Arc(double cx, double cy, double r, double a0, double a1, int32_t dir) {
    qxpos c{cx, cy, 0};
    tagWireframe* e = slBuildWireFrameArc(&c, r, a0, a1);
    e->direction = dir;
    return e;
}

// Links elements in the given order.
inline tagWireframe* Chain(std::initializer_list<tagWireframe*> elements) {
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    for (tagWireframe* e : elements) {
        (tail ? tail->next : head) = e;
        tail = e;
    }
    return head;
}

inline std::vector<tagWireframe*> Elements(tagWireframe* list) {
    std::vector<tagWireframe*> v;
    for (; list; list = list->next)
        v.push_back(list);
    return v;
}

inline qxpos Start(tagWireframe* e) {
    qxpos s{}, t{};
    slGetWireframePoint(e, &s, &t);
    return s;
}

inline qxpos End(tagWireframe* e) {
    qxpos s{}, t{};
    slGetWireframePoint(e, &s, &t);
    return t;
}

inline double Dist(qxpos a, qxpos b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Every element ends where the next begins, the last where the first begins.
inline void ExpectClosedChain(tagWireframe* list, double tol = 1e-9) {
    const auto v = Elements(list);
    ASSERT_FALSE(v.empty());
    for (size_t i = 0; i < v.size(); ++i) {
        const qxpos e = End(v[i]);
        const qxpos s = Start(v[(i + 1) % v.size()]);
        EXPECT_LT(Dist(e, s), tol) << "joint after element " << i;
    }
}

// The unit square counter-clockwise from (0, 0).
inline tagWireframe* UnitSquareCcw() {
    return Chain({Line(0, 0, 1, 0), Line(1, 0, 1, 1), Line(1, 1, 0, 1), Line(0, 1, 0, 0)});
}

inline double Length(tagWireframe* e) {
    return Dist(Start(e), End(e));
}

} // namespace wftest
